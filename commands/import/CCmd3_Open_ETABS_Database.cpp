/*
 * Builds a whole model with its analysis results from an ETABS text model and a force database,
 * for four commands that differ in their name, program id and force file class. DoCmd_by_args
 * checks the paths, imports the text model into a fresh building and calls attach_etabs_database
 * on it. The import leaves its loads in the channel's first force file; these are moved to the
 * database's force file before the old one is deleted, then forces and rebar are read. The open
 * building is replaced as the last step, so a failure before that needs no undoing: the fresh
 * building is dropped.
 */
#include "CCmd3_Open_ETABS_Database.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "member_forces_read.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile_ETABS8.h"
#include "analysis_attach.h"
#include "etabs_import.h"
#include "command_args.h"

namespace {
// One table for the four commands (each its own class, all reading alike).
std::vector<vorn::ArgSpec> database_args() {
    // The keys are looked up by these spellings in DoCmd_by_args: "units" directly, "model" and
    // "rebar" through named(). The fallback for "model" is found by model_beside.
    return {
        {.name = "path", .type = vorn::ArgType::Path, .help = "the analysis database read; a bare text is the path"},
        {.name = "units", .type = vorn::ArgType::Text, .help = "the file's units: <force>,<length>, e.g. tonf,m"},
        {.name = "model", .type = vorn::ArgType::Path, .help = "the ETABS text model", .def = "<database>.e2k"},
        {.name = "rebar", .type = vorn::ArgType::Path, .help = "the rebar file"},
    };
}
const vorn::ArgTable kArgs7("CCmd3_Open_ETABS7_Model", database_args());
const vorn::ArgTable kArgs8("CCmd3_Open_ETABS8_Model", database_args());
const vorn::ArgTable kArgs9("CCmd3_Open_ETABS9_Model", database_args());
const vorn::ArgTable kArgs2013("CCmd3_Open_ETABS2013_Model", database_args());
}  // namespace

// Defines what the header's matching macro declares for one command. The name is also turned into
// text, so Open_ETABS7_Model yields both the class CCmd3_Open_ETABS7_Model and the command name
// used in messages.
#define VORN_ETABS_DATABASE_COMMAND_BODY(name, id, file_class)                                    \
    IMPLEMENT_DYNCREATE(CCmd3_##name, CCmd3File)                                                   \
    const char* CCmd3_##name::command() const { return #name; }                                    \
    long CCmd3_##name::program_id() const { return id; }                                           \
    CKT_ForceFile_ETABS8* CCmd3_##name::new_force_file() const { return new file_class; }

// The ids and classes must agree with the switches in etabs_database_command and
// new_etabs_database_file, since attach_etabs_database looks its command name up by id. Ids 3 and
// 4 share one force file class.
VORN_ETABS_DATABASE_COMMAND_BODY(Open_ETABS7_Model, 3, CKT_ForceFile_ETABS8)
VORN_ETABS_DATABASE_COMMAND_BODY(Open_ETABS8_Model, 4, CKT_ForceFile_ETABS8)
VORN_ETABS_DATABASE_COMMAND_BODY(Open_ETABS9_Model, 5, CKT_ForceFile_ETABS9)
VORN_ETABS_DATABASE_COMMAND_BODY(Open_ETABS2013_Model, 6, CKT_ForceFile_ETABS2013)

namespace fs = std::filesystem;

namespace {

// The file a key names (relative to the database's folder); empty when the
// key is absent.
fs::path named(const vorn::attach::Arguments& arguments, const char* key) {
    auto it = arguments.keys.find(key);
    // An empty result means the key was not given: the caller then looks for a model beside the
    // database, or reads no rebar.
    if (it == arguments.keys.end() || it->second.IsEmpty()) return {};
    const fs::path path(it->second.str());
    return path.is_absolute() ? path : fs::path(arguments.path.str()).parent_path() / path;
}

// The text model beside the database: its base name with ".e2k" or ".E2K".
fs::path model_beside(const fs::path& database) {
    // For jobs/demo.mdb this tries jobs/demo.e2k, then jobs/demo.E2K, which matters where file
    // names are case sensitive. The first regular file wins.
    for (const char* extension : {".e2k", ".E2K"}) {
        fs::path model = database;
        model.replace_extension(extension);
        if (fs::is_regular_file(model)) return model;
    }
    return {};
}

// The loads and combinations the model import found, taken over by the
// force file that reads the results.
void take_loads(CKT_ForceFile& from, CKT_ForceFile& to) {
    for (const CString& name : from.get_moLoadNames_Basic()) to.add_basic_load(name);
    // Names and combinations are read by the same index, so each combination keeps its own name
    // and its place in the order.
    for (long i = 0; i < from.get_LoadingCombination_EQ_count(); ++i)
        to.add_LoadingCombination_EQ(from.get_moLoadNames_Combination(i), *from.get_LoadingCombination_EQ(i));
    to.get_loads_dead() = from.get_loads_dead();
    to.get_loads_live() = from.get_loads_live();
    to.get_loads_seismic() = from.get_loads_seismic();
}

// Every RC beam and column reads its rebar from the rebar database; the
// members without rows go to "tmp-rebar-info.txt" beside the database
// (design from the analysis rebar refuses them). The summary line.
CString read_database_rebar(CKT_Model& building, bool etabs2013, const fs::path& database) {
    return vorn::attach::read_member_rebar(
        building, database,
        [etabs2013](CKT_Member_Line& m, CString& why) {
            // The two readers answer with an int, where 0 means that the member got no rebar; the
            // reason is then set for the report.
            const int ok = etabs2013 ? m.read_rebars_ETABS2013() : m.read_rebars_ETABS9();
            if (!ok) why = "no rebar rows";
            return ok;
        },
        false);
}

}  // namespace

// The null for an unknown id is relied on: attach_etabs_database takes it as the sign to refuse
// the id before it touches the building.
const char* etabs_database_command(long program) {
    switch (program) {
        case 3: return "Open_ETABS7_Model";
        case 4: return "Open_ETABS8_Model";
        case 5: return "Open_ETABS9_Model";
        case 6: return "Open_ETABS2013_Model";
        default: return nullptr;
    }
}

// The returned pointer has the base type for every id; attach_etabs_database later finds out by a
// cast whether the object is an ETABS 9 one.
std::unique_ptr<CKT_ForceFile_ETABS8> new_etabs_database_file(long program) {
    switch (program) {
        case 3:
        case 4: return std::make_unique<CKT_ForceFile_ETABS8>();
        case 5: return std::make_unique<CKT_ForceFile_ETABS9>();
        case 6: return std::make_unique<CKT_ForceFile_ETABS2013>();
        default: return nullptr;
    }
}

// Does not undo its changes: once the old force files are deleted, a failure leaves the building
// partly attached. Callers must therefore pass a building they can drop, as DoCmd_by_args does.
CString attach_etabs_database(CKT_Model& building, long program, std::unique_ptr<CKT_ForceFile_ETABS8> file,
                              const CString& path, const CString& model, const fs::path& rebar, double kgf, double cm,
                              CString& failure) {
    const char* command = etabs_database_command(program);
    const CString head = CString("NG: ") + (command ? command : "Open_ETABS_Database") + ": ";
    if (!command || !file) {
        failure.Format("%s%s: not an ETABS force database (TYPE= %ld)", head.GetString(), path.GetString(), program);
        return CString();
    }
    const fs::path database(path.str());
    CKT_Database_Channel* channel = building.get_database_channel();
    // The database is told which kinds of member the model has. A model with columns but no beams
    // passes 0 and 1.
    const bool beams = building.get_beams(nullptr) > 0, columns = building.get_columns(nullptr) > 0;
    try {
        CString p = path;
        file->open_mdb_force(p, beams ? 1 : 0, columns ? 1 : 0);
    } catch (const CString& reason) {
        CString why = reason;
        // The database layer's own error text, when there is one, is added in brackets to the
        // reason thrown.
        if (!file->get_CKT_AdoDataBase().get_error().IsEmpty())
            why += " (" + file->get_CKT_AdoDataBase().get_error() + ")";
        failure = head + path + ": " + why;
        return CString();
    }
    // Must come before the deletion below, because the loads are read from the force file that is
    // about to be deleted.
    if (!channel->get_forcefile_array().empty()) take_loads(*channel->get_forcefile_array().front(), *file);
    // Catches both an import that left no force file in the channel and one whose force file holds
    // no basic loads. The refusal names the text model, where the loads should have come from.
    if (file->get_basic_load_count() == 0) {
        failure = head + model + ": the model has no load patterns";
        return CString();
    }
    // The array holds plain pointers, so the objects are deleted first and the array emptied at
    // once, leaving no dangling entries before the new file is added.
    for (CKT_ForceFile* old : channel->get_forcefile_array()) delete old;
    channel->get_forcefile_array().clear();
    // Taken before release() hands the object to the channel; the rest of the function works
    // through this pointer and must not delete it.
    CKT_ForceFile_ETABS8* force_file = file.get();
    channel->add_forcefile(file.release());
    channel->set_program_id(program);
    channel->set_filepath(database.parent_path().string().c_str());
    channel->set_filename_force(force_file->get_filename());
    // Set before the forces are read. Without named units the scale that the building already has
    // stays.
    if (kgf > 0.0) building.set_unit_scale(cm, kgf);

    CString report;
    // Starts at 0 so that a thrown error and a reading that answers 0 end in the same refusal,
    // with the thrown text added to the report.
    int read = 0;
    try {
        read = member_read_forces_ETABS8(building, &report);
    } catch (const CString& thrown) {
        report += thrown + "\n";
    }
    if (!read) {
        failure = vorn::attach::failed_read(head, path, report);
        return CString();
    }

    CString rebar_line;
    try {
        // An empty path is a normal case: the forces stay attached and the output line says that
        // there is no analysis rebar. Otherwise the class of the force file, not the program id,
        // chooses between a rebar database and a text design output.
        if (rebar.empty()) {
            channel->mb_Rebar_Ready = 0;
            rebar_line = "  no rebar= given, so no analysis rebar\n";
        } else if (auto* etabs9 = dynamic_cast<CKT_ForceFile_ETABS9*>(force_file)) {
            CString p = rebar.string();
            etabs9->open_mdb_rebar(p, 1, 1);
            channel->mb_Rebar_Ready = 1;
            rebar_line = "  rebar database " + p + ": beams [" + etabs9->get_beam_table() + "], columns [" +
                         etabs9->get_column_table() + "]\n";
            // Comes after open_mdb_rebar, as the members read their rows from the database opened
            // there. Program 6 selects the ETABS 2013 reader, any other the ETABS 9 one.
            rebar_line += read_database_rebar(building, program == 6, database);
        } else {
            CString folder = rebar.parent_path().string() + "/", name = rebar.filename().string();
            // A design output without a design section is reported in the output line and does not
            // fail the attach. Members read their rebar only after the indexing has succeeded.
            if (!force_file->setup_table_member_rebar(folder, name, 1, 0, &building))
                rebar_line = "  the design output " + CString(rebar.string()) + " has no design section\n";
            else
                rebar_line = "  design output " + CString(rebar.string()) + " indexed\n" +
                             vorn::attach::read_member_rebar(building, rebar, vorn::attach::read_text_rebar, false);
        }
    } catch (const CString& reason) {
        // A rebar file that was named but cannot be read fails the whole attach, although the
        // forces have been read by then.
        failure = head + CString(rebar.string()) + ": " + reason;
        return CString();
    }

    return vorn::attach::attached_line(command, path, building, force_file->get_basic_load_count(),
                                       force_file->get_LoadingCombination_EQ_count()) +
           rebar_line;
}

long CCmd3_Open_ETABS_Database::DoCmd() { return DoCmd_by_args(nullptr); }

long CCmd3_Open_ETABS_Database::DoCmd_by_args(char* args) {
    CKTUI_FilePath* file_arg = CKTUI_FilePath::find_in(mo_Messenger);
    // Sends one reason to both places that show it, the file argument if there is one and the UI
    // manager, and returns the code so that a check can end the command in one statement.
    auto fail = [&](const CString& reason) {
        if (file_arg) file_arg->set_failed(reason);
        CKTUI_Manager::get()->report_error(reason);
        return KTUI_CMD_FAILED;
    };
    const vorn::attach::Arguments arguments = vorn::attach::parse(*this, args, file_arg);
    if (!arguments.refused.IsEmpty()) return fail(arguments.refused);
    const CString& path = arguments.path;
    const CString head = CString("NG: ") + command() + ": ";
    if (path.IsEmpty()) return fail(head + "沒有指定檔案");
    // The cast also yields null when there is no database at all, so one test covers both cases.
    // The full building type is needed for copy_settings and take_over_model.
    auto* building = dynamic_cast<CKT_Building*>(get_database());
    if (!building) return fail(head + "沒有模型可讀入");
    double kgf = 0.0, cm = 0.0;
    // When the key is absent both numbers stay 0, and attach_etabs_database then leaves the
    // imported model's scale alone.
    if (auto it = arguments.keys.find("units"); it != arguments.keys.end()) {
        CString error;
        if (!vorn::attach::parse_units(it->second, kgf, cm, error)) return fail(head + error);
    }
    const fs::path database(path.str());
    // A file named by "model=" has priority and is not replaced by the one beside the database: if
    // it does not exist, the command refuses.
    fs::path model = named(arguments, "model");
    if (model.empty()) model = model_beside(database);
    if (model.empty())
        return fail(head + "no ETABS text model " + database.stem().string() + ".e2k beside " + path +
                    ": name it with model=");
    if (!fs::is_regular_file(model)) return fail(head + "no ETABS text model " + model.string());
    {
        // A file named is a regular one before any is read: a device would
        // be read without end. (A database may be one kept in memory, with
        // no file of its name.)
        CString why;
        std::error_code ec;
        if (!vorn::attach::regular_file(model, "the model", why)) return fail(head + why);
        // The loop's path hides the outer one, so the message is about the file being checked.
        // Names that are empty or do not exist are passed over here, and the error code form of
        // exists() keeps a failed lookup from throwing.
        for (const auto& [path, what] : {std::pair<fs::path, const char*>{database, "the force database"},
                                         {named(arguments, "rebar"), "the rebar file"}})
            if (!path.empty() && fs::exists(path, ec) && !vorn::attach::regular_file(path, what, why))
                return fail(head + why);
    }

    // Everything is built in a building of its own, taken over at the end.
    auto fresh = std::make_unique<CKT_Building>();
    // The settings are copied before the import, so the model is read into a building already set
    // up like the open one.
    fresh->copy_settings(*building);
    try {
        vorn::etabs::import_text_model_file(model.string(), *fresh);
    } catch (const CString& reason) {
        return fail(head + reason);
    }
    CString failure;
    // new_force_file() returns a plain pointer, which is wrapped at once so that the object is
    // freed if the attach refuses before the channel takes it.
    const CString line = attach_etabs_database(*fresh, program_id(), std::unique_ptr<CKT_ForceFile_ETABS8>(new_force_file()),
                                               path, CString(model.string()), named(arguments, "rebar"), kgf, cm, failure);
    if (!failure.IsEmpty()) return fail(failure);
    // The first change to the open building, made once the import, forces and rebar have all
    // succeeded. A step that can fail belongs above this line.
    building->take_over_model(*fresh);
    // The current record is cleared because it may belong to the model that has just been
    // replaced.
    CKTUI_Manager::get()->set_current_record(nullptr);
    CKTUI_Manager::get()->KTUI_output_strings(line);
    if (file_arg) file_arg->set_done();
    return KTUI_CMD_FINISHED;
}
