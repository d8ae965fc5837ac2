/*
 * Sums the concrete volume of beams and columns into a table by strength and story, and turns that
 * table into a text report. calculate builds the text and write stores it; the dialog (CBS) and
 * the typed run (DoCmd_by_args) both go through this pair. The story switches, mo_Volume and the
 * path members are the state they share, and mo_Path has to be set before write. Settings come
 * from the profile in the constructor and return to it in the destructor, so typed values last
 * beyond the run.
 */
#include "CCmd3_Material_Volume.h"

#include <cmath>
#include <sstream>
#include <string>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Material.h"
#include "CKT_Model.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "command_args.h"
#include "dialog_codes.h"
#include "model_folder.h"
#include "typed_args.h"
#include "binary_model_file.h"

IMPLEMENT_DYNCREATE(CCmd3_Material_Volume, CCmd3)

namespace {

// A key left out keeps the value loaded from the profile, since DoCmd_by_args tests has() first;
// stories alone has a default.
const vorn::ArgTable kArgs("CCmd3_Material_Volume", {
    {.name = "stories", .type = vorn::ArgType::Names, .help = "the stories counted, comma separated", .def = "all"},
    {.name = "details", .type = vorn::ArgType::Yes, .help = "list each member"},
    {.name = "beams", .type = vorn::ArgType::Yes, .help = "count the beams"},
    {.name = "columns", .type = vorn::ArgType::Yes, .help = "count the columns"},
    {.name = "beam_top", .type = vorn::ArgType::Yes, .help = "deduct the beams' overlap with the slab above"},
    {.name = "beam_bottom", .type = vorn::ArgType::Yes, .help = "deduct the beams' overlap with the slab below"},
    {.name = "column_top", .type = vorn::ArgType::Yes, .help = "deduct the columns' overlap with the slab above"},
    {.name = "column_bottom", .type = vorn::ArgType::Yes, .help = "deduct the columns' overlap with the slab below"},
    {.name = "file", .type = vorn::ArgType::Path, .help = "the report's name, in the model folder"},
});

const char* const kSection = "CCmd3_Material_Volume";

CString line_of(char c, int n) { return CString(std::string(static_cast<size_t>(n), c).c_str()); }

// The fc' of a member's section material; false when it has none.
bool member_fc(const CKT_Member_Line& member, double& fc) {
    // A member may lack a section, and a section a material. fc is then left as the caller set it,
    // so the result must be tested before fc is used.
    const CKT_Frame_Section* section = member.get_pFrame_Section();
    const CKT_Material* material = section ? section->get_pMaterial() : nullptr;
    if (!material) return false;
    fc = material->get_fc();
    return true;
}

// The difference must be below 0.1: 280 and 280.05 count as one strength, 280 and 281 as two.
bool same_strength(double a, double b) { return std::fabs(a - b) < 0.1; }

}  // namespace

// Materials with fc' 280, 350, 280.05 and 0 give the list 280, 350: the third falls to the first
// and the last is under 10. The test is written as "not at least 10" so that a value that is not a
// number is left out as well.
std::vector<double> material_volume_strengths(CKT_Model& building) {
    std::vector<double> strengths;
    for (CKT_Material* material : building.get_Materials().get_list()) {
        const double fc = material->get_fc();
        if (!(fc >= 10.0)) continue;
        bool listed = false;
        for (double s : strengths) listed = listed || same_strength(s, fc);
        if (!listed) strengths.push_back(fc);
    }
    return strengths;
}

// The settings are loaded with or without a model, because the destructor writes them back in both
// cases; without this load it would save the defaults over the user's values.
CCmd3_Material_Volume::CCmd3_Material_Volume() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    mo_Volume.profile_io(0);
    profile_io(0);
    if (mp_Building) mp_Building->get_FloorVector_No_Dummy_Base(mo_Floors);
}

CCmd3_Material_Volume::~CCmd3_Material_Volume() {
    mo_Volume.profile_io(1);
    profile_io(1);
}

// io 0 reads and any other value writes. The switch is a long because both calls use "%ld"; a
// profile without the key gives 1.
void CCmd3_Material_Volume::profile_io(long io) {
    if (io == 0)
        ini_read(kSection, "mb_Output_Details", "1", nullptr, "%ld", &mb_Output_Details);
    else
        ini_write(kSection, "mb_Output_Details", nullptr, "%ld", mb_Output_Details);
}

long CCmd3_Material_Volume::DoCmd() {
    if (!mp_Building || mp_Building->get_Floors().get_count() == 0) {
        vorn::refuse_command("No data!");
        return KTUI_CMD_FINISHED;
    }
    mo_Switches.resize(mo_Floors.size(), 1);
    mo_Path = model_folder(*mp_Building);
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_Material_Volume::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    mo_Volume.edit_ui(this);
    dlg_item_group("樓層開關");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_All, &ml_Id_Invert, nullptr);
    dlg_item_group("樓層");
    // The loop below indexes mo_Switches by floor, so both must have the same length; resize keeps
    // the choices already made and switches new entries on.
    mo_Switches.resize(mo_Floors.size(), 1);
    for (size_t k = 0; k < mo_Floors.size(); ++k) {
        CString label;
        label.Format("%s", mo_Floors[k]->get_name().GetString());
        dlg_item_checkbox(label.GetString(), mo_Switches[k], 1);
    }
    dlg_item_group("檔案");
    dlg_item_checkbox("Output Details", mb_Output_Details, 1);
    dlg_item_text("Path", mo_Path, 0, 0);
    dlg_item_filebox("name", kDlgFileSave, mo_Name, "Text (*.txt)|*.txt|All Files (*.*)|*.*||", 1, &mo_Path);
    dlg_item_expand();
    dlg_display();
    return 1;
}

// Switches 1,0,1 become 1,1,1 with the first button and 0,1,0 with the second. Both ids are -1
// until DLG has made the buttons.
long CCmd3_Material_Volume::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridButtonsItem) return 0;
    const long id = dlg_getItemID(item);
    if (id != ml_Id_All && id != ml_Id_Invert) return 0;
    for (int& s : mo_Switches) s = id == ml_Id_All ? 1 : !s;
    dlg_flushControl_Item();
    return 0;
}

// Sums first and prints afterwards, since the building's totals stand above the stories they come
// from. It writes no file. With no strength listed the report has its headings and no figures, and
// the result is still true.
bool CCmd3_Material_Volume::calculate(CString& report) {
    std::vector<CKT_Floor*> chosen;
    for (size_t k = 0; k < mo_Floors.size() && k < mo_Switches.size(); ++k)
        if (mo_Switches[k]) chosen.push_back(mo_Floors[k]);
    if (chosen.empty()) {
        vorn::refuse_command("無樓層!");
        return false;
    }
    if (CString(mo_Name).Trim().IsEmpty()) {
        vorn::refuse_command("請輸入 計算檔 檔名!");
        return false;
    }
    // mp_Building needs no test here: mo_Floors is filled only when there is a model, so a chosen
    // story proves there is one.
    const std::vector<double> strengths = material_volume_strengths(*mp_Building);

    struct Story {
        double beams = 0, columns = 0;  // cm³
        CString details;
    };
    // Indexed by strength, then by chosen story, not by the floor's place in mo_Floors.
    std::vector<std::vector<Story>> table(strengths.size(), std::vector<Story>(chosen.size()));
    std::vector<double> totals(strengths.size(), 0.0);
    for (size_t s = 0; s < strengths.size(); ++s) {
        for (size_t f = 0; f < chosen.size(); ++f) {
            Story& story = table[s][f];
            CString beam_lines, column_lines;
            // Takes a member into the strength being summed, else leaves it for another pass. With
            // computing 0 the volume is not calculated and the sum stays as it is, but the member
            // still gets a detail line, with nothing after its name.
            auto add = [&](CKT_Member_Line* member, int32_t computing, double& sum, CString& lines) {
                double fc = 0;
                if (!member_fc(*member, fc) || !same_strength(fc, strengths[s])) return;
                CString text;
                if (computing) sum += member->cal_volume(mo_Volume, text);
                lines.AppendFormat("%20s: %s\n", member->get_name().GetString(), text.GetString());
            };
            for (CKT_Column* column : chosen[f]->get_Columns().get_list())
                add(column, mo_Volume.column.mb_Computing, story.columns, column_lines);
            for (CKT_Beam* beam : chosen[f]->get_Beams().get_list())
                add(beam, mo_Volume.beam.mb_Computing, story.beams, beam_lines);
            // The columns are summed first, yet the beams are listed first; two separate texts
            // keep that order.
            story.details = beam_lines + column_lines;
            totals[s] += story.beams + story.columns;
        }
    }

    // Sums are kept in cm³ and divided only when printed: a beam of 40 x 60 x 500 cm is 1200000
    // cm³ and prints as 1.200.
    const double m3 = 1000000.0;
    const CString dash59 = line_of('-', 59), equal59 = line_of('=', 59), dash65 = line_of('-', 65);
    report = "計算說明:\n" + dash59 + "\n";
    mo_Volume.get_description(report);
    report += "\n";
    report += "全棟數量:              fc'kg/cm2      合計,m3\n";
    report += dash59 + "\n";
    for (size_t s = 0; s < strengths.size(); ++s) report.AppendFormat("%20s%12.3lf %12.3lf\n", " ", strengths[s], totals[s] / m3);
    report += "\n";
    for (size_t s = 0; s < strengths.size(); ++s) {
        report.AppendFormat("分樓數量: fc'= %10.5lf kg/cm2\n", strengths[s]);
        report += "               Floor         Beam       Column\n";
        report += dash59 + "\n";
        double beams = 0, columns = 0;
        for (size_t f = 0; f < chosen.size(); ++f) {
            report.AppendFormat("%20s %12.3lf %12.3lf\n", chosen[f]->get_name().GetString(), table[s][f].beams / m3,
                                table[s][f].columns / m3);
            beams += table[s][f].beams;
            columns += table[s][f].columns;
        }
        report += equal59 + "\n";
        // The 21 blanks stand for the 20 wide story name and the blank after it, so the sums fall
        // under their columns. The third figure is the strength's total, beams and columns
        // together.
        report.AppendFormat("%s%12.3lf %12.3lf %12.3lf m3\n", std::string(21, ' ').c_str(), beams / m3, columns / m3,
                            totals[s] / m3);
    }
    // The detail lines were gathered in the summing pass whatever the switch says; it decides just
    // whether they are printed. Story names are set flush left here to stand out from the member
    // names, which are set right.
    if (mb_Output_Details) {
        for (size_t s = 0; s < strengths.size(); ++s) {
            report += "\n";
            report.AppendFormat("桿件細項: fc'= %10.5lf kg/cm2\n", strengths[s]);
            report += "               Floor         Beam       Column\n";
            report += dash65 + "\n";
            for (size_t f = 0; f < chosen.size(); ++f) {
                report.AppendFormat("%-20s %12.3lf %12.3lf m3\n", chosen[f]->get_name().GetString(),
                                    table[s][f].beams / m3, table[s][f].columns / m3);
                report += table[s][f].details;
            }
        }
    }
    return true;
}

// The refusal is asked for before the editor call stores the text at path. mo_Written changes on
// success alone, so after a failure it still names the last report written.
bool CCmd3_Material_Volume::write(const CString& report) {
    const CString path = mo_Path + mo_Name;
    if (const CString refused = refusal_to_write_over(mp_Building, path); !refused.IsEmpty()) {
        vorn::refuse_command(refused);
        return false;
    }
    if (!KTUI_invoke_text_editor2(path.GetString(), 0, report.GetString(), 0)) return false;
    mo_Written = path;
    return true;
}

long CCmd3_Material_Volume::CBS() {
    CString report;
    if (!calculate(report)) return 0;
    write(report);
    return 1;
}

long CCmd3_Material_Volume::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    if (!mp_Building || mp_Building->get_Floors().get_count() == 0) {
        vorn::refuse_command("No data!");
        return KTUI_CMD_FAILED;
    }
    mo_Switches.assign(mo_Floors.size(), 1);
    mo_Path = model_folder(*mp_Building);
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    // Starts from no story and switches on those named, so "stories=2F, 3F" counts two. Empty
    // items are passed over; one unknown name ends the run before anything is calculated.
    if (!a.all("stories")) {
        mo_Switches.assign(mo_Floors.size(), 0);
        std::stringstream in(a.text("stories").str());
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
                vorn::refuse_command("NG: CCmd3_Material_Volume: no story " + name);
                return KTUI_CMD_FAILED;
            }
        }
    }
    auto flag = [&](const char* key, int32_t& out) {
        if (a.has(key)) out = a.yes(key) ? 1 : 0;
    };
    flag("beams", mo_Volume.beam.mb_Computing);
    flag("columns", mo_Volume.column.mb_Computing);
    flag("beam_top", mo_Volume.beam.mb_RemoveSlabT);
    flag("beam_bottom", mo_Volume.beam.mb_RemoveSlabB);
    flag("column_top", mo_Volume.column.mb_RemoveSlabT);
    flag("column_bottom", mo_Volume.column.mb_RemoveSlabB);
    // Set apart from the flags above because mb_Output_Details is a long, which cannot bind to the
    // lambda's int32_t reference.
    if (a.has("details")) mb_Output_Details = a.yes("details") ? 1 : 0;
    // The argument is split into folder and name. "file=a.txt" brings no folder, so mo_Path stays
    // the model folder set above; a folder typed takes its place.
    if (a.has("file")) {
        CString folder, name;
        vorn::take_file_arg(a.text("file"), folder, name);
        if (!folder.IsEmpty()) mo_Path = folder;
        mo_Name = name;
    }
    set_model_changed(0);
    CString report;
    if (!calculate(report)) return KTUI_CMD_FAILED;
    if (!write(report)) {
        CString why;
        why.Format("開檔失敗:%s", (mo_Path + mo_Name).GetString());
        vorn::refuse_command(why);
        return KTUI_CMD_FAILED;
    }
    CString done;
    done.Format("Concrete volume: %s\n", mo_Written.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return KTUI_CMD_FINISHED;
}
