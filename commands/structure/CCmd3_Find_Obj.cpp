/*
 * Runs a panel on which the user picks a story, a kind and a member, then shows that story alone
 * and moves the view to the member. Both entry points lead to start, which collects the stories,
 * reads the stored choices and opens the panel. The lists put the user's choices straight into the
 * index fields, so OnGridNotify and find read those fields and ask no control. A new story or kind
 * rebuilds the member list. The destructor stores the choices for the next run.
 */
#include "CCmd3_Find_Obj.h"

#include <algorithm>
#include <utility>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Group.h"
#include "CKT_Model.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "model_of.h"
#include "string_helpers.h"

IMPLEMENT_DYNCREATE(CCmd3_Find_Obj, CCmd3)

namespace {

constexpr const char* kSection = "Dlg_Find_Obj";
// The notices to the caller: the member found (highlight), the panel closed.
constexpr WPARAM kFound = 0x120001;
constexpr WPARAM kClosed = 0x120000;
constexpr WPARAM kDialogClosed = 0x100000;

// A key not in the profile reads as 1, which is both the default text and the preset value.
long read_index(const char* key) {
    long value = 1;
    ini_read(kSection, key, "1", nullptr, "%ld", &value);
    return value;
}

// Negative indexes are all stored as -1, the value ml_Obj has when the member list is empty.
void write_index(const char* key, long value) { ini_write(kSection, key, nullptr, "%ld", value < 0 ? -1L : value); }

// Pairs each member's sort text with its bare name: beam B5 of group G1 gives "G1,B5" and "B5",
// one without a group "-,B5" and "B5". Null slots are skipped.
template <class T>
void add_entries(const std::vector<T*>& members, std::vector<std::pair<CString, CString>>& entries) {
    for (T* m : members) {
        if (!m) continue;
        const CKT_Group* group = m->get_mpGroup();
        CString entry = group ? group->get_name() : CString("-");
        entry += "," + m->get_name();
        entries.emplace_back(entry, m->get_name());
    }
}

}  // namespace

// The order of these texts is part of the logic. ml_Type indexes mo_Kinds, selects the list in
// member_names and is cast to ENUM_MEMBER in find; ml_Show selects the branch in find. Moving a
// text means changing those places too.
CCmd3_Find_Obj::CCmd3_Find_Obj() : mo_Kinds{"COLUMN", "BEAM", "BRACE"}, mo_Shows{"Fit-Window", "Cen-Window", "No"} {}

// A refused start leaves the index fields unread, and saving them would overwrite the profile with
// the constructor's values; mb_Started prevents that.
CCmd3_Find_Obj::~CCmd3_Find_Obj() {
    if (mb_Started) profile_save();
}

long CCmd3_Find_Obj::start_story(long stored, long stories) {
    // With 5 stories a stored 2 stays 2, while 4, 9 and -1 give 4, since -1 is a huge number once
    // unsigned. The limit holds only for at least one story, which start makes sure of.
    long index = static_cast<unsigned long>(stored) < static_cast<unsigned long>(stories - 1) ? stored : stories - 1;
    return index <= 0 ? 0 : index;
}

// A kind outside 0 to 2 matches no line below and gives an empty list.
std::vector<CString> CCmd3_Find_Obj::member_names(CKT_Floor& story, long kind) {
    std::vector<std::pair<CString, CString>> entries;
    if (kind == 0) add_entries(story.get_Columns().get_list(), entries);
    if (kind == 1) add_entries(story.get_Beams().get_list(), entries);
    if (kind == 2) add_entries(story.get_Braces().get_list(), entries);
    // By the entry's bytes, as the list has always sorted them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first.str() < b.first.str(); });
    // Only the names are handed out. Members with equal entries are still in the story's order,
    // because the sort is stable.
    std::vector<CString> names;
    names.reserve(entries.size());
    for (const auto& e : entries) names.push_back(e.second);
    return names;
}

long CCmd3_Find_Obj::DoCmd() { return start(nullptr); }

long CCmd3_Find_Obj::DoCmd_by_args(char* args) {
    const CKTUI_Messenger& msg = get_KTUI_Messenger();
    std::vector<CString> words;
    string_2_tokens(args ? args : "", words, " ");
    // Objects without a word are the one call refused. Words without objects start the panel with
    // no caller, and what the words say is not used.
    if (words.empty() && msg.mo_Objects.empty()) return start(nullptr);
    if (words.empty()) {
        AfxMessageBox(vorn_format("NG: %s %s", "CCmd3_Find_Obj::DoCmd_by_args", args ? args : "").c_str());
        return KTUI_CMD_FAILED;
    }
    // The calling command is the first argument object.
    return start(msg.mo_Objects.empty() ? nullptr : dynamic_cast<CCmd*>(msg.mo_Objects.front()));
}

long CCmd3_Find_Obj::start(CCmd* caller) {
    set_model_changed(0);
    mp_Building = model_of_database(get_database());
    if (!mp_Building || mp_Building->get_Floors().get_count() == 0) {
        AfxMessageBox("無樓層資料");
        return KTUI_CMD_FINISHED;
    }
    mp_Caller = caller;
    mo_Stories.clear();
    // This list leaves out the base, so it can be empty although the count above was not 0.
    mp_Building->get_FloorVector_No_Dummy_Base(mo_Stories);
    if (mo_Stories.empty()) {
        AfxMessageBox("無樓層資料");
        return KTUI_CMD_FINISHED;
    }
    mo_StoryNames.clear();
    for (CKT_Floor* s : mo_Stories) mo_StoryNames.push_back(s->get_name());
    ml_Floor = start_story(read_index("FloorLoc"), static_cast<long>(mo_Stories.size()));
    ml_Type = read_index("TypeLoc");
    if (ml_Type < 0 || ml_Type > 2) ml_Type = 1;
    ml_Show = read_index("ShowLoc");
    if (ml_Show <= 0 || ml_Show > 2) ml_Show = 1;
    fill_members();
    mb_Started = true;
    DLG();
    return KTUI_CMD_STAY;
}

// Must run after each change of ml_Floor or ml_Type, because the names and ml_Obj belong to that
// pair. The choice goes back to the first member, or to -1 when there is none.
void CCmd3_Find_Obj::fill_members() {
    mo_Members.clear();
    if (ml_Floor >= 0 && ml_Floor < static_cast<long>(mo_Stories.size()))
        mo_Members = member_names(*mo_Stories[static_cast<size_t>(ml_Floor)], ml_Type);
    ml_Obj = mo_Members.empty() ? -1 : 0;
}

long CCmd3_Find_Obj::DLG() {
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonLeave, "關閉", 1);
    dlg_item_group("尋找物件");
    ml_Id_Floor = dlg_item_combo("樓層", mo_StoryNames, ml_Floor, 1);
    ml_Id_Type = dlg_item_combo("類別", mo_Kinds, ml_Type, 1);
    ml_Id_Obj = dlg_item_combo("物件", mo_Members, ml_Obj, 1);
    dlg_item_combo("顯示", mo_Shows, ml_Show, 1);
    ml_Id_Find = dlg_item_button("尋找", 1);
    dlg_display();
    return 1;
}

long CCmd3_Find_Obj::OnGridNotify(unsigned long long code, long long item) {
    if (code == kGridChoiceChanged && (item == ml_Id_Floor || item == ml_Id_Type)) {
        // A story or kind chosen: the member list anew.
        fill_members();
        DLG();
        return 0;
    }
    if (code == kGridButton && item == ml_Id_Find) find();
    return 0;
}

// Looks the member up before touching the view, so a failed lookup leaves the display as it was.
// With an empty list (ml_Obj is -1) the lookup is skipped: the story is still shown and titled,
// then "none" is said and 0 returned.
long CCmd3_Find_Obj::find() {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    if (ml_Floor < 0 || ml_Floor >= static_cast<long>(mo_Stories.size())) return 0;
    CKT_Floor* story = mo_Stories[static_cast<size_t>(ml_Floor)];
    CKT_Member_Line* member = nullptr;
    if (ml_Obj >= 0 && ml_Obj < static_cast<long>(mo_Members.size())) {
        const CString& name = mo_Members[static_cast<size_t>(ml_Obj)];
        // A name the entries cannot carry, or a member no longer there: no
        // member is used, and nothing changes.
        if (name.Find(',') >= 0 || !(member = story->get_member(static_cast<ENUM_MEMBER>(ml_Type), name))) {
            AfxMessageBox("none");
            return 0;
        }
    }
    // Only the chosen story shown, no frame line.
    for (size_t i = 0; i < mo_Stories.size(); ++i) mo_Stories[i]->set_visible(static_cast<long>(i) == ml_Floor, 1);
    mp_Building->get_Frames().set_visible(0, 1);
    ui->call_UIM_CMD(CString("title ") + story->get_name());
    if (!member) {
        AfxMessageBox("none");
        return 0;
    }
    if (ml_Show == 0)
        ui->run_command(vorn_format("view.adjust %ld 0.7", 4L).c_str(), {member});
    else if (ml_Show == 1)
        ui->run_command(vorn_format("view.adjust %ld", 3L).c_str(), {member});
    else
        ui->call_UIM_CMD("redraw 1 all");
    // The pointer passes through CObject* before it becomes an LPARAM, so a receiver must cast it
    // back to CObject* first and only then to the member type.
    if (mp_Caller) ui->send_notify(kFound, reinterpret_cast<LPARAM>(static_cast<CObject*>(member)));
    return 1;
}

// The caller hears of the closing before the base class handles the button. Without a caller, or
// for another button, only the base class acts.
long CCmd3_Find_Obj::dlg_on_button(long id) {
    if (id == kButtonLeave && mp_Caller) {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->send_notify(kClosed, 0);
        ui->post_notify(kDialogClosed, reinterpret_cast<LPARAM>(static_cast<CObject*>(this)));
    }
    return CCmd3::dlg_on_button(id);
}

void CCmd3_Find_Obj::profile_save() {
    write_index("FloorLoc", ml_Floor);
    write_index("TypeLoc", ml_Type);
    write_index("ObjLoc", ml_Obj);
    write_index("ShowLoc", ml_Show);
}
