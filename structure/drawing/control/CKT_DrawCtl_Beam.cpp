#include "CKT_DrawCtl_Beam.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "CArchive.h"
#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CKT_Structure_DisplayOption.h"
#include "KTUI_profile.h"
#include "KTUI_view.h"
#include "KTUI_views.h"
#include "kind_cast.h"
#include "model_of.h"

IMPLEMENT_SERIAL(CKT_DrawCtl_Beam, CKT_DrawCtl, 0)

int CKT_DrawCtl_Beam::ml_Old_Node = -1;

namespace {

// Every RC beam of every story of the building.
template <class F>
void for_each_beam_RC(CKT_Model* building, F f) {
    if (!building) return;
    for (CKT_Floor* story : building->get_Floors().get_list())
        for (CKT_Beam* beam : story->get_Beams().get_list())
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(beam)) f(*rc);
}

// Drops every link of the beam to a drawn span. The spans are not reached:
// a span may be gone (its own list is what it unlinks when it goes).
void drop_span_links(CKT_Beam_RC& beam) { beam.get_DrawSpan_links().empty(); }

// drop_span_links on every RC beam of the building: first the beams without
// links (their empty lists), then those that have links, in story and list
// order.
void drop_all_span_links(CKT_Model* building) {
    if (!building) return;
    std::vector<CKT_Beam_RC*> linked;
    for (CKT_Floor* story : building->get_Floors().get_list())
        for (CKT_Beam* beam : story->get_Beams().get_list()) {
            CKT_Beam_RC* rc = dynamic_cast<CKT_Beam_RC*>(beam);
            if (!rc) continue;
            if (rc->get_DrawSpan_links().get_list().empty())
                drop_span_links(*rc);
            else
                linked.push_back(rc);
        }
    for (CKT_Beam_RC* rc : linked) drop_span_links(*rc);
}

// One row of the entity-kind table: key, label (also the layer), line (1) or
// text (0), colour number, colour, and width and pattern (line) or the two
// text sizes and the text code (text).
struct Entity_Row {
    const char* key;
    const char* label;
    int line;
    long colour;
    float r, g, b;
    double a, b2;
    long code;
};

// The defaults of the 37 kinds, by index. Text sizes are paper cm (character
// width, height): bar, stirrup, dimension and table texts 2.5 mm high,
// titles 5 mm.
const Entity_Row kEntities[CKT_DrawCtl_Beam::kEntityKinds] = {
    {"BEAM_TALM_ENTITY_Sheet_Boundary", "圖框", 1, 4, 0, 0.75f, 0.75f, 1, 1, 0},
    {"BEAM_TALM_ENTITY_Boundary", "梁邊界線", 1, 4, 1, 1, 0, 1, 0, 0},
    {"BEAM_TALM_ENTITY_Boundary_Dimension_Member_Cutting", "梁柱截斷記號", 1, 4, 0, 1, 0, 1, 0, 0},
    {"BEAM_TALM_ENTITY_Normal_Beam", "副梁線", 1, 2, 1, 1, 0, 1, 1, 0},
    {"BEAM_TALM_ENTITY_Continuous_Mark", "截斷符號", 1, 4, 1, 1, 0, 1, 0, 0},
    {"BEAM_TALM_ENTITY_Rebar_Line", "主筋線", 1, 1, 0.9f, 0.4f, 0, 2, 0, 0},
    {"BEAM_TALM_ENTITY_Rebar_Guide", "主筋文字引線", 1, 6, 1, 1, 0, 1, 0, 0},
    {"BEAM_TALM_ENTITY_Rebar_Text", "主筋文字", 0, 7, 1, 1, 0, 0.2, 0.25, 2},
    {"BEAM_TALM_ENTITY_Rebar_Dimension_Text", "主筋尺寸標註-字串", 0, 7, 1, 1, 0, 0.2, 0.25, 4},
    {"BEAM_TALM_ENTITY_Rebar_Dimension_Line", "主筋尺寸標註-線性", 1, 6, 1, 1, 0, 1, 0, 0},
    {"BEAM_TALM_ENTITY_Stirrup_VLine", "剪力筋線", 1, 2, 1, 0, 0, 1, 0, 0},
    {"BEAM_TALM_ENTITY_Stirrup_Guide", "剪力筋文字引線", 1, 7, 1, 1, 0, 1, 0, 0},
    {"BEAM_TALM_ENTITY_Stirrup_Text", "剪力筋文字", 0, 7, 1, 0, 0, 0.2, 0.25, 4},
    {"BEAM_TALM_ENTITY_Torsion_Line", "扭力筋線", 1, 2, 1, 0, 0, 1, 0, 0},
    {"BEAM_TALM_ENTITY_Torsion_Guide", "扭力筋文字引線 no use", 1, 3, 1, 1, 0, 1, 0, 0},
    {"BEAM_TALM_ENTITY_Torsion_Text", "扭力筋文字", 0, 3, 1, 0, 0, 0.2, 0.25, 2},
    {"BEAM_TALM_ENTITY_Span_Name", "梁跨名稱", 0, 5, 0, 1, 1, 0.4, 0.5, 4},
    {"BEAM_TALM_ENTITY_Text_Summary", "摘要資訊", 0, 5, 0, 1, 1, 0.4, 0.5, 9},
    {"BEAM_TALM_ENTITY_HighLight", "醒目標記線", 1, 4, 1, 1, 0, 3, 0, 0},
    {"BEAM_TALM_ENTITY_Wall", "牆線", 1, 4, 0, 0.75f, 0.75f, 1, 0, 0},
    {"BEAM_TALM_ENTITY_Section3_Span_Name", "3斷面-梁跨名", 0, 7, 0, 1, 1, 0.4, 0.5, 5},
    {"BEAM_TALM_ENTITY_Section3_Text", "3斷面-一般文字", 0, 7, 0, 1, 1, 0.2, 0.25, 5},
    {"BEAM_TALM_ENTITY_Section3_Boundary", "3斷面-梁斷面線", 1, 4, 0, 0.75f, 0.75f, 1, 0, 0},
    {"BEAM_TALM_ENTITY_Section3_Grid", "3斷面-網格線", 1, 4, 0, 0.75f, 0.75f, 1, 0, 0},
    {"BEAM_TALM_ENTITY_Section3_Rebar_Line", "3斷面-箍筋線-主筋點", 1, 4, 1, 0, 0, 1, 0, 0},
    {"BEAM_TALM_ENTITY_TableMOLP_Grid", "3斷面表-網格線", 1, 4, 1, 0, 0, 1, 0, 0},
    {"BEAM_TALM_ENTITY_TableMOLP_SpanText", "3斷面表-梁跨文字", 0, 7, 0, 1, 1, 0.2, 0.25, 5},
    {"BEAM_TALM_ENTITY_Splice_Line", "搭接標線", 1, 4, 1, 0, 0, 1, 0, 0},
    {"BEAM_TALM_ENTITY_Splice_Text", "搭接標字", 0, 7, 0, 1, 1, 0.2, 0.25, 5},
    {"BEAM_TALM_ENTITY_Boundary_Slab", "版邊界線", 1, 4, 1, 1, 0, 1, 1, 0},
    {"BEAM_TALM_ENTITY_Span_Name_Line", "梁跨名稱底線", 1, 3, 1, 1, 0, 1, 0, 0},
    {"BEAM_TALM_ENTITY_Boundary_Girder_Outer", "邊界線-梁支撐外線", 1, 4, 1, 1, 0, 1, 0, 0},
    {"BEAM_TALM_ENTITY_Boundary_Girder_Inner", "邊界線-梁支撐內線", 1, 4, 1, 1, 0, 1, 2, 0},
    {"BEAM_TALM_ENTITY_Coupler", "coupler", 1, 1, 1, 0, 0, 1, 0, 0},
    {"BEAM_TALM_ENTITY_Steel_Column", "鋼柱.外線", 1, 4, 0, 1, 1, 1, 0, 0},
    {"BEAM_TALM_ENTITY_Steel_Columni", "鋼柱.內線", 1, 4, 0, 1, 1, 1, 2, 0},
    {"BEAM_TALM_ENTITY_Steel_Column_Reinforce_Plate", "鋼柱加勁版", 1, 7, 1, 1, 1, 1, 2, 0},
};

// A kind set to its row: key, label and layer, colour; a line kind its width
// and pattern, a text kind its sizes and code (placement) with the second
// code 0. The other fields keep what the record had.
void set_entity(CTALM_Entity_Attribute& a, const Entity_Row& row) {
    a.mo_Key = row.key;
    a.mo_Label = row.label;
    a.mo_Layer = row.label;
    a.ml_Colour = row.colour;
    a.mf_Red = row.r;
    a.mf_Green = row.g;
    a.mf_Blue = row.b;
    a.ml_Kind = row.line ? 1 : 0;
    if (row.line) {
        a.mu_LineWidth = static_cast<BYTE>(row.a);
        a.mu_LinePattern = static_cast<BYTE>(row.b2);
    } else {
        a.mf_TextSize1 = static_cast<float>(row.a);
        a.mf_TextSize2 = static_cast<float>(row.b2);
        a.ml_Code1 = row.code;
        a.ml_Code2 = 0;
        a.ml_Placement = row.code;
    }
}

}  // namespace

CKT_DrawCtl_Beam::CKT_DrawCtl_Beam() {
    // The views' display option keeps whether the drawings are shown.
    mb_Visible_In_Profile = false;
    mb_File_Visible = get_mmVisible();
    CKT_DrawCtl_Beam::init_30();
}

void CKT_DrawCtl_Beam::init_30() {
    CKT_DrawCtl::init_30();
    mo_Parameters.init_30();
    std::vector<CTALM_Entity_Attribute>& table = get_array_entity_attribute();
    if (table.empty()) table.resize(static_cast<size_t>(kEntityKinds));
    Starting_Point_LT.set(0.0, -50.0);
    set_name("梁配筋圖");
    for (size_t i = 0; i < static_cast<size_t>(kEntityKinds) && i < table.size(); ++i) set_entity(table[i], kEntities[i]);
    entity_attributes_filled_in_paper();
}

long CKT_DrawCtl_Beam::profile_io(long flag) {
    // The ranking settings are keys of the parameters' section.
    CKT_DrawBeams_Parameters& p = mo_Parameters;
    if (flag != 0) {
        p.scope.m_Girder = ml_Rank_Girders;
        p.scope.m_Beam = ml_Rank_Beams;
        p.mo_Ordering_Ignored_Head_Characters = mo_Rank_Excluded;
        p.mo_Ordering_Table_Ascending_Header = mo_Rank_Prefixes;
        p.md_Tol_Level = md_Tol_Level;
    }
    long ok = p.profile_io(flag);
    if (flag == 0) {
        ml_Rank_Girders = p.scope.m_Girder;
        ml_Rank_Beams = p.scope.m_Beam;
        mo_Rank_Excluded = p.mo_Ordering_Ignored_Head_Characters;
        mo_Rank_Prefixes = p.mo_Ordering_Table_Ascending_Header;
        md_Tol_Level = p.md_Tol_Level;
    }
    ok &= CKT_DrawCtl::profile_io(flag);
    if (flag == 0) {
        set_DimStyleTableRecord_BeamRebarCutting();
        long node = 0;
        if (ini_read(get_profile_section().GetString(), "node", "", nullptr, "%ld", &node) == 1)
            ml_Old_Node = node != 0 ? 1 : 0;
        follow_view_switch();
    }
    return ok;
}

void CKT_DrawCtl_Beam::copy_settings(CKT_DrawCtl_Beam& from) {
    if (&from == this) return;
    mo_Parameters = from.mo_Parameters;
    ml_Rank_Girders = from.ml_Rank_Girders;
    ml_Rank_Beams = from.ml_Rank_Beams;
    mo_Rank_Excluded = from.mo_Rank_Excluded;
    mo_Rank_Prefixes = from.mo_Rank_Prefixes;
    md_Tol_Level = from.md_Tol_Level;
    copy_base_settings(from);
    follow_view_switch();
    set_DimStyleTableRecord_BeamRebarCutting();
}

void CKT_DrawCtl_Beam::set_DimStyleTableRecord_BeamRebarCutting() {
    const std::vector<CTALM_Entity_Attribute>& table = get_array_entity_attribute();
    if (table.size() > static_cast<size_t>(ENTITY_REBAR_DIMENSION_TEXT))
        mo_DimStyle_Text = table[ENTITY_REBAR_DIMENSION_TEXT];
    if (table.size() > static_cast<size_t>(ENTITY_REBAR_DIMENSION_LINE))
        mo_DimStyle_Line = table[ENTITY_REBAR_DIMENSION_LINE];
    mo_DimStyle_Font = "txt.shx";
    mo_DimStyle.mo_Name = "BeamRebarDim";
    // The style's sizes are paper cm, drawn at the sheets' scale (DIMSCALE);
    // the table's text height is model cm already.
    const double n = get_annotation_scale();
    mo_DimStyle.md_OverallScale = n;
    mo_DimStyle.md_TextHeight = mo_DimStyle_Text.mf_TextSize2 / n;
    mo_DimStyle.md_ArrowSize = mo_Parameters.md_X_Arrow;
    md_DimStyle_Arrow_Width = mo_Parameters.md_Y_Arrow;
    ml_DimStyle_Arrow_Type = mo_Parameters.ml_Type_Arrow;
    mo_DimStyle.md_ExtensionBeyond = mo_Parameters.md_Rebar_Cutting_V_SegLen * 0.5;
    mo_DimStyle.md_ExtensionOffset = mo_Parameters.md_Stirrup_Range_To_HLine;
    // The text and length factors follow the unit for the formats whose
    // dimensions measure model lengths; a single-section drawing keeps them.
    const long format = mo_Parameters.mo_Format_Drawing.get_value();
    if (format >= 0 && format <= 2) {
        md_DimStyle_Text_Factor = 1.0;
        const double to_std = get_unit().to_std(1.0);
        mo_DimStyle.md_LinearScale = to_std != 0.0 ? 1.0 / to_std : 1.0;
    }
}

long CKT_DrawCtl_Beam::update() {
    set_DimStyleTableRecord_BeamRebarCutting();
    return update_table();
}

long CKT_DrawCtl_Beam::update_table() {
    std::vector<CKT_DrawSheet_Beam*> sheets;
    get_DrawSheets_Beam(sheets);
    for (CKT_DrawSheet_Beam* sheet : sheets) sheet->update();
    return 1;
}

// ---- shown or hidden ----------------------------------------------------------------

namespace {

constexpr size_t kSwitch = CKT_Structure_DisplayOption::DrawCtl_Beam;
constexpr const char* kSwitch_Key = "ID_DrawCtl_Beam";

// The set whose switch is the controller's flag: the active view's, or
// without views the set in force.
CKT_Structure_DisplayOption* switch_options() {
    if (CVORN_DisplayOption* view = KTUI_active_view_options())
        return dynamic_cast<CKT_Structure_DisplayOption*>(view);
    return dynamic_cast<CKT_Structure_DisplayOption*>(CVORN_DisplayOption::mp_Active);
}

int switch_of(const CKT_Structure_DisplayOption& options) {
    return options.mo_DrawCtl.size() > kSwitch && options.mo_DrawCtl[kSwitch] ? 1 : 0;
}

// Switches the drawings in the set; a view's set (the active view's when
// view is null) keeps it in the profile under the view's style. True when
// the profile holds it.
bool put_switch(CKT_Structure_DisplayOption& options, int on, KTUI_View* view = nullptr) {
    if (options.mo_DrawCtl.size() <= kSwitch) options.mo_DrawCtl.resize(kSwitch + 1, 0);
    options.mo_DrawCtl[kSwitch] = on;
    if (!view) view = KTUI_get_active_view();
    if (!view || view->get_display_option() != &options) return false;
    const CString style = view->get_view_style();
    return !style.IsEmpty() && ini_write(style.GetString(), kSwitch_Key, nullptr, "%d", on) == 1;
}

}  // namespace

int CKT_DrawCtl_Beam::is_visible() {
    auto* in_force = dynamic_cast<CKT_Structure_DisplayOption*>(CVORN_DisplayOption::mp_Active);
    if (!in_force) return 0;
    if (in_force == switch_options()) follow_view_switch();
    if (!switch_of(*in_force)) return 0;
    CRecord* father = get_father();
    if (get_Visible_Check_by_Father() && father && !father->is_visible_MyChild(this)) return 0;
    return 1;
}

void CKT_DrawCtl_Beam::set_visible(int flag, int with_children) {
    const int on = flag ? 1 : 0;
    CKT_DrawCtl::set_visible(on, with_children);
    // The node switches the drawings in every view.
    bool held = false;
    const std::vector<KTUI_View*> views = KTUI_get_views();
    for (KTUI_View* view : views)
        if (auto* options = dynamic_cast<CKT_Structure_DisplayOption*>(view->get_display_option()))
            held = put_switch(*options, on, view) || held;
    if (views.empty())
        if (CKT_Structure_DisplayOption* options = switch_options()) put_switch(*options, on);
    drop_old_node(held);
}

void CKT_DrawCtl_Beam::show_drawings() {
    // Shown in the active view; the other views keep their switches.
    if (CKT_Structure_DisplayOption* options = switch_options()) drop_old_node(put_switch(*options, 1));
    set_mmVisible(1);
    node_draw_name(nullptr);
}

void CKT_DrawCtl_Beam::drop_old_node(bool held) {
    // Switched anew, an old profile's value is not taken any more; its key
    // goes once a view's profile section holds the switch.
    if (held && ml_Old_Node >= 0)
        WritePrivateProfileStringKT(get_profile_section().GetString(), "node", nullptr, nullptr);
    ml_Old_Node = -1;
}

void CKT_DrawCtl_Beam::follow_view_switch(bool chosen) {
    CKT_Structure_DisplayOption* options = switch_options();
    if (!options) return;
    if (ml_Old_Node >= 0) {
        // The old value becomes the switch, unless the user has just chosen
        // one; the old key goes once a view's profile section holds it.
        const bool held = chosen ? KTUI_get_active_view() != nullptr : put_switch(*options, ml_Old_Node);
        if (held) WritePrivateProfileStringKT(get_profile_section().GetString(), "node", nullptr, nullptr);
        ml_Old_Node = -1;
    }
    set_mmVisible(switch_of(*options));
}

long CKT_DrawCtl_Beam::record_notify(const char*, void*, void*, CVORN_MenuItem*) { return 0; }

void CKT_DrawCtl_Beam::Serialize(CArchive& ar) {
    // The views keep whether the drawings are shown: the file keeps the flag
    // it was read with, and the flag read gives way to the view's switch.
    const int shown = get_mmVisible();
    if (ar.IsStoring()) set_mmVisible(mb_File_Visible);
    try {
        CKT_DrawCtl::Serialize(ar);
    } catch (...) {
        if (ar.IsStoring()) set_mmVisible(shown);
        throw;
    }
    if (ar.IsStoring()) set_mmVisible(shown);
    drop_span_index();
    if (ar.IsStoring()) return;
    mb_File_Visible = get_mmVisible();
    follow_view_switch();
    std::vector<CTALM_Entity_Attribute>* table = &get_array_entity_attribute();
    std::vector<CKT_DrawSheet_Beam*> sheets;
    get_DrawSheets_Beam(sheets);
    for (CKT_DrawSheet_Beam* sheet : sheets) sheet->point_to(table, &mo_DimStyle);
}

// ---- changed members ------------------------------------------------------------

namespace {
// Drawings may be updated side by side.
std::mutex g_Bar_Checks;
}  // namespace

void CKT_DrawCtl_Beam::add_bar_checks(const CString& lines) {
    if (lines.IsEmpty()) return;
    std::lock_guard<std::mutex> lock(g_Bar_Checks);
    mo_Bar_Checks += lines;
}

CString CKT_DrawCtl_Beam::take_bar_checks() {
    std::lock_guard<std::mutex> lock(g_Bar_Checks);
    CString out = mo_Bar_Checks;
    mo_Bar_Checks.Empty();
    return out;
}

void CKT_DrawCtl_Beam::set_changed_members(std::vector<CKT_Beam_RC*>* beams, std::vector<CKT_Group_Beam*>* groups) {
    mp_Changed_Beams = beams;
    mp_Changed_Groups = groups;
    mb_Changed_Beams_Stale = mb_Changed_Groups_Stale = true;
}

namespace {

// Whether the caller's list holds p, through a sorted copy made again when
// the list was set anew or its size changed.
template <class T>
int list_holds(const std::vector<T*>& list, const void* p, std::vector<const void*>& sorted, size_t& seen,
               bool& stale) {
    if (stale || seen != list.size()) {
        sorted.assign(list.begin(), list.end());
        std::sort(sorted.begin(), sorted.end());
        seen = list.size();
        stale = false;
    }
    return std::binary_search(sorted.begin(), sorted.end(), p) ? 1 : 0;
}

}  // namespace

int CKT_DrawCtl_Beam::member_is_changed(CKT_Beam_RC* beam) {
    if (mb_Changed_Members) return 1;
    if (!mp_Changed_Beams) return 0;
    return list_holds(*mp_Changed_Beams, beam, mo_Changed_Beams_Sorted, mu_Changed_Beams_Seen, mb_Changed_Beams_Stale);
}

int CKT_DrawCtl_Beam::member_is_changed(CKT_Group_Beam* group) {
    if (mb_Changed_Members) return 1;
    if (!mp_Changed_Groups) return 0;
    return list_holds(*mp_Changed_Groups, group, mo_Changed_Groups_Sorted, mu_Changed_Groups_Seen,
                      mb_Changed_Groups_Stale);
}

void CKT_DrawCtl_Beam::inq_changed_spans(CString& text) {
    text.Empty();
    if (mb_Rebar_Reset == 1) return;
    text += "\n繪圖跨之配筋量是否改變 ? \n";
    text += "   ** 表示該繪圖跨之配筋量已經改變\n";
    std::vector<CKT_DrawSheet_Beam*> sheets;
    get_DrawSheets_Beam(sheets);
    for (CKT_DrawSheet_Beam* sheet : sheets) {
        CString head;
        head.Format("sheet: %s\n", sheet->get_name().GetString());
        text += head;
        text += CString(std::string(40, '-').c_str());
        text += "\n";
        sheet->inq_changed_spans(text);
    }
}

// ---- sheets -----------------------------------------------------------------------

CKT_DrawSheet_Beam* CKT_DrawCtl_Beam::create_new_sheet(const char* suffix) {
    std::vector<CKT_DrawSheet*> all;
    get_DrawSheets(all);
    auto* sheet = new CKT_DrawSheet_Beam;
    // Numbered after the sheets there, past a name one of them has.
    sheet->set_name(free_sheet_name(get_PageName_Prefix() + (suffix ? suffix : ""), static_cast<long>(all.size()) + 1));
    add_record(sheet);
    return sheet;
}

CString CKT_DrawCtl_Beam::free_sheet_name(const CString& head, long first) const {
    std::vector<CKT_DrawSheet*> all;
    get_DrawSheets(all);
    CString name;
    for (long n = std::max(first, 1L);; ++n) {
        name.Format("%s-%ld", head.GetString(), n);
        if (std::none_of(all.begin(), all.end(), [&name](CKT_DrawSheet* s) {
                return dynamic_cast<CKT_DrawSheet_Beam*>(s) && s->get_name() == name;
            }))
            return name;
    }
}

void CKT_DrawCtl_Beam::get_DrawSheets_Beam(std::vector<CKT_DrawSheet_Beam*>& out) const {
    out.clear();
    std::vector<CKT_DrawSheet*> all;
    get_DrawSheets(all);
    for (CKT_DrawSheet* sheet : all)
        if (auto* beam = dynamic_cast<CKT_DrawSheet_Beam*>(sheet)) out.push_back(beam);
}

// ---- relations --------------------------------------------------------------------

void CKT_DrawCtl_Beam::get_DrawBeams(std::vector<CKT_DrawBeams*>& out) const {
    out.clear();
    std::vector<CKT_DrawSheet_Beam*> sheets;
    get_DrawSheets_Beam(sheets);
    for (CKT_DrawSheet_Beam* sheet : sheets) sheet->get_DrawBeams(out);
}

void CKT_DrawCtl_Beam::relate_DrawSpan_2_BeamRC() {
    drop_all_span_links(model_of(this));
    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    for (CKT_DrawBeams* drawing : drawings) drawing->relate_DrawSpan_2_BeamRC();
}

void CKT_DrawCtl_Beam::restore_DrawSpan_links() {
    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    std::vector<CKT_DrawSpan*> ours;
    for (CKT_DrawBeams* drawing : drawings) drawing->get_DrawSpans(ours);
    std::sort(ours.begin(), ours.end());
    std::map<CKT_DrawSpan*, std::vector<CKT_Beam_RC*>> linked;
    for_each_beam_RC(model_of(this), [&](CKT_Beam_RC& beam) {
        std::vector<CKT_DrawSpan*> spans;
        beam.get_DrawSpans_Exclusive(spans);
        for (CKT_DrawSpan* span : spans) {
            if (std::binary_search(ours.begin(), ours.end(), span))
                linked[span].push_back(&beam);
            else
                beam.record_notify1(1, span);  // a link to no span of this building
        }
    });
    // Each span lists its beams in the order relating gives them: on each
    // story of the run the group's members running with the group, then
    // those running against it; a beam linked otherwise comes last.
    std::vector<CKT_Floor*> floors;
    std::unordered_map<const CKT_Beam_RC*, size_t> ranks;  // first place in `forward`
    for (CKT_DrawBeams* drawing : drawings) {
        floors.clear();
        drawing->get_floors(floors);
        std::vector<CKT_DrawSpan*> spans;
        drawing->get_DrawSpans(spans);
        for (CKT_DrawSpan* span : spans) {
            const auto at = linked.find(span);
            if (at == linked.end()) continue;
            std::vector<CKT_Beam_RC*> forward, reversed;
            for (CKT_Floor* floor : floors) {
                CKT_Beam* beam = floor->get_beam(span->get_model_name());
                if (!beam) continue;
                std::vector<CKT_Member_Line*> members;
                beam->get_group_members(members);
                kind_cast<CKT_Beam_RC> as_rc;
                for (CKT_Member_Line* m : members)
                    if (auto* rc = as_rc(m)) (rc->get_mbGroupReverse() ? reversed : forward).push_back(rc);
            }
            forward.insert(forward.end(), reversed.begin(), reversed.end());
            ranks.clear();
            for (size_t i = 0; i < forward.size(); ++i) ranks.emplace(forward[i], i);
            auto rank = [&](CKT_Beam_RC* b) {
                const auto p = ranks.find(b);
                return p == ranks.end() ? forward.size() : p->second;
            };
            std::vector<CKT_Beam_RC*>& beams = at->second;
            std::stable_sort(beams.begin(), beams.end(),
                             [&](CKT_Beam_RC* a, CKT_Beam_RC* b) { return rank(a) < rank(b); });
            span->add_Beam_RCs(beams);
        }
    }
}
