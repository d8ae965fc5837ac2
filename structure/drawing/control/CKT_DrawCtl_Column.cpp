/*
 * Keeps the settings that a building's column drawings share and ties the drawings to the columns
 * and braces they show. Most questions about drawings start from one depth-first walk of the tree
 * below the controller, whose order decides which drawing wins when several name the same member.
 * The drawings point to the controller's entity table, so the pointers are set again after a read
 * or a copy of settings. A caller with many member searches opens the lookup first and closes it
 * afterwards, leaving the drawings unchanged in between. The links from members back to drawings
 * are cleared before the sheets are deleted.
 */
#include "CKT_DrawCtl_Column.h"

#include <unordered_set>
#include "CVORN_Diagnostics.h"

#include <algorithm>
#include <map>

#include "CArchive.h"
#include "CKT_Brace.h"
#include "CKT_Brace_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_RECT_texts.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Floor.h"
#include "CKT_Group_Column.h"
#include "CKT_Model.h"
#include "CKT_Structure_DisplayOption.h"
#include "MessageService.h"
#include "collect_records.h"
#include "model_of.h"
#include "record_rules_guard.h"

IMPLEMENT_SERIAL(CKT_DrawCtl_Column, CKT_DrawCtl, 0)

namespace {

// The profile defaults of the floor-group label formats, by FORMAT_*: what
// an empty format labels with.
constexpr const char* kDefaultFormats[CKT_DrawCtl_Column::FORMAT_COUNT] = {"%s~%s", "ABOVE EL%.0lf",
                                                                          "EL %.0lf~EL %.0lf", "BELOW EL%.0lf"};

// One default row of the entity table. The field kind decides how init_entity_attributes reads a,
// b and c, so a change of kind needs new values for these three as well.
struct Entity_Kind {
    const char* key;
    const char* name;
    int kind;  // 1 line, 0 text
    long colour;
    float red, green, blue;
    // Lines: width and pattern; texts: width, height and alignment.
    double a, b, c;
};

// The rows are found by position and must stay in the order of COLUMN_TALM_ENTITY. A row left out
// would still compile: the rows after it would move up by one and the last would have null texts.
constexpr Entity_Kind kEntityKinds[COLUMN_TALM_ENTITY_COUNT] = {
    {"COLUMN_TALM_ENTITY_Sheet_Boundary", "圖框", 1, 4, 0.0f, 0.75f, 0.75f, 1, 1, 0},
    {"COLUMN_TALM_ENTITY_Grid_Outer", "GirdBoundary", 1, 4, 0.0f, 0.75f, 0.75f, 2, 0, 0},
    {"COLUMN_TALM_ENTITY_Grid_Inner", "GirdInner", 1, 3, 0.0f, 0.75f, 0.75f, 1, 0, 0},
    {"COLUMN_TALM_ENTITY_Column_Section", "柱斷面線", 1, 2, 1.0f, 1.0f, 0.0f, 1, 0, 0},
    {"COLUMN_TALM_ENTITY_Stirrup_Line", "箍筋線", 1, 2, 1.0f, 1.0f, 0.0f, 1, 0, 0},
    {"COLUMN_TALM_ENTITY_Stirrup_Line2", "箍筋線-代用字串", 1, 2, 1.0f, 1.0f, 0.0f, 3, 0, 0},
    {"COLUMN_TALM_ENTITY_Text_ColumnLine", "文字-柱線名稱", 0, 6, 0.0f, 0.8f, 0.8f, 0.4, 0.5, 5},
    {"COLUMN_TALM_ENTITY_Text_FloorGroup", "文字-樓群名稱", 0, 6, 0.0f, 0.8f, 0.8f, 0.4, 0.5, 5},
    {"COLUMN_TALM_ENTITY_Text_ItemName", "文字-項目名稱", 0, 6, 0.0f, 0.8f, 0.8f, 0.2, 0.25, 5},
    {"COLUMN_TALM_ENTITY_Text_Rebar", "文字-主筋根數", 0, 6, 0.0f, 0.8f, 0.8f, 0.2, 0.25, 2},
    {"COLUMN_TALM_ENTITY_Text_Stirrup_BC", "文字-剪力筋-BC", 0, 6, 0.0f, 0.8f, 0.8f, 0.2, 0.25, 2},
    {"COLUMN_TALM_ENTITY_Text_Stirrup_Confined", "文字-剪力筋-圍束區", 0, 6, 0.0f, 0.8f, 0.8f, 0.2, 0.25, 2},
    {"COLUMN_TALM_ENTITY_Text_Stirrup_Middle", "文字-剪力筋-中央區", 0, 6, 0.0f, 0.8f, 0.8f, 0.2, 0.25, 2},
    {"COLUMN_TALM_ENTITY_Text_Section_Dimension", "文字-斷面尺寸", 0, 4, 0.0f, 0.8f, 0.8f, 0.2, 0.25, 5},
    {"COLUMN_TALM_ENTITY_Rebar_Point", "主筋斷面", 1, 4, 1.0f, 1.0f, 0.0f, 1, 0, 0},
    {"COLUMN_TALM_ENTITY_Text_Summary", "摘要資訊", 0, 5, 0.0f, 1.0f, 1.0f, 0.4, 0.5, 3},
};

// Every drawn column under root, hidden ones too, depth first in field
// order.
void collect_DrawColumns(CRecord* root, std::vector<CKT_DrawColumns*>& out) {
    // Emptied first, so a caller may pass a used vector and gets the drawings of this walk only.
    out.clear();
    record_rules_guard guard(RUNTIME_CLASS(CKT_DrawColumns), 2, 1);
    collect_records_by_rules(root, out);
}

}  // namespace

CKT_DrawCtl_Column::CKT_DrawCtl_Column() { CKT_DrawCtl_Column::init_30(); }

// The sheets have to go while this class's part still exists: once the base destructor runs, a
// call of empty() no longer reaches this class's version, which clears the members' links first.
CKT_DrawCtl_Column::~CKT_DrawCtl_Column() { CKT_DrawCtl_Column::empty(); }

CKT_DrawCtl_Column& CKT_DrawCtl_Column::operator=(const CKT_DrawCtl_Column& other) {
    if (this == &other) return *this;
    CKT_DrawCtl::operator=(other);
    mo_Parameters = other.mo_Parameters;
    // The two pointers are copied, not the lists, so both controllers then look at the same lists
    // of the caller. The member lookup is not taken over, as it names the drawings of the other
    // controller.
    mp_Changed_Groups = other.mp_Changed_Groups;
    mp_Changed_Members = other.mp_Changed_Members;
    ml_Format = other.ml_Format;
    mb_Reset_Before_Update = other.mb_Reset_Before_Update;
    return *this;
}

// ---- settings ----------------------------------------------------------------------

void CKT_DrawCtl_Column::init_entity_attributes(std::vector<CTALM_Entity_Attribute>& table) {
    // The table only grows. With 10 entries it becomes 16; with 20 it stays at 20, and entries 16
    // to 19 are left as they were.
    if (table.size() < COLUMN_TALM_ENTITY_COUNT) table.resize(COLUMN_TALM_ENTITY_COUNT);
    for (long i = 0; i < COLUMN_TALM_ENTITY_COUNT; ++i) {
        const Entity_Kind& k = kEntityKinds[i];
        CTALM_Entity_Attribute& a = table[static_cast<size_t>(i)];
        a.ml_Kind = k.kind;
        a.mo_Key = k.key;
        a.mo_Label = k.name;
        a.mo_Layer = k.name;
        a.ml_Colour = k.colour;
        a.mf_Red = k.red;
        a.mf_Green = k.green;
        a.mf_Blue = k.blue;
        // Only the fields of the entry's own kind are set: a line keeps its old text sizes and
        // placement, a text its old line width and pattern.
        if (k.kind == 1) {
            a.mu_LineWidth = static_cast<BYTE>(k.a);
            a.mu_LinePattern = static_cast<BYTE>(k.b);
        } else {
            a.mf_TextSize1 = static_cast<float>(k.a);
            a.mf_TextSize2 = static_cast<float>(k.b);
            a.ml_Placement = static_cast<long>(k.c);
        }
    }
}

void CKT_DrawCtl_Column::copy_settings(CKT_DrawCtl_Column& from) {
    if (&from == this) return;
    mo_Parameters = from.mo_Parameters;
    copy_base_settings(from);
    ml_Format = from.ml_Format;
    // The drawings below this controller must point to its own table, not to that of from, whose
    // life may end sooner.
    attach_entity_attributes();
}

void CKT_DrawCtl_Column::init_30() {
    // The base goes first, so that the starting point, the name and the entity kinds set below are
    // the ones that remain.
    CKT_DrawCtl::init_30();
    mo_Parameters.init_30();
    Starting_Point_LT.set(0.0, -150.0);
    set_name("柱配筋圖");
    init_entity_attributes(mo_Entity_Attributes);
    entity_attributes_filled_in_paper();
}

long CKT_DrawCtl_Column::profile_io(long save) {
    long ok = mo_Parameters.profile_io(save);
    // The &= has no short cut, so the base's section is read or written even when the parameters
    // gave 0. The results combine bit by bit: 1 and 0 give 0.
    ok &= CKT_DrawCtl::profile_io(save);
    // The bar counts read from the left and the column-line names centred,
    // whatever the profile held.
    get_entity_attribute(COLUMN_TALM_ENTITY_Text_Rebar).ml_Placement = 2;
    get_entity_attribute(COLUMN_TALM_ENTITY_Text_ColumnLine).ml_Placement = 5;
    return ok;
}

CString CKT_DrawCtl_Column::get_FloorGroup_Format(int i) const {
    if (i < 0 || i >= FORMAT_COUNT) return CString();
    const auto& names = mo_Parameters.DrawName.FloorGroup;
    // FORMAT_BOTTOM is the case left over once the range check has passed, so a new FORMAT_ value
    // needs its own branch here. An empty FORMAT_TOP gives "ABOVE EL%.0lf", which labels an
    // elevation of 12.0 as "ABOVE EL12".
    const CString& format = i == FORMAT_RANGE ? names.mo_Format
                            : i == FORMAT_TOP ? names.elevation.top
                            : i == FORMAT_TO  ? names.elevation.to
                                              : names.elevation.bottom;
    return format.IsEmpty() ? CString(kDefaultFormats[i]) : format;
}

// Storing an empty format brings the default back, since get_FloorGroup_Format replaces empty ones
// when it reads. An index outside the four formats changes nothing.
void CKT_DrawCtl_Column::set_FloorGroup_Format(int i, const char* format) {
    auto& names = mo_Parameters.DrawName.FloorGroup;
    switch (i) {
        case FORMAT_RANGE: names.mo_Format = format; break;
        case FORMAT_TOP: names.elevation.top = format; break;
        case FORMAT_TO: names.elevation.to = format; break;
        case FORMAT_BOTTOM: names.elevation.bottom = format; break;
        default: break;
    }
}

int CKT_DrawCtl_Column::is_visible() {
    auto* options = dynamic_cast<CKT_Structure_DisplayOption*>(CVORN_DisplayOption::mp_Active);
    if (!options) return 0;
    const auto& switches = options->mo_DrawCtl;
    // A switch list too short to hold the column entry counts as switched off; the size test must
    // come before the index is used.
    if (switches.size() <= CKT_Structure_DisplayOption::DrawCtl_Column ||
        !switches[CKT_Structure_DisplayOption::DrawCtl_Column])
        return 0;
    return CKT_DrawCtl::is_visible();
}

// ---- the tree ----------------------------------------------------------------------

void CKT_DrawCtl_Column::Serialize(CArchive& ar) {
    CKT_DrawCtl::Serialize(ar);
    // Only after a read: the base has then created the sheets, and their drawings need the address
    // of this controller's table, which differs from run to run.
    if (!ar.IsStoring()) attach_entity_attributes();
}

void CKT_DrawCtl_Column::attach_entity_attributes() {
    // Every drawing below the controller draws with its table: the sheets,
    // the tables and the sections.
    std::vector<CKT_Draw*> drawings;
    record_rules_guard guard(RUNTIME_CLASS(CKT_Draw), 2, 1);
    collect_records_by_rules(this, drawings);
    // The address of the vector itself is handed out, not that of its entries, so the table may
    // grow later without leaving the drawings with a stale pointer.
    for (CKT_Draw* d : drawings) d->set_entity_attributes(&mo_Entity_Attributes);
}

long CKT_DrawCtl_Column::update() { return update_sheets(RUNTIME_CLASS(CKT_DrawSheet_Column)); }

void CKT_DrawCtl_Column::get_DrawColumns(std::vector<CKT_DrawColumns*>& out) const {
    // The walk takes a root that is not const, hence the cast; it only gathers pointers.
    collect_DrawColumns(const_cast<CKT_DrawCtl_Column*>(this), out);
}

void CKT_DrawCtl_Column::empty() {
    // A drawing that goes clears the links of the members it finds; a link
    // read from a file may point to a drawing that finds none.
    clear_plot_links();
    CKT_DrawCtl::empty();
}

// ---- changed members ---------------------------------------------------------------

void CKT_DrawCtl_Column::set_changed_members(std::vector<CKT_Member_Line*>* members,
                                             std::vector<CKT_Group_Column*>* groups) {
    // Only the pointers are kept. The lists must outlive their use here, and the caller sets null
    // again before they go.
    mp_Changed_Members = members;
    mp_Changed_Groups = groups;
}

int CKT_DrawCtl_Column::member_is_changed(CKT_Group_Column* group) const {
    if (!mp_Changed_Groups) return 0;
    return std::find(mp_Changed_Groups->begin(), mp_Changed_Groups->end(), group) != mp_Changed_Groups->end() ? 1
                                                                                                              : 0;
}

int CKT_DrawCtl_Column::member_is_changed(CKT_Member_Line* member) const {
    // This only reports: the search below still runs, so a member of another kind gives 1 when the
    // list holds it. Null is kept out because its class could not be asked for.
    if (member && !dynamic_cast<CKT_Brace_RC*>(member) && !dynamic_cast<CKT_Column_RC*>(member)) {
        CString text;
        text.Format("type denied: %s", member->GetRuntimeClass()->m_lpszClassName);
        CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
    }
    if (!mp_Changed_Members) return 0;
    return std::find(mp_Changed_Members->begin(), mp_Changed_Members->end(), member) != mp_Changed_Members->end()
               ? 1
               : 0;
}

// ---- drawings and members ----------------------------------------------------------

CKT_DrawColumns* CKT_DrawCtl_Column::search_DrawColumns(CKT_Member_Line* m) const {
    if (!m) return nullptr;
    if (ml_Lookup_Opens > 0) {
        // While the lookup is open its answer is final: a member it does not hold gives null
        // without a walk, even if a drawing naming that member was added after the opening.
        auto found = mo_Lookup.find(m);
        return found == mo_Lookup.end() ? nullptr : found->second;
    }
    std::vector<CKT_DrawColumns*> drawings;
    get_DrawColumns(drawings);
    std::vector<CKT_Member_Line*> members;
    for (CKT_DrawColumns* drawing : drawings) {
        drawing->get_members(members);
        if (std::find(members.begin(), members.end(), m) != members.end()) return drawing;
    }
    return nullptr;
}

void CKT_DrawCtl_Column::open_member_lookup() {
    // Only the first open builds the map. After two opens and one close the counter is 1 and the
    // map is still there for the outer user.
    if (ml_Lookup_Opens++ > 0) return;
    mo_Lookup.clear();
    std::vector<CKT_DrawColumns*> drawings;
    get_DrawColumns(drawings);
    std::vector<CKT_Member_Line*> members;
    for (CKT_DrawColumns* drawing : drawings) {
        members.clear();
        drawing->get_members(members);
        // The first drawing that names a member keeps it, as the walk finds it.
        for (CKT_Member_Line* member : members) mo_Lookup.emplace(member, drawing);
    }
}

CString CKT_DrawCtl_Column::DrawColumns_rebars_text(CKT_DrawColumns& drawing) {
    std::map<long, long> counts;
    drawing.inq_rebars(counts);
    // Stays at 1 for a drawing that stands under no column controller, so the text can be made for
    // a loose drawing too.
    long sort = 1;
    if (auto* ctl = static_cast<CKT_DrawCtl_Column*>(drawing.get_ancestor(RUNTIME_CLASS(CKT_DrawCtl_Column))))
        sort = ctl->get_Parameters().ml_Method_Rebar_Shapes;
    return column_rebars_text(counts, sort);
}

void CKT_DrawCtl_Column::close_member_lookup() {
    // The test for 0 comes first, so a close without an open leaves the counter at 0. Otherwise it
    // would fall to -1, and the next open would not make the lookup count as open.
    if (ml_Lookup_Opens == 0 || --ml_Lookup_Opens > 0) return;
    mo_Lookup.clear();
}

CKT_DrawColumns* CKT_DrawCtl_Column::inq_first_DrawColumns(long& sheet, long& table, long& col, long& row) const {
    // All four are set before the early return and keep -1 where no place is found: a drawing
    // standing directly on its sheet leaves table at -1.
    sheet = table = col = row = -1;
    std::vector<CKT_DrawColumns*> drawings;
    get_DrawColumns(drawings);
    if (drawings.empty()) return nullptr;
    CKT_DrawColumns* first = drawings.front();
    // The sheet's and the table's places among their fathers' fields: the
    // table is the drawing's father when the drawing stands in one.
    if (CRecord* on_sheet = first->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Column)))
        if (CRecord* father = on_sheet->get_father()) sheet = father->_$get_fieldid(on_sheet);
    if (CRecord* father = first->get_father(); father && !father->IsKindOf(RUNTIME_CLASS(CKT_DrawSheet)))
        if (CRecord* grandfather = father->get_father()) table = grandfather->_$get_fieldid(father);
    first->inq_location(col, row);
    return first;
}

CKT_DrawColumns* CKT_DrawCtl_Column::find_DrawColumns(const CString& story, const CString& line,
                                                      CString& why) const {
    std::vector<CKT_DrawColumns*> drawings, found;
    get_DrawColumns(drawings);
    for (CKT_DrawColumns* d : drawings) {
        CString name = d->get_name();
        long col = -1, row = -1;
        d->inq_location(col, row);
        if (auto* table = dynamic_cast<CKT_DrawGrid_Column*>(d->get_ancestor(RUNTIME_CLASS(CKT_DrawGrid_Column)))) {
            const std::vector<CString>& lines = table->get_names_ColumnLine();
            // The cell's column picks the name: with 5 names, col 2 takes lines[2], while col -1
            // or 5 leaves the drawing's own name.
            if (col >= 0 && col < static_cast<long>(lines.size())) name = lines[static_cast<size_t>(col)];
        }
        // The table's name of the line ("C1x" for an analysis numbering) or
        // the drawing's own name ("C1").
        if (name != line && d->get_name() != line) continue;
        std::vector<CKT_Floor*> stories;
        d->get_floors(stories);
        // A drawing without members has no stories of its own to search, so its start story stands
        // in for them.
        if (stories.empty() && d->get_floor_start()) stories.push_back(d->get_floor_start());
        for (CKT_Floor* f : stories)
            if (f && f->get_name() == story) {
                found.push_back(d);
                // One match is enough. Without the break, a drawing with two stories of the same
                // name would be found twice and refused as ambiguous.
                break;
            }
    }
    // More than one match is not settled by tree order, as search_DrawColumns does; the caller
    // gets null and the number of matches in why.
    if (found.size() == 1) return found.front();
    if (found.empty())
        why.Format("找不到柱配筋圖 %s %s", story.GetString(), line.GetString());
    else
        why.Format("%zu 個柱配筋圖為 %s %s", found.size(), story.GetString(), line.GetString());
    return nullptr;
}

void CKT_DrawCtl_Column::clear_plot_links() {
    CKT_Model* building = model_of(this);
    // A controller outside any building has no stories to go through, so no link is changed.
    if (!building) return;
    std::vector<CKT_Floor*> stories;
    building->get_FloorVector_No_Dummy_Base(stories);
    auto let_go = [](const auto& members, auto holds_plot) {
        for (const auto& member : members)
            if (holds_plot(member)) member->set_plot(nullptr);
    };
    for (CKT_Floor* story : stories) {
        // The list may hold columns that are not RC; they are passed over, and so is a null entry,
        // since its cast fails. The braces below are cleared without such a test.
        let_go(story->get_Columns().get_list(),
               [](CKT_Column* column) { return dynamic_cast<CKT_Column_RC*>(column) != nullptr; });
        let_go(story->get_Braces().get_list(), [](CKT_Brace*) { return true; });
    }
}

void CKT_DrawCtl_Column::relate_plot_2_member() {
    // Clearing first leaves a member that no drawing names any more without a link, instead of
    // with its former one.
    clear_plot_links();
    std::vector<CKT_DrawColumns*> drawings;
    get_DrawColumns(drawings);
    std::vector<CKT_Member_Line*> members;
    // Remembers the members already linked in this run. If the first drawing names A and B and the
    // second B and C, the insert of B fails the second time: B stays with the first drawing and C
    // goes to the second.
    std::unordered_set<CKT_Member_Line*> linked;
    for (CKT_DrawColumns* drawing : drawings) {
        members.clear();
        drawing->get_members(members);
        // The first drawing that names a member keeps it, as the lookup
        // answers (search_DrawColumns).
        for (CKT_Member_Line* m : members)
            if (linked.insert(m).second) m->set_plot(drawing);
    }
}
