/*
 * Checks the beams and columns of chosen stories in one building, reports the failures as text,
 * paints them in the model and can delete them. The argument objects or the selection fix the
 * building and the stories, then a dialog stays open and its buttons start the check, the painting
 * and the deletion. A check fills the list of abnormal members by serial together with their
 * colours before painting, and painting, deletion and the closing of the command work from that
 * list. Records are looked up again by serial before use, because a member can be gone by then.
 * Settings are read from the profile on construction and written back on destruction.
 */
#include "CCmd3_Building_Validate_Member.h"
#include "dialog_codes.h"

#include <cstdlib>
#include <set>
#include <utility>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CRecordTreeView.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "KTUI_selection.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "building_design_runs.h"
#include "structure_command_helpers.h"
#include "building_drawings.h"
#include "model_check.h"
#include "string_helpers.h"

IMPLEMENT_DYNCREATE(CCmd3_Building_Validate_Member, CCmd3)

namespace {

// Profile section under which the settings are read and written; changing the text leaves settings
// already saved unread.
constexpr const char* kSection = "CCmd3_Building_Validate_Member";
// The index is shared with mo_Kinds and the kind loop in validate: 0 is beam, 1 is column. The
// order must stay the same in all of them.
const char* const kKinds[2] = {"beam", "column"};

// Tells the user, the command manager and the dialog driver the same reason, then hands back the
// failure code so that a caller can refuse and return in one statement.
long refuse(const CString& why) {
    AfxMessageBox(why.GetString(), MB_OK);
    CKTUI_Manager::get()->report_error(why);
    vorn::DialogDriver::refuse_statement(why.str());
    return KTUI_CMD_FAILED;
}

// The live records of the selection.
std::vector<CRecord*> selected_records() {
    // An entry counts only when its serial is still live and belongs to the same object, so a
    // stale pointer in the selection is dropped. The selection's order is kept, since start takes
    // the building from the first record.
    std::vector<CRecord*> out;
    for (const KTUI_selected& s : KTUI_selection())
        if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object) out.push_back(r);
    return out;
}

// The member's check: a beam's own; a column has none and passes.
int validate_member(CRecord* member, double tolerance, CString& message) {
    // Nonzero means passed. The message is emptied first, so a member that passes without a check
    // leaves no old text behind.
    message.Empty();
    if (auto* beam = dynamic_cast<CKT_Beam*>(member)) return beam->validate_data(tolerance, "", message);
    return 1;
}

}  // namespace

CCmd3_Building_Validate_Member::CCmd3_Building_Validate_Member() {
    mo_Kinds = {0, 0};
    profile_io(0);
}

CCmd3_Building_Validate_Member::~CCmd3_Building_Validate_Member() {
    profile_io(1);
    // The tree shows only the abnormal members of the last run (every node
    // again when it found none).
    if (mb_Only_NG_Visible && mb_Validated) {
        // Runs only after a check in this command. Members deleted since are no longer in the
        // list, so after a deletion the whole tree is shown again.
        const std::vector<CRecord*> members = abnormal();
        CRecordTreeView::get().show_only(members);
        if (!members.empty())
            CKTUI_Manager::get()->KTUI_output_strings(
                vorn_format("模型樹只顯示異常桿件 %ld 個 (右鍵選單「顯示全部節點」顯示全部)\n",
                            static_cast<long>(members.size()))
                    .c_str());
    }
    // Without the keep setting the recorded colours are put back on the members still alive,
    // before the list goes away with the command.
    if (!mb_Keep_Highlight && !mo_Abnormal.empty()) {
        paint(0);
    }
}

// Zero reads the settings, anything else writes them. Formats and key names must agree between the
// two halves, or a value saved by one is not found by the other.
void CCmd3_Building_Validate_Member::profile_io(int write) {
    if (!write) {
        ini_read(kSection, "Tol_Dimension", "0.1", nullptr, "%lf", &md_Tol_Dimension);
        ini_read(kSection, "Tol_Coincidence", "0.1", nullptr, "%lf", &md_Tol_Coincidence);
        ini_read(kSection, "mo_Color_Highligh", "0", nullptr, "%lu", &mo_Color_Highligh);
        ini_read(kSection, "mb_Only_NG_Visible", "1", nullptr, "%ld", &mb_Only_NG_Visible);
        ini_read(kSection, "mb_Keep_Highlight", "1", nullptr, "%ld", &mb_Keep_Highlight);
        const CString checks = ini_read(kSection, "mb_Member_Checks", "0,1,0,0,0", nullptr);
        mo_Kinds.clear();
        CString word;
        // The added comma ends the last word, which would otherwise never be stored. The default
        // "0,1,0,0,0" gives five entries, and the column entry is then cleared, leaving 0,0,0,0,0.
        const std::string text = checks.str() + ",";
        for (char c : text) {
            if (c == ' ' || c == ',' || c == ';' || c == '\t') {
                long kind = 0;
                // Empty words are skipped, so "1,,1" gives two entries, not three; a word that is
                // no number counts as 0.
                if (!word.IsEmpty()) mo_Kinds.push_back(text_to_long(word.GetString(), kind) ? kind : 0);
                word.Empty();
            } else {
                word += c;
            }
        }
        // Two kinds at least; the column check is off at every start.
        while (mo_Kinds.size() < 2) mo_Kinds.push_back(0);
        mo_Kinds[1] = 0;
        return;
    }
    // Five decimals are kept: a tolerance of 0.000004 is saved as 0.00000 and comes back as zero.
    ini_write(kSection, "Tol_Dimension", nullptr, "%.5lf", md_Tol_Dimension);
    ini_write(kSection, "Tol_Coincidence", nullptr, "%.5lf", md_Tol_Coincidence);
    ini_write(kSection, "mo_Color_Highligh", nullptr, "%lu", mo_Color_Highligh);
    CString checks;
    // Every entry is written, also those past the two kinds used here, so a longer list in the
    // profile keeps its length.
    for (size_t i = 0; i < mo_Kinds.size(); ++i) checks.AppendFormat(i ? ",%ld" : "%ld", mo_Kinds[i]);
    ini_write(kSection, "mb_Member_Checks", nullptr, "%s", checks.GetString());
    ini_write(kSection, "mb_Only_NG_Visible", nullptr, "%ld", mb_Only_NG_Visible);
    ini_write(kSection, "mb_Keep_Highlight", nullptr, "%ld", mb_Keep_Highlight);
}

long CCmd3_Building_Validate_Member::DoCmd() { return start(selected_records()); }

long CCmd3_Building_Validate_Member::try_KTUI_Messenger() {
    // A local copy, because DoCmd_by_args takes a writable char pointer.
    std::string args = mo_Messenger.mo_Text.str();
    return DoCmd_by_args(args.data());
}

long CCmd3_Building_Validate_Member::DoCmd_by_args(char*) {
    std::vector<CRecord*> records;
    pointer_2_objects(&mo_Messenger.mo_Objects, records);
    // Without argument objects: the selection.
    if (mo_Messenger.mo_Objects.empty()) records = selected_records();
    // The selection stands in only when no objects were given. If objects were given but none
    // yields a record, the list is empty and start refuses rather than checking something else.
    return start(records);
}

// Sets up building, stories and ticks, then opens the dialog; nothing is checked yet. The building
// is the first record's ancestor, and an empty list leaves it null and is refused, which is what
// makes the later use of records.front() valid.
long CCmd3_Building_Validate_Member::start(const std::vector<CRecord*>& records) {
    set_model_changed(0);
    mp_Building = nullptr;
    if (!records.empty()) find_ancestor(records.front(), mp_Building);
    if (!mp_Building) return refuse("NG: no object");
    mp_Building->get_FloorVector_No_Dummy_Base(mo_Stories);
    const bool by_story = dynamic_cast<CKT_Floor*>(records.front()) != nullptr;
    // The first record decides: if it is a story, only the stories among the records are ticked;
    // otherwise all are. With stories A, B, C and the records B and C, the ticks are 0,1,1; with a
    // beam first they are 1,1,1.
    mo_On.assign(mo_Stories.size(), by_story ? 0 : 1);
    if (by_story)
        for (CRecord* r : records)
            for (size_t i = 0; i < mo_Stories.size(); ++i)
                if (mo_Stories[i] == r) mo_On[i] = 1;
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_Building_Validate_Member::DLG() {
    // A dialog still on display is closed before its items are defined anew.
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 1);
    dlg_item_Defbutton(kButtonUndo, "放棄", 1);
    dlg_item_Defbutton(kButtonRun, "存檔", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1.檢查分析程式之配筋資訊:");
    dlg_item_buttons("檢查桿件 1/t. 0", 0, 5, &ml_Id_NG, nullptr);
    dlg_item_group("2.樓層");
    dlg_item_buttons("全選 1/t反相 1", 0, 5, &ml_Id_All, &ml_Id_Invert, nullptr);
    // The ticks live in mo_On, one for each story in mo_Stories at the same index; validate reads
    // them there.
    for (size_t i = 0; i < mo_Stories.size(); ++i) dlg_item_checkbox(mo_Stories[i]->get_name(), mo_On[i], 1);
    dlg_item_group("3.選桿件");
    for (size_t k = 0; k < 2; ++k) dlg_item_checkbox(kKinds[k], mo_Kinds[k], 1);
    dlg_item_buttons("4.執行驗證 1/t刪除異常桿件 1", 0, 5, &ml_Id_Run, &ml_Id_Delete, nullptr);
    dlg_item_group("5.顯示參數");
    dlg_item_double("斷面閉合精度", md_Tol_Coincidence, 0, 10, 1);
    ml_Id_Paint = dlg_item_checkbox("5.1 著色", mb_Paint, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

// Sorts the grid's events by the item ids DLG stored.
long CCmd3_Building_Validate_Member::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridButtonsItem) {
        if (id == ml_Id_NG) {
            CString text;
            if (mp_Building && mo_Kinds[0]) NG_message_inq_beam(*mp_Building, text);
            if (mp_Building && mo_Kinds[1]) NG_message_inq_column(*mp_Building, text);
            // Beside the model, as every report of the command.
            if (mp_Building &&
                !KTUI_invoke_text_editor2(mp_Building->get_filepath() + "tmp NG message.txt", 0, text, 0))
                refuse("存檔失敗:tmp NG message.txt");
        } else if (id == ml_Id_All || id == ml_Id_Invert) {
            // mo_On is changed directly, so the check boxes have to be refreshed from it
            // afterwards.
            for (int& on : mo_On) on = id == ml_Id_All ? 1 : !on;
            dlg_flushControl_Item();
        } else if (id == ml_Id_Run) {
            validate();
        } else if (id == ml_Id_Delete) {
            delete_abnormal();
        }
    } else if ((code == kGridValueChanged || code == kGridButton) && id == ml_Id_Paint) {
        paint(mb_Paint);
    }
    return 0;
}

// Same check as the dialog's run button, with its result of 1 or 0 passed on.
long CCmd3_Building_Validate_Member::DBM() { return validate(); }

// Keeps the order in which the failures were found and leaves out members deleted meanwhile, so
// the result can be shorter than mo_Abnormal.
std::vector<CRecord*> CCmd3_Building_Validate_Member::abnormal() const {
    std::vector<CRecord*> out;
    for (const Abnormal& a : mo_Abnormal)
        if (CRecord* r = CRecord::find_live(a.serial)) out.push_back(r);
    return out;
}

void CCmd3_Building_Validate_Member::forget_abnormal() { mo_Abnormal.clear(); }

// Returns 1 when the check ran and its report was saved, even if members failed. It returns 0 when
// there is no building, no story or kind is ticked, or the report cannot be saved; in that last
// case the list and the painting stay.
int CCmd3_Building_Validate_Member::validate() {
    if (!mp_Building) return 0;
    bool story = false, kind = false;
    for (int on : mo_On) story = story || on;
    for (long on : mo_Kinds) kind = kind || on;
    // The comma drops the failure code of refuse, so callers get 0 here and not a command code.
    if (!story) return refuse("NG: no floor selected"), 0;
    if (!kind) return refuse("NG: no member selected"), 0;
    // Colours an earlier run gave are not given back here.
    forget_abnormal();
    // The check receives the square of the dimension tolerance: 0.1 is passed as 0.01.
    const double tolerance = md_Tol_Dimension * md_Tol_Dimension;
    CString report;
    report.Format("驗證報告:\n建物名稱: %s\n", mp_Building->get_name().GetString());
    for (size_t k = 0; k < 2; ++k) {
        if (!mo_Kinds[k]) continue;
        report.AppendFormat("\n驗證類別: %s\n%s\n", kKinds[k], CString('-', 17).GetString());
        report += "      樓層   類別  總數    OK    NG\n";
        report.AppendFormat("%s\n", CString('-', 50).GetString());
        // Failure lines are gathered apart and added after the last story, so the count table of a
        // kind stays in one piece.
        CString details;
        for (size_t s = 0; s < mo_Stories.size(); ++s) {
            if (!mo_On[s]) continue;
            CKT_Floor* floor = mo_Stories[s];
            std::vector<CRecord*> members;
            if (k == 0)
                members.assign(floor->get_Beams().get_list().begin(), floor->get_Beams().get_list().end());
            else
                members.assign(floor->get_Columns().get_list().begin(), floor->get_Columns().get_list().end());
            long ok = 0;
            std::vector<std::pair<CRecord*, CString>> failed;
            for (CRecord* member : members) {
                CString message;
                if (validate_member(member, tolerance, message)) {
                    ++ok;
                    member->set_attribute_descendants();
                    continue;
                }
                // Line breaks become blanks, so each failure takes a single line in the report.
                message.Replace("\n", " ");
                message.Trim();
                failed.emplace_back(member, message);
                // A serial is listed once, so the total counts members, not failures. The colour
                // is read here, before paint(1) further down, because afterwards it would be the
                // highlight.
                bool listed = false;
                for (const Abnormal& a : mo_Abnormal) listed = listed || a.serial == member->get_serial();
                if (!listed) {
                    Abnormal a{member->get_serial(), {0, 0, 0}};
                    member->get_color(a.rgb[0], a.rgb[1], a.rgb[2]);
                    mo_Abnormal.push_back(a);
                }
            }
            const long ng = static_cast<long>(failed.size());
            CString lines;
            for (size_t n = 0; n < failed.size(); ++n)
                lines.AppendFormat("          NG%ld-%ld %s %s %s\n", ng, static_cast<long>(n + 1),
                                   floor->get_name().GetString(), failed[n].first->get_name().GetString(),
                                   failed[n].second.GetString());
            CString line;
            line.Format("%10s %6s %5ld %5ld %5ld\n", floor->get_name().GetString(), kKinds[k],
                        static_cast<long>(members.size()), ok, ng);
            report += line;
            if (ng) details += "\n" + line + "       ----------------------------\n" + lines;
        }
        report += details;
    }
    report.AppendFormat("異常桿件總數= %ld\n", static_cast<long>(mo_Abnormal.size()));
    // The model's own check (links, drawings of members that are gone,
    // members drawn twice, drawn sections).
    report += CString(model_check_text(model_check(*mp_Building)).c_str());
    paint(1);
    mb_Paint = 1;
    dlg_updateControl_Item(&mb_Paint);
    mb_Validated = true;
    if (!KTUI_invoke_text_editor2(mp_Building->get_filepath() + "check-tmp.txt", 0, report, 0))
        return refuse("存檔失敗:check-tmp.txt"), 0;
    return 1;
}

// Nonzero gives the listed members the highlight, zero gives each its recorded colour. The
// highlight holds red in the low byte, then green, then blue: 0x0080FF gives 1.0, about 0.5 and 0.
void CCmd3_Building_Validate_Member::paint(int on) {
    const float rgb[3] = {static_cast<float>(mo_Color_Highligh & 0xff) / 255.0f,
                          static_cast<float>((mo_Color_Highligh >> 8) & 0xff) / 255.0f,
                          static_cast<float>((mo_Color_Highligh >> 16) & 0xff) / 255.0f};
    for (const Abnormal& a : mo_Abnormal) {
        CRecord* r = CRecord::find_live(a.serial);
        if (!r) continue;
        const float* c = on ? rgb : a.rgb;
        r->set_color(c[0], c[1], c[2]);
    }
    call_UIM_CMD("redraw 1 all");
}

// Returns the number of members found alive at the start, or 0 when there are none or the user
// declines.
long CCmd3_Building_Validate_Member::delete_abnormal() {
    const std::vector<CRecord*> members = abnormal();
    if (members.empty()) {
        AfxMessageBox("No data to processed", MB_OK);
        return 0;
    }
    CString question;
    question.Format("要刪除%ld異常桿件嗎?\n", static_cast<long>(members.size()));
    if (AfxMessageBox(question, MB_YESNO) != IDYES) return 0;
    CString done;
    done.Format("已刪除%ld異常桿件\n", static_cast<long>(members.size()));
    // By serial: a deletion may take another listed member with it. Each
    // deletion lets go of the member everywhere (supports, joints, groups,
    // drawings).
    std::vector<ULONGLONG> serials;
    for (CRecord* member : members) serials.push_back(member->get_serial());
    // The beams that stay and rest on a member that goes: their forces are
    // those of the analysis that had it, said so that they are analysed
    // again before they are designed.
    CString resting;
    long resting_count = 0;
    if (mp_Building) {
        // Has to run before the first deletion, while the supports still name the members and the
        // pointers in the set are valid. It goes through all floors of the building, not just the
        // ticked ones.
        const std::set<const CRecord*> going(members.begin(), members.end());
        for (CKT_Floor* story : mp_Building->get_Floors().get_list()) {
            if (!story) continue;
            for (CKT_Beam* beam : story->get_Beams().get_list()) {
                if (!beam || going.count(beam)) continue;
                CString ends;
                // Each end has two support places, and one that is going is enough to name the
                // end. A beam losing both ends is listed with "IJ".
                for (long end = 0; end < 2; ++end) {
                    bool on_going = false;
                    for (long k = 0; k < 2; ++k) on_going = on_going || going.count(beam->inq_support(0, end, k).get_member());
                    if (on_going) ends += end == 0 ? "I" : "J";
                }
                if (ends.IsEmpty()) continue;
                ++resting_count;
                resting.AppendFormat("%s%s %s (%s端)", resting.IsEmpty() ? "" : ", ", story->get_name().GetString(),
                                     beam->get_name().GetString(), ends.GetString());
            }
        }
    }
    for (ULONGLONG serial : serials) {
        CRecord* member = CRecord::find_live(serial);
        if (!member) continue;
        auto* story = static_cast<CKT_Floor*>(member->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        // Names are taken before the record is deleted. A member that already went with an earlier
        // one gets no line of its own.
        done.AppendFormat("  %s %s\n", story ? story->get_name().GetString() : "", member->get_name().GetString());
        CRecord::del_record(member);
    }
    // The drawn spans of the members that went are taken out of their
    // drawings, each said.
    std::vector<CString> spans;
    // Comes after the deletions, since it looks for drawn spans whose beams are gone.
    if (mp_Building) drop_drawn_spans_of_gone_beams(*mp_Building, spans);
    for (const CString& line : spans) done += line + "\n";
    if (resting_count > 0)
        done.AppendFormat("NOTE: 支承已刪除之梁 %ld 支, 其內力仍為原分析模型之值, 請重新分析後再設計: %s\n", resting_count,
                          resting.GetString());
    // The list is emptied so that later painting or closing does not work from deleted members.
    forget_abnormal();
    set_model_changed(1);
    CKTUI_Manager::get()->KTUI_output_strings(done);
    call_UIM_CMD("redraw 1 all");
    return static_cast<long>(members.size());
}
