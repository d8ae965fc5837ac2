#include "CKTUI_Member_Import_Cmd.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "CCmd3_Open_ETABS6_Model.h"
#include "CCmd3_Open_ETABS_Database.h"
#include "CCmd3_Open_QUBEX_Model.h"
#include "CKT_Building.h"
#include "text_model_file.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile_ETABS8.h"
#include "CKTUI_Manager.h"
#include "analysis_attach.h"
#include "etabs_import.h"
#include "text_model_force_file.h"

namespace {

// A text model file lays its design data over the ETABS model it names
// (MODEL=), which must be a regular file: a device would be read without end.
void read_etabs_model(const CString& path, CKT_Building& fresh) {
    CString why;
    if (!vorn::attach::regular_file(std::filesystem::path(path.str()), "the analysis model (MODEL=)", why))
        throw CString("NG: ") + why;
    vorn::etabs::import_text_model_file(path, fresh);
}

// A text model file's S3D force file (FILE=), attached as "Open_QUBEX_Model"
// attaches it: its line of counts goes to the output pane.
void read_force_file(const CString& path, CKT_Model& building) {
    CString why;
    if (!vorn::attach::regular_file(std::filesystem::path(path.str()), "the force file (FILE=)", why))
        throw CString("NG: ") + why;
    CString failure;
    const CString line = attach_qubex_file(building, path, 0.0, 0.0, failure);
    if (!failure.IsEmpty()) throw failure;
    CKTUI_Manager::get()->KTUI_output_strings(line);
}

// A text model file's ETABS force database (FORCE FILE=, REBAR FILE=),
// attached as the command of its program attaches it. A file named is a
// regular one (a database kept in memory has no file of its name).
void read_force_database(long program, const CString& path, const CString& rebar, CKT_Model& building) {
    CString why;
    std::error_code ec;
    for (const auto& [file, what] : {std::pair<CString, const char*>{path, "the force database (FORCE FILE=)"},
                                     {rebar, "the rebar file (REBAR FILE=)"}}) {
        const std::filesystem::path where(file.str());
        if (!file.IsEmpty() && std::filesystem::exists(where, ec) && !vorn::attach::regular_file(where, what, why))
            throw CString("NG: ") + why;
    }
    CString failure;
    const CString line =
        attach_etabs_database(building, program, new_etabs_database_file(program), path,
                              building.get_database_channel()->get_filename_model(),
                              std::filesystem::path(rebar.str()), 0.0, 0.0, failure);
    if (!failure.IsEmpty()) throw failure;
    CKTUI_Manager::get()->KTUI_output_strings(line);
}

// A text model file's ETABS 6 files (MODEL FILE=, FORCE FILE=, CONKER
// INPUT=, CONKER OUTPUT=), attached as "Open_ETABS6_Model" attaches them.
void read_etabs6_files(const CString& model, const CString& force, const CString& conker_input,
                       const CString& conker_output, CKT_Model& building) {
    CString failure;
    const CString line = attach_etabs6_model(building, model, std::filesystem::path(force.str()),
                                             std::filesystem::path(conker_input.str()),
                                             std::filesystem::path(conker_output.str()), 0.0, 0.0, failure);
    if (!failure.IsEmpty()) throw failure;
    CKTUI_Manager::get()->KTUI_output_strings(line);
}

}  // namespace

CKTUI_Member_Import_Cmd::CKTUI_Member_Import_Cmd() {
    KTUI_register_member("CKTUI_Member_Import_Cmd");
    set_analysis_model_reader(read_etabs_model);
    vorn::set_text_model_force_file_reader(read_force_file);
    vorn::set_text_model_database_reader(read_force_database);
    vorn::set_text_model_etabs6_reader(read_etabs6_files);
}

long CKTUI_Member_Import_Cmd::setup_cmds_and_enviroment() {
    KTUI_register_cmd("Import_VORN_TALM", 0, "CCmd3File_Import_VORN_TALM", "開啟 VORN_TALM 檔", "");
    KTUI_register_cmd("Import_ETABS_Text", 0, "CCmd3_Import_ETABS_Text", "匯入 ETABS 文字模型檔", "");
    KTUI_register_cmd("Model_Summary", 0, "CCmd3_Model_Summary", "模型摘要", "");
    KTUI_register_cmd("Drawing_Dump", 0, "CCmd3_Drawing_Dump", "圖面內容", "");
    KTUI_register_cmd("Drawing_Read", 0, "CCmd3_Drawing_Read", "讀入圖面文字檔", "");
    KTUI_register_cmd("Open_QUBEX_Model", 0, "CCmd3_Open_QUBEX_Model", "讀入 S3D 內力檔", "");
    KTUI_register_cmd("Open_ETABS6_Model", 0, "CCmd3_Open_ETABS6_Model", "讀入 ETABS 6 內力檔", "");
    KTUI_register_cmd("Open_ETABS7_Model", 0, "CCmd3_Open_ETABS7_Model", "讀入 ETABS 7 內力資料庫", "");
    KTUI_register_cmd("Open_ETABS8_Model", 0, "CCmd3_Open_ETABS8_Model", "讀入 ETABS 8 內力資料庫", "");
    KTUI_register_cmd("Open_ETABS9_Model", 0, "CCmd3_Open_ETABS9_Model", "讀入 ETABS 9 內力資料庫", "");
    KTUI_register_cmd("Open_ETABS2013_Model", 0, "CCmd3_Open_ETABS2013_Model", "讀入 ETABS 2013 內力資料庫", "");
    KTUI_register_cmd("Analysis_Database_Info", 0, "CCmd3_Analysis_Database_Info", "分析資料庫內容", "");
    // The model file opens any file of no other declared type.
    CKTUI_FileType model;
    model.mo_Description = "VORN_TALM";
    model.mo_Extensions = {"TALM"};
    model.mo_OpenCommand = "Import_VORN_TALM";
    model.mb_Model = true;
    KTUI_register_file_type(model);
    CKTUI_FileType etabs;
    etabs.mo_Description = "ETABS 文字模型";
    etabs.mo_Short = "ETABS";
    etabs.mo_Extensions = {"e2k", "$et"};  // ".$et": ETABS 8 and 9
    etabs.mo_OpenCommand = "Import_ETABS_Text";
    KTUI_register_file_type(etabs);
    // The analysis results read into the open model: forces (and the
    // analysis program's rebar an S3D file holds) and the ETABS databases.
    const struct {
        const char* description;
        const char* short_label;
        const char* extension;
        const char* command;
    } results[] = {
        {"S3D 內力檔", "PUBLIC", "S3D", "Open_QUBEX_Model"},
        {"ETABS 6 內力檔", "ETABS6", "EKO", "Open_ETABS6_Model"},
        {"ETABS 7 內力資料庫", "ETABS7", "MDB", "Open_ETABS7_Model"},
        {"ETABS 8 內力資料庫", "ETABS8", "MDB", "Open_ETABS8_Model"},
        {"ETABS 9 內力資料庫", "ETABS9", "MDB", "Open_ETABS9_Model"},
        {"ETABS 2013 內力資料庫", "ETABS2013", "MDB", "Open_ETABS2013_Model"},
    };
    for (const auto& r : results) {
        CKTUI_FileType type;
        type.mo_Description = r.description;
        type.mo_Short = r.short_label;
        type.mo_Extensions = {r.extension};
        type.mo_OpenCommand = r.command;
        type.mb_Attach = true;
        KTUI_register_file_type(type);
    }
    return 1;
}

namespace {

// Loading the plug-in registers the module.
CKTUI_Member_Import_Cmd g_module;

}  // namespace
