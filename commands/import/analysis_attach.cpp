/*
 * Carries out the steps around reading an analysis file into the open model. Before the read,
 * parse turns the typed text into a path and keys, and start checks them and yields the model and
 * units. LinkState keeps the unit scales and channel settings so that a failed attach can put them
 * back, and the rebar functions mark members and write a report beside the file. Refusals are
 * handed back as text, but a rebar report that cannot be written is thrown as a CString, to abort
 * the read it is part of.
 */
#include "analysis_attach.h"

#include "CKTUI_Manager.h"
#include "KTUI_desktop.h"

#include "CCmd.h"
#include "command_args.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "CKTUI_FilePath.h"
#include "CKT_Beam_RC.h"
#include "CKT_Model.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "atomic_write.h"
#include "etabs_text_reader.h"
#include "string_helpers.h"
#include "string_table.h"

namespace vorn::attach {

// Text with '=' is taken as keys and values, other text as a bare path; a path that itself
// contains '=' therefore has to come from the file object or after "path=".
Arguments parse(const CCmd& command, const char* args, CKTUI_FilePath* file) {
    Arguments out;
    CString text = args ? args : "";
    text.Trim();
    vorn::ArgValues typed;
    // typed serves to validate the text and word the error; the values used come from the table
    // built below.
    if (text.Find('=') >= 0 && !command.read_arguments(text, typed)) {
        out.refused = typed.error();
        return out;
    }
    std::map<CString, CString> table;
    string_2_table(text, table, "=", ";");
    for (const auto& [key, value] : table) {
        CString k = key;
        // Lower case lets "Units=" and "units=" reach the same entry; if both are typed, the later
        // one in the table's order wins.
        k.MakeLower();
        out.keys[k] = value;
    }
    // "units=tonf,m" with no file object fits none of these branches: the path stays empty and
    // start refuses it.
    if (file)
        out.path = file->mo_Path;
    else if (auto it = out.keys.find("path"); it != out.keys.end())
        out.path = it->second;
    else if (text.Find('=') < 0)
        out.path = text;
    // Made absolute so that parent_path names a real folder for the reports. If that fails the
    // typed path is kept, and an empty one is left empty for start to report.
    if (!out.path.IsEmpty()) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(out.path.str()), ec);
        if (!ec) out.path = absolute.string();
    }
    return out;
}

// Returns null with error set at the first check that fails. The file is tested before the model,
// so a wrong path is reported even when no model is open.
CKT_Model* start(const Arguments& arguments, CObject* database, const CString& head, double& kgf, double& cm,
                    CString& error) {
    // Zeros tell the caller that no units were typed.
    kgf = cm = 0.0;
    if (arguments.path.IsEmpty()) {
        error = head + "沒有指定檔案";
        return nullptr;
    }
    CString why;
    if (!regular_file(std::filesystem::path(arguments.path.str()), "the file", why)) {
        error = head + why;
        return nullptr;
    }
    auto* building = dynamic_cast<CKT_Model*>(database);
    // A null database fails the cast and is refused alike, as is a model with no story besides the
    // dummy base.
    if (!building || building->get_floor_num_No_Dummy_Base() == 0) {
        error = head + "no model is open: import the model the analysis ran on first";
        return nullptr;
    }
    if (auto it = arguments.keys.find("units"); it != arguments.keys.end()) {
        CString why;
        if (!parse_units(it->second, kgf, cm, why)) {
            error = head + why;
            return nullptr;
        }
    }
    return building;
}

// Answers 1 and leaves error alone for a regular file. The status follows links, so a link to a
// regular file passes.
int regular_file(const std::filesystem::path& path, const char* what, CString& error) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // A status that cannot be obtained, for instance for lack of permission, is also reported as
    // no such file.
    if (ec || !std::filesystem::exists(status)) {
        error = CString(what) + " " + CString(path.string()) + ": no such file";
        return 0;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = CString(what) + " " + CString(path.string()) +
                (std::filesystem::is_directory(status) ? ": a folder, not a file"
                                                       : ": a device or pipe, not a regular file");
        return 0;
    }
    return 1;
}

// The names may come in either order. "tonf,kgf" is refused: the second name finds kgf already
// set, is then tried as a length and fits neither. The outputs may be half set on a refusal and
// are not to be used then.
int parse_units(const CString& text, double& kgf, double& cm, CString& error) {
    std::vector<CString> names;
    string_2_tokens(text, names, " ,;");
    kgf = cm = 0.0;
    for (const CString& n : names) {
        if (const double f = vorn::etabs::force_unit_kgf(n.view()); f > 0.0 && kgf == 0.0)
            kgf = f;
        else if (const double l = vorn::etabs::length_unit_cm(n.view()); l > 0.0 && cm == 0.0)
            cm = l;
        else {
            error.Format("NG: units=%s: \"%s\" is no force or length unit (e.g. units=tonf,m)", text.GetString(),
                         n.GetString());
            return 0;
        }
    }
    // Catches one unit alone, such as "tonf", and an empty text.
    if (kgf == 0.0 || cm == 0.0) {
        error.Format("NG: units=%s: a force unit and a length unit are needed (e.g. units=tonf,m)", text.GetString());
        return 0;
    }
    return 1;
}

// Call before changing the channel or scales; restore writes back whatever was current at this
// moment.
void LinkState::save(CKT_Model& building) {
    building.get_unit_scale(length, force);
    CKT_Database_Channel* channel = building.get_database_channel();
    program = channel->get_program_id();
    folder = channel->get_filepath();
    name = channel->get_AnalyzingProgram_Name();
    version = channel->get_AnalyzingProgram_Version();
    force_name = channel->get_filename_force();
}

// Covers the unit scales and channel settings only. Forces and rebar status are not kept here.
void LinkState::restore(CKT_Model& building) const {
    building.set_unit_scale(length, force);
    CKT_Database_Channel* channel = building.get_database_channel();
    channel->set_program_id(program);
    channel->set_filepath(folder);
    channel->set_AnalyzingProgram_Name(name);
    channel->set_AnalyzingProgram_Version(version);
    channel->set_filename_force(force_name);
}

// Five names with most at 3 give "A, B, C, ... (5 in all)"; three names give the plain list.
CString first_names(const std::vector<CString>& names, size_t most) {
    CString out;
    for (size_t i = 0; i < names.size() && i < most; ++i) {
        if (i) out += ", ";
        out += names[i];
    }
    if (names.size() > most) out.AppendFormat(", ... (%zu in all)", names.size());
    return out;
}

// An empty path is the sign of failure, with error then never empty: a general text stands in when
// the writer gives no cause.
std::filesystem::path write_report(const std::filesystem::path& beside, const char* name, const CString& text,
                                   CString& error) {
    const std::filesystem::path at = beside.parent_path() / name;
    std::string why;
    if (!vorn::write_file_atomically(at, text.str(), &why)) {
        error = why.empty() ? std::string("cannot be written") : why;
        return {};
    }
    return at;
}

CString failed_read(const CString& head, const CString& path, const CString& report) {
    CString error;
    const std::filesystem::path at =
        write_report(std::filesystem::path(path.str()), "tmp-force-info.txt", "Forces not read from " + path + "\n" + report, error);
    CString first = report;
    // Ends at the third line break, or at -1 when the report has fewer.
    int cut = -1;
    for (int i = 0, from = 0; i < 3; ++i) {
        cut = first.Find('\n', from);
        if (cut < 0) break;
        from = cut + 1;
    }
    // Five lines are cut to three plus "..."; a report that ends with its third line break is
    // shown whole, as nothing follows the cut.
    if (cut >= 0 && cut + 1 < first.GetLength()) first = first.Left(cut + 1) + "...\n";
    CString text = head + path + ": the forces cannot be read, the model keeps what it had:\n" + first;
    // Failing to write the report is only mentioned here, so that it does not hide why the read
    // failed.
    text += at.empty() ? CString("(the report cannot be written: " + error + ")")
                       : CString("(all of them in " + CString(at.string().c_str()) + ")");
    return text;
}

CString attached_line(const char* command, const CString& path, CKT_Model& building, long basic, long combos) {
    CString line;
    // The null arguments ask for the counts without a list of members.
    if (KTUI_has_desktop_window())
        line.Format("讀入內力: %s: 基本載重 %ld 項, 載重組合 %ld 組; 已讀入梁 %ld 根、柱 %ld 根之內力\n", path.GetString(),
                    basic, combos, building.get_beams(nullptr), building.get_columns(nullptr));
    else
        line.Format("%s: %s: %ld basic loads, %ld combinations; forces of %ld beams and %ld columns read\n", command,
                    path.GetString(), basic, combos, building.get_beams(nullptr), building.get_columns(nullptr));
    return line;
}

// read answers above 0 for rebar taken, 0 for none with the reason in its text, and below 0 for a
// member to leave out of both counts.
CString read_member_rebar(CKT_Model& building, const std::filesystem::path& beside,
                          const std::function<int(CKT_Member_Line&, CString&)>& read, bool append) {
    long done = 0;
    std::vector<CString> missing;
    CString reasons;
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        auto take = [&](CKT_Member_Line* m) {
            CString why;
            int ok = 0;
            // A text thrown for one member becomes its reason, and the remaining members are still
            // read.
            try {
                ok = read(*m, why);
            } catch (const CString& thrown) {
                why = thrown;
                ok = 0;
            }
            if (ok < 0) return;
            if (ok) {
                ++done;
                return;
            }
            const CString name = story->get_name() + " " + m->get_name();
            missing.push_back(name);
            // Keeps the report at one line per member.
            why.Replace("\n", " ");
            reasons += "  " + name + ": " + why + "\n";
        };
        for (CKT_Beam* b : story->get_Beams().get_list())
            if (b->IsKindOf(RUNTIME_CLASS(CKT_Beam_RC))) take(b);
        for (CKT_Column* c : story->get_Columns().get_list())
            if (c->IsKindOf(RUNTIME_CLASS(CKT_Column_RC))) take(c);
    }
    const bool desktop = KTUI_has_desktop_window();
    CString line;
    line.Format(desktop ? "  已讀入 %ld 根RC桿件之配筋" : "  rebar of %ld RC members read", done);
    // No report is written or removed here, so one from before stays unless the caller dropped it
    // first.
    if (missing.empty()) return line + "\n";
    CString text;
    const std::filesystem::path at = beside.parent_path() / "tmp-rebar-info.txt";
    // write_report replaces the file, so appending means reading the old text and writing it again
    // in front of the new. A file that cannot be opened counts as empty.
    if (append) {
        std::ifstream in(at, std::ios::binary);
        std::ostringstream before;
        if (in) before << in.rdbuf();
        text = before.str();
        if (!text.IsEmpty() && text.Right(1) != "\n") text += "\n";
    }
    text += "***Warning***: 無配筋資料或配筋資料異常\n" + reasons;
    CString problem;
    const std::filesystem::path report = write_report(beside, "tmp-rebar-info.txt", text, problem);
    // attach_qubex_file recognises this failure by its opening words "the report ", so they must
    // stay.
    if (report.empty())
        throw CString("the report ") + CString((beside.parent_path() / "tmp-rebar-info.txt").string().c_str()) +
            " cannot be written (" + problem + ")";
    line.AppendFormat(desktop ? "; %zu 根無配筋 (%s): %s\n" : "; %zu without rebar (%s): %s\n", missing.size(),
                      report.string().c_str(),
                      first_names(missing).GetString());
    return line;
}

// Gives the answers read_member_rebar expects: -1 when the member has no rebar to read this way, 1
// when read, 0 with the status text as the reason.
int read_text_rebar(CKT_Member_Line& member, CString& why) {
    // Records of an earlier attach never mix with the new file's: the ETABS 6
    // reader keeps the larger of what it finds and what the beam holds.
    if (auto* beam = dynamic_cast<CKT_Beam_RC*>(&member)) beam->mo_Extreme_Program.clear();
    if (!member.can_read_rebars()) return -1;
    if (member.read_rebars()) return 1;
    why = member.get_status_text();
    // Values read with some sections the program could not design: read.
    return member.get_status_text() == "部分斷面配筋異常" ? 1 : 0;
}

void drop_rebar_report(const std::filesystem::path& beside) {
    // Only a report of ours goes: a folder or anything else of that name
    // stays (the report written next then fails naming it).
    const std::filesystem::path at = beside.parent_path() / "tmp-rebar-info.txt";
    std::error_code ec;
    // Looks at the link itself, not its target, so a link of this name is removed and the file it
    // points to stays.
    const std::filesystem::file_status status = std::filesystem::symlink_status(at, ec);
    if (ec || !(std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status))) return;
    // A failed removal is not reported from here.
    std::filesystem::remove(at, ec);
}

// Throws where write_report answers with an empty path, so that a caller inside a read is stopped.
void write_rebar_warning(const std::filesystem::path& beside, const CString& text) {
    CString problem;
    if (write_report(beside, "tmp-rebar-info.txt", text, problem).empty())
        throw CString("the report ") + CString((beside.parent_path() / "tmp-rebar-info.txt").string().c_str()) +
            " cannot be written (" + problem + ")";
}

// Clears all beams and columns, not just the RC ones, and then the channel's ready flag, so the
// model as a whole no longer counts as having rebar read.
void clear_rebar(CKT_Model& building) {
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        for (CKT_Beam* b : story->get_Beams().get_list()) b->clear_Rebar_Status();
        for (CKT_Column* c : story->get_Columns().get_list()) c->clear_Rebar_Status();
    }
    building.get_database_channel()->mb_Rebar_Ready = 0;
}

}  // namespace vorn::attach
