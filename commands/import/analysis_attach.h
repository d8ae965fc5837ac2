#pragma once
// What the commands that attach an analysis program's results to the open
// building share: their arguments, the "units=" choice, the state they put
// back when the results cannot be read, and the reports beside the files.
#include <filesystem>
#include <map>
#include <vector>

#include "CString.h"
#include "std_function.h"

class CCmd;
class CObject;

class CKTUI_FilePath;
class CKT_Model;
class CKT_Member_Line;

namespace vorn::attach {

// The path (the file argument's, else the argument text's "path=" value,
// else the whole text when it holds no "="), made absolute, and the other
// "key=value;" items with lower-case keys. A text of items is read against
// the command's argument table: refused holds the message of a refused item.
struct Arguments {
    CString path;
    std::map<CString, CString> keys;
    CString refused;
};
Arguments parse(const CCmd& command, const char* args, CKTUI_FilePath* file);

// "units=<force>,<length>" (either order, e.g. "tonf,m"): the size of each
// in kgf and cm. 0 and error set when a unit is unknown or missing.
int parse_units(const CString& text, double& kgf, double& cm, CString& error);

// What every command that attaches analysis results checks first: a path
// given that names a regular file, an open model with stories, and a
// readable "units=" key (kgf and cm
// stay 0 without one). The building, or null with error set (after head).
CKT_Model* start(const Arguments& arguments, CObject* database, const CString& head, double& kgf, double& cm,
                    CString& error);

// Whether path names a regular file (or a link to one) that can be read:
// a device, a pipe or a folder would be read without end. 0 with error
// ("<what> <path>: ...") otherwise.
int regular_file(const std::filesystem::path& path, const char* what, CString& error);

// The channel's link and the unit scales, kept to put back after a failed
// attach.
struct LinkState {
    double length = 1.0, force = 1.0;
    long program = 0;
    CString folder, name, version, force_name;
    void save(CKT_Model& building);
    void restore(CKT_Model& building) const;
};

// "a, b, c" of the first `most` names, then ", ... (<n> in all)".
CString first_names(const std::vector<CString>& names, size_t most = 5);

// Writes text to the report file beside `beside` (UTF-8, replacing it
// whole); the report's path, or an empty path when it cannot be written
// (error then says why).
std::filesystem::path write_report(const std::filesystem::path& beside, const char* name, const CString& text,
                                   CString& error);

// After a failed read: writes the whole report ("Forces not read from
// <path>" and the failures) to "tmp-force-info.txt" beside the file and
// answers the refusal: head, the path, the first three failures and where
// the report is.
CString failed_read(const CString& head, const CString& path, const CString& report);

// The output line of a successful attach: the counts of loads and members.
CString attached_line(const char* command, const CString& path, CKT_Model& building, long basic, long combos);

// Every RC beam and column of the building reads the analysis program's
// rebar with `read`, which answers 1 when it read, -1 when the member has
// none to read (passed over), else 0 with the reason (a thrown text counts
// as 0 with that text). The members not read are
// listed under "***Warning***: 無配筋資料或配筋資料異常" in
// "tmp-rebar-info.txt" beside `beside`, after what the file already holds
// when `append` is set (the indexing's report). The summary line ("  rebar
// of <n> RC members read", then the count, the report and the first names);
// a report that cannot be written throws "the report <path> cannot be
// written (<why>)".
CString read_member_rebar(CKT_Model& building, const std::filesystem::path& beside,
                          const std::function<int(CKT_Member_Line&, CString&)>& read, bool append);

// Before a new attach indexes the analysis rebar: the rebar report of an
// earlier attach beside `beside` goes (the indexing writes its own); only
// a file, never a folder of that name.
void drop_rebar_report(const std::filesystem::path& beside);

// Writes the warning of a file without analysis rebar to
// "tmp-rebar-info.txt" beside `beside`; throws "the report <path> cannot be
// written (<why>)" when it cannot be.
void write_rebar_warning(const std::filesystem::path& beside, const CString& text);

// A file without analysis rebar: every beam and column forgets the rebar it
// had read, and the channel has none.
void clear_rebar(CKT_Model& building);

// The reading of the text formats: a member with analysis rebar reads it by
// the member's rebar reading (by force-file class and program); a member
// without is passed over (-1: the indexing has listed it). Read with some
// sections the program could not design ("部分斷面配筋異常") counts as read.
int read_text_rebar(CKT_Member_Line& member, CString& why);

}  // namespace vorn::attach
