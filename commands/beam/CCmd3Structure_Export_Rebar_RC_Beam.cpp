/*
 * Turns the ticked stories into one text of beam rebar blocks and opens it in the editor. DoCmd
 * takes a snapshot of the model's stories, DLG builds one checkbox row for each, and OnGridNotify
 * keeps marks and buttons in step with the user's clicks. CBS then collects beams frame by frame,
 * settles their order and formats them one after another. The story, mark and enabled vectors run
 * in parallel by index, so they must be filled together. Settings are loaded in the constructor
 * and saved in the destructor, whether or not a run took place.
 */
#include "CCmd3Structure_Export_Rebar_RC_Beam.h"
#include "dialog_codes.h"

#include <map>

#include "CCmd3_TALM_Floor_BeamRC_Export_Compute_Details.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Group.h"
#include "CKT_Model.h"
#include "DialogDriver.h"
#include "KTUI_notify.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "beam_rebar_excel.h"
#include "beam_rebar_output.h"
#include "beam_rebar_list.h"
#include "story_selection.h"
#include "string_helpers.h"
#include "typed_args.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Export_Rebar_RC_Beam, CCmd3)

namespace {

const char* const kSection = "CCmd3Structure_Export_Rebar_RC_Beam";

// Tells both the user and a script driving the dialog; callers still have to return by themselves
// afterwards.
void refuse(const CString& text) {
    vorn::refuse_command(text);
    vorn::DialogDriver::refuse_statement(text.str());
}

}  // namespace

CCmd3Structure_Export_Rebar_RC_Beam::CCmd3Structure_Export_Rebar_RC_Beam() {
    set_model_changed(0);
    profile_io(0);
}

CCmd3Structure_Export_Rebar_RC_Beam::~CCmd3Structure_Export_Rebar_RC_Beam() { profile_io(1); }

void CCmd3Structure_Export_Rebar_RC_Beam::profile_io(long io) {
    if (io) {
        ini_write(kSection, "Option", nullptr, "%ld", ml_Option);
        ini_write(kSection, "sorting.m_Enable", nullptr, "%ld", mb_Sorting);
        ini_write(kSection, "sorting.m_Keys", nullptr, "%s", mo_Keys.GetString());
        ini_write(kSection, "SC", nullptr, "%lf", md_SC);
        ini_write(kSection, "XO", nullptr, "%lf", md_XO);
        ini_write(kSection, "YO", nullptr, "%lf", md_YO);
        ini_write(kSection, "BT", nullptr, "%lf", md_BT);
        ini_write(kSection, "DIM", nullptr, "%d", mi_DIM);
        ini_write(kSection, "STR", nullptr, "%lf", md_STR);
        ini_write(kSection, "Output_Joint_Coord", nullptr, "%ld", mb_Joint_Coord);
        ini_write(kSection, "Output_Rebar_Space_Warning", nullptr, "%ld", mb_Space_Warning);
        ini_write(kSection, "Output_As_min", nullptr, "%d", mi_As_min);
        ini_write(kSection, "Output_Al", nullptr, "%ld", mb_Al);
        return;
    }
    // The range check matters beyond the parse: the value is an index into the three captions of
    // DLG and picks the collecting method in CBS. A stored 3 or -1 therefore falls back to 0.
    if (ini_read(kSection, "Option", "0", nullptr, "%ld", &ml_Option) != 1 || ml_Option < 0 || ml_Option > 2)
        ml_Option = 0;
    if (ini_read(kSection, "sorting.m_Enable", "1", nullptr, "%ld", &mb_Sorting) != 1) mb_Sorting = 1;
    mo_Keys = ini_read(kSection, "sorting.m_Keys", "G,B", nullptr);
    if (ini_read(kSection, "SC", "0.30", nullptr, "%lf", &md_SC) != 1) md_SC = 0.30;
    if (ini_read(kSection, "XO", "4.50", nullptr, "%lf", &md_XO) != 1) md_XO = 4.50;
    if (ini_read(kSection, "YO", "6.0", nullptr, "%lf", &md_YO) != 1) md_YO = 6.0;
    if (ini_read(kSection, "BT", "0.3", nullptr, "%lf", &md_BT) != 1) md_BT = 0.3;
    if (ini_read(kSection, "DIM", "1", nullptr, "%d", &mi_DIM) != 1) mi_DIM = 1;
    if (ini_read(kSection, "STR", "0.25", nullptr, "%lf", &md_STR) != 1) md_STR = 0.25;
    if (ini_read(kSection, "Output_Joint_Coord", "0", nullptr, "%ld", &mb_Joint_Coord) != 1) mb_Joint_Coord = 0;
    if (ini_read(kSection, "Output_Rebar_Space_Warning", "0", nullptr, "%ld", &mb_Space_Warning) != 1)
        mb_Space_Warning = 0;
    if (ini_read(kSection, "Output_As_min", "0", nullptr, "%d", &mi_As_min) != 1) mi_As_min = 0;
    if (ini_read(kSection, "Output_Al", "0", nullptr, "%ld", &mb_Al) != 1) mb_Al = 0;
}

// Null stories are left out here, so the later loops over mo_Stories need no null check. Without a
// model or stories the command ends at once; otherwise it stays alive for the dialog.
long CCmd3Structure_Export_Rebar_RC_Beam::DoCmd() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    if (!mp_Building || mp_Building->get_Floors().get_list().empty()) {
        refuse("無樓層資料");
        return KTUI_CMD_FINISHED;
    }
    mo_Folder = vorn::folder_with_separator(mp_Building->get_filepath());
    mo_Stories.clear();
    for (CKT_Floor* story : mp_Building->get_Floors().get_list())
        if (story) mo_Stories.push_back(story);
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Export_Rebar_RC_Beam::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_group("1. 檔案");
    dlg_item_Defbutton(kButtonRun, "存檔", 1);
    dlg_item_Defbutton(kButtonLeave, "放棄", 1);
    dlg_item_text("Path", mo_Folder, 0, 0);
    dlg_item_group("2. 指定樓層");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_All, &ml_Id_Invert, nullptr);
    // Sized before any row is made, because the rows are bound to these elements and OnGridNotify
    // finds a row again by the address of its mark. Resizing the vector while the dialog is up
    // would break that link. Each rebuild also discards the user's earlier ticks.
    mo_Marks.assign(mo_Stories.size(), 0);
    mo_Enabled.assign(mo_Stories.size(), 0);
    for (size_t i = 0; i < mo_Stories.size(); ++i) {
        long count = 0, designed = 0;
        count_designed_Beam_RC(mo_Stories[i], count, designed);
        CString caption;
        if (count == 0) {
            caption.Format("%s [無梁]", mo_Stories[i]->get_name().GetString());
        } else if (designed > 0) {
            caption = mo_Stories[i]->get_name();
            // Only a story with at least one designed beam can be ticked, and it starts ticked.
            // With 12 beams and 0 designed, the row stays disabled and its caption tells why; with
            // 12 and 5 it is enabled under the plain story name.
            mo_Marks[i] = mo_Enabled[i] = 1;
        } else {
            caption.Format("%s [尚無鋼筋資料]", mo_Stories[i]->get_name().GetString());
        }
        dlg_item_checkbox(caption.GetString(), mo_Marks[i], mo_Enabled[i] ? 1 : 0);
    }
    dlg_item_group("3. 參數設定");
    static const std::vector<CString> kOptions = {"1.單梁鋼筋量", "2.群組鋼筋量", "3.配筋圖鋼筋量"};
    dlg_item_combo("3.1 選項\ndef=2", kOptions, ml_Option, 1);
    dlg_item_checkbox("3.2 依梁編排序", mb_Sorting, 1);
    ml_Id_Keys = dlg_item_text("3.3 指定排序字串\nex:G,B,b,g", mo_Keys, 0, mb_Sorting ? 1 : 0);
    dlg_item_length("3.4 XO", md_XO, 0, 0, 1);
    dlg_item_length("3.5 YO", md_YO, 0, 0, 1);
    dlg_item_double("3.6 縮放比", md_SC, 0.001, 1, 1);
    dlg_item_length("3.7 斷筋比", md_BT, 0, 0, 1);
    dlg_item_int("3.8 繪尺寸線", mi_DIM, 0, 1, 1);
    dlg_item_double("3.9 箍筋配設長度比", md_STR, 0.001, 1, 1);
    dlg_item_checkbox("3.10 主筋間距 > 15cm", mb_Space_Warning, 1);
    dlg_item_checkbox("3.11 梁端點座標", mb_Joint_Coord, 1);
    dlg_item_checkbox("3.12 As.min", mi_As_min, 1);
    dlg_item_checkbox("3.13 縱向扭力筋Al", mb_Al, 1);
    dlg_item_expand();
    dlg_display();
    enable_rows();
    return 1;
}

// Run is enabled only while some story is marked, and the sort string only while sorting is on.
// DLG calls this after displaying the dialog, and OnGridNotify after changes, so both states
// follow the current values.
void CCmd3Structure_Export_Rebar_RC_Beam::enable_rows() {
    dlg_enableControl_Item(ml_Id_Keys, mb_Sorting ? 1 : 0);
    bool any = false;
    for (long m : mo_Marks) any = any || m;
    dlg_enableControl_Item(kButtonRun, any ? 1 : 0);
}

long CCmd3Structure_Export_Rebar_RC_Beam::OnGridNotify(unsigned long long code, long long item) {
    if (code == kGridButtonsItem) {
        const long id = dlg_getItemID(item);
        if (id != ml_Id_All && id != ml_Id_Invert) return 0;
        for (size_t i = 0; i < mo_Stories.size(); ++i) {
            // Rows without designed beams are passed over, so neither select-all nor invert can
            // mark them. With marks 1,0,0 and the last row disabled, invert gives 0,1,0.
            if (!mo_Enabled[i]) continue;
            mo_Marks[i] = id == ml_Id_All ? 1 : (mo_Marks[i] ? 0 : 1);
            dlg_updateControl_Item(&mo_Marks[i]);
        }
    } else if (code != kGridButton) {
        return 0;
    }
    enable_rows();
    return 0;
}

// Returns 1 once the list is handed to the editor, and 0 after a refusal.
long CCmd3Structure_Export_Rebar_RC_Beam::CBS() {
    if (mp_Building->get_Frames().get_list().empty()) {
        refuse("尚無構架資料,故無輸出");
        return 0;
    }
    std::vector<CKT_Floor*> chosen;
    for (size_t i = 0; i < mo_Stories.size(); ++i)
        if (mo_Marks[i]) chosen.push_back(mo_Stories[i]);
    if (chosen.empty()) {
        refuse("NG: 尚未勾選樓層");
        return 0;
    }
    CKT_Frame::Rebar_Lists lists;
    {
        // The frame methods below get no story list; the choice reaches them only through this
        // object, so it has to live until the loop over the frames is done. The surrounding braces
        // end it right after.
        const Story_Selection_Scope scope(mo_Stories, chosen);
        // One table for the whole run, declared outside the loop, so that what the grouped
        // collection notes for one frame is still there for the next.
        CKT_Frame::Rebar_Group_Table table;
        for (CKT_Frame* frame : mp_Building->get_Frames().get_list()) {
            if (!frame) continue;
            if (ml_Option == 0)
                frame->output_to_rebar_all_beams(lists);
            else if (ml_Option == 1 || ml_Option == 2)
                frame->output_to_rebar_by_group(table, lists);
        }
    }
    // Each entry stands for the first position of its beam.
    std::vector<size_t> first(lists.size());
    {
        std::map<CKT_Beam_RC*, size_t> seen;
        // emplace leaves an existing entry alone, so a repeated beam gets the index of its first
        // appearance. For beams A, B, A the result is 0, 1, 0, and the third block is written with
        // the story, frame and bays of the first.
        for (size_t i = 0; i < lists.size(); ++i) first[i] = seen.emplace(lists.beams[i], i).first->second;
    }
    std::vector<size_t> order;
    std::vector<CString> keys;
    // "G,B" gives the keys G and B. With sorting off, or a string of separators only, keys stays
    // empty and the collected order is kept.
    if (mb_Sorting) string_2_tokens(mo_Keys.GetString(), keys, " ,;");
    if (keys.empty()) {
        order = first;
    } else {
        std::vector<const void*> stories;
        std::vector<CString> names;
        for (CKT_Beam_RC* beam : lists.beams) {
            stories.push_back(vorn::beam_excel::story_of(beam));
            CKT_Group* group = beam->get_mpGroup();
            // A beam is sorted by its group's name; without a group, or with an unnamed one, its
            // own name stands in.
            names.push_back(group && !group->get_name().IsEmpty() ? group->get_name() : beam->get_name());
        }
        order = vorn::rebar_list::sorted(stories, names, first, keys);
    }
    CString text;
    long ng = 0;
    for (size_t i : order) {
        CKT_Beam_RC* beam = lists.beams[i];
        // Copies, so the collected lists keep their values even if the call changes its arguments;
        // a repeated beam reads the same index again.
        long bay1 = lists.bay1[i], bay2 = lists.bay2[i];
        // Blocks accumulate in text. A result of 2 only raises the NG count, and the loop goes on
        // with the next beam. Options 1 and 2 share the grouped collection above and part ways
        // only through the option passed here.
        if (vorn::beam_drawings::output_to_rebar(*beam, text, lists.stories[i], lists.frames[i], beam->get_beam_L(),
                                             beam->get_beam_R(), bay1, bay2, static_cast<int>(ml_Option), md_SC, md_XO,
                                             md_YO, md_BT, mi_DIM, md_STR, static_cast<int>(mb_Joint_Coord),
                                             static_cast<int>(mb_Space_Warning), mi_As_min, static_cast<int>(mb_Al)) == 2)
            ++ng;
    }
    // Blocks whose bars serve not every beam they stand for end their first
    // line with "NG" and the reason: counted here.
    CString line;
    line.Format("輸出樓層數: %d, NG %ld 支 (首行註明 NG)\r\n\r\n", static_cast<int>(chosen.size()), ng);
    // Written before the file, so the counts show in the output window even when the editor call
    // below fails.
    CKTUI_Manager::get()->KTUI_output_strings(line.GetString());
    const CString path = mo_Folder + "tmp-rebar.txt";
    if (!KTUI_invoke_text_editor2(path.GetString(), 0, text.GetString(), 0)) {
        refuse("NG: 寫檔失敗: " + path);
        return 0;
    }
    return 1;
}
