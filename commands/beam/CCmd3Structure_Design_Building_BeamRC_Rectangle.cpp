#include "CCmd3Structure_Design_Building_BeamRC_Rectangle.h"
#include "dialog_codes.h"

#include <cstdlib>

#include "CKTUI_Manager.h"
#include "CKT_Structure_DisplayOption.h"
#include "KTUI_views.h"
#include "CKT_Model.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "design_run_command.h"
#include "command_args.h"
#include "string_helpers.h"

namespace {
// The run itself reads the same text (design_run_command.h).
const vorn::ArgTable kArgs("CCmd3Structure_Design_Building_BeamRC_Rectangle", {
    {.name = "stories", .type = vorn::ArgType::Stories, .help = "the stories designed", .def = "all"},
    {.name = "method", .type = vorn::ArgType::Int,
     .help = "1 or 2 by the forces, 3 by the analysis program's rebar; 1 when the model has forces"},
    {.name = "combination", .type = vorn::ArgType::Choice, .help = "with the load combinations", .def = "1",
     .choices = "0|1"},
    {.name = "ductile", .type = vorn::ArgType::Choice, .help = "with the ductility loads", .def = "0",
     .choices = "0|1"},
    {.name = "calc", .type = vorn::ArgType::Path, .help = "the calculation file, in the model folder",
     .def = "result.txt"},
    {.name = "log", .type = vorn::ArgType::Path, .help = "the log file, in the model folder", .def = "log.txt"},
    {.name = "ng", .type = vorn::ArgType::Path, .help = "the NG file, in the model folder", .def = "ng_beam.txt"},
    // The dialog's other rows, for this run only.
    {.name = "set", .type = vorn::ArgType::Text,
     .help = "1.2 the design parameter set, by name or number (1 the first); the set in force when not given"},
    {.name = "main", .type = vorn::ArgType::Yes, .help = "1.3 design the main bars (as the set says when not given)"},
    {.name = "stirrups", .type = vorn::ArgType::Yes, .help = "1.4 design the stirrups (as the set says when not given)"},
    {.name = "torsion", .type = vorn::ArgType::Yes,
     .help = "1.5 design the torsion bars (as the set says when not given)"},
    {.name = "reset", .type = vorn::ArgType::Yes,
     .help = "2.1 配筋先歸零: 1 every drawn span takes the design anew; 0 a drawn span keeps its bars where the "
             "design needs less",
     .def = "1"},
    {.name = "boundary", .type = vorn::ArgType::Yes,
     .help = "2.2 更新幾何資訊: recompute the drawn spans' boundaries (as the drawings say when not given)"},
    {.name = "numbered", .type = vorn::ArgType::Yes,
     .help = "4.3.3 only beams with a number get a report (as the set says when not given)"},
    {.name = "marked", .type = vorn::ArgType::Yes,
     .help = "4.3.4 only beams with a drawing mark get a report (as the set says when not given)"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3Structure_Design_Building_BeamRC_Rectangle, CCmd3)

namespace {
constexpr const char* kSection = "CCmd3Structure_Design_Building_BeamRC_Rectangle";
// The members that failed, beside the calculation file (as talm's run names it).
constexpr const char* kNG_File = "ng_beam.txt";
}

CCmd3Structure_Design_Building_BeamRC_Rectangle::CCmd3Structure_Design_Building_BeamRC_Rectangle() {
    // The model changes only when a run is made.
    set_model_changed(0);
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    mo_Stories.load(mp_Building);
    if (mp_Building) {
        if (CKT_DrawCtl_Beam* ctl = mp_Building->get_DrawCtl_Beam()) ctl->mb_Rebar_Reset = 1;
        CKT_Database_Channel* channel = mp_Building->get_database_channel();
        if (channel->rebarfiles_are_ready()) {
            CString name;
            name.Format("採用%s之配筋", channel->get_AnalyzingProgram_Name().GetString());
            mo_Method_Names.push_back(name);
            ml_Methods.push_back(3);
        }
        if (!channel->get_forcefile_array().empty()) {
            mo_Method_Names.push_back("VORN 非韌性配筋");
            ml_Methods.push_back(1);
            CKT_ForceFile* first = channel->get_forcefile_array()[0];
            if (first->dead_loads_is_ready() == 0) {
                AfxMessageBox("NG: dead load = ?", MB_OK);
            } else if (first->live_loads_is_ready()) {
                mo_Method_Names.push_back("VORN   韌性配筋");
                ml_Methods.push_back(2);
            } else {
                AfxMessageBox("NG: live load = ?", MB_OK);
            }
        }
    }
    profile_io(0);
    for (CVORN_DesignCtl_BeamRC* ctl : CVORN_DesignCtl_BeamRC::mo_DesignCtls) mo_Ctl_Names.push_back(ctl->mo_Name);
}

CCmd3Structure_Design_Building_BeamRC_Rectangle::~CCmd3Structure_Design_Building_BeamRC_Rectangle() {
    // Only while its building is still the model: a command never touches a
    // building that has been let go of.
    if (mp_Building && mp_Building == get_database() && mp_Building->get_DrawCtl_Beam())
        mp_Building->get_DrawCtl_Beam()->mb_Rebar_Reset = 1;
}

void CCmd3Structure_Design_Building_BeamRC_Rectangle::profile_io(long io) {
    if (io == 0) {
        ini_read(kSection, "design_method", "0", nullptr, "%ld", &design_method);
        design_run_clamp_method(design_method, ml_Methods.size());
        moFileName_Details = ini_read(kSection, "moFileName_Details", "result.txt", nullptr);
        moFileName_Log = ini_read(kSection, "moFileName_Log", "log.txt", nullptr);
        ini_read(kSection, "mbOpenFile_Details", "0", nullptr, "%ld", &mbOpenFile_Details);
        return;
    }
    ini_write(kSection, "moFileName_Details", nullptr, "%s", moFileName_Details.GetString());
    ini_write(kSection, "moFileName_Log", nullptr, "%s", moFileName_Log.GetString());
    ini_write(kSection, "design_method", nullptr, "%ld", design_method);
    ini_write(kSection, "mbOpenFile_Details", nullptr, "%ld", mbOpenFile_Details);
}

long CCmd3Structure_Design_Building_BeamRC_Rectangle::DoCmd() {
    if (ml_Methods.empty()) {
        AfxMessageBox("無內力資料, 亦無配筋資料!", MB_OK);
        return KTUI_CMD_FINISHED;
    }
    mo_Stories.count(Design_Run_Kind::beams);
    // The stories chosen at the last run on this model are chosen again; a
    // model run for the first time starts with every story with RC beams.
    mo_Stories.restore_choice(kSection);
    mbOpenFile_Details = 0;
    mb_Open_Log = 1;
    mo_Path = mp_Building->get_filepath();
    DLG();
    refresh_title_and_button();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Design_Building_BeamRC_Rectangle::DoCmd_by_args(char* args) {
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        CKTUI_Manager::get()->report_error(a.error());
        return KTUI_CMD_FAILED;
    }
    // The design parameter set chosen, by name or number.
    long chosen = CVORN_DesignCtl_BeamRC::ml_Active_ID;
    if (a.has("set")) {
        CVORN_DesignCtl_BeamRC::get();  // the list holds at least one set
        const CString name = a.text("set");
        const auto& sets = CVORN_DesignCtl_BeamRC::mo_DesignCtls;
        chosen = -1;
        for (size_t k = 0; k < sets.size() && chosen < 0; ++k)
            if (sets[k]->mo_Name == name) chosen = static_cast<long>(k);
        long number = 0;
        if (chosen < 0 && text_to_long(name.GetString(), number) && number >= 1 &&
            number <= static_cast<long>(sets.size()))
            chosen = number - 1;
        if (chosen < 0) {
            CString why;
            why.Format("set=%s: 無此設計參數組 (%ld 組)", name.GetString(), static_cast<long>(sets.size()));
            CKTUI_Manager::get()->report_error(why);
            return KTUI_CMD_FAILED;
        }
    }
    // The choices hold for this run; the set, its switches and the
    // drawings' switches are as they were afterwards.
    const long active_was = CVORN_DesignCtl_BeamRC::ml_Active_ID;
    CVORN_DesignCtl_BeamRC::ml_Active_ID = chosen;
    CVORN_DesignCtl_BeamRC* set = CVORN_DesignCtl_BeamRC::get();
    const CVORN_DesignCtl_BeamRC set_was = *set;
    if (a.has("main")) set->mb_Design_Longitude = a.yes("main") ? 1 : 0;
    if (a.has("stirrups")) set->mb_Design_Stirrup = a.yes("stirrups") ? 1 : 0;
    if (a.has("torsion")) set->mb_Design_Torsion = a.yes("torsion") ? 1 : 0;
    std::vector<int>& options = set->mo_Output_Option.mb_Options;
    if (options.size() >= 2) {
        if (a.has("numbered")) options[0] = a.yes("numbered") ? 1 : 0;
        if (a.has("marked")) options[1] = a.yes("marked") ? 1 : 0;
    }
    CKT_DrawCtl_Beam* drawings = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    const int boundary_was = drawings ? drawings->mb_ReCompute_Boundary : 0;
    if (drawings) {
        drawings->mb_Rebar_Reset = a.yes("reset") ? 1 : 0;
        if (a.has("boundary")) drawings->mb_ReCompute_Boundary = a.yes("boundary") ? 1 : 0;
        if (drawings->mb_ReCompute_Group_Rebar == 0) drawings->mb_ReCompute_Group_Rebar = 1;
    }
    const long status = design_run_command_for(*this, Design_Run_Kind::beams, args);
    if (drawings) {
        drawings->mb_Rebar_Reset = 1;
        drawings->mb_ReCompute_Boundary = boundary_was;
    }
    *set = set_was;
    CVORN_DesignCtl_BeamRC::ml_Active_ID = active_was;
    if (status != KTUI_CMD_FAILED) set_model_changed(1);
    return status;
}

long CCmd3Structure_Design_Building_BeamRC_Rectangle::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 配筋方法");
    design_run_clamp_method(design_method, mo_Method_Names.size());
    ml_Id_Method = dlg_item_combo("1.1 配筋方法", mo_Method_Names, design_method, 1);
    ml_Id_Ctl = dlg_item_combo("1.2 設計參數", mo_Ctl_Names, CVORN_DesignCtl_BeamRC::ml_Active_ID, 1);
    CVORN_DesignCtl_BeamRC::get()->edit_ui_design(this);
    dlg_item_group("2. 梁配筋圖更新選項");
    if (CKT_DrawCtl_Beam* ctl = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr) {
        dlg_item_checkbox("2.1 配筋先歸零,y\n勾選,即全棟計算後,更新原有各梁配筋圖\n不勾選\n 1 若計算量<梁配筋圖繪圖跨之配筋量,"
                          "則該繪圖跨配筋量照舊\n 2 若計算量>配筋圖繪圖跨之配筋量,則異動該繪圖跨配筋量,此時Log File "
                          "中異動梁跨名稱會標記有**者",
                          ctl->mb_Rebar_Reset, 1);
        dlg_item_checkbox("2.2 更新幾何資訊,y\n勾選,則重新計算繪圖連續梁幾何邊界\n不勾選,可保留既有配筋圖之梁跨高差",
                          ctl->mb_ReCompute_Boundary, 1);
        if (ctl->mb_ReCompute_Group_Rebar == 0) ctl->mb_ReCompute_Group_Rebar = 1;
        dlg_item_checkbox("2.3 更新梁配筋量", ctl->mb_ReCompute_Group_Rebar, 0);
    }
    dlg_item_group("3. 指定樓層-總數-RC梁");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_All, &ml_Id_Invert, nullptr);
    ml_Id_Stories.clear();
    for (size_t k = 0; k < mo_Stories.floors.size(); ++k) ml_Id_Stories.push_back(mo_Stories.dlg_item(*this, k));
    dlg_item_group("4. 檔案");
    dlg_item_text("4.1 Path", mo_Path, 0, 0);
    dlg_item_filebox("4.2 Log File", kDlgFileSave, moFileName_Log, "Text (*.txt)|*.txt|All Files (*.*)|*.*||", 1);
    dlg_item_filebox("4.3.1 計算檔", kDlgFileSave, moFileName_Details, "Text (*.txt)|*.txt|All Files (*.*)|*.*||", 1);
    dlg_item_checkbox("4.3.2 開計算檔", mbOpenFile_Details, 1);
    // The two report filters are the first two report options of the
    // active design control: only beams with a number (in a group), only
    // beams with a drawing mark.
    std::vector<int>& options = CVORN_DesignCtl_BeamRC::get()->mo_Output_Option.mb_Options;
    if (options.size() >= 2) {
        dlg_item_checkbox("4.3.3 寫出條件:必須有編號的梁\n才寫出計算書", options[0], 1);
        dlg_item_checkbox("4.3.4 寫出條件:必須有繪圖標記的梁\n才寫出計算書", options[1], 1);
    }
    dlg_item_expand();
    dlg_display();
    return 1;
}

void CCmd3Structure_Design_Building_BeamRC_Rectangle::refresh_title_and_button() {
    bool any = false;
    for (int c : mo_Stories.chosen) any = any || c;
    dlg_enableControl_Item(200, any ? 1 : 0);
    CString title;
    title.Format("RC梁 %s", inq_caption("全棟梁設計").GetString());
    dlg_set_title(title);
}

long CCmd3Structure_Design_Building_BeamRC_Rectangle::OnGridNotify(unsigned long long code, long long item) {
    if (CVORN_DesignCtl_BeamRC::get()->OnGridNotify(this, code, item)) return 0;
    const long id = dlg_getItemID(item);
    if (code == kGridChoiceChanged && id == ml_Id_Method) return 1;
    if (code == kGridButtonsItem && (id == ml_Id_All || id == ml_Id_Invert)) {
        design_run_choose(mo_Stories.chosen, mo_Stories.members_RC, id == ml_Id_Invert);
        dlg_flushControl_Item();
        refresh_title_and_button();
        return 0;
    }
    if (code == kGridChoiceChanged && id == ml_Id_Ctl) {
        // The rows of the set in force follow the set chosen.
        DLG();
        refresh_title_and_button();
        return 0;
    }
    if (code == kGridButton) refresh_title_and_button();
    return 0;
}

long CCmd3Structure_Design_Building_BeamRC_Rectangle::CBS() {
    std::vector<CKT_Floor*> chosen = mo_Stories.picked();
    if (chosen.empty()) return 0;
    mo_Stories.keep_choice(kSection);
    const long method = ml_Methods[static_cast<size_t>(design_method)];
    const Design_Run_Result r =
        run_design_files(mp_Building, Design_Run_Kind::beams, chosen, method, 0, 0, moFileName_Details, moFileName_Log,
                         kNG_File);
    if (r.status == KTUI_CMD_FAILED) {
        // The model as it was before the run, shown so.
        redraw_all_views(1);
        return 0;
    }
    set_model_changed(1);
    // The design's bars show on the beams in the active view.
    if (auto* options = dynamic_cast<CKT_Structure_DisplayOption*>(KTUI_active_view_options()))
        options->beam.rebar.on = 1;
    redraw_all_views(1);
    design_run_show_files(r, mbOpenFile_Details, mb_Open_Log);
    AfxMessageBox(design_run_done_text(Design_Run_Kind::beams, r).GetString(), MB_OK);
    return 1;
}
