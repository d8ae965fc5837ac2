/*
 * Builds the label and icon a collection shows in the tree, reorders its items, and fills and runs
 * its context menu. Questions about the icon, the menu and its owner go to the father when there
 * is one. Menuitem_execute works on the item list or on the selected records, and passes commands
 * it does not know to CRecord. Sorting and reordering change mo_Record_List first and then rebuild
 * the tree nodes from it.
 */
#pragma once
// Bodies of CRecords: tree label, visibility icons, sorting and the context
// menu commands. Included by CRecords.h.
#include "CRecords_menu.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_MenuItem.h"
#include "collect_records.h"
#include "record_rules_guard.h"
#include "std_algorithm.h"
#include "string_helpers.h"

template <class T>
void CRecords<T>::get_name_display(CString& out) {
    out = get_name();
    if (mo_Record_List.empty()) {
        out += " 0";
        return;
    }
    std::vector<CRecord*> found;
    {
        // The guard lives only for this block, so it is gone before the label is put together.
        record_rules_guard guard(element_class(), SELECT_RECORD_COLLECT, 1);
        collect_records_by_rules_with_root(this, found);
    }
    unsigned long m = static_cast<unsigned long>(found.size());
    // The collector can return the collection itself as the first record, which must not count.
    // With 3 items and 8 records found, this one first, m is 7 and the label ends in " 3組(7)";
    // with 4 found, m equals n and it ends in " 3".
    if (!found.empty() && found.front() == this) --m;
    const auto n = static_cast<unsigned long>(mo_Record_List.size());
    if (n == m)
        out.AppendFormat(" %lu", n);
    else
        out.AppendFormat(" %lu組(%lu)", n, m);
}

template <class T>
void CRecords<T>::TreeNode_sort1(int ascending) {
    if (mo_Record_List.empty()) return;
    // std::sort is not stable, so items of equal name may change places. The name index maps to
    // records, not positions, and needs no update.
    if (ascending)
        std::sort(mo_Record_List.begin(), mo_Record_List.end(), CRecord_name_is_less);
    else
        std::sort(mo_Record_List.begin(), mo_Record_List.end(), CRecord_name_is_greater);
    // With neither flag set, the node to rebuild is the one get_node_father() gives; with none,
    // only the list order changes.
    CRecord* node = (get_TreeNodeType() & (TREENODE_EXPANDED1 | TREENODE_COLLAPSED1)) ? this : get_node_father();
    if (!node) return;
    node->TreeNode_delete_children();
    node->TreeNode_build_children();
}

template <class T>
int CRecords<T>::reorder(const std::vector<T>& order) {
    // Only a permutation of the present items is accepted; a refused order returns 0 and leaves
    // list and tree untouched.
    if (order.size() != mo_Record_List.size()) return 0;
    std::vector<T> have = mo_Record_List;
    std::vector<T> want = order;
    std::sort(have.begin(), have.end());
    std::sort(want.begin(), want.end());
    // For items a, b, c the order a, b, b fails the comparison. The adjacent test adds the case
    // where the list itself holds a record twice: a, a against a, a compares equal and is still
    // refused.
    if (have != want || std::adjacent_find(want.begin(), want.end()) != want.end()) return 0;
    mo_Record_List = order;
    CRecord* node = (get_TreeNodeType() & (TREENODE_EXPANDED1 | TREENODE_COLLAPSED1)) ? this : get_node_father();
    if (node) {
        node->TreeNode_delete_children();
        node->TreeNode_build_children();
    }
    return 1;
}

template <class T>
void CRecords<T>::get_bitmap_name(CRecord*, CString& out) {
    out = "CNodePattern";
}

template <class T>
void CRecords<T>::get_bitmap_name(CString& out) {
    if (get_father())
        get_father()->get_bitmap_name(this, out);
    else
        out = "CNodePattern";
}

// The father decides the collection's menu; a collection without one shows
// the record base's items.
template <class T>
long CRecords<T>::Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) {
    if (get_father()) return get_father()->Menuitem_child_append(manager, this, items);
    return CRecord::Menuitem_append(manager, items);
}

template <class T>
long CRecords<T>::Menuitem_append1(const char* name, CVORN_MenuItem& item) {
    // A null name is left to CRecord too, and must be tested before the CString is made from it.
    if (!name || CString(name) != "TreeNode_Expand") return CRecord::Menuitem_append1(name, item);
    item.mo_Label = TreeNode_expand_label(get_TreeNodeType());
    item.ml_ID = 0;
    item.mo_Command = "TreeNode_Expand";
    item.mu_State = mo_Record_List.empty() ? 1 : 0;
    item.mu_Shown = 1;
    item.mp_Record = this;
    item.mp_Owner = this;
    return 1;
}

template <class T>
long CRecords<T>::Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    const CString& command = item.mo_Command;
    const bool confirm = menu_item_confirms(item);

    if (command == "del") {
        if (selected.empty()) return 1;
        if (confirm) {
            CString question;
            // Three selected records, the first named A, give "delete A (num=3) ? (Y/N)".
            question.Format("delete %s", selected.front() ? selected.front()->get_name().GetString() : "");
            if (selected.size() > 1) question.AppendFormat(" (num=%lu)", static_cast<unsigned long>(selected.size()));
            question += " ? (Y/N)";
            if (menu_ask_yes_no(question) == IDNO) return 1;
        }
        // By serial: one deletion may take other selected records with it, or
        // the collection itself may be among them.
        std::vector<ULONGLONG> serials;
        for (CRecord* r : selected)
            if (r) serials.push_back(r->get_serial());
        // Read before the loop, since afterwards this object may be freed: no member may be
        // touched until find_live has found the serial again.
        const ULONGLONG own = get_serial();
        for (ULONGLONG serial : serials)
            if (CRecord* r = CRecord::find_live(serial)) CRecord::del_record(r);
        if (!CRecord::find_live(own)) return 1;
        redraw_window();
        TreeNode_inq_nearest()->node_draw_name(nullptr);
        return 1;
    }
    if (command == "del all" || command == "del visible") {
        const bool all = command == "del all";
        if (confirm) {
            CString question;
            if (all) {
                get_name_display(question);
                question += " items will be deleted? (Y/N)";
            } else {
                question = "delete visible? (Y/N)";
            }
            if (menu_ask_yes_no(question) != IDYES) return 1;
        }
        if (all)
            del_all_records();
        else
            del_records_by_visible(1);
        // Without a father, neither the notification nor this redraw takes place.
        if (get_father()) {
            get_father()->record_notify1(4, this);
            node_draw_name(nullptr);
            redraw_window();
        }
        return 1;
    }
    if (command == "toggle visible") {
        toggle_records_visible();
        return 1;
    }
    if (command == "sort") {
        TreeNode_SetRedraw(0);
        // Exactly "+" sorts ascending; any other argument sorts descending.
        TreeNode_sort1(item.mo_Arguments == "+" ? 1 : 0);
        TreeNode_SetRedraw(1);
        return 1;
    }
    if (command == "list") {
        // The command gets all items of the collection in place of the selection.
        std::vector<CRecord*> records;
        vector_A2B(mo_Record_List, records);
        return CRecord::Menuitem_execute(item, records);
    }
    if (command == "TreeNode_Expand") {
        for (CRecord* r : selected)
            if (r) r->TreeNode_toggle_expand();
        return 1;
    }
    return CRecord::Menuitem_execute(item, selected);
}

template <class T>
int CRecords<T>::Menuitem_is_owner() {
    return get_father() ? get_father()->Menuitem_child_is_owner(this) : CRecord::Menuitem_is_owner();
}

template <class A>
long vector_A2B(const std::vector<A*>& from, std::vector<CRecord*>& to) {
    to.clear();
    for (A* a : from) {
        // A null element, or one that is no CRecord, ends the conversion with an error report.
        // What came before it stays: a, null, c leaves only a and returns 1, so a result below
        // from.size() shows that it stopped early.
        CRecord* record = a ? dynamic_cast<CRecord*>(a) : nullptr;
        if (!record) {
            CString message;
            message.Format("NG: %s", "vector_A2B");
            CVORN_Diagnostics::sink().report(message, CVORN_Diagnostics::kError);
            break;
        }
        to.push_back(record);
    }
    return static_cast<long>(to.size());
}
