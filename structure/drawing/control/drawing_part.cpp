// The drawing part's side of CKT_Drawing_Part: what the core and the files
// part ask of the drawing controllers and the drawings, registered when the
// library loads. Also the building's typed access to its controllers, which
// only this part and those above it use.
#include <algorithm>
#include <utility>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "building_drawings.h"
#include "text_model_file.h"
#include "CKT_DrawBeams.h"
#include "MKT_RangeUV.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_CIRC.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_Frame_Section_Circle.h"
#include "CVORN_Capacity_Table.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Member_Line.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_DrawSpan.h"
#include "CKT_Drawing_Part.h"
#include "CTALM_Building2.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_XAR.h"
#include "beam_drawings_merge.h"
#include "column_drawings_merge.h"
#include "design_drawing_keep.h"
#include "design_drawing_update.h"

// Stays a member: the typed controller needs this part's classes; the core holds a CKT_Structure.
CKT_DrawCtl_Beam* CKT_Model::get_DrawCtl_Beam() { return static_cast<CKT_DrawCtl_Beam*>(mp_DrawCtl_Beam.get()); }

// Stays a member: the typed controller needs this part's classes; the core holds a CKT_Structure.
CKT_DrawCtl_Column* CKT_Model::get_DrawCtl_Column() {
    // The cast is unchecked: the slot must hold null or an object made by new_DrawCtl_Column. A
    // null slot comes out as null, which many callers below test for.
    return static_cast<CKT_DrawCtl_Column*>(mp_DrawCtl_Column.get());
}

namespace {

// Holds no data of its own; the methods work on the model, controller or drawing passed in, so one
// instance serves all models. Most of them fetch the typed controller, and those that test it for
// null answer with false, null, zero or no action when it is absent.
class Drawing_Part final : public CKT_Drawing_Part {
public:
    // The class made here must stay the one that get_DrawCtl_Beam casts to. No pointer is kept
    // here, so the caller has to take ownership.
    CKT_Structure* new_DrawCtl_Beam() override { return new CKT_DrawCtl_Beam; }
    CKT_Structure* new_DrawCtl_Column() override { return new CKT_DrawCtl_Column; }

    // The model must already have its beam controller here, as it is used without a test.
    void restore_DrawSpan_links(CKT_Model& building) override {
        building.get_DrawCtl_Beam()->restore_DrawSpan_links();
    }
    // Collects the spans of the model's beam drawings, then lets each drawing under both
    // controllers drop the marks that are not among them. Answers the sum of what the drawings
    // dropped.
    long drop_foreign_marks(CKT_Model& building) override {
        std::vector<CKT_DrawBeams*> drawings;
        building.get_DrawCtl_Beam()->get_DrawBeams(drawings);
        std::vector<CKT_DrawSpan*> spans;
        for (CKT_DrawBeams* drawing : drawings) drawing->get_DrawSpans(spans);
        // Sorted by address because is_span looks marks up with a binary search. The lookup only
        // compares pointers and does not read the mark.
        std::sort(spans.begin(), spans.end());
        const auto is_span = [&spans](const CRecord* mark) {
            return std::binary_search(spans.begin(), spans.end(), mark);
        };
        // Every drawing the controllers hold, at any depth (sheets, column
        // tables, their cells).
        long dropped = 0;
        // An explicit stack takes the place of recursion, so depth costs no call stack. A null
        // controller or child may be pushed, since nulls are skipped when popped.
        std::vector<CRecord*> open{building.get_DrawCtl_Beam(), building.get_DrawCtl_Column()};
        while (!open.empty()) {
            CRecord* record = open.back();
            open.pop_back();
            if (!record) continue;
            if (auto* drawing = dynamic_cast<CKT_Draw*>(record)) dropped += drawing->drop_marks_unless(is_span);
            // Children are pushed for every record, drawings included, so drawings nested in other
            // drawings are reached too.
            for (CRecord* child : record->get_children()) open.push_back(child);
        }
        return dropped;
    }
    // Runs update_frame on the sheets of both controllers, which the DXF export of column sheets
    // expects to have been done beforehand. Sheets of another class are passed over. Both
    // controllers must exist.
    void place_sheets(CKT_Model& building) override {
        for (CKT_DrawSheet* sheet : building.get_DrawCtl_Beam()->get_DrawSheets())
            if (auto* beams = dynamic_cast<CKT_DrawSheet_Beam*>(sheet)) beams->update_frame();
        for (CKT_DrawSheet* sheet : building.get_DrawCtl_Column()->get_DrawSheets())
            if (auto* columns = dynamic_cast<CKT_DrawSheet_Column*>(sheet)) columns->update_frame();
    }
    // The leading :: is needed: without it the name would find this member first and the method
    // would call itself without end.
    void read_talm_relate_drawings(CKT_Model& building) override { ::read_talm_relate_drawings(building); }
    void read_talm_update_drawings(CKT_Model& building) override { ::read_talm_update_drawings(building); }

    // Answers 0 for a command it does not know, 1 after a relink, and otherwise whatever
    // DrawCtl_empty returns. The arguments matter only to the two empty commands.
    long Menuitem_execute(CKT_Model& building, const CString& command, const CString& arguments) override {
        if (command == "CKT_DrawCtl_Beam.empty")
            return DrawCtl_empty(building, *building.get_DrawCtl_Beam(), RUNTIME_CLASS(CKT_DrawSheet_Beam), arguments);
        if (command == "CKT_DrawCtl_Column.empty")
            return DrawCtl_empty(building, *building.get_DrawCtl_Column(), RUNTIME_CLASS(CKT_DrawSheet_Column),
                                          arguments);
        if (command == "RD.CKT_DrawCtl_Beam.relink") {
            building.get_DrawCtl_Beam()->relate_DrawSpan_2_BeamRC();
            return 1;
        }
        return 0;
    }

    bool column_label_format(CKT_Model& building, Label_Format which, CString& format) override {
        CKT_DrawCtl_Column* control = building.get_DrawCtl_Column();
        if (!control) return false;
        // Any value other than LABEL_TOP and LABEL_TO gets the bottom format. When the method
        // answers false, format keeps what the caller had in it.
        format = control->get_FloorGroup_Format(which == LABEL_TOP  ? CKT_DrawCtl_Column::FORMAT_TOP
                                                : which == LABEL_TO ? CKT_DrawCtl_Column::FORMAT_TO
                                                                    : CKT_DrawCtl_Column::FORMAT_BOTTOM);
        return true;
    }

    // On false the tolerance is left untouched, so a caller can set its default before the call.
    bool beam_level_tolerance(CKT_Model& building, double& tolerance) override {
        CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
        if (!control) return false;
        tolerance = control->md_Tol_Level;
        return true;
    }

    // Beam and column settings are copied independently: a pair is skipped when either model lacks
    // that controller, and the other pair is still copied.
    void copy_settings(CKT_Model& to, CKT_Model& from) override {
        CKT_DrawCtl_Beam* beams = to.get_DrawCtl_Beam();
        CKT_DrawCtl_Beam* other = from.get_DrawCtl_Beam();
        if (beams && other) beams->copy_settings(*other);
        CKT_DrawCtl_Column* columns = to.get_DrawCtl_Column();
        CKT_DrawCtl_Column* other_columns = from.get_DrawCtl_Column();
        if (columns && other_columns) columns->copy_settings(*other_columns);
    }

    CKT_DrawCtl_Beam* DrawCtl_Beam(CKT_Model& building) override { return building.get_DrawCtl_Beam(); }

    const CKT_DrawBeams_Parameters* beam_parameters(CKT_Model& building) override {
        CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
        // The pointer leads into the controller, so it must not be kept longer than the controller
        // lives.
        return control ? &control->get_Parameters() : nullptr;
    }

    // The two flags are copied as they are now, while prefixes and excluded point at the
    // controller's own lists. The ranks must therefore not outlive the controller.
    void beam_ranks(CKT_DrawCtl_Beam& control, Beam_Ranks& ranks) override {
        ranks.girders = control.get_Rank_Girders() != 0;
        ranks.beams = control.get_Rank_Beams() != 0;
        ranks.prefixes = &control.get_Rank_Prefixes();
        ranks.excluded = &control.get_Rank_Excluded();
    }

    CKT_DrawSpan* as_DrawSpan(CRecord* record) override { return dynamic_cast<CKT_DrawSpan*>(record); }
    CVORN_MemberRebar_BeamRC& DrawSpan_rebar(CKT_DrawSpan& span) override { return span.get_rebar(); }
    void DrawSpan_rename(CKT_DrawSpan& span) override {
        // The drawing's name is rebuilt only when refresh_name reports true, and only if the span
        // belongs to a drawing.
        if (!span.refresh_name()) return;
        if (CKT_DrawBeams* drawing = span.get_DrawBeams()) drawing->update_name();
    }
    void DrawSpan_reset_rebar(CKT_DrawSpan& span) override { span.reset_rebar(); }
    void DrawSpan_rebar_MS(CKT_DrawSpan& span, std::vector<long>& main, std::vector<long>& stirrups) override {
        span.get_rebar_MS(main, stirrups);
    }
    void DrawColumns_rebar_MS(CKT_DrawColumns& drawing, std::vector<long>& main, std::vector<long>& ties) override {
        drawing.get_rebar_MS(main, ties);
    }
    // ---- story shear: drawn spans and column drawings ----
    CKT_DrawSpan* search_DrawSpan(CKT_Beam_RC& beam) override {
        // The model is found by climbing from the beam. A beam that stands under no building gives
        // null here, and the null carries through to the null answer below.
        auto* building = static_cast<CKT_Model*>(beam.get_ancestor(RUNTIME_CLASS(CKT_Building)));
        CKT_DrawCtl_Beam* control = building ? building->get_DrawCtl_Beam() : nullptr;
        if (!control) return nullptr;
        std::vector<CKT_DrawSpan*> spans;
        CKT_DrawSpan* span = control->search_DrawSpan(&beam, spans);
        // The controller may return no span of its own choice yet fill the candidate list; the
        // first candidate is then used. Null comes back only when both are empty.
        if (!span && !spans.empty()) span = spans.front();
        return span;
    }
    int DrawSpan_is_ready_rebar(CKT_DrawSpan& span) override { return span.is_ready_rebar(1); }
    int DrawColumns_ready_bars(CKT_DrawColumns& drawing) override { return drawing.is_ready_rebar(1); }
    void DrawColumns_PM_curve(CKT_DrawColumns& drawing, int mode, double fc, double fy, double cover, double angle,
                              long points, std::vector<MKT_Vector2d>& curve) override {
        // Emptied before the calculation, so that points from an earlier call cannot stay in front
        // of the new curve.
        curve.clear();
        drawing.cal_PM_curve(mode, fc, fy, cover, angle, points, &curve, nullptr);
    }
    CString DrawColumns_dimension(CKT_DrawColumns& drawing, const char* sep) override {
        CString out;
        drawing.get_dimension(sep, out);
        return out;
    }
    double DrawColumns_rebars_area(CKT_DrawColumns& drawing) override {
        double required = 0.0, provided = 0.0;
        // The call yields both areas at once; the required one is discarded and the provided one
        // returned.
        drawing.inq_rebars_area(required, provided);
        return provided;
    }
    void write_DrawColumns_ptr(CVORN_XAR& xar, CArchive& ar, CKT_DrawColumns* drawing) override {
        xar.write_ptr(ar, drawing);
    }
    int get_DrawColumns_pointer(CVORN_XAR& xar, ULONGLONG id, CKT_DrawColumns*& slot) override {
        return xar.get_pointer(id, slot);
    }

    void write_talm_beam_drawings(CKT_Model& building, CVORN_Ctl_CStdioFile& file) override {
        if (CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam()) control->write_data(file, 1);
    }
    bool read_talm_beam_drawings(CKT_Model& building, CVORN_Ctl_CStdioFile& file, CString& notes) override {
        CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
        // The section is looked for only when there is a controller to read into. False tells the
        // caller that nothing was read, and notes is then unchanged.
        if (!control || !file.inq_section("DRAWING_FLOORS_BEAMS")) return false;
        control->read_talm(file, notes);
        // The sheet layout the block gives (sheets per row, sheet size) is
        // the controller's setting from now on: kept in the profile, where
        // the next model opened finds it (the binary model file holds none).
        control->CKT_DrawCtl::profile_io(1);
        return true;
    }
    void merge_beam_drawings(CKT_Model& destination, CTALM_Building2& pair, CString& report) override {
        CKT_DrawCtl_Beam* to = destination.get_DrawCtl_Beam();
        CKT_DrawCtl_Beam* from = pair.mp_Source ? pair.mp_Source->get_DrawCtl_Beam() : nullptr;
        // A controller is not merged into itself, and a pair without a source model is skipped.
        // The :: picks the free function over this member of the same name.
        if (to && from && to != from) ::merge_beam_drawings(*to, *from, pair, report);
    }
    // ---- the column drawing block ----
    void write_talm_column_drawings(CKT_Model& building, CVORN_Ctl_CStdioFile& file) override {
        if (CKT_DrawCtl_Column* control = building.get_DrawCtl_Column()) control->write_data(file, 1, 0);
    }
    // Works like the beam reader, but takes no notes and does not store the settings in the
    // profile.
    bool read_talm_column_drawings(CKT_Model& building, CVORN_Ctl_CStdioFile& file) override {
        CKT_DrawCtl_Column* control = building.get_DrawCtl_Column();
        if (!control || !file.inq_section("DRAWING_FLOORS_COLUMNS")) return false;
        control->read_talm(file);
        return true;
    }
    bool merge_column_drawings(CKT_Model& destination, CTALM_Building2& pair, CString& report) override {
        CKT_DrawCtl_Column* to = destination.get_DrawCtl_Column();
        CKT_DrawCtl_Column* from = pair.mp_Source ? pair.mp_Source->get_DrawCtl_Column() : nullptr;
        // The test for two different controllers matters because the merge takes each sheet out of
        // the source and compares its name with those in the destination.
        if (to && from && to != from) ::merge_column_drawings(*to, *from, pair, report);
        // True even when a controller was missing and nothing was merged, so the answer does not
        // tell whether sheets moved.
        return true;
    }
    // Does nothing without a column controller, as does the matching close, so a caller can
    // bracket its work without testing the model first.
    void DrawColumns_lookup_open(CKT_Model& building) override {
        if (CKT_DrawCtl_Column* control = building.get_DrawCtl_Column()) control->open_member_lookup();
    }
    void DrawColumns_lookup_close(CKT_Model& building) override {
        if (CKT_DrawCtl_Column* control = building.get_DrawCtl_Column()) control->close_member_lookup();
    }
    CString DrawColumns_rebars_text(CKT_DrawColumns& drawing) override {
        CString text = CKT_DrawCtl_Column::DrawColumns_rebars_text(drawing);
        text.Trim();
        return text;
    }
    CString DrawColumns_hoops_text(CKT_DrawColumns& drawing, const char* sep) override {
        // The rectangular and round drawings are asked separately for stirrups 1 and 2. Both slots
        // are filled together, so testing the first is enough below; a drawing of another class
        // gives an empty text.
        CVORN_Stirrup* zones[2] = {nullptr, nullptr};
        if (auto* rect = dynamic_cast<CKT_DrawColumns_RECT*>(&drawing)) {
            zones[0] = &rect->get_stirrup(1);
            zones[1] = &rect->get_stirrup(2);
        } else if (auto* circle = dynamic_cast<CKT_DrawColumns_CIRC*>(&drawing)) {
            zones[0] = &circle->get_stirrup(1);
            zones[1] = &circle->get_stirrup(2);
        }
        return zones[0] ? column_hoops_text(zones[0]->inq_text(), zones[1]->inq_text(), sep) : CString();
    }
    CKT_DrawColumns* find_DrawColumns(CKT_Member_Line& member) override {
        // The same climb as in search_DrawSpan, this time for the column controller; a member
        // outside a building yields null.
        auto* building = static_cast<CKT_Model*>(member.get_ancestor(RUNTIME_CLASS(CKT_Building)));
        CKT_DrawCtl_Column* control = building ? building->get_DrawCtl_Column() : nullptr;
        return control ? control->search_DrawColumns(&member) : nullptr;
    }
    // Reduces the answer to 0 or 1, whereas DrawColumns_ready_bars passes on the number it gets
    // from the same call.
    int DrawColumns_is_ready_rebar(CKT_DrawColumns& drawing) override { return drawing.is_ready_rebar(1) ? 1 : 0; }
    CVORN_Capacity_Table* DrawColumns_PM_Surface_RECT(CKT_DrawColumns& drawing, double b, double h, double fc,
                                                      double fy, double cover, long points,
                                                      const std::vector<double>& angles, int turned) override {
        auto* rect = dynamic_cast<CKT_DrawColumns_RECT*>(&drawing);
        // Null for a drawing that is not rectangular, so the caller must test the table before
        // using it.
        return rect ? rect->PM_Surface_create(b, h, fc, fy, cover, points, angles, turned) : nullptr;
    }
    CVORN_Capacity_Table* DrawColumns_PM_Surface_CIRC(CKT_DrawColumns& drawing, double fc, double fy, double cover,
                                                      long points) override {
        // The curve's points come from the capacity settings; the drawing
        // counts its own bars.
        (void)points;
        auto* circ = dynamic_cast<CKT_DrawColumns_CIRC*>(&drawing);
        return circ ? circ->PM_Surface_create(fc, fy, cover, 0) : nullptr;
    }
    long column_rules_rectangle_WH(CKT_Model& building) override {
        CKT_DrawCtl_Column* control = building.get_DrawCtl_Column();
        // A missing controller answers 0, which looks the same as a setting of 0.
        return control ? control->get_Parameters().ml_Rules_Rectangle_Column_WH : 0;
    }
    // Chooses the drawing class from the member's section: round, then rectangular, and null for
    // any other shape. The new drawing is sized but not put on a sheet, so the caller must place
    // it or delete it.
    CKT_DrawColumns* new_DrawColumns(CKT_Member_Line& member) override {
        if (auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(member.get_pFrame_Section())) {
            auto* drawing = new CKT_DrawColumns_CIRC;
            drawing->set_dimension(circle->get_diameter());
            return drawing;
        }
        auto* section = dynamic_cast<CKT_Frame_Section_Rectangle*>(member.get_pFrame_Section());
        if (!section) return nullptr;
        auto* drawing = new CKT_DrawColumns_RECT;
        // The section's size before the drawing finds its members (the
        // layout of the sheets needs it); axis 1 draws the section turned.
        double w = section->get_Width(), h = section->get_Depth();
        // A section 40 wide and 80 deep is drawn as 80 by 40 when the axis is 1, and as 40 by 80
        // otherwise.
        if (member.inq_DrawSection_End_Axis() == 1) std::swap(w, h);
        drawing->set_dimension(w, h);
        return drawing;
    }

    // Hands back a drawing already filled for the given beams. It is not added to the controller
    // here, so it remains the caller's to place or delete.
    CKT_DrawBeams* new_DrawBeams(double x, double y, CKT_Floor* story, long floors,
                                 std::vector<CKT_Beam_RC*>& beams) override {
        auto* drawing = new CKT_DrawBeams;
        drawing->init_data(x, y, story, floors, beams);
        return drawing;
    }

    void DrawBeams_extent(double x, double y, CKT_Floor* story, long floors, const char* beam_name, int view,
                          MKT_Vector3d& low, MKT_Vector3d& high, const MKT_Vector3d& eye, const MKT_Vector3d& target,
                          const MKT_Vector3d& up) override {
        // The box of the drawing's primitives (its own coordinates) moved
        // to where it stands.
        (void)view, (void)eye, (void)target, (void)up;
        // A temporary drawing, built at the origin only to be measured and gone when the method
        // returns, so the model's sheets do not change.
        CKT_DrawBeams drawing;
        drawing.init_data(0.0, 0.0, story, floors, beam_name);
        MKT_RangeUV box;
        // With nothing to measure, both corners collapse onto (x, y), giving the caller a box of
        // zero size instead of unset values.
        if (!drawing.Mark_inq_bounding_box(0, nullptr, box) || box.is_empty()) {
            low.set(x, y, 0.0);
            high.set(x, y, 0.0);
            return;
        }
        // A box from (-10, 0) to (300, 50) with the drawing at (1000, 200) gives (990, 200) and
        // (1300, 250). The height is always 0.
        low.set(box.get_low().x + x, box.get_low().y + y, 0.0);
        high.set(box.get_high().x + x, box.get_high().y + y, 0.0);
    }
    // ---- the drawings' update after a design ----
    void update_beam_drawings(CKT_Model& building, std::vector<CKT_Beam_RC*>& beams, CString& report,
                              std::vector<CString>& held) override {
        vorn::design_drawings::update_beams(building, beams, report, held);
    }
    void close_beam_design_run(CKT_Model& building, CString& changed, CString& checks,
                               std::vector<CString>* spans) override {
        vorn::design_drawings::close_beam_run(building, changed, checks, spans);
    }
    void update_column_drawings(CKT_Model& building, std::vector<CKT_Member_Line*>& members,
                                CString& report) override {
        vorn::design_drawings::update_columns(building, members, report);
    }
    Kept_Drawings* keep_drawings(CKT_Model& building, bool columns) override {
        // The flag columns is passed on to choose what is kept; the pointer returned is handed
        // over as it comes.
        return vorn::design_drawings::keep_drawings(building, columns);
    }
    // ---- end of the drawings' update after a design ----
};

// Registers the drawing part when the library loads.
struct Registrar {
    Registrar() {
        // Static, because set receives its address and the object has to live on after this
        // constructor ends. As registrar is a global, this runs during static initialization, so
        // code running earlier than that cannot count on the part being set.
        static Drawing_Part part;
        CKT_Drawing_Part::set(&part);
    }
} registrar;

}  // namespace
