/*
 * Designs RC column sections listed in a text file for their loads and puts the result in a report
 * beside the input. The statement's path, a file handed over by messenger and the dialog's read
 * button all end in read_design, which reads the columns, has missing capacity tables made,
 * designs, then writes the report and, on request, draws the load points against the capacity
 * surfaces. The tables must exist before the design, and the design must be done before report or
 * plot, since both walk each column's results by load index. write_sample produces an input in the
 * form that read_design looks for.
 */
#include "CCmd3Structure_Design_Column_RC_Section.h"
#include "dialog_codes.h"

#include <array>
#include <filesystem>
#include <map>

#include <cmath>

#include "CFileDialog.h"
#include "CKTUI_FilePath.h"
#include "CKT_Polyline.h"
#include "CRecords.h"
#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_Database_Channel.h"
#include "CSection_Col.h"
#include "CStdioFile.h"
#include "column_axes.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_Code.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_RebarTableCtl.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "string_helpers.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3Structure_Design_Column_RC_Section", {
    {.name = "path", .type = vorn::ArgType::Path,
     .help = "the column design file read (a file handed over comes first)"},
    {.name = "sample", .type = vorn::ArgType::Path, .help = "the folder a sample design file is written to"},
    {.name = "text", .type = vorn::ArgType::Int, .help = "1 writes the text of the designed sections"},
    {.name = "plot", .type = vorn::ArgType::Int, .help = "1 draws the designed sections"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3Structure_Design_Column_RC_Section, CCmd3)

namespace {

constexpr const char* kProfile = "CCmd3Structure_Design_Column_RC_Section";
// The trailing blank matters: write_sample joins keyword and section directly, giving "$VORN_TALM
// Design_Column", and read_design hands the same two constants to its reader.
constexpr const char* kKeyword = "$VORN_TALM ";
constexpr const char* kSection = "Design_Column";
constexpr const char* kComment = "//";

// The input's path without its extension, then "-out.txt".
CString output_path_of(const CString& input) {
    // Only the last extension goes, so "/a/c1.v2.txt" gives "/a/c1.v2-out.txt". Inputs in one
    // folder that differ only in extension share one output path.
    std::filesystem::path p(input.str());
    p.replace_extension();
    return CString((p.string() + "-out.txt").c_str());
}

// Each load row is kind, Mux, Muy, Pu, with Pu positive in compression as the sample's notes say.
// For a circle b is the diameter and h is passed as 0.
CSection_Col sample_column(const char* name, long shape, double b, double h, long hoop,
                           std::initializer_list<std::array<double, 4>> loads) {
    CSection_Col c;
    c.mo_Name = name;
    c.md_fc = 350;
    c.md_fy = 4200;
    c.ml_Shape = shape;
    c.md_b = b;
    c.md_h = h;
    c.ml_Hoop = hoop;
    c.md_Cover = 4;
    c.ml_Bar = 5;
    c.ml_Hoop_Bar = 1;
    for (const auto& l : loads) {
        CVORN_Force f;
        f.md_M2 = Column_Axes::M2_of(l[1], l[2]);
        f.md_M3 = Column_Axes::M3_of(l[1], l[2]);
        // Forces are kept with tension positive, so the sample's 60000 of compression is stored as
        // -60000; plot() turns the sign back to draw compression upwards.
        f.md_P = -l[3];
        c.mo_Forces.push_back(f);
        // mo_Loads and mo_Forces grow together: index k names the same load in both, and later in
        // mo_Results.
        c.mo_Loads.push_back(static_cast<int>(l[0]));
    }
    return c;
}

}  // namespace

CCmd3Structure_Design_Column_RC_Section::CCmd3Structure_Design_Column_RC_Section() { profile_io(0); }

// An io of 0 loads the settings, any other value stores them. ini_read gets bare pointers, so each
// format must fit its member's type: %d for the int flags, %ld for the long, %lf for the doubles.
// A key renamed on one side only would silently bring back the default.
void CCmd3Structure_Design_Column_RC_Section::profile_io(long io) {
    if (io == 0) {
        ini_read(kProfile, "mb_RetrieveTable_by_Plot", "0", nullptr, "%d", &mb_RetrieveTable_by_Plot);
        ini_read(kProfile, "mb_RetrieveTable_by_Text", "0", nullptr, "%d", &mb_RetrieveTable_by_Text);
        ini_read(kProfile, "Plot_Scale", "1.e-4 1.e-4 20.0e-4", nullptr, "%lf %lf %lf", &md_Plot_Scale[0],
                 &md_Plot_Scale[1], &md_Plot_Scale[2]);
        ini_read(kProfile, "ml_PlotSpace", "0", nullptr, "%ld", &ml_PlotSpace);
        return;
    }
    ini_write(kProfile, "mb_RetrieveTable_by_Plot", nullptr, "%ld", static_cast<long>(mb_RetrieveTable_by_Plot));
    ini_write(kProfile, "mb_RetrieveTable_by_Text", nullptr, "%ld", static_cast<long>(mb_RetrieveTable_by_Text));
    // %lf prints six decimals, so the default 20.0e-4 is stored as 0.002000. The dialog's lower
    // limit of 0.000001 is the smallest scale that does not become zero here.
    ini_write(kProfile, "Plot_Scale", nullptr, "%lf %lf %lf", md_Plot_Scale[0], md_Plot_Scale[1], md_Plot_Scale[2]);
    ini_write(kProfile, "ml_PlotSpace", nullptr, "%ld", ml_PlotSpace);
}

long CCmd3Structure_Design_Column_RC_Section::DoCmd() {
    DLG();
    return KTUI_CMD_STAY;
}

// Path and sample may be given together: the sample is written first, then the design runs. With a
// sample alone the command finishes; with neither, and no file handed over, the dialog opens. When
// a file was handed over, its sender learns the outcome through set_failed or set_done.
long CCmd3Structure_Design_Column_RC_Section::DoCmd_by_args(char* args) {
    CKTUI_FilePath* file = CKTUI_FilePath::find_in(mo_Messenger);
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        if (file) file->set_failed(a.error());
        CKTUI_Manager::get()->report_error(a.error());
        return KTUI_CMD_FAILED;
    }
    CString path = a.text("path");
    CString sample = a.text("sample");
    // An option left out keeps the value loaded from the profile; only one that is present
    // overrides it, and any non-zero number switches it on.
    if (a.has("text")) mb_RetrieveTable_by_Text = a.integer("text") != 0;
    if (a.has("plot")) mb_RetrieveTable_by_Plot = a.integer("plot") != 0;
    if (file) path = file->mo_Path;
    if (!sample.IsEmpty()) {
        if (sample.Right(1) != "/") sample += "/";
        if (write_sample(sample).IsEmpty()) return KTUI_CMD_FAILED;
    }
    if (path.IsEmpty()) return sample.IsEmpty() ? DoCmd() : KTUI_CMD_FINISHED;
    const CString out = read_design(path);
    if (file) {
        if (out.IsEmpty()) file->set_failed("NG: " + path);
        else file->set_done();
    }
    // An empty result covers a file that did not open, a declined table question and a report the
    // editor did not take.
    return out.IsEmpty() ? KTUI_CMD_NOTHING : KTUI_CMD_FINISHED;
}

long CCmd3Structure_Design_Column_RC_Section::DLG() {
    // Type 2 is the type that dlg_init opens below, so a dialog of this kind still standing is
    // removed before it is built anew.
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "開檔", 0);
    dlg_item_Defbutton(kButtonLeave, "取消", 1);
    dlg_item_group("1. 讀檔設計");
    dlg_item_buttons("Sample 1/tRead-Design 1", 0, 5, &ml_Button_Sample, &ml_Button_Read, nullptr);
    dlg_item_group("2. 輔助說明");
    dlg_item_checkbox("2.1 text,(N)", mb_RetrieveTable_by_Text, 1);
    dlg_item_checkbox("2.2 plot,(N)", mb_RetrieveTable_by_Plot, 1);
    dlg_item_combo("2.3 RECT Plot Space", std::vector<CString>{"Real Space bxh", "Unit Space 1x1"}, ml_PlotSpace, 1);
    dlg_item_double("2.4 Plot Scale Mx(.0001)", md_Plot_Scale[0], 0.000001, 1000000, 1);
    dlg_item_double("2.5 Plot Scale My(.0001)", md_Plot_Scale[1], 0.000001, 1000000, 1);
    dlg_item_double("2.6 Plot Scale P(.002)", md_Plot_Scale[2], 0.000001, 1000000, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3Structure_Design_Column_RC_Section::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridButtonsItem) return 0;
    const long id = dlg_getItemID(item);
    if (id == ml_Button_Sample) {
        auto* building = dynamic_cast<CKT_Model*>(get_database());
        // Without a model the folder stays empty, and the sample then goes to the current
        // directory as plain "sample-col.txt".
        CString folder = building ? building->get_database_channel()->get_filepath() : CString();
        if (!folder.IsEmpty() && folder.Right(1) != "/") folder += "/";
        write_sample(folder);
    } else if (id == ml_Button_Read) {
        // The input is chosen in the file dialog, in the model's folder.
        auto* building = dynamic_cast<CKT_Model*>(get_database());
        // Kept as a local string because lpstrInitialDir only points into it; it has to outlive
        // DoModal.
        const std::string folder = building ? building->get_database_channel()->get_filepath().str() : std::string();
        CFileDialog dialog(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST,
                           "RC Column(*col*.txt)|*col*.txt|All Files (*.*)|*.*||");
        dialog.m_ofn.lpstrTitle = "開啟輸入檔";
        if (!folder.empty()) dialog.m_ofn.lpstrInitialDir = folder.c_str();
        if (dialog.DoModal() == IDOK) read_design(dialog.GetPathName());
    }
    return 0;
}

// Returns the path written, or an empty string when the editor call fails. The notes serve as
// format strings with one %s each for the comment mark, so a literal percent sign in a note must
// be doubled.
CString CCmd3Structure_Design_Column_RC_Section::write_sample(const CString& folder) {
    CString text;
    text.Format("%s%s\n", kKeyword, kSection);
    for (const char* note : {"%s  為註解標記\n", "%s  斷面有2:矩形=rect, 圓形=circ\n", "%s  箍型有2:橫箍=hoop, 螺箍=spir\n",
                             "%s  Mux: 中性軸通過斷面中心, 且平行X-axis之彎矩\n",
                             "%s  Muy: 中性軸通過斷面中心, 且平行Y-axis之彎矩\n",
                             "%s  combo:   組合載重,MxMyP surface要折減\n",
                             "%s  ductile: 韌性載重,MxMyP surface不折減\n", "%s  Pu軸力: 壓力正值, 張力負值\n"})
        text.AppendFormat(note, kComment);
    // The four columns cover both shapes, both hoop kinds for circles, both load kinds and
    // sections with one or several loads.
    const CSection_Col columns[] = {
        sample_column("2FL C1", CSection_Col::SHAPE_RECT, 40, 60, 0,
                      {{0, 6300000, 6300000, 60000}, {0, 6300000, 1300000, 60000}, {1, 6300000, 2300000, 60000}}),
        sample_column("2FL C2", CSection_Col::SHAPE_RECT, 40, 70, 0,
                      {{0, 8300000, 0, 60000}, {0, 9300000, 1300000, 60000}}),
        sample_column("2FL C3", CSection_Col::SHAPE_CIRC, 70, 0, 0, {{0, 8300000, 0, 60000}}),
        sample_column("2FL C4", CSection_Col::SHAPE_CIRC, 70, 0, 1,
                      {{0, 8300000, 0, 60000}, {0, 9300000, 1300000, 60000}, {0, 10300000, 2300000, 60000}}),
    };
    for (const CSection_Col& c : columns) c.to_string(text, kComment);
    CString path;
    path.Format("%ssample-col.txt", folder.GetString());
    if (!KTUI_invoke_text_editor2(path, 0, text, 0)) return CString();
    return path;
}

// Returns the report's path, or an empty string when no report came about. Input that opens but
// cannot be read still gets a report, holding the error and the columns read so far, and refuses
// the statement as well.
CString CCmd3Structure_Design_Column_RC_Section::read_design(const CString& input) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    CStdioFile file;
    CString open_error;
    if (!file.Open(input, CFile::modeRead | CFile::typeText, &open_error)) {
        CString text;
        text.Format("NG: 開檔失敗, file=%s", input.GetString());
        ui->report_error(text);
        return CString();
    }
    const CString output = output_path_of(input);

    // Reading: the section's data lines, then the columns.
    std::vector<CSection_Col> columns;
    CString error;
    bool read_ok = false;
    // The reader may throw a CString; it ends up in error with read_ok still false, so a throw and
    // a false return from read() take the same way out. The file is closed after the block in both
    // cases.
    try {
        CVORN_Ctl_CStdioFile ctl;
        ctl.init(&file, kKeyword, kComment, " ,\t", ", ");
        ctl.locate_section_next(kSection);
        std::vector<CString> lines;
        CString line;
        while (ctl.read_string(line)) lines.push_back(line);
        read_ok = CSection_Col::read(lines, columns, error);
    } catch (const CString& text) {
        error = text;
    }
    file.Close();
    CString report;
    if (!read_ok) {
        report.Format("讀取 %s資料: NG\n", kSection);
        report.AppendFormat("%s, aborted !\n", error.GetString());
        report.AppendFormat("已讀取 %lu筆資料如下:\n", static_cast<unsigned long>(columns.size()));
        for (const CSection_Col& c : columns) c.to_string(report, kComment);
        KTUI_invoke_text_editor2(output, 0, report, 0);
        // The report says what was read; the design was not made.
        vorn::DialogDriver::refuse_statement(
            vorn_format("讀取 %s資料: NG: %s, aborted !", kSection, error.GetString()));
        return output;
    }
    report.Format("input file: %s\n", input.GetString());
    report.AppendFormat("已讀取 %lu筆資料如下:\n", static_cast<unsigned long>(columns.size()));
    for (const CSection_Col& c : columns) c.to_string(report, kComment);
    report += "\n\n";

    // The tables the columns need; missing ones are made after a Yes.
    CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    std::vector<CVORN_Capacity_Table*> needed, missing;
    std::vector<CString> others;
    control.prepare_RC_Column_tables(columns, needed, missing, others);
    if (!missing.empty()) {
        CString message = CVORN_Capacity_Control::tables_needed_text("計算需用柱表資料:", needed, missing, others);
        message.AppendFormat("\n立即新增 %ld 個柱表, 並完成設計?\n是: 新增柱表並設計\n否: 中止此項功能\n",
                             static_cast<long>(missing.size()));
        // This is asked before anything is designed, so a No leaves no report. The missing tables
        // are then taken out of the control again, as they were never computed.
        if (AfxMessageBox(message, MB_YESNO) != IDYES) {
            for (CVORN_Capacity_Table* t : missing) control.delete_table(t);
            return CString();
        }
        control.compute_and_write_tables_step1(missing);
    }

    // By reference, because design() leaves its results in the column, where the report and the
    // plot pick them up.
    for (CSection_Col& c : columns) c.design();
    report += "\n\n輸出計算結果:\n";
    report.AppendFormat("設計規範: %s\n", CVORN_Code::get()->get_name().GetString());
    for (const CSection_Col& c : columns) c.to_string_output(report);
    if (mb_RetrieveTable_by_Text) {
        for (const CSection_Col& c : columns)
            for (size_t k = 0; k < c.mo_Results.size(); ++k) {
                const CVORN_Column_Design& d = c.mo_Results[k].design;
                // A load whose design has no table has no surface to print; plot() skips it
                // likewise.
                if (!d.table) continue;
                // Combined loads are checked on the reduced surface, ductile ones on the unreduced
                // surface, as the sample's notes state.
                const bool reduce = c.mo_Loads[k] != CSection_Col::LOAD_DUCTILE;
                // Gross area, which turns the steel area into a ratio: a 40 x 60 section has 2400,
                // so an As of 48 gives 0.02.
                const double area = c.ml_Shape == CSection_Col::SHAPE_RECT ? c.md_b * c.md_h
                                                                            : 3.14159265358979323846 * c.md_b * c.md_b / 4;
                report.AppendFormat("\n%s, load %zu:\n", c.mo_Name.GetString(), k + 1);
                d.table->write_2_string(report, reduce, c.md_b, c.md_h, c.ml_Shape == CSection_Col::SHAPE_RECT ? d.plane : -1,
                                        -1, std::vector<double>{d.As / area});
            }
    }
    if (!KTUI_invoke_text_editor2(output, 0, report, 0)) return CString();
    // Drawing needs a model to hold the records; without one the report alone is the result.
    if (mb_RetrieveTable_by_Plot) {
        if (auto* building = dynamic_cast<CKT_Model*>(get_database())) plot(*building, columns);
    }
    return output;
}

// Makes one named group per designed load: the load's line from the origin, for rectangles a
// second line turned onto the table's plane, and the capacity surface. Point and surface must
// share the same scales and b and h, otherwise they cannot be compared by eye.
void CCmd3Structure_Design_Column_RC_Section::plot(CKT_Model& building, std::vector<CSection_Col>& columns) {
    constexpr double kPi = 3.14159265358979323846;
    auto line = [](const MKT_Vector3d& to, const char* name, float r, float g, float b) {
        auto* l = new CKT_Polyline();
        l->init_line(MKT_Vector3d(0, 0, 0), to);
        l->set_name(name);
        l->set_color(r, g, b);
        l->set_mmLineWidth(2);
        return l;
    };
    for (CSection_Col& c : columns) {
        const bool rect = c.ml_Shape == CSection_Col::SHAPE_RECT;
        const double area = rect ? c.md_b * c.md_h : kPi * c.md_b * c.md_b / 4.0;
        for (size_t k = 0; k < c.mo_Results.size(); ++k) {
            const CVORN_Column_Design& d = c.mo_Results[k].design;
            if (!d.table) continue;
            const CVORN_Force& f = c.mo_Forces[k];
            const bool ductile = c.mo_Loads[k] == CSection_Col::LOAD_DUCTILE;
            auto* plot = new CRecords<CRecord*>;
            CString name;
            name.Format("%s %zu %s", c.mo_Name.GetString(), k + 1, ductile ? "ductile" : "combo");
            plot->set_name(name);
            plot->set_mmErasable(1);
            // The group joins the model before it is filled. If the model refuses it, it still
            // belongs to this loop and is deleted here.
            if (!building.add_record(plot)) {
                delete plot;
                continue;
            }
            const std::vector<double> ratio{d.As / area};
            double scales[3] = {md_Plot_Scale[0], md_Plot_Scale[1], md_Plot_Scale[2]};
            MKT_Vector3d point;
            double b = c.md_b, h = c.md_h;
            if (!rect) {
                // A circle has no preferred direction, so the resultant moment is laid along x.
                // With the default scales, M2 = 3000000, M3 = 4000000 and P = -60000 give x = 500
                // and z = 120.
                point.set(std::hypot(f.md_M2, f.md_M3) * scales[0], 0.0, -f.md_P * scales[2]);
            } else if (ml_PlotSpace == 1) {
                // The force is converted with the real b and h, so this has to come before both
                // are set to 1. From there on scales, b and h describe the unit section, and the
                // code below serves both spaces unchanged.
                const MKT_Vector3d unit = CVORN_Capacity_Control::inq_force_UnitSpace_RECT(f, b, h);
                point.set(unit.x, unit.y, unit.z * 0.32);
                scales[0] = scales[1] = 1.0;
                scales[2] = 0.32;
                b = h = 1.0;
            } else {
                point.set(Column_Axes::Mux(f) * scales[0], Column_Axes::Muy(f) * scales[1], -f.md_P * scales[2]);
            }
            // Ductile loads are drawn cyan, combined ones green.
            plot->add_record(line(point, "Mux-Muy-P-Real", 0, 1, ductile ? 1.0f : 0.0f));
            if (rect) {
                // The table's plane in the plot's space, and the load point
                // turned about the vertical axis onto it.
                const double psi = d.table->inq_direction(std::max<long>(d.plane, 0));
                // Real moments grow with b*h*h about x and b*b*h about y, so the table's angle is
                // distorted by the section's shape. For 40 x 60 with equal scales, 45 degrees
                // becomes atan(96000/144000), about 33.7 degrees; in unit space the angle stays as
                // it is.
                const double plane = std::atan2(std::sin(psi) * b * b * h * scales[1], std::cos(psi) * b * h * h * scales[0]);
                // Turning keeps the size of the moment and the height of the point, so the red
                // line differs from the load's own line in direction only. A load without moment
                // lies on the axis and does not move.
                const double turn = plane - std::atan2(point.y, point.x);
                const MKT_Vector3d near(point.x * std::cos(turn) - point.y * std::sin(turn),
                                        point.x * std::sin(turn) + point.y * std::cos(turn), point.z);
                plot->add_record(line(near, "Mux-Muy-P-Near", 1, 0, 0));
            }
            // The flag is the reverse of ductile, the same choice of reduced surface as in the
            // text output.
            d.table->plot(plot, !ductile, scales, b, h, rect ? d.plane : 0, 0, ratio);
            plot->set_node_expand(0, 0);
        }
    }
}
