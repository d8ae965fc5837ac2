/*
 * Searches the beam spans of chosen floor groups for bar layouts that fail one rule, then steps
 * through the failing spans and lets the rule change them. DoCmd sorts the drawings' spans by
 * floor group and builds the dialog, where the rule group left open is the one Find applies. Find
 * fills the failing list, and the position, changed flags and focus boxes all go by that list's
 * index. Changing one span or all of them stores a Step with copies of the old bars, which
 * undo_step puts back, newest first. A new search first needs the pending steps undone, while CBS
 * drops the copies and so keeps the changes.
 */
#include "CCmd3_DrawBeams_Edit_Rebar2.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CRebarRule.h"
#include "CVORN_FloorGroup.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "floor_groups.h"
#include "model_folder.h"
#include "profile_field.h"

IMPLEMENT_DYNCREATE(CCmd3_DrawBeams_Edit_Rebar2, CCmd3)

namespace {

// The profile section of this command. The keys inside it are prefixed by the rule's class name,
// so renaming the section or a rule class loses the stored settings.
constexpr const char* kSection = "CCmd3_DrawBeams_Edit_Rebar2";
constexpr const char* kOpenMark = "     *********** 啟動";
constexpr const char* kReportName = "tmp_Edit_Rebar2.txt";

// The rules in the order r1 .. r9, each with the name the dialog shows.
std::vector<std::unique_ptr<CRebarRule>> make_rules() {
    // The index in this vector is also the index in mo_Rule_Rows and mo_Rule_Texts and, plus one,
    // the number in the captions, so a rule inserted in the middle renumbers those after it.
    std::vector<std::unique_ptr<CRebarRule>> rules;
    auto add = [&](CRebarRule* rule, const char* name) {
        rule->mo_Name = name;
        // Nothing is active before the first Find.
        rule->mb_Active = 0;
        // The vector takes ownership here. The raw pointer must not be deleted elsewhere.
        rules.emplace_back(rule);
    };
    add(new CRebarRule_DrawSpan_Girder_EndNegAs_Greater, "大梁端部負筋量");
    add(new CRebarRule_DrawSpan_Girder_TLTRB1, "大梁左上右上中下支數");
    add(new CRebarRule_DrawSpan_Girder_345, "下層支數");
    add(new CRebarRule_DrawSpan_434, "外層n,n-1,n");
    add(new CRebarRule_DrawSpan_Beam_Adjust1, "單跨小梁端部");
    add(new CRebarRule_DrawSpan_Beam_AdjustN, "連續小梁端部");
    add(new CRebarRule_DrawSpan_Adjust_1Layer_LMR, "單層左中右支數");
    add(new CRebarRule_DeepBeam_Shear_Avv, "深梁側面剪力筋");
    add(new CRebarRule_DrawSpan_RebarSizeNG, "同層號數");
    return rules;
}

CString repeat(char c, int n) { return CString(std::string(static_cast<size_t>(n), c).c_str()); }

void message(const char* text) { AfxMessageBox(text, MB_OK); }

}  // namespace

CCmd3_DrawBeams_Edit_Rebar2::CCmd3_DrawBeams_Edit_Rebar2() {
    // The rules must exist before profile_io(0) runs, since it reads into them and uses the values
    // they were constructed with as defaults.
    mo_Rules = make_rules();
    mo_Rule_Rows.assign(mo_Rules.size(), 0);
    dlg_expand_groups_set(1);
    // With a database of another type both pointers stay null. DoCmd then finds no drawings and
    // finishes at once, and write_report falls back to a bare file name.
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    mp_Control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    profile_io(0);
}

CCmd3_DrawBeams_Edit_Rebar2::~CCmd3_DrawBeams_Edit_Rebar2() {
    // Only found spans have boxes drawn by draw(), so an empty search leaves nothing on the views
    // to wipe off.
    if (!mo_Found.empty()) redraw_all_views(1);
    profile_io(1);
}

// io 0 reads the settings, as the constructor does, and io 1 writes them, as the destructor does.
// Rules without fields of their own pass through rule_profile untouched.
void CCmd3_DrawBeams_Edit_Rebar2::profile_io(long io) {
    int32_t centre = mb_GoView_Focused;
    vorn_settings::profile_int(kSection, io, "mb_GoView_Focused", "1", centre);
    mb_GoView_Focused = centre ? 1 : 0;
    for (auto& rule : mo_Rules) rule_profile(*rule, io);
}

void CCmd3_DrawBeams_Edit_Rebar2::rule_profile(CRebarRule& rule, long io) {
    using vorn_settings::profile_double;
    using vorn_settings::profile_int;
    // The class name goes in front of the field because several rules use the same field names:
    // "N" and "Ratio_Top" would otherwise overwrite each other in the one section.
    const CString c = rule.get_class_name();
    auto key = [&](const char* field) { return c + "." + field; };
    auto lng = [&](const char* field, long& value) {
        int32_t v = static_cast<int32_t>(value);
        // The current value serves as the default text, so a key absent from the profile leaves
        // the rule as it was constructed.
        CString def;
        def.Format("%ld", value);
        profile_int(kSection, io, key(field), def, v);
        value = v;
    };
    auto dbl = [&](const char* field, double& value) {
        CString def;
        // Six significant digits are kept: 1234.567 is stored as 1234.57.
        def.Format("%.6g", value);
        profile_double(kSection, io, key(field), def, "%.6g", value);
    };
    if (auto* r = dynamic_cast<CRebarRule_DrawSpan_434*>(&rule)) {
        lng("N", r->ml_N);
    } else if (auto* r = dynamic_cast<CRebarRule_DrawSpan_Girder_TLTRB1*>(&rule)) {
        dbl("Ln", r->md_Min_Length);
        dbl("b", r->md_Min_Width);
        dbl("h", r->md_Min_Depth);
        lng("N", r->ml_N);
    } else if (auto* r = dynamic_cast<CRebarRule_DrawSpan_Girder_345*>(&rule)) {
        lng("Type", r->ml_Type);
        lng("N", r->ml_N);
    } else if (auto* r = dynamic_cast<CRebarRule_DrawSpan_Beam_Adjust1*>(&rule)) {
        dbl("Ratio_Top", r->md_Ratio_Top);
        dbl("Ratio_Bottom", r->md_Ratio_Bottom);
    } else if (auto* r = dynamic_cast<CRebarRule_DrawSpan_Beam_AdjustN*>(&rule)) {
        dbl("Ratio_Top", r->md_Ratio_Top);
        dbl("Ratio_Bottom", r->md_Ratio_Bottom);
    } else if (auto* r = dynamic_cast<CRebarRule_DrawSpan_Adjust_1Layer_LMR*>(&rule)) {
        // The lambda binds a long reference, so the two flags travel through local longs and come
        // back as exactly 0 or 1 whatever number the profile held.
        long faces[2] = {r->mb_Face[0], r->mb_Face[1]};
        lng("Face_Top", faces[0]);
        lng("Face_Bottom", faces[1]);
        r->mb_Face[0] = faces[0] ? 1 : 0;
        r->mb_Face[1] = faces[1] ? 1 : 0;
        static const char* const p[3] = {"Pattern_L", "Pattern_M", "Pattern_R"};
        static const char* const q[3] = {"Replace_L", "Replace_M", "Replace_R"};
        for (int i = 0; i < 3; ++i) {
            lng(p[i], r->ml_Pattern[i]);
            lng(q[i], r->ml_Replace[i]);
        }
    } else if (auto* r = dynamic_cast<CRebarRule_DeepBeam_Shear_Avv*>(&rule)) {
        dbl("Depth_Limit", r->md_Depth_Limit);
        dbl("Ratio", r->md_Ratio);
    }
    // Values read from an edited profile are held to the rows' limits.
    if (io == 0) {
        // These limits repeat the ones given to the grid rows in rule_rows, and a change to one
        // needs the same change in the other. A stored N of 0 becomes 1, and one of 35 becomes 20.
        auto clampl = [](long& v, long lo, long hi) { v = std::clamp(v, lo, hi); };
        // std::clamp would let a NaN through, because its comparisons are all false, so a value
        // that is not finite is set to the lower limit instead.
        auto clampd = [](double& v, double lo, double hi) { v = std::isfinite(v) ? std::clamp(v, lo, hi) : lo; };
        if (auto* r = dynamic_cast<CRebarRule_DrawSpan_434*>(&rule)) clampl(r->ml_N, 1, 20);
        if (auto* r = dynamic_cast<CRebarRule_DrawSpan_Girder_TLTRB1*>(&rule)) {
            clampd(r->md_Min_Length, 0, 100000);
            clampd(r->md_Min_Width, 0, 10000);
            clampd(r->md_Min_Depth, 0, 10000);
            clampl(r->ml_N, 1, 20);
        }
        if (auto* r = dynamic_cast<CRebarRule_DrawSpan_Girder_345*>(&rule)) {
            clampl(r->ml_Type, 0, 1);
            clampl(r->ml_N, 1, 20);
        }
        if (auto* r = dynamic_cast<CRebarRule_DrawSpan_Beam_Adjust1*>(&rule)) {
            clampd(r->md_Ratio_Top, 0, 1);
            clampd(r->md_Ratio_Bottom, 0, 1);
        }
        if (auto* r = dynamic_cast<CRebarRule_DrawSpan_Beam_AdjustN*>(&rule)) {
            clampd(r->md_Ratio_Top, 0, 1);
            clampd(r->md_Ratio_Bottom, 0, 1);
        }
        if (auto* r = dynamic_cast<CRebarRule_DrawSpan_Adjust_1Layer_LMR*>(&rule))
            for (int i = 0; i < 3; ++i) {
                clampl(r->ml_Pattern[i], 0, 50);
                clampl(r->ml_Replace[i], 0, 50);
            }
        if (auto* r = dynamic_cast<CRebarRule_DeepBeam_Shear_Avv*>(&rule)) {
            clampd(r->md_Depth_Limit, 0, 10000);
            clampd(r->md_Ratio, 0, 0.1);
        }
    }
}

// Builds the rows inside one rule's group: first the description text, then the editable values.
// The text row's id goes to the end of mo_Rule_Texts, so DLG must call this in rule order for
// OnGridNotify to refresh the right description.
void CCmd3_DrawBeams_Edit_Rebar2::rule_rows(CRebarRule& rule) {
    CString description;
    rule.inq_description(description);
    mo_Rule_Texts.push_back(dlg_item_text(description));
    if (auto* r = dynamic_cast<CRebarRule_DrawSpan_434*>(&rule)) {
        dlg_item_long("N:中央內層支數下限", r->ml_N, 1, 20, 1);
    } else if (auto* r = dynamic_cast<CRebarRule_DrawSpan_Girder_TLTRB1*>(&rule)) {
        dlg_item_double("Ln下限(cm)", r->md_Min_Length, 0, 100000, 1);
        dlg_item_double("b下限(cm)", r->md_Min_Width, 0, 10000, 1);
        dlg_item_double("h下限(cm)", r->md_Min_Depth, 0, 10000, 1);
        dlg_item_long("N:支數下限", r->ml_N, 1, 20, 1);
    } else if (auto* r = dynamic_cast<CRebarRule_DrawSpan_Girder_345*>(&rule)) {
        dlg_item_combo("梁種類", std::vector<CString>{"大梁", "小梁"}, r->ml_Type, 1);
        dlg_item_long("N:下層支數下限", r->ml_N, 1, 20, 1);
    } else if (auto* r = dynamic_cast<CRebarRule_DrawSpan_Beam_Adjust1*>(&rule)) {
        dlg_item_double("上層比例", r->md_Ratio_Top, 0, 1, 1);
        dlg_item_double("下層比例", r->md_Ratio_Bottom, 0, 1, 1);
    } else if (auto* r = dynamic_cast<CRebarRule_DrawSpan_Beam_AdjustN*>(&rule)) {
        dlg_item_double("上層比例", r->md_Ratio_Top, 0, 1, 1);
        dlg_item_double("下層比例", r->md_Ratio_Bottom, 0, 1, 1);
    } else if (auto* r = dynamic_cast<CRebarRule_DrawSpan_Adjust_1Layer_LMR*>(&rule)) {
        dlg_item_checkbox("上層", r->mb_Face[0], 1);
        dlg_item_checkbox("下層", r->mb_Face[1], 1);
        dlg_item_long("原支數-左", r->ml_Pattern[0], 0, 50, 1);
        dlg_item_long("原支數-中", r->ml_Pattern[1], 0, 50, 1);
        dlg_item_long("原支數-右", r->ml_Pattern[2], 0, 50, 1);
        dlg_item_long("改為-左", r->ml_Replace[0], 0, 50, 1);
        dlg_item_long("改為-中", r->ml_Replace[1], 0, 50, 1);
        dlg_item_long("改為-右", r->ml_Replace[2], 0, 50, 1);
    } else if (auto* r = dynamic_cast<CRebarRule_DeepBeam_Shear_Avv*>(&rule)) {
        dlg_item_double("深梁h下限(cm)", r->md_Depth_Limit, 0, 10000, 1);
        dlg_item_double("比例", r->md_Ratio, 0, 0.1, 1);
    }
}

// A text handed over starts the command unless the dialog type is 2, the type DLG works with;
// otherwise it beeps and returns 0. The text goes through a std::string because DoCmd_by_args
// takes a writable char pointer, and its content is not read further on.
long CCmd3_DrawBeams_Edit_Rebar2::try_KTUI_Messenger() {
    if (get_dlg_type() != 2 && !mo_Messenger.mo_Text.IsEmpty()) {
        std::string args = mo_Messenger.mo_Text.GetString();
        DoCmd_by_args(args.data());
        return 1;
    }
    MessageBeep(0);
    return 0;
}

long CCmd3_DrawBeams_Edit_Rebar2::DoCmd_by_args(char*) { return DoCmd(); }

// Finishes with a message when there are no drawings or no floor groups. Otherwise it fills the
// lists per group, shows the dialog and stays active. The captions, title and buttons are updated
// after DLG because they need the row ids it sets.
long CCmd3_DrawBeams_Edit_Rebar2::DoCmd() {
    std::vector<CKT_DrawBeams*> drawings;
    if (mp_Control) mp_Control->get_DrawBeams(drawings);
    if (drawings.empty()) {
        message("尚無連續梁");
        return KTUI_CMD_FINISHED;
    }
    mo_Groups.clear();
    if (mp_Building) floorgroup_get(*mp_Building, RUNTIME_CLASS(CKT_Beam), mo_Groups);
    if (mo_Groups.empty()) {
        message("無樓群資料");
        return KTUI_CMD_FINISHED;
    }
    const size_t n = mo_Groups.size();
    // These lists are indexed like mo_Groups. They must have their final size before DLG, since
    // the check boxes work on the elements of mo_Selected and OnGridNotify names such a row by the
    // element's address, which a resize would move.
    mo_Spans.assign(n, {});
    mo_NG.assign(n, {});
    mo_OK.assign(n, {});
    mo_Selected.assign(n, 0);
    mo_Group_Rows.assign(n, 0);
    CString left_out;
    for (CKT_DrawBeams* d : drawings) {
        CKT_Floor* start = d->get_floor_start();
        long g = -1;
        // The first group that contains the drawing's start floor takes all its spans, even if the
        // drawing covers floors of other groups too. A drawing without a start floor skips the
        // loop, keeps g at -1 and is listed as left out.
        for (size_t i = 0; start && i < n && g < 0; ++i) {
            const std::vector<CKT_Floor*>& floors = mo_Groups[i]->get_floors();
            if (std::find(floors.begin(), floors.end(), start) != floors.end()) g = static_cast<long>(i);
        }
        if (g < 0) {
            left_out.AppendFormat(" %s", d->get_name().GetString());
            continue;
        }
        std::vector<CKT_DrawSpan*> spans;
        d->get_DrawSpans(spans);
        mo_Spans[g].insert(mo_Spans[g].end(), spans.begin(), spans.end());
    }
    if (!left_out.IsEmpty()) {
        CString line;
        line.Format("更改配筋-2: 不屬任何樓群之配筋圖, 不列入:%s\r\n", left_out.GetString());
        CKTUI_Manager::get()->KTUI_output_strings(line);
    }
    // A group without spans starts unticked. DLG also gives its check box a 0 as the enable flag,
    // and the select-all and invert buttons pass over it.
    for (size_t i = 0; i < n; ++i) mo_Selected[i] = mo_Spans[i].empty() ? 0 : 1;
    DLG();
    update_group_captions();
    update_title();
    update_controls();
    update_rule_captions();
    set_model_changed(0);
    return KTUI_CMD_STAY;
}

long CCmd3_DrawBeams_Edit_Rebar2::DLG() {
    // A dialog still on display is destroyed first, because the ids stored below belong to the
    // newly built rows only.
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 1);
    dlg_item_Defbutton(kButtonLeave, "取消", 1);
    dlg_item_group("搜尋");
    // The button ids come back through the pointers. update_controls and OnGridNotify tell the
    // buttons apart by these members, so their order must match the captions.
    dlg_item_buttons("找 1/t清 1/t單改 1/t全改 1", 1, 4, &ml_Find, &ml_Clear, &ml_One, &ml_All, nullptr);
    dlg_item_buttons("|< 1/t< 1/tgo 1/t> 1/t>| 1", 1, 5, &ml_First, &ml_Prev, &ml_Go, &ml_Next, &ml_Last, nullptr);
    ml_Centre = dlg_item_checkbox("置中", mb_GoView_Focused, 1);
    dlg_item_group("功能");
    // rule_rows appends to this list. Without the clear, a second DLG would leave old ids in front
    // and the descriptions would go to the wrong rows.
    mo_Rule_Texts.clear();
    for (size_t i = 0; i < mo_Rules.size(); ++i) {
        CString caption;
        caption.Format("r%lu.%s", static_cast<unsigned long>(i + 1), mo_Rules[i]->mo_Name.GetString());
        mo_Rule_Rows[i] = dlg_item_group(caption);
        rule_rows(*mo_Rules[i]);
    }
    dlg_item_group("樓群");
    dlg_item_buttons("全選 1/t反相 1", 1, 2, &ml_Select_All, &ml_Invert, nullptr);
    for (size_t i = 0; i < mo_Groups.size(); ++i)
        mo_Group_Rows[i] = dlg_item_checkbox(mo_Groups[i]->inq_name("~", 0), mo_Selected[i], mo_Spans[i].empty() ? 0 : 1);
    // Needs the groups to exist already, and must come before expanded_rule, which looks at the
    // state it restores.
    dlg_expand_groups_read();
    // One rule group open: the first of those kept open.
    const long open = expanded_rule();
    for (size_t i = 0; i < mo_Rule_Rows.size(); ++i)
        if (static_cast<long>(i) != open) dlg_itemset_expand(mo_Rule_Rows[i], 0);
    dlg_display();
    return 1;
}

// Index of the first open rule group, or -1 when all are closed. DLG then leaves all of them
// closed, and update_rule_captions opens the first.
long CCmd3_DrawBeams_Edit_Rebar2::expanded_rule() const {
    for (size_t i = 0; i < mo_Rule_Rows.size(); ++i)
        if (dlg_itemget_expand(mo_Rule_Rows[i])) return static_cast<long>(i);
    return -1;
}

// True while the group of the deep-beam side shear rule is open. update_controls then disables
// both change buttons; a search by this rule ends in a written report.
bool CCmd3_DrawBeams_Edit_Rebar2::deep_rule_open() const {
    for (size_t i = 0; i < mo_Rules.size(); ++i)
        if (dynamic_cast<CRebarRule_DeepBeam_Shear_Avv*>(mo_Rules[i].get()) && dlg_itemget_expand(mo_Rule_Rows[i]))
            return true;
    return false;
}

void CCmd3_DrawBeams_Edit_Rebar2::update_rule_captions() {
    if (mo_Rule_Rows.empty()) return;
    // One rule group is open at all times.
    if (expanded_rule() < 0) {
        // Expanding by code can notify the grid like a click does. The guard makes OnGridNotify
        // ignore that, so it does not call back into this method.
        mi_Rule_Guard = 1;
        dlg_itemset_expand(mo_Rule_Rows[0], 1);
        mi_Rule_Guard = 0;
    }
    for (size_t i = 0; i < mo_Rules.size(); ++i) {
        CString caption;
        // The caption is built anew each time, so the mark of the open group neither piles up nor
        // stays on a group that has been closed.
        caption.Format("r%lu.%s", static_cast<unsigned long>(i + 1), mo_Rules[i]->mo_Name.GetString());
        if (dlg_itemget_expand(mo_Rule_Rows[i])) caption += kOpenMark;
        dlg_itemset_caption(mo_Rule_Rows[i], caption);
    }
}

// Shows spans and failing spans after the group's name: 120 spans with 7 failing read "120-7".
// Before a search, and for groups it passed over, the second number is 0.
void CCmd3_DrawBeams_Edit_Rebar2::update_group_captions() {
    for (size_t i = 0; i < mo_Groups.size(); ++i) {
        CString caption;
        caption.Format("%s %ld-%ld", mo_Groups[i]->inq_name("~", 0).GetString(), static_cast<long>(mo_Spans[i].size()),
                       static_cast<long>(mo_NG[i].size()));
        dlg_itemset_caption(mo_Group_Rows[i], caption);
    }
}

// The total counts the spans of all floor groups, ticked or not. ml_Position counts from 0 and -1
// means no selection, so position 0 among 7 found spans is shown as 1/7.
void CCmd3_DrawBeams_Edit_Rebar2::update_title() {
    unsigned long total = 0;
    for (const auto& spans : mo_Spans) total += static_cast<unsigned long>(spans.size());
    CString title;
    // Started by its class name, the command goes by the drawing menu's caption.
    const CString caption = inq_caption("更改配筋-2");
    title.Format("%s 總跨數%lu, ", caption.GetString(), total);
    if (ml_Position < 0)
        title += "尚未選取";
    else
        title.AppendFormat("選取%lu, 位置%ld/%lu", static_cast<unsigned long>(mo_Found.size()), ml_Position + 1,
                           static_cast<unsigned long>(mo_Found.size()));
    dlg_set_title(title);
}

// Sets the buttons from the search state. With 3 found spans, first and previous are off at
// position 0, next and last at position 2. Find stays on even with pending changes, because
// reset_search asks about them.
void CCmd3_DrawBeams_Edit_Rebar2::update_controls() {
    const bool F = !mo_Found.empty();
    const long count = static_cast<long>(mo_Found.size());
    const bool deep = deep_rule_open();
    dlg_enableControl_Item(ml_Find, 1);
    dlg_enableControl_Item(ml_Clear, F);
    dlg_enableControl_Item(ml_First, F && ml_Position != 0);
    dlg_enableControl_Item(ml_Prev, F && ml_Position != 0);
    dlg_enableControl_Item(ml_Next, F && ml_Position + 1 != count);
    dlg_enableControl_Item(ml_Last, F && ml_Position + 1 != count);
    dlg_enableControl_Item(ml_Go, F);
    // The range tests stand before the index into mo_Changed, which would otherwise be read at -1
    // after a clear.
    const bool current_open = F && ml_Position >= 0 && ml_Position < count && mo_Changed[ml_Position] != 1;
    dlg_enableControl_Item(ml_One, current_open && !deep);
    const bool some_open = std::find(mo_Changed.begin(), mo_Changed.end(), 0) != mo_Changed.end();
    dlg_enableControl_Item(ml_All, F && some_open && !deep);
}

unsigned long CCmd3_DrawBeams_Edit_Rebar2::spans_in_steps() const {
    unsigned long n = 0;
    for (const Step& s : mo_Steps) n += static_cast<unsigned long>(s.spans.size());
    return n;
}

// Empties all results together, since they are indexed alike. mo_NG and mo_OK keep one empty list
// per floor group, because the captions, the search and the report index them by group.
void CCmd3_DrawBeams_Edit_Rebar2::clear_found() {
    mo_Details.clear();
    for (auto& list : mo_NG) list.clear();
    for (auto& list : mo_OK) list.clear();
    mo_Found.clear();
    mo_Changed.clear();
    mo_Focus.clear();
    ml_Position = -1;
}

// Returns 0, with nothing touched, when the user wants to keep the pending changes. Otherwise it
// undoes them all, empties the results and returns 1. Changes already kept by CBS have no step
// left, so they raise no question and stay.
int CCmd3_DrawBeams_Edit_Rebar2::reset_search() {
    if (!mo_Steps.empty()) {
        CString question;
        question.Format("要放棄%lu次(總跨數%lu)異動嗎?", static_cast<unsigned long>(mo_Steps.size()), spans_in_steps());
        if (AfxMessageBox(question, MB_YESNO | MB_ICONERROR) != IDYES) return 0;
        while (undo_step()) {
        }
    }
    clear_found();
    return 1;
}

// The common end of Find and Clear. It also runs after a refused search, whose old results are
// gone by then and must leave the captions and views.
void CCmd3_DrawBeams_Edit_Rebar2::after_clear() {
    update_group_captions();
    redraw_all_views(1);
    update_title();
    update_controls();
}

// Expects empty results, because the lists are appended to; OnGridNotify calls reset_search first.
// Each span of a ticked group goes to the failing or the passing list, and the failing ones then
// form mo_Found.
void CCmd3_DrawBeams_Edit_Rebar2::find_failing_spans() {
    if (!mo_Steps.empty()) {
        message("NGS:已有異動, denied");
        return;
    }
    int active = 0;
    for (size_t i = 0; i < mo_Rules.size(); ++i) {
        // The open group is read here only. The flag set now also decides which rule the change
        // buttons apply, so opening another group afterwards has no effect on them until the next
        // Find.
        mo_Rules[i]->mb_Active = dlg_itemget_expand(mo_Rule_Rows[i]) ? 1 : 0;
        active += mo_Rules[i]->mb_Active;
    }
    if (active != 1) {
        // A refused search leaves no rule active, so change_current and change_all refuse as well.
        for (auto& rule : mo_Rules) rule->mb_Active = 0;
        message("NGS:尚未選取功能,請展開r1,r1,...之任一項");
        return;
    }
    CRebarRule* rule = nullptr;
    for (auto& r : mo_Rules)
        if (r->mb_Active) rule = r.get();
    mo_Details.clear();
    for (size_t g = 0; g < mo_Groups.size(); ++g) {
        if (!mo_Selected[g]) continue;
        for (CKT_DrawSpan* span : mo_Spans[g]) {
            CString details;
            // A true result means that the span fails the rule. The details are kept for passing
            // spans too, as the report lists both kinds.
            if (span->RebarRule_compare(rule, "    ", details))
                mo_NG[g].push_back(span);
            else
                mo_OK[g].push_back(span);
            mo_Details[span] = details;
        }
    }
    // The failing spans are joined group by group, in the order of the drawings. This is the order
    // that the position and the navigation buttons follow.
    for (const auto& ng : mo_NG) mo_Found.insert(mo_Found.end(), ng.begin(), ng.end());
    mo_Changed.assign(mo_Found.size(), 0);
    for (CKT_DrawSpan* span : mo_Found) {
        MKT_Vector3d low, high;
        // A span without a box gets a point at the origin rather than being skipped, because
        // mo_Focus must hold two corners for each found span.
        if (!span->inq_bounding_box2(low, high)) low = high = MKT_Vector3d();
        // The factor 0.25 makes the focus box the middle half of the span's box: for x from 0 to
        // 800 the centre is 400 and half is 200, so the box runs from 200 to 600.
        const MKT_Vector3d centre = (low + high) * 0.5, half = (high - low) * 0.25;
        mo_Focus.push_back(centre - half);
        mo_Focus.push_back(centre + half);
    }
    if (!mo_Found.empty()) ml_Position = 0;
    if (dynamic_cast<CRebarRule_DeepBeam_Shear_Avv*>(rule)) write_report(*rule);
}

// Writes the rule's description, the totals and the details of each span, failing ones first.
// Spans of groups left out of the search are in neither list, so the totals omit them and their
// group shows a count of 0.
void CCmd3_DrawBeams_Edit_Rebar2::write_report(const CRebarRule& rule) {
    const char* I2 = "  ";
    const char* I4 = "    ";
    CString text;
    rule.inq_description(text);
    text += "\n";
    text.AppendFormat("%s\n", repeat('=', 70).GetString());
    long ok = 0, ng = 0;
    for (size_t g = 0; g < mo_Groups.size(); ++g) {
        ok += static_cast<long>(mo_OK[g].size());
        ng += static_cast<long>(mo_NG[g].size());
    }
    text.AppendFormat("%sOK總梁跨數: %ld\n", I2, ok);
    text.AppendFormat("%sNG總梁跨數: %ld\n", I2, ng);
    auto block = [&](const char* kind, const std::vector<std::vector<CKT_DrawSpan*>>& lists) {
        text.AppendFormat("\n%s%s梁跨之計算細節:\n", I2, kind);
        text.AppendFormat("%s%s\n", I2, repeat('-', 20).GetString());
        for (size_t g = 0; g < mo_Groups.size(); ++g) {
            const long count = static_cast<long>(lists[g].size());
            text.AppendFormat("\n%s%s: %s梁跨數=%ld \n", I2, mo_Groups[g]->inq_name("~", 0).GetString(), kind, count);
            text.AppendFormat("%s%s\n", I2, repeat('-', 28).GetString());
            for (long j = 0; j < count; ++j) {
                // Numbered as total and place: the first of 3 failing spans is headed "NG 3-1".
                text.AppendFormat("%s%s %ld-%ld:\n", I4, kind, count, j + 1);
                text += mo_Details[lists[g][j]];
            }
        }
    };
    block("NG", mo_NG);
    block("OK", mo_OK);
    // Without a model the path is just the file name.
    CString path = mp_Building ? model_folder(*mp_Building) : CString();
    path += kReportName;
    if (!KTUI_invoke_text_editor2(path, 0, text, 0))
        CKTUI_Manager::get()->report_error("NG: 更改配筋-2: 無法寫入 " + path);
}

// Makes a found span current. The index is held to the list, so 9 with 5 spans gives 4. With
// centring on, the view command moves to the span; otherwise a redraw is enough to move the strip
// that marks it. The title is left to the caller.
void CCmd3_DrawBeams_Edit_Rebar2::go_span(long index) {
    if (mo_Found.empty()) {
        message("尚無選中梁跨");
        return;
    }
    ml_Position = std::clamp(index, 0L, static_cast<long>(mo_Found.size()) - 1);
    if (mb_GoView_Focused)
        CKTUI_Manager::get()->run_command("view.adjust", {mo_Found[ml_Position]});
    else
        redraw_all_views(1);
}

// Collects each drawing once, in the order first met, so that many changed spans of one drawing
// cost a single update. Spans without a drawing are passed over.
void CCmd3_DrawBeams_Edit_Rebar2::update_drawings(const std::vector<CKT_DrawSpan*>& spans) {
    std::vector<CKT_DrawBeams*> drawings;
    std::unordered_set<CKT_DrawBeams*> seen;
    for (CKT_DrawSpan* span : spans)
        if (CKT_DrawBeams* d = span->get_DrawBeams(); d && seen.insert(d).second) drawings.push_back(d);
    CKT_DrawBeams::update_drawings(drawings);
}

// Applies the rule of the last search to the current span. A span already changed is refused, so
// the rule does not run twice on it unless the first change was undone.
void CCmd3_DrawBeams_Edit_Rebar2::change_current() {
    const bool any = std::any_of(mo_Rules.begin(), mo_Rules.end(), [](const auto& r) { return r->mb_Active != 0; });
    if (!any) {
        message("未選定配筋規則");
        return;
    }
    if (ml_Position < 0 || ml_Position >= static_cast<long>(mo_Found.size())) {
        message("尚無選中梁跨");
        return;
    }
    if (mo_Changed[ml_Position] == 1) {
        message("無異動");
        return;
    }
    CKT_DrawSpan* span = mo_Found[ml_Position];
    auto copy = std::make_unique<CVORN_MemberRebar_BeamRC>();
    // The copy must be taken before RebarRule_edit, which changes the span's own bars; undo_step
    // later gives this copy back.
    copy->copy_rebar(span->get_rebar());
    int changed = 0;
    for (auto& rule : mo_Rules)
        if (rule->mb_Active && span->RebarRule_edit(rule.get())) ++changed;
    // When the rule changes nothing, the copy is dropped with no step recorded, and the span still
    // counts as unchanged.
    if (!changed) return;
    Step step;
    step.spans.push_back(span);
    step.copies.push_back(std::move(copy));
    mo_Steps.push_back(std::move(step));
    mo_Changed[ml_Position] = 1;
    update_drawings({span});
    set_model_changed(1);
    redraw_all_views(1);
}

// Changes the found spans not yet changed and stores them as one step, so one undo takes them all
// back. With 10 found and one changed singly before, a full run makes a step of up to 9 spans.
void CCmd3_DrawBeams_Edit_Rebar2::change_all() {
    const bool any = std::any_of(mo_Rules.begin(), mo_Rules.end(), [](const auto& r) { return r->mb_Active != 0; });
    if (!any) {
        message("未選定配筋規則");
        return;
    }
    Step step;
    for (size_t i = 0; i < mo_Found.size(); ++i) {
        if (mo_Changed[i] == 1) continue;
        CKT_DrawSpan* span = mo_Found[i];
        auto copy = std::make_unique<CVORN_MemberRebar_BeamRC>();
        copy->copy_rebar(span->get_rebar());
        int changed = 0;
        for (auto& rule : mo_Rules)
            if (rule->mb_Active && span->RebarRule_edit(rule.get())) ++changed;
        if (!changed) continue;
        // spans and copies grow together, since undo_step pairs them by index.
        step.spans.push_back(span);
        step.copies.push_back(std::move(copy));
        mo_Changed[i] = 1;
    }
    CString text;
    text.Format("異動數: %lu", static_cast<unsigned long>(step.spans.size()));
    message(text);
    if (step.spans.empty()) return;
    // Taken before the move below, after which step.spans can no longer be relied on to hold the
    // list.
    const std::vector<CKT_DrawSpan*> spans = step.spans;
    mo_Steps.push_back(std::move(step));
    update_drawings(spans);
    set_model_changed(1);
    redraw_all_views(1);
}

// Takes back the newest step whole: the old bars return, the flags of its spans go to 0 so they
// can be changed again, and their drawings are updated. Returns 0 when there is no step, which
// ends the loops in ABORT and reset_search. Redrawing is left to the caller.
int CCmd3_DrawBeams_Edit_Rebar2::undo_step() {
    if (mo_Steps.empty()) return 0;
    Step& step = mo_Steps.back();
    for (size_t i = 0; i < step.spans.size(); ++i) {
        step.spans[i]->set_rebar(*step.copies[i]);
        for (size_t k = 0; k < mo_Found.size(); ++k)
            if (mo_Found[k] == step.spans[i]) mo_Changed[k] = 0;
    }
    // Must come before pop_back, because step refers to the element that pop_back destroys.
    update_drawings(step.spans);
    mo_Steps.pop_back();
    return 1;
}

long CCmd3_DrawBeams_Edit_Rebar2::UNDO() { return undo_step(); }

long CCmd3_DrawBeams_Edit_Rebar2::MBD(unsigned, double*) {
    if (UNDO()) {
        redraw_all_views(1);
        update_title();
        update_controls();
    }
    return 1;
}

// Undoes the steps one by one but redraws only once at the end, and not at all when there was
// nothing to undo.
long CCmd3_DrawBeams_Edit_Rebar2::ABORT() {
    int undone = 0;
    while (UNDO()) undone = 1;
    if (undone) redraw_all_views(1);
    return 1;
}

// Keeps the changes by dropping the copies, after which UNDO and ABORT cannot reach them. The
// changed flags stay at 1, so these spans are not offered for change again until a new search.
// Without steps it beeps and returns 0.
long CCmd3_DrawBeams_Edit_Rebar2::CBS() {
    if (mo_Steps.empty()) {
        MessageBeep(0);
        return 0;
    }
    mo_Steps.clear();
    update_controls();
    return 1;
}

long CCmd3_DrawBeams_Edit_Rebar2::DBM_Counter() { return static_cast<long>(mo_Steps.size()); }

// Draws the focus boxes flat at z 0, green for changed spans and cyan for the others. The fifth
// point repeats the first to close the outline.
void CCmd3_DrawBeams_Edit_Rebar2::draw() {
    for (size_t i = 0; i < mo_Found.size() && 2 * i + 1 < mo_Focus.size(); ++i) {
        const MKT_Vector3d& lo = mo_Focus[2 * i];
        const MKT_Vector3d& hi = mo_Focus[2 * i + 1];
        if (mo_Changed[i])
            mo_Box.set_color(0, 1, 0);
        else
            mo_Box.set_color(0, 1, 1);
        mo_Box.init(2, {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}, {lo.x, lo.y, 0}});
        mo_Box.disp_ele();
        if (static_cast<long>(i) != ml_Position) continue;
        // The current span: a strip over the second sixth of its box.
        const double w = hi.x - lo.x;
        // For a box from 200 to 600 the width is 400, so the strip runs from about 266.7 to 333.3,
        // filled by upright lines about 8.3 apart.
        const double x0 = lo.x + w / 6, x1 = lo.x + 2 * w / 6;
        for (int k = 0; k <= 8; ++k) {
            const double x = x0 + (x1 - x0) * k / 8;
            mo_Box.init(2, {{x, lo.y, 0}, {x, hi.y, 0}});
            mo_Box.disp_ele();
        }
    }
}

// Handles opened or closed rule groups, changed values and button rows, in that order. Groups
// other than the rules' are ignored.
long CCmd3_DrawBeams_Edit_Rebar2::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridGroupExpanded) {
        if (mi_Rule_Guard) return 0;
        const auto it = std::find(mo_Rule_Rows.begin(), mo_Rule_Rows.end(), id);
        if (it == mo_Rule_Rows.end()) return 0;
        // Closing the other groups can send this notification again. The guard stops those calls,
        // so one click gives one pass.
        mi_Rule_Guard = 1;
        if (dlg_itemget_expand(id))
            for (long row : mo_Rule_Rows)
                if (row != id) dlg_itemset_expand(row, 0);
        mi_Rule_Guard = 0;
        // If the user closed the open group, this opens the first rule instead. It runs before
        // update_controls, which depends on the group that is open in the end.
        update_rule_captions();
        update_controls();
        return 0;
    }
    if ((code == kGridValueChanged || code == kGridButton || code == kGridChoiceChanged) && id != ml_Centre) {
        // A rule's value: its description follows.
        for (size_t i = 0; i < mo_Rules.size() && i < mo_Rule_Texts.size(); ++i) {
            CString description;
            mo_Rules[i]->inq_description(description);
            // Compared first, so that rows whose text is unchanged are not rewritten on each edit.
            if (dlg_itemget_caption(mo_Rule_Texts[i]) != description) dlg_itemset_caption(mo_Rule_Texts[i], description);
        }
    }
    if (code == kGridButton && id == ml_Centre) {
        // Ticking the box moves the view to the current span at once. Unticking it leaves the view
        // where it is.
        if (mb_GoView_Focused && !mo_Found.empty()) go_span(ml_Position);
        return 0;
    }
    if (code == kGridButton) {
        // A floor group's check box: the grid has stored it.
        return 0;
    }
    if (code != kGridButtonsItem) return 0;
    const long count = static_cast<long>(mo_Found.size());
    if (id == ml_Find) {
        // A refused question ends the click here, with the old results and changes still in place.
        if (!reset_search()) return 0;
        find_failing_spans();
        after_clear();
    } else if (id == ml_Clear) {
        if (!reset_search()) return 0;
        after_clear();
    } else if (id == ml_One) {
        change_current();
        update_controls();
    } else if (id == ml_All) {
        change_all();
        update_controls();
    } else if (id == ml_Select_All || id == ml_Invert) {
        for (size_t g = 0; g < mo_Groups.size(); ++g) {
            if (mo_Spans[g].empty()) continue;
            // Only the member changes here, so the next line has to bring the check box in step
            // with it.
            mo_Selected[g] = id == ml_Select_All ? 1 : !mo_Selected[g];
            dlg_updateControl_Item(&mo_Selected[g]);
        }
    } else if (id == ml_First || id == ml_Prev || id == ml_Next || id == ml_Last || id == ml_Go) {
        // Navigation stops at the ends with a message instead of wrapping round. The title and
        // buttons are updated below in each case, as go_span does neither.
        if (count == 0) {
            message("尚無選中梁跨");
        } else if (id == ml_First) {
            if (ml_Position == 0)
                message("已是首跨");
            else
                go_span(0);
        } else if (id == ml_Prev) {
            if (ml_Position - 1 < 0)
                message("已是首跨");
            else
                go_span(ml_Position - 1);
        } else if (id == ml_Next) {
            if (ml_Position + 1 >= count)
                message("已是末跨");
            else
                go_span(ml_Position + 1);
        } else if (id == ml_Last) {
            if (ml_Position == count - 1)
                message("已是末跨");
            else
                go_span(count - 1);
        } else {
            CString title;
            title.Format("指定跨號[%ld,%ld]", 1L, count);
            // The user counts from 1 and the list from 0: typing 3 goes to index 2. The current
            // number is offered as the starting value.
            long number = ml_Position + 1;
            if (dlg_get_long(title, "第幾跨", 1, count, number)) go_span(number - 1);
        }
        update_title();
        update_controls();
    }
    return 0;
}
