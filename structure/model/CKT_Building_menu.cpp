// The context menus of the building and of its children in the model tree,
// and the menu commands the building runs itself.
#include <algorithm>

#include "CFileDialog.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "building_model_operations.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Polyline.h"
#include "CKT_WorkingPlaneCtl.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_MenuCtl.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Error.h"
#include "CVORN_MenuItem.h"
#include "string_helpers.h"

namespace {

// A command item: label, command, arguments, the record that runs it (null:
// the menu machinery decides) and whether it is greyed.
CVORN_MenuItem command(const char* label, const char* name, CRecord* owner = nullptr, const char* arguments = "",
                       bool grey = false) {
    // Only the label, command and arguments go through the constructor; owner and grey state are
    // set afterwards. The grey bit is OR-ed in, so whatever other state bits the constructor set
    // stay as they are.
    CVORN_MenuItem item(label, name, arguments);
    item.mp_Owner = owner;
    if (grey) item.mu_State |= CVORN_MenuItem::STATE_GREY;
    return item;
}

// One of the record's standard items.
void standard(CRecord* record, const char* key, std::vector<CVORN_MenuItem>& items) {
    // The record fills the blank item for the key and says by its return value whether it belongs
    // in the menu. A null record or a refusal adds nothing, so callers can ask for a standard item
    // without testing first.
    CVORN_MenuItem item;
    if (record && record->Menuitem_append1(key, item)) items.push_back(item);
}

// A drawing controller's "清空" (greyed without sheets, run by the
// building after asking), then its own delete and show/hide items.
void emptying_items(CRecord* controller, const char* name, CRecord* owner, std::vector<CVORN_MenuItem>& items) {
    // Whether the item is greyed is settled here, while the menu is being built, from the
    // controller's content at that moment. The text "confirm=yes;" travels with the item as its
    // arguments and reaches the drawing part through Menuitem_execute.
    items.push_back(command("清空", name, owner, "confirm=yes;", controller->is_empty() != 0));
    standard(controller, "del visible", items);
    standard(controller, "toggle visible", items);
}

CVORN_MenuItem not_in_scenova(CVORN_MenuItem item) {
    // The item comes in by value, so the result of command() can be wrapped directly and the
    // changed copy is what goes into the list.
    CVORN_MenuItem::reset_bit_muRuningApp(item, "VORN_Scenova", 0);
    return item;
}

}  // namespace

// The building's own menu: a name line, a separator and the expand item, then three commands with
// no owner set. The result is 0 whatever was added.
long CKT_Building::Menuitem_append(CRBD_Manager*, std::vector<CVORN_MenuItem>& items) {
    CVORN_MenuItem item;
    // The label must be in place before the NAME request, because that request receives this same
    // item and decides whether it is shown.
    item.mo_Label.Format("Building:%s", get_name().GetString());
    if (Menuitem_append1("NAME", item)) items.push_back(item);
    standard(this, "SEPARATOR", items);
    standard(this, "TreeNode_Expand2", items);
    items.push_back(command("設定專案資料", "TALM.set.building.data"));
    items.push_back(command("提取外檔資訊", "TALM.access"));
    items.push_back(command("匯出QM文字檔", "export.to.qm"));
    return 0;
}

// Builds the menu of one child of the building. The child is recognised by its address against the
// building's own members, not by its class, so another record of the same class gets only the
// common head items. A null child adds nothing.
long CKT_Building::Menuitem_child_append(CRBD_Manager*, CRecord* child, std::vector<CVORN_MenuItem>& items) {
    if (!child) return 0;
    CVORN_MenuItem head;
    head.mo_Label.Format("%s", child->get_name().GetString());
    if (child->Menuitem_append1("NAME", head)) items.push_back(head);
    standard(child, "SEPARATOR", items);
    standard(child, "TreeNode_Expand2", items);

    if (child == &mo_Floors) {
        items.push_back(command("檢查桿件", "building.validate.member"));
        items.push_back(command("樓層參數", "EditStory"));
        items.push_back(command("樓層參數-文字檔", "TALM.floors.parameters.txt"));
    } else if (child == mp_DrawCtl_Beam.get()) {
        items.push_back(command("繪圖參數", "RC.DrawBeams.Edit.Parameters"));
        items.push_back(command("新增-配筋圖", "RC.DrawSheet_Beam.Create"));
        items.push_back(command("新增-連續梁", "RC.DrawBeams.Create"));
        items.push_back(command("重排配筋圖-1 改變梁跨間距", "RC.DrawSheet_Beam.ReNesting1"));
        items.push_back(command("重排配筋圖-2 依據繪圖參數", "RC.DrawSheet_Beam.ReNesting2"));
        items.push_back(command("輸出配筋圖-DWG", "RC.DrawBeams.export.DWG"));
        items.push_back(command("輸出配筋圖-EXCEL", "RC.DrawBeams.export.EXCEL"));
        items.push_back(command("匯入配筋圖", "RC.DrawBeams.Import"));
        items.push_back(command("檢查配筋資訊", "RC.DrawBeams.validate"));
        emptying_items(child, "CKT_DrawCtl_Beam.empty", this, items);
        // The relink entry is offered only at menu levels 1 and 2. It sits between the popup begin
        // and end items, so these three must stay together and in this order.
        const long level = CVORN_MenuCtl::get();
        if (level == 1 || level == 2) {
            standard(child, "menu.popup.begin=RD", items);
            items.push_back(command("重建模型跨與繪圖跨連結", "RD.CKT_DrawCtl_Beam.relink", this));
            standard(child, "menu.popup.end", items);
        }
    } else if (child == &mo_Frames) {
        items.push_back(command("構架編輯", "CKT_Frame.Edit"));
        standard(child, "toggle visible", items);
        // The owner is the building because the work is done in Menuitem_execute below, which goes
        // over all frames, whichever of them are visible now.
        items.push_back(command("單開有柱構架", "CKT_Frame.visible.with.column", this));
    } else if (child == mp_DrawCtl_Column.get()) {
        items.push_back(command("繪圖參數", "RC.DrawColumns.Edit.Parameters"));
        items.push_back(command("新增配筋圖", "RC.DrawSheet_Column.Create"));
        items.push_back(command("輸出配筋圖-DWG", "RC.DrawColumns.Export"));
        emptying_items(child, "CKT_DrawCtl_Column.empty", this, items);
    } else if (child == &mo_Joints) {
        standard(child, "TreeNode_Expand2", items);
        standard(child, "toggle visible", items);
        CVORN_MenuItem purge = command("purge", "CKT_Joint.purge", this);
        purge.mp_Record = &mo_Joints;
        items.push_back(purge);
    } else if (child == &mo_Else) {
        items.push_back(command("import Biaxial ply", "import Biaxial ply", this));
        items.push_back(not_in_scenova(command("import dwg file-1", "dwgi", nullptr, "node=new;")));
        items.push_back(not_in_scenova(command("import dwg file-2-分層存放", "dwgi", nullptr, "node=new;method=bylayer;")));
        items.push_back(command("export DWG", "export DWG", this));
        // Here the owner is the child record itself, so this command is not among those the
        // building lists as its own in Menuitem_runs_itself.
        items.push_back(command("清空", "del all", &mo_Else, "", mo_Else.is_empty() != 0));
    } else if (child == mp_WorkingPlaneCtl.get()) {
        items.push_back(not_in_scenova(command("新增工作平面", "wpi")));
        items.push_back(command("設定參數", "edit.parameters"));
    } else if (child == &mo_Frame_Sections) {
        items.push_back(not_in_scenova(command("新增斷面", "InputSectionFrame")));
        items.push_back(not_in_scenova(
            command("清空", "del all", &mo_Frame_Sections, "confirm=yes;", mo_Frame_Sections.is_empty() != 0)));
    }
    return 0;
}

int CKT_Building::Menuitem_child_is_owner(CRecord* child) { return child == &mo_Else ? 1 : 0; }

namespace {

// The points of one group of a biaxial ply file: each line split into
// numbers up to the first line that gives none; a line of five numbers is
// the point (fourth, fifth, third).
std::vector<MKT_Vector3d> biaxial_points(const std::vector<CString>& lines) {
    // A line "1 2 30 4 5" gives values[3]=4, values[4]=5 and values[2]=30, hence the point (4, 5,
    // 30). A line with some other count of numbers, such as a heading row of three, is passed over
    // and reading goes on; only a line without numbers ends the group.
    std::vector<MKT_Vector3d> points;
    for (const CString& line : lines) {
        std::vector<double> values;
        string_2_tokens(line, values, ", \t");
        if (values.empty()) break;
        if (values.size() == 5) points.emplace_back(values[3], values[4], values[2]);
    }
    return points;
}

// "import Biaxial ply": each group of more than one point becomes a 3-D
// polyline through its points in reverse order, polyline i filed under field
// i + 1 of the first field of the item's subject.
long import_biaxial_ply(CVORN_MenuItem& item) {
    // Cancelling the dialog and failing to read the file both return 1, the same as a finished
    // import, and leave the model untouched because no polyline exists yet.
    CFileDialog dialog(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST, "text files(*.txt)|*.txt|All Files (*.*)|*.*||");
    if (dialog.DoModal() != IDOK) return 1;
    std::vector<std::vector<CString>> groups;
    try {
        CVORN_Ctl_CStdioFile::read_groups(dialog.GetPathName(), "----------==========---(Ton)--===(T-M)==---(T-M)--",
                                          groups);
    } catch (const CString& e) {
        CVORN_Diagnostics::sink().report(e, CVORN_Diagnostics::kError);
        return 1;
    }
    // With no subject, or a subject without a first field, every usable group ends in the error
    // report below and nothing is created.
    CRecord* subject = item.mp_Record;
    CRecord* first = subject ? subject->get_field(0) : nullptr;
    long made = 0;
    for (const std::vector<CString>& group : groups) {
        std::vector<MKT_Vector3d> points = biaxial_points(group);
        // A group too short to draw does not use up a place. With groups of 5, 1 and 4 points, the
        // first goes to field 1 and the third to field 2.
        if (points.size() < 2) continue;
        std::reverse(points.begin(), points.end());
        CRecord* target = first ? first->get_field(made + 1) : nullptr;
        // Counted before the target is tested, so a missing field costs only its own polyline and
        // the later ones keep their numbers.
        ++made;
        if (!target) {
            // Nowhere to file it: reported, nothing half made.
            CVORN_Error::report("CKT_Building::Menuitem_execute", __LINE__, "NG: import Biaxial ply: no place for a ply");
            continue;
        }
        auto* ply = new CKT_Polyline;
        ply->init(3, points);
        // Once add_record accepts the polyline the model owns it; if it is refused, it still
        // belongs to this function and is freed here.
        if (!target->add_record(ply)) delete ply;
    }
    if (subject) subject->set_node_expand(0, 0);
    return 1;
}

}  // namespace

// Runs the commands the building handles and passes all others to CKT_Structure. The names tested
// here must match those in Menuitem_runs_itself and those given to the items above, since the
// strings are the only link between them.
long CKT_Building::Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    if (item.mo_Command == "import Biaxial ply") return import_biaxial_ply(item);
    if (item.mo_Command == "CKT_Frame.visible.with.column") {
        for (CKT_Frame* frame : mo_Frames.get_list()) {
            std::vector<CKT_Column*> columns;
            frame->get_columns(columns);
            // Each frame is set one way or the other: those with at least one column are shown and
            // those with none are hidden, so the result does not depend on what was visible
            // before.
            frame->set_visible(columns.empty() ? 0 : 1, 1);
        }
        return 1;
    }
    if (item.mo_Command == "CKT_Joint.purge") {
        CString text;
        // The purge happens while the message is being formatted, so the redraw further down
        // already sees the model without the deleted joints.
        text.Format("共刪除%ld節點", joint_purge(*this));
        CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kInfo);
        CKTUI_Manager::get()->call_UIM_CMD("redraw");
        return 1;
    }
    if (item.mo_Command == "CKT_DrawCtl_Beam.empty" || item.mo_Command == "CKT_DrawCtl_Column.empty" ||
        item.mo_Command == "RD.CKT_DrawCtl_Beam.relink")
        return CKT_Drawing_Part::get().Menuitem_execute(*this, item.mo_Command, item.mo_Arguments);
    return CKT_Structure::Menuitem_execute(item, selected);
}

int CKT_Building::Menuitem_runs_itself(const CString& command) {
    // The same six names that Menuitem_execute handles; a command added there has to be added here
    // too.
    for (const char* own : {"import Biaxial ply", "CKT_Frame.visible.with.column", "CKT_Joint.purge",
                            "CKT_DrawCtl_Beam.empty", "CKT_DrawCtl_Column.empty", "RD.CKT_DrawCtl_Beam.relink"})
        if (command == own) return 1;
    return CKT_Structure::Menuitem_runs_itself(command);
}
