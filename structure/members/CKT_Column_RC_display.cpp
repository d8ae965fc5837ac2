// The RC column's rebar texts in the view (the quantities per station and
// the bars drawn or designed) and the diagnostic plot of its
// axial-force/moment points.
#include <cmath>
#include <cstdint>

#include "CKT_Column_RC.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CMemRebar_Column.h"
#include "CVORN_RebarTableCtl.h"
#include "CKT_Floor.h"
#include "CKT_Point3d.h"
#include "CKT_Polyline.h"
#include "CKT_SectionRebar_Column.h"
#include "CKT_String.h"
#include "CKT_Structure.h"
#include "CKT_Structure_DisplayOption.h"
#include "CRecords.h"
#include "MKT_ReferencePlane.h"

CKT_String CKT_Column_RC::mo_String_Rebar;

namespace {

// The bars of a column as its label shows them: the main bars and the
// hoops of its column drawing, or before a drawing shows it the bars its
// design chose ("10-#8\n#4@10/#4@15"); empty for a column neither.
CString rebar_bars_text(CKT_Column_RC& column) {
    CString bars, hoops;
    CKT_Drawing_Part& part = CKT_Drawing_Part::get();
    if (CKT_DrawColumns* drawing = column.search_DrawColumns(); drawing && part.DrawColumns_is_ready_rebar(*drawing)) {
        bars = part.DrawColumns_rebars_text(*drawing);
        hoops = part.DrawColumns_hoops_text(*drawing, "/");
    } else if (const CMemRebar_Column* designed = column.ColumnBrace_get_rebar(); designed && designed->ml_Bar >= 0) {
        // The count of every bar, as the drawing names them.
        long count = 0;
        if (auto* rect = dynamic_cast<const CMemRebar_Column_RECT*>(designed))
            count = rect->inq_bar_count();
        else if (dynamic_cast<const CMemRebar_Column_CIRC*>(designed))
            count = designed->ml_Bars_Edge[0];
        if (count > 0) bars.Format("%ld-%s", count, REBAR_NAME(designed->ml_Bar).GetString());
        hoops = column_hoops_text(designed->mo_Stirrup_Text[CMemRebar_Column::ZONE_CONFINED],
                                  designed->mo_Stirrup_Text[CMemRebar_Column::ZONE_MIDDLE], "/");
    }
    bars.Trim();
    hoops.Trim();
    if (bars.IsEmpty()) return CString();
    if (!hoops.IsEmpty()) bars.AppendFormat("\n%s", hoops.GetString());
    return bars;
}

// That text beside the column's top in plan.
void disp_rebar_bars(CKT_Column_RC& column, CKT_String& label, const std::function<void(void*)>& draw) {
    if (!column.get_endi() || !column.get_endj()) return;
    const CString text = rebar_bars_text(column);
    if (text.IsEmpty()) return;
    MKT_Vector3d a, b;
    column.get_ends_IJ(a, b);
    // Beside the section's corner at the top of the column (where the
    // story's plan is), lying in plan and reading along X, hanging down and
    // to the right of it: the column's name stands at its top itself.
    double half = 0.0;
    if (auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(column.get_pFrame_Section()))
        half = 0.5 * std::hypot(rect->get_Width(), rect->get_Depth());
    else if (auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(column.get_pFrame_Section()))
        half = circle->get_radius();
    const double gap = half * std::sqrt(0.5) + 0.3 * label.get_text_height();
    MKT_ReferencePlane plane;
    plane.set(b + MKT_Vector3d(gap, -gap, 0.0), MKT_Vector3d::kXAxis, MKT_Vector3d(0, 1, 0));
    label.set_father(&column);
    label.set_plane(plane);
    label.set_placement(3);
    label.set_string(text);
    if (draw)
        draw(&label);
    else
        label.disp_ele();
    label.set_father(nullptr);
}

}  // namespace

void CKT_Column_RC::disp_rebar(const std::function<void(void*)>& draw) {
    switch (CKT_Structure_DisplayOption::mn_Column_Rebar_Type) {
        case 0: disp_rebar_by_section(*get_Loc_array(), get_SectionRebar_A(), draw); break;
        case 1: {
            std::vector<double> middle{inq_c2c_length() / 2.0};
            disp_rebar_by_section(middle, get_SectionRebar_B(), draw);
            break;
        }
        case 2: disp_rebar_by_section(*get_Loc_array(), get_SectionRebar_C(), draw); break;
        // The bars drawn or designed, beside the column's top in plan
        // (rebar_bars_text): nothing for a column neither drawn nor designed.
        case 4: disp_rebar_bars(*this, mo_String_Rebar, draw); break;
        default: break;
    }
}

void CKT_Column_RC::disp_rebar_by_section(std::vector<double>& locations,
                                          std::vector<CKT_SectionRebar_Column>& records,
                                          const std::function<void(void*)>& draw) {
    if (records.empty() || !get_endi() || !get_endj() || !(inq_c2c_length() > 0.0)) return;
    MKT_Vector3d a, b;
    get_ends_IJ(a, b);
    const MKT_Vector3d u = (b - a) / inq_c2c_length();
    mo_String_Rebar.set_father(this);
    MKT_ReferencePlane plane;
    if (!plane.set(a, MKT_Vector3d::kXAxis, u)) plane.set(a, MKT_Vector3d(0, 1, 0), u);
    for (size_t k = 0; k < records.size() && k < locations.size(); ++k) {
        plane.set_origin(a + u * locations[k]);
        mo_String_Rebar.set_plane(plane);
        records[k].draw(draw, locations[k], mo_String_Rebar);
    }
    mo_String_Rebar.set_father(nullptr);
}


namespace {

CKT_Polyline* make_polyline(const std::vector<MKT_Vector3d>& points, const char* name) {
    auto* line = new CKT_Polyline();
    line->init(3, points);
    line->set_mmKnotDisplayable(0);
    line->set_name(name);
    return line;
}

}  // namespace

void CKT_Column_RC::draw_envelope_curve(std::vector<long>& ids, std::vector<MKT_Vector3d>&, std::vector<long>& counts,
                                        std::vector<int>&, std::vector<MKT_Vector3d>& points,
                                        std::vector<MKT_Vector3d>&, std::vector<MKT_Vector3d>& envelope, int axes,
                                        int curves, int envelope_flag) {
    if (!curves && !envelope_flag) return;
    // Every curve is drawn in the plane (0; x, y) at the scale 1000.
    auto scaled = [](std::vector<MKT_Vector3d> p) {
        for (MKT_Vector3d& v : p) v *= 1000.0;
        return p;
    };
    CKT_Floor* story = get_floor_ancestor();
    auto* plot = new CRecords<CRecord*>;
    CString name;
    name.Format("Col %s-%s", story ? story->get_name().GetString() : "", get_name().GetString());
    plot->set_name(name);
    if (!CRecord::mpFocus_Input || !CRecord::mpFocus_Input->add_record(plot)) {
        delete plot;
        return;
    }
    if (axes) {
        std::vector<MKT_Vector3d> x_axis, y_axis;
        for (int i = 0; i <= 10; ++i) {
            x_axis.emplace_back(0.01 * i, 0, 0);
            y_axis.emplace_back(0, 0.01 * i, 0);
        }
        CKT_Polyline* x = make_polyline(scaled(x_axis), "X-axis");
        x->set_color(1, 0, 0);
        x->set_mmLineWidth(2);
        plot->add_record(x);
        CKT_Polyline* y = make_polyline(scaled(y_axis), "Y-axis");
        y->set_color(0, 1, 0);
        y->set_mmLineWidth(2);
        plot->add_record(y);
    }
    if (curves) {
        auto* texts = new CRecords<CRecord*>;
        texts->set_name("STR");
        plot->add_record(texts);
        auto* lines = new CRecords<CRecord*>;
        lines->set_name("CRV");
        plot->add_record(lines);
        size_t start = 0;
        for (size_t k = 0; k < ids.size() && k < counts.size(); ++k) {
            const long g = ids[k], c = counts[k];
            CString label;
            label.Format("%ld-%ld-%ld", g / 10000 + 1, (g % 10000) / 100 + 1, g % 100 + 1);
            const size_t s = start;
            if (c > 0) start += static_cast<size_t>(c);
            // Points the lists do not hold are not drawn.
            if (c <= 0 || s + static_cast<size_t>(c) > points.size()) continue;
            const std::vector<MKT_Vector3d> own = scaled({points.begin() + static_cast<long>(s),
                                                          points.begin() + static_cast<long>(s) + c});
            CRecord* drawn = nullptr;
            if (c == 1) {
                auto* p = new CKT_Point3d(own[0]);
                p->set_point_size(5);
                drawn = p;
            } else {
                drawn = make_polyline(own, label);
            }
            set_color_cycle(static_cast<long>(k), 3, drawn);
            drawn->set_name(label);
            lines->add_record(drawn);
            auto* text = new CKT_String();
            text->set_string(label);
            text->set_position(own[0]);
            set_color_cycle(static_cast<long>(k), 3, text);
            texts->add_record(text);
        }
    }
    if (envelope_flag && envelope.size() > 1) {
        CKT_Polyline* e = make_polyline(scaled(envelope), "envelope");
        e->set_color(1, 1, 0);
        e->set_mmLineWidth(2);
        plot->add_record(e);
    }
}
