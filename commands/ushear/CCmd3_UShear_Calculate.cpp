// The story-shear run of one push direction over the chosen frames. Headless
// (talm and scripts) it takes its choices as keys:
//   direction=+X|+Y|-X|-Y (or 0..3; default the profile's),
//   frames=all|<name>,<name>... (default all candidates),
//   details=C3,C5 (columns whose capacity is written out in detail);
// writes US_X_0.txt (US_Y_90, US_X_180, US_Y_270) in the model folder and
// prints its path. A refusal (no frames, an unknown frame or direction, an
// unwritable report, a run that refused its settings, a run in which no
// frame could be calculated) fails the command and leaves the last report as
// it was; frames of a run that could not be calculated are counted in its
// last line.

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "CCmd3.h"
#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_UShear.h"
#include "KTUI_profile.h"
#include "replacing_file.h"
#include "story_range.h"
#include "story_shear.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_UShear_Calculate", {
    // The frames are found in the model as the run reads them.
    {.name = "direction", .type = vorn::ArgType::Choice, .help = "the push: +X, +Y, -X or -Y (or 0 to 3)",
     .choices = "+X|+Y|-X|-Y|0|1|2|3", .bad = "NG: UShearCal: direction=%s: +X, +Y, -X or -Y"},
    {.name = "frames", .type = vorn::ArgType::Names, .help = "the frames pushed", .def = "all"},
    {.name = "details", .type = vorn::ArgType::Names, .help = "the frames whose details are written"},
});
}  // namespace

namespace {

const char* const kSuffix[4] = {"_X_0", "_Y_90", "_X_180", "_Y_270"};
const double kAngle[4] = {0.0, 90.0, 180.0, 270.0};
const char* const kNames[4] = {"+X", "+Y", "-X", "-Y"};

}  // namespace

class CCmd3_UShear_Calculate : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_UShear_Calculate)
public:
    CCmd3_UShear_Calculate() {
        ml_PushOver_ID = 0;
        ini_read("CCmd3_UShear_Calculate", "ml_PushOver_ID", "0", nullptr, "%ld", &ml_PushOver_ID);
        if (ml_PushOver_ID < 0) ml_PushOver_ID = 0;
        if (ml_PushOver_ID > 3) ml_PushOver_ID = 3;
    }
    long DoCmd() override { return DoCmd_by_args(nullptr); }
    long DoCmd_by_args(char* args) override;

private:
    long refuse(const CString& why) {
        take_back_proposal();
        CKTUI_Manager::get()->report_error("NG: UShearCal: " + why);
        return KTUI_CMD_FAILED;
    }
    // A run refused leaves the model as it was: the story range proposed for
    // it and its hinges go again.
    void take_back_proposal() {
        if (!mp_Proposed_For) return;
        CVORN_Ctl_UShear& ctl = *mp_Proposed_For->UShear_get_ctl();
        for (CKT_Column* column : story_range::columns_of(*mp_Proposed_For, ctl.ml_Floor_End))
            column->set_endi_UShear_Plastic_Hinge(0);
        ctl.ml_Floor_Start = ctl.ml_Floor_End = 0;
        mp_Proposed_For = nullptr;
    }
    CKT_Model* mp_Proposed_For = nullptr;
    // The frames of the push that have a story part on a story of the
    // settings' range.
    void candidates(CKT_Model& building, std::vector<CKT_Frame*>& out);

    long ml_PushOver_ID = 0;
};

IMPLEMENT_DYNCREATE(CCmd3_UShear_Calculate, CCmd3)

void CCmd3_UShear_Calculate::candidates(CKT_Model& building, std::vector<CKT_Frame*>& out) {
    out.clear();
    std::vector<CKT_Frame*> frames;
    story_shear::frames_of_push(building, kAngle[ml_PushOver_ID], frames);
    const long last = building.UShear_get_ctl()->ml_Floor_End;
    for (CKT_Frame* frame : frames) {
        CKT_FloorFrame* first =
            frame->get_FloorFrames().get_list().empty() ? nullptr : frame->get_FloorFrames().get_list().front();
        CKT_Floor* story = first ? first->get_mpFloor() : nullptr;
        if (story && story->get_fieldid() <= last) out.push_back(frame);
    }
}

long CCmd3_UShear_Calculate::DoCmd_by_args(char* args) {
    auto* building = dynamic_cast<CKT_Model*>(get_database());
    if (!building || !building->UShear_get_ctl()) return refuse("no building");
    if (building->get_Frames().get_list().empty()) return refuse("尚無構架資料,故無法繪圖");
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        CKTUI_Manager::get()->report_error(a.error());
        return KTUI_CMD_FAILED;
    }
    if (a.has("direction")) {
        const CString value = a.text("direction");
        for (long k = 0; k < 4; ++k)
            if (value.CompareNoCase(kNames[k]) == 0 || value == CString(std::to_string(k).c_str())) ml_PushOver_ID = k;
    }
    // A story range never chosen: the whole building, its lowest story's
    // columns hinged at their feet, as the hinge command proposes it.
    CVORN_Ctl_UShear& ctl = *building->UShear_get_ctl();
    CString proposal;
    if (const long lowest = story_range::proposed_lowest(*building, ctl); lowest > 0) {
        ctl.ml_Floor_Start = 0;
        ctl.ml_Floor_End = lowest;
        for (CKT_Column* column : story_range::columns_of(*building, lowest)) column->set_endi_UShear_Plastic_Hinge(1);
        mp_Proposed_For = building;
        std::vector<CString> stories;
        building->get_floor_names(stories);
        proposal.Format("層剪力計算範圍未曾設定, 取全棟 %s ~ %s (最低樓層之柱下端為塑鉸)\n",
                        stories.front().GetString(), stories[static_cast<size_t>(lowest)].GetString());
    }
    const CString frames_key = a.text("frames"), details_key = a.text("details");
    std::vector<CKT_Frame*> all, chosen;
    candidates(*building, all);
    if (frames_key.IsEmpty() || frames_key.CompareNoCase("all") == 0) {
        chosen = all;
    } else {
        std::vector<CString> names;
        string_2_tokens(frames_key, names, ", \t");
        for (const CString& name : names) {
            CKT_Frame* found = nullptr;
            for (CKT_Frame* frame : all)
                if (frame->get_name() == name) found = frame;
            if (!found) return refuse("frames=" + name + ": no such frame in this push");
            chosen.push_back(found);
        }
    }
    if (chosen.empty()) return refuse("無指定構架");
    std::vector<CString> details;
    string_2_tokens(details_key, details, ", \t");

    CKT_Database_Channel* channel = building->get_database_channel();
    CString folder = channel ? channel->get_filepath() : CString();
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/' && folder[folder.GetLength() - 1] != '\\')
        folder += "/";
    CString path = folder + "US" + kSuffix[ml_PushOver_ID] + ".txt";
    // The report replaces the last one only when it is complete and on disk.
    vorn::ReplacingFile file;
    std::string error;
    if (!file.open(path.str(), &error)) return refuse(CString(error.c_str()));
    // UTF-8, as the program's other reports.
    file.SetEncoding(vorn::Encoding::utf8);
    const unsigned long long boxes = vorn::boxes_shown();
    const story_shear::Result ran = story_shear::run(*building, ml_PushOver_ID, chosen, details, file);
    if (!ran.written) {
        file.Abort();
        // The run's reason, shown in its box, said again in the refusal.
        const CString reason = vorn::box_shown_since(boxes);
        return refuse(reason.IsEmpty() ? CString("層剪力設定不能計算 (層剪力設定)")
                                       : "層剪力設定不能計算 (層剪力設定):\n" + reason);
    }
    // No frame calculated: nothing was checked, and no report says so.
    if (ran.frames_failed >= static_cast<long>(chosen.size())) {
        file.Abort();
        CString why;
        why.Format("構架 %d 皆未能計算, 未檢核 (%s)", static_cast<int>(chosen.size()), ran.first_failure.GetString());
        return refuse(why);
    }
    try {
        file.Close();
    } catch (const CString& why) {
        return refuse(why);
    }
    // What ran, its counts and the report, in the output pane (talm: its standard output).
    CString done;
    done.Format("極限層剪力計算: %s, 構架 %d, 警告 %d: %s\n", kNames[ml_PushOver_ID], static_cast<int>(chosen.size()),
                static_cast<int>(ran.notes.mo_Warnings.size()), path.GetString());
    // Frames that could not be calculated are counted, never passed over.
    if (ran.frames_failed > 0)
        done.AppendFormat("NG: 構架 %ld 未能計算, 未檢核 (%s; 見報表)\n", ran.frames_failed,
                          ran.first_failure.GetString());
    if (ran.rated == 0)
        done += CString("NG: 無樓層地震力資料, 各樓層未評定 (Ve=0)\n") + story_shear::kStoryForcesHow + "\n";
    CKTUI_Manager::get()->KTUI_output_strings(done + proposal);
    if (mp_Proposed_For) set_model_changed(1);
    return KTUI_CMD_FINISHED;
}
