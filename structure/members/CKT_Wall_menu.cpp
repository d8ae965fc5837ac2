// A wall's joints from names and points, its thickness and type name, and
// its context menu.
#include "building_model_operations.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_JointCtl.h"
#include "CKT_Model.h"
#include "CKT_Shell_Section.h"
#include "CKT_Wall.h"
#include "CVORN_MenuItem.h"
#include "model_of.h"

// Zero for a missing section makes prepare_model build no solid.
double CKT_Wall::get_thickness() const {
    CKT_Shell_Section* section = get_Shell_Section();
    return section ? section->get_Thickness() : 0.0;
}

CString CKT_Wall::get_type_name() { return "wall"; }

// The joints are gathered in a local list and handed to the wall after the loop, so a point that
// gets no joint leaves the wall's present joints in place.
int CKT_Wall::setup_joints(const std::vector<CString>& names, const std::vector<MKT_Vector3d>& points) {
    auto* building = model_of(this);
    if (!building || names.size() < points.size()) return 0;
    std::vector<CKT_Joint*> joints;
    for (size_t i = 0; i < points.size(); ++i) {
        MKT_Vector3d p = points[i];
        CKT_Joint* joint = joint_search(*building, p, CKT_JointCtl::md_Tol_Coincidence, 0);
        if (!joint) {
            CString name = names[i];
            // Each try is formatted from names[i] again, so suffixes do not pile up: with J5 and
            // J5-1 taken the joint becomes J5-2.
            for (long k = 1; building->get_JPoints().search_name(name); ++k) name.Format("%s-%ld", names[i].GetString(), k);
            joint = joint_create(*building, name, p);
        }
        if (!joint) return 0;
        joints.push_back(joint);
    }
    set_joints(joints);
    return 1;
}

long CKT_Wall::Menuitem_append(CRBD_Manager*, std::vector<CVORN_MenuItem>& items) {
    auto* story = static_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    CRecord* father = get_father();
    CVORN_MenuItem item;
    // The last two numbers are the father's field count and the wall's field id, as in 12-3; no
    // story gives an empty name, no father a count of 0.
    item.mo_Label.Format("%s,%s, %ld-%ld", story ? story->get_name().GetString() : "", get_name().GetString(),
                         father ? father->get_fieldcount() : 0L, get_fieldid());
    // Menuitem_append1 decides whether a key gives an item; a key it refuses is left out.
    if (Menuitem_append1("NAME", item)) items.push_back(item);
    for (const char* key : {"SEPARATOR", "TreeNode_Expand2", "goTree", "visible.only", "invisible.only"}) {
        item.reset();
        if (Menuitem_append1(key, item)) items.push_back(item);
    }
    CVORN_MenuItem go("goFrame", "goFrame");
    go.mp_Owner = this;
    if (!get_frame()) go.mu_State |= CVORN_MenuItem::STATE_GREY;
    items.push_back(go);
    items.push_back(CVORN_MenuItem("del", "del2", "dlg.LineWidth=yes;"));
    items.push_back(CVORN_MenuItem("排序", "CRecords.sorting", "class=CKT_Beam"));
    return get_fieldid();
}

// A wall in no frame line answers 1 as well, with nothing scrolled; the command does not fall
// through to the area member.
long CKT_Wall::Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    if (item.mo_Command != "goFrame") return CKT_Member_Area::Menuitem_execute(item, selected);
    if (CKT_Frame* frame = get_frame()) frame->TreeNode_set_FirstVisible();
    return 1;
}

int CKT_Wall::Menuitem_runs_itself(const CString& command) {
    return command.CompareNoCase("goFrame") == 0 ? 1 : CKT_Member_Area::Menuitem_runs_itself(command);
}
