#pragma once
// The beam and column group files: the groups of chosen floor groups in the
// form of the text model file's BEAM GROUP and COLUMN GROUP sections, after
// the analysis channel's control data, so that a group file can be merged
// into a model file by hand; read back, every member named is put into its
// group on the stories its block names. With them the numbering reports of
// the manual numbering commands.
#include <vector>

#include "CString.h"
#include "member_numbering.h"

class CKT_Model;
class CVORN_FloorGroup;

namespace vorn::numbering {

// The file's text: control data, the section head (annotated when
// annotate), then one block per floor group whose flag is set, written
// for the floor group's own story and labelled with its stories; only the
// first block carries the explanatory comments. A column floor group
// whose stories hold different groups gets a block per story instead,
// each labelled with its story.
CString group_file_text(CKT_Model& building, MemberKind kind, const std::vector<CVORN_FloorGroup>& groups,
                        const std::vector<int>& flags, int annotate);
// Writes text to path, replacing the file only once complete. Throws
// "NG:fail to open <path>" when it cannot be written.
void write_text_file(const CString& path, const CString& text);
// Reads a group file: every member named is assigned by name to its group on
// the stories of its block, into step. A story the building lacks throws
// "NG: no such floor \"<line>\", processing stopped"; a short or missing
// group line or a block line without its count throws as well; what was
// assigned before stays in step. An unreadable file throws
// "NG: 開檔失敗, file=<path>". Answers the number of members changed.
long read_group_file(CKT_Model& building, GroupAssigner& assigner, const CString& path, UndoStep& step);
// The per-story summary that follows the column group file in the column
// numbering report ("5.3編號報告").
CString column_numbering_summary(CKT_Model& building);
// The beam numbering report ("6.3編號報告"), tmp-Beam_Group.txt.
CString beam_numbering_report(CKT_Model& building);

}  // namespace vorn::numbering
