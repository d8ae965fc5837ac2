#include "CCmd3_Column_Cmd_Edit.h"

#include <cmath>
#include <vector>

#include "CAttribute.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Model.h"
#include "KTUI_pick.h"
#include "KTUI_selection.h"
#include "MessageService.h"
#include "member_input.h"
#include "dialog_codes.h"
#include "model_of.h"

IMPLEMENT_DYNCREATE(CCmd3_Column_Cmd_Edit, CCmd3)

namespace {

using member_input::refuse;

// The largest angle the rotation row takes.
constexpr double kMaxRotation = 359.999;

// Runs the record's update() and gives it back the display attribute it
// had: an update draws the looks again from the member's kind and state.
void update_keeping_look(CRecord& record) {
    CAttribute* own = record.get_attribute();
    CAttribute* kept = own ? own->duplicate() : nullptr;
    record.update();
    if (kept && record.get_attribute()) record.get_attribute()->copy(*kept);
    delete kept;
}

CKT_Floor* story_of(const CRecord* column) {
    return column ? dynamic_cast<CKT_Floor*>(column->get_ancestor(RUNTIME_CLASS(CKT_Floor))) : nullptr;
}

// The argument objects; without any, the selection (what still lives).
std::vector<CObject*> started_with(const CKTUI_Messenger& messenger) {
    std::vector<CObject*> objects = messenger.mo_Objects;
    if (objects.empty())
        for (const KTUI_selected& s : KTUI_selection())
            if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object) objects.push_back(r);
    return objects;
}

}  // namespace

CCmd3_Column_Cmd_Edit::CCmd3_Column_Cmd_Edit() {
    mp_Building = model_of_database(get_database());
    // Nothing is changed before "修改".
    set_model_changed(0);
}

CCmd3_Column_Cmd_Edit::~CCmd3_Column_Cmd_Edit() {
    if (mo_Lit.empty()) return;
    mo_Lit.restore();
    redraw_all_views(1);
}

// The command keeps no settings.
void CCmd3_Column_Cmd_Edit::profile_io(long) {}

long CCmd3_Column_Cmd_Edit::try_KTUI_Messenger() {
    DoCmd_by_args(const_cast<char*>(mo_Messenger.mo_Text.GetString()));
    return 1;
}

long CCmd3_Column_Cmd_Edit::DoCmd_by_args(char*) {
    const std::vector<CObject*> objects = started_with(mo_Messenger);
    if (objects.size() == 1 && !dynamic_cast<CKT_Column_RC*>(objects.front())) AfxMessageBox("NG: pointer_2_object");
    auto* column = objects.size() == 1 ? dynamic_cast<CKT_Column_RC*>(objects.front()) : nullptr;
    if (!column || !model_of(column) || !story_of(column)) {
        refuse("NG: 沒有選到任何柱");
        return KTUI_CMD_NOTHING;
    }
    if (column == mp_Column) {
        AfxMessageBox("NG: 重複點選", MB_OK);
        return KTUI_CMD_STAY;
    }
    take(column);
    DLG();
    redraw_all_views(1);
    return KTUI_CMD_STAY;
}

// A column is required: started without one it says so and ends.
long CCmd3_Column_Cmd_Edit::DoCmd() { return DoCmd_by_args(nullptr); }

void CCmd3_Column_Cmd_Edit::take(CKT_Column_RC* column) {
    mo_Lit.restore();
    mp_Column = column;
    if (!column) return;
    mo_Lit.add(column, mo_Look.mo_Attribute);
    // The story and building shown are the column's own.
    if (CKT_Model* building = model_of(column)) {
        mp_Building = building;
        mo_Building_Name = building->get_name();
    }
    if (CKT_Floor* story = story_of(column)) mo_Floor_Name = story->get_name();
    load_rows();
}

void CCmd3_Column_Cmd_Edit::load_rows() {
    mo_Name = mp_Column ? mp_Column->get_name() : CString();
    mp_Section = mp_Column ? mp_Column->get_pFrame_Section() : nullptr;
    md_Rotate = mp_Column ? mp_Column->get_rotate_degree() : 0.0;
}

long CCmd3_Column_Cmd_Edit::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("建構資訊");
    dlg_item_text("建物", mo_Building_Name, 0, 0);
    dlg_item_text("樓層", mo_Floor_Name, 0, 0);
    dlg_item_group("模型參數");
    dlg_item_text("名稱", mo_Name, 0, 1);
    member_input::section_row(this, "斷面", mp_Building, &mp_Section);
    dlg_item_double("旋轉角度", md_Rotate, 0.0, kMaxRotation, 1);
    ml_Id_Apply = dlg_item_button("修改", 1);
    dlg_item_group("屬性");
    mo_Look.edit_ui_simple(*this);
    dlg_item_expand();
    dlg_display();
    return 1;
}

bool CCmd3_Column_Cmd_Edit::apply() {
    if (!mp_Column) return false;
    CKT_Floor* story = story_of(mp_Column);
    if (!story) {
        refuse("NG: 沒有選到任何柱");
        return false;
    }
    // A name kept as it was is not checked again: a section alone may be
    // given to a column whose name came in from elsewhere.
    const bool renamed = mp_Column->get_name() != mo_Name;
    if (CString why = member_input::name_fault(mo_Name, "名稱"); renamed && !why.IsEmpty()) {
        refuse(why);
        return false;
    }
    // A story finds its columns by name: two of one name would be one.
    if (renamed && member_input::column_name_taken(*story, mo_Name, mp_Column)) {
        CString why;
        why.Format("NG: 名稱重複: %s %s", story->get_name().GetString(), mo_Name.GetString());
        refuse(why);
        return false;
    }
    // Column drawings find the columns they draw by name: renamed, a drawn
    // column would lose its drawing.
    if (renamed && mp_Column->search_DrawColumns()) {
        refuse("NG: 此柱已有柱配筋圖,不可更名");
        return false;
    }
    if (!std::isfinite(md_Rotate) || md_Rotate < 0.0 || md_Rotate > kMaxRotation) {
        refuse("NG: 旋轉角度須在 0 至 359.999 度之間");
        return false;
    }
    if (!mp_Section) {
        refuse("NG: 未選斷面");
        return false;
    }
    // A drawn column keeps the size its drawing has (its bars are laid in
    // it): another size is refused, as a rename is, while the drawing stands.
    if (mp_Section != mp_Column->get_pFrame_Section())
        if (CKT_DrawColumns* drawing = mp_Column->search_DrawColumns()) {
            const double w = drawing->get_dimension_w(), h = drawing->get_dimension_h();
            const double sw = mp_Section->get_Width(), sd = mp_Section->get_Depth();
            auto same = [](double a, double b) { return std::fabs(a - b) < 0.05; };
            if (w > 0 && h > 0 && !((same(w, sw) && same(h, sd)) || (same(w, sd) && same(h, sw)))) {
                CString why;
                why.Format("NG: 此柱已有柱配筋圖 (%gx%g), 不可改為斷面 %s (%gx%g): 請先刪除其柱配筋圖",
                           w, h, mp_Section->get_name().GetString(), sw, sd);
                refuse(why);
                return false;
            }
        }
    // The column's own look back before it changes; the highlight again after.
    mo_Lit.restore();
    if (renamed) {
        mp_Column->set_name(mo_Name);
        if (CRecord* owner = mp_Column->get_father()) owner->ren_child(mp_Column);
    }
    mp_Column->set_pFrame_Section(mp_Section);
    mp_Column->set_rotate_degree(md_Rotate);
    update_keeping_look(*mp_Column);
    // The beams framing in at the top, then at the foot, take the new
    // section into their net lengths.
    std::vector<CKT_Beam*> beams;
    mp_Column->inq_beams_connected(1, beams);
    mp_Column->inq_beams_connected(0, beams);
    for (CKT_Beam* beam : beams) beam->update();
    set_model_changed(1);
    mo_Lit.add(mp_Column, mo_Look.mo_Attribute);
    if (CRecord* owner = mp_Column->get_father()) owner->node_draw_name(nullptr);
    redraw_all_views(1);
    load_rows();
    DLG();
    return true;
}

long CCmd3_Column_Cmd_Edit::LBD(unsigned, double*) {
    auto* column = dynamic_cast<CKT_Column_RC*>(KTUI_pick_first(mp_Building, {RUNTIME_CLASS(CKT_Column_RC)}));
    // A pick on nothing, or on the column already edited, keeps it.
    if (!column || column == mp_Column) return KTUI_CMD_STAY;
    take(column);
    DLG();
    redraw_all_views(1);
    return KTUI_CMD_STAY;
}

long CCmd3_Column_Cmd_Edit::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridButton && id == ml_Id_Apply) {
        if (apply()) redraw_all_views(1);
        return 0;
    }
    if (mo_Look.on_grid_notify(*this, code, item)) mo_Lit.restyle(mo_Look.mo_Attribute);
    if (code == kGridValueChanged) redraw(1);
    return 0;
}

long CCmd3_Column_Cmd_Edit::MSM(unsigned, double*) { return 1; }

// "存檔" does not apply the edits: "修改" does.
long CCmd3_Column_Cmd_Edit::CBS() { return 1; }

long CCmd3_Column_Cmd_Edit::UNDO() { return 1; }

long CCmd3_Column_Cmd_Edit::ABORT() { return 0; }
