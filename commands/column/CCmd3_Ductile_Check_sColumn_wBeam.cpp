/*
 * Rates strong columns against weak beams over the ticked frames of a story range, and reports the
 * result in a text file. The dialog and the typed arguments fill the same state: the two stories,
 * the tick lists and a settings object shared by the whole process. Both then go through run(),
 * which refuses bad input, calls the check, writes the report and flags the model as changed. The
 * tick lists belong to one story range, so build_frames has to follow each change of the top or
 * bottom story and come before run().
 */
#include "CCmd3_Ductile_Check_sColumn_wBeam.h"
#include "dialog_codes.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Model.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Wall.h"
#include "CTALM_Ctl_Check_sColumn_wBeam.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "atomic_write.h"
#include "building_design_runs.h"
#include "column_check_support.h"
#include "tick_lists.h"
#include "model_folder.h"
#include "strong_column.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "command_args.h"

namespace {
// The ranges here are the first gate for typed values. The dirs key takes exactly two numbers from
// 0 to 1, which still lets a fraction through, so DoCmd_by_args tests them again.
const vorn::ArgTable kArgs("CCmd3_Ductile_Check_sColumn_wBeam", {
    {.name = "top", .type = vorn::ArgType::Text, .help = "the top story of the range"},
    {.name = "bottom", .type = vorn::ArgType::Text, .help = "the bottom story of the range"},
    {.name = "frames", .type = vorn::ArgType::Names, .help = "the frames checked", .def = "all"},
    {.name = "dirs", .type = vorn::ArgType::Reals, .help = "the senses checked along each frame, positive (+) and reverse (-): 1 or 0 each, e.g. 1,1",
     .lo = 0, .hi = 1, .min_n = 2, .max_n = 2},
    {.name = "eqx", .type = vorn::ArgType::Text, .help = "the load of the X quake"},
    {.name = "eqy", .type = vorn::ArgType::Text, .help = "the load of the Y quake"},
    {.name = "beam_fai", .type = vorn::ArgType::Real, .help = "the beams' moment factor", .lo = 0.5, .hi = 2.0},
    {.name = "beam_fy", .type = vorn::ArgType::Real, .help = "the beams' fy factor", .lo = 1.0, .hi = 2.0},
    {.name = "t_factor", .type = vorn::ArgType::Real, .help = "the T-section effect on the beams", .lo = 1.0,
     .hi = 2.0},
    {.name = "column_fai", .type = vorn::ArgType::Real, .help = "the columns' moment factor", .lo = 0.5, .hi = 2.0},
    {.name = "column_fy", .type = vorn::ArgType::Real, .help = "the columns' fy factor", .lo = 1.0, .hi = 2.0},
    {.name = "clear_marks", .type = vorn::ArgType::Yes, .help = "only clear the marks of the last check"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Ductile_Check_sColumn_wBeam, CCmd3)

namespace {

const char* const kSection = "CCmd3_Ductile_Check_sColumn_wBeam";
const char* const kReport = "tmp-Check_sColumn_wBeam.txt";

// The settings live for the process: the profile's values are taken once,
// when the check is first started (a fresh profile checks both senses).
void settings_from_profile(CTALM_Ctl_Check_sColumn_wBeam& ctl) {
    // The flag lasts for the process, so a command started later keeps the settings as they were
    // last edited in memory and does not read the profile over them.
    static bool read = false;
    if (read) return;
    read = true;
    ctl.profile_io(0);
}

// Reports the reason and hands back the failure code, so a caller can refuse and leave in one
// statement.
long refuse(const CString& why) {
    vorn::refuse_command("NG: RC.Ductile.check.sColumn.wBeam: " + why);
    return KTUI_CMD_FAILED;
}

}  // namespace

CCmd3_Ductile_Check_sColumn_wBeam::CCmd3_Ductile_Check_sColumn_wBeam() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    // The model changes only when a check sets or takes back its marks.
    set_model_changed(0);
    // This object is shared and not owned: the destructor leaves it alone, and what is changed
    // through it is seen by the next command.
    mp_Ctl = CTALM_Ctl_Check_sColumn_wBeam::get();
    settings_from_profile(*mp_Ctl);
    // The whole building by default: the top story down to the lowest one
    // above the dummy base (which has no columns of its own to rate).
    if (mp_Building) {
        std::vector<CKT_Floor*> stories;
        mp_Building->get_FloorVector_No_Dummy_Base(stories);
        // When leaving out the dummy base leaves nothing although the building has floors, the
        // full floor list is used, so the range still gets a top and a bottom.
        if (stories.empty() && !mp_Building->get_Floors().get_list().empty())
            stories.assign(mp_Building->get_Floors().get_list().begin(), mp_Building->get_Floors().get_list().end());
        if (!stories.empty()) {
            mp_Top = stories.front();
            mp_Bottom = stories.back();
        }
    }
    profile_io(0);
}

CCmd3_Ductile_Check_sColumn_wBeam::~CCmd3_Ductile_Check_sColumn_wBeam() { profile_io(1); }

void CCmd3_Ductile_Check_sColumn_wBeam::profile_io(long write) { column_check_progress_io(kSection, write, mb_UseProgressCtl); }

// Refills mo_Frames and mo_Flags for the current range. Without both stories there is no range to
// pass, so the rebuild is called with no building.
void CCmd3_Ductile_Check_sColumn_wBeam::build_frames() {
    if (!mp_Top || !mp_Bottom) {
        frame_ticks_rebuild(nullptr, 0, 0, mo_Frames, mo_Flags);
        return;
    }
    frame_ticks_rebuild(mp_Building, mp_Top->get_fieldid(), mp_Bottom->get_fieldid(), mo_Frames, mo_Flags);
}

long CCmd3_Ductile_Check_sColumn_wBeam::DoCmd() {
    if (!mp_Building || !mp_Building->check_if_ready()) return KTUI_CMD_FINISHED;
    build_frames();
    DLG();
    return KTUI_CMD_STAY;
}

// Empty arguments fall back to the dialog. Otherwise the typed values go straight into the shared
// settings and stay there for later checks in this process; only a check from the dialog writes
// them to the profile.
long CCmd3_Ductile_Check_sColumn_wBeam::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    if (!mp_Building || mp_Building->get_Floors().get_list().empty()) return refuse("無樓層資料");
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    CTALM_Ctl_Check_sColumn_wBeam& ctl = *mp_Ctl;
    // Finds a story by name, ignoring case. The slot is written only on a match, so an unknown
    // name leaves the default story in place and the caller refuses.
    auto story = [&](const CString& name, CKT_Floor*& slot) {
        for (CKT_Floor* floor : mp_Building->get_Floors().get_list())
            if (floor->get_name().CompareNoCase(name) == 0) {
                slot = floor;
                return true;
            }
        return false;
    };
    if (a.has("top") && !story(a.text("top"), mp_Top)) return refuse("top=" + a.text("top"));
    if (a.has("bottom") && !story(a.text("bottom"), mp_Bottom)) return refuse("bottom=" + a.text("bottom"));
    const CString frames_key = a.text("frames");
    if (a.has("dirs")) {
        const std::vector<double> dirs = a.reals("dirs");
        // Only exact 0 or 1 passes. A value such as 0.5 is within the table's range, but the cast
        // below would cut it to 0 and silently switch that sense off.
        if ((dirs[0] != 0 && dirs[0] != 1) || (dirs[1] != 0 && dirs[1] != 1)) return refuse("dirs=" + a.text("dirs"));
        ctl.mo_Frame_Dirs[0] = static_cast<int32_t>(dirs[0]);
        ctl.mo_Frame_Dirs[1] = static_cast<int32_t>(dirs[1]);
    }
    if (a.has("eqx")) ctl.mo_Seismic_Names[0] = a.text("eqx");
    if (a.has("eqy")) ctl.mo_Seismic_Names[1] = a.text("eqy");
    if (a.has("beam_fai")) ctl.beam.fai_Mu = a.real("beam_fai");
    if (a.has("beam_fy")) ctl.beam.factor_fy = a.real("beam_fy");
    if (a.has("t_factor")) ctl.beam.md_T_Shape_Effect = a.real("t_factor");
    if (a.has("column_fai")) ctl.column.fai_Mu = a.real("column_fai");
    if (a.has("column_fy")) ctl.column.factor_fy = a.real("column_fy");
    const bool clear_only = a.yes("clear_marks");
    // Clearing leaves before any frame is listed, so it needs no frames in the range. The model is
    // flagged as changed only when at least one mark went.
    if (clear_only) {
        const long cleared = vorn::strong_column::clear_marks(*mp_Building, *mp_Ctl, nullptr);
        if (cleared > 0) set_model_changed(1);
        CString done;
        done.Format("強柱弱梁: 移除警告標記 %ld\n", cleared);
        CKTUI_Manager::get()->KTUI_output_strings(done.GetString());
        return KTUI_CMD_FINISHED;
    }
    // Comes after top and bottom are read, because the frame names below are looked up among the
    // frames of that range.
    build_frames();
    if (mo_Frames.empty()) return refuse("無構架");
    CString missing;
    if (!frame_ticks_named(frames_key, mo_Frames, mo_Flags, missing))
        return refuse("frames=" + missing + ": 範圍內無此構架");
    // Headless runs stay on the calling thread.
    mb_UseProgressCtl = 0;
    if (!run()) return KTUI_CMD_FAILED;
    return KTUI_CMD_FINISHED;
}

// Needs mp_Top and mp_Bottom set and the tick lists built for them. The refusals before run_check
// leave the earlier report and marks as they were. A result of 1 means that the report was written
// and at least one joint was rated.
int CCmd3_Ductile_Check_sColumn_wBeam::run() {
    std::vector<CKT_Frame*> chosen = frame_ticks_chosen_or_refuse(mo_Frames, mo_Flags);
    if (chosen.empty()) return 0;
    if (!mp_Ctl->mo_Frame_Dirs[0] && !mp_Ctl->mo_Frame_Dirs[1]) {
        vorn::refuse_command("NG: 未選取方向");
        return 0;
    }
    // The frames are rated side by side on the design runs' threads: a count
    // that is not a number refuses the check before anything is written.
    std::string threads_refused;
    // The thread count itself is not used here; the call is made for the refusal text it may fill
    // in.
    design_threads(chosen.size(), threads_refused);
    if (!threads_refused.empty()) {
        vorn::refuse_command(threads_refused.c_str());
        return 0;
    }
    // The stories may be given in either order: ids 7 and 2 give first 2 and last 7, and so do 2
    // and 7.
    mp_Ctl->ml_Story_First = std::min(mp_Top->get_fieldid(), mp_Bottom->get_fieldid());
    mp_Ctl->ml_Story_Last = std::max(mp_Top->get_fieldid(), mp_Bottom->get_fieldid());
    CString report;
    const int ran = vorn::strong_column::run_check(*mp_Building, *mp_Ctl, mb_UseProgressCtl, chosen, report);
    // On failure the report text carries the reason. If nothing is left of it after trimming, a
    // general message is shown, so the refusal is not blank.
    if (!ran) {
        CString why = report;
        why.Trim();
        vorn::refuse_command(why.IsEmpty() ? CString("NG: 強柱弱梁檢核未完成") : why);
        return 0;
    }
    // A run that reported nothing writes no file.
    if (report.IsEmpty()) {
        CKTUI_Manager::get()->KTUI_output_strings("強柱弱梁: 無核算結果, 未寫出報表\n");
        return 0;
    }
    const CString path = model_folder(*mp_Building) + kReport;
    std::string error;
    if (!vorn::write_file_atomically(path.str(), report.str(), &error)) {
        vorn::refuse_command("NG:fail to open file, " + path, error.c_str());
        return 0;
    }
    // Set only once the file is written, since CBS opens this path in the editor.
    mo_Written = path;
    // The NG marks changed.
    set_model_changed(1);
    // The stories rated, the dummy base left out.
    std::vector<CString> names;
    mp_Building->get_floor_names(names);
    // Turns a story index into a name for the message. The index is held within the list: with 12
    // names, 12 becomes 11 and -1 becomes 0. The empty list is answered first, because the upper
    // bound would then be -1, below the lower one, which std::clamp does not allow.
    auto story_name = [&](long index) {
        if (names.empty()) return CString("?");
        return names[static_cast<size_t>(std::clamp<long>(index, 0, static_cast<long>(names.size()) - 1))];
    };
    CString done;
    done.Format("強柱弱梁檢核: %s ~ %s, %zu 構架, 檢核接頭 %ld, NG %ld: %s\n",
                story_name(mp_Ctl->ml_Story_First).GetString(), story_name(mp_Ctl->ml_Story_Last).GetString(),
                chosen.size(), mp_Ctl->ml_Last_Rated, mp_Ctl->ml_Last_NG, path.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(mp_Ctl->mo_Last_Missing + done);
    // A run that rated no joint (no drawn bars to rate them by) has checked
    // nothing: its report says why frame by frame, and the run fails.
    if (mp_Ctl->ml_Last_Rated <= 0) {
        vorn::refuse_command("NG: 強柱弱梁檢核: 沒有核算任何接頭, 見 " + path);
        return 0;
    }
    return 1;
}

long CCmd3_Ductile_Check_sColumn_wBeam::DLG() {
    // The dialog is rebuilt from scratch on each call, also after a story is picked, so the one on
    // show is destroyed first.
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "確定", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    mp_Ctl->edit_ui(this);
    dlg_item_group("2. 選項");
    std::vector<CObject*> stories(mp_Building->get_Floors().get_list().begin(),
                                  mp_Building->get_Floors().get_list().end());
    // Makes the handler for a story row. It keeps a reference to mp_Top or mp_Bottom themselves,
    // so a pick changes the member and not a copy. The frames are rebuilt before DLG, which draws
    // its tick rows from them.
    auto choose = [this](CKT_Floor*& slot) {
        return [this, &slot](CObject* picked) {
            if (auto* floor = dynamic_cast<CKT_Floor*>(picked)) slot = floor;
            build_frames();
            DLG();
        };
    };
    dlg_item_records_row("2.1 最高樓層", stories, mp_Top, choose(mp_Top), 1);
    dlg_item_records_row("2.2 最低樓層", stories, mp_Bottom, choose(mp_Bottom), 1);
    dlg_item_group("3. 選取構架");
    frame_ticks_rows(*this, mo_Frames, mo_Flags, ml_Id_All, ml_Id_Invert);
    dlg_item_group("4.其他)");
    ml_Id_Clear = dlg_item_button("移除警告標記", 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_Ductile_Check_sColumn_wBeam::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    // The clear button is dealt with first and returns at once. The view is redrawn only when
    // marks were really removed.
    if (code == kGridButton && id == ml_Id_Clear) {
        const long cleared = mp_Building ? vorn::strong_column::clear_marks(*mp_Building, *mp_Ctl, nullptr) : 0;
        if (cleared > 0) {
            set_model_changed(1);
            call_UIM_CMD("redraw 1 all");
        }
        return 0;
    }
    if (code == kGridButtonsItem) ticks_button(*this, id, ml_Id_All, ml_Id_Invert, mo_Flags);
    dlg_flushControl_Item();
    return 0;
}

long CCmd3_Ductile_Check_sColumn_wBeam::CBS() {
    // The settings of a check made from the dialog are those of the next.
    vorn::ProfileBatch batch;
    // Saved before the run, so the settings chosen in the dialog are kept even when the check is
    // refused.
    mp_Ctl->profile_io(1);
    batch.close();
    // A result of 0 stops here, so the editor opens only a report written by this run. The redraw
    // then shows the marks as the check left them.
    if (!run()) return 0;
    KTUI_invoke_text_editor(mo_Written.GetString(), 0);
    call_UIM_CMD("redraw 1 all");
    return 1;
}
