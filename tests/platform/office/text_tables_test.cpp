// Result tables as text in the database layer: fields, tab- and comma-
// separated rows, quotes, the file's lines kept with the rows, the refusals
// naming file and line, and the write that reads back the same.
#include <gtest/gtest.h>

#include "CKT_AdoDataBase.h"
#include "temp_dir.h"

namespace {

// Hands the text straight to parse_text_tables under the file name r.txt, so no file is written
// and the expected messages can hold a fixed name. Result 0 must come with an empty vector, even
// where an earlier table of the same text was well formed. The checks are EXPECT because an ASSERT
// can't stand in a function that returns a value.
std::string error_of(const std::string& text) {
    std::vector<CKT_AdoMemoryTable> tables;
    CString error;
    EXPECT_EQ(CKT_AdoDataBase::parse_text_tables(text, "r.txt", tables, error), 0) << text;
    EXPECT_TRUE(tables.empty());
    return error.str();
}

}  // namespace

TEST(TextTables, TabAndCommaTablesQueriedAsADatabase) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("2F.txt");
    // A comment, a tab table with a blank line in it, a comma table with a
    // quoted name holding a comma and a doubled quote, CRLF line ends.
    vorn_test::write_bytes(path,
                           "# story 2F, EQX ramp\r\n"
                           "TABLE: \"Beam Forces\"\r\n"
                           "Story\tBeam\tLoad\tLoc\tM3\r\n"
                           "2F\tB1\tTH\t0\t-12.5\r\n"
                           "\r\n"
                           "2F\tB1\tTH\t600\t 7 \r\n"
                           "2F\tB2\tTH\t0\t3\r\n"
                           "TABLE: Point Displacements\n"
                           "Story, Point, UX\n"
                           "2F, \"P,1 \"\"a\"\"\", 0.25\n");
    CKT_AdoDataBase db;
    ASSERT_EQ(db.Open(path.c_str()), 1) << db.get_error().str();
    EXPECT_EQ(db.get_table_count(), 2);
    CKT_AdoTable table;
    // Asked for in lower case, while the file writes the name in quotes and with capitals: the
    // lookup ignores case, and get_name gives the file's spelling without the quotes.
    ASSERT_EQ(db.get_Table("beam forces", table), 1);
    CString name;
    table.get_name(name);
    EXPECT_EQ(name.str(), "Beam Forces");

    CKT_AdoRecordSet rows;
    ASSERT_EQ(db.Select("SELECT Story, Beam, Load, Loc, M3 FROM [Beam Forces] WHERE ((Story='2F') And (Beam='B1'))",
                        rows),
              1)
        << db.get_error().str();
    ASSERT_EQ(rows.get_count(), 2);
    EXPECT_EQ(rows.get_line(), 4);
    EXPECT_DOUBLE_EQ(static_cast<double>(rows["M3"]), -12.5);
    rows.MoveNext();
    EXPECT_EQ(rows.get_line(), 6);
    EXPECT_EQ(CString(rows["M3"]).str(), "7");  // blanks around a value dropped
    rows.MoveNext();
    EXPECT_EQ(rows.get_line(), 0);  // past the last row

    ASSERT_EQ(db.Select("SELECT * FROM [Point Displacements]", rows), 1) << db.get_error().str();
    ASSERT_EQ(rows.get_count(), 1);
    // The outer quotes go, the comma between them splits nothing and each doubled quote gives one.
    // The blank between the separating comma and the opening quote doesn't stop the value from
    // being read as quoted.
    EXPECT_EQ(CString(rows["Point"]).str(), "P,1 \"a\"");
    EXPECT_EQ(rows.get_line(), 10);

    // A table the file lacks is refused by name, as an MDB file's is.
    EXPECT_EQ(db.get_Table("Frame Forces", table), 0);
    EXPECT_EQ(db.Select("SELECT * FROM [Frame Forces]", rows), 0);
    EXPECT_NE(db.get_error().str().find("no table [Frame Forces]"), std::string::npos) << db.get_error().str();
}

TEST(TextTables, TextInANumberFieldIsFoundWithItsFileAndLine) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("3F.txt");
    // The last value, 1.5e, begins like a number but its exponent has no digits, so is_number has
    // to judge the whole text and not a prefix that would read as 1.5.
    vorn_test::write_bytes(path, "TABLE: Beam Forces\nStory,Beam,Load,Loc,M3\n3F,B1,TH,0,1.5\n3F,B1,TH,600,1.5e\n");
    CKT_AdoDataBase db;
    // Opening succeeds: the file is checked for its shape, not for what a field should hold, so a
    // caller that needs numbers has to ask is_number row by row.
    ASSERT_EQ(db.Open(path.c_str()), 1) << db.get_error().str();
    CKT_AdoRecordSet rows;
    ASSERT_EQ(db.Select("SELECT * FROM [Beam Forces] WHERE Beam='B1'", rows), 1);
    std::string where;
    for (rows.MoveFirst(); !rows.IsEof(); rows.MoveNext())
        if (!rows["M3"].is_number()) where = db.get_filename().str() + ", line " + std::to_string(rows.get_line());
    EXPECT_EQ(where, path + ", line 4");
}

TEST(TextTables, MalformedFilesAreRefusedNamingFileAndLine) {
    // error is searched for as a part of the message, so a case may leave out file and line and
    // give only the reason. Lines count from 1: in the first case the TABLE line, the fields and
    // the good row take 1 to 3, and the short row is refused at 4. The fifth case shows that T and
    // t are one name.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"TABLE: T\na\tb\n1\t2\n3\n", "r.txt, line 4: 1 values where table [T] has 2 fields"},
        {"TABLE: T\na,b\n1,2,3\n", "r.txt, line 3: 3 values where table [T] has 2 fields"},
        {"Story\tBeam\nTABLE: T\n", "r.txt, line 1: a line before the first \"TABLE: <name>\""},
        {"TABLE: T\n\nTABLE: U\na\n", "table without a line of field names: T"},
        {"TABLE: T\na\n1\nTABLE: t\na\n", "r.txt, line 4: a second table named t"},
        {"TABLE: T\na,a\n", "field named twice: a"},
        {"TABLE: T\na,,b\n", "an empty field name"},
        {"TABLE:\na\n", "TABLE without a name"},
        {"TABLE: T\na,b\n\"1,2\n", "r.txt, line 3: a quote not closed"},
        {"# nothing\n\n", "r.txt: no \"TABLE: <name>\" line"},
    };
    for (const auto& c : cases) {
        const std::string error = error_of(c.text);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n-> " << error;
    }
    // Open refuses such a file with the same error and stays closed.
    vorn_test::TempDir dir;
    const std::string path = dir.file("bad.txt");
    vorn_test::write_bytes(path, "TABLE: T\na\tb\n1\n");
    CKT_AdoDataBase db;
    EXPECT_EQ(db.Open(path.c_str()), 0);
    EXPECT_EQ(db.is_connected(), 0);
    EXPECT_NE(db.get_error().str().find("bad.txt, line 3"), std::string::npos) << db.get_error().str();
}

TEST(TextTables, WrittenTablesReadBackTheSame) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("out.txt");
    // Values that clash with the format: #2 opens its line like a comment, the blanks of " padded
    // " would be dropped unquoted, "q" holds quotes itself, and a row of three empty values must
    // not pass for a blank line. The second table has fields but no rows and must still come back.
    const std::vector<CKT_AdoMemoryTable> tables = {
        {"Beam Forces", {"Story", "Beam", "M3"}, {{"2F", "B1", "-1.25"}, {"#2", " padded ", "\"q\""}, {"", "", ""}}},
        {"Empty", {"A"}, {}},
    };
    CString error;
    ASSERT_EQ(CKT_AdoDataBase::write_text_tables(path.c_str(), tables, error), 1) << error.str();
    std::vector<CKT_AdoMemoryTable> back;
    ASSERT_EQ(CKT_AdoDataBase::read_text_tables(path.c_str(), back, error), 1) << error.str();
    ASSERT_EQ(back.size(), 2u);
    for (size_t t = 0; t < 2; ++t) {
        EXPECT_EQ(back[t].name.str(), tables[t].name.str());
        EXPECT_EQ(back[t].columns.size(), tables[t].columns.size());
        // ASSERT, because the loops below index both tables by the row count of the one read back.
        ASSERT_EQ(back[t].rows.size(), tables[t].rows.size());
        for (size_t r = 0; r < back[t].rows.size(); ++r)
            for (size_t f = 0; f < back[t].rows[r].size(); ++f)
                EXPECT_EQ(back[t].rows[r][f].str(), tables[t].rows[r][f].str()) << t << " " << r << " " << f;
    }
    // The TABLE line is 1 and the field names 2, so the rows stand at 3, 4 and 5: the writer puts
    // nothing before them, and the row of empty values keeps its line.
    EXPECT_EQ(back[0].lines, (std::vector<long>{3, 4, 5}));

    // A value that no line can hold is refused and the file kept.
    const std::string before = vorn_test::read_bytes(path);
    const std::vector<CKT_AdoMemoryTable> bad = {{"T", {"A"}, {{"x\ty"}}}};
    EXPECT_EQ(CKT_AdoDataBase::write_text_tables(path.c_str(), bad, error), 0);
    EXPECT_NE(error.str().find("holds a tab or line break"), std::string::npos) << error.str();
    EXPECT_EQ(vorn_test::read_bytes(path), before);
}
