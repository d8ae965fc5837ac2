/*
 * Runs automatic beam numbering from a docked panel. DoCmd() readies the floor groups, the beam
 * names and the view, then opens the panel; from there OnGridNotify() sends each button to
 * compute(), delete_numbers() or delete_unions(). These three take their stories from
 * collected_floors(), which first copies the ticked rows into the floor groups. Each returns 1
 * when the model changed, and the caller sets the changed flag from that. DoCmd() has to run
 * before the others, since it fills mp_FloorGroups and mo_Flags.
 */
#include "CCmd3Structure_Assign_Beam_Group_Auto.h"

#include <algorithm>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Group_BeamCtl.h"
#include "CKT_Model.h"
#include "CKT_Structure_DisplayOption.h"
#include "CVORN_FloorGroup.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "floor_groups.h"
#include "member_numbering.h"
#include "model_folder.h"
#include "span_audit.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Assign_Beam_Group_Auto, CCmd3)

namespace {

const char* const kSection = "CCmd3Structure_Assign_Beam_Group_Auto";

}  // namespace

// Methods 2 and 3 are offered only when else_text() finds a text of that name in the model;
// methods 1 and 4 are in the list for every model, even when there is no model at all. The stored
// choice is read here and written back by the destructor.
CCmd3Structure_Assign_Beam_Group_Auto::CCmd3Structure_Assign_Beam_Group_Auto() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    mo_UnionCtl.profile_io(0, kSection, "mo_UnionCtl");
    mo_UnionCtl.set_title(
        "串梁方法,1\n1.VORN:依平行,斷面,支撐條件,相續串接\n2.PMEMBER:依PMEMBER串梁\n3.GROUP DEFINITION:依GROUP "
        "DEFINITION串梁\n4.no:不串梁");
    mo_UnionCtl.add("1.VORN", 1);
    CString text;
    if (mp_Building && vorn::numbering::else_text(*mp_Building, "PMEMBER", text)) mo_UnionCtl.add("2.PMEMBER", 2);
    if (mp_Building && vorn::numbering::else_text(*mp_Building, "GROUP DEFINITION", text))
        mo_UnionCtl.add("3.GROUP DEFINITION", 3);
    mo_UnionCtl.add("4.NO,不串梁", 0);
}

CCmd3Structure_Assign_Beam_Group_Auto::~CCmd3Structure_Assign_Beam_Group_Auto() {
    mo_UnionCtl.profile_io(1, kSection, "mo_UnionCtl");
}

void CCmd3Structure_Assign_Beam_Group_Auto::profile_io(long io) { mo_UnionCtl.profile_io(io ? 1 : 0, kSection, "mo_UnionCtl"); }

long CCmd3Structure_Assign_Beam_Group_Auto::DoCmd() {
    // Ending here for a missing or storyless model means the panel never opens, which is what lets
    // compute() use mp_Building without testing it.
    if (!mp_Building || mp_Building->get_Floors().is_empty()) {
        AfxMessageBox("No data!", MB_OK);
        CKTUI_Manager::get()->report_error("No data!");
        return KTUI_CMD_FINISHED;
    }
    // This is a pointer to the floor groups and not a copy, so each set_setting() below and in
    // OnGridNotify() alters the groups themselves.
    mp_FloorGroups = floorgroup_get(*mp_Building, RUNTIME_CLASS(CKT_Beam));
    // A model whose floor groups were never made gets them from its stories.
    bool changed = false;
    if (mp_FloorGroups && mp_FloorGroups->empty()) {
        floorgroup_update(*mp_Building, RUNTIME_CLASS(CKT_Beam));
        changed = true;
    }
    mo_Flags.clear();
    if (mp_FloorGroups)
        for (CVORN_FloorGroup& g : *mp_FloorGroups) {
            // The old setting is compared before it is overwritten; afterwards each group would
            // read 1 and no change could be seen. With settings 1, 0, 1 the second group turns
            // changed to true, and all three leave the loop as 1.
            changed = changed || g.get_setting() != 1;
            g.set_setting(1);
            mo_Flags.push_back(1);
        }
    // The dialog left without numbering leaves the model as it was.
    set_model_changed(changed ? 1 : 0);
    // Beams shown by group and name, as single lines.
    if (CKT_Beam::ml_DisplayName_Format_ID != 5) {
        // Beams keep a display name of their own, so a new format shows only after rebuild_names()
        // has gone over them.
        CKT_Beam::set_DisplayName_Format_ID(5);
        rebuild_names();
    }
    if (CKT_DrawCtl_Drawing* d = CKT_DrawCtl_Drawing::get(); d && d->ml_Mode_Beam_Color != 1) {
        d->ml_Mode_Beam_Color = 1;
        CKTUI_Manager::get()->call_UIM_CMD("new.attr beam");
    }
    if (CKT_Structure_DisplayOption* o = CKT_Structure_DisplayOption::get()) {
        o->set_beam_line(1);
        o->set_beam_2D(0);
        o->set_beam_3D(0);
        o->set_beam_name(1);
    }
    CKTUI_Manager::get()->call_UIM_CMD("redraw 1 all");
    DLG();
    return 0;
}

long CCmd3Structure_Assign_Beam_Group_Auto::DLG() {
    // An open panel is taken down and built anew, so its rows and their ids match the present
    // floor groups.
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "暫存", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 串梁方法");
    mo_UnionCtl.edit_ui(this);
    dlg_item_group("2. 分段選項");
    CKT_Group_BeamCtl::get()->edit_ui(this);
    dlg_item_group("3. 梁名選項");
    CKT_Structure_DisplayOption* o = CKT_Structure_DisplayOption::get();
    // The checkbox needs a variable even when there is no display option object. A static outlives
    // this call, as the panel does, and the row's last argument is then 0.
    static int no_view = 0;
    ml_Id_Show = dlg_item_checkbox("3.1 Name.顯示", o ? o->mbBeam_Name : no_view, o ? 1 : 0);
    ml_Id_Names = dlg_item_text("3.2 Name.樓名\nex:%floor%,", CKT_Beam::mo_DisplayName_Format_Floor, 0, 1);
    ml_Id_Format = dlg_item_combo("3.3 Name.格式", CKT_Beam::mo_DisplayName_Titles, CKT_Beam::ml_DisplayName_Format_ID, 1);
    dlg_item_group("4. 指定樓群範圍");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_All, &ml_Id_Invert, nullptr);
    // Row ids are stored in group order, so one index means the same group in mo_Group_Rows,
    // mo_Flags and *mp_FloorGroups. The checkboxes work on the elements of mo_Flags, which must
    // therefore keep its size while the panel is open.
    mo_Group_Rows.clear();
    if (mp_FloorGroups)
        for (size_t i = 0; i < mp_FloorGroups->size(); ++i)
            mo_Group_Rows.push_back(dlg_item_checkbox((*mp_FloorGroups)[i].get_name(), mo_Flags[i], 1));
    dlg_item_group("5. 功能");
    dlg_item_buttons("5.1計算編號 1/t5.2刪除編號 1", 1, 2, &ml_Id_Compute, &ml_Id_Delete, nullptr);
    dlg_item_buttons(". 1/t5.3刪除串梁 1", 1, 2, &ml_Id_Spare, &ml_Id_Unions, nullptr);
    dlg_item_expand();
    dlg_display();
    return 1;
}

void CCmd3Structure_Assign_Beam_Group_Auto::rebuild_names() {
    if (!mp_Building) return;
    std::vector<CKT_Floor*> floors;
    mp_Building->get_FloorVector_No_Dummy_Base(floors);
    for (CKT_Floor* f : floors)
        for (CKT_Beam* b : f->get_Beams().get_list()) b->update_DisplayName();
    redraw_all_views(1);
}

// selected_floors() sees only the groups, so the ticks are copied into their settings first.
// Without floor groups the result is empty, and the delete functions then report that nothing was
// found.
std::vector<CKT_Floor*> CCmd3Structure_Assign_Beam_Group_Auto::collected_floors() {
    if (!mp_FloorGroups) return {};
    for (size_t i = 0; i < mp_FloorGroups->size() && i < mo_Flags.size(); ++i) (*mp_FloorGroups)[i].set_setting(mo_Flags[i]);
    return vorn::numbering::selected_floors(*mp_FloorGroups);
}

long CCmd3Structure_Assign_Beam_Group_Auto::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if ((code == kGridValueChanged && id == ml_Id_Names) || (code == kGridChoiceChanged && id == ml_Id_Format)) {
        rebuild_names();
        return 0;
    }
    // The checkbox has already switched the option by now, so a redraw is enough and the model
    // does not count as changed.
    if (code == kGridButton && id == ml_Id_Show) {
        redraw_all_views(1);
        return 0;
    }
    // Any other checkbox is looked up among the group rows. The setting is still the old one here,
    // so comparing it with the flag tells whether the tick really changed.
    if (code == kGridButton) {
        for (size_t i = 0; i < mo_Group_Rows.size(); ++i)
            if (mo_Group_Rows[i] == id && mp_FloorGroups && (*mp_FloorGroups)[i].get_setting() != mo_Flags[i]) {
                (*mp_FloorGroups)[i].set_setting(mo_Flags[i]);
                set_model_changed(1);
            }
        return 0;
    }
    if (code != kGridButtonsItem) return 0;
    if (id == ml_Id_All || id == ml_Id_Invert) {
        for (size_t i = 0; i < mo_Flags.size(); ++i) mo_Flags[i] = id == ml_Id_All ? 1 : !mo_Flags[i];
        // Called for its side effect of writing the flags into the groups; the returned stories
        // are not used. After an inversion, flags 1, 0, 1 are stored as 0, 1, 0.
        collected_floors();
        set_model_changed(1);
        dlg_flushControl_Item(nullptr);
    } else if (id == ml_Id_Compute) {
        if (compute()) set_model_changed(1);
    } else if (id == ml_Id_Delete) {
        if (delete_numbers()) set_model_changed(1);
    } else if (id == ml_Id_Unions) {
        if (delete_unions()) set_model_changed(1);
    }
    return 0;
}

// Numbers the chosen stories, then audits the drawn spans and shows both results in one report.
// The audit covers each span search_DrawSpan() returns, not only those of the chosen stories.
int CCmd3Structure_Assign_Beam_Group_Auto::compute() {
    const std::vector<CKT_Floor*> floors = collected_floors();
    vorn::numbering::BeamNumberingRun run =
        vorn::numbering::number_beams(*mp_Building, floors, mo_UnionCtl.get_value());
    for (CKT_Floor* f : floors) f->get_Beams().TreeNode_build_tree();
    if (run.beams) redraw_all_views(1);
    // A drawn span now stands for every beam of its group: each checked on
    // them, the NG ones listed and counted (their names on the sheets say
    // NG until the sheets are made again).
    std::vector<CKT_DrawSpan*> spans;
    if (CKT_DrawCtl_Beam* control = mp_Building->get_DrawCtl_Beam()) control->search_DrawSpan(spans);
    if (!spans.empty()) {
        long ng = 0;
        CString listed;
        std::vector<std::pair<CString, CString>> ng_spans;
        for (CKT_DrawSpan* span : spans) {
            // An empty reason means the span passed; any other text is the reason listed beside
            // its name.
            const CString reason = vorn::beam_drawings::span_audit(*span);
            if (reason.IsEmpty()) continue;
            ++ng;
            ng_spans.emplace_back(span->get_name_FloorGroup() + " " + span->get_draw_name(1), reason);
        }
        // The list goes through ng_spans_once_a_name(), while ng counts each failing span, so the
        // total below can be larger than the number of lines.
        for (const CString& named : vorn::beam_drawings::ng_spans_once_a_name(ng_spans)) listed += named + "\n";
        run.report += "\n" + listed;
        run.report.AppendFormat("梁配筋圖檢核 (梁跨對其所代表之各梁): 梁跨 %ld 跨, NG %ld 跨%s\n",
                                static_cast<long>(spans.size()), ng, ng ? " (請重新建立梁配筋圖)" : "");
    }
    const CString path = model_folder(*mp_Building) + "tmp-beam-grouping.txt";
    KTUI_invoke_text_editor2(path, 0, run.report, 0);
    CKTUI_Manager::get()->KTUI_output_strings(run.report, "\r\n");
    // Only new groups or numbered beams count as a change; a run that merely finds NG spans leaves
    // the model unchanged.
    return run.new_groups > 0 || run.beams > 0;
}

// Beams are gathered first and released only after the user agrees, so a refusal leaves everything
// as it was. The search before each push_back counts a beam once even if its story comes up twice.
int CCmd3Structure_Assign_Beam_Group_Auto::delete_numbers() {
    const std::vector<CKT_Floor*> floors = collected_floors();
    std::vector<CKT_Beam*> grouped;
    for (CKT_Floor* f : floors)
        for (CKT_Beam* b : f->get_Beams().get_list())
            if (b->get_mpGroup() && std::find(grouped.begin(), grouped.end(), b) == grouped.end()) grouped.push_back(b);
    if (grouped.empty()) {
        AfxMessageBox("查無編號", MB_OK);
        return 0;
    }
    CString ask;
    ask.Format("確定要刪除 %lu個編號嗎?", static_cast<unsigned long>(grouped.size()));
    if (AfxMessageBox(ask, MB_YESNO) != IDYES) return 0;
    std::vector<CKT_Floor*> touched;
    for (CKT_Beam* b : grouped) {
        // The loop runs over the gathered list and not over a story's own list, so releasing a
        // beam cannot disturb the iteration.
        b->set_group(nullptr, 1);
        auto* f = dynamic_cast<CKT_Floor*>(b->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        if (f && std::find(touched.begin(), touched.end(), f) == touched.end()) touched.push_back(f);
    }
    // The purge follows the releases, when the groups have lost their beams, and the trees are
    // rebuilt last so that they show the result. The purge covers all chosen stories, the rebuild
    // only those where a beam was released.
    for (CKT_Floor* f : floors) f->purge_Group_Beam();
    for (CKT_Floor* f : touched) {
        f->get_Beams().TreeNode_build_tree();
        if (f->get_Group_Beams()) f->get_Group_Beams()->TreeNode_build_tree();
    }
    redraw_all_views(1);
    return 1;
}

// Works like delete_numbers(): gather, ask, change, purge, rebuild. Here the search for duplicates
// also keeps a continuous beam from being deleted twice.
int CCmd3Structure_Assign_Beam_Group_Auto::delete_unions() {
    const std::vector<CKT_Floor*> floors = collected_floors();
    std::vector<CKT_Beam_RC_Union*> unions;
    for (CKT_Floor* f : floors)
        for (CKT_Beam* b : f->get_Beams().get_list())
            if (auto* u = dynamic_cast<CKT_Beam_RC_Union*>(b))
                if (std::find(unions.begin(), unions.end(), u) == unions.end()) unions.push_back(u);
    if (unions.empty()) {
        AfxMessageBox("查無串梁", MB_OK);
        return 0;
    }
    CString ask;
    ask.Format("確定要刪除 %lu個串梁嗎?\n刪除串梁後,將回復到單跨模式", static_cast<unsigned long>(unions.size()));
    if (AfxMessageBox(ask, MB_YESNO) != IDYES) return 0;
    std::vector<CKT_Floor*> touched;
    for (CKT_Beam_RC_Union* u : unions) {
        // The story must be read before del_record(), because the continuous beam cannot be asked
        // for it afterwards.
        auto* f = dynamic_cast<CKT_Floor*>(u->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        CRecord::del_record(u);
        if (f && std::find(touched.begin(), touched.end(), f) == touched.end()) touched.push_back(f);
    }
    for (CKT_Floor* f : floors) f->purge_Group_Beam();
    for (CKT_Floor* f : touched) {
        f->get_Beams().TreeNode_build_tree();
        if (f->get_Group_Beams()) f->get_Group_Beams()->TreeNode_build_tree();
    }
    redraw_all_views(1);
    return 1;
}
