/*
 * Keeps one dialog open in which sections are added one after another. The constructor loads the
 * last sizes, finds the building and takes its first material; DLG then builds the rows for the
 * current shape and keeps their ids, by which OnGridNotify tells an add from a change of shape or
 * size. The proposed name is recomputed on each such change, and add_section works from the
 * members the rows show. The sizes go back to the profile when the command is destroyed, whether
 * or not a section was added.
 */
#include "CCmd3Input_Frame_Section.h"

#include <cmath>

#include "CKTUI_Manager.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CKT_Model.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "model_of.h"
#include "structure_command_helpers.h"

IMPLEMENT_DYNCREATE(CCmd3Input_Frame_Section, CCmd3)

namespace {

constexpr const char* kSection = "CCmd3Input_Frame_Section";
// Tree node type of a section added here.
constexpr long kTreeNodeSection = 0x4000;

// The first building among the children of record, depth first in field
// order; record itself is not looked at.
CKT_Model* building_below(CRecord* record, int depth) {
    // The depth limit ends the descent when records refer back to each other; the test in the loop
    // catches only a record that lists itself.
    if (!record || depth > 64) return nullptr;
    for (long i = 0; i < record->get_fieldcount(); ++i) {
        CRecord* child = record->get_field(i);
        if (!child || child == record) continue;
        if (auto* model = dynamic_cast<CKT_Model*>(child)) return model;
        if (CKT_Model* found = building_below(child, depth + 1)) return found;
    }
    return nullptr;
}

// Both tests are needed: infinity is greater than zero, and only isfinite turns it away.
bool usable_size(double value) { return std::isfinite(value) && value > 0.0; }

// Shown in a box, said in the output with the detail; a script's statement
// fails with it (talm exits 1).
void refuse(const char* box, const CString& detail) {
    AfxMessageBox(box, MB_OK);
    CKTUI_Manager::get()->report_error(detail);
    vorn::DialogDriver::refuse_statement(detail.str());
}

}  // namespace

CCmd3Input_Frame_Section::CCmd3Input_Frame_Section() {
    dlg_expand_groups_set(1);
    profile_io(0);
    mo_Shapes = {"矩形", "圓形"};
    ml_Shape = 0;
    mp_Building = find_building();
    if (mp_Building && mp_Building->get_Materials().get_count() > 0)
        mp_Material = mp_Building->get_Materials().get_at(0);
}

CCmd3Input_Frame_Section::~CCmd3Input_Frame_Section() { profile_io(1); }

CKT_Model* CCmd3Input_Frame_Section::find_building() {
    CObject* database = get_database();
    if (CKT_Model* model = model_of_database(database)) return model;
    return building_below(dynamic_cast<CRecord*>(database), 0);
}

// The key "circle.md_Radius" holds the diameter, in both directions. Halving on one side only
// would change the circle from run to run. Writing rounds: a width of 12.3456 comes back as
// 12.346.
void CCmd3Input_Frame_Section::profile_io(long io) {
    if (io == 0) {
        ini_readPt(kSection, "rect.mo_Dimension", mo_Dimension, 2, "50.,50.");
        ini_read(kSection, "circle.md_Radius", "50.", nullptr, "%lf", &md_Diameter);
    } else {
        ini_writePt(kSection, "rect.mo_Dimension", mo_Dimension, 2, "%.3lf");
        ini_write(kSection, "circle.md_Radius", nullptr, "%.5lf", md_Diameter);
    }
}

// Sizes are rounded to whole numbers in the name only: 50 by 60 gives RECT50x60, and diameters
// 60.2 and 60.4 both give CIRC60, so the second needs an edited name before it can be added.
CString CCmd3Input_Frame_Section::proposed_name() const {
    CString name;
    if (ml_Shape == 0)
        name.Format("RECT%0.lfx%0.lf", mo_Dimension[0], mo_Dimension[1]);
    else
        name.Format("CIRC%0.lf", md_Diameter);
    return name;
}

// Overwrites a name the engineer typed, so a name of one's own has to be entered after the shape
// and size.
void CCmd3Input_Frame_Section::update_display_name() {
    mo_Display_Name = proposed_name();
    dlg_updateControl_Item(&mo_Display_Name);
}

long CCmd3Input_Frame_Section::DoCmd() {
    DoCmd_by_args(nullptr);
    return KTUI_CMD_STAY;
}

long CCmd3Input_Frame_Section::DoCmd_by_args(char*) {
    set_model_changed(0);
    update_display_name();
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3Input_Frame_Section::DLG() {
    // The size row depends on the shape, so a dialog already built is destroyed and made anew.
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "確定", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("參數");
    ml_Id_Add = dlg_item_button("新增", 1);
    dlg_item_text("顯示名稱", mo_Display_Name, 0, 1);
    ml_Id_Shape = dlg_item_combo("形狀", mo_Shapes, ml_Shape, 1);
    std::vector<CRecord*> materials;
    if (mp_Building)
        for (CKT_Material* m : mp_Building->get_Materials().get_list()) materials.push_back(m);
    // The row puts the chosen record straight into mp_Material through a CRecord pointer. This
    // holds only while CRecord lies at the very start of a CKT_Material.
    dlg_item_records(this, "材料", materials, reinterpret_cast<CRecord**>(&mp_Material), 1);
    // Only one of the two size rows exists at a time; the other id stays -1, and OnGridNotify asks
    // for id >= 0 so that an unknown item cannot match it.
    ml_Id_Size = -1;
    ml_Id_Diameter = -1;
    if (ml_Shape == 0)
        ml_Id_Size = dlg_item_point("尺寸", mo_Dimension, "%lf, %lf", 0, 1);
    else
        ml_Id_Diameter = dlg_item_double("直徑", md_Diameter, 0.0, 1000.0, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3Input_Frame_Section::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridButton && id == ml_Id_Add) {
        add_section();
    } else if (code == kGridChoiceChanged && id == ml_Id_Shape) {
        update_display_name();
        DLG();
    } else if (code == kGridValueChanged && id >= 0 && (id == ml_Id_Size || id == ml_Id_Diameter)) {
        update_display_name();
    }
    return 0;
}

// Everything that can be refused beforehand is checked before the section is created, so those
// exits have nothing to release.
long CCmd3Input_Frame_Section::add_section() {
    if (!mp_Building) {
        refuse("NG: 無建物", "NG: 無建物: no building to add the section to");
        return 0;
    }
    const bool circle = ml_Shape == 1;
    // The row is the diameter; the section keeps the radius.
    const double radius = md_Diameter / 2.0;
    if (circle ? !usable_size(md_Diameter) : !(usable_size(mo_Dimension[0]) && usable_size(mo_Dimension[1]))) {
        CString text;
        if (circle)
            text.Format("NG: 尺寸: diameter %g", md_Diameter);
        else
            text.Format("NG: 尺寸: %g x %g", mo_Dimension[0], mo_Dimension[1]);
        refuse("NG: 尺寸", text);
        return 0;
    }
    // Each existing section is tested for its name first, then its size. Sizes must be exactly
    // equal and in the same order: 50 by 60 does not match 60 by 50. Every section of the same
    // size asks its own question, and one "no" ends the add.
    for (CKT_Frame_Section* section : mp_Building->get_Frame_Sections().get_list()) {
        if (!section) continue;
        if (section->get_name() == mo_Display_Name) {
            refuse("斷面名稱重複，請修改後再新增", CString("斷面名稱重複，請修改後再新增: ") + mo_Display_Name);
            return 0;
        }
        bool same = false;
        if (circle) {
            if (auto* c = dynamic_cast<CKT_Frame_Section_Circle*>(section)) same = c->get_radius() == radius;
        } else if (auto* r = dynamic_cast<CKT_Frame_Section_Rectangle*>(section)) {
            same = r->get_Width() == mo_Dimension[0] && r->get_Depth() == mo_Dimension[1];
        }
        if (!same) continue;
        CString question;
        question.Format("已存在同尺寸斷面: %s\n是否要繼續新增?", section->get_name().GetString());
        if (AfxMessageBox(question, MB_YESNO) == IDNO) return 0;
    }

    CKT_Frame_Section* section = nullptr;
    if (circle)
        section = new CKT_Frame_Section_Circle(radius);
    else
        section = new CKT_Frame_Section_Rectangle(mo_Dimension[0], mo_Dimension[1]);
    CString name = mo_Display_Name;
    // The fallback name comes from the section itself, so it can be formed only after the section
    // is created.
    if (name.IsEmpty()) name = section->get_shape() + section->get_dimension();
    section->set_name(name);
    section->create_section_curve();
    section->set_pMaterial(mp_Material);
    section->set_TreeNodeType(kTreeNodeSection);
    // The building files it among its frame sections.
    if (!static_cast<CRecord*>(mp_Building)->add_record(section)) {
        // A section the building did not take still belongs to this method; once taken, it must
        // not be deleted here.
        delete section;
        refuse("NG: 斷面未加入", "NG: 斷面未加入: the building did not take the section");
        return 0;
    }
    // The father is known only after the building has filed the section; its tree node is rebuilt
    // so that the new section appears.
    if (CRecord* father = section->get_father()) {
        father->node_draw_name(nullptr);
        father->TreeNode_build_children();
    }
    set_model_changed(1);
    CString text;
    text.Format("新增一斷面: %s", section->get_name().GetString());
    AfxMessageBox(text, MB_OK);
    return 1;
}
