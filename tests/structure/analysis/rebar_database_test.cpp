// Opening the rebar databases of ETABS 9, ETABS 2013, SAFE 12 and SAP2000:
// the summary tables found by the text their names contain, the full names
// kept, and the databases each program refuses.
#include <gtest/gtest.h>

#include <memory>

#include "CKT_AdoDataBase.h"
#include "CKT_ForceFile_ETABS8.h"

namespace {

// Registers a memory database with the named tables and takes it away again at the end of the
// scope. One field and no rows are enough, because opening looks at table names only. The path is
// kept as a member for the destructor.
struct database {
    CString path;
    database(const char* p, std::vector<const char*> tables) : path(p) {
        std::vector<CKT_AdoMemoryTable> list;
        for (const char* t : tables) list.push_back({t, {"Story"}, {}});
        CKT_AdoDataBase::register_memory_database(path, std::move(list));
    }
    ~database() { CKT_AdoDataBase::unregister_memory_database(path); }
};

// The text thrown by open_mdb_rebar, or "" when it returned 1.
std::string open(CKT_ForceFile_ETABS9& file, const char* path, int beams = 1, int columns = 1) {
    CString p = path;
    try {
        // A return value other than 1 becomes "0", which is neither the empty text of success nor
        // one of the thrown messages.
        return file.open_mdb_rebar(p, beams, columns) == 1 ? "" : "0";
    } catch (const CString& text) {
        return text.str();
    }
}

}  // namespace

TEST(RebarDatabase, FindsSummaryTablesByContainedText) {
    // The names carry a design code at their end and stand beside an unrelated table, so an exact
    // comparison or a pick by position would fail.
    database db("/memory/rebar.mdb", {"Program Control", "Concrete Design 1 - Column Summary Data - ACI 318-05",
                                      "Concrete Design 2 - Beam Summary Data - ACI 318-05"});
    CKT_ForceFile_ETABS9 etabs9;
    EXPECT_EQ(open(etabs9, "/memory/rebar.mdb"), "") << "a lower-case .mdb is accepted";
    EXPECT_EQ(etabs9.get_beam_table().str(), "Concrete Design 2 - Beam Summary Data - ACI 318-05");
    EXPECT_EQ(etabs9.get_column_table().str(), "Concrete Design 1 - Column Summary Data - ACI 318-05");
    CKT_ForceFile_SAP2000 sap;
    EXPECT_EQ(open(sap, "/memory/rebar.mdb"), "");
    EXPECT_EQ(sap.get_beam_table().str(), "Concrete Design 2 - Beam Summary Data - ACI 318-05");
}

TEST(RebarDatabase, MissingTablesRefuseByProgram) {
    // Beam tables under both naming schemes but no column table. ETABS 9 accepts this, while ETABS
    // 2013 and SAP2000 throw for the missing columns.
    database db("/memory/beams.MDB", {"Concrete Beam Summary", "Concrete Design 2 - Beam Summary Data"});
    database none("/memory/none.mdb", {});
    struct Case {
        std::unique_ptr<CKT_ForceFile_ETABS9> file;
        const char* path;
        const char* thrown;
    };
    // Each file is held and opened through the base type, so the differing results show that the
    // derived class decides what is refused.
    Case cases[] = {
        {std::make_unique<CKT_ForceFile_ETABS9>(), "/memory/beams.MDB", ""},
        {std::make_unique<CKT_ForceFile_ETABS2013>(), "/memory/beams.MDB", "無柱配筋\r\n"},
        {std::make_unique<CKT_ForceFile_SAP2000>(), "/memory/beams.MDB", "無柱配筋\r\n"},
        {std::make_unique<CKT_ForceFile_SAFE12>(), "/memory/none.mdb", "無梁配筋\r\n"},
        {std::make_unique<CKT_ForceFile_ETABS2013>(), "/memory/none.mdb", "無梁配筋\r\n無柱配筋\r\n"},
        {std::make_unique<CKT_ForceFile_ETABS9>(), "/memory/beams.txt", "配筋檔格式不符, should be *.MDB"},
        {std::make_unique<CKT_ForceFile_ETABS9>(), "", "無配筋檔名"},
        {std::make_unique<CKT_ForceFile_ETABS9>(), "/memory/absent.mdb", ":無法開啟此內力檔, 因不存在或已被鎖檔"},
    };
    for (Case& c : cases) {
        EXPECT_EQ(open(*c.file, c.path), c.thrown) << c.path;
        // An empty text means the open succeeded, so the closed connection is checked for the
        // refusals only.
        if (*c.thrown) {
            EXPECT_EQ(c.file->get_rebar_database().is_connected(), 0) << "a refused database is closed";
        }
    }
    CKT_ForceFile_ETABS2013 etabs2013;
    EXPECT_EQ(open(etabs2013, "/memory/beams.MDB"), "無柱配筋\r\n");
    CKT_ForceFile_ETABS9 beams_only;
    // With columns 0 no column table is asked for: the open returns 1 and the table name stays
    // empty.
    EXPECT_EQ(open(beams_only, "/memory/beams.MDB", 1, 0), "");
    EXPECT_TRUE(beams_only.get_column_table().IsEmpty());
}
