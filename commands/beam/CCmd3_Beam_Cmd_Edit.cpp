#include "CCmd3_Beam_Cmd_Edit.h"

#include <vector>

#include "CAttribute.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_DrawSpan.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Model.h"
#include "KTUI_pick.h"
#include "KTUI_selection.h"
#include "MessageService.h"
#include "building_drawings.h"
#include "member_input.h"
#include "dialog_codes.h"
#include "model_of.h"

IMPLEMENT_DYNCREATE(CCmd3_Beam_Cmd_Edit, CCmd3)

namespace {

using member_input::refuse;

// Runs the record's update() and gives it back the display attribute it
// had: an update draws the looks again from the member's kind and state.
void update_keeping_look(CRecord& record) {
    CAttribute* own = record.get_attribute();
    CAttribute* kept = own ? own->duplicate() : nullptr;
    record.update();
    if (kept && record.get_attribute()) record.get_attribute()->copy(*kept);
    delete kept;
}

CKT_Floor* story_of(const CRecord* beam) {
    return beam ? dynamic_cast<CKT_Floor*>(beam->get_ancestor(RUNTIME_CLASS(CKT_Floor))) : nullptr;
}

// A pick of a member of a continuous beam edits the continuous beam: it
// stands for its members in the story.
CKT_Beam_RC* edited_beam(CRecord* record) {
    if (!record) return nullptr;
    if (auto* chain = dynamic_cast<CKT_Beam_RC_Union*>(record->get_ancestor(RUNTIME_CLASS(CKT_Beam_RC_Union))))
        return chain;
    return dynamic_cast<CKT_Beam_RC*>(record);
}

}  // namespace

CCmd3_Beam_Cmd_Edit::CCmd3_Beam_Cmd_Edit() {
    mp_Building = model_of_database(get_database());
    // Nothing is changed before "修改".
    set_model_changed(0);
}

CCmd3_Beam_Cmd_Edit::~CCmd3_Beam_Cmd_Edit() {
    if (mo_Lit.empty()) return;
    mo_Lit.restore();
    redraw_all_views(1);
}

// The settings are the run's own.
void CCmd3_Beam_Cmd_Edit::profile_io(long) {}

long CCmd3_Beam_Cmd_Edit::try_KTUI_Messenger() {
    DoCmd_by_args(const_cast<char*>(mo_Messenger.mo_Text.GetString()));
    return 1;
}

CKT_Beam_RC* CCmd3_Beam_Cmd_Edit::beam_of(const std::vector<CObject*>& objects) {
    if (objects.size() > 1) {
        refuse("NG: 一次只能編輯一根梁");
        return nullptr;
    }
    if (objects.size() == 1 && !dynamic_cast<CKT_Beam_RC*>(objects.front())) AfxMessageBox("NG: pointer_2_object");
    CKT_Beam_RC* beam = objects.size() == 1 ? edited_beam(dynamic_cast<CKT_Beam_RC*>(objects.front())) : nullptr;
    CKT_Model* building = beam ? model_of(beam) : nullptr;
    if (!beam || !building || !story_of(beam)) {
        refuse("NG: 沒有選到任何梁");
        return nullptr;
    }
    mp_Building = building;
    return beam;
}

namespace {

// The argument objects; without any, the selection (what still lives).
std::vector<CObject*> started_with(const CKTUI_Messenger& messenger) {
    std::vector<CObject*> objects = messenger.mo_Objects;
    if (objects.empty())
        for (const KTUI_selected& s : KTUI_selection())
            if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object) objects.push_back(r);
    return objects;
}

}  // namespace

long CCmd3_Beam_Cmd_Edit::DoCmd_by_args(char*) {
    CKT_Beam_RC* beam = beam_of(started_with(mo_Messenger));
    if (!beam) return KTUI_CMD_NOTHING;
    if (beam == mp_Beam) {
        AfxMessageBox("NG: 重複點選", MB_OK);
        return KTUI_CMD_STAY;
    }
    take(beam);
    DLG();
    redraw_all_views(1);
    return KTUI_CMD_STAY;
}

long CCmd3_Beam_Cmd_Edit::DoCmd() {
    // Without a beam the dialog waits, its rows empty, for a pick.
    if (started_with(mo_Messenger).empty()) {
        DLG();
        return KTUI_CMD_STAY;
    }
    return DoCmd_by_args(nullptr);
}

void CCmd3_Beam_Cmd_Edit::take(CKT_Beam_RC* beam) {
    mo_Lit.restore();
    mp_Beam = beam;
    if (!beam) return;
    mo_Lit.add(beam, mo_Look.mo_Attribute);
    // The story and building shown are the beam's own.
    if (CKT_Model* building = model_of(beam)) {
        mp_Building = building;
        mo_Building_Name = building->get_name();
    }
    if (CKT_Floor* story = story_of(beam)) mo_Floor_Name = story->get_name();
    load_rows();
}

void CCmd3_Beam_Cmd_Edit::load_rows() {
    mo_Name = mp_Beam ? mp_Beam->get_name() : CString();
    mp_Section = mp_Beam ? mp_Beam->get_pFrame_Section() : nullptr;
}

long CCmd3_Beam_Cmd_Edit::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    const int held = mp_Beam ? 1 : 0;
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("建構資訊");
    dlg_item_text("建物", mo_Building_Name, 0, 0);
    dlg_item_text("樓層", mo_Floor_Name, 0, 0);
    dlg_item_group("模型參數");
    // Without a beam the rows stay empty until one is picked.
    ml_Id_Name = dlg_item_text("名稱", mo_Name, 0, held);
    ml_Id_Section = member_input::section_row(this, "斷面", mp_Building, &mp_Section, held);
    ml_Id_Apply = dlg_item_button("修改", 1);
    dlg_item_group("屬性");
    mo_Look.edit_ui_simple(*this);
    dlg_item_expand();
    dlg_display();
    return 1;
}

bool CCmd3_Beam_Cmd_Edit::apply() {
    if (!mp_Beam) return false;
    CKT_Floor* story = story_of(mp_Beam);
    if (!story) {
        refuse("NG: 沒有選到任何梁");
        return false;
    }
    // A name kept as it was is not checked again: a section alone may be
    // given to a beam whose name came in from elsewhere.
    const bool renamed = mp_Beam->get_name() != mo_Name;
    // A continuous beam is named by its members ("B1-B2"), its name made
    // again at every update: it cannot bear another.
    if (renamed && dynamic_cast<CKT_Beam_RC_Union*>(mp_Beam)) {
        refuse("NG: 串接梁以其成員命名,不可更名");
        return false;
    }
    if (CString why = member_input::name_fault(mo_Name, "名稱"); renamed && !why.IsEmpty()) {
        refuse(why);
        return false;
    }
    if (renamed && member_input::beam_name_taken(*story, mo_Name, mp_Beam)) {
        CString why;
        why.Format("NG: 名稱重複: %s %s", story->get_name().GetString(), mo_Name.GetString());
        refuse(why);
        return false;
    }
    // Beam drawings find the beams they draw by name: renamed, a drawn beam
    // would lose its drawing.
    if (renamed)
        if (CKT_DrawSpan* span = CKT_Drawing_Part::get().search_DrawSpan(*mp_Beam);
            span && span->get_model_name() == mp_Beam->get_name()) {
            refuse("NG: 此梁已有梁配筋圖,不可更名");
            return false;
        }
    if (!mp_Section) {
        refuse("NG: 未選斷面");
        return false;
    }
    if (!(mp_Section->get_Width() > 0.0) || !(mp_Section->get_Depth() > 0.0)) {
        refuse("NG: 斷面尺寸");
        return false;
    }
    // The beam's own look back before it changes; the highlight again after.
    mo_Lit.restore();
    if (renamed) {
        mp_Beam->set_name(mo_Name);
        if (CRecord* owner = mp_Beam->get_father()) owner->ren_child(mp_Beam);
    }
    if (auto* chain = dynamic_cast<CKT_Beam_RC_Union*>(mp_Beam)) {
        // Every member takes the section; the chain takes it from them.
        for (CKT_Beam_RC* member : chain->get_members().get_list()) {
            member->set_pFrame_Section(mp_Section);
            update_keeping_look(*member);
        }
    } else {
        mp_Beam->set_pFrame_Section(mp_Section);
    }
    update_keeping_look(*mp_Beam);
    redraw_drawn_sections();
    set_model_changed(1);
    mo_Lit.add(mp_Beam, mo_Look.mo_Attribute);
    if (CRecord* owner = mp_Beam->get_father()) owner->node_draw_name(nullptr);
    redraw_all_views(1);
    load_rows();
    DLG();
    return true;
}

void CCmd3_Beam_Cmd_Edit::redraw_drawn_sections() {
    if (!mp_Building) return;
    std::vector<CString> said;
    match_drawn_sections(*mp_Building, said);
    CString text;
    for (const CString& line : said) text += line + "\n";
    if (!text.IsEmpty()) CKTUI_Manager::get()->KTUI_output_strings(text);
}

long CCmd3_Beam_Cmd_Edit::LBD(unsigned, double*) {
    CKT_Beam_RC* beam = edited_beam(KTUI_pick_first(mp_Building, {RUNTIME_CLASS(CKT_Beam_RC)}));
    // The beam already edited picked again changes nothing.
    if (!beam || beam == mp_Beam) return KTUI_CMD_STAY;
    take(beam);
    DLG();
    redraw_all_views(1);
    return KTUI_CMD_STAY;
}

long CCmd3_Beam_Cmd_Edit::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridButton && id == ml_Id_Apply) {
        if (apply()) redraw_all_views(1);
        return 0;
    }
    if (mo_Look.on_grid_notify(*this, code, item)) mo_Lit.restyle(mo_Look.mo_Attribute);
    if (code == kGridValueChanged) redraw(1);
    return 0;
}

long CCmd3_Beam_Cmd_Edit::MSM(unsigned, double*) { return 1; }

// "存檔" does not apply the edits: "修改" does.
long CCmd3_Beam_Cmd_Edit::CBS() { return 1; }

long CCmd3_Beam_Cmd_Edit::UNDO() { return 1; }

long CCmd3_Beam_Cmd_Edit::ABORT() { return 0; }
