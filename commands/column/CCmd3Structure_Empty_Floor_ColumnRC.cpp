/*
 * Empties the rebar of the columns on ticked stories, then updates the drawings that depend on it.
 * The overrides supply the wording, the count per story, the clearing of one story and the closing
 * step. Clearing gathers members in mo_Cleared, which the closing step uses up, so that step has
 * to come last. The typed form fills the same rows, sets their ticks from the stories argument and
 * reads the ticks again after CBS to learn the outcome.
 */
#include "CCmd3Structure_Empty_Floor_ColumnRC.h"

#include <algorithm>
#include <map>
#include <vector>

#include "CKTUI_Manager.h"
#include "KTUI_desktop.h"
#include "CKT_Brace_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_Model.h"
#include "MessageService.h"
#include "design_drawing_update.h"
#include "design_run_collect.h"
#include "design_runs_floor.h"
#include "string_helpers.h"
#include "command_args.h"
#include "typed_args.h"
#include "design_run_command.h"

namespace {
const vorn::ArgTable kArgs("CCmd3Structure_Empty_Floor_ColumnRC", {
    {.name = "stories", .type = vorn::ArgType::Stories, .help = "the stories whose column rebar is cleared",
     .def = "all"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3Structure_Empty_Floor_ColumnRC, CCmd3_Empty_Floor_Rebar)

CCmd3_Empty_Floor_Rebar::Texts CCmd3Structure_Empty_Floor_ColumnRC::texts() const {
    return {"樓層-總柱數-配筋柱數", " (無柱)", "尚無柱配筋資料,不必清空",
            "清空後,已編號柱用最小鋼筋量\n清空後,未編號柱鋼筋量歸零\n"};
}

void CCmd3Structure_Empty_Floor_ColumnRC::count(CKT_Floor* story, long& members, long& designed) {
    count_designed_below<CKT_Column>(story, members, designed);
}

void CCmd3Structure_Empty_Floor_ColumnRC::clear(CKT_Floor* story) {
    vorn::story_design::empty_rebars(*story, RUNTIME_CLASS(CKT_Column));
    collect_RC_braces_columns(story, mo_Cleared);
}

void CCmd3Structure_Empty_Floor_ColumnRC::cleared(bool left) {
    CString report;
    vorn::design_drawings::update_columns(*mp_Building, mo_Cleared, report);
    // Emptied here so that a later clearing does not hand these members to the drawing update
    // again.
    mo_Cleared.clear();
    redraw_all_views(1);
    AfxMessageBox(CString(left ? "已同步異動相關之配筋圖\n" : "已清空全部配筋資料,並已同步異動相關之配筋圖\n") + report,
                  MB_OK);
}

long CCmd3Structure_Empty_Floor_ColumnRC::DoCmd_by_args(char* args) {
    if (!start() || mo_Floors.empty()) {
        AfxMessageBox("No data!", MB_OK);
        return KTUI_CMD_FAILED;
    }
    // The rows as the dialog would show them; the selection ticks them.
    DoCmd();
    // Tested before the arguments are read: with nothing designed the command finishes without
    // looking at them.
    if (!any_designed()) return KTUI_CMD_FINISHED;
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    const CString selection = a.text("stories");
    // A story named is one cleared: a name no story has refuses the command.
    if (const std::vector<CString> unknown = unknown_story_names(*mp_Building, selection); !unknown.empty()) {
        CString why = "NG: CCmd3Structure_Empty_Floor_ColumnRC: stories=" + selection + ": 無此樓層";
        for (const CString& name : unknown) why += " " + name;
        vorn::refuse_command(why);
        return KTUI_CMD_FAILED;
    }
    std::vector<CKT_Floor*> named;
    // For "all" the list stays empty; the loop below tests the word itself.
    if (selection.CompareNoCase("all") != 0) mp_Building->get_floors(selection, 0, named);
    long ticked = 0;
    for (size_t k = 0; k < mo_Floors.size(); ++k) {
        const bool wanted = selection.CompareNoCase("all") == 0 ||
                            std::find(named.begin(), named.end(), mo_Floors[k]) != named.end();
        // mb_Ticks, ml_Designed and mo_Floors share one index. With stories=1F,2F and designed
        // counts 5 and 0, only 1F is ticked and ticked becomes 1.
        mb_Ticks[k] = wanted && ml_Designed[k] > 0;
        ticked += mb_Ticks[k];
    }
    if (ticked == 0) {
        AfxMessageBox("尚未勾選樓層", MB_OK);
        CKTUI_Manager::get()->report_error("NG: 尚未勾選樓層");
        return KTUI_CMD_FAILED;
    }
    // Built before CBS, because the ticks that pick the names are no longer set once the clearing
    // has gone through.
    CString summary;
    summary.Format(KTUI_has_desktop_window() ? "已清除 %ld 層之柱配筋:" : "Column rebar cleared on %ld stories:",
                   ticked);
    for (size_t k = 0; k < mo_Floors.size(); ++k)
        if (mb_Ticks[k]) summary += " " + mo_Floors[k]->get_name();
    CBS();
    // A No leaves the ticks as they were.
    if (std::find(mb_Ticks.begin(), mb_Ticks.end(), 1) != mb_Ticks.end()) return KTUI_CMD_NOTHING;
    CKTUI_Manager::get()->KTUI_output_strings(summary + "\n");
    return KTUI_CMD_FINISHED;
}
