/*
 * Lays out RC column drawings for chosen floor groups and frame lines, from a dialog or from typed
 * arguments. Both ways start by filling parallel lists of groups and frames, settle what happens
 * to drawings already there, take the scale and paper into the drawing controller, and then run
 * the same sheet-making routine. That routine notes the drawings present beforehand, draws, finds
 * the new ones by comparing pointers, and then replaces or restores the old ones. Settings taken
 * for a run must be closed by settings_done with its outcome, which stores them or puts the former
 * ones back.
 */
#include "CCmd3_Create_DrawSheet_Column.h"
#include "design_drawing_update.h"
#include "dialog_codes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "building_drawings.h"
#include "drawings_made.h"
#include "floor_groups.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_Floor.h"
#include "CKT_Group.h"
#include "CKT_Frame.h"
#include "MessageService.h"
#include "collect_records.h"
#include "record_rules_guard.h"
#include "string_helpers.h"
#include "command_args.h"
#include "typed_args.h"

namespace {
// groups and frames carry a default, so they are read without a presence test. The other three
// have none, and DoCmd_by_args asks has() before reading them: an absent scale or paper becomes an
// empty text, an absent existing leaves the choice at 0.
const vorn::ArgTable kArgs("CCmd3_Create_DrawSheet_Column", {
    {.name = "groups", .type = vorn::ArgType::Names, .help = "the column floor groups, by name or label", .def = "all"},
    {.name = "frames", .type = vorn::ArgType::Names, .help = "the frame lines", .def = "all"},
    {.name = "scale", .type = vorn::ArgType::Text, .help = "the sheets' scale, 1:<n> or <n> (n from 1 to 1000)"},
    {.name = "paper", .type = vorn::ArgType::Text, .help = "the paper: a size name or <width>x<height> mm"},
    {.name = "existing", .type = vorn::ArgType::Text,
     .help = "the chosen groups' column drawings already there: replace (keeping their bars) or add (only the "
             "columns without one); required when there are some"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Create_DrawSheet_Column, CCmd3)

void count_designed_Column_RC(CRecord* record, long& total, long& designed, std::vector<CKT_Column_RC*>* list) {
    // Both counts are zeroed before the null test, so a null record gives 0 and 0. fill_lists
    // relies on this for a group that has no floors.
    total = designed = 0;
    if (!record) return;
    std::vector<CKT_Column_RC*> columns;
    {
        // The inner braces end the guard's life as soon as the collecting is done; the counting
        // below runs without it.
        record_rules_guard guard(RUNTIME_CLASS(CKT_Column_RC), 2, 1);
        collect_records_by_rules(record, columns);
    }
    total = static_cast<long>(columns.size());
    for (CKT_Column_RC* c : columns)
        if (c->is_designed()) {
            ++designed;
            // Designed columns are appended and the list is not cleared first, so a caller can
            // gather several records into one list.
            if (list) list->push_back(c);
        }
}

// Works in two steps: both texts are read into numbers first, and the controller is set only when
// both could be read. A bad paper text therefore cannot leave a new scale behind.
int take_scale_paper(CKT_DrawCtl& control, const CString& scale, const CString& paper, CString& error) {
    double n = 0.0, w = 0.0, h = 0.0;
    if (!control.read_scale_paper(scale, paper, n, w, h, error)) return 0;
    return control.set_scale_paper(n, w, h, &error);
}

namespace {

const char* const kNoFrames = "尚無構架資料,故無法繪圖";
const char* const kNoRebar = "尚無配筋資料: 可先執行<全棟設計> 以產生配筋資料";

// Splits at commas, trims each part and drops empty ones: "1F, 2F,," gives "1F" and "2F". A text
// of nothing but commas gives an empty list.
std::vector<CString> split_names(const CString& text) {
    std::vector<CString> out;
    std::stringstream in(text.str());
    std::string item;
    while (std::getline(in, item, ',')) {
        const CString name = CString(item.c_str()).Trim();
        if (!name.IsEmpty()) out.push_back(name);
    }
    return out;
}

}  // namespace

CCmd3_Create_DrawSheet_Column::CCmd3_Create_DrawSheet_Column() {
    // The cast gives null when the current database is not a CKT_Model, which is why the methods
    // test mp_Building before using it.
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
}

// The group vectors run parallel by index, and so do the frame vectors: entry i of texts, RC
// counts and checks belongs to group or frame i. They are cleared together and must grow together.
// A return of 0 for missing frames leaves the group lists filled.
int CCmd3_Create_DrawSheet_Column::fill_lists(bool messages) {
    mo_FloorGroups.clear();
    mo_FloorGroup_Texts.clear();
    mo_FloorGroup_RC.clear();
    mo_FloorGroup_Checked.clear();
    mo_Frames.clear();
    mo_Frame_Texts.clear();
    mo_Frame_RC.clear();
    mo_Frame_Enabled.clear();
    mo_Frame_Checked.clear();
    if (!mp_Building) return 0;
    // The groups are copied into the command's own vector, so what is done to the entries here
    // does not alter the building's list.
    if (std::vector<CVORN_FloorGroup>* groups = floorgroup_get(*mp_Building, RUNTIME_CLASS(CKT_Column)))
        mo_FloorGroups = *groups;
    if (mo_FloorGroups.empty()) {
        // A building without column floor groups: each story is a group of
        // its own.
        std::vector<CKT_Floor*> stories;
        mp_Building->get_FloorVector_No_Dummy_Base(stories);
        for (CKT_Floor* story : stories) {
            CVORN_FloorGroup g;
            g.set_floor_open(story);
            g.get_floors().push_back(story);
            g.update_names(RUNTIME_CLASS(CKT_Column));
            mo_FloorGroups.push_back(g);
        }
    }
    for (CVORN_FloorGroup& g : mo_FloorGroups) {
        long total = 0, designed = 0;
        // Counts are taken on the group's first story, not summed over its stories. A group of
        // three stories with 8 RC columns on the first, 5 of them designed, reads "8 5 3" after
        // its name.
        CKT_Floor* first = g.get_floors().empty() ? nullptr : g.get_floors().front();
        count_designed_Column_RC(first, total, designed);
        CString text;
        text.Format("%s, %ld %ld %ld", g.get_name().GetString(), total, designed, total - designed);
        mo_FloorGroup_Texts.push_back(text);
        mo_FloorGroup_RC.push_back(total);
        // A group without RC columns on its first story starts unchecked; groups=all keeps these
        // starting checks, so it does not force such a group on.
        mo_FloorGroup_Checked.push_back(total > 0 ? 1 : 0);
    }
    CRecords<CKT_Frame*>& frames = mp_Building->get_Frames();
    for (long i = 0; i < frames.get_count(); ++i)
        if (CKT_Frame* f = frames.get_at(i)) mo_Frames.push_back(f);
    if (mo_Frames.empty()) {
        if (messages) AfxMessageBox(kNoFrames, MB_OK);
        return 0;
    }
    bool ready = false;
    for (CKT_Frame* f : mo_Frames) {
        std::vector<CKT_Column*> columns;
        f->get_columns(columns);
        long r = 0, d = 0;
        // The frame's first number counts all its columns, the second just the RC ones. With 10
        // columns, 8 of them RC and 6 of those designed, the text ends in "10 8 2".
        for (CKT_Column* c : columns)
            if (auto* rc = dynamic_cast<CKT_Column_RC*>(c)) {
                ++r;
                if (rc->is_designed()) ++d;
            }
        CString text;
        text.Format("%s %ld %ld %ld", f->get_name().GetString(), static_cast<long>(columns.size()), r, r - d);
        mo_Frame_Texts.push_back(text);
        mo_Frame_RC.push_back(r);
        mo_Frame_Enabled.push_back(r != 0 ? 1 : 0);
        mo_Frame_Checked.push_back(r != 0 ? 1 : 0);
        // One designed RC column on one frame is enough to count as ready. Without any, the user
        // gets a notice, but the lists stay valid and the result is still 1.
        if (r != 0 && d != 0) ready = true;
    }
    if (!ready && messages) AfxMessageBox(kNoRebar, MB_OK);
    return 1;
}

// Asks fill_lists for its message boxes, since a user is present. Without a building or frames no
// dialog opens.
long CCmd3_Create_DrawSheet_Column::DoCmd() {
    if (!fill_lists(true)) return KTUI_CMD_NOTHING;
    // The dialog left without drawing leaves the model as it was.
    set_model_changed(0);
    DLG();
    return KTUI_CMD_STAY;
}

// Empty arguments fall back to the dialog. Otherwise the order matters: lists, arguments, checks,
// the question of existing drawings, settings, sheets. Existing drawings are settled before the
// settings are taken, so a refusal there has no scale or paper to put back.
long CCmd3_Create_DrawSheet_Column::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    // Message boxes are turned off because a typed run must not wait for a user; the reason goes
    // out through report_error instead.
    if (!mp_Building || !fill_lists(false)) {
        CKTUI_Manager::get()->report_error(CString("NG: RC.DrawSheet_Column.Create: ") + kNoFrames);
        return KTUI_CMD_FAILED;
    }
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        CKTUI_Manager::get()->report_error(a.error());
        return KTUI_CMD_FAILED;
    }
    const CString groups = a.text("groups");
    const CString frames = a.text("frames");
    mo_Scale = a.has("scale") ? a.text("scale") : CString();
    mo_Paper = a.has("paper") ? a.text("paper") : CString();
    // Makes settle_existing refuse with a reason where the dialog would ask. The choice is reset
    // next, so that one left from an earlier run of this object is not taken as given.
    mb_Typed = true;
    ml_Existing = 0;
    if (a.has("existing")) {
        // The value is trimmed and compared without regard to case, so " Replace " counts as
        // replace. Anything else is refused rather than read as no choice.
        const CString existing = CString(a.text("existing")).Trim();
        if (existing.CompareNoCase("replace") == 0) {
            ml_Existing = 1;
        } else if (existing.CompareNoCase("add") == 0) {
            ml_Existing = 2;
        } else {
            CKTUI_Manager::get()->report_error("NG: RC.DrawSheet_Column.Create: existing=" + existing +
                                               ": replace or add");
            return KTUI_CMD_FAILED;
        }
    }
    // All names are checked before any check state is changed, so a wrong second name does not
    // leave a half-applied choice. With "all" the checks set by fill_lists stand.
    if (groups.CompareNoCase("all") != 0) {
        const std::vector<CString> names = split_names(groups);
        for (const CString& name : names) {
            bool found = false;
            for (const CVORN_FloorGroup& g : mo_FloorGroups) found = found || g.get_name() == name || g.get_label() == name;
            if (!found) {
                CKTUI_Manager::get()->report_error("NG: RC.DrawSheet_Column.Create: no floor group " + name);
                return KTUI_CMD_FAILED;
            }
        }
        for (size_t i = 0; i < mo_FloorGroups.size(); ++i) {
            bool chosen = false;
            for (const CString& name : names)
                chosen = chosen || mo_FloorGroups[i].get_name() == name || mo_FloorGroups[i].get_label() == name;
            // A group named here is checked even when its RC count is 0, unlike the frames below,
            // which must also be enabled.
            mo_FloorGroup_Checked[i] = chosen ? 1 : 0;
        }
    }
    if (frames.CompareNoCase("all") != 0) {
        const std::vector<CString> names = split_names(frames);
        for (const CString& name : names) {
            bool found = false;
            for (CKT_Frame* f : mo_Frames) found = found || f->get_name() == name;
            if (!found) {
                CKTUI_Manager::get()->report_error("NG: RC.DrawSheet_Column.Create: no frame " + name);
                return KTUI_CMD_FAILED;
            }
        }
        for (size_t i = 0; i < mo_Frames.size(); ++i) {
            bool chosen = false;
            for (const CString& name : names) chosen = chosen || mo_Frames[i]->get_name() == name;
            // A frame without RC columns is accepted by name but stays unchecked, as its row in
            // the dialog could not be checked either.
            mo_Frame_Checked[i] = chosen && mo_Frame_Enabled[i] ? 1 : 0;
        }
    }
    CString why;
    if (!settle_existing(why)) {
        CKTUI_Manager::get()->report_error("NG: RC.DrawSheet_Column.Create: " + why);
        return KTUI_CMD_FAILED;
    }
    // take_settings reports its own error, so nothing more is said here.
    if (!take_settings()) return KTUI_CMD_FAILED;
    const int made = create_sheets(why);
    // Called for success and failure alike, and before the failure is reported, so that an
    // unsuccessful run does not leave its scale and paper in force.
    settings_done(made != 0);
    if (!made) {
        CKTUI_Manager::get()->report_error("NG: RC.DrawSheet_Column.Create: " + why);
        return KTUI_CMD_FAILED;
    }
    set_model_changed(1);
    return KTUI_CMD_FINISHED;
}

long CCmd3_Create_DrawSheet_Column::DLG() {
    // A dialog of this type still on display is destroyed first, so that the rows are built afresh
    // from the current lists.
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "新增配筋圖", 1);
    dlg_item_Defbutton(kButtonLeave, "取消", 1);
    // The two rows start from the settings in force, in a form take_settings can read back: a
    // scale of 50 and a paper of 841 by 594 show as "50" and "841x594". Leaving the rows alone
    // thus keeps the settings.
    if (CKT_DrawCtl_Column* control = mp_Building ? mp_Building->get_DrawCtl_Column() : nullptr) {
        double w = 0.0, h = 0.0;
        control->get_paper(w, h);
        mo_Scale.Format("%g", control->get_scale());
        mo_Paper.Format("%gx%g", w, h);
    }
    dlg_item_group("圖紙");
    dlg_item_text("0.1 比例尺 scale\n1:N, N=1..1000, def=50", mo_Scale, 0, 1);
    dlg_item_text("0.2 圖紙 paper\n寬x高 mm 或 A0..A3, def=A1", mo_Paper, 0, 1);
    dlg_item_group("選取樓群 名稱-總數-RC柱-未配筋");
    dlg_item_buttons("全選 1/t反相 1", 0, 5, &ml_Id_Group_All, &ml_Id_Group_Invert, nullptr);
    for (size_t i = 0; i < mo_FloorGroups.size(); ++i)
        dlg_item_checkbox(mo_FloorGroup_Texts[i].GetString(), mo_FloorGroup_Checked[i], 1);
    dlg_item_group("構架 名稱-總數-RC柱-未配筋");
    dlg_item_buttons("全選 1/t反相 1", 0, 5, &ml_Id_Frame_All, &ml_Id_Frame_Invert, nullptr);
    for (size_t i = 0; i < mo_Frames.size(); ++i)
        dlg_item_checkbox(mo_Frame_Texts[i].GetString(), mo_Frame_Checked[i], mo_Frame_Enabled[i]);
    dlg_item_expand();
    dlg_display();
    return 1;
}

// Serves the two pairs of select-all and invert buttons. The clicked item's id is compared with
// the ids given out when DLG built the buttons; other notifications change nothing.
long CCmd3_Create_DrawSheet_Column::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridButtonsItem) return 0;
    const long id = dlg_getItemID(item);
    if (id == ml_Id_Group_All || id == ml_Id_Group_Invert) {
        // Groups without RC columns are passed over by both buttons. With RC counts 8, 4, 0 and
        // checks 1, 0, 0, invert gives 0, 1, 0 and select-all gives 1, 1, 0.
        for (size_t i = 0; i < mo_FloorGroups.size(); ++i)
            if (mo_FloorGroup_RC[i] > 0) mo_FloorGroup_Checked[i] = id == ml_Id_Group_All ? 1 : !mo_FloorGroup_Checked[i];
        dlg_flushControl_Item();
    } else if (id == ml_Id_Frame_All || id == ml_Id_Frame_Invert) {
        // Disabled frames keep their state; otherwise select-all would check frames that the user
        // cannot uncheck again.
        for (size_t i = 0; i < mo_Frames.size(); ++i)
            if (mo_Frame_Enabled[i]) mo_Frame_Checked[i] = id == ml_Id_Frame_All ? 1 : !mo_Frame_Checked[i];
        dlg_flushControl_Item();
    }
    return 0;
}

namespace {

// The text by which an old drawing and its new counterpart find each other. It is not unique: two
// drawings of one column line share it, so the map in create_sheets holds a list for each key.
CString drawing_key(CKT_DrawColumns& drawing) { return CKT_DrawColumns_RECT::name_location(drawing, "%s-%s"); }

// A drawing's copy, standing alone (no father, never in the tree).
CKT_DrawColumns* copy_of(CKT_DrawColumns* drawing) {
    // duplicate() makes the object and copy() then fills it from the drawing. The caller owns the
    // result and ends it with let_go; it is null when duplicate() gives nothing.
    auto* copy = static_cast<CKT_DrawColumns*>(drawing->duplicate());
    if (copy) copy->copy(drawing);
    return copy;
}

// Where a drawing stands: its sheet, table and column line.
CString place_of(const CKT_DrawColumns& drawing) {
    CString text;
    if (const CRecord* sheet = drawing.get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Column))) text = sheet->get_name() + "/";
    // name_location takes a non-const drawing, hence the cast.
    return text + CKT_DrawColumns_RECT::name_location(const_cast<CKT_DrawColumns&>(drawing), "%s-%s");
}

void let_go(CKT_DrawColumns* copy) {
    if (!copy) return;
    copy->set_name("");
    delete copy;
}

// Takes the drawing out of its table, the table out of its sheet when it
// holds no drawing then, and the sheet when it holds no table; the sheets
// that stay are drawn again.
void take_out(CKT_DrawColumns* drawing, std::set<CKT_DrawSheet_Column*>& touched) {
    // The table is looked up before the drawing is deleted, because the way up to it goes through
    // the drawing. The sheet is likewise looked up before its table is deleted.
    auto* table = static_cast<CKT_DrawGrid_Column*>(drawing->get_ancestor(RUNTIME_CLASS(CKT_DrawGrid_Column)));
    CRecord::del_record(drawing);
    if (!table || table->DrawColumns_get().get_count() > 0) {
        if (table)
            if (auto* sheet = static_cast<CKT_DrawSheet_Column*>(table->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Column))))
                touched.insert(sheet);
        return;
    }
    auto* sheet = static_cast<CKT_DrawSheet_Column*>(table->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Column)));
    CRecord::del_record(table);
    if (!sheet) return;
    bool tables = false;
    for (CRecord* child : sheet->get_children()) tables = tables || dynamic_cast<CKT_DrawGrid_Column*>(child);
    if (tables) {
        touched.insert(sheet);
    } else {
        // An earlier call may have put this sheet into touched. It has to leave the set before it
        // is deleted, since the callers update every sheet in the set afterwards. A sheet with two
        // tables of one drawing each goes this way: the first call inserts it, the second erases
        // and deletes it.
        touched.erase(sheet);
        CRecord::del_record(sheet);
    }
}

}  // namespace

// Filters the controller's drawings twice: the start floor must be a story of a checked group, and
// a member must stand on a checked frame. settle_existing uses the result to decide whether to
// ask, create_sheets to decide what is replaced.
std::vector<CKT_DrawColumns*> CCmd3_Create_DrawSheet_Column::drawings_of_chosen() const {
    std::vector<CKT_DrawColumns*> out;
    CKT_DrawCtl_Column* control = mp_Building ? mp_Building->get_DrawCtl_Column() : nullptr;
    if (!control) return out;
    std::set<CKT_Floor*> floors;
    for (size_t i = 0; i < mo_FloorGroups.size() && i < mo_FloorGroup_Checked.size(); ++i)
        if (mo_FloorGroup_Checked[i])
            for (CKT_Floor* story : mo_FloorGroups[i].get_floors()) floors.insert(story);
    std::vector<CKT_Frame*> frames;
    for (size_t i = 0; i < mo_Frames.size() && i < mo_Frame_Checked.size(); ++i)
        if (mo_Frame_Checked[i]) frames.push_back(mo_Frames[i]);
    std::vector<CKT_DrawColumns*> all;
    control->get_DrawColumns(all);
    for (CKT_DrawColumns* drawing : all) {
        if (!floors.count(drawing->get_floor_start())) continue;
        std::vector<CKT_Member_Line*> members;
        drawing->get_members(members);
        // A drawing without members cannot be tested against the frames, so its floor alone
        // decides and it is counted in.
        bool on = members.empty();
        for (CKT_Member_Line* m : members) on = on || (m && m->is_on_frame(frames) != nullptr);
        if (on) out.push_back(drawing);
    }
    return out;
}

// Passes at once when a choice has been made or when no drawing is concerned. In the second case
// ml_Existing stays 0, and create_sheets then neither replaces nor skips anything.
bool CCmd3_Create_DrawSheet_Column::settle_existing(CString& why) {
    why.Empty();
    if (ml_Existing != 0) return true;
    const std::vector<CKT_DrawColumns*> drawings = drawings_of_chosen();
    if (drawings.empty()) return true;
    if (mb_Typed) {
        why.Format("the chosen floor groups and frames have %ld column drawings already: existing=replace draws "
                   "them again (each keeping its bars, hoops and ties), existing=add draws only the columns "
                   "without a drawing",
                   static_cast<long>(drawings.size()));
        return false;
    }
    CString question;
    question.Format("所選樓群已有柱配筋圖 %ld 個。\n是: 取代 (重新繪製, 沿用原圖之配筋)\n"
                    "否: 新增 (僅繪製尚無配筋圖之柱)\n取消: 不執行",
                    static_cast<long>(drawings.size()));
    // The answer is stored directly as the choice, so it has to follow the same coding: 1 replace,
    // 2 add, 0 for a cancelled run.
    ml_Existing = vorn::ask_existing(question);
    if (ml_Existing == 0) why = "取消: 未繪製柱配筋圖";
    return ml_Existing != 0;
}

// Runs in stages: note the old drawings and copy those to be replaced, draw, single out the new
// ones, choose whose bars carry over, remove or restore the old ones, then report. Each way out
// after the copies are made must restore the old drawings that stay and free the copies.
int CCmd3_Create_DrawSheet_Column::create_sheets(CString& why) {
    why.Empty();
    CKT_DrawCtl_Column* control = mp_Building ? mp_Building->get_DrawCtl_Column() : nullptr;
    if (!control) {
        why = "no column drawing controller";
        return 0;
    }
    std::vector<CKT_Frame*> frames;
    for (size_t i = 0; i < mo_Frames.size(); ++i)
        if (mo_Frame_Checked[i]) frames.push_back(mo_Frames[i]);
    // Works on a copy, so the drawn flags do not reach mo_FloorGroups. Unchecked groups are passed
    // along too, with the flag at 0.
    std::vector<CVORN_FloorGroup> groups = mo_FloorGroups;
    for (size_t i = 0; i < groups.size(); ++i) groups[i].set_drawn(mo_FloorGroup_Checked[i]);

    // The drawings there before, and what a replacing run keeps of those it
    // draws again: their bars, by story and column line.
    std::vector<CKT_DrawColumns*> before;
    control->get_DrawColumns(before);
    // New drawings are later recognised as pointers missing from this set. That holds because no
    // old drawing is deleted until the new ones have been singled out.
    const std::set<CKT_DrawColumns*> was(before.begin(), before.end());
    std::vector<CKT_DrawColumns*> old;
    if (ml_Existing != 0) old = drawings_of_chosen();
    // By story and column line: each drawing with its copy (a line drawn
    // twice by an older run has two; the first gives the bars).
    std::map<CString, std::vector<std::pair<CKT_DrawColumns*, CKT_DrawColumns*>>> kept;
    // The copies must be taken before create_drawing_column, which draws the old drawings again as
    // well; afterwards their former bars could no longer be read from them.
    if (ml_Existing == 1)
        for (CKT_DrawColumns* d : old) kept[drawing_key(*d)].emplace_back(d, copy_of(d));
    // Added: only the members without a drawing.
    std::set<CKT_Member_Line*> drawn_members;
    // Looks at all drawings there before, not just those of the chosen groups and frames: a column
    // drawn anywhere counts as having its drawing.
    if (ml_Existing == 2)
        for (CKT_DrawColumns* d : before) {
            std::vector<CKT_Member_Line*> members;
            d->get_members(members);
            drawn_members.insert(members.begin(), members.end());
        }
    std::function<bool(CKT_Member_Line*)> skip;
    // The function refers to drawn_members by reference, so the set must outlive the drawing call.
    // In the other modes skip stays empty.
    if (ml_Existing == 2) skip = [&](CKT_Member_Line* m) { return drawn_members.count(m) != 0; };

    // The column drawings of the sheets' tables.
    drawings_made made(control, [](CRecord* sheet, std::vector<CRecord*>& out) {
        for (CRecord* child : sheet->get_children())
            if (auto* table = dynamic_cast<CKT_DrawGrid_Column*>(child))
                for (CKT_DrawColumns* drawing : table->DrawColumns_get().get_list()) out.push_back(drawing);
    });
    // Filled by the drawing call with the columns that reached no sheet; used again for the audit
    // and for the last message.
    std::vector<CKT_Member_Line*> off_sheet;
    create_drawing_column(*mp_Building, groups, frames, skip, &off_sheet);
    std::vector<CKT_DrawColumns*> after, fresh;
    control->get_DrawColumns(after);
    for (CKT_DrawColumns* d : after)
        if (!was.count(d)) fresh.push_back(d);

    // The drawings there before were drawn again with the new ones: those
    // not replaced stay as they were.
    const auto restore = [&](CKT_DrawColumns* d, CKT_DrawColumns* copy) {
        // Puts the kept state back into the drawing, then redraws it so that what is shown agrees
        // with it.
        d->copy(copy);
        d->update_drawing();
    };
    // Nothing new was made, so the old drawings get their kept state back and the copies are
    // freed. Returning 0 makes the caller put back the scale and paper through settings_done.
    if (fresh.empty()) {
        for (auto& [key, list] : kept)
            for (auto& [drawing, copy] : list) {
                restore(drawing, copy);
                let_go(copy);
            }
        control->relate_plot_2_member();
        if (ml_Existing == 2 && !old.empty())
            why = "no drawing was made: every chosen column has its drawing already (existing=replace draws them "
                  "again)";
        else {
            double w = 0.0, h = 0.0;
            control->get_paper(w, h);
            why.Format("no drawing was made: no column line of the chosen floor groups and frames fits a sheet of "
                       "%g x %g mm at 1:%g beside the labels (a larger paper or a scale 1:N of a larger N is needed)",
                       w, h, control->get_scale());
        }
        return 0;
    }

    // Replaced: each new drawing of a column line drawn before takes over
    // the bars, hoops, ties and confined length of the old one of the same
    // section, and the old one goes.
    // A line drawn twice (a drawing added beside it) gives the one set by
    // hand: the one that differs from the design's new drawing. Two set by
    // hand differently refuse the run, naming both.
    std::map<CString, CKT_DrawColumns*> giver;
    CString both;
    for (CKT_DrawColumns* d : fresh) {
        const auto it = kept.find(drawing_key(*d));
        if (it == kept.end() || it->second.empty()) continue;
        // The first copy is the fallback: it gives the bars when no copy of the new drawing's
        // class differs from the design.
        CKT_DrawColumns* chosen = it->second.front().second;
        const CKT_DrawColumns* chosen_drawing = it->second.front().first;
        bool chosen_hand = false;
        for (const auto& [drawing, copy] : it->second) {
            if (!copy || copy->GetRuntimeClass() != d->GetRuntimeClass()) continue;
            // The new drawing carries the design's bars, so a copy that differs from it is taken
            // as set by hand. Of copies A and B where just B differs, B gives the bars. If both
            // differ but equal each other, A is kept; if they also differ from each other, the run
            // is refused.
            const bool hand = !d->is_equal(copy, 1, 1, 1, 1, 1);
            if (!hand) continue;
            if (!chosen_hand) {
                chosen = copy;
                chosen_drawing = drawing;
                chosen_hand = true;
            } else if (!chosen->is_equal(copy, 1, 1, 1, 1, 1) && both.IsEmpty()) {
                // Keeps the first conflicting pair; later ones do not overwrite it.
                both = place_of(*chosen_drawing) + " 與 " + place_of(*drawing);
            }
        }
        giver[it->first] = chosen;
    }
    // Undoes the run: the new drawings are taken out with the tables and sheets they leave empty,
    // and the old ones are restored. No old drawing has been removed yet, which is what makes this
    // possible.
    if (!both.IsEmpty()) {
        std::set<CKT_DrawSheet_Column*> touched;
        for (CKT_DrawColumns* d : fresh) take_out(d, touched);
        for (auto& [key, list] : kept)
            for (auto& [drawing, copy] : list) {
                restore(drawing, copy);
                let_go(copy);
            }
        for (CKT_DrawSheet_Column* sheet : touched) sheet->update();
        control->relate_plot_2_member();
        why = "同一柱有兩個配筋圖, 手動配筋不同: " + both +
              " (existing=replace 不知沿用何者: 請先刪除其一; nothing was replaced: the drawings are as they were)";
        return 0;
    }
    long replaced = 0, carried = 0;
    CString other_sections;
    std::set<CKT_DrawColumns*> going;
    for (CKT_DrawColumns* d : fresh) {
        // kept is filled in replace mode alone, so without it this loop passes over each new
        // drawing.
        const auto it = kept.find(drawing_key(*d));
        if (it == kept.end() || it->second.empty()) continue;
        // The entry exists: the loop above ran over the same new drawings with the same
        // conditions.
        CKT_DrawColumns* copy = giver[it->first];
        // All old drawings under this key go, not just the one that gave the bars. A line drawn
        // twice and now drawn once adds 2 to replaced but 1 to carried.
        for (const auto& entry : it->second) {
            going.insert(entry.first);
            ++replaced;
        }
        // Bars are carried over only between drawings of the same class and equal in the first
        // compared item. Otherwise the old drawing still goes, the new one keeps the design's
        // bars, and the key is listed for the note.
        if (copy && copy->GetRuntimeClass() == d->GetRuntimeClass() && d->is_equal(copy, 1, 0, 0, 0, 0)) {
            d->edit_items(copy, _EditOption::EDIT_REPLACE, 0.0, 0, 1, 1, 1, 1);
            d->update_drawing();
            ++carried;
        } else {
            other_sections.AppendFormat("%s%s", other_sections.IsEmpty() ? "" : ", ", it->first.GetString());
        }
    }
    // An old drawing under another line name or table row (the columns
    // numbered or their floor groups changed since) whose columns a new
    // drawing stands for is replaced too: its bars are not carried over (the
    // new drawing stands for other columns), and the line says so.
    CString renumbered;
    long renumbered_count = 0;
    {
        std::set<CKT_Member_Line*> drawn_now;
        std::vector<CKT_Member_Line*> members;
        for (CKT_DrawColumns* d : fresh) {
            d->get_members(members);
            drawn_now.insert(members.begin(), members.end());
        }
        for (auto& [key, list] : kept)
            for (auto& [drawing, copy] : list) {
                if (going.count(drawing)) continue;
                drawing->get_members(members);
                // One shared member is enough to replace the old drawing. If it stood for two
                // columns and a new drawing covers one of them, it goes; if none is covered, it is
                // restored below.
                if (std::none_of(members.begin(), members.end(),
                                 [&](CKT_Member_Line* m) { return drawn_now.count(m) != 0; }))
                    continue;
                going.insert(drawing);
                ++replaced;
                ++renumbered_count;
                // At most twelve keys are listed. With 15, the twelve are followed by the full
                // count of 15, not by the 3 left out.
                if (renumbered_count <= 12) renumbered.AppendFormat("%s%s", renumbered.IsEmpty() ? "" : ", ", key.GetString());
            }
        if (renumbered_count > 12) renumbered.AppendFormat(" ... (%ld 個)", renumbered_count);
    }
    std::set<CKT_DrawSheet_Column*> touched;
    // Old drawings are first removed here, once all comparisons are done. Each is either taken out
    // or restored, and its copy is freed in both cases.
    for (auto& [key, list] : kept)
        for (auto& [drawing, copy] : list) {
            if (going.count(drawing))
                take_out(drawing, touched);
            else
                restore(drawing, copy);
            let_go(copy);
        }
    // Sheets are updated after the whole loop, because a later take_out may still delete a sheet
    // that an earlier one marked.
    for (CKT_DrawSheet_Column* sheet : touched) sheet->update();
    control->relate_plot_2_member();

    // What was made, in the output pane; the first new sheet shown.
    made.count();
    CString line = made.line("柱配筋圖", "柱配筋圖", nullptr);
    if (ml_Existing == 1)
        line.AppendFormat(", 取代原柱配筋圖 %ld 個 (沿用原配筋 %ld 個)", replaced, carried);
    if (ml_Existing == 2) {
        const long had = static_cast<long>(old.size());
        if (had > 0) line.AppendFormat(", 已有配筋圖之柱 %ld 個未重繪", had);
    }
    // Every drawn section checked on each member it stands for: the NG ones
    // listed, counted in the last line and in the NG file; so is each column
    // on no sheet.
    CString audit;
    bool audit_written = true;
    // Run after the bars have been carried over, so the check sees the drawings as they finally
    // stand. NG results are reported but do not make the run fail.
    const long ng = vorn::design_drawings::audit_columns(*mp_Building, audit, true, &audit_written, &off_sheet);
    line.AppendFormat(", NG %ld 個 (%s)", ng, vorn::design_drawings::column_audit_path(*mp_Building).GetString());
    if (!audit.IsEmpty()) CKTUI_Manager::get()->KTUI_output_strings(audit, "\n");
    // A failed write of the audit file is reported, yet the drawings stay and the result is still
    // 1.
    if (!audit_written) CKTUI_Manager::get()->report_error("NG: 柱配筋圖檢核檔無法寫入");
    CKTUI_Manager::get()->KTUI_output_strings(line, "\n");
    if (!other_sections.IsEmpty())
        CKTUI_Manager::get()->KTUI_output_strings(
            "NOTE: 斷面已變更, 依設計配筋 (未沿用原配筋): " + other_sections, "\n");
    if (!renumbered.IsEmpty())
        CKTUI_Manager::get()->KTUI_output_strings("NOTE: 柱編號或樓群已變更, 依群組配筋 (未沿用原配筋): " + renumbered,
                                                  "\n");
    // A floor group's drawings are its first story's column lines: a column
    // of another of its stories on none of them is on no sheet, and said.
    if (!off_sheet.empty()) {
        CString text;
        text.Format("NG: 柱線未經其柱樓群首層, 未繪柱配筋圖之柱 %ld 支:", static_cast<long>(off_sheet.size()));
        for (CKT_Member_Line* m : off_sheet) {
            // A column without a story above it is listed by its own name alone. With one, an
            // entry reads like "5F C12", followed by its group in brackets when it has one.
            auto* story = dynamic_cast<CKT_Floor*>(m->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
            text += " " + (story ? story->get_name() + " " : CString()) + m->get_name();
            if (CKT_Group* group = m->get_mpGroup()) text += "(" + group->get_name() + ")";
        }
        CKTUI_Manager::get()->KTUI_output_strings(text, "\n");
    }
    if (CRecord* sheet = made.shown()) CKTUI_Manager::get()->run_command("view.adjust", {sheet});
    return 1;
}

// Notes the scale and paper in force before changing them, so settings_done can go back. Without a
// controller it returns 1, and create_sheets gives the reason for the failure.
int CCmd3_Create_DrawSheet_Column::take_settings() {
    CKT_DrawCtl_Column* control = mp_Building ? mp_Building->get_DrawCtl_Column() : nullptr;
    if (!control) return 1;
    md_Scale_Before = control->get_scale();
    control->get_paper(md_Paper_W_Before, md_Paper_H_Before);
    CString error;
    if (take_scale_paper(*control, mo_Scale, mo_Paper, error)) return 1;
    CKTUI_Manager::get()->report_error("NG: RC.DrawSheet_Column.Create: " + error);
    return 0;
}

// Closes a run whose settings were taken. It must not run without take_settings before it, as it
// goes back to the values noted there.
void CCmd3_Create_DrawSheet_Column::settings_done(bool made) {
    CKT_DrawCtl_Column* control = mp_Building ? mp_Building->get_DrawCtl_Column() : nullptr;
    if (!control) return;
    if (!made) {
        // Nothing made: the scale and paper as before the run, and the
        // sheets there (drawn again with the run) drawn at them again.
        if (!(md_Scale_Before > 0.0)) return;
        double w = 0.0, h = 0.0;
        control->get_paper(w, h);
        // Exact comparison is enough: the noted values came from the same getters, so unchanged
        // settings match and the sheets need no redrawing.
        if (control->get_scale() == md_Scale_Before && w == md_Paper_W_Before && h == md_Paper_H_Before) return;
        // Set before the loop, since the sheets are to be updated at the restored scale and paper.
        control->set_scale_paper(md_Scale_Before, md_Paper_W_Before, md_Paper_H_Before);
        for (CKT_DrawSheet* sheet : control->get_DrawSheets())
            if (auto* columns = dynamic_cast<CKT_DrawSheet_Column*>(sheet)) columns->update();
        return;
    }
    // The sheets are drawn again from the settings whenever they are
    // exported, also after the model is opened again: they keep them.
    if (!CString(mo_Scale).Trim().IsEmpty() || !CString(mo_Paper).Trim().IsEmpty()) control->profile_io(1);
}

// The dialog's counterpart of DoCmd_by_args, working from the rows and checks as they stand and
// showing failures in message boxes. The lists are not filled again, so the checks stay for
// another run.
long CCmd3_Create_DrawSheet_Column::CBS() {
    if (!mp_Building) return 1;
    mb_Typed = false;
    // Cleared on each run so that the user is asked again; an answer left from the previous run
    // would make settle_existing pass at once.
    ml_Existing = 0;
    CString why;
    // The scale and paper are checked before the question on the drawings
    // there already; a run that goes no further puts them back.
    if (!take_settings()) return 1;
    if (!settle_existing(why)) {
        // The settings are already in force here, unlike in the typed run, so a cancelled question
        // has to put them back.
        settings_done(false);
        AfxMessageBox(why, MB_OK);
        return 1;
    }
    const int made = create_sheets(why);
    settings_done(made != 0);
    if (!made) {
        AfxMessageBox("NG: " + why, MB_OK);
        return 1;
    }
    set_model_changed(1);
    dlg_flushControl_Item();
    CKTUI_Manager::get()->call_UIM_CMD("redraw");
    return 1;
}
