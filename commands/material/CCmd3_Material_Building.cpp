/*
 * Adds up the rebar weight of the beams and columns story by story and writes one text report. The
 * dialog and the typed arguments both fill the same members (story switches, part switches, splice
 * settings, file name) and then rely on calculate for the whole run. The settings changed are
 * copies taken from the building in the constructor; calculate copies them back once the report is
 * written, and the destructor saves the building's own. take_folder has to run before calculate,
 * which joins mo_Path and mo_Name as they stand.
 */
#include "CCmd3_Material_Building.h"
#include "dialog_codes.h"

#include <map>
#include <sstream>
#include <string>

#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_Floor.h"
#include "CVORN_RebarTableCtl.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "atomic_write.h"
#include "floor_material.h"
#include "model_folder.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "command_args.h"
#include "binary_model_file.h"

namespace {
// The names must match the strings DoCmd_by_args asks for. Only stories has a default; the other
// keys are tested with has(), so a key left out keeps the member's value.
const vorn::ArgTable kArgs("CCmd3_Material_Building", {
    {.name = "stories", .type = vorn::ArgType::Names, .help = "the stories counted, comma separated", .def = "all"},
    {.name = "details", .type = vorn::ArgType::Yes, .help = "list each member"},
    {.name = "beams", .type = vorn::ArgType::Yes, .help = "count the beams"},
    {.name = "columns", .type = vorn::ArgType::Yes, .help = "count the columns"},
    {.name = "beam_splice", .type = vorn::ArgType::Int, .help = "the beams' splice type"},
    {.name = "column_splice", .type = vorn::ArgType::Int, .help = "the columns' splice type"},
    {.name = "file", .type = vorn::ArgType::Path, .help = "the report's name, in the model folder"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Material_Building, CCmd3)

namespace {

CString dashes60() { return CString(std::string(60, '-').c_str()); }

}  // namespace

CCmd3_Material_Building::CCmd3_Material_Building() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    if (mp_Building) {
        mo_Beam.copy(mp_Building->Material_Beam_get_ctl());
        mo_Column.copy(mp_Building->Material_Column_get_ctl());
        mp_Building->get_FloorVector_No_Dummy_Base(mo_Floors);
    }
}

// Saves the building's settings, not mo_Beam and mo_Column: values from a run that failed have not
// been copied to the building.
CCmd3_Material_Building::~CCmd3_Material_Building() {
    if (!mp_Building) return;
    mp_Building->Material_Beam_get_ctl()->profile_io(1);
    mp_Building->Material_Column_get_ctl()->profile_io(1);
}

// calculate puts the file name straight behind this text, so the folder has to end with its
// separator.
void CCmd3_Material_Building::take_folder() {
    mo_Path = mp_Building ? model_folder(*mp_Building) : CString();
}

long CCmd3_Material_Building::DoCmd() {
    // Writing files leaves the model as it was.
    set_model_changed(0);
    if (!mp_Building || mp_Building->get_Floors().get_count() == 0) {
        vorn::refuse_command("No data!");
        return KTUI_CMD_FINISHED;
    }
    mo_Switches.resize(mo_Floors.size(), 1);
    take_folder();
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_Material_Building::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    if (!mp_Building || mp_Building->get_Floors().get_count() == 0) {
        vorn::refuse_command("No data!");
        return KTUI_CMD_FAILED;
    }
    mo_Switches.assign(mo_Floors.size(), 1);
    take_folder();
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    const CString v = a.text("stories");
    // A typed list starts from no story and switches on those named. "2F, 3F" gives two items, the
    // blank before 3F trimmed; an empty item, as in "2F,,3F", is passed over. One unknown name
    // refuses the whole run before anything is calculated.
    if (!a.all("stories")) {
        mo_Switches.assign(mo_Floors.size(), 0);
        std::stringstream in(v.str());
        std::string item;
        while (std::getline(in, item, ',')) {
            const CString name = CString(item.c_str()).Trim();
            if (name.IsEmpty()) continue;
            bool known = false;
            for (size_t k = 0; k < mo_Floors.size(); ++k)
                if (mo_Floors[k]->get_name() == name) {
                    mo_Switches[k] = 1;
                    known = true;
                }
            if (!known) {
                vorn::refuse_command("NG: CCmd3_Material_Building: no story " + name);
                return KTUI_CMD_FAILED;
            }
        }
    }
    auto flag = [&](const char* key, int& out) {
        if (a.has(key)) out = a.yes(key);
    };
    flag("details", mb_Details);
    flag("beams", mb_Beams);
    flag("columns", mb_Columns);
    if (a.has("beam_splice")) mo_Beam.ml_SpliceType = static_cast<int32_t>(a.integer("beam_splice"));
    if (a.has("column_splice")) mo_Column.ml_SpliceType = static_cast<int32_t>(a.integer("column_splice"));
    if (a.has("file")) mo_Name = a.text("file");
    set_model_changed(0);
    if (!calculate()) return KTUI_CMD_FAILED;
    say_written();
    return KTUI_CMD_FINISHED;
}

// Call it after calculate has returned 1: mo_Written is set there, and until then holds an earlier
// report's path or nothing.
void CCmd3_Material_Building::say_written() {
    CString done;
    done.Format("Rebar quantities: %s\n", mo_Written.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(done);
}

long CCmd3_Material_Building::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    mo_Beam.edit_ui(this);
    mo_Column.edit_ui(this);
    dlg_item_group("3. 樓層");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_All, &ml_Id_Invert, nullptr);
    mo_Switches.resize(mo_Floors.size(), 1);
    for (size_t k = 0; k < mo_Floors.size(); ++k) {
        CString label;
        label.Format("%s", mo_Floors[k]->get_name().GetString());
        dlg_item_checkbox(label.GetString(), mo_Switches[k], 1);
    }
    dlg_item_group("4. 檔案");
    dlg_item_checkbox("Output Details", mb_Details, 1);
    dlg_item_text("Path", mo_Path, 0, 0);
    dlg_item_filebox("name", kDlgFileSave, mo_Name, "Text (*.txt)|*.txt|All Files (*.*)|*.*||", 1, &mo_Path);
    dlg_item_expand();
    dlg_display();
    return 1;
}

// Serves the two buttons above the story list. Switches 1,0,1 become 1,1,1 with the first and
// 0,1,0 with the second; the flush then brings the rows up to date.
long CCmd3_Material_Building::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridButtonsItem) return 0;
    const long id = dlg_getItemID(item);
    if (id != ml_Id_All && id != ml_Id_Invert) return 0;
    for (int& s : mo_Switches) s = id == ml_Id_All ? 1 : !s;
    dlg_flushControl_Item();
    return 0;
}

// The report is opened in the editor here and not in calculate, so that the typed run stays
// headless. Returns 1 after a failure too; calculate has then shown the reason.
long CCmd3_Material_Building::CBS() {
    if (!calculate()) return 1;
    say_written();
    KTUI_invoke_text_editor(mo_Written.GetString(), 0);
    return 1;
}

// Checks the choice, sums the weights, builds the text in memory and writes it last. Each return
// of 0 comes before the copy back, so a failed run changes neither the building's settings nor
// mo_Written.
int CCmd3_Material_Building::calculate() {
    std::vector<CKT_Floor*> chosen;
    for (size_t k = 0; k < mo_Floors.size() && k < mo_Switches.size(); ++k)
        if (mo_Switches[k]) chosen.push_back(mo_Floors[k]);
    if (chosen.empty()) {
        vorn::refuse_command("無樓層!");
        return 0;
    }
    if (mo_Name.Trim().IsEmpty()) {
        vorn::refuse_command("請輸入 計算檔 檔名!");
        return 0;
    }
    const CString path = mo_Path + mo_Name;

    const CVORN_RebarTable* bars = CVORN_RebarTableCtl::get()->get_active_table();
    const size_t sizes = static_cast<size_t>(bars->get_count());
    std::vector<double> beam_sum(sizes, 0.0), column_sum(sizes, 0.0), weights(sizes, 0.0);
    std::vector<double> beam_of(chosen.size(), 0.0), column_of(chosen.size(), 0.0);
    std::vector<CString> couplers(chosen.size());
    CString details;
    double grand = 0.0;
    for (size_t i = 0; i < chosen.size() && mb_Beams; ++i) {
        material_calculate_beam(*chosen[i], mo_Beam, mb_Details, details, weights, beam_of[i]);
        // weights is one buffer for all stories and is added as it stands after the call, so the
        // call has to set this story's weights, not add to the last story's. The second bound
        // covers a vector left shorter than the bar table.
        for (size_t s = 0; s < sizes && s < weights.size(); ++s) beam_sum[s] += weights[s];
        grand += beam_of[i];
    }
    for (size_t i = 0; i < chosen.size() && mb_Columns; ++i) {
        material_calculate_column(*chosen[i], mo_Column, mb_Details, details, couplers[i], weights, column_of[i]);
        for (size_t s = 0; s < sizes && s < weights.size(); ++s) column_sum[s] += weights[s];
        // Beams of 100 and 200 with columns of 50 and 70 make grand 420; the sum row then reads
        // 300.0, 120.0 and 420.0.
        grand += column_of[i];
    }

    CString summary, line;
    summary.Format("total weight= %10.2lf\n", grand);
    summary += "\n\n     Floor       Beam     Column  Coupler\n";
    summary += dashes60() + "\n";
    double beams = 0.0, columns = 0.0;
    for (size_t i = 0; i < chosen.size(); ++i) {
        line.Format("%10s %10.2lf %10.2lf %s\n", chosen[i]->get_name().GetString(), beam_of[i], column_of[i],
                    couplers[i].GetString());
        summary += line;
        beams += beam_of[i];
        columns += column_of[i];
    }
    summary += dashes60() + "\n";
    line.Format("%10s %10.1lf %10.1lf = %10.1lf ***\n", "sum", beams, columns, grand);
    summary += line;
    summary += "\n";
    auto per_size = [&](const char* title, const std::vector<double>& sums) {
        summary += title;
        summary += dashes60() + "\n";
        for (size_t s = 0; s < sizes; ++s) {
            // A size without weight has had nothing but 0.0 added, so the exact comparison finds
            // it.
            if (sums[s] == 0.0) continue;
            line.Format("%10s %10.1lf\n", REBAR_NAME(static_cast<long>(s)).GetString(), sums[s]);
            summary += line;
        }
    };
    per_size("各號鋼筋重量:梁部份\n", beam_sum);
    per_size("各號鋼筋重量:柱部份\n", column_sum);

    CString notes = dashes60() + "\n";
    notes += "note: \n";
    notes += "  單位: kg-cm\n";
    mo_Beam.get_description(notes);
    mo_Column.get_description(notes);
    notes += "\n";

    std::string text;
    text += summary.str() + "\n";
    text += notes.str() + "\n";
    text += details.str() + "\n";
    // Asked before the write, which replaces what is at path. A text that is not empty is the
    // reason to refuse.
    if (const CString refused = refusal_to_write_over(mp_Building, path); !refused.IsEmpty()) {
        vorn::refuse_command(refused);
        return 0;
    }
    if (!vorn::write_file_atomically(path.str(), text)) {
        CString why;
        why.Format("開檔失敗:%s", path.GetString());
        vorn::refuse_command(why);
        return 0;
    }
    mo_Written = path;
    // copy fills the object it is called on: here the building takes the command's values, the
    // reverse of the constructor.
    if (mp_Building) {
        mp_Building->Material_Beam_get_ctl()->copy(&mo_Beam);
        mp_Building->Material_Column_get_ctl()->copy(&mo_Column);
    }
    return 1;
}
