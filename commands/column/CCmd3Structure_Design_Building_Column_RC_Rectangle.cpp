#include "CCmd3Structure_Design_Building_Column_RC_Rectangle.h"
#include "dialog_codes.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "CKTUI_Manager.h"
#include "CKT_Structure_DisplayOption.h"
#include "KTUI_views.h"
#include "CKT_Model.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "collect_records.h"
#include "column_design_methods.h"
#include "design_run_command.h"
#include "record_rules_guard.h"
#include "command_args.h"

namespace {
// The run itself reads the same text (design_run_command.h).
const vorn::ArgTable kArgs("CCmd3Structure_Design_Building_Column_RC_Rectangle", {
    {.name = "stories", .type = vorn::ArgType::Stories, .help = "the stories designed", .def = "all"},
    {.name = "method", .type = vorn::ArgType::Int,
     .help = "4 by the forces, 3 by the analysis program's rebar; by the forces when the model has them"},
    {.name = "combination", .type = vorn::ArgType::Choice, .help = "with the load combinations", .def = "1",
     .choices = "0|1"},
    {.name = "ductile", .type = vorn::ArgType::Choice, .help = "with the ductility loads", .def = "0",
     .choices = "0|1"},
    {.name = "calc", .type = vorn::ArgType::Path, .help = "the calculation file, in the model folder",
     .def = "result_column.txt"},
    {.name = "log", .type = vorn::ArgType::Path, .help = "the log file, in the model folder", .def = "log_column.txt"},
    {.name = "ng", .type = vorn::ArgType::Path, .help = "the NG file, in the model folder", .def = "ng_column.txt"},
    {.name = "reset", .type = vorn::ArgType::Choice,
     .help = "1.3 原配筋量先歸零: 1 the drawn columns take the design's bars, 0 they keep bars larger than the "
             "design's",
     .def = "1", .choices = "0|1"},
    {.name = "parameters", .type = vorn::ArgType::Text, .help = "1.2 設計參數: the design parameter set, by name"},
});

// The column drawings before a run, each with a copy: after it, those whose
// section, confined length, bars, hoops or ties the run changed.
class Drawings_Before {
public:
    explicit Drawings_Before(CKT_Model* building) {
        CKT_DrawCtl_Column* ctl = building ? building->get_DrawCtl_Column() : nullptr;
        if (!ctl) return;
        ctl->get_DrawColumns(mo_Drawings);
        for (CKT_DrawColumns* d : mo_Drawings) {
            auto* copy = static_cast<CKT_DrawColumns*>(d->duplicate());
            if (copy) copy->copy(d);
            mo_Copies.push_back(copy);
            mo_Serials.push_back(d->get_serial());
        }
    }
    ~Drawings_Before() {
        for (CKT_DrawColumns* copy : mo_Copies)
            if (copy) {
                copy->set_name("");
                delete copy;
            }
    }
    Drawings_Before(const Drawings_Before&) = delete;
    Drawings_Before& operator=(const Drawings_Before&) = delete;

    const std::vector<CKT_DrawColumns*>& all() const { return mo_Drawings; }
    std::vector<CKT_DrawColumns*> changed() const {
        std::vector<CKT_DrawColumns*> out;
        for (size_t k = 0; k < mo_Drawings.size(); ++k) {
            CKT_DrawColumns* d = mo_Drawings[k];
            if (CRecord::find_live(mo_Serials[k]) != d || !mo_Copies[k]) continue;
            if (!d->is_equal(mo_Copies[k], 1, 1, 1, 1, 1)) out.push_back(d);
        }
        return out;
    }

private:
    std::vector<CKT_DrawColumns*> mo_Drawings, mo_Copies;
    std::vector<ULONGLONG> mo_Serials;
};

// "被異動的柱配筋圖個數= n, 如下:" and a line a changed drawing: number, sheet,
// story and column line.
CString changed_report(const std::vector<CKT_DrawColumns*>& changed) {
    CString report;
    report.Format("\n\n被異動的柱配筋圖個數= %lu, 如下:\n", static_cast<unsigned long>(changed.size()));
    if (changed.empty()) return report;
    report += "      序號  圖紙名稱  樓層柱位\n";
    report += CString(std::string(50, '=').c_str()) + "\n";
    for (size_t k = 0; k < changed.size(); ++k) {
        CString number;
        number.Format("%ld-%lu", static_cast<long>(changed.size()), static_cast<unsigned long>(k + 1));
        CKT_DrawColumns* d = changed[k];
        CRecord* sheet = d->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Column));
        report.AppendFormat("%10s  %8s  %s\n", number.GetString(), sheet ? sheet->get_name().GetString() : "",
                            CKT_DrawColumns_RECT::name_location(*d, "%s %s").GetString());
    }
    return report;
}

}  // namespace

IMPLEMENT_DYNCREATE(CCmd3Structure_Design_Building_Column_RC_Rectangle, CCmd3)

namespace {
constexpr const char* kSection = "CCmd3Structure_Design_Building_Column_RC_Rectangle";
// The column run's own files, so that it never writes over the beam run's
// (as talm's run names them).
constexpr const char* kCalc_File = "result_column.txt";
constexpr const char* kLog_File = "log_column.txt";
constexpr const char* kNG_File = "ng_column.txt";
constexpr const char* kBeamSection = "CCmd3Structure_Design_Building_BeamRC_Rectangle";

// A kept name that is the beam run's file gives way to the column run's own.
CString own_file_name(const char* key, const char* column_default, const char* beam_default) {
    CString name = ini_read(kSection, key, column_default, nullptr);
    const CString beam = ini_read(kBeamSection, key, beam_default, nullptr);
    if (!name.IsEmpty() && name.CompareNoCase(beam) == 0) name = column_default;
    return name;
}
}

CCmd3Structure_Design_Building_Column_RC_Rectangle::CCmd3Structure_Design_Building_Column_RC_Rectangle() {
    // The model changes only when a run is made.
    set_model_changed(0);
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    mo_Stories.load(mp_Building);
    if (mp_Building) {
        if (CKT_DrawCtl_Column* ctl = mp_Building->get_DrawCtl_Column()) ctl->mb_Reset_Before_Update = 1;
        column_design_methods(*mp_Building, false, mo_Method_Names, ml_Methods);
    }
    profile_io(0);
    // The list of sets, loaded when first asked: on a fresh model row 1.2
    // shows the default set, as the parameter editor does.
    CVORN_DesignCtl_Column_RC::get();
    for (CVORN_DesignCtl_Column_RC* ctl : CVORN_DesignCtl_Column_RC::mo_DesignCtls) mo_Ctl_Names.push_back(ctl->mo_Name);
}

CCmd3Structure_Design_Building_Column_RC_Rectangle::~CCmd3Structure_Design_Building_Column_RC_Rectangle() {
    // Only while its building is still the model: a command never touches a
    // building that has been let go of.
    if (mp_Building && mp_Building == get_database() && mp_Building->get_DrawCtl_Column())
        mp_Building->get_DrawCtl_Column()->mb_Reset_Before_Update = 1;
}

void CCmd3Structure_Design_Building_Column_RC_Rectangle::profile_io(long io) {
    column_design_method_profile(kSection, io, ml_Methods.size(), design_method, mb_Load_Combination, mb_Load_Ductile);
    if (io == 0) {
        moFileName_Details = own_file_name("moFileName_Details", kCalc_File, "result.txt");
        moFileName_Log = own_file_name("moFileName_Log", kLog_File, "log.txt");
        ini_read(kSection, "mbOpenFile_Details", "0", nullptr, "%d", &mbOpenFile_Details);
        return;
    }
    ini_write(kSection, "moFileName_Details", nullptr, "%s", moFileName_Details.GetString());
    ini_write(kSection, "moFileName_Log", nullptr, "%s", moFileName_Log.GetString());
    ini_write(kSection, "mbOpenFile_Details", nullptr, "%ld", static_cast<long>(mbOpenFile_Details));
}

long CCmd3Structure_Design_Building_Column_RC_Rectangle::method_code() const {
    return design_run_method_code(ml_Methods, design_method);
}

long CCmd3Structure_Design_Building_Column_RC_Rectangle::DoCmd() {
    if (mo_Stories.floors.empty()) {
        AfxMessageBox("No data!", MB_OK);
        return KTUI_CMD_FINISHED;
    }
    if (ml_Methods.empty()) {
        AfxMessageBox("無內力資料, 亦無配筋資料!", MB_OK);
        return KTUI_CMD_FINISHED;
    }
    mo_Stories.count(Design_Run_Kind::columns);
    // The stories chosen at the last run on this model; on a model run for
    // the first time, every story with RC columns.
    mo_Stories.restore_choice(kSection);
    mb_Open_Log = 1;
    mo_Path = mp_Building->get_filepath();
    DLG();
    update_result_buttons();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Design_Building_Column_RC_Rectangle::DoCmd_by_args(char* args) {
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        CKTUI_Manager::get()->report_error(a.error());
        return KTUI_CMD_FAILED;
    }
    // 1.3: whether the drawn columns take the design's bars whole; 1.2: the
    // design parameter set.
    if (a.has("parameters")) {
        const CString name = CString(a.text("parameters")).Trim();
        CVORN_DesignCtl_Column_RC::get();  // the list of sets, loaded when first asked
        long found = -1;
        CString names;
        const std::vector<CVORN_DesignCtl_Column_RC*>& sets = CVORN_DesignCtl_Column_RC::mo_DesignCtls;
        for (size_t k = 0; k < sets.size(); ++k) {
            if (sets[k] && sets[k]->mo_Name == name && found < 0) found = static_cast<long>(k);
            names.AppendFormat("%s%s", k ? ", " : "", sets[k] ? sets[k]->mo_Name.GetString() : "");
        }
        if (found < 0) {
            CKTUI_Manager::get()->report_error("NG: CCmd3Structure_Design_Building_Column_RC_Rectangle: parameters=" +
                                               name + ": no such design parameter set (" + names + ")");
            return KTUI_CMD_FAILED;
        }
        CVORN_DesignCtl_Column_RC::ml_Active_ID = found;
    }
    CKT_DrawCtl_Column* ctl = mp_Building ? mp_Building->get_DrawCtl_Column() : nullptr;
    if (ctl) ctl->mb_Reset_Before_Update = a.text("reset") == "0" ? 0 : 1;
    const Drawings_Before before(mp_Building);
    // The drawings whose bars the run changed, named at the end of the log
    // (written with it: a log that cannot be written fails the run, which
    // gives the model back) and here.
    CString report;
    const Design_Run_Result r =
        run_design_command(mp_Building, Design_Run_Kind::columns, CString(args ? args : ""), [&] {
            report = changed_report(before.changed());
            return report;
        });
    if (r.status == KTUI_CMD_FAILED) {
        CKTUI_Manager::get()->report_error(r.summary);
        return r.status;
    }
    set_model_changed(1);
    if (!design_run_report_none_designed(Design_Run_Kind::columns, r))
        CKTUI_Manager::get()->KTUI_output_strings(design_run_summary_shown(r));
    CKTUI_Manager::get()->KTUI_output_strings(report.Mid(2));
    return r.status;
}

long CCmd3Structure_Design_Building_Column_RC_Rectangle::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1.配筋方法");
    ml_Id_Method = column_design_method_items(*this, mp_Building, mo_Method_Names, design_method, mo_Ctl_Names,
                                              mb_Load_Combination, mb_Load_Ductile, method_code(), "1.5 韌性載重");
    dlg_item_group("2. 指定樓層-總柱數-RC柱數");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_All, &ml_Id_Invert, nullptr);
    // Stories with RC columns (those chosen at the start) can be chosen; a
    // rebuild after another method keeps a story the user unchose choosable.
    for (size_t k = 0; k < mo_Stories.floors.size(); ++k) mo_Stories.dlg_item(*this, k);
    dlg_item_group("3.檔案");
    dlg_item_text("3.1 Path", mo_Path, 0, 0);
    dlg_item_filebox("3.2 計算檔", kDlgFileSave, moFileName_Details, "Text (*.txt)|*.txt|All Files (*.*)|*.*||", 1);
    dlg_item_filebox("3.3 Log File", kDlgFileSave, moFileName_Log, "Text (*.txt)|*.txt|All Files (*.*)|*.*||", 1);
    dlg_item_checkbox("3.4 開計算檔", mbOpenFile_Details, 1);
    dlg_item_buttons("3.5只開異動 1/t3.6全開配筋 1", 0, 2, &ml_Id_Changed, &ml_Id_Show_All, nullptr);
    dlg_item_buttons("3.7反相 1/t. 0", 0, 2, &ml_Id_Invert_Shown, &ml_Id_Dot, nullptr);
    dlg_item_expand();
    // The dialog says what it designs, as the beams' does.
    CString title;
    title.Format("RC柱 %s", inq_caption("全棟柱設計").GetString());
    dlg_set_title(title);
    dlg_display();
    return 1;
}

void CCmd3Structure_Design_Building_Column_RC_Rectangle::update_result_buttons() {
    CString caption;
    caption.Format("3.5只開異動x%lu", static_cast<unsigned long>(mo_Changed.size()));
    dlg_itemset_caption(ml_Id_Changed, caption);
    dlg_enableControl_Item(ml_Id_Changed, mo_Changed.empty() ? 0 : 1);
    dlg_enableControl_Item(ml_Id_Show_All, mo_Drawings.empty() ? 0 : 1);
    dlg_enableControl_Item(ml_Id_Invert_Shown, mo_Drawings.empty() ? 0 : 1);
}

long CCmd3Structure_Design_Building_Column_RC_Rectangle::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridChoiceChanged && id == ml_Id_Method) {
        DLG();
        update_result_buttons();
        return 0;
    }
    if (code != kGridButtonsItem) return 0;
    if (id == ml_Id_All || id == ml_Id_Invert) {
        design_run_choose(mo_Stories.chosen, mo_Stories.members_RC, id == ml_Id_Invert);
        dlg_flushControl_Item();
        return 0;
    }
    bool changed = false;
    for (CKT_DrawColumns* drawing : mo_Drawings) {
        const bool visible = drawing->get_mmVisible() != 0;
        bool want = visible;
        if (id == ml_Id_Show_All)
            want = true;
        else if (id == ml_Id_Changed)
            want = std::find(mo_Changed.begin(), mo_Changed.end(), drawing) != mo_Changed.end();
        else if (id == ml_Id_Invert_Shown)
            want = !visible;
        else
            return 0;
        if (want != visible) {
            drawing->set_visible(want ? 1 : 0, 1);
            changed = true;
        }
    }
    if (changed) redraw_all_views(1);
    dlg_flushControl_Item();
    return 0;
}

long CCmd3Structure_Design_Building_Column_RC_Rectangle::CBS() {
    std::vector<CKT_Floor*> chosen = mo_Stories.picked();
    if (chosen.empty()) return 0;
    const long method = method_code();
    if (method == 4 && !mb_Load_Combination && !mb_Load_Ductile) {
        AfxMessageBox("無組合載重或韌性載重\n", MB_OK);
        return 0;
    }
    profile_io(1);
    mo_Stories.keep_choice(kSection);
    // The drawings before the run, to name those whose bars it changed.
    mo_Drawings.clear();
    mo_Changed.clear();
    const Drawings_Before before(mp_Building);
    mo_Drawings = before.all();
    // The list of the drawings whose bars the run changed goes at the end
    // of the run's log, written with it.
    const Design_Run_Result r = run_design_files(mp_Building, Design_Run_Kind::columns, chosen, method,
                                                 mb_Load_Combination, mb_Load_Ductile, moFileName_Details,
                                                 moFileName_Log, kNG_File, [&] {
                                                     mo_Changed = before.changed();
                                                     return changed_report(mo_Changed);
                                                 });
    if (r.status == KTUI_CMD_FAILED) {
        mo_Changed.clear();
        // The model as it was before the run, shown so.
        redraw_all_views(1);
        return 0;
    }
    set_model_changed(1);
    design_run_show_files(r, mbOpenFile_Details, mb_Open_Log);
    // The design's bars show on the columns in the active view.
    if (auto* options = dynamic_cast<CKT_Structure_DisplayOption*>(KTUI_active_view_options()))
        options->mbColumn_Rebar = 1;
    redraw_all_views(1);
    update_result_buttons();
    AfxMessageBox(design_run_done_text(Design_Run_Kind::columns, r).GetString(), MB_OK);
    return 1;
}
