#pragma once
// The results of ETABS 7 and 8 and of the programs after them: the member
// forces in a force database (tables "Beam Forces", "Column Forces", "Brace
// Forces", one row per member, load case and station), and the design rebar
// in the program's text design output (indexed here) or, from ETABS 9 on, in
// a rebar database.
//
// Classes: CKT_ForceFile_ETABS8 (ETABS 7 and 8), CKT_ForceFile_ETABS9 and,
// derived from it with other field names, CKT_ForceFile_ETABS2013,
// CKT_ForceFile_SAFE12 and CKT_ForceFile_SAP2000.
//
// Text design output, fixed columns counted from 0: story 0-12, member
// 13-24, station 35-46, three values 49-60, 69-80, 89-100. Stored form:
// the base part only.
#include "CKT_AdoDataBase.h"
#include "CKT_ForceFile.h"
#include "CStdioFile.h"
#include "CString.h"

class CKT_ForceFile_ETABS8 : public CKT_ForceFile {
    DECLARE_SERIAL(CKT_ForceFile_ETABS8)

public:
    CKT_ForceFile_ETABS8();
    ~CKT_ForceFile_ETABS8() override;

    // Opens the force database at path and checks its tables (beams: "Beam
    // Forces", columns: "Column Forces", when asked for). 1; throws the
    // reason (and leaves the database closed) otherwise.
    virtual int open_mdb_force(CString& path, int beams, int columns);
    // The result of closing the database when it is connected, else 1.
    int close_mdb_force();
    void close_files() override;
    // The force database is connected.
    int forcefile_is_ready() override;
    void write_talm(CStdioFile& file, CString& rebar_name) override;
    // Indexes the text design output folder + name (ETABS 7: without the
    // torsion section); a name ending in ".mdb" is left to the rebar
    // database: 0 with the rebar ready. Throws when the output is unusable.
    int setup_table_member_rebar(CString& folder, CString& name, int files, int index,
                                 CKT_Model* building) override;
    int setup_table_member_rebar_ETABS7(CString& folder, CString& name, int files, int index,
                                        CKT_Model* building);

    CKT_AdoDataBase& get_CKT_AdoDataBase() { return mo_Database; }
    CKT_AdoTable& get_CKT_AdoTable() { return mo_Table; }
    CKT_AdoRecordSet& get_CKT_AdoRecordSet() { return mo_Rows; }
    CStdioFile& get_rebar_file() { return mo_RebarFile; }

    void Serialize(CArchive& ar) override;

protected:
    // The table a beam reads from ("Beam Forces").
    const char* ml_BeamTable = "Beam Forces";
    CString mo_RebarPath;

private:
    int index_design_output(CString& folder, CString& name, CKT_Model* building, bool torsion);

    CKT_AdoDataBase mo_Database;
    CKT_AdoTable mo_Table;
    CKT_AdoRecordSet mo_Rows;
    CStdioFile mo_RebarFile;
};

class CKT_ForceFile_ETABS9 : public CKT_ForceFile_ETABS8 {
    DECLARE_SERIAL(CKT_ForceFile_ETABS9)

public:
    CKT_ForceFile_ETABS9() = default;
    ~CKT_ForceFile_ETABS9() override;
    // Opens the rebar database at path and finds its summary tables: the
    // first table whose name contains the beam (column) summary text, its
    // full name kept. ETABS 9 searches the tables the flags ask for and
    // accepts a database without them; the others search theirs always and
    // refuse, closing the database, when one is missing. Throws the reason.
    int open_mdb_rebar(CString& path, int beams, int columns);
    // The result of closing the rebar database when it is connected, else 1.
    int close_mdb_rebar();
    void close_files() override;
    void write_talm(CStdioFile& file, CString& rebar_name) override;
    CKT_AdoDataBase& get_rebar_database() { return mo_RebarDatabase; }
    const CString& get_beam_table() const { return mo_BeamTable; }
    const CString& get_column_table() const { return mo_ColumnTable; }

protected:
    // SAFE 12 and SAP2000 write no fallback rebar name.
    bool mb_Fallback_Name = true;
    // The summary tables' searched texts (an empty column text: none) and
    // whether a missing one refuses the database.
    CString mo_Beam_Summary = "Concrete Design 2 - Beam Summary Data";
    CString mo_Column_Summary = "Concrete Design 1 - Column Summary Data";
    bool mb_Summary_Required = false;

private:
    CKT_AdoDataBase mo_RebarDatabase;
    CKT_AdoTable mo_RebarTable;
    CKT_AdoRecordSet mo_RebarRows;
    CString mo_BeamTable;
    CString mo_ColumnTable;
};

class CKT_ForceFile_ETABS2013 : public CKT_ForceFile_ETABS9 {
    DECLARE_SERIAL(CKT_ForceFile_ETABS2013)

public:
    CKT_ForceFile_ETABS2013();
};

class CKT_ForceFile_SAFE12 : public CKT_ForceFile_ETABS9 {
    DECLARE_SERIAL(CKT_ForceFile_SAFE12)

public:
    CKT_ForceFile_SAFE12();
    // Looks for "Element Forces - Beams" instead of "Beam Forces".
    int open_mdb_force(CString& path, int beams, int columns) override;
};

class CKT_ForceFile_SAP2000 : public CKT_ForceFile_ETABS9 {
    DECLARE_SERIAL(CKT_ForceFile_SAP2000)

public:
    CKT_ForceFile_SAP2000();
};
