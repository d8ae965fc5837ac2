/*
 * Reads a DXF file and adds its drawing records to the model, either all of them or none. The path
 * comes from the file dialog in DoCmd, or from a CKTUI_FilePath or the path argument in
 * DoCmd_by_args, and all ways end in import. There the reader's elements are converted into staged
 * records, gathered into block collections where the file has blocks, and added to the record
 * chosen by target only when none was refused. The model-changed flag is cleared at the start of a
 * command and set after the last record is in.
 */
#include "CCmd3File_OpenDXF_TEST.h"

#include <cstring>
#include <memory>
#include <vector>

#include "CDxfIN.h"
#include "CFileDialog.h"
#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "CRecords.h"
#include "DialogDriver.h"
#include "KTUI_selection.h"
#include "MessageService.h"
#include "command_args.h"
#include "dxf_import_converters.h"

IMPLEMENT_DYNCREATE(CCmd3File_OpenDXF_TEST, CCmd3File)

namespace {

const vorn::ArgTable kArgs("CCmd3File_OpenDXF_TEST",
                           {
                               {.name = "path", .type = vorn::ArgType::Path, .help = "the DXF file read"},
                           });

// A block's collection, as the model tree shows a closed folder.
constexpr long kBlockNodeType = 16386;
// Refusals listed one by one; the rest are counted.
constexpr size_t kListedRefusals = 20;

// Returns the failure status so that callers can report and leave in one statement. DoCmd_by_args
// reads last_error after a failed import, so a failure in import has to come through here.
long refuse(const CString& why) {
    AfxMessageBox(why.GetString(), MB_OK);
    CKTUI_Manager::get()->report_error(why);
    vorn::DialogDriver::refuse_statement(why.str());
    return KTUI_CMD_FAILED;
}

using Converter = CRecord* (*)(CDxf_Element*, std::string*);

// Null for a kind not in the table, which includes "Block" and "EndBlock"; import handles those
// two itself. The comparison is exact, so the spellings must stay those found in mo_Kind.
Converter converter_of(const CString& kind) {
    static const struct {
        const char* kind;
        Converter convert;
    } table[] = {{"Point3d", dxfin_Point3d}, {"Ployline", dxfin_Ployline}, {"Spline", dxfin_Spline},
                 {"Circle", dxfin_Circle},   {"Ellipse", dxfin_Ellipse},   {"String", dxfin_String}};
    for (const auto& row : table)
        if (std::strcmp(kind.GetString(), row.kind) == 0) return row.convert;
    return nullptr;
}


}  // namespace

// The focused record comes first, then the first selected one that is still alive, then the
// database. A selected object is looked up by serial and its pointer compared before use, as the
// record may be gone since it was selected. The result can be null.
CRecord* CCmd3File_OpenDXF_TEST::target() const {
    if (CRecord::mpFocus_Input) return CRecord::mpFocus_Input;
    for (const KTUI_selected& s : KTUI_selection())
        if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object) return r;
    return dynamic_cast<CRecord*>(get_database());
}

long CCmd3File_OpenDXF_TEST::DoCmd() {
    set_model_changed(0);
    CFileDialog dialog(TRUE, "dxf", nullptr, OFN_FILEMUSTEXIST, "DXF Files (*.dxf)|*.dxf|All Files (*.*)|*.*||");
    // Closing the dialog without a choice ends the command normally and reports no error.
    if (dialog.DoModal() != IDOK) return KTUI_CMD_FINISHED;
    return import(dialog.GetPathName().str());
}

long CCmd3File_OpenDXF_TEST::DoCmd_by_args(char* args) {
    set_model_changed(0);
    // A CKTUI_FilePath in the messenger takes precedence over args, and the outcome is written
    // back to it for whoever placed it there.
    if (CKTUI_FilePath* file = CKTUI_FilePath::find_in(get_KTUI_Messenger())) {
        const long status = import(file->mo_Path.str());
        if (status == KTUI_CMD_FAILED)
            file->set_failed(CKTUI_Manager::get()->last_error());
        else
            file->set_done();
        return status;
    }
    vorn::ArgValues a;
    if (!read_arguments(args ? args : "", a)) return refuse(a.error());
    // Arguments that parse but hold no path lead to the dialog.
    if (!a.has("path")) return DoCmd();
    return import(a.text("path").str());
}

long CCmd3File_OpenDXF_TEST::import(const std::string& path) {
    CRecord* focus = target();
    if (!focus) return refuse("NG: CCmd3File_OpenDXF_TEST: no model to import into");

    std::vector<CDxf_Element*> elements;
    CDxfIN reader;
    const int read = reader.ImportDxfFile(path.c_str(), elements);
    // Every element converted (or refused) and deleted, in file order; what
    // the file made stays out of the model until all of it is made: the
    // records and block collections aimed at the target, in file order.
    std::vector<std::unique_ptr<CRecord>> staged;
    // Null while entities go to the target directly. Otherwise it points to a collection that
    // staged owns, so it must not be deleted through this pointer.
    CRecords<CRecord*>* block = nullptr;
    std::vector<std::string> refusals;  // the first kListedRefusals
    size_t refused = 0;
    long records = 0, blocks = 0, skipped = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        std::unique_ptr<CDxf_Element> e(elements[i]);
        // After a failed read the loop still runs, only so that each element handed over is
        // deleted.
        if (!read) continue;
        if (Converter convert = converter_of(e->mo_Kind)) {
            std::string why;
            std::unique_ptr<CRecord> r(convert(e.get(), &why));
            if (!r) {
                // Every refusal is counted but only the first 20 texts are kept: with 25 refused,
                // the message lists 20 and ends with "... 5 more".
                if (++refused <= kListedRefusals)
                    refusals.push_back("entity " + std::to_string(i + 1) + " (" + e->mo_Kind.str() + "): " + why);
                continue;
            }
            ++records;
            if (!block) {
                staged.push_back(std::move(r));
            } else if (block->add_record(r.get())) {
                // Released only once the block has accepted the record; until then r owns it.
                r.release();
            }
        } else if (e->mo_Kind == "Block") {
            auto list = std::make_unique<CRecords<CRecord*>>();
            list->set_TreeNodeType(kBlockNodeType);
            list->set_name(e->mo_Text.GetString());
            block = list.get();
            staged.push_back(std::move(list));
            ++blocks;
        } else if (e->mo_Kind == "EndBlock") {
            // The block's entities end here; what follows goes to the
            // target again.
            block = nullptr;
        } else {
            ++skipped;
        }
        e->mo_Coords.clear();
    }
    if (!read) return refuse(CString("NG: CCmd3File_OpenDXF_TEST: ") + reader.get_error().c_str());
    // One refused entity stops the whole import. Nothing has reached the model yet, and staged
    // deletes what was made.
    if (refused) {
        CString why;
        why.Format("NG: CCmd3File_OpenDXF_TEST: %s: %zu entities make no record, nothing imported", path.c_str(),
                   refused);
        for (const std::string& line : refusals) why += ("\n" + line).c_str();
        if (refused > refusals.size()) why.AppendFormat("\n... %zu more", refused - refusals.size());
        return refuse(why);
    }

    // A drawing that gives no record imports nothing: no success for it.
    if (records == 0 && blocks == 0) {
        CString why;
        why.Format("NG: CCmd3File_OpenDXF_TEST: %s: no entity to import", path.c_str());
        if (skipped) why.AppendFormat(" (%ld entities of other kinds left out)", skipped);
        return refuse(why);
    }
    // Into the model: all or nothing.
    std::vector<CRecord*> added;
    for (std::unique_ptr<CRecord>& r : staged) {
        CRecord* record = r.get();
        // staged keeps ownership until the target accepts a record. If the third of five is
        // refused, the second and then the first are deleted from the model, and staged frees the
        // other three.
        if (!focus->add_record(record)) {
            for (auto it = added.rbegin(); it != added.rend(); ++it) CRecord::del_record(*it);
            CString name = focus->get_name();
            return refuse(CString("NG: CCmd3File_OpenDXF_TEST: ") + (name.IsEmpty() ? "the record" : name) +
                          " takes no drawing records; nothing imported");
        }
        r.release();
        added.push_back(record);
    }
    set_model_changed(1);
    CString done;
    done.Format("CCmd3File_OpenDXF_TEST: %s: %ld records, %ld blocks", path.c_str(), records, blocks);
    if (skipped) done.AppendFormat(", %ld entities of other kinds left out", skipped);
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->KTUI_output_strings(done + "\n");
    ui->call_UIM_CMD("zall");
    return KTUI_CMD_NOTHING;
}
