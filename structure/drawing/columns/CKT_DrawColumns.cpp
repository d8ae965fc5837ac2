/*
 * Ties a column drawing to the columns and braces it stands for and holds what the kinds of column
 * drawing share. The drawing stores no member: its name, start story and story count are resolved
 * against the building at each call, by way of inq_source and run_stories. An update makes the
 * bars first and the picture after; update_rebar_start gathers the members and take_design_results
 * offers their designed bars to the kind. Afterwards audit_members compares the bars drawn with
 * each member's need, and draw_audit writes the first reason beside the section. Geometry and bar
 * operations have neutral bodies here.
 */
#include "CKT_DrawColumns.h"
#include "CVORN_Diagnostics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CStrCtl.h"
#include "text_codec.h"
#include "CKT_Brace_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawCtl.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_DrawColumns_Parameters.h"
#include "CKT_DrawColumns_RECT_texts.h"
#include "CKT_Group_Column.h"
#include "CKT_Material.h"
#include "CMemRebar_Column.h"
#include "CVORN_MenuItem.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_XAR.h"
#include "MessageService.h"
#include "model_of.h"

IMPLEMENT_SERIAL(CKT_DrawColumns, CKT_Draw, 0)

// ---- life ----------------------------------------------------------------------

CKT_DrawColumns::~CKT_DrawColumns() { unlink_members(); }

// Runs from the destructor and also from the notice in record_notify. A second run does no more
// than set null again on members that have no link.
void CKT_DrawColumns::unlink_members() {
    // Every member the drawing stands for, of whatever kind (an RC brace as
    // well as an RC column): none may keep a link to a drawing that is gone.
    // A member linked to another drawing that names it too keeps that link.
    std::vector<CKT_Member_Line*> members;
    get_members(members);
    for (CKT_Member_Line* m : members)
        if (!m->linked_plot() || m->linked_plot() == this) m->set_plot(nullptr);
}

// Answers the base class's count of dropped links, plus one when the start story is among the
// records gone. The pointer must be cleared here, since the drawing refers to the story without
// owning it.
long CKT_DrawColumns::release_links(const gone_records& gone) {
    long dropped = CKT_Draw::release_links(gone);
    if (is_gone(gone, mp_Floor_Start)) {
        mp_Floor_Start = nullptr;
        ++dropped;
    }
    return dropped;
}

long CKT_DrawColumns::record_notify(const char* what, void* p, void* q, CVORN_MenuItem* item) {
    CKT_Draw::record_notify(what, p, q, item);
    // The notice is matched by the spelling used here, letter case aside; a sender spelling it
    // otherwise would not trigger the unlinking.
    if (what && CString(what).CompareNoCase("System_PreDestory") == 0) unlink_members();
    return 0;
}

// Shared by the assignment and copy, so a new field needs adding here once, and in both halves of
// Serialize to be stored. The start story is copied as a pointer: both drawings then refer to the
// same story record.
void CKT_DrawColumns::copy_fields(const CKT_DrawColumns& other) {
    mi_Col = other.mi_Col;
    mi_Row = other.mi_Row;
    mf_Required_Area = other.mf_Required_Area;
    mp_Floor_Start = other.mp_Floor_Start;
    mi_Floor_Count = other.mi_Floor_Count;
    mf_Confined_Length = other.mf_Confined_Length;
}

CKT_DrawColumns& CKT_DrawColumns::operator=(const CKT_DrawColumns& other) {
    if (this == &other) return *this;
    CKT_Draw::operator=(other);
    copy_fields(other);
    return *this;
}

void CKT_DrawColumns::copy(CRecord* other) {
    if (other == this) return;
    CKT_Draw::copy(other);
    // A record of another kind passes only its base part; the column fields then keep their
    // values.
    if (auto* from = dynamic_cast<CKT_DrawColumns*>(other)) copy_fields(*from);
}

// Loading must read the same fields in the same order and widths as storing writes them, with the
// story reference last. Row, column and story count travel as 16-bit numbers, so they must stay
// within -32768 to 32767 to come back unchanged.
void CKT_DrawColumns::Serialize(CArchive& ar) {
    CKT_Draw::Serialize(ar);
    CVORN_XAR& xar = CVORN_XAR::of(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int16_t>(mi_Col) << static_cast<int16_t>(mi_Row) << mf_Required_Area
           << static_cast<int16_t>(mi_Floor_Count) << mf_Confined_Length;
        xar.write_ptr(ar, mp_Floor_Start);
        return;
    }
    int16_t col = -1, row = -1, count = 0;
    float area = 0.0f, confined = 0.0f;
    ar >> col >> row >> area >> count >> confined;
    mi_Col = col;
    mi_Row = row;
    mf_Required_Area = area;
    mi_Floor_Count = count;
    mf_Confined_Length = confined;
    // The old link is dropped before the archive's reference is resolved into the field.
    mp_Floor_Start = nullptr;
    xar.get_pointer(xar.read_ptr(ar), mp_Floor_Start);
}

// The bars come first because the picture is made from them. Only the drawing step's answer is
// returned; that of update_rebar is not looked at.
long CKT_DrawColumns::update() {
    update_rebar();
    return update_drawing();
}

// ---- menu ----------------------------------------------------------------------

long CKT_DrawColumns::Menuitem_append(CRBD_Manager*, std::vector<CVORN_MenuItem>& items) {
    // One reused item, as the record library builds them: the design item
    // keeps the argument text of the items before it.
    CVORN_MenuItem item;
    // A standard entry joins the menu only when Menuitem_append1 accepts its key.
    auto standard = [&](const char* key) {
        if (Menuitem_append1(key, item)) items.push_back(item);
    };
    // Null arguments leave the text already in the shared item, while an empty string clears it.
    // The order of the calls below therefore decides what an entry with null carries.
    auto command = [&](const char* name, const char* label, const char* arguments) {
        item.mo_Command = name;
        item.mo_Label = label;
        if (arguments) item.mo_Arguments = arguments;
        item.mu_State = 0;
        item.mu_Shown = 1;
        item.mp_Record = this;
        item.mp_Owner = nullptr;
        items.push_back(item);
    };
    item.mo_Label = get_name();
    standard("NAME");
    standard("SEPARATOR");
    command("Design_ColumnRC", "單柱設計", nullptr);
    command("CKT_DrawColumns.edit.rebar", "更改配筋-1", "");
    command("CCmd3_DrawColumns_Edit", "更改配筋-N", "");
    standard("goTree");
    command("del2", "del", "dlg.LineWidth=yes;");
    return 1;
}

long CKT_DrawColumns::Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    return CRecord::Menuitem_execute(item, selected);
}

void CKT_DrawColumns::list_2_string(CString&) {}

// ---- the kinds' operations: neutral here ---------------------------------------

void CKT_DrawColumns::edit_items(CRecord*, _EditOption::mode, double, int, int, int, int, int) {}

int CKT_DrawColumns::is_equal(CKT_DrawColumns*, int, int, int, int, int) { return 1; }

// Spreads the counts into one entry per bar, in rising order of size id as the map keeps them: two
// of size 3 and four of size 8 give 3, 3, 8, 8, 8, 8.
void CKT_DrawColumns::inq_rebars2(std::vector<long>& out) {
    out.clear();
    std::map<long, long> counts;
    inq_rebars(counts);
    for (const auto& [size, count] : counts)
        for (long i = 0; i < count; ++i) out.push_back(size);
}

void CKT_DrawColumns::inq_rebars(std::map<long, long>&, long) {}

void CKT_DrawColumns::inq_rebars(std::map<long, long>&) {}

void CKT_DrawColumns::get_info(const char*, double*, const char*, CString&) {}

void CKT_DrawColumns::get_dimension(const char*, CString&) {}

int CKT_DrawColumns::set_dimension(const char*, CString) { return 0; }

void CKT_DrawColumns::reset_data() {}

int CKT_DrawColumns::update_rebar() { return 0; }

int CKT_DrawColumns::redesign_tie_confined(int, int, int, CString* text) {
    // Only rectangular drawings hold cross ties to recompute.
    if (text) *text += "NG: 此柱圖無繫筋可重算 (僅矩形柱), 未重算";
    return 0;
}

int CKT_DrawColumns::update_drawing() { return 0; }

void CKT_DrawColumns::update_drawing_stirrup_3Details(CTALM_Entity_Attribute*, double, double, CString&, long,
                                                      CString*) {}

void CKT_DrawColumns::get_rebar_MS(std::vector<long>& main, std::vector<long>& hoops) {
    main.clear();
    hoops.clear();
}

// The run begins at start and count includes it. A null name becomes an empty one.
void CKT_DrawColumns::init_data(CKT_Floor* start, short count, const char* name) {
    mp_Floor_Start = start;
    mi_Floor_Count = count;
    set_name(name ? name : "");
}

void CKT_DrawColumns::init_rebar(long, long) {}

// The format numbers 0, 1 and 2 must stay in step with those of write_data. Any other number is
// reported as an error and answered with 0, which is also what the neutral readers below answer.
int CKT_DrawColumns::read_talm(CVORN_Ctl_CStdioFile& file, long format, std::vector<CString>& fields,
                               CKT_Model* building) {
    switch (format) {
        case 0: return read_talm_STD(file, fields, building);
        case 1: return read_talm_QOP(file, fields, building);
        case 2: return read_talm_QOP_ES(file, fields, building);
        default: break;
    }
    CString text;
    text.Format("NG: error file, %s", "CKT_DrawColumns::read_talm");
    CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kError);
    return 0;
}

int CKT_DrawColumns::read_talm_STD(CVORN_Ctl_CStdioFile&, std::vector<CString>&, CKT_Model*) { return 0; }
int CKT_DrawColumns::read_talm_QOP(CVORN_Ctl_CStdioFile&, std::vector<CString>&, CKT_Model*) { return 0; }
int CKT_DrawColumns::read_talm_QOP_ES(CVORN_Ctl_CStdioFile&, std::vector<CString>&, CKT_Model*) { return 0; }

// Counterpart of read_talm with the same format numbers; an unknown one writes nothing, reports an
// error and answers 0.
int CKT_DrawColumns::write_data(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int header, long format) {
    switch (format) {
        case 0: return write_data_STD(file, names, header);
        case 1: return write_data_QOP(file, names, header);
        case 2: return write_data_QOP_ES(file, names, header);
        default: break;
    }
    CString text;
    text.Format("NG: error file, %s", "CKT_DrawColumns::write_data");
    CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kError);
    return 0;
}

int CKT_DrawColumns::write_data_STD(CVORN_Ctl_CStdioFile&, std::vector<CString>&, int) { return 0; }
int CKT_DrawColumns::write_data_QOP(CVORN_Ctl_CStdioFile&, std::vector<CString>&, int) { return 0; }
int CKT_DrawColumns::write_data_QOP_ES(CVORN_Ctl_CStdioFile&, std::vector<CString>&, int) { return 0; }

int CKT_DrawColumns::inq_any_bundle(int, CBundlePos&) { return 0; }
void CKT_DrawColumns::create_all_bundles(int, std::vector<CBundlePos>&) {}
int CKT_DrawColumns::op_bundle_$copy(CBundlePos&) { return 0; }
int CKT_DrawColumns::op_bundle_$delete(CBundlePos&) { return 0; }
void CKT_DrawColumns::cal_bundle_position(double) {}
void CKT_DrawColumns::cal_PM_curve(int, double, double, double, double, long, std::vector<MKT_Vector2d>*,
                                   std::vector<MKT_Vector3d>*) {}
void CKT_DrawColumns::material_calculate(double, double, double, CVORN_Ctl_Material_Column&, CKT_DrawColumns*, double,
                                         double, double, std::vector<CVORN_RebarUse*>&) {}
int CKT_DrawColumns::check_shear(CString&, CString&) { return 0; }

void CKT_DrawColumns::stirrup_inq_num(long, long& a, long& b, long& c) { a = b = c = 0; }

// ---- run and members -----------------------------------------------------------

void CKT_DrawColumns::run_stories(std::vector<CKT_Floor*>& out) const {
    out.clear();
    auto* building = model_of(this);
    // A drawing reads its start story only while that story is one of its
    // building's: a story deleted since leaves the drawing without a run.
    if (!CKT_DrawCtl::is_story_of(building, mp_Floor_Start)) return;
    CRecord* record = mp_Floor_Start;
    // The count limits the records walked, not the stories found: a record in between that is no
    // story uses up a place. With a count of 3 and one such record, two stories come out.
    for (long i = 0; i < mi_Floor_Count && record; ++i, record = record->get_next())
        if (auto* story = dynamic_cast<CKT_Floor*>(record)) out.push_back(story);
}

// Answers the last story only when the run is complete. If the count is 3 but only two stories
// follow from the start, the answer is null and not the second story.
CKT_Floor* CKT_DrawColumns::get_floor_bottom() const {
    if (mi_Floor_Count < 1) return nullptr;
    std::vector<CKT_Floor*> stories;
    run_stories(stories);
    return stories.size() == static_cast<size_t>(mi_Floor_Count) ? stories.back() : nullptr;
}

// Only the start story decides: a column or brace with the drawing's name must stand there.
// Otherwise the member queries come back empty, even if the name occurs on a later story of the
// run.
ENUM_SOURCE CKT_DrawColumns::inq_source() const {
    auto* building = model_of(this);
    if (!CKT_DrawCtl::is_story_of(building, mp_Floor_Start)) return SOURCE_NONE;
    if (mp_Floor_Start->get_column(get_name()) || mp_Floor_Start->get_brace(get_name())) return SOURCE_SINGLE;
    return SOURCE_NONE;
}

// On each story a column of the name goes before a brace of the name. A grouped member brings in
// its whole group, which may reach beyond the run. Repeats are kept: a group met on two stories is
// listed twice, so a caller wanting each member or text once has to see to it, as get_floors and
// audit_members do.
long CKT_DrawColumns::get_members(std::vector<CKT_Member_Line*>& out) const {
    out.clear();
    if (inq_source() == SOURCE_NONE) return 0;
    std::vector<CKT_Floor*> stories;
    run_stories(stories);
    for (CKT_Floor* story : stories) {
        CKT_Member_Line* member = story->get_column(get_name());
        if (!member) member = story->get_brace(get_name());
        if (!member) continue;
        if (CKT_Group* group = member->get_mpGroup()) {
            std::vector<CKT_Member*> items;
            group->get_Items_Forward(items);
            for (CKT_Member* item : items)
                if (auto* line = dynamic_cast<CKT_Member_Line*>(item)) out.push_back(line);
        } else {
            out.push_back(member);
        }
    }
    return static_cast<long>(out.size());
}

namespace {

// The three-list walk; keep decides, for the changed form, what is taken.
template <class Keep>
long split_members(const CKT_DrawColumns& drawing, const std::vector<CKT_Floor*>& stories,
                   std::vector<CKT_Brace_RC*>& braces, std::vector<CKT_Column_RC*>& columns,
                   std::vector<CKT_Group_Column*>& groups, Keep keep) {
    // The lists are emptied before the walk, so a drawing without a source leaves no members of an
    // earlier call in them.
    braces.clear();
    columns.clear();
    groups.clear();
    auto take = [&](CKT_Member_Line* member) {
        if (!member) return;
        // The group is asked for first, because its members share one design: the group goes into
        // the list in place of the member. Like the flat list, this keeps a group once for each
        // story it is met on.
        if (auto* group = dynamic_cast<CKT_Group_Column*>(member->get_mpGroup())) {
            if (keep(group)) groups.push_back(group);
        } else if (member->get_mpGroup()) {
            // A member in a group of another kind goes into none of the three lists, although the
            // flat get_members does look into such a group.
            return;
        } else if (auto* column = dynamic_cast<CKT_Column_RC*>(member)) {
            if (keep(column)) columns.push_back(column);
        } else if (auto* brace = dynamic_cast<CKT_Brace_RC*>(member)) {
            if (keep(brace)) braces.push_back(brace);
        }
    };
    // Both a column and a brace of the name are taken here, unlike in the flat list, where the
    // column hides the brace.
    for (CKT_Floor* story : stories) {
        take(story->get_column(drawing.get_name()));
        take(story->get_brace(drawing.get_name()));
    }
    return static_cast<long>(braces.size() + columns.size() + groups.size());
}

}  // namespace

long CKT_DrawColumns::get_members(std::vector<CKT_Brace_RC*>& braces, std::vector<CKT_Column_RC*>& columns,
                                  std::vector<CKT_Group_Column*>& groups) const {
    std::vector<CKT_Floor*> stories;
    if (inq_source() != SOURCE_NONE) run_stories(stories);
    return split_members(*this, stories, braces, columns, groups, [](auto*) { return true; });
}

// The same walk as get_members, narrowed to what the controller holds as changed. Without a
// controller above the drawing nothing counts as changed, the lists come back empty and
// update_rebar_start stops there.
long CKT_DrawColumns::get_members_changed(std::vector<CKT_Brace_RC*>& braces, std::vector<CKT_Column_RC*>& columns,
                                          std::vector<CKT_Group_Column*>& groups) const {
    std::vector<CKT_Floor*> stories;
    auto* control = static_cast<CKT_DrawCtl_Column*>(get_ancestor(RUNTIME_CLASS(CKT_DrawCtl_Column)));
    if (control && inq_source() != SOURCE_NONE) run_stories(stories);
    return split_members(*this, stories, braces, columns, groups, [control](auto* member) {
        using T = std::remove_pointer_t<decltype(member)>;
        // Groups are passed as they are, while columns and braces are both cast to
        // CKT_Member_Line, so one call form serves the two.
        if constexpr (std::is_same_v<T, CKT_Group_Column>)
            return control->member_is_changed(member) != 0;
        else
            return control->member_is_changed(static_cast<CKT_Member_Line*>(member)) != 0;
    });
}

CKT_Member_Line* CKT_DrawColumns::get_1_member(long bottom) const {
    // This test must come first: it confirms that the start story still belongs to the building
    // before that pointer is followed below.
    if (inq_source() == SOURCE_NONE) return nullptr;
    CKT_Floor* story = bottom ? get_floor_bottom() : mp_Floor_Start;
    if (!story) return nullptr;
    CKT_Member_Line* member = story->get_column(get_name());
    return member ? member : story->get_brace(get_name());
}

// Lists each story once, in the order first met. Since a group brings all its members, stories
// outside the drawing's own run can appear.
long CKT_DrawColumns::get_floors(std::vector<CKT_Floor*>& out) const {
    out.clear();
    std::vector<CKT_Member_Line*> members;
    get_members(members);
    for (CKT_Member_Line* m : members) {
        auto* story = static_cast<CKT_Floor*>(m->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        if (story && std::find(out.begin(), out.end(), story) == out.end()) out.push_back(story);
    }
    return static_cast<long>(out.size());
}

// ---- areas ---------------------------------------------------------------------

double CKT_DrawColumns::inq_rebars_area() {
    double required = 0.0, provided = 0.0;
    return inq_rebars_area(required, provided);
}

// The required area is the stored field and is not worked out here; the provided one is summed
// from the bars drawn. Four bars of 5 cm2 and two of 3 cm2 give 26.
double CKT_DrawColumns::inq_rebars_area(double& required, double& provided) {
    required = mf_Required_Area;
    std::map<long, long> counts;
    inq_rebars(counts);
    provided = 0.0;
    for (const auto& [size, count] : counts) provided += REBAR_AREA(size) * static_cast<double>(count);
    return provided;
}

// ---- what the kinds share ------------------------------------------------------

CKT_DrawCtl_Column* CKT_DrawColumns::inq_controller() const {
    // The cast relies on get_ancestor having matched the class; the answer is null for a drawing
    // under no column controller, and callers must test for it.
    return static_cast<CKT_DrawCtl_Column*>(get_ancestor(RUNTIME_CLASS(CKT_DrawCtl_Column)));
}

const CKT_DrawColumns_Parameters& CKT_DrawColumns::parameters_of(const CKT_DrawCtl_Column* ctl) {
    // Static, so that the reference handed out stays valid after the call.
    static const CKT_DrawColumns_Parameters defaults;
    return ctl ? ctl->get_Parameters() : defaults;
}

// Joins texts with "; " and leaves out one the note already contains, even as part of a longer
// text. Repeated updates and several members can thus give the same remark without lengthening the
// note.
void CKT_DrawColumns::add_note(const CString& text) {
    if (mo_Note.Find(text.GetString()) >= 0) return;
    mo_Note += (mo_Note.IsEmpty() ? "" : "; ") + text;
}

// Prepares a bar update and answers 0 when there is nothing to do, in which case the note and the
// bars stay as they were. The first query only tells whether any member changed; the second
// refills the lists with all members, because the bars must suit the unchanged ones too.
int CKT_DrawColumns::update_rebar_start(Design_Members& members) {
    if (get_members_changed(members.braces, members.columns, members.groups) == 0) return 0;
    if (get_members(members.braces, members.columns, members.groups) == 0) return 0;
    mo_Note.Empty();
    CKT_DrawCtl_Column* ctl = inq_controller();
    // With a controller that does not ask for a reset, the data of the last update is kept and the
    // new bars are taken on top of it.
    if (!ctl || ctl->mb_Reset_Before_Update) reset_data();
    return 1;
}

// Callers read an empty answer as no failure, so a failed member without a status text still gets
// a made-up line with its name. Line breaks turn into blanks to keep the reason on one line.
CString CKT_DrawColumns::design_failure(const CKT_Member_Line* m) {
    if (!m || m->get_design_result() == 0) return CString();
    CString reason = m->get_status_text();
    reason.Replace("\n", " ");
    return reason.IsEmpty() ? "柱設計失敗: " + m->get_name() : reason;
}

// Offers the bars of each design that has not failed to take, and answers a note on what was
// missing or failed. Only offers that take accepts count in taken, so with three offers and two
// accepted, taken is 2 and the note reports 1 missing.
CString CKT_DrawColumns::take_design_results(const Design_Members& members,
                                             const std::function<bool(CMemRebar_Column*)>& take, long& taken) const {
    taken = 0;
    long missing = 0;
    CString failures;
    // The pointer is passed on untested, so take must cope with null and answer false for it.
    const auto hand = [&](CMemRebar_Column* rebar) { ++(take(rebar) ? taken : missing); };
    // A failed design is drawn as failed: its bars are not taken.
    const auto failed = [&](const CKT_Member_Line* m) {
        const CString why = design_failure(m);
        if (why.IsEmpty()) return false;
        failures.AppendFormat("; 柱線 %s: %s, 不取其配筋", get_name().GetString(), why.GetString());
        return true;
    };
    for (CKT_Group_Column* g : members.groups) {
        std::vector<CKT_Member_Line*> inside;
        g->get_members(inside);
        bool any = false;
        // The call stands left of the "or" on purpose: the other way round, the first failure
        // would keep the later members from being asked and their reasons from being listed.
        for (const CKT_Member_Line* m : inside) any = failed(m) || any;
        // One failed member holds back the bars of the whole group. Such a group counts neither as
        // taken nor as missing; its reasons stand in failures.
        if (!any) hand(g->get_rebar());
    }
    for (CKT_Column_RC* c : members.columns)
        if (!failed(c)) hand(c->ColumnBrace_get_rebar());
    // Braces without bars are passed over before they are offered, so they do not count as
    // missing, as a column without bars does.
    for (CKT_Brace_RC* b : members.braces)
        if (b->ColumnBrace_get_rebar() && !failed(b)) hand(b->ColumnBrace_get_rebar());
    CString note;
    if (taken == 0)
        note.Format("柱線 %s: 無設計結果, 柱斷面無配筋", get_name().GetString());
    else if (missing > 0)
        note.Format("柱線 %s: %ld 支構材無設計結果", get_name().GetString(), missing);
    // Each failure begins with "; ", which joins it to a note; when there is no note, those two
    // characters are cut off.
    if (!failures.IsEmpty()) note += note.IsEmpty() ? failures.Mid(2) : failures;
    return note;
}

// Answers an empty text when the drawing has no members or serves them all, else the reasons
// joined by "; ". The drawn bars and section are the same for every member, so both areas are
// taken once before the loop. draw_audit relies on each reason beginning with NG.
CString CKT_DrawColumns::audit_members() {
    std::vector<CKT_Member_Line*> members;
    get_members(members);
    if (members.empty()) return CString();
    CString ng;
    const auto add = [&ng](const CString& text) {
        // Grouped members can come up several times in the list, so a reason already there is not
        // added again.
        if (ng.Find(text.GetString()) < 0) ng += (ng.IsEmpty() ? "" : "; ") + text;
    };
    const double provided = inq_rebars_area();
    const double drawn_area = inq_section_area();
    for (CKT_Member_Line* m : members) {
        if (!m) continue;
        auto* story = static_cast<CKT_Floor*>(m->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        const CString who = (story ? story->get_name() + " " : CString()) + m->get_name();
        // A section drawn at another size than the member's stands for
        // what it is not.
        if (const CKT_Frame_Section* section = m->get_pFrame_Section()) {
            const double area = section->cal_area();
            // The areas may differ by 1 % of the member's: for 2500 cm2 a drawn 2520 passes and
            // 2550 does not. An area of zero on either side tells nothing and skips the
            // comparison.
            if (area > 0.0 && drawn_area > 0.0 && std::fabs(area - drawn_area) > 0.01 * area) {
                CString text;
                text.Format("NG %s 斷面 %s 與柱圖不符", who.GetString(), section->get_dimension().GetString());
                add(text);
            }
        }
        const CString why = design_failure(m);
        if (!why.IsEmpty()) {
            add("NG 設計失敗 " + who + ": " + why);
            // A failed design has no need to compare with, so the bar checks are skipped; a wrong
            // section has been noted above by then.
            continue;
        }
        const CMemRebar_Column* rebar = m->ColumnBrace_get_rebar();
        const double laid = rebar ? rebar->inq_rebars_area() : 0.0;
        // The drawing has to match the larger of the bars the design laid and the area it
        // required, so extra bars laid by the design count as needed too.
        const double need = rebar ? std::max(laid, rebar->md_As_Required) : 0.0;
        CString text;
        // A member not designed (a model opened from its text file, whose
        // designs are run again) tells no need: a drawing without bars is
        // not passed for it.
        if (!(need > 0.0)) {
            if (!(provided > 0.0)) {
                text.Format("NG %s 無配筋 (柱未設計, 未檢核)", who.GetString());
                add(text);
            }
            continue;
        }
        // The negated form also catches a value that is not a number, which the comparison further
        // down would let through.
        if (!(provided > 0.0)) {
            text.Format("NG %s 無配筋 (需 %.2lfcm2)", who.GetString(), need);
            add(text);
            continue;
        }
        // A shortfall of up to 1 % is accepted: for a need of 100 cm2, 99.2 passes and 98.9 is NG.
        if (provided < 0.99 * need) {
            text.Format("NG %s 主筋 %.2lf < %.2lfcm2", who.GetString(), provided, need);
            add(text);
        }
    }
    return ng;
}

namespace {

// The text cut into lines of at most room display columns, at blanks where
// a word fits, inside a word where none does.
std::vector<std::string> wrap_text(const std::string& text, long room) {
    // draw_audit can come with 0 or less for a narrow cell; with at least 2 columns a double-width
    // character still fits on a line.
    room = std::max(room, 2L);
    std::vector<std::string> lines;
    std::string line;
    auto cut_word = [&](std::string word) {
        while (vorn::display_width(word) > room) {
            size_t cut = word.size();
            // The cut moves back one character at a time until the front part fits. The inner loop
            // steps over UTF-8 continuation bytes, so a three-byte character is kept or moved as a
            // whole and never split.
            while (cut > 0 && vorn::display_width(word.substr(0, cut)) > room) {
                --cut;
                while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
            }
            // Not even the first character fits; leaving the loop hands the word on whole, where
            // going on would never end.
            if (cut == 0) break;
            lines.push_back(word.substr(0, cut));
            word = word.substr(cut);
        }
        // The rest is not pushed but becomes the current line, so the next word can still join it.
        return word;
    };
    size_t at = 0;
    // The step past the last word sets at to one beyond the size, which ends the loop.
    while (at <= text.size()) {
        size_t blank = text.find(' ', at);
        if (blank == std::string::npos) blank = text.size();
        const std::string word = text.substr(at, blank - at);
        at = blank + 1;
        // Doubled blanks give empty words, which are dropped, so a run of blanks shrinks to one.
        if (word.empty()) continue;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (vorn::display_width(joined) <= room) {
            line = joined;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        // For a room of 6, "NG ab cdefghi" first gives "NG ab", then "cdefgh", and leaves "i" as
        // the current line.
        line = cut_word(word);
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

// Draws nothing when the audit finds nothing. Each band is a pair of heights, the lower first, and
// x is the middle of the texts.
void CKT_DrawColumns::draw_audit(double x, double width, const double below[2], const double above[2]) {
    const CString ng = audit_members();
    if (ng.IsEmpty()) return;
    double w = 0.3, h = 0.4;
    long placement = 2;
    if (CKT_DrawCtl_Column* ctl = inq_controller()) {
        const CTALM_Entity_Attribute& a = ctl->get_entity_attribute(COLUMN_TALM_ENTITY_Text_Rebar);
        w = a.mf_TextSize1;
        h = a.mf_TextSize2;
        placement = a.ml_Placement;
    }
    // "NG" and the first reason, wrapped to the cell's width.
    std::string first = ng.str().substr(0, ng.str().find("; "));
    // The leading NG is taken off because it is put in front again before wrapping; the length
    // test makes sure there is a third character to look at.
    if (first.size() > 2 && first.rfind("NG", 0) == 0) first = first.substr(first[2] == ' ' ? 3 : 2);
    // The text width stands for one column and one column is kept free: a cell 10 wide with 0.3
    // letters has room for 33 - 1 = 32.
    const long room = w > 0.0 ? static_cast<long>(width / w) - 1 : 0;
    std::vector<std::string> lines = wrap_text("NG " + first, room);
    // In the band under the section, or over it when that holds more
    // lines; a text neither holds alone starts over the section and goes on
    // under it. What no band holds is left to the NG file and the command's
    // list.
    const double pitch = 1.4 * h;
    // Whole lines a band holds after a margin of 0.4 letter heights. With h at 0.4 the pitch is
    // 0.56, so a band 3 high has 2.84 free and holds 5 lines.
    auto fits = [&](const double band[2]) {
        const double free = band[1] - band[0] - 0.4 * h;
        return free > 0.0 ? static_cast<size_t>(free / pitch) : 0;
    };
    const size_t n_below = fits(below), n_above = fits(above);
    push_attribute(COLUMN_TALM_ENTITY_Text_Rebar);
    // Lines centred on x, as a block in the middle of the band.
    auto put = [&](const double band[2], size_t from, size_t count) {
        // Height of the first line, chosen so that the block's middle is the band's: three lines
        // at a pitch of 0.56 stand at 0.56, 0 and -0.56 from it.
        const double ty0 = (band[0] + band[1]) / 2.0 + (static_cast<double>(count) - 1.0) * pitch / 2.0;
        for (size_t i = 0; i < count; ++i) {
            const std::string& line = lines[from + i];
            double tx = x, ty = ty0 - static_cast<double>(i) * pitch;
            // Shifts tx and ty in place to the attribute's placement, which is why both are set
            // afresh for each line.
            CStrCtl::convert_xy(w, h, static_cast<double>(vorn::display_width(line)), 5, tx, ty, placement);
            push_text(tx, ty, line.c_str());
        }
    };
    // One band is enough, or the other holds no line at all. Below is preferred when it takes the
    // whole text or at least as many lines as above. At least one line is written even where
    // neither band has room, so an NG never goes undrawn.
    if (lines.size() <= std::max(n_below, n_above) || n_above == 0 || n_below == 0) {
        const bool under = n_below >= lines.size() || n_below >= n_above;
        put(under ? below : above, 0, std::max<size_t>(1, std::min(lines.size(), under ? n_below : n_above)));
        return;
    }
    // With room for 3 lines above and 2 below, a text of 4 lines puts 3 above and the last one
    // below.
    const size_t over = std::min(n_above, lines.size());
    put(above, 0, over);
    put(below, over, std::min(n_below, lines.size() - over));
}

// Collects the strictest hoop demand of all members, so one set of hoops can serve each of them:
// the largest Av/s, and every flag that any member raises. Members without bars are passed over,
// and found stays false if none is left.
CKT_DrawColumns::Member_Hoop_Demand CKT_DrawColumns::member_hoop_demand() const {
    Member_Hoop_Demand out;
    std::vector<CKT_Member_Line*> members;
    get_members(members);
    for (CKT_Member_Line* m : members) {
        const CString why = design_failure(m);
        if (!why.IsEmpty()) {
            // A failed design gives no demand; its reason is kept once for the caller instead.
            if (out.failures.Find(why.GetString()) < 0) out.failures += (out.failures.IsEmpty() ? "" : "; ") + why;
            continue;
        }
        CMemRebar_Column* rebar = m ? m->ColumnBrace_get_rebar() : nullptr;
        if (!rebar || rebar->is_empty()) continue;
        out.found = true;
        out.ductile = out.ductile || rebar->mo_Checks.ductile;
        // The two directions are kept apart, so the largest values may come from different
        // members.
        for (int j = 0; j < 2; ++j)
            out.av_s_middle[j] = std::max(out.av_s_middle[j], rebar->inq_Av_s_middle_required(j));
        const Column_Design_Checks& c = rebar->mo_Checks;
        // The member's fc', else the start story's.
        const CKT_Material* material = m->get_material();
        double fc = material ? material->get_fc() : 0.0;
        if (!(fc > 0.0) && get_floor_start()) fc = get_floor_start()->get_Material_Properties().get_fc();
        // The shear figures are read only when the design made that check. Flags are set here and
        // not cleared again, so one member is enough; the first index is 0 for the shear need and
        // 1 for the middle part's.
        if (c.shear)
            for (int j = 0; j < 2; ++j) {
                if (column_shear_halves_spacing(fc, c.bw[j], c.d[j], c.need[j].Vs)) out.quarter[0][j] = 1.0;
                if (column_shear_halves_spacing(fc, c.bw[j], c.d[j], c.vs_middle[j])) out.quarter[1][j] = 1.0;
            }
    }
    return out;
}

// A zone without text gives a hoop as its constructor leaves it. The zone is used as an index
// without a test, so the caller must keep it in range.
CVORN_Stirrup CKT_DrawColumns::design_hoop(const CMemRebar_Column& rebar, int zone) {
    CVORN_Stirrup hoop;
    if (!rebar.mo_Stirrup_Text[zone].IsEmpty()) hoop.init(rebar.mo_Stirrup_Text[zone].GetString());
    return hoop;
}

int CKT_DrawColumns::is_ready_bars(unsigned long flags) {
    // Bars count as present above 0.01 cm2 in total, which keeps a rounding remainder from passing
    // as a bar. Flags other than 1 are reported as an error and still answered with 1.
    if (flags == 1) return inq_rebars_area() > 0.01 ? 1 : 0;
    CString text;
    text.Format("NG: %s", GetRuntimeClass()->m_lpszClassName);
    CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kError);
    return 1;
}

// Compares size ids and answers -1 when no hoop has a larger one. The optional other receives the
// same value.
long CKT_DrawColumns::largest_hoop(const CVORN_Stirrup (&hoops)[3], long* other) {
    long largest = -1;
    for (const CVORN_Stirrup& hoop : hoops) largest = std::max(largest, hoop.ml_Size);
    if (other) *other = largest;
    return largest;
}

// Appends to out without clearing it, so the caller can gather the sizes of several sets.
void CKT_DrawColumns::hoop_sizes(const CVORN_Stirrup (&hoops)[3], std::vector<long>& out) {
    for (const CVORN_Stirrup& hoop : hoops)
        if (!hoop.is_empty()) out.push_back(hoop.ml_Size);
}

void CKT_DrawColumns::info_line(const char* separator, double* required, const char* tail,
                                const CVORN_Stirrup (&hoops)[3], CString& out) {
    std::map<long, long> counts;
    inq_rebars(counts);
    CKT_DrawCtl_Column* ctl = inq_controller();
    const long sort = ctl ? ctl->get_Parameters().ml_Method_Rebar_Shapes : 1;
    CString dimension;
    get_dimension("x", dimension);
    const double provided = inq_rebars_area();
    // A caller's required area goes before the stored one; null means use the stored one.
    const double need = required ? *required : static_cast<double>(get_required_area());
    column_info_line(dimension, column_rebars_text(counts, sort), provided, need, inq_section_area(),
                     separator ? separator : "", tail ? tail : "", out);
    // The first hoop decides for all: if it is empty, none of the three is written.
    if (!hoops[0].is_empty())
        out.AppendFormat("%s %s %s", hoops[0].inq_text().GetString(), hoops[1].inq_text().GetString(),
                         hoops[2].inq_text().GetString());
}

// Runs of delimiters count as one and give no empty tokens: with "x", both "50x60" and "x50xx60x"
// give 50 and 60. Without delimiters the whole text is one token.
std::vector<std::string> CKT_DrawColumns::dimension_tokens(const char* delimiters, const CString& text) {
    const std::string s = text.GetString();
    const std::string d = delimiters ? delimiters : "";
    std::vector<std::string> tokens;
    size_t at = 0;
    while (at < s.size()) {
        const size_t start = s.find_first_not_of(d, at);
        if (start == std::string::npos) break;
        const size_t stop = s.find_first_of(d, start);
        tokens.push_back(s.substr(start, stop == std::string::npos ? std::string::npos : stop - start));
        at = stop == std::string::npos ? s.size() : stop;
    }
    return tokens;
}

void CKT_DrawColumns::draw_bar_texts(CKT_DrawCtl_Column* ctl, const CKT_DrawColumns_Parameters& p, double x,
                                     double y) {
    std::vector<Column_Bar_Text> texts;
    if (p.mb_Rebar_Text_by_Layer) {
        // One count map per layer. The number of layers must not be negative, since the cast would
        // turn it into a huge size.
        std::vector<std::map<long, long>> layers(static_cast<size_t>(inq_bundle_max_num()));
        for (size_t l = 0; l < layers.size(); ++l) inq_rebars(layers[l], static_cast<long>(l));
        column_rebars_layer_texts(layers, p.ml_Method_Rebar_Shapes, texts);
    } else {
        std::map<long, long> counts;
        inq_rebars(counts);
        column_rebars_2_texts(counts, p.ml_Method_Rebar_Shapes, texts);
    }
    // Sizes and placement for a drawing without a controller, the same as in draw_audit.
    double w = 0.3, h = 0.4;
    long align = 2;
    if (ctl) {
        const CTALM_Entity_Attribute& a = ctl->get_entity_attribute(COLUMN_TALM_ENTITY_Text_Rebar);
        w = a.mf_TextSize1;
        h = a.mf_TextSize2;
        align = a.ml_Placement;
    }
    column_draw_bar_texts(*this, texts, x, y, w, h, align, p.mb_Rebar_Text_MultiRow, p.md_Rebar_Diameter_Scale_TxtW);
}
