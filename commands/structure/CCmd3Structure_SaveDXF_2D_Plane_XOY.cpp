/*
 * Exports a plan drawing in three steps: gather record pointers from the model as the display
 * options ask, hand them to a DXF writer on two fixed layers, and save the drawing under a path.
 * Both ways in, the dialog and the typed command, end in save(), which checks the model, the
 * view's options and the target folder before a drawing is started. A path that came as a file
 * argument also gets the outcome written back to it.
 */
#include "CCmd3Structure_SaveDXF_2D_Plane_XOY.h"

#include <filesystem>

#include "CDxfOut.h"
#include "CFileDialog.h"
#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Curve.h"
#include "CKT_Floor.h"
#include "CKT_Joint.h"
#include "CKT_Model.h"
#include "CKT_String.h"
#include "CKT_Structure_DisplayOption.h"
#include "model_of.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_SaveDXF_2D_Plane_XOY, CCmd3)

namespace {

constexpr const char* kOutlineLayer = "4";
constexpr const char* kLabelLayer = "11";

}  // namespace

CCmd3Structure_SaveDXF_2D_Plane_XOY::Lists CCmd3Structure_SaveDXF_2D_Plane_XOY::collect(
    CKT_Model& building, const CKT_Structure_DisplayOption& options) {
    // The lists hold plain pointers and nothing here frees or copies the records, so they have to
    // be used while the model is unchanged; save() writes them at once.
    Lists lists;
    // Every beam and column of every story, shown or not, story by story.
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        if (!story) continue;
        for (CKT_Beam* beam : story->get_Beams().get_list()) {
            if (!beam) continue;
            // A null edge is skipped, so a beam adds none, one or two outlines.
            if (options.mbBeam_2D)
                for (long side : {0L, 1L})
                    if (CKT_Curve* edge = beam->get_Curve_2D(side)) lists.beam_outlines.push_back(edge);
            if (options.mbBeam_Name) lists.beam_labels.push_back(beam->get_Display_Name());
        }
        for (CKT_Column* column : story->get_Columns().get_list()) {
            if (!column) continue;
            if (options.mbColumn_2D) {
                // The outline of the column standing on this one.
                CKT_Joint* top = column->get_end(1);
                // A column without a top joint, or with nothing standing on it, adds no outline: a
                // stack of three columns gives the outlines of the upper two.
                if (CKT_Column* upper = top ? top->get_column_up() : nullptr)
                    lists.column_outlines.push_back(upper->get_curve_2D());
            }
            if (options.mbColumn_Name) lists.column_labels.push_back(column->get_Display_Name());
        }
    }
    return lists;
}

long CCmd3Structure_SaveDXF_2D_Plane_XOY::write(CDxfOut& out, const Lists& lists) {
    // The layers are the file's: the model's records keep their own.
    out.add_layer(kOutlineLayer, 0xFFFFFF, 0);
    out.add_layer(kLabelLayer, 0xFFFFFF, 0);
    // Adds up what process_ele answers for the four lists. save() does not look at the sum, so a
    // plan with all options off is still saved.
    long written = 0;
    written += out.process_ele(lists.beam_outlines, kOutlineLayer);
    written += out.process_ele(lists.column_outlines, kOutlineLayer);
    written += out.process_ele(lists.beam_labels, kLabelLayer);
    written += out.process_ele(lists.column_labels, kLabelLayer);
    return written;
}

long CCmd3Structure_SaveDXF_2D_Plane_XOY::DoCmd() {
    set_model_changed(0);
    CFileDialog dialog(FALSE, "dxf", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "DXF Files (*.dxf)|*.dxf|All Files (*.*)|*.*||");
    if (dialog.DoModal() != IDOK) return KTUI_CMD_FINISHED;
    return save(dialog.GetPathName());
}

long CCmd3Structure_SaveDXF_2D_Plane_XOY::DoCmd_by_args(char* args) {
    set_model_changed(0);
    // A file argument takes precedence over the typed text. Its failure text is taken from
    // last_error(), so the reason has to be reported before save() returns, which refuse() does on
    // each failing path.
    if (CKTUI_FilePath* file = CKTUI_FilePath::find_in(get_KTUI_Messenger())) {
        const long status = save(file->mo_Path);
        if (status == KTUI_CMD_FAILED)
            file->set_failed(CKTUI_Manager::get()->last_error());
        else
            file->set_done();
        return status;
    }
    CString path = args ? args : "";
    // Only the ends are trimmed, so a path with spaces inside stays whole; a blank one leads to
    // the dialog.
    path.Trim();
    if (path.IsEmpty()) return DoCmd();
    return save(path);
}

long CCmd3Structure_SaveDXF_2D_Plane_XOY::save(const CString& path) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    auto refuse = [ui](const CString& why) {
        ui->report_error(CString("NG: DXFO_2D_Plane_XOY: ") + why);
        return KTUI_CMD_FAILED;
    };
    CKT_Model* building = model_of_database(get_database());
    if (!building) return refuse("沒有模型 (no model)");
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    if (!options) return refuse("沒有作用中的視圖 (no active view)");
    const std::filesystem::path target(path.str());
    // A bare name has no parent path and skips this check: "plan.dxf" goes straight to the writer,
    // while "out/plan.dxf" needs the folder "out" to exist.
    if (target.has_parent_path() && !std::filesystem::is_directory(target.parent_path()))
        return refuse(CString("資料夾不存在 (no such folder): ") + target.parent_path().string().c_str());

    CDxfOut out;
    if (!out.open_file_new()) return refuse("無法開始新圖 (the drawing cannot be started)");
    write(out, collect(*building, *options));
    if (!out.save_file(path.GetString(), "ACAD2000", "dxf")) return refuse(out.get_error());
    ui->KTUI_output_strings(CString("DXFO_2D_Plane_XOY: ") + out.get_saved_path() + "\n");
    return KTUI_CMD_NOTHING;
}
