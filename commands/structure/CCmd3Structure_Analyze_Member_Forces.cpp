/*
 * Finds, for each frame section, the beam forces of largest magnitude in the ticked stories and
 * writes them as a text table. DoCmd refuses to start without force files, counts the beams of
 * each story and opens the dialog. CBS checks the choices, has report_text scan files,
 * combinations and stations, and hands the finished text to the text editor with the chosen path.
 * The counts and ticks are vectors parallel to mo_Stories, so one index must mean the same story
 * in all of them.
 */
#include "CCmd3Structure_Analyze_Member_Forces.h"
#include "dialog_codes.h"

#include <cmath>
#include <map>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame_Section.h"
#include "CKT_Model.h"
#include "DialogDriver.h"
#include "KTUI_notify.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "model_of.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Analyze_Member_Forces, CCmd3)

namespace {

void refuse(const CString& text) {
    AfxMessageBox(text, MB_OK);
    CKTUI_Manager::get()->report_error(text);
    vorn::DialogDriver::refuse_statement(text.str());
}

const char* const kRule = "==============  ========================================     =========================================\n";

// The largest |value| met so far and where.
struct Extreme {
    // Starts below zero so that a force of exactly 0 is still met; beam stays null only when no
    // value was taken.
    double abs = -1.0;
    double value = 0.0;
    CKT_Beam* beam = nullptr;
    long file = 0, combination = 0, station = 0;

    // The sign is kept in value while abs decides: 5, then -7, then 7 leaves -7. The negated test
    // also passes over a NaN, which compares false with everything.
    void meet(double v, CKT_Beam* b, long j, long k, long l) {
        // Strictly greater: a tie keeps the first met.
        if (!(std::fabs(v) > abs)) return;
        abs = std::fabs(v);
        value = v;
        beam = b;
        file = j;
        combination = k;
        station = l;
    }
};

CString story_of(CKT_Beam* beam) {
    auto* story = static_cast<CKT_Floor*>(beam->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    return story ? story->get_name() : CString();
}

}  // namespace

CCmd3Structure_Analyze_Member_Forces::CCmd3Structure_Analyze_Member_Forces() {
    mp_Building = model_of_database(get_database());
    if (mp_Building) mp_Building->get_FloorVector_No_Dummy_Base(mo_Stories);
}

long CCmd3Structure_Analyze_Member_Forces::DoCmd() {
    // A missing building gives a null channel, so one test covers no building, no channel and no
    // force files.
    CKT_Database_Channel* channel = mp_Building ? mp_Building->get_database_channel() : nullptr;
    if (!channel || channel->get_forcefile_array().empty()) {
        refuse("No force data !");
        return KTUI_CMD_FINISHED;
    }
    // Emptied first because DoCmd may run again; leftover entries would shift the counts and ticks
    // against mo_Stories.
    mo_Beams.clear();
    mo_Beams_RC.clear();
    mo_On.clear();
    for (CKT_Floor* story : mo_Stories) {
        long all = 0, rc = 0;
        for (CKT_Beam* beam : story->get_Beams().get_list()) {
            ++all;
            if (dynamic_cast<CKT_Beam_RC*>(beam)) ++rc;
        }
        mo_Beams.push_back(all);
        mo_Beams_RC.push_back(rc);
        // A story without beams starts unticked, and the two buttons in OnGridNotify leave it so.
        mo_On.push_back(all > 0 ? 1 : 0);
    }
    mo_Path = mp_Building->get_filepath();
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Analyze_Member_Forces::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    mo_File = "force.txt";
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("樓層開關");
    dlg_item_buttons("全選 1/t反相 1", 0, 5, &ml_Id_All, &ml_Id_Invert, nullptr);
    dlg_item_group("樓層-總數-RC梁");
    for (size_t i = 0; i < mo_Stories.size(); ++i) {
        CString caption;
        caption.Format("%s %ld-%ld", mo_Stories[i]->get_name().GetString(), mo_Beams[i], mo_Beams_RC[i]);
        dlg_item_checkbox(caption, mo_On[i], mo_Beams[i] > 0 ? 1 : 0);
    }
    dlg_item_group("檔案");
    dlg_item_text("Path", mo_Path, 0, 1);
    ml_Id_File = dlg_item_filebox("計算檔", kDlgFileSave, mo_File, "Text (*.txt)|*.txt||", 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3Structure_Analyze_Member_Forces::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (id == ml_Id_File) {
        // A file chosen in another folder: the folder goes to the "Path" row
        // and the report is written where it was chosen.
        const int cut = std::max(mo_File.ReverseFind('\\'), mo_File.ReverseFind('/'));
        // ReverseFind gives -1 for a separator that is absent, so the larger result is the last
        // separator of either kind. "D:\out\a.txt" becomes "D:\out\" and "a.txt"; a bare file name
        // leaves the folder as it was.
        if (cut >= 0) {
            mo_Path = mo_File.Left(cut + 1);
            mo_File = mo_File.Mid(cut + 1);
        }
        dlg_flushControl_Item();
    }
    if (code == kGridButtonsItem && (id == ml_Id_All || id == ml_Id_Invert)) {
        // The first button ticks every story that has beams, the second flips each of them; the
        // rows are then refreshed from mo_On.
        for (size_t i = 0; i < mo_On.size(); ++i)
            if (mo_Beams[i] > 0) mo_On[i] = id == ml_Id_All ? 1 : !mo_On[i];
        dlg_flushControl_Item();
    }
    return 0;
}

CString CCmd3Structure_Analyze_Member_Forces::report_text(CKT_Model& building, const std::vector<CKT_Floor*>& stories,
                                                          const std::vector<int>& on, bool& refused) {
    // Set from the start so that every early return counts as a refusal; it is cleared only when
    // the whole table is done. The caller must look at it before using the text.
    refused = true;
    std::vector<CKT_ForceFile*> files;
    if (CKT_Database_Channel* channel = building.get_database_channel()) files = channel->get_forcefile_array();
    if (files.empty()) {
        refuse("No force data !");
        return {};
    }
    // The sections in the building's order, each with its beams.
    std::vector<CKT_Frame_Section*> order;
    // The map is sorted by pointer, which means nothing to a reader, so order keeps the sequence
    // for printing. emplace reports true only for a new key, so each section enters order once.
    std::map<CKT_Frame_Section*, std::vector<CKT_Beam*>> beams;
    for (CKT_Frame_Section* section : building.get_Frame_Sections().get_list()) {
        if (beams.emplace(section, std::vector<CKT_Beam*>()).second) order.push_back(section);
    }
    CString text = "搜尋範圍:\n          樓層     梁數\n=======================\n";
    for (size_t s = 0; s < stories.size(); ++s) {
        // A story with no entry in on counts as unticked.
        if (s >= on.size() || !on[s]) continue;
        int added = 0;
        for (CKT_Beam* beam : stories[s]->get_Beams().get_list()) {
            CKT_Frame_Section* section = beam->get_pFrame_Section();
            // A beam may have a section that is not in the building's list, or none at all; it is
            // appended here so that its forces are still reported, and a null section prints as
            // "?".
            if (beams.emplace(section, std::vector<CKT_Beam*>()).second) order.push_back(section);
            beams[section].push_back(beam);
            ++added;
        }
        text.AppendFormat("       %6s     %5d\n", stories[s]->get_name().GetString(), added);
    }
    text += "=======================\n\n";
    text += "梁內力分析:\n";
    text += "斷面名稱: 梁數  樓層    梁名   Load  Loc      MAX.MOMENT     樓層    梁名   Load  Loc        MAX.SHEAR\n";
    text += kRule;
    // The first file sets the upper limit for all. If it has 12 combinations, a file with 8 is
    // scanned for 8 and one with 20 for 12.
    const long combinations = files.front()->get_LoadingCombination_EQ_count();
    for (CKT_Frame_Section* section : order) {
        const std::vector<CKT_Beam*>& list = beams[section];
        if (list.empty()) continue;
        Extreme moment, shear;
        for (CKT_Beam* beam : list) {
            long count = 0;
            CString read;
            beam->read_forces(count, read);
            const long stations = beam->get_Loc_count();
            for (size_t j = 0; j < files.size(); ++j) {
                // A file is asked only for the combinations it has.
                const long own = std::min(combinations, files[j]->get_LoadingCombination_EQ_count());
                for (long k = 0; k < own; ++k) {
                    for (long l = 0; l < stations; ++l) {
                        double m = 0, v = 0, t = 0;
                        // One failure abandons the whole report, not just this beam, so an extreme
                        // that lacks some forces is never printed.
                        try {
                            beam->cal_combination_force(static_cast<long>(j), k, l, m, v, t);
                        } catch (const CString& cycle) {
                            CString message;
                            message.Format("NG: %s", cycle.GetString());
                            refuse(message);
                            return {};
                        }
                        moment.meet(m, beam, static_cast<long>(j), k, l);
                        shear.meet(v, beam, static_cast<long>(j), k, l);
                    }
                }
            }
        }
        const CString name = section ? section->get_name() : CString("?");
        const int n = static_cast<int>(list.size());
        // The beams were there but gave no moment to compare, for instance because they have no
        // stations; the row says so in place of figures.
        if (!moment.beam) {
            text.AppendFormat("%6s %5d 無內力站\n", name.GetString(), n);
            continue;
        }
        // The name is looked up in the file where the extreme was found, since the index k counts
        // within that file.
        const auto combination = [&](const Extreme& e) {
            return files[static_cast<size_t>(e.file)]->get_moLoadNames_Combination(e.combination);
        };
        // Moment and shear may come from different beams, so each carries its own story, beam,
        // load and station. Stations count from 0 inside and from 1 in print. The values are
        // scaled: a moment of 2500000 prints as 25.000, a shear of 12000 as 12.000.
        text.AppendFormat("%6s %5d  %6s  %6s %6s %4d %15.3f    %6s %6s %6s %4d %15.3f\n", name.GetString(), n,
                          story_of(moment.beam).GetString(), moment.beam->get_name().GetString(),
                          combination(moment).GetString(), static_cast<int>(moment.station + 1),
                          moment.value / 100000.0, story_of(shear.beam).GetString(),
                          shear.beam->get_name().GetString(), combination(shear).GetString(),
                          static_cast<int>(shear.station + 1), shear.value / 1000.0);
    }
    text += kRule;
    refused = false;
    return text;
}

// Returns 1 only once the report has been handed over; every refusal returns 0.
long CCmd3Structure_Analyze_Member_Forces::CBS() {
    if (!mp_Building) return 0;
    bool any = false;
    for (int on : mo_On) any = any || on;
    if (!any) {
        refuse("無輸出樓層!");
        return 0;
    }
    // The folder typed without its closing separator is still the folder.
    CString folder = mo_Path;
    // An empty folder stays empty; adding a separator would turn "force.txt" into "/force.txt", a
    // file at the root.
    if (!folder.IsEmpty() && folder.Right(1) != "/" && folder.Right(1) != "\\") folder += "/";
    const CString path = folder + mo_File;
    // The file name is tested by itself because the path is not empty when only a folder is given.
    if (mo_File.IsEmpty() || path.IsEmpty()) {
        refuse("請輸入 計算檔 檔名!");
        return 0;
    }
    bool refused = true;
    // The text is complete before the editor gets the path, so a refused report leaves an earlier
    // file untouched.
    const CString text = report_text(*mp_Building, mo_Stories, mo_On, refused);
    if (refused) return 0;
    if (!KTUI_invoke_text_editor2(path, 0, text, 0)) {
        CString message;
        message.Format("存檔失敗:%s", path.GetString());
        refuse(message);
        return 0;
    }
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_APPLIED, 0);
    return 1;
}
