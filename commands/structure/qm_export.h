#pragma once
// The texts of the export to QM ("export.to.qm"): materials, stories, column
// rebars, beam rebars, columns and beams of a building, each record laid out
// by its model class's list_2_string (the material record here), and what
// the export needs to write them: the default base name, the folder joined
// with a file name, the numbered name of a file that exists already and
// the bytes as the file holds them.
//
// Every text is held in code page 950 with "\n" line ends, the form the
// files take but for CR LF. A record that cannot be written (its
// list_2_string throws, or a character of it has no code page 950 form)
// stops the build with QmExportError, which names the record: the export
// then writes nothing.
#include <stdexcept>
#include <string>
#include <set>
#include <utility>
#include <vector>

#include "CString.h"

class CKT_Floor;
class CKT_Material;
class CKT_Model;

namespace vorn::qm {

// The six kinds, in the order they are built and joined.
enum Kind { kMaterials = 0, kStories, kColumnRebars, kBeamRebars, kColumns, kBeams, kKinds };

// "unit.len=cm;" ... with the empty line after it.
extern const char* const kHeader;

struct Options {
    // One flag a kind, in Kind order.
    long kinds[kKinds] = {1, 1, 1, 1, 1, 1};
    // 0 by group name (list_2_string_by_groupname), 1 by each member's name.
    long column_naming = 0;
    long beam_naming = 0;
    long column_group_yes = 1, column_group_no = 0;
    long beam_group_yes = 1, beam_group_no = 0;
    // The stories and their ticks, parallel.
    std::vector<CKT_Floor*> stories;
    std::vector<long> ticks;
};

struct Texts {
    std::string parts[kKinds];
};

// A record the texts cannot hold: the record and the reason.
class QmExportError : public std::runtime_error {
public:
    QmExportError(const CString& record, const std::string& why);
    const CString& record() const { return m_record; }

private:
    CString m_record;
};

// One bar size of a material's table: its name and the strengths it is used
// with in beams and in columns (0 when unused).
struct RebarRow {
    CString name;
    double fy_beam = 0.0;
    double fy_column = 0.0;
};

// A material's bar table: one row a bar size of the active table. A bar id
// is its row; ids outside the table are passed over. A strength set over a
// different non-zero one takes the new one (the file holds one strength a
// size for beams and one for columns); each size met at two strengths is
// said once, as a warning naming the material, the size and both values.
struct RebarTable {
    std::vector<RebarRow> rows;
    CString material;  // the name the warnings give
    std::set<std::pair<size_t, int>> said;  // (row, 0 beams / 1 columns) warned of
    void set_beam_fy(const std::vector<long>& ids, double fy);
    void set_beam_fyt(const std::vector<long>& ids, double fy);
    void set_beam_fys(const std::vector<long>& ids, double fys);
    void set_column_fy(const std::vector<long>& ids, double fy);
    void set_column_fys(const std::vector<long>& ids, double fys);
};

// Builds the texts of the kinds whose flags are set. Throws QmExportError.
Texts build_texts(CKT_Model& building, const Options& options);

// The materials text: the header, then one record a material that a beam or
// column of the building uses. Conflicting strengths of one bar size are
// reported (CVORN_Error) and the later one kept.
std::string materials_text(CKT_Model& building);
// The rows of one material's table: zero rows after the last non-zero one
// take its value, every other zero row the value of the next non-zero row;
// all stay 0 when none is non-zero. Beam and column strengths separately.
void fill_gaps(std::vector<RebarRow>& rows);
// The material record (UTF-8).
CString material_record(const CKT_Material& material, const std::vector<RebarRow>& rows);

// The base name of a model file's path: what follows the last separator,
// less a trailing ".talm", ".TALM" or ".Trovane" (each tried once, in that
// order). Empty for an empty path.
CString default_name(const CString& document_path);
// Empty when the base name can stand in a file name, else why not: no
// separator and no "..".
CString check_base_name(const CString& name);
// folder and file joined with exactly one separator.
std::string join_path(const CString& folder, const std::string& file);
// The file names of the kinds ("inp-03-<name>-materials.txt" ...) and of the
// whole building ("inp-00-<name>-全棟.txt"), UTF-8.
std::string kind_file_name(Kind kind, const CString& name);
std::string whole_file_name(const CString& name);
// path when no file of that name exists, else the first of "<path less
// .txt>-1.txt", "-2.txt" ... that does not.
std::string free_path(const std::string& path);
// The text with every "\n" as CR LF.
std::string with_crlf(const std::string& text);
// Writes bytes to a new file at path, never over an existing one: false
// (error set, nothing left behind) when it exists or cannot be written;
// `exists` tells the first.
bool write_new_file(const std::string& path, const std::string& bytes, std::string& error, bool* exists = nullptr);

}  // namespace vorn::qm
