// The context menus of RC and steel columns and of RC braces, and their
// "goFrame" command, which shows the frame lines the member lies in and
// hides the others.
#include <algorithm>

#include "CKT_Brace_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_ST.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Model.h"
#include "CVORN_MenuItem.h"
#include "model_of.h"

namespace {

// The items are built in one reused item, as the record library does: an
// item whose argument text is not set keeps the previous item's.
class MenuBuilder {
public:
    MenuBuilder(CKT_Member_Line& member, std::vector<CVORN_MenuItem>& items) : m_column(member), m_items(items) {}

    void title(const CString& member_text) {
        CKT_Floor* story = static_cast<CKT_Floor*>(m_column.get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        CRecord* father = m_column.get_father();
        m_item.mo_Label.Format("%s,%s, %ld-%ld, %s,L=%.0lf", story ? story->get_name().GetString() : "",
                               member_text.GetString(), father ? father->get_fieldcount() : 0L,
                               m_column.get_fieldid(), m_column.get_dimension().GetString(),
                               m_column.inq_c2c_length());
        standard("NAME");
    }
    void standard(const char* key) {
        // A grey entry before (an expand with nothing to open) does not
        // grey the next.
        m_item.mu_State = 0;
        m_item.mo_Reason.Empty();
        if (m_column.Menuitem_append1(key, m_item)) m_items.push_back(m_item);
    }
    // A command item; arguments null keeps the previous item's.
    void command(const char* name, const char* label, const char* arguments, CRecord* target = nullptr,
                 bool grey = false, const char* reason = "") {
        m_item.mo_Command = name;
        m_item.mo_Reason = grey ? reason : "";
        m_item.mo_Label = label;
        if (arguments) m_item.mo_Arguments = arguments;
        m_item.mu_State = grey ? static_cast<DWORD>(CVORN_MenuItem::STATE_GREY) : DWORD{0};
        m_item.mu_Shown = 1;
        m_item.mp_Record = target;
        m_item.mp_Owner = nullptr;
        m_items.push_back(m_item);
    }
    // The head: title, separator, expand and list.
    void head(const CString& member_text) {
        title(member_text);
        for (const char* key : {"SEPARATOR", "TreeNode_Expand2", "list"}) standard(key);
    }
    // The tail: tree items, "goFrame" (grey outside every frame line), "del".
    void tail() {
        for (const char* key : {"goTree", "visible.only", "invisible.only"}) standard(key);
        std::vector<CKT_Frame*> frames;
        m_column.get_frames(frames);
        command("goFrame", "goFrame", "", &m_column, frames.empty(), "不在任何構架線上");
        command("del2", "del", "dlg.LineWidth=yes;");
    }

private:
    CKT_Member_Line& m_column;
    std::vector<CVORN_MenuItem>& m_items;
    CVORN_MenuItem m_item;
};

// "goFrame" of columns and braces: the member's frame lines shown (with the
// records above them), every other line of the building hidden.
long go_frame_of(CKT_Member_Line& member, CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    if (item.mo_Command != "goFrame") return member.CKT_Member_Line::Menuitem_execute(item, selected);
    std::vector<CKT_Frame*> mine;
    member.get_frames(mine);
    auto* building = model_of(member);
    bool changed = false;
    if (building) {
        for (CKT_Frame* frame : building->get_Frames().get_list()) {
            if (std::find(mine.begin(), mine.end(), frame) == mine.end()) {
                if (frame->get_mmVisible()) changed = true;
                frame->set_visible(0, 0);
                continue;
            }
            for (CRecord* r = frame; r; r = r->get_father()) {
                if (r->get_mmVisible()) continue;
                changed = true;
                r->set_visible(1, r == frame ? 1 : 0);
            }
        }
    }
    if (changed) member.redraw_window();
    if (!mine.empty() && mine.front()) mine.front()->TreeNode_set_FirstVisible();
    return 1;
}

}  // namespace

long CKT_Column_RC::Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) {
    MenuBuilder menu(*this, items);
    menu.head(get_Display_Name()->get_string());
    menu.command("Design_ColumnRC", "單柱設計", nullptr);
    menu.command("CKT_DrawColumns.edit.rebar", "更改配筋-1", "");
    menu.command("RC.Column.Edit", "更改模型(名稱、斷面、旋轉)", "");
    menu.command("talm.read.forces", "檢視內力", "");
    menu.tail();
    CKT_Member_Line::Menuitem_append(manager, items);
    return get_fieldid();
}

long CKT_Column_ST::Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) {
    MenuBuilder menu(*this, items);
    menu.head(get_name());
    menu.command("talm.read.forces", "檢視內力", "");
    menu.tail();
    CKT_Member_Line::Menuitem_append(manager, items);
    return get_fieldid();
}

long CKT_Column::go_frame(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    return go_frame_of(*this, item, selected);
}

long CKT_Column_RC::Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    return go_frame(item, selected);
}

long CKT_Column_ST::Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    return go_frame(item, selected);
}

long CKT_Brace_RC::Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) {
    MenuBuilder menu(*this, items);
    menu.head(get_Display_Name()->get_string());
    menu.command("Design_ColumnRC", "單柱設計", nullptr);
    menu.command("talm.read.forces", "檢視內力", "");
    menu.tail();
    CKT_Member_Line::Menuitem_append(manager, items);
    return get_fieldid();
}

long CKT_Brace_RC::Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    return go_frame_of(*this, item, selected);
}
