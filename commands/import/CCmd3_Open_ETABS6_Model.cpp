/*
 * Attaches an ETABS 6 analysis to the building that is already open, changing it in place and
 * undoing the changes when a step fails. DoCmd_by_args parses the argument text, settles the four
 * file paths and the units, and passes them to attach_etabs6_model. That function reads the CONKER
 * input first, then links the force output to the channel, then reads the member forces and rebar
 * in one swap. Two snapshots guard the building: ConkerKept for materials and sections, LinkState
 * for the channel link. Each must be taken before the step it covers.
 */
#include "CCmd3_Open_ETABS6_Model.h"

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Model.h"
#include "member_forces_read.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile_ETABS6.h"
#include "CKT_Frame_Section.h"
#include "CKT_Material.h"
#include "CRecords.h"
#include "CVORN_ETABS6_Redefinition.h"
#include "analysis_attach.h"
#include "command_args.h"

namespace {
// The keys force, conker_input and conker_output are looked up by the same spelling through
// beside() in DoCmd_by_args, so a key renamed here must be renamed there too.
const vorn::ArgTable kArgs("CCmd3_Open_ETABS6_Model", {
    {.name = "path", .type = vorn::ArgType::Path, .help = "the ETABS 6 model read; a bare text is the path"},
    {.name = "units", .type = vorn::ArgType::Text, .help = "the file's units: <force>,<length>, e.g. tonf,m"},
    {.name = "force", .type = vorn::ArgType::Path, .help = "the forces file", .def = "<model>.OUT"},
    {.name = "conker_input", .type = vorn::ArgType::Path, .help = "the CONKER input", .def = "<model>.CIN"},
    {.name = "conker_output", .type = vorn::ArgType::Path, .help = "the CONKER output", .def = "<model>.COT"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Open_ETABS6_Model, CCmd3File)

namespace {

const char* const COMMAND = "Open_ETABS6_Model";

// The file a key names (relative to the model's folder), else the model's
// name with the extension.
std::filesystem::path beside(const vorn::attach::Arguments& arguments, const char* key, const char* extension) {
    const std::filesystem::path model(arguments.path.str());
    // A key given with an empty value counts as absent, so "force=;" falls back to the model's own
    // name.
    if (auto it = arguments.keys.find(key); it != arguments.keys.end() && !it->second.IsEmpty()) {
        const std::filesystem::path named(it->second.str());
        // With the model at jobs/a.EKO, "force=run2/b.OUT" gives jobs/run2/b.OUT, while an
        // absolute path is taken as it stands.
        return named.is_absolute() ? named : model.parent_path() / named;
    }
    // Only the last extension is replaced: jobs/tower.v2.EKO with ".OUT" becomes
    // jobs/tower.v2.OUT. The copy leaves the model path itself unchanged.
    return std::filesystem::path(model).replace_extension(extension);
}

// What reading the CONKER input may change in the model: the materials'
// properties and the column sections' redefinitions, put back when the
// attach is refused.
struct ConkerKept {
    // The values are copies, but the material is a plain pointer owned by the building. A snapshot
    // is therefore good only while the building keeps the same material and section objects, which
    // is why it lives no longer than one attach.
    struct Material {
        CKT_Material* material;
        double E, poisson, weight, fc, fy, fys;
    };
    std::vector<Material> materials;
    std::vector<std::pair<CKT_Frame_Section*, CVORN_ETABS6_Redefinition>> sections;
    // Must run before read_CONKER_input, which is handed the building's sections and materials; a
    // later call would record values already changed. It appends to the lists, so it is meant to
    // be called once per object.
    void save(CKT_Model& building) {
        for (CKT_Material* m : building.get_Materials().get_list())
            materials.push_back({m, m->get_E(), m->get_Poisson(), m->get_Weight(), m->get_fc(), m->get_fy(), m->get_fys()});
        for (CKT_Frame_Section* s : building.get_Frame_Sections().get_list())
            sections.emplace_back(s, s->get_ETABS6_Redefinition());
    }
    void restore() const {
        for (const Material& m : materials) {
            m.material->set_E(m.E);
            m.material->set_Poisson(m.poisson);
            m.material->set_Weight(m.weight);
            m.material->set_fc(m.fc);
            m.material->set_fy(m.fy);
            m.material->set_fys(m.fys);
        }
        // The getter returns a reference, so assigning to its result writes the saved redefinition
        // back into the section.
        for (const auto& [section, redefinition] : sections) section->get_ETABS6_Redefinition() = redefinition;
    }
};

}  // namespace

// Works in stages, each undoing what the earlier ones changed. Up to the load case check a refusal
// needs conker.restore() alone; once the channel is touched it needs kept.restore() as well. A new
// early return has to follow the same rule, or the building is left half attached.
CString attach_etabs6_model(CKT_Model& building, const CString& path, const std::filesystem::path& force_output,
                            const std::filesystem::path& conker_input, const std::filesystem::path& conker_output,
                            double kgf, double cm, CString& failure) {
    const CString head = CString("NG: ") + COMMAND + ": ";
    auto file = std::make_unique<CKT_ForceFile_ETABS6>();
    // Decided once, so that opening, indexing and reporting agree on whether there is a design
    // output. A missing file is not an error, but something of that name that is not a regular
    // file is refused below.
    const bool has_rebar = !conker_output.empty() && std::filesystem::exists(conker_output);
    {
        // Every file is a regular one before any is read.
        CString why;
        if (!vorn::attach::regular_file(force_output, "the force output", why) ||
            !vorn::attach::regular_file(conker_input, "the CONKER input", why) ||
            (has_rebar && !vorn::attach::regular_file(conker_output, "the CONKER output", why))) {
            failure = head + why;
            return CString();
        }
    }
    double length = 1.0, force = 1.0;
    building.get_unit_scale(length, force);
    // Named units replace both scales together; the comma keeps the two assignments under the one
    // condition. With kgf at 0 the building's own scales stay in use.
    if (kgf > 0.0) length = cm, force = kgf;
    CString error;
    ConkerKept conker;
    conker.save(building);
    try {
        file->open_file(CKT_ForceFile_ETABS6::MODEL, path);
        file->open_file(CKT_ForceFile_ETABS6::FORCE, force_output.string().c_str());
        file->open_file(CKT_ForceFile_ETABS6::CONKER_INPUT, conker_input.string().c_str());
        if (has_rebar) file->open_file(CKT_ForceFile_ETABS6::CONKER_OUTPUT, conker_output.string().c_str());
        if (!file->read_CONKER_input(length, force, error, building.get_Frame_Sections(), &building.get_Materials())) {
            conker.restore();
            failure = head + file->get_path(CKT_ForceFile_ETABS6::CONKER_INPUT) + ": " +
                      (error.IsEmpty() ? CString("the loads cannot be read") : error);
            return CString();
        }
    } catch (const CString& reason) {
        // An open that throws comes here too. Putting the values back is harmless if the CONKER
        // input was not reached, since they are then the ones just saved.
        conker.restore();
        failure = head + reason;
        return CString();
    }
    // The count is taken from the opened force output and stored before it is tested. Zero is
    // refused here, while the building's link to its earlier results is still untouched.
    file->set_load_case_count(file->count_load_cases());
    if (file->get_load_case_count() == 0) {
        conker.restore();
        failure = head + file->get_path(CKT_ForceFile_ETABS6::FORCE) + ": no rows under \"LOAD CASE DEFINITION DATA\"";
        return CString();
    }

    const std::filesystem::path where(path.str());
    vorn::attach::LinkState kept;
    // Taken before the unit scale, program id, folder and file name are changed below, so that
    // restore() can bring back the earlier link.
    kept.save(building);
    CKT_Database_Channel* channel = building.get_database_channel();
    if (kgf > 0.0) building.set_unit_scale(cm, kgf);
    channel->set_program_id(0);
    channel->set_filepath(where.parent_path().string().c_str());
    channel->set_filename_force(file->get_filename());

    // The positions are stored as the force file's (index 0 of one).
    if (!file->setup_table_member_force(1, 0, &building, error)) {
        // From here on a refusal has two things to undo: the channel link and what the CONKER
        // input changed.
        kept.restore(building);
        conker.restore();
        failure = head + file->get_path(CKT_ForceFile_ETABS6::FORCE) + ": " +
                  (error.IsEmpty() ? CString("a story or member of the model is not in the force output") : error);
        return CString();
    }
    // A second pointer is needed because file gives up ownership in the swap below, while the
    // lambda and the output line still use the object.
    CKT_ForceFile_ETABS6* etabs6 = file.get();
    CString report;
    // A design output that cannot be indexed is reported against itself; the
    // rebar is read, and its report written, as part of the reading, so a
    // report that cannot be written undoes the whole attach.
    CString rebar_refusal, report_refusal, rebar_line;
    // Passed to member_read_forces_swap as part of the reading. It rethrows what it catches, after
    // keeping the text in rebar_refusal or report_refusal so that the failure branch can name the
    // file concerned.
    auto index_rebar = [&]() {
        vorn::attach::drop_rebar_report(where);
        if (has_rebar) {
            CString folder, name;
            try {
                etabs6->setup_table_member_rebar(folder, name, 1, 0, &building);
            } catch (const CString& reason) {
                rebar_refusal = reason;
                throw;
            }
            try {
                rebar_line = vorn::attach::read_member_rebar(building, where, vorn::attach::read_text_rebar, true);
            } catch (const CString& reason) {
                // The message is recognised by its first 11 characters, "the report " with the
                // closing space. Rewording that message where it is thrown would send the failure
                // to the general text instead.
                if (reason.Left(11) == "the report ") report_refusal = reason;
                throw;
            }
            return;
        }
        // Without a design output the members' rebar is cleared and a warning file written in its
        // place. The attach still succeeds unless that file cannot be written.
        vorn::attach::clear_rebar(building);
        try {
            vorn::attach::write_rebar_warning(where, "***Warning***: 無配筋資料或配筋資料異常 <" + path +
                                                         ">\n  no CONKER output (" +
                                                         CString(conker_output.string().c_str()) +
                                                         "): design from the analysis rebar refuses every member\n");
        } catch (const CString& reason) {
            report_refusal = reason;
            throw;
        }
        rebar_line = "  no CONKER output, so no analysis rebar\n";
    };
    if (!member_read_forces_swap(building, {file.release()}, report, index_rebar)) {
        kept.restore(building);
        conker.restore();
        // The kept texts are tested from the most specific: a design output that failed to index
        // is named by its own path, a report that failed by the model's path, and anything else is
        // described from the text collected in report.
        if (!rebar_refusal.IsEmpty())
            failure = head + CString(conker_output.string().c_str()) + ": " + rebar_refusal +
                      "\n(the model keeps what it had)";
        else if (!report_refusal.IsEmpty())
            failure = head + path + ": " + report_refusal + "\n(the model keeps what it had)";
        else
            failure = vorn::attach::failed_read(head, path, report);
        return CString();
    }
    CString line = vorn::attach::attached_line(COMMAND, path, building, etabs6->get_basic_load_count(),
                                               etabs6->get_LoadingCombination_EQ_count());
    line += rebar_line;
    return line;
}

long CCmd3_Open_ETABS6_Model::DoCmd() { return DoCmd_by_args(nullptr); }

long CCmd3_Open_ETABS6_Model::DoCmd_by_args(char* args) {
    CKTUI_FilePath* file_arg = CKTUI_FilePath::find_in(mo_Messenger);
    const vorn::attach::Arguments arguments = vorn::attach::parse(*this, args, file_arg);
    if (!arguments.refused.IsEmpty()) return file_command_failed(file_arg, arguments.refused);
    const CString& path = arguments.path;
    // Zero stands for units not named; attach_etabs6_model then keeps the building's scales.
    double kgf = 0.0, cm = 0.0;
    CString refusal;
    CKT_Model* building =
        vorn::attach::start(arguments, get_database(), CString("NG: ") + COMMAND + ": ", kgf, cm, refusal);
    if (!building) return file_command_failed(file_arg, refusal);
    CString failure;
    const CString line =
        attach_etabs6_model(*building, path, beside(arguments, "force", ".OUT"),
                            beside(arguments, "conker_input", ".CIN"), beside(arguments, "conker_output", ".COT"),
                            kgf, cm, failure);
    // The failure text, not the returned line, decides the outcome, so each refusal in
    // attach_etabs6_model has to set it.
    if (!failure.IsEmpty()) return file_command_failed(file_arg, failure);
    CKTUI_Manager::get()->KTUI_output_strings(line);
    if (file_arg) file_arg->set_done();
    return KTUI_CMD_FINISHED;
}
