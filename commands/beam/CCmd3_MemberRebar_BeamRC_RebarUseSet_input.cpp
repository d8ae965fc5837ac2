/*
 * Adds stirrup and tie sets to the rebar of one beam span, either from two clicks on its left
 * cross-section or from values in the dialog. make_current picks the span, marks it and sets
 * mo_Section, the plane that turns clicks into section coordinates. Both ways of input end in
 * add_set, which duplicates the chosen template into the span's rebar and passes that rebar on to
 * the other spans of the beam's group. Records are held as pointer plus serial and looked up
 * before use, since they may be deleted meanwhile. After UNDO has deleted a set, announce_updates
 * has to follow to refresh drawings and group.
 */
#include "CCmd3_MemberRebar_BeamRC_RebarUseSet_input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawSpan.h"
#include "CMatrix.h"
#include "CPos_DrawBeams.h"
#include "CVORN_Error.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_RebarTable.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_RebarUseSetA.h"
#include "DialogDriver.h"
#include "KTUI_pick.h"
#include "KTUI_preview.h"
#include "KTUI_profile.h"
#include "KTUI_selection.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "joint_snap.h"

IMPLEMENT_DYNCREATE(CCmd3_MemberRebar_BeamRC_RebarUseSet_input, CCmd3)

namespace {

const char* const kSection = "CCmd3_MemberRebar_BeamRC_RebarUseSet_input";
const char* const kCaption = "輸入內繫筋,內箍筋";
const char* const kNoSpan = "無對應繪圖跨";
const char* const kSameSpan = "NG:因為點到同跨,故無法更換輸入梁跨\n提醒:輸入時,必須在梁跨左斷面作業";
const char* const kNoZone = "NG:未勾選分左區,中區,右區";
const char* const kNothingToUndo = "NG: nothing to undo ";

// The drawing's kind the current span is marked with ("醒目標記線").
constexpr long kHighlightKind = 18;

// A message with OK; in a script the statement is refused with it.
void refuse(const char* text) {
    AfxMessageBox(text, MB_OK);
    vorn::DialogDriver::refuse_statement(text);
}

// A point of a drawing in world coordinates: the drawing's primitives lie
// from its starting point, where its sheet puts it.
MKT_Vector3d drawing_to_world(const CMatrix& m, const CKT_DrawBeams& drawing, const MKT_Vector3d& local) {
    // The start is added before the matrix is applied, not after: with the start at (100,50), the
    // local point (10,5) is mapped as (110,55).
    const MKT_Vector2d& start = drawing.get_starting_point();
    return m.map_pt(MKT_Vector3d(start.x + local.x, start.y + local.y, local.z));
}

// The section of a span and a drawing: the span's left cross-section frame
// carried into world coordinates.
MKT_ReferencePlane left_section(CKT_DrawSpan& span, CKT_DrawBeams& drawing) {
    CMatrix m;
    drawing.get_transform(m);
    const MKT_ReferencePlane& own = span.LCS_get_cross(0);
    auto world = [&](const MKT_Vector3d& local) { return drawing_to_world(m, drawing, local); };
    const MKT_Vector3d o = world(own.get_origin());
    // The axes are carried over as points, the tips of the unit vectors, because map_pt also
    // shifts. Subtracting the mapped origin leaves the direction: origin to (5,5) and tip to (6,5)
    // give (1,0).
    MKT_Vector3d x = world(own.get_origin() + own.get_xaxis()), y = world(own.get_origin() + own.get_yaxis());
    x -= o;
    y -= o;
    MKT_ReferencePlane plane;
    // If the two axes do not make a plane, the origin alone is set and the axes stay as the plane
    // was constructed.
    if (!plane.set(o, x, y)) plane.set_origin(o);
    return plane;
}

}  // namespace

// The stored pointer is only compared, not followed, until the serial has led to a live record at
// the same address. A deleted record therefore gives null, even if its memory has been used again.
CRecord* CCmd3_MemberRebar_BeamRC_RebarUseSet_input::Kept::get() const {
    return record && CRecord::find_live(serial) == record ? record : nullptr;
}

CCmd3_MemberRebar_BeamRC_RebarUseSet_input::CCmd3_MemberRebar_BeamRC_RebarUseSet_input() {
    mo_Direction.init("8.開口方向", "朝上", "朝下", nullptr);
    // Has to come before profile_io(0), which writes the stored direction into templates 2 and 3.
    build_templates();
    profile_io(0);
}

CCmd3_MemberRebar_BeamRC_RebarUseSet_input::~CCmd3_MemberRebar_BeamRC_RebarUseSet_input() {
    // If the drawing was deleted in the meantime there is no mark to take back, and
    // current_drawing gives null.
    if (current_drawing()) {
        unmark();
        redraw(1);
    }
    profile_io(1);
}

// The positions matter: ml_Current, the cases in DLG and the index test in add_set all count 0
// closed stirrup, 1 U stirrup, 2 horizontal tie, 3 vertical tie.
void CCmd3_MemberRebar_BeamRC_RebarUseSet_input::build_templates() {
    mo_Templates.clear();
    mo_Templates.push_back(std::make_unique<CVORN_RebarUseSetA>(CVORN_RebarUseSetA::KIND_HOOP, 25.0, "1.閉合箍"));
    mo_Templates.push_back(std::make_unique<CVORN_RebarUseSetA>(CVORN_RebarUseSetA::KIND_HOOP_U, 25.0, "2.U型箍"));
    mo_Templates.push_back(std::make_unique<CVORN_RebarUseSetA>(CVORN_RebarUseSetA::KIND_TIE, 30.0, "3.水平繫筋箍"));
    mo_Templates.push_back(
        std::make_unique<CVORN_RebarUseSetA>(CVORN_RebarUseSetA::KIND_TIE, 30.0, "4.垂直繫筋", true));
    for (auto& t : mo_Templates) {
        // Only a starting value; add_set overwrites it with the zones ticked in the dialog.
        t->ml_Zones = CVORN_RebarUseSetA::ZONE_ALL;
        t->ml_Value = 1;
    }
}

void CCmd3_MemberRebar_BeamRC_RebarUseSet_input::profile_io(long io) {
    if (io == 0) {
        ini_read(kSection, "nth", "0", nullptr, "%ld", &ml_Current);
        // Keeps the index within the four templates, so a stored 4 falls back to the first.
        if (ml_Current < 0 || ml_Current > 3) ml_Current = 0;
        // Not stored yet (first use): the left zone alone.
        long z[3] = {1, 0, 0};
        // All three numbers must be read. The default text "0" yields just one and has by then set
        // z[0] to 0, so the left zone is put back explicitly.
        if (ini_read(kSection, "mb_Pos_LMR", "0", nullptr, "%ld,%ld,%ld", &z[0], &z[1], &z[2]) != 3) {
            z[0] = 1;
            z[1] = z[2] = 0;
        }
        // Anything but 0 counts as ticked, so the flags hold 0 or 1.
        for (int i = 0; i < 3; ++i) ml_Zone[i] = z[i] ? 1 : 0;
        mo_Direction.profile_io(0, kSection, "mo_Direction_UD");
        // Both tie templates start with the one stored direction. A negative index, as with
        // nothing chosen, is taken as 0.
        for (long i = 2; i <= 3; ++i) get_template(i).ml_Direction = std::max(0L, mo_Direction.get_index());
        mo_Highlight.profile_io(kSection, 0);
        return;
    }
    ini_write(kSection, "nth", nullptr, "%ld", ml_Current);
    ini_write(kSection, "mb_Pos_LMR", nullptr, "%ld,%ld,%ld", ml_Zone[0], ml_Zone[1], ml_Zone[2]);
    mo_Direction.profile_io(1, kSection, "mo_Direction_UD");
    mo_Highlight.profile_io(kSection, 1);
}

CKT_DrawSpan* CCmd3_MemberRebar_BeamRC_RebarUseSet_input::current_span() const {
    // The plain cast holds because make_current puts nothing but a CKT_DrawSpan into mo_Span.
    return static_cast<CKT_DrawSpan*>(mo_Span.get());
}

CKT_DrawBeams* CCmd3_MemberRebar_BeamRC_RebarUseSet_input::current_drawing() const {
    return static_cast<CKT_DrawBeams*>(mo_Drawing.get());
}

// Sets deleted elsewhere are left out, so the count shown in the dialog covers the living ones.
std::vector<CVORN_RebarUseSetA*> CCmd3_MemberRebar_BeamRC_RebarUseSet_input::added() const {
    std::vector<CVORN_RebarUseSetA*> out;
    for (const Kept& k : mo_AddedSets)
        if (CRecord* r = k.get()) out.push_back(static_cast<CVORN_RebarUseSetA*>(r));
    return out;
}

// Counterpart of mark_span. Code that refreshes the current drawing calls this before and
// mark_span after.
void CCmd3_MemberRebar_BeamRC_RebarUseSet_input::unmark() {
    if (CKT_DrawBeams* d = current_drawing()) d->Mark_Record_highlight_recover();
}

void CCmd3_MemberRebar_BeamRC_RebarUseSet_input::mark_span() {
    CKT_DrawBeams* d = current_drawing();
    CKT_DrawSpan* span = current_span();
    if (d && span) d->Mark_Record_highlight_set_new2(span, 1, kHighlightKind, -1);
}

// Finds span and drawing from whatever kind of record is given, then switches over in one go. Each
// refusal returns 0 before any member is touched, so the former span stays current and marked.
int CCmd3_MemberRebar_BeamRC_RebarUseSet_input::make_current(CRecord* record, const MKT_Vector3d* point) {
    CKT_DrawSpan* span = nullptr;
    CKT_DrawBeams* drawing = nullptr;
    // A rebar record lies below its span and drawing, so both are found by going up to the
    // ancestors.
    if (dynamic_cast<CVORN_MemberRebar_BeamRC*>(record)) {
        span = static_cast<CKT_DrawSpan*>(record->get_ancestor(RUNTIME_CLASS(CKT_DrawSpan)));
        drawing = static_cast<CKT_DrawBeams*>(record->get_ancestor(RUNTIME_CLASS(CKT_DrawBeams)));
    } else if (auto* beam = dynamic_cast<CKT_Beam_RC*>(record)) {
        // A beam may have several spans in drawings; the one it names as front is taken.
        span = beam->get_DrawSpan_front();
        if (!span) {
            AfxMessageBox(kNoSpan, MB_OK);
            vorn::DialogDriver::refuse_statement(kNoSpan);
            return 0;
        }
        drawing = static_cast<CKT_DrawBeams*>(span->get_ancestor(RUNTIME_CLASS(CKT_DrawBeams)));
    } else if (auto* s = dynamic_cast<CKT_DrawSpan*>(record)) {
        span = s;
        drawing = static_cast<CKT_DrawBeams*>(s->get_ancestor(RUNTIME_CLASS(CKT_DrawBeams)));
    } else if (auto* d = dynamic_cast<CKT_DrawBeams*>(record)) {
        // A drawing given or picked: its span nearest the point (the cursor
        // without one).
        CPos_DrawBeams pos;
        const MKT_Vector3d eye(0.0, 0.0, 1.0);
        if (d->hitest_nearest_DrawSpan(point, point ? &eye : nullptr, pos) && pos.mp_DrawSpan)
            span = pos.mp_DrawSpan;
        else if (!point && d->get_DrawSpans_Count() > 0)
            span = d->get_DrawSpan(0);  // no cursor (a script): its first span
        if (!span) {
            MessageBeep(0);
            return 0;
        }
        drawing = d;
    }
    // A span that lies in no drawing is of no use here, since both marking and the section plane
    // need the drawing.
    if (!drawing) span = nullptr;
    if (span == current_span()) {
        refuse(kSameSpan);
        return 0;
    }
    // A record of another kind gives no span: the current one stays.
    if (!span) {
        MessageBeep(0);
        return 0;
    }
    // Must run while mo_Drawing still names the old drawing, because unmark reaches it through
    // current_drawing.
    unmark();
    mo_Span = {span, span->get_serial()};
    mo_Drawing = {drawing, drawing->get_serial()};
    // A point clicked on the old section has no meaning on the new one.
    mo_Points.clear();
    mark_span();
    redraw(1);
    // to_section and to_world work through this plane, so it has to change together with the span.
    mo_Section = left_section(*span, *drawing);
    // Templates without a bar size take the span's stirrup bar.
    long main = -1, stirrup = -1;
    // Only a negative size is filled in. A size taken from one span, or picked in the dialog,
    // therefore stays when another span becomes current.
    span->get_rebar_MS(main, stirrup);
    for (auto& t : mo_Templates)
        if (t->ml_Size < 0) t->ml_Size = stirrup;
    return 1;
}

MKT_Vector3d CCmd3_MemberRebar_BeamRC_RebarUseSet_input::to_section(const MKT_Vector3d& world) const {
    return mo_Section.inverse_map_pt(world);
}

MKT_Vector3d CCmd3_MemberRebar_BeamRC_RebarUseSet_input::to_world(const MKT_Vector3d& section) const {
    return mo_Section.map_pt(section);
}

// Returns world coordinates, which snapped can put in place of a click directly.
std::vector<MKT_Vector3d> CCmd3_MemberRebar_BeamRC_RebarUseSet_input::section_bars() const {
    std::vector<MKT_Vector3d> bars;
    CKT_DrawSpan* span = current_span();
    CKT_DrawBeams* drawing = current_drawing();
    if (!span || !drawing) return bars;
    double w = 0.0, h = 0.0;
    span->get_dimension(w, h);
    CMatrix m;
    drawing->get_transform(m);
    // The span's bars in cut that lie in its left section (the other
    // sections of the span draw theirs beside it).
    for (const CKT_Draw::Primitive& p : drawing->get_primitives()) {
        // A primitive's mark names the span it was drawn for; those of other spans in the drawing
        // are passed over.
        if (p.kind != CKT_Draw::KIND_SECTION || p.mark != span || p.points.empty()) continue;
        const MKT_Vector3d world = drawing_to_world(m, *drawing, MKT_Vector3d(p.points[0].x, p.points[0].y, 0.0));
        const MKT_Vector3d at = to_section(world);
        // The section's origin is its centre, hence the half sizes: with w = 40, bars from x = -20
        // to 20 belong to it.
        if (std::fabs(at.x) <= w / 2.0 && std::fabs(at.y) <= h / 2.0) bars.push_back(world);
    }
    return bars;
}

MKT_Vector3d CCmd3_MemberRebar_BeamRC_RebarUseSet_input::snapped(const MKT_Vector3d& world) const {
    const std::vector<MKT_Vector3d> bars = section_bars();
    // A negative index means no bar is within reach, and the point is then used as it is.
    const long i = point_snap(bars);
    return i < 0 ? world : bars[static_cast<size_t>(i)];
}

// The starting record is looked for in three places, and the first find wins. If no span comes of
// it the dialog still opens, with "?" in its title, and a span can be set up later.
long CCmd3_MemberRebar_BeamRC_RebarUseSet_input::DoCmd_by_args(char*) {
    CRecord* start = nullptr;
    // The first object that is a record is taken, and the ones after it are not looked at.
    for (CObject* o : mo_Messenger.mo_Objects)
        if ((start = dynamic_cast<CRecord*>(o))) break;
    // Else the record selected (a script's select), else the one it was
    // started from.
    if (!start)
        for (const KTUI_selected& s : KTUI_selection())
            if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object) {
                start = r;
                break;
            }
    if (!start) start = dynamic_cast<CRecord*>(get_start_record());
    make_current(start);
    DLG();
    refresh_title();
    return KTUI_CMD_STAY;
}

long CCmd3_MemberRebar_BeamRC_RebarUseSet_input::ECHO() { return CCmd3::ECHO(); }

// Also brings the count and the Undo button up to date, so it is called after each change to the
// list of added sets.
void CCmd3_MemberRebar_BeamRC_RebarUseSet_input::refresh_title() {
    CString title = inq_caption(kCaption);
    CKT_DrawSpan* span = current_span();
    title += span ? " " + span->get_name() : CString(" ?");
    dlg_set_title(title.GetString());
    ml_Added = static_cast<long>(added().size());
    dlg_updateControl_Item(&ml_Added);
    // A negative id means that the button has not been built yet.
    if (ml_Id_Undo >= 0) dlg_enableControl_Item(ml_Id_Undo, ml_Added > 0 ? 1 : 0);
}

long CCmd3_MemberRebar_BeamRC_RebarUseSet_input::DLG() {
    // The rows depend on the template and on the size of the span, so the dialog is built anew
    // rather than adjusted.
    if (dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "確認", 0);
    dlg_item_Defbutton(kButtonRun, "確認", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonLeave, "取消", 1);
    // Stay 0 without a span, which shrinks the ranges of the number rows below to 0.
    double w = 0.0, h = 0.0;
    if (CKT_DrawSpan* span = current_span()) span->get_dimension(w, h);
    dlg_item_group(
        "參數\n輸入方法1:在左斷面以左鍵2點定位,輸入箍筋時:必須點選梁頂或梁底主筋"
        "\n輸入方法2:直接輸入數值按[新增]");
    dlg_item_long("1.新增物件數", ml_Added, 0, 2147483647, 0);
    std::vector<CObject*> templates;
    for (auto& t : mo_Templates) templates.push_back(t.get());
    ml_Id_Template = dlg_item_records_row(
        "2.物件", templates, templates[static_cast<size_t>(ml_Current)],
        [this](CObject* chosen) {
            // Turns the chosen object back into its index by address. The templates are held by
            // unique_ptr, so their addresses stay the same while the list stands.
            for (size_t i = 0; i < mo_Templates.size(); ++i)
                if (mo_Templates[i].get() == chosen) ml_Current = static_cast<long>(i);
        },
        1);
    CVORN_RebarUseSetA& t = current_template();
    std::vector<CString> names;
    // Without an active table the loop does not run and the list of sizes is empty.
    const CVORN_RebarTable* table = CVORN_RebarTableCtl::get()->get_active_table();
    for (long i = 0; table && i < table->get_count(); ++i) names.push_back(REBAR_NAME(i));
    dlg_item_combo("3.鋼筋號數", names, t.ml_Size, 1);
    dlg_item_checkbox("4.左區", ml_Zone[0], 1);
    dlg_item_checkbox("5.中區", ml_Zone[1], 1);
    dlg_item_checkbox("6.右區", ml_Zone[2], 1);
    // The rows edit the place of the plane's origin; the template takes
    // them when a set is added.
    md_Origin[0] = t.mo_Plane.get_origin().x;
    md_Origin[1] = t.mo_Plane.get_origin().y;
    double* ox = &md_Origin[0];
    double* oy = &md_Origin[1];
    // Stays -1 for the two stirrups, which have no direction row, and OnGridNotify then leaves
    // mo_Direction alone.
    ml_Id_Direction = -1;
    // The limits follow from the section: for w = 40 the width may run from 4 to 40, and a
    // vertical tie may sit from -20 to 20, with 0 at the centre.
    switch (ml_Current) {
    case 0:
        dlg_item_double("7.寬度", t.md_Width, w / 10.0, w, 1);
        dlg_item_double("8.位置\n0=置中", *ox, -w / 2.0, w, 1);
        break;
    case 1:
        dlg_item_double("7.寬度", t.md_Width, w / 10.0, w, 1);
        dlg_item_double("8.位置\n0=置中", *ox, -w / 2.0, w / 2.0, 1);
        break;
    case 2:
        dlg_item_double("7.上下位置\n0=置中", *oy, -h / 2.0, h / 2.0, 1);
        // The same control serves both ties with different words, so it is set up again before the
        // template's own direction is put in. The vertical tie below does likewise.
        mo_Direction.init("8.開口方向", "朝上", "朝下", nullptr);
        mo_Direction.set_index(t.ml_Direction);
        ml_Id_Direction = mo_Direction.edit_ui(this, 1);
        break;
    default:
        dlg_item_double("7.左右位置\n0=置中", *ox, -w / 2.0, w / 2.0, 1);
        mo_Direction.init("8.開口方向", "朝左", "朝右", nullptr);
        mo_Direction.set_index(t.ml_Direction);
        ml_Id_Direction = mo_Direction.edit_ui(this, 1);
        break;
    }
    dlg_item_buttons("Undo,F2 1/t新增 1", 0, 5, &ml_Id_Undo, &ml_Id_Add, nullptr);
    dlg_item_group("Highlight");
    dlg_item_text("梁配筋圖-線");
    mo_Highlight.edit_ui_simple(*this);
    dlg_item_expand();
    dlg_display();
    refresh_title();
    return 1;
}

// The one place where sets are added, for clicks and for typed values. It works on the template
// first and then duplicates it, so the values of the last set remain as the start for the next.
int CCmd3_MemberRebar_BeamRC_RebarUseSet_input::add_set() {
    CKT_DrawSpan* span = current_span();
    if (!span) return 0;
    const long mask = CVORN_RebarUseSetA::zone_mask(ml_Zone[0], ml_Zone[1], ml_Zone[2]);
    if (mask == 0) {
        refuse(kNoZone);
        return 0;
    }
    CVORN_RebarUseSetA& t = current_template();
    t.ml_Zones = mask;
    MKT_Vector3d origin = t.mo_Plane.get_origin();
    // Only the coordinate the dialog offers is taken over: the height for a horizontal tie, the
    // sideways place for the others. The other coordinate keeps what the template had.
    if (ml_Current == 2)
        origin.y = md_Origin[1];
    else
        origin.x = md_Origin[0];
    t.mo_Plane.set_origin(origin);
    if (t.ml_Kind == CVORN_RebarUseSetA::KIND_TIE) t.ml_Direction = std::max(0L, mo_Direction.get_index());
    auto* copy = static_cast<CVORN_RebarUseSetA*>(t.duplicate());
    CVORN_MemberRebar_BeamRC& rebar = span->get_rebar();
    // The copy is still owned here if it was not accepted, so it is deleted; on a null copy delete
    // does nothing.
    if (!copy || !rebar.add_record(copy)) {
        delete copy;
        return 0;
    }
    mo_AddedSets.push_back({copy, copy->get_serial()});
    set_model_changed(1);
    // The span's drawing shows its sets again, the span marked as before.
    unmark();
    span->record_notify1(4, &rebar);
    mark_span();
    // Every add hands the span's bars and sets on to its group.
    bars_to_group(span);
    return 1;
}

int CCmd3_MemberRebar_BeamRC_RebarUseSet_input::add_from_points(const MKT_Vector3d& first,
                                                                  const MKT_Vector3d& second) {
    CKT_DrawSpan* span = current_span();
    if (!span) return 0;
    // add_set tests this as well, but asking here first keeps the points from altering the
    // template when no zone is ticked.
    if (CVORN_RebarUseSetA::zone_mask(ml_Zone[0], ml_Zone[1], ml_Zone[2]) == 0) {
        refuse(kNoZone);
        return 0;
    }
    long main = -1, stirrup = -1;
    span->get_rebar_MS(main, stirrup);
    // An index below 1 counts as no bar and gives diameter 0. So index 0 has no thickness here
    // either.
    const double dm = main < 1 ? 0.0 : REBAR_DIAMETER(main);
    const double ds = stirrup < 1 ? 0.0 : REBAR_DIAMETER(stirrup);
    CVORN_RebarUseSetA& t = current_template();
    if (t.ml_Kind == CVORN_RebarUseSetA::KIND_TIE) t.ml_Direction = std::max(0L, mo_Direction.get_index());
    t.set_from_points(to_section(first), to_section(second), dm, ds);
    // Needed because add_set puts md_Origin into the plane again. Without these two lines the
    // place just clicked would be lost to the old row values.
    md_Origin[0] = t.mo_Plane.get_origin().x;
    md_Origin[1] = t.mo_Plane.get_origin().y;
    // Brings the dialog's rows in line with the values taken from the points.
    dlg_flushControl_Item();
    return add_set();
}

int CCmd3_MemberRebar_BeamRC_RebarUseSet_input::add_from_values() { return add_set(); }

// The first click on the section stores a point, the second makes a set, and a click farther away
// switches to another span.
long CCmd3_MemberRebar_BeamRC_RebarUseSet_input::LBD(unsigned, double* point) {
    CKT_DrawSpan* span = current_span();
    if (!span || !current_drawing()) {
        CVORN_Error::report("CCmd3_MemberRebar_BeamRC_RebarUseSet_input::LBD", 304, "NGS: no span");
        vorn::DialogDriver::refuse_statement("NGS: no span");
        return 2;
    }
    const MKT_Vector3d clicked = point ? MKT_Vector3d(point[0], point[1], point[2]) : MKT_Vector3d();
    // A click on the section is taken at the bar within reach.
    const MKT_Vector3d world = snapped(clicked);
    const MKT_Vector3d at = to_section(world);
    double w = 0.0, h = 0.0;
    span->get_dimension(w, h);
    // Measured from the centre against the full size, so the area reaches beyond the section
    // itself: with w = 40 the edge lies at 20, and a click at 30 still counts as one on the
    // section.
    if (std::fabs(at.x) < w && std::fabs(at.y) < h) {
        if (mo_Points.empty()) {
            mo_Points.push_back(world);
            return 1;
        }
        // The front point is the first click. MSM may have added the cursor's place behind it,
        // which is dropped here in favour of the point clicked.
        const MKT_Vector3d first = mo_Points.front();
        mo_Points.clear();
        // The points are already cleared, so after a refusal the input starts over with a first
        // click.
        if (add_from_points(first, world)) {
            refresh_title();
            redraw_all_views(1);
        }
        return 1;
    }
    // Outside the section: another span is picked.
    CRecord* hit = KTUI_pick_first(get_database(), {RUNTIME_CLASS(CKT_Beam_RC), RUNTIME_CLASS(CKT_DrawSpan),
                                                    RUNTIME_CLASS(CKT_DrawBeams)});
    if (!hit) return 0;
    // The click as it was made, without the snap to a bar, decides which span of a picked drawing
    // is nearest.
    make_current(hit, &clicked);
    DLG();
    refresh_title();
    return 2;
}

long CCmd3_MemberRebar_BeamRC_RebarUseSet_input::MSM(unsigned, double* point) {
    if (mo_Points.empty()) {
        redraw(0);
        return 0;
    }
    // The rubber band ends where a click there would be taken.
    const MKT_Vector3d world = snapped(point ? MKT_Vector3d(point[0], point[1], point[2]) : MKT_Vector3d());
    // After the first click the list holds one point. The first move adds the cursor's place as a
    // second, and later moves replace it, so the list does not grow beyond two.
    if (mo_Points.size() == 1)
        mo_Points.push_back(world);
    else if (mo_Points.size() == 2)
        mo_Points[1] = world;
    else
        CVORN_Error::report("CCmd3_MemberRebar_BeamRC_RebarUseSet_input::MSM", 415, "NGS");
    redraw(0);
    return 1;
}

void CCmd3_MemberRebar_BeamRC_RebarUseSet_input::draw() {
    // With one point there is no line yet; it appears with the first move after the click.
    if (mo_Points.size() != 2) return;
    static const float kColor[3] = {0.0f, 1.0f, 1.0f};
    KTUI_preview_polyline({mo_Points[0], mo_Points[1]}, kColor, 2);
}

// Drops only a line that has been started. Sets already added stay, as does the list UNDO works
// from.
long CCmd3_MemberRebar_BeamRC_RebarUseSet_input::ABORT() {
    if (!mo_Points.empty()) {
        mo_Points.clear();
        redraw(0);
    }
    return 1;
}

long CCmd3_MemberRebar_BeamRC_RebarUseSet_input::CBS() {
    // Only the list is cleared, not the sets: they stay in the rebar, the count goes to 0 and UNDO
    // can no longer reach them.
    mo_AddedSets.clear();
    refresh_title();
    return 1;
}

// A started line is taken back first, and the sets are then left for the next call. 0 means there
// was nothing to undo.
long CCmd3_MemberRebar_BeamRC_RebarUseSet_input::UNDO() {
    if (!mo_Points.empty()) {
        mo_Points.clear();
        redraw(0);
        return 1;
    }
    // The newest set that still lives.
    while (!mo_AddedSets.empty() && !mo_AddedSets.back().get()) mo_AddedSets.pop_back();
    if (mo_AddedSets.empty()) return 0;
    CRecord* set = mo_AddedSets.back().get();
    mo_AddedSets.pop_back();
    // The father has to be noted before the deletion, since the set cannot be asked afterwards.
    // announce_updates uses it to tell the span.
    if (CRecord* rebar = set->get_father()) mo_Updates.push_back({rebar, rebar->get_serial()});
    CRecord::del_record(set);
    set_model_changed(1);
    return 1;
}

void CCmd3_MemberRebar_BeamRC_RebarUseSet_input::announce_updates() {
    std::vector<CRecord*> records;
    for (const Kept& k : mo_Updates)
        if (CRecord* r = k.get()) records.push_back(r);
    mo_Updates.clear();
    // One rebar may be noted several times; sorted and made unique, it is announced once.
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    unmark();
    for (CRecord* rebar : records) {
        auto* span = dynamic_cast<CKT_DrawSpan*>(rebar->get_father());
        if (!span) continue;
        span->record_notify1(4, rebar);
        // The undo's own span hands its bars and sets on, whether or not it
        // is the current one.
        bars_to_group(span);
    }
    mark_span();
}

// Makes the other drawn spans of the beam's group carry the same rebar as the changed one. It
// collects the spans first, then copies, then updates the drawings touched. A span without a beam
// has no group, and nothing happens.
void CCmd3_MemberRebar_BeamRC_RebarUseSet_input::bars_to_group(CKT_DrawSpan* changed) {
    CKT_Beam_RC* beam = changed ? changed->get_beam_RC() : nullptr;
    if (!beam) return;
    std::vector<CKT_Member_Line*> members;
    beam->get_group_members(members);
    std::vector<CKT_DrawSpan*> spans;
    for (CKT_Member_Line* m : members) {
        auto* b = dynamic_cast<CKT_Beam_RC*>(m);
        if (!b) continue;
        std::vector<CKT_DrawSpan*> own;
        b->get_DrawSpans_Exclusive(own);
        // Beams of the group may name the same span; the search keeps it from being copied to
        // twice.
        for (CKT_DrawSpan* s : own)
            if (s && std::find(spans.begin(), spans.end(), s) == spans.end()) spans.push_back(s);
    }
    std::vector<CKT_DrawBeams*> drawings;
    for (CKT_DrawSpan* s : spans) {
        // The changed span is the source, so it must not be copied onto itself.
        if (s == changed) continue;
        s->get_rebar().copy(&changed->get_rebar());
        auto* d = static_cast<CKT_DrawBeams*>(s->get_ancestor(RUNTIME_CLASS(CKT_DrawBeams)));
        if (d && std::find(drawings.begin(), drawings.end(), d) == drawings.end()) drawings.push_back(d);
    }
    // The mark is lifted only if the current drawing is among those to update. Each drawing is in
    // the list once, so two spans in one drawing cause a single update.
    const bool current = std::find(drawings.begin(), drawings.end(), current_drawing()) != drawings.end();
    if (current) unmark();
    for (CKT_DrawBeams* d : drawings) d->update();
    if (current) mark_span();
}

// Unlike MBD it says so when nothing is left to undo, and it leaves the redrawing of the views to
// OnGridNotify.
long CCmd3_MemberRebar_BeamRC_RebarUseSet_input::handle_undo_button() {
    if (!UNDO()) {
        refuse(kNothingToUndo);
        return 0;
    }
    refresh_title();
    announce_updates();
    return 1;
}

long CCmd3_MemberRebar_BeamRC_RebarUseSet_input::MBD(unsigned, double*) {
    const long undone = UNDO();
    if (undone) {
        refresh_title();
        announce_updates();
        redraw_all_views(1);
    }
    return undone;
}

long CCmd3_MemberRebar_BeamRC_RebarUseSet_input::OnGridNotify(unsigned long long code, long long item) {
    // The highlight rows get the first look at a notification; what they handle goes no further
    // than a redraw.
    if (mo_Highlight.on_grid_notify(*this, code, item)) {
        redraw_all_views(1);
        return 0;
    }
    const long id = dlg_getItemID(item);
    if (code == kGridButtonsItem) {
        if (id == ml_Id_Add) {
            add_from_values();
            // Done whether or not a set was added, since a refused add leaves the count as it was.
            refresh_title();
        } else if (id == ml_Id_Undo) {
            handle_undo_button();
        }
        redraw_all_views(1);
        return 0;
    }
    if (code == kGridChoiceChanged) {
        if (id == ml_Id_Template) {
            // Another template has other rows and limits, so the whole dialog is built again.
            DLG();
            refresh_title();
        } else if (ml_Id_Direction >= 0 && mo_Direction.OnGridNotify(this, code, item)) {
            // Written back at once, because DLG reads the direction from the template when it
            // builds the rows again.
            current_template().ml_Direction = std::max(0L, mo_Direction.get_index());
        }
    }
    return 0;
}
