/*
 * Holds two panel commands on the model's frames: one changes their order, the other turns them
 * round. The first rearranges only its own list, mo_Entries, with each move noted in mo_Moves, and
 * CBS alone brings the order into the model after checking that the frames kept their members. The
 * second turns a frame in the model at once and notes each pick in mo_Reversed. Its CBS therefore
 * just forgets that list, while UNDO and ABORT turn the frames back.
 */
#include "CCmd3_Frame_Order.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Brace.h"
#include "CKT_Column.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Group_Beam.h"
#include "CKT_Model.h"
#include "CKT_Wall.h"
#include "DialogDriver.h"
#include "KTUI_pick.h"
#include "KTUI_selection.h"
#include "MessageService.h"
#include "command_args.h"
#include "dialog_codes.h"

IMPLEMENT_DYNCREATE(CCmd3_Frame_Order, CCmd3)
IMPLEMENT_DYNCREATE(CCmd3_Frame_Orient, CCmd3)

namespace {

constexpr const char* kSelectFrame = "Select a frame to move !";

// Declares the one argument of the orientation command; DoCmd_by_args asks for it by this same
// name, "picks".
const vorn::ArgTable kOrientArgs("CCmd3_Frame_Orient",
                                 {{.name = "picks",
                                   .type = vorn::ArgType::Names,
                                   .help = "frames picked one after another, as left clicks on them"}});

// A frame's members, for the check that a save leaves every frame whole.
std::vector<CRecord*> members_of(CKT_Frame& frame) {
    std::vector<CKT_Column*> columns;
    std::vector<CKT_Beam*> beams;
    std::vector<CKT_Brace*> braces;
    std::vector<CKT_Wall*> walls;
    frame.get_members(columns, beams, braces, walls);
    // The kinds are joined in one fixed order, so that two lists taken from an unchanged frame
    // compare equal with == in CBS.
    std::vector<CRecord*> out;
    out.insert(out.end(), columns.begin(), columns.end());
    out.insert(out.end(), beams.begin(), beams.end());
    out.insert(out.end(), braces.begin(), braces.end());
    out.insert(out.end(), walls.begin(), walls.end());
    return out;
}

// A null floor frame, or one without a story, gives an empty name, so the caption needs no checks
// of its own.
CString story_name(CKT_FloorFrame* floor_frame) {
    CKT_Floor* story = floor_frame ? floor_frame->get_mpFloor() : nullptr;
    return story ? story->get_name() : CString();
}

// The live frames of the selection.
std::vector<CKT_Frame*> selected_frames() {
    // A selected item counts only if its serial still finds a live record and that record is the
    // same object. A pointer to a deleted record is thus dropped without being used.
    std::vector<CKT_Frame*> out;
    for (const KTUI_selected& s : KTUI_selection())
        if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object)
            if (auto* f = dynamic_cast<CKT_Frame*>(r)) out.push_back(f);
    return out;
}

// The returned code suits the command entries. CBS answers 0 or 1, so it ignores the code and
// returns 0 itself.
long refuse(const CString& why) {
    AfxMessageBox(why.GetString(), MB_OK);
    CKTUI_Manager::get()->report_error(why);
    vorn::DialogDriver::refuse_statement(why.str());
    return KTUI_CMD_FAILED;
}

}  // namespace

// ---- frame order -------------------------------------------------------------

CCmd3_Frame_Order::CCmd3_Frame_Order() { mp_Building = dynamic_cast<CKT_Model*>(get_database()); }

long CCmd3_Frame_Order::DoCmd_by_args(char*) { return DoCmd(); }

long CCmd3_Frame_Order::DoCmd() {
    set_model_changed(0);
    // Moves left from an earlier run hold indexes into the old list, so they go together with it.
    mo_Entries.clear();
    mo_Moves.clear();
    mn_Current = -1;
    if (mp_Building)
        for (CKT_Frame* frame : mp_Building->get_Frames().get_list()) {
            Entry e;
            e.frame = frame;
            e.label = frame->get_name();
            mo_Entries.push_back(e);
        }
    if (mo_Entries.empty()) {
        AfxMessageBox("尚無構架資料 !", MB_OK);
        return KTUI_CMD_NOTHING;
    }
    for (size_t i = 0; i < mo_Entries.size(); ++i) {
        Entry& e = mo_Entries[i];
        // The position is the frame's place in the model at the start, and it travels with the
        // entry. With F1, F2, F3 and F3 moved to the top, the rows read 2, 0, 1.
        e.position = static_cast<long>(i);
        const std::vector<CKT_FloorFrame*>& floors = e.frame->get_FloorFrames().get_list();
        // A frame F1 whose floor frames run from 1F to RF reads "F1, 1F~RF"; one without floor
        // frames reads "F1, ~".
        e.label.Format("%s, %s~%s", e.frame->get_name().GetString(),
                       story_name(floors.empty() ? nullptr : floors.front()).GetString(),
                       story_name(floors.empty() ? nullptr : floors.back()).GetString());
    }
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_Frame_Order::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "存檔", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("構架表 名稱-總數-RC梁-尚未設計");
    dlg_item_buttons("Help 1/t還原 1", 0, 5, &ml_Help, &ml_Restore, nullptr);
    dlg_item_buttons("Top 1/tUp 1", 1, 5, &ml_Top, &ml_Up, nullptr);
    dlg_item_buttons("Botom 1/tDn 1", 1, 5, &ml_Bottom, &ml_Down, nullptr);
    // The row id is kept for later lookups, and refresh_rows names a row's value by the address of
    // its position field. mo_Entries must therefore not be reallocated while the panel is up;
    // moves and undo rewrite the slots in place.
    for (Entry& e : mo_Entries) e.row = dlg_item_long(e.label, e.position, INT32_MIN, INT32_MAX, 1);
    dlg_item_expand();
    dlg_display();
    // The last frame starts as the current one, so the move buttons work before any row is chosen.
    if (!mo_Entries.empty()) {
        mn_Current = static_cast<int>(mo_Entries.size()) - 1;
        dlg_set_activeControl(mo_Entries.back().row);
    }
    return 1;
}

// Takes one entry out and puts it in at another place; places out of range or equal change
// nothing. With A B C D, move(0, 2) gives B C A D and move(3, 1) gives A D B C.
void CCmd3_Frame_Order::move(int from, int to) {
    const int n = static_cast<int>(mo_Entries.size());
    if (from < 0 || to < 0 || from >= n || to >= n || from == to) return;
    // Only the entries from one place to the other slide.
    const int lo = std::min(from, to), hi = std::max(from, to);
    // The row ids are noted first because the rotation carries them along with the entries.
    std::vector<long> rows;
    for (int i = lo; i <= hi; ++i) rows.push_back(mo_Entries[static_cast<size_t>(i)].row);
    if (from < to)
        std::rotate(mo_Entries.begin() + from, mo_Entries.begin() + from + 1, mo_Entries.begin() + to + 1);
    else
        std::rotate(mo_Entries.begin() + to, mo_Entries.begin() + from, mo_Entries.begin() + from + 1);
    // Each row stays with its place.
    for (int i = lo; i <= hi; ++i) mo_Entries[static_cast<size_t>(i)].row = rows[static_cast<size_t>(i - lo)];
}

void CCmd3_Frame_Order::undo_all() {
    // Moves are stored as pairs, so fewer than two numbers means there is none. This test also
    // guards mo_Before, which is filled only when a first move is made.
    if (mo_Moves.size() < 2) return;
    // As every move taken back in turn leaves them, in one step: the
    // entries in the order before the first move (each as it is now, each
    // row kept with its place), the first frame moved the current one.
    std::unordered_map<CKT_Frame*, Entry> now;
    // Keyed by frame, so that each slot can be refilled by the frame mo_Before has there. This
    // needs each frame to be in the list once.
    for (Entry& e : mo_Entries) now.emplace(e.frame, std::move(e));
    for (size_t i = 0; i < mo_Entries.size(); ++i) {
        const long row = mo_Before[i].row;
        mo_Entries[i] = std::move(now[mo_Before[i].frame]);
        mo_Entries[i].row = row;
    }
    mn_Current = mo_Moves.front();
    mo_Moves.clear();
}

// Needed after each change of order that is to be seen, since move, UNDO and undo_all alter only
// the entries. The rows stay where they are and get new captions and values.
void CCmd3_Frame_Order::refresh_rows() {
    for (Entry& e : mo_Entries) {
        dlg_updateControl_Item(&e.position);
        dlg_itemset_caption(e.row, e.label);
    }
    if (mn_Current >= 0 && mn_Current < static_cast<int>(mo_Entries.size()))
        dlg_set_activeControl(mo_Entries[static_cast<size_t>(mn_Current)].row);
}

void CCmd3_Frame_Order::restore_all() {
    if (mo_Moves.empty()) {
        AfxMessageBox("No data to recorver", MB_OK);
        return;
    }
    undo_all();
    refresh_rows();
}

long CCmd3_Frame_Order::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    // Restore is answered both as a single button and as part of the buttons row below.
    if (code == kGridButton && id == ml_Restore) {
        restore_all();
        return 0;
    }
    if (code == kGridButtonsItem) {
        if (mn_Current < 0) {
            AfxMessageBox(kSelectFrame, MB_OK);
            return 0;
        }
        const int n = static_cast<int>(mo_Entries.size());
        const int c = mn_Current;
        int target = -1;
        bool beep = false;
        if (id == ml_Help) {
            beep = true;
        } else if (id == ml_Restore) {
            restore_all();
            return 0;
        } else if (id == ml_Top) {
            // Top and Up beep at the first place, Down and Botom at the last, so no target outside
            // the list reaches move. With 5 frames and the current one at 4, Up gives target 3 and
            // Down only beeps.
            beep = c == 0;
            target = 0;
        } else if (id == ml_Up) {
            beep = c == 0;
            target = c - 1;
        } else if (id == ml_Down) {
            beep = c == n - 1;
            target = c + 1;
        } else if (id == ml_Bottom) {
            beep = c == n - 1;
            target = n - 1;
        } else {
            return 0;
        }
        if (beep) {
            MessageBeep(MB_ICONWARNING);
            return 0;
        }
        // Copied at the first move only, as undo_all goes back to this order. If UNDO has emptied
        // the moves, the list is in its starting order again and a new copy is right.
        if (mo_Moves.empty()) mo_Before = mo_Entries;
        move(c, target);
        // Origin first, then target: UNDO pops them in the opposite order.
        mo_Moves.push_back(c);
        mo_Moves.push_back(target);
        mn_Current = target;
        refresh_rows();
        return 0;
    }
    if (code == kGridRowChosen) {
        // The row id leads to the place in the list, because move and undo_all keep each id with
        // its place.
        for (size_t i = 0; i < mo_Entries.size(); ++i)
            if (mo_Entries[i].row == id) {
                mn_Current = static_cast<int>(i);
                return 0;
            }
        AfxMessageBox(kSelectFrame, MB_OK);
    }
    return 0;
}

// Puts the list's order into the model. A return of 0 means nothing was saved: no moves, the
// question declined, another model, or a failed check.
long CCmd3_Frame_Order::CBS() {
    if (mo_Moves.empty()) {
        AfxMessageBox("No data changed !", MB_OK);
        return 0;
    }
    if (AfxMessageBox("要重排構架次序嗎?", MB_YESNO) != IDYES) return 0;
    // The entries hold plain pointers to frames of the model the command was made with, so another
    // model in its place is refused before one of them is used.
    if (!mp_Building || mp_Building != get_database()) {
        refuse("NG: 構架次序: 模型已更換");
        return 0;
    }
    CRecords<CKT_Frame*>& frames = mp_Building->get_Frames();
    // A copy rather than a reference: reorder changes the collection itself, and this is the order
    // to go back to if the check below fails.
    const std::vector<CKT_Frame*> before = frames.get_list();
    std::map<CKT_Frame*, std::vector<CRecord*>> members;
    for (CKT_Frame* f : before) members[f] = members_of(*f);
    std::vector<CKT_Frame*> order;
    for (const Entry& e : mo_Entries) order.push_back(e.frame);
    // The collection is put in order in place: no frame leaves it.
    if (!frames.reorder(order)) {
        refuse("NG: 構架次序: 構架表與模型不符");
        return 0;
    }
    // The order is kept only if the number of frames and the members of each are as before.
    // members.count(f) comes first because members[f] would insert an empty list for an unknown
    // frame.
    bool whole = frames.get_count() == static_cast<long>(before.size());
    for (CKT_Frame* f : frames.get_list()) whole = whole && members.count(f) && members[f] == members_of(*f);
    if (!whole) {
        frames.reorder(before);
        refuse("NG: 構架次序: 構架或其桿件不符, 未儲存");
        return 0;
    }
    undo_all();
    refresh_rows();
    set_model_changed(1);
    return 1;
}

// Takes back the latest move only. A move from 3 to 0 was stored as 3, 0, so to is 0, from is 3,
// and move(0, 3) slides the entry back. The rows are not redrawn here; MBD does that.
long CCmd3_Frame_Order::UNDO() {
    if (mo_Moves.size() < 2) return 0;
    const int to = mo_Moves.back();
    mo_Moves.pop_back();
    const int from = mo_Moves.back();
    mo_Moves.pop_back();
    move(to, from);
    mn_Current = from;
    return 1;
}

long CCmd3_Frame_Order::MBD(unsigned, double*) {
    if (!UNDO()) return 0;
    refresh_rows();
    return 1;
}

// Moves touch nothing but the panel's list, so the model needs no repair.
long CCmd3_Frame_Order::ABORT() {
    undo_all();
    return 1;
}

// Each move holds two numbers: 6 numbers are 3 moves.
long CCmd3_Frame_Order::DBM_Counter() { return static_cast<long>(mo_Moves.size() / 2); }

// ---- frame orientation -------------------------------------------------------

CCmd3_Frame_Orient::CCmd3_Frame_Orient() { mp_Building = dynamic_cast<CKT_Model*>(get_database()); }

namespace {

// Why the frame may not be turned (some of its spans are drawn: the
// drawings would no longer match), listing those beams; empty when it may.
CString orient_refusal(CKT_Frame& frame) {
    std::vector<CKT_Column*> columns;
    std::vector<CKT_Beam*> beams;
    std::vector<CKT_Brace*> braces;
    std::vector<CKT_Wall*> walls;
    frame.get_members(columns, beams, braces, walls);
    CString text;
    long n = 0;
    for (CKT_Beam* beam : beams) {
        auto* rc = dynamic_cast<CKT_Beam_RC*>(beam);
        // Only RC beams with a drawn span stand in the way. The heading is added with the first of
        // them, so the text stays empty when there is none, and callers take an empty text as
        // permission.
        if (!rc || !CKT_Drawing_Part::get().search_DrawSpan(*rc)) continue;
        if (n == 0) {
            text.AppendFormat(" 構架名稱: %s\n", frame.get_name().GetString());
            text += " 不可改變構架方向: 因部份梁跨已有對應之梁配筋圖\n";
            text += CString(std::string(60, '-').c_str()) + "\n";
        }
        CKT_Group_Beam* group = nullptr;
        int reversed = 0;
        rc->get_group(group, reversed);
        text.AppendFormat(" %5ld  %15s  %s\n", ++n, rc->who_am_I().GetString(),
                          group ? group->get_name().GetString() : "");
    }
    return text;
}

}  // namespace

// Turns the frame in the model at once, or returns false and leaves it alone. The refusal argument
// may be null; otherwise it gets the reason, or an empty text on success. Undo is not prepared
// here: a caller that wants it must note the frame, as picked does.
bool CCmd3_Frame_Orient::reverse_frame(CKT_Model& building, CKT_Frame& frame, CString* refusal) {
    (void)building;
    const CString text = orient_refusal(frame);
    if (refusal) *refusal = text;
    if (!text.IsEmpty()) {
        // A refusal: the statement that asked fails.
        AfxMessageBox(text.GetString(), MB_OK);
        vorn::DialogDriver::refuse_statement(text.str());
        return false;
    }
    frame.reverse();
    frame.update_label(nullptr);
    return true;
}

long CCmd3_Frame_Orient::DoCmd() {
    set_model_changed(0);
    const std::vector<CKT_Frame*> chosen = selected_frames();
    if (!chosen.empty()) {
        // The selection stands for argument objects.
        mo_Messenger.mo_Objects.assign(chosen.begin(), chosen.end());
        return DoCmd_by_args(nullptr);
    }
    if (!mp_Building || mp_Building->is_empty()) {
        AfxMessageBox("No data!", MB_OK);
        return KTUI_CMD_FINISHED;
    }
    DLG();
    return 0;
}

// Frames come from the names in picks, from the argument objects or, when both are empty, from the
// selection. With no frame from any of them the call goes on to DoCmd, which opens the empty
// panel.
long CCmd3_Frame_Orient::DoCmd_by_args(char* args) {
    set_model_changed(0);
    vorn::ArgValues a;
    if (!read_arguments(args ? args : "", a)) return refuse(a.error());
    // Picks by name: every name must be a frame of the model before any is
    // taken; all picks every frame, in the model's frame order.
    std::vector<CKT_Frame*> picks;
    if (a.has("picks") && a.all("picks")) {
        if (mp_Building)
            for (CKT_Frame* frame : mp_Building->get_Frames().get_list())
                if (frame) picks.push_back(frame);
        if (picks.empty()) return refuse("選不到物件!: all");
    } else if (a.has("picks")) {
        std::string list = a.text("picks").str();
        size_t at = 0;
        // Splits at commas, trims each name and skips empty ones: "A, B,," gives A and B. The last
        // name has no comma after it, so the end of the text stands in for one, and at then passes
        // the size and ends the loop.
        while (at <= list.size()) {
            size_t comma = list.find(',', at);
            if (comma == std::string::npos) comma = list.size();
            CString name(list.substr(at, comma - at).c_str());
            name.Trim();
            at = comma + 1;
            if (name.IsEmpty()) continue;
            CKT_Frame* frame = mp_Building ? mp_Building->get_Frames().search_name(name) : nullptr;
            if (!frame) return refuse("選不到物件!: " + name);
            picks.push_back(frame);
        }
    }
    std::vector<CObject*> objects = mo_Messenger.mo_Objects;
    if (objects.empty() && picks.empty())
        for (CKT_Frame* f : selected_frames()) objects.push_back(f);
    if (objects.empty() && picks.empty()) return DoCmd();
    if (!mp_Building) return refuse("No data!");
    // Every frame asked for is checked before any is turned: one that may
    // not be refuses the whole command, the model left as it was.
    CString refusals;
    for (CObject* object : objects)
        if (auto* frame = dynamic_cast<CKT_Frame*>(object)) refusals += orient_refusal(*frame);
    for (CKT_Frame* frame : picks) refusals += orient_refusal(*frame);
    if (!refusals.IsEmpty()) return refuse(refusals);
    for (CObject* object : objects) {
        auto* frame = dynamic_cast<CKT_Frame*>(object);
        if (frame && reverse_frame(*mp_Building, *frame)) set_model_changed(1);
    }
    if (!objects.empty()) redraw_all_views(1);
    // The panel must exist before picked, which updates the count shown on it. Frames from picks
    // go into mo_Reversed and can be undone there; the objects above were turned without being
    // noted.
    DLG();
    for (CKT_Frame* frame : picks) picked(frame);
    return KTUI_CMD_STAY;
}

long CCmd3_Frame_Orient::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 構架");
    dlg_item_long("1.1 異動數", ml_Changes, 0, 9999, 0);
    dlg_item_buttons("DETAILS 1", 1, 1, &ml_Details, nullptr);
    dlg_item_expand();
    dlg_display();
    return 1;
}

// The frame is noted only after it has been turned, so UNDO never turns back a refused one. A
// frame picked twice is turned twice, and noted and counted twice.
void CCmd3_Frame_Orient::picked(CKT_Frame* frame) {
    if (!frame || !mp_Building || !reverse_frame(*mp_Building, *frame)) return;
    mo_Reversed.push_back(frame);
    ml_Changes = static_cast<long>(mo_Reversed.size());
    dlg_flushControl_Item();
    set_model_changed(1);
    redraw(1);
}

// A click that hits no frame says so and changes nothing. A hit takes the same way as a named
// pick, with the same check for drawn beams.
long CCmd3_Frame_Orient::LBD(unsigned, double*) {
    auto* frame = dynamic_cast<CKT_Frame*>(KTUI_pick_first(mp_Building, {RUNTIME_CLASS(CKT_Frame)}));
    if (!frame) {
        AfxMessageBox("選不到物件!", MB_OK);
        return 1;
    }
    picked(frame);
    return KTUI_CMD_STAY;
}

CString CCmd3_Frame_Orient::details() const {
    CString text;
    text.Format("異動構架數= %ld\n", static_cast<long>(mo_Reversed.size()));
    text += CString(std::string(50, '-').c_str()) + "\n";
    // One numbered line a turn, oldest first; the last number equals the count in the heading.
    long n = 0;
    for (CKT_Frame* frame : mo_Reversed) text.AppendFormat("%3ld %s\n", ++n, frame->get_name().GetString());
    return text;
}

long CCmd3_Frame_Orient::OnGridNotify(unsigned long long code, long long item) {
    if (code == kGridButtonsItem && dlg_getItemID(item) == ml_Details) AfxMessageBox(details().GetString(), MB_OK);
    return 0;
}

// Each pick takes effect at once, so there is nothing to apply, and the panel's apply button is
// created disabled.
long CCmd3_Frame_Orient::DBM() {
    AfxMessageBox("套用:impossible", MB_OK);
    return 1;
}

// The frames were turned when they were picked, so saving only empties the undo list. After that
// UNDO and ABORT have nothing to turn back.
long CCmd3_Frame_Orient::CBS() {
    if (mo_Reversed.empty()) {
        AfxMessageBox("no change!", MB_OK);
        return 0;
    }
    mo_Reversed.clear();
    ml_Changes = 0;
    dlg_flushControl_Item();
    return 1;
}

// Turns the latest frame back by a second reverse(), which must therefore cancel the first. The
// list holds plain pointers, so the frames must live as long as they are on it. Redrawing is left
// to the caller.
long CCmd3_Frame_Orient::UNDO() {
    if (mo_Reversed.empty()) return 0;
    CKT_Frame* frame = mo_Reversed.back();
    mo_Reversed.pop_back();
    frame->reverse();
    frame->update_label(nullptr);
    ml_Changes = static_cast<long>(mo_Reversed.size());
    dlg_flushControl_Item();
    return 1;
}

long CCmd3_Frame_Orient::MBD(unsigned, double*) {
    if (!UNDO()) return 0;
    redraw(1);
    return 1;
}

// UNDO returns 0 once the list is empty, which ends the loop; a single redraw then covers all
// frames.
long CCmd3_Frame_Orient::ABORT() {
    while (UNDO()) {
    }
    redraw(1);
    return 1;
}

long CCmd3_Frame_Orient::DBM_Counter() { return static_cast<long>(mo_Reversed.size()); }
