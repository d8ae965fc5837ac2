#pragma once
// The results of an ETABS 6 analysis: four text files, the model file (EKO),
// the force output, the input of the CONKER concrete design and CONKER's
// design output.
//
// Basic loads are always "I", "II", "III", "A", "B", "C", "D1", "D2". The
// CONKER input gives the dead and live load and the load combinations
// (read_CONKER_input); the force output's "LOAD CASE DEFINITION DATA" maps
// each load case to the basic load it equals (setup_table_member_force),
// which also stores where each member's force block begins; the design
// output is indexed by setup_table_member_rebar.
//
// Positions are taken before a line is read, so they hold for LF and CRLF
// files alike.
//
// Stored form: the base part, the load-case count (int32), a further int
// (int32), the load-case table (int32 count, int32 entries).
#include <vector>

#include "CKT_ForceFile.h"
#include "CStdioFile.h"
#include "CString.h"

class CKT_Frame_Section;
class CKT_Material;
template <class T>
class CRecords;

class CKT_ForceFile_ETABS6 : public CKT_ForceFile {
    DECLARE_SERIAL(CKT_ForceFile_ETABS6)

public:
    CKT_ForceFile_ETABS6();
    ~CKT_ForceFile_ETABS6() override;

    // The four files; which: 0 model, 1 CONKER input, 2 CONKER output,
    // 3 force output.
    enum Which { MODEL = 0, CONKER_INPUT = 1, CONKER_OUTPUT = 2, FORCE = 3 };
    // Opens one of the files for reading; throws a CString naming the file
    // when it cannot be read.
    void open_file(Which which, const char* path);
    CStdioFile& get_file(Which which) { return mo_Files[which]; }
    const CString& get_path(Which which) const { return mo_Paths[which]; }

    void close_files() override;
    // The force output is open.
    int forcefile_is_ready() override;
    // The four lines of the model, force, CONKER input and CONKER output
    // names.
    void write_talm(CStdioFile& file, CString& rebar_name) override;
    // Indexes the CONKER design output: each RC member's block position and
    // its rebar-status flags; reports the members without rebar in
    // "tmp-rebar-info.txt". Throws when the output is unusable.
    int setup_table_member_rebar(CString& folder, CString& name, int files, int index,
                                 CKT_Model* building) override;

    // Basic loads, dead and live loads and combinations from the CONKER
    // input (its section form first, else the ICODE form), then material and
    // column redefinitions. Scales: model units per file unit. 1 when read;
    // 0 after a message (also appended to error).
    int read_CONKER_input(double length, double force, CString& error, CRecords<CKT_Frame_Section*>& sections,
                          CRecords<CKT_Material*>* materials);
    int read_CONKER_input_2(CStdioFile& file, double length, double force);
    // Maps the load cases to basic loads and stores every member's force
    // position; 1 when every member was found, else 0 with the first story
    // heading or member line not found appended to error.
    int setup_table_member_force(int files, int index, CKT_Model* building, CString& error);

    // The number of rows of the force output's "LOAD CASE DEFINITION DATA"
    // (rows "%5ld    0   " numbered from 1 on); 0 without that section.
    long count_load_cases();
    long get_load_case_count() const { return ml_LoadCases; }
    void set_load_case_count(long count) { ml_LoadCases = count; }
    // The basic load of load case d (from 0); -1 for none or a case outside.
    long inq_load_case_basic(long d) const;
    std::vector<long>& get_load_case_table() { return mo_LoadCaseTable; }
    long get_further() const { return ml_Further; }

    void Serialize(CArchive& ar) override;

private:
    void set_eight_basic_loads(long dead, long live, const std::vector<CString>& names,
                               const std::vector<CKT_LoadingCombination>& combos);

    CStdioFile mo_Files[4];
    CString mo_Paths[4];
    long ml_LoadCases = 0;
    std::vector<long> mo_LoadCaseTable;
    long ml_Further = 0;
};
