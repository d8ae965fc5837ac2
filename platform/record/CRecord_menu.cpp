// Context menus of records: the standard items and their commands.
#include <cstring>

#include "CKTUI_Manager.h"
#include "CRecord.h"
#include "CRecords_menu.h"
#include "CVORN_MenuItem.h"
#include "MessageService.h"
#include "string_table.h"

namespace {

constexpr const char* kPopupBegin = "menu.popup.begin=";

// Starts from a fresh item for each key; a key the record does not know adds no row.
void append_standard(CRecord* record, const char* key, std::vector<CVORN_MenuItem>& items) {
    CVORN_MenuItem item;
    if (record->Menuitem_append1(key, item)) items.push_back(item);
}

// The labels of the standard command items, as the menus show them.
const char* standard_label(const CString& key) {
    static const std::pair<const char*, const char*> labels[] = {
        {"goTree", "在模型樹中顯示"},   {"visible.only", "只顯示選取項"}, {"invisible.only", "隱藏選取項"},
        {"RENAME", "更名..."},          {"list", "列出內容"},             {"toggle visible", "切換顯示"},
        {"del visible", "刪除顯示的項目"},
    };
    for (const auto& [k, label] : labels)
        if (key == k) return label;
    return nullptr;
}

// Whether any field other than the record itself lies below it.
bool has_fields_below(CRecord* r) {
    const long n = r->get_fieldcount();
    for (long i = 0; i < n; ++i) {
        CRecord* f = r->get_field(i);
        if (f && f != r) return true;
    }
    return false;
}

// The records a command acts on: the selection, or the record itself.
std::vector<CRecord*> targets_of(CRecord* self, std::vector<CRecord*>& selected) {
    if (!selected.empty()) return selected;
    return {self};
}

}  // namespace

// The label names what a click will do, not the present state: an expanded node is offered
// collapsing. Empty when none of the four state bits is set.
CString CRecord::TreeNode_expand_label(long type) {
    if (type & TREENODE_EXPANDED1) return "收斂";
    if (type & TREENODE_COLLAPSED1) return "展開";
    if (type & TREENODE_EXPANDED2) return "收斂";
    if (type & TREENODE_COLLAPSED2) return "展開";
    return "";
}

// Swaps expanded for collapsed within the same kind (1 or 2), so toggling twice comes back to the
// first state. The type is assigned whole, which drops any other bits it held. A node with none of
// the four bits is left alone.
void CRecord::TreeNode_toggle_expand() {
    const long type = ml_TreeNodeType;
    if (type & TREENODE_EXPANDED1) {
        TreeNode_delete_children();
        ml_TreeNodeType = TREENODE_COLLAPSED1 | TREENODE_CONTAINER;
    } else if (type & TREENODE_COLLAPSED1) {
        // Set before the children are built, so code reached from the build already sees the node
        // as expanded.
        ml_TreeNodeType = TREENODE_EXPANDED1 | TREENODE_CONTAINER;
        TreeNode_build_children();
    } else if (type & TREENODE_EXPANDED2) {
        TreeNode_delete_children();
        ml_TreeNodeType = TREENODE_COLLAPSED2 | TREENODE_CONTAINER;
    } else if (type & TREENODE_COLLAPSED2) {
        ml_TreeNodeType = TREENODE_EXPANDED2 | TREENODE_CONTAINER;
        TreeNode_build_children();
    }
}

long CRecord::Menuitem_append(CRBD_Manager*, std::vector<CVORN_MenuItem>& items) {
    for (const char* key : {"NAME", "SEPARATOR", "TreeNode_Expand2", "goTree", "visible.only", "invisible.only"})
        append_standard(this, key, items);
    return 0;
}

long CRecord::Menuitem_child_append(CRBD_Manager*, CRecord* child, std::vector<CVORN_MenuItem>& items) {
    if (!child) return 0;
    // Asked of the child, so the items carry the child as mp_Record and Menuitem_execute acts on
    // it even when it runs on the father.
    for (const char* key : {"NAME", "SEPARATOR", "TreeNode_Expand2"}) append_standard(child, key, items);
    return 0;
}

long CRecord::Menuitem_append1(const char* key, CVORN_MenuItem& item) {
    if (!key) return 0;
    const CString k(key);
    // Set before the key is recognised, so item is changed even when the answer is 0.
    item.mp_Record = this;
    if (k == "NAME") {
        // A title: the label the caller prepared, else the name, else the
        // kind of record (never an empty row); nothing to run.
        if (item.mo_Label.IsEmpty()) item.mo_Label = mo_Name;
        if (item.mo_Label.IsEmpty()) item.mo_Label = get_type_name();
        item.mo_Command = "NAME";
        item.mu_State |= CVORN_MenuItem::STATE_GREY;
        return 1;
    }
    if (k == "SEPARATOR" || k == "menu.popup.end") {
        item.mo_Label.Empty();
        item.mo_Command = k;
        return 1;
    }
    // The text after the prefix becomes the title: "menu.popup.begin=View" gives the label "View"
    // and the bare command "menu.popup.begin", which is the form Menuitem_execute compares with.
    if (k.Left(static_cast<int>(std::strlen(kPopupBegin))) == kPopupBegin) {
        item.mo_Label = k.Mid(static_cast<int>(std::strlen(kPopupBegin)));
        item.mo_Command = "menu.popup.begin";
        return 1;
    }
    if (k == "TreeNode_Expand2") {
        // A node of no expandable kind is labelled for opening; a tree view
        // that knows the node's state relabels it.
        item.mo_Label = TreeNode_expand_label(ml_TreeNodeType);
        if (item.mo_Label.IsEmpty()) item.mo_Label = "展開";
        item.mo_Command = k;
        // The entry stays in the menu but greyed, with the reason, when there is nothing below to
        // open.
        if (!has_fields_below(this)) {
            item.mu_State |= CVORN_MenuItem::STATE_GREY;
            item.mo_Reason = "沒有可展開的子項";
        }
        item.mp_Owner = this;
        return 1;
    }
    if (k == "goTree" || k == "visible.only" || k == "invisible.only" || k == "RENAME" || k == "list" ||
        k == "toggle visible" || k == "del visible") {
        // Each key let through by the test above needs an entry in the standard_label table, which
        // answers null for others. A new key goes in both places, and in Menuitem_execute and
        // Menuitem_runs_itself.
        item.mo_Label = standard_label(k);
        item.mo_Command = k;
        item.mp_Owner = this;
        if ((k == "toggle visible" || k == "del visible") && !has_fields_below(this)) {
            item.mu_State |= CVORN_MenuItem::STATE_GREY;
            item.mo_Reason = "沒有子項";
        }
        return 1;
    }
    return 0;
}

// Answers 1 when the command is one of the standard ones, even if it had nothing to do, and 0 when
// it is unknown here. Commands on a single record act on subject, the record the item was made
// for; "toggle visible" and "del visible" work on this record's own fields and children.
long CRecord::Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    const CString& command = item.mo_Command;
    CRecord* subject = item.mp_Record ? item.mp_Record : this;

    if (command == "NAME" || command == "SEPARATOR" || command == "menu.popup.begin" || command == "menu.popup.end")
        return 1;
    if (command == "TreeNode_Expand2") {
        subject->TreeNode_toggle_expand();
        return 1;
    }
    if (command == "goTree") {
        subject->TreeNode_set_FirstVisible();
        subject->set_node_focus();
        return 1;
    }
    if (command == "visible.only") {
        // Shows the chosen records and hides the other fields of their fathers.
        const std::vector<CRecord*> shown = targets_of(subject, selected);
        // All hiding is done before any showing. With siblings A and B both chosen, hiding and
        // showing one record at a time would hide A again when B's turn came.
        for (CRecord* r : shown) {
            CRecord* father = r->get_father();
            if (!father) continue;
            const long n = father->get_fieldcount();
            for (long i = 0; i < n; ++i) {
                CRecord* sibling = father->get_field(i);
                if (sibling && sibling != father) sibling->set_visible(0, 1);
            }
        }
        for (CRecord* r : shown) r->set_visible(1, 1);
        redraw_window();
        return 1;
    }
    if (command == "invisible.only") {
        for (CRecord* r : targets_of(subject, selected)) r->set_visible(0, 1);
        redraw_window();
        return 1;
    }
    if (command == "RENAME") {
        const auto name = vorn::MessageService::get().ask_text("name", "RENAME", subject->get_name());
        // A cancelled question or an empty name leaves the record as it was; the command still
        // counts as handled.
        if (!name || name->empty()) return 1;
        subject->set_name(name->c_str());
        // Called after set_name: a father that indexes its children by name follows a rename only
        // through ren_child.
        if (CRecord* father = subject->get_father()) father->ren_child(subject);
        subject->node_draw_name(nullptr);
        return 1;
    }
    if (command == "list") {
        CString text;
        for (CRecord* r : selected)
            if (r) r->list_2_string(text);
        CKTUI_Manager::get()->KTUI_output_strings(text);
        return 1;
    }
    if (command == "toggle visible") {
        if (!has_fields_below(this)) return 1;
        for (long i = get_fieldcount() - 1; i >= 0; --i) {
            CRecord* f = get_field(i);
            // Fields without a tree node of their own keep their visibility.
            if (f && f != this && f->TreeNode_get_mmOwnNode()) f->set_visible(!f->is_visible(), 1);
        }
        node_draw_name(nullptr);
        redraw_window();
        return 1;
    }
    if (command == "del visible") {
        bool any = false;
        // Runs from the end so that a deletion does not shift the children still to be visited.
        for (size_t i = mo_Children.size(); i-- > 0;) {
            // Deleting one child may take others with it, so the index is checked against the
            // present size.
            if (i >= mo_Children.size()) continue;
            CRecord* c = mo_Children[i];
            // del_record stands left of the || on purpose: the other way round, the first success
            // would short-circuit and the remaining children would not be deleted. Only an
            // is_visible() of exactly 1 counts as shown.
            if (c->is_visible() == 1) any = del_record(c) || any;
        }
        if (any) {
            node_draw_name(nullptr);
            redraw_window();
        }
        return 1;
    }
    return 0;
}

int CRecord::get_RBD_files(std::vector<CString>& files) {
    files.clear();
    CString name;
    // Named after the run-time class, so a CRecordP answers "CRecordP.ini". A class without
    // run-time information of its own gets the name of its nearest base that has it.
    name.Format("%s.ini", GetRuntimeClass()->m_lpszClassName);
    files.push_back(name);
    return 1;
}

int CRecord::Menuitem_runs_itself(const CString& command) {
    // The same commands that Menuitem_execute above answers with 1; the two lists must be kept in
    // step.
    for (const char* key : {"NAME", "SEPARATOR", "menu.popup.begin", "menu.popup.end", "TreeNode_Expand2", "goTree",
                            "visible.only", "invisible.only", "RENAME", "list", "toggle visible", "del visible"})
        if (command == key) return 1;
    return 0;
}

int CRecord::Menuitem_is_owner() { return 1; }

int CRecord::Menuitem_child_is_owner(CRecord*) { return 0; }

// True only for an argument "confirm" whose value is exactly "yes"; a missing key or any other
// value means no question.
bool menu_item_confirms(const CVORN_MenuItem& item) {
    std::map<CString, CString> keys;
    string_2_table(item.mo_Arguments, keys, "=", ";");
    return keys.count("confirm") && keys["confirm"] == "yes";
}

int menu_ask_yes_no(const CString& question) { return vorn::MessageService::get().ask(question, MB_YESNO); }
