#pragma once
// What the drawing exports share in naming their files and choosing what
// they write: the typed file name kept to a name in the model folder, the
// typed list of names, the one-file or file-each choice, and the dialog's
// select-all and invert buttons.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CString.h"

namespace vorn {

// "共存一檔", "分存多檔": all in one file, or a file each.
const std::vector<CString>& export_file_choices();
// The part of a typed name after its last folder separator.
CString file_name_last_part(const CString& name);
// The last part of a typed file name split into its base (before the last
// dot) and its extension (from that dot; none when there is no dot or the
// name starts with it). False, and the command refused with "NG: 沒有指定檔名",
// when it leaves no name ("", "." or "..").
bool export_file_name(const CString& typed, std::string& base, std::string& ext);
// The extension of a DXF file written under a typed name: the typed one as
// typed (".dxf", ".DXF", ".Dxf") when it names DXF, else ".dxf".
std::string dxf_extension(const std::string& typed_ext);
// The names of a typed comma-separated list, without the blanks at their
// ends; empty names are left out.
std::set<std::string> typed_name_list(const CString& text);
// Whether an export may write over those of its files that are there. An
// existing file is never replaced unasked: in the dialog the engineer is
// asked (是 replaces them, 否 the default); a typed run says it by replace=yes (replace=no
// never replaces), and left unsaid it replaces only a file it names itself
// (file=), never the one the stored settings give. With replace = -1 unsaid,
// 0 no, 1 yes. False, why saying which file is there and how to replace
// it, when the export must not go on; nothing is written then.
// With ours given (whether a file there is one this program wrote, of the
// kind the export writes), a file that is ours is written over as a run
// made again (replace=no still refuses it), and any other file only with
// replace=yes or the dialog's Yes: a typed file= alone no longer says so.
bool may_replace_files(const std::vector<std::string>& paths, bool typed, int replace, bool named, CString& why,
                       const std::function<bool(const std::string&)>& ours = {});
// The one guard of a file that a command writes over, whatever it writes.
// A file the open model reads (its analysis model, its force files: reads,
// compared as the files they are, links followed) is never written over:
// the model would no longer open. Another existing file that is not a
// model file of ours (ours: a binary or text model file, saved again) is
// written over only when replace says so (1), never with 0, and unsaid
// (-1) when the engineer answers Yes to the question (No its default, so a
// run that answers nothing keeps the file). False, with why naming the
// file and how to write over it, when nothing may be written.
bool may_write_over(const std::string& path, const std::vector<std::string>& reads, bool ours, int replace,
                    CString& why);
// The dialog's select-all (all) or invert button: every choice but those
// that cannot be chosen (2) becomes 1, or the opposite of what it was.
void select_all_or_invert(std::vector<long>& choices, bool all);

}  // namespace vorn
