/*
 * Attaches an analysis force file to the open model once both are known to hold the same members.
 * The command entry resolves path, model and units, then calls attach_qubex_file, which reports a
 * refusal through its failure text. The member comparison comes first and changes nothing in the
 * model; it works section by section, with a ForceSection per section so that threads share no
 * results. Only then are the unit scales and the channel altered and the forces and rebar read,
 * and a failed read puts back the link state saved just before.
 */
#include "CCmd3_Open_QUBEX_Model.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "KTUI_desktop.h"
#include "CKT_Beam.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "member_forces_read.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile_QUBEX.h"
#include "analysis_attach.h"
#include "reading_threads.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_Open_QUBEX_Model", {
    {.name = "path", .type = vorn::ArgType::Path, .help = "the QUBEX model (.s3d) read; a bare text is the path"},
    {.name = "units", .type = vorn::ArgType::Text, .help = "the file's units: <force>,<length>, e.g. tonf,m"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Open_QUBEX_Model, CCmd3File)

namespace {

const char* const COMMAND = "Open_QUBEX_Model";

// A force section ("<kind> FORCES.<story>") and what its check finds: the
// members it holds (views of the file's names), those the model lacks, and
// the model's story of that name with its members of the kind that the
// section lacks.
struct ForceSection {
    long section;
    bool beams;
    CString story;
    std::unordered_set<std::string_view> members;
    std::vector<CString> file_only;
    // Null when the model has no story of that name. unmatched_members compares this pointer with
    // the story it is at before it reuses model_only.
    CKT_Floor* floor = nullptr;
    std::vector<CString> model_only;
};

// Looks at each member of a force section where its keys begin.
void check_section(CKT_Model& building, const CKT_ForceFile_QUBEX& file, const std::vector<CString>& loads,
                   ForceSection& check) {
    // With no such story every member found below ends up in file_only, since the lookup needs a
    // story to succeed.
    CKT_Floor* story = building.get_floor(check.story);
    // The keys of a member come one after another: each member is looked at
    // where its keys begin.
    std::string_view previous;
    // The "<member>.<basic load>" of the key before, when it was one of
    // previous's: the keys of its stations follow it.
    std::string_view previous_head;
    const long keys = file.section_key_count(check.section);
    // A size hint alone: 800 keys reserve room for 108 members, and the set still grows if there
    // are more.
    check.members.reserve(static_cast<size_t>(keys) / 8 + 8);
    std::string name;
    for (long k = 0; k < keys; ++k) {
        const std::string_view key = file.section_key(check.section, k);
        // "<member>.<basic load>.<station>"
        const size_t last = key.rfind('.');
        if (last == std::string_view::npos) continue;
        const std::string_view head = key.substr(0, last);
        // A further station of the same member and load: after "B1.DL.1", the key "B1.DL.2" has
        // the same head "B1.DL" and is done with one comparison.
        if (!previous_head.empty() && head == previous_head) continue;
        // The same member under another load: with previous "B1", the head "B1.LL" leaves "LL", a
        // basic load, so no lookup is needed. Member names may hold dots, so the rest must be a
        // whole load name: "B1.2.DL" leaves "2.DL", which normally is none, and goes on to the
        // full split.
        if (!previous.empty() && head.size() > previous.size() && head[previous.size()] == '.' &&
            head.substr(0, previous.size()) == previous) {
            const std::string_view load = head.substr(previous.size() + 1);
            bool same = false;
            for (const CString& l : loads) same |= l.view() == load;
            if (same) {
                previous_head = head;
                continue;
            }
        }
        // Takes the longest member name that leaves a known load behind it. With loads "DL" and
        // "X.DL", the head "B1.X.DL" could be "B1.X" or "B1"; the size test picks "B1.X" whatever
        // the order of the loads.
        std::string_view member;
        for (const CString& load : loads) {
            const std::string_view tail = load.view();
            if (head.size() > tail.size() + 1 && head[head.size() - tail.size() - 1] == '.' &&
                head.substr(head.size() - tail.size()) == tail && member.size() < head.size() - tail.size() - 1)
                member = head.substr(0, head.size() - tail.size() - 1);
        }
        // A head that ends in no basic load names no member and is passed over, leaving previous
        // as it was.
        if (member.empty()) continue;
        previous = member;
        previous_head = head;
        // A member whose keys turn up again later in the section is looked up and listed once.
        if (!check.members.insert(member).second) continue;
        // The lookups take a terminated string, which a view into the key is not; reusing name
        // saves an allocation per member.
        name.assign(member);
        const bool found = story && (check.beams ? story->get_beam(name.c_str()) != nullptr
                                                 : story->get_column(name.c_str()) != nullptr);
        if (!found) check.file_only.push_back(check.story + " " + CString(member));
    }
    check.floor = story;
    if (!story) return;
    auto lacks = [&](CKT_Member_Line* m) {
        // The opposite direction: a model member is looked for among the names gathered above, so
        // this has to follow the loop over the keys.
        if (!check.members.count(m->get_name().view())) check.model_only.push_back(story->get_name() + " " + m->get_name());
    };
    if (check.beams)
        for (CKT_Beam* b : story->get_Beams().get_list()) lacks(b);
    else
        for (CKT_Column* c : story->get_Columns().get_list()) lacks(c);
}

// The members of the file's force sections that the model lacks, and the
// model's members that the file lacks: "<story> <member>" each, beams'
// sections before columns', in file order. The sections are checked on the
// reading threads when the file holds many keys (the model and the file
// are only read meanwhile).
void unmatched_members(CKT_Model& building, CKT_ForceFile_QUBEX& file, std::vector<CString>& file_only,
                       std::vector<CString>& model_only) {
    const std::vector<CString>& loads = file.get_moLoadNames_Basic();
    std::vector<ForceSection> checks;
    size_t keys = 0;
    for (int beams = 1; beams >= 0; --beams) {
        const CString prefix = beams ? "BEAM FORCES." : "COLUMN FORCES.";
        for (long s = 0; s < file.section_count(); ++s) {
            const CString& section = file.section_name(s);
            // Section names match without regard to case, and one that is nothing but the prefix
            // is skipped. "BEAM FORCES.2F" gives the story "2F".
            if (section.GetLength() <= prefix.GetLength() ||
                section.Left(prefix.GetLength()).CompareNoCase(prefix) != 0)
                continue;
            checks.push_back(ForceSection{s, beams == 1, section.Mid(prefix.GetLength()), {}, {}, nullptr, {}});
            keys += static_cast<size_t>(file.section_key_count(s));
        }
    }
    // A section is the smallest piece of work, so more threads than sections would idle. The inner
    // max keeps the bound at one when the file has no force section.
    const size_t threads = std::min(vorn::reading_threads(keys / 256, 256), std::max<size_t>(checks.size(), 1));
    // Hands each index to one thread, which alone writes to that entry of checks. The vector must
    // not grow from here on, as in_file below also points into it.
    std::atomic<size_t> next{0};
    // A failure on a thread (memory running out) is thrown again here.
    vorn::on_threads(threads, [&](size_t) {
        for (size_t i; (i = next.fetch_add(1)) < checks.size();) check_section(building, file, loads, checks[i]);
    });
    // (kind, story) -> the section that tells what the file holds there
    std::map<std::pair<int, std::string>, const ForceSection*> in_file;
    // Joined in the order of checks, not in the order the threads finished, so the message comes
    // out the same on each run.
    for (const ForceSection& check : checks) {
        file_only.insert(file_only.end(), check.file_only.begin(), check.file_only.end());
        // When two sections have the same kind and story, emplace keeps the first.
        in_file.emplace(std::pair<int, std::string>{check.beams ? 1 : 0, check.story.str()}, &check);
    }
    // Going through the model's stories also catches a story for which the file has no section:
    // held is then null and all its beams or columns are listed.
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        if (story->is_dummy_base()) continue;
        for (int beams : {1, 0}) {
            const auto it = in_file.find({beams, story->get_name().str()});
            const ForceSection* held = it == in_file.end() ? nullptr : it->second;
            // Found on the section's thread already, for the story of its name.
            if (held && held->floor == story) {
                model_only.insert(model_only.end(), held->model_only.begin(), held->model_only.end());
                continue;
            }
            auto check = [&](CKT_Member_Line* m) {
                if (!held || !held->members.count(m->get_name().view()))
                    model_only.push_back(story->get_name() + " " + m->get_name());
            };
            if (beams)
                for (CKT_Beam* b : story->get_Beams().get_list()) check(b);
            else
                for (CKT_Column* c : story->get_Columns().get_list()) check(c);
        }
    }
}

}  // namespace

// Without argument text the path can come only from the file object; lacking that too, the command
// is refused for want of a file.
long CCmd3_Open_QUBEX_Model::DoCmd() { return DoCmd_by_args(nullptr); }

// failure is written only on a refusal and not cleared here, so the caller passes it empty and
// tests it afterwards.
CString attach_qubex_file(CKT_Model& building, const CString& path, double kgf, double cm, CString& failure) {
    const CString head = CString("NG: ") + COMMAND + ": ";
    CKT_Model* const model = &building;
    auto file = std::make_unique<CKT_ForceFile_QUBEX>();
    try {
        CString p = path;
        // Has to precede the member check, which needs the basic load names to tell member from
        // load in a key.
        file->read_Load_Combinations(p);
    } catch (const CString& reason) {
        failure = head + path + ": " + reason;
        return CString();
    }

    std::vector<CString> file_only, model_only;
    // Nothing in the model has changed yet, so a mismatch returns without restoring anything.
    unmatched_members(*model, *file, file_only, model_only);
    if (!file_only.empty() || !model_only.empty()) {
        CString text = head + path + ": the file's members do not match the model's";
        if (!file_only.empty()) text += "; not in the model: " + vorn::attach::first_names(file_only);
        if (!model_only.empty()) text += "; not in the file: " + vorn::attach::first_names(model_only);
        failure = text;
        return CString();
    }

    const std::filesystem::path where(path.str());
    vorn::attach::LinkState kept;
    // Must stay ahead of the first change to the unit scales or the channel, or restore would
    // write back the new values.
    kept.save(*model);
    CKT_Database_Channel* channel = model->get_database_channel();
    // Zero means that no units were given and the model's scales stay. parse_units accepts both
    // units or neither, so testing one is enough. The length comes first in this call.
    if (kgf > 0.0) model->set_unit_scale(cm, kgf);
    channel->set_program_id(0);
    channel->set_filepath(where.parent_path().string().c_str());
    channel->set_filename_force(where.filename().string().c_str());

    // Kept because file gives up its pointer at the swap, while the rebar step and the line of
    // counts still need the object.
    CKT_ForceFile_QUBEX* s3d = file.get();
    const bool has_rebar = s3d->has_rebar_sections() != 0;
    CString report;
    // Joining an empty name leaves a trailing separator: "/work/a.s3d" gives the folder "/work/".
    CString folder = (where.parent_path() / "").string().c_str();
    CString name = where.filename().string().c_str();
    // The rebar is read, and its report written, as part of the reading: a
    // report that cannot be written undoes the whole attach.
    CString rebar_line, report_refusal;
    // Passed to the swap to run within it. The old report is dropped first because
    // read_member_rebar is told to append and would otherwise carry an earlier file's warnings
    // along.
    auto index_rebar = [&]() {
        try {
            vorn::attach::drop_rebar_report(where);
            if (has_rebar) {
                s3d->setup_table_member_rebar(folder, name, 1, 0, model);
                rebar_line = vorn::attach::read_member_rebar(*model, where, vorn::attach::read_text_rebar, true);
                return;
            }
            // Rebar status left from an earlier attach would otherwise pass for this file's.
            vorn::attach::clear_rebar(*model);
            vorn::attach::write_rebar_warning(
                where, "***Warning***: 無配筋資料或配筋資料異常 <" + path +
                           ">\n  the S3D file holds no analysis rebar: design from the analysis rebar refuses every "
                           "member\n");
            rebar_line = (KTUI_has_desktop_window() ? "  檔案無分析程式配筋資料: "
                                                                     : "  the file holds no analysis rebar: ") +
                         CString((where.parent_path() / "tmp-rebar-info.txt").string().c_str()) + "\n";
        } catch (const CString& reason) {
            // These 11 characters open the texts thrown by read_member_rebar and
            // write_rebar_warning; rewording them there breaks this test. The rethrow is what
            // makes the swap fail.
            if (reason.Left(11) == "the report ") report_refusal = reason;
            throw;
        }
    };
    // Ownership of the file leaves this function here, whatever the outcome.
    if (!member_read_forces_swap(*model, {file.release()}, report, index_rebar)) {
        kept.restore(*model);
        // A report that could not be written is named as the cause, in place of the general
        // message about unread forces.
        failure = !report_refusal.IsEmpty() ? head + path + ": " + report_refusal + "\n(the model keeps what it had)"
                                            : vorn::attach::failed_read(head, path, report);
        return CString();
    }

    CString line = vorn::attach::attached_line(COMMAND, path, *model, s3d->get_basic_load_count(),
                                               s3d->get_LoadingCombination_EQ_count());
    line += rebar_line;
    return line;
}

long CCmd3_Open_QUBEX_Model::DoCmd_by_args(char* args) {
    CKTUI_FilePath* file_arg = CKTUI_FilePath::find_in(mo_Messenger);
    const vorn::attach::Arguments arguments = vorn::attach::parse(*this, args, file_arg);
    if (!arguments.refused.IsEmpty()) return file_command_failed(file_arg, arguments.refused);
    const CString& path = arguments.path;
    const CString head = CString("NG: ") + COMMAND + ": ";
    double kgf = 0.0, cm = 0.0;
    CString refusal;
    // kgf and cm remain 0 when no units were typed, which attach_qubex_file takes as keeping the
    // model's scales.
    CKT_Model* building = vorn::attach::start(arguments, get_database(), head, kgf, cm, refusal);
    if (!building) return file_command_failed(file_arg, refusal);

    CString failure;
    const CString line = attach_qubex_file(*building, path, kgf, cm, failure);
    if (!failure.IsEmpty()) return file_command_failed(file_arg, failure);
    CKTUI_Manager::get()->KTUI_output_strings(line);
    // Reached only after a successful attach; the failing paths leave through file_command_failed.
    if (file_arg) file_arg->set_done();
    return KTUI_CMD_FINISHED;
}
