#include "CCmd3_Open_ETABS6_Model.h"

#include <filesystem>
#include <memory>

#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile_ETABS6.h"
#include "analysis_attach.h"

IMPLEMENT_DYNCREATE(CCmd3_Open_ETABS6_Model, CCmd3File)

namespace {

const char* const COMMAND = "Open_ETABS6_Model";

// The file a key names (relative to the model's folder), else the model's
// name with the extension.
std::filesystem::path beside(const vorn::attach::Arguments& arguments, const char* key, const char* extension) {
    const std::filesystem::path model(arguments.path.str());
    if (auto it = arguments.keys.find(key); it != arguments.keys.end() && !it->second.IsEmpty()) {
        const std::filesystem::path named(it->second.str());
        return named.is_absolute() ? named : model.parent_path() / named;
    }
    return std::filesystem::path(model).replace_extension(extension);
}

}  // namespace

long CCmd3_Open_ETABS6_Model::DoCmd() { return DoCmd_by_args(nullptr); }

long CCmd3_Open_ETABS6_Model::DoCmd_by_args(char* args) {
    CKTUI_FilePath* file_arg = CKTUI_FilePath::find_in(mo_Messenger);
    const vorn::attach::Arguments arguments = vorn::attach::parse(args, file_arg);
    const CString& path = arguments.path;
    const CString head = CString("NG: ") + COMMAND + ": ";
    double kgf = 0.0, cm = 0.0;
    CString refusal;
    CKT_Building* building = vorn::attach::start(arguments, get_database(), head, kgf, cm, refusal);
    if (!building) return file_command_failed(file_arg, refusal);

    auto file = std::make_unique<CKT_ForceFile_ETABS6>();
    const std::filesystem::path conker_output = beside(arguments, "conker_output", ".COT");
    const bool has_rebar = std::filesystem::exists(conker_output);
    double length = 1.0, force = 1.0;
    building->get_unit_scale(length, force);
    if (kgf > 0.0) length = cm, force = kgf;
    CString error;
    try {
        file->open_file(CKT_ForceFile_ETABS6::MODEL, path);
        file->open_file(CKT_ForceFile_ETABS6::FORCE, beside(arguments, "force", ".OUT").string().c_str());
        file->open_file(CKT_ForceFile_ETABS6::CONKER_INPUT, beside(arguments, "conker_input", ".CIN").string().c_str());
        if (has_rebar) file->open_file(CKT_ForceFile_ETABS6::CONKER_OUTPUT, conker_output.string().c_str());
        if (!file->read_CONKER_input(length, force, error, building->get_Frame_Sections(), nullptr))
            return file_command_failed(file_arg, head + file->get_path(CKT_ForceFile_ETABS6::CONKER_INPUT) + ": " +
                                      (error.IsEmpty() ? CString("the loads cannot be read") : error));
    } catch (const CString& reason) {
        return file_command_failed(file_arg, head + reason);
    }
    file->set_load_case_count(file->count_load_cases());
    if (file->get_load_case_count() == 0)
        return file_command_failed(file_arg, head + file->get_path(CKT_ForceFile_ETABS6::FORCE) +
                                  ": no rows under \"LOAD CASE DEFINITION DATA\"");

    const std::filesystem::path where(path.str());
    vorn::attach::LinkState kept;
    kept.save(*building);
    CKT_Database_Channel* channel = building->get_database_channel();
    if (kgf > 0.0) building->set_unit_scale(cm, kgf);
    channel->set_program_id(0);
    channel->set_filepath(where.parent_path().string().c_str());
    channel->set_filename_force(file->get_filename());

    // The positions are stored as the force file's (index 0 of one).
    if (!file->setup_table_member_force(1, 0, building, error)) {
        kept.restore(*building);
        return file_command_failed(file_arg, head + file->get_path(CKT_ForceFile_ETABS6::FORCE) + ": " +
                                  (error.IsEmpty() ? CString("a story or member of the model is not in the force output")
                                                   : error));
    }
    CKT_ForceFile_ETABS6* etabs6 = file.get();
    CString report;
    auto index_rebar = [&]() {
        vorn::attach::drop_rebar_report(where);
        if (has_rebar) {
            CString folder, name;
            etabs6->setup_table_member_rebar(folder, name, 1, 0, building);
            return;
        }
        vorn::attach::clear_rebar(*building);
    };
    if (!building->member_read_forces_swap({file.release()}, report, index_rebar)) {
        kept.restore(*building);
        return file_command_failed(file_arg, vorn::attach::failed_read(head, path, report));
    }
    CString line = vorn::attach::attached_line(COMMAND, path, *building, etabs6->get_basic_load_count(),
                                               etabs6->get_LoadingCombination_EQ_count());
    if (!has_rebar) {
        CString problem;
        vorn::attach::write_report(where, "tmp-rebar-info.txt",
                                   "***Warning***: 無配筋資料或配筋資料異常 <" + path + ">\n  no CONKER output (" +
                                       CString(conker_output.string().c_str()) +
                                       "): design from the analysis rebar refuses every member\n",
                                   problem);
        line += "  no CONKER output, so no analysis rebar\n";
    } else {
        line += vorn::attach::read_member_rebar(*building, where, vorn::attach::read_text_rebar, true);
    }
    CKTUI_Manager::get()->KTUI_output_strings(line);
    if (file_arg) file_arg->set_done();
    return KTUI_CMD_FINISHED;
}
