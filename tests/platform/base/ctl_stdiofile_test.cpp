// The sectioned text-file control on a small file: sections in any order,
// comments and blank lines, " ,\t" separators, keys, numbers, errors that
// name the line, and Big5 and UTF-8 files read alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "temp_dir.h"
#include "text_codec.h"

namespace {

using vorn_test::TempDir;

// Line numbers matter: the error tests name them.
const char* const kModel =
    "// test model\n"                                   // 1
    "$VORN_TALM POSTPROCESSOR FILES  // control data\n"  // 2
    "TYPE= ETABS\n"                                     // 3
    "FILE VERSION= 2017.3.24.1\n"                       // 4
    "COMMENT-0= 大樓 A棟   // note\n"                   // 5
    "FLOOR_NUM= 3\n"                                    // 6
    "\n"                                                // 7
    "$VORN_TALM STORY DATA  //  樓層資料\n"             // 8
    "// 樓名   高度\n"                                  // 9
    "   3F   320.5, 4\n"                                // 10
    "   2F,\t300\t3   // trailing comment\n"            // 11
    "\n"                                                // 12
    "   1F   \"GL 1\"   2\n"                            // 13
    "$VORN_TALM MEMBER TRANSFORM\n"                     // 14
    "2\n"                                               // 15
    "$VORN_TALM FRAME  //...構架資訊\n"                 // 16
    "name= 框架 X1\n"                                   // 17
    "   bad   12x\n"                                    // 18
    "$VORN_TALM BEAMS\n"                                // 19
    "1\n"                                               // 20
    "  $VORN_TALM BEAMS\n"                              // 21
    "2\n";                                              // 22

std::vector<std::string> field_strings(const std::vector<CString>& v) {
    std::vector<std::string> out;
    for (const CString& s : v) out.push_back(s.str());
    return out;
}

class CtlFile : public testing::Test {
protected:
    // Opens text (UTF-8 source) written in the given encoding and binds the
    // control with the text model file's conventions.
    void open(const std::string& text, vorn::Encoding enc = vorn::Encoding::utf8) {
        path = dir.file(enc == vorn::Encoding::utf8 ? "model-utf8.talm" : "model-big5.talm");
        vorn_test::write_bytes(path, vorn::encode(text, enc));
        if (file.IsOpen()) file.Close();
        CString error;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead, &error)) << error.GetString();
        ctl.init(&file, "$VORN_TALM ", "//", " ,\t", ", ");
    }

    CString thrown_by(const std::function<void()>& f) {
        try {
            f();
        } catch (const CString& e) {
            return e;
        }
        ADD_FAILURE() << "nothing thrown";
        return CString();
    }

    TempDir dir;
    std::string path;
    CStdioFile file;
    CVORN_Ctl_CStdioFile ctl;
};

TEST_F(CtlFile, SectionsAreFoundByNameInAnyOrderFromBig5AndUtf8Alike) {
    for (vorn::Encoding enc : {vorn::Encoding::utf8, vorn::Encoding::cp950}) {
        SCOPED_TRACE(enc == vorn::Encoding::utf8 ? "utf8" : "big5");
        open(kModel, enc);
        EXPECT_EQ(ctl.scan_all_sections(), 6);
        EXPECT_EQ(file.GetPosition(), 0u);
        EXPECT_EQ(ctl.inq_section("BEAMS"), 2);
        EXPECT_EQ(ctl.inq_section("POSTPROCESSOR FILES"), 1);
        EXPECT_EQ(ctl.inq_section("STORY"), 0);

        long n = 0;
        ctl.locate_section_next("MEMBER TRANSFORM");
        EXPECT_EQ(ctl.read_1_field(n), 1);
        EXPECT_EQ(n, 2);

        CString type, version, comment;
        long floors = 0;
        EXPECT_EQ(ctl.locate_v_after("POSTPROCESSOR FILES", "TYPE=", type), 1);
        EXPECT_EQ(ctl.locate_v_after(nullptr, "FILE VERSION=", version), 1);
        EXPECT_EQ(ctl.locate_v_after(nullptr, "COMMENT-0=", comment), 1);
        EXPECT_EQ(ctl.locate_v_after(nullptr, "FLOOR_NUM=", floors), 1);
        EXPECT_EQ(type, "ETABS");
        EXPECT_EQ(version, "2017.3.24.1");
        EXPECT_EQ(comment, "大樓 A棟");
        EXPECT_EQ(floors, 3);

        CString line;
        ctl.locate_section_next("FRAME");
        EXPECT_EQ(ctl.read_string(line), 1);
        EXPECT_EQ(line, "name= 框架 X1");
    }
}

TEST_F(CtlFile, DataLinesSkipCommentsAndBlanksAndStopAtTheNextSection) {
    open(kModel);
    ctl.locate_section_next("STORY DATA");
    std::vector<CString> fields;
    EXPECT_EQ(ctl.read_n_fields(fields), 3);
    EXPECT_EQ(field_strings(fields), (std::vector<std::string>{"3F", "320.5", "4"}));
    EXPECT_EQ(ctl.read_n_fields(fields), 3);
    EXPECT_EQ(field_strings(fields), (std::vector<std::string>{"2F", "300", "3"}));
    EXPECT_EQ(ctl.read_n_fields(fields), 3);
    EXPECT_EQ(field_strings(fields), (std::vector<std::string>{"1F", "GL 1", "2"}));

    // The section has ended: every read answers nothing and stays there.
    EXPECT_EQ(ctl.read_n_fields(fields), 0);
    EXPECT_TRUE(fields.empty());
    CString text = "kept";
    long value = -1;
    std::vector<double> numbers;
    EXPECT_EQ(ctl.read_string(text), 0);
    EXPECT_EQ(ctl.read_1_field(text), 0);
    EXPECT_EQ(ctl.read_1_field(value), 0);
    EXPECT_EQ(ctl.read_n_fields_0(numbers), -1);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(value, -1);
    ctl.locate_section_next0("MEMBER TRANSFORM");
    EXPECT_EQ(ctl.read_1_field(value), 1);
    EXPECT_EQ(value, 2);
}

// Fields as views: those of the same lines read as strings, a line with
// quotes ("GL 1") included, and nothing once the section ends.
TEST_F(CtlFile, FieldViewsAreTheFieldsOfTheSameLines) {
    open(kModel);
    std::vector<std::vector<std::string>> as_fields, as_views;
    ctl.locate_section_next("STORY DATA");
    for (std::vector<CString> fields; ctl.read_n_fields(fields) > 0;) as_fields.push_back(field_strings(fields));
    ctl.locate_section_next("STORY DATA");
    std::vector<std::string_view> views;
    CString line;
    std::vector<CString> held;
    for (int n; (n = ctl.read_n_views(views, line, held)) > 0;) {
        EXPECT_EQ(n, static_cast<int>(views.size()));
        as_views.emplace_back(views.begin(), views.end());
    }
    EXPECT_TRUE(views.empty());
    EXPECT_EQ(as_views, as_fields);
    ASSERT_EQ(as_views.size(), 3u);
    EXPECT_EQ(as_views[2], (std::vector<std::string>{"1F", "GL 1", "2"}));
}

TEST_F(CtlFile, ArrayWithAWantedCountCanAlwaysBeIndexedThatFar) {
    open(kModel);
    ctl.locate_section_next("STORY DATA");
    CStringArray fields;
    EXPECT_EQ(ctl.read_n_fields(fields, 5), 3);
    ASSERT_EQ(fields.GetSize(), 5);
    EXPECT_EQ(fields[1], "320.5");
    EXPECT_EQ(fields[4], "");
    ctl.locate_section_next("MEMBER TRANSFORM");
    ctl.read_1_field(fields[0]);
    EXPECT_EQ(ctl.read_n_fields(fields, 3), 0);  // next comes a section line
    EXPECT_EQ(fields.GetSize(), 3);
}

TEST_F(CtlFile, AbsentKeyLeavesTheValueAndThePositionAlone) {
    open(kModel);
    long value = 99;
    double length = 1.5;
    CString text = "keep";
    EXPECT_EQ(ctl.locate_v_after("POSTPROCESSOR FILES", "MISSING=", value), 0);
    EXPECT_EQ(ctl.locate_v_after("POSTPROCESSOR FILES", "MISSING=", length), 0);
    EXPECT_EQ(ctl.locate_v_after("STORY DATA", "TYPE=", text), 0);  // the key is in another section
    EXPECT_EQ(value, 99);
    EXPECT_EQ(length, 1.5);
    EXPECT_EQ(text, "keep");

    ctl.locate_section_next("STORY DATA");
    EXPECT_EQ(ctl.locate_v_after(nullptr, "FLOOR_NUM=", value), 0);  // behind the position
    std::vector<CString> fields;
    ctl.read_n_fields(fields);
    EXPECT_EQ(fields.front(), "3F");

    EXPECT_THROW(ctl.locate_v_after("NO SUCH SECTION", "TYPE=", text), CString);
    EXPECT_THROW(ctl.locate_section_next("NO SUCH SECTION"), CString);
    ctl.read_n_fields(fields);
    EXPECT_EQ(fields.front(), "2F");
}

TEST_F(CtlFile, BadNumberNamesTheFileAndTheLine) {
    open(kModel);
    ctl.locate_section_next("FRAME");
    CString line;
    ctl.read_string(line);
    std::vector<double> values;
    CString e = thrown_by([&] { ctl.read_n_fields_0(values); });
    EXPECT_NE(e.Find("\"bad\""), -1) << e.GetString();
    EXPECT_NE(e.Find("line 18"), -1) << e.GetString();
    EXPECT_NE(e.Find(path.c_str()), -1) << e.GetString();

    long number = 5;
    e = thrown_by([&] { ctl.locate_v_after("POSTPROCESSOR FILES", "TYPE=", number); });
    EXPECT_NE(e.Find("ETABS"), -1) << e.GetString();
    EXPECT_NE(e.Find("line 3"), -1) << e.GetString();
    EXPECT_EQ(number, 5);

    ctl.locate_section_next("STORY DATA");
    std::vector<CString> fields;
    ctl.read_n_fields(fields);
    e = thrown_by([&] { ctl.throw_error("柱數不符: %s", fields[0].GetString()); });
    EXPECT_EQ(e.Find("柱數不符: 3F"), 0) << e.GetString();
    EXPECT_NE(e.Find("line 10"), -1) << e.GetString();
}

// A line cut at a NUL byte would read as another line than the one in the
// file: it is refused, naming its line.
TEST_F(CtlFile, ALineHoldingANulByteIsRefusedNamingTheLine) {
    static const char kText[] = "$VORN_TALM A\n1 2\n\"page\0 one\"\n";
    open(std::string(kText, sizeof(kText) - 1));
    ctl.locate_section_next("A");
    std::vector<CString> fields;
    EXPECT_EQ(ctl.read_n_fields(fields), 2);
    const CString e = thrown_by([&] { ctl.read_n_fields(fields); });
    EXPECT_NE(e.Find("NUL"), -1) << e.GetString();
    EXPECT_NE(e.Find("line 3"), -1) << e.GetString();
}

TEST_F(CtlFile, RepeatedSectionsAreTakenInTurnAndASectionThatMustComeNext) {
    open(kModel);
    long value = 0;
    ctl.locate_section_next("BEAMS");
    ctl.read_1_field(value);
    EXPECT_EQ(value, 1);
    ctl.locate_section_next0("BEAMS");  // indented section lines count too
    ctl.read_1_field(value);
    EXPECT_EQ(value, 2);
    EXPECT_THROW(ctl.locate_section_next0("BEAMS"), CString);  // the file ends first
    ctl.locate_section_next("BEAMS");                          // from the end: the first one again
    ctl.read_1_field(value);
    EXPECT_EQ(value, 1);

    ctl.rewind();
    ctl.locate_section_next("MEMBER TRANSFORM");
    CString e = thrown_by([&] { ctl.locate_section_next0("BEAMS"); });
    EXPECT_NE(e.Find("FRAME"), -1) << e.GetString();
    EXPECT_EQ(ctl.read_1_field(value), 1);  // nothing was passed over
    EXPECT_EQ(value, 2);
}

TEST_F(CtlFile, RawRowsOfASectionAndTheirTypes) {
    open(kModel);
    std::vector<CString> rows;
    EXPECT_EQ(ctl.read_section("STORY DATA", rows), 5);
    EXPECT_EQ(rows[0], "// 樓名   高度");
    EXPECT_EQ(rows[3], "");
    EXPECT_EQ(ctl.read_section("POSTPROCESSOR FILES", rows), 4);  // the blank line before the next section is dropped
    EXPECT_EQ(rows[3], "FLOOR_NUM= 3");
    EXPECT_THROW(ctl.read_section("NO SUCH SECTION", rows), CString);

    struct Case {
        const char* line;
        int type;
        const char* cleaned;
    };
    const Case cases[] = {
        {"", 0, ""},
        {" \t ", 0, ""},
        {"// note", 1, ""},
        {"   //", 1, ""},
        {"$VORN_TALM FRAME  // note", 2, "$VORN_TALM FRAME"},
        {"  $VORN_TALM BEAMS", 2, "$VORN_TALM BEAMS"},
        {"  8F 9F b28 // note", 3, "8F 9F b28"},
        {"\"a//b\" c", 3, "\"a//b\" c"},
        {"$VORN_TALMX", 3, "$VORN_TALMX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CString cleaned = "stale";
        EXPECT_EQ(ctl.cal_row_type(c.line, cleaned), c.type);
        EXPECT_EQ(cleaned, c.cleaned);
    }
}

TEST_F(CtlFile, KeysInRowsKeptInMemoryMoveACursor) {
    open(kModel);
    const std::vector<CString> rows = {"group= 2", "type= RC #7 #7 #7 #4 #6", "line= 1", "8F  9F  b28", "line= x"};
    size_t cursor = 0;
    long n = 0;
    CString type;
    EXPECT_EQ(ctl.locate_v_after(rows, cursor, "group=", n), 1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(cursor, 1u);
    EXPECT_EQ(ctl.locate_v_after(rows, cursor, "type=", type), 1);
    EXPECT_EQ(type, "RC #7 #7 #7 #4 #6");
    EXPECT_EQ(cursor, 2u);
    EXPECT_EQ(ctl.locate_v_after(rows, cursor, "group=", n), 0);  // only from the cursor on
    EXPECT_EQ(cursor, 2u);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(ctl.locate_v_after(rows, cursor, "line=", n), 1);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(rows[cursor], "8F  9F  b28");
    EXPECT_THROW(ctl.locate_v_after(rows, cursor, "line=", n), CString);
}

TEST_F(CtlFile, WrittenLinesReadBack) {
    path = dir.file("written.txt");
    {
        CStdioFile out;
        ASSERT_TRUE(out.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        CVORN_Ctl_CStdioFile w;
        w.init(&out, "$VORN_TALM ", "//", " ,\t", ", ");
        w.write_section(0, "FRAME");
        w.write_comment(2, "樓層\nsecond");
        // An error raised while writing names the file and leaves the
        // writing position where it was.
        CString e = thrown_by([&] { w.throw_error("NG: %s", "stop"); });
        EXPECT_NE(e.Find("written.txt"), -1) << e.GetString();
        w.write_n_fields(std::vector<double>{1.5, 2}, "%.3f");
        w.write_n_fields(std::vector<float>{}, "%.3f");
        w.write_section(4, "NEXT");
        out.Close();
    }
    EXPECT_EQ(vorn_test::read_bytes(path),
              vorn::utf8_to_cp950("$VORN_TALM FRAME\n  //樓層\n  //second\n2, 1.500, 2.000\n0\n    $VORN_TALM NEXT\n"));

    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    ctl.init(&file, "$VORN_TALM ", "//", " ,\t", ", ");
    ctl.locate_section_next("FRAME");
    std::vector<double> walls_top;
    std::vector<float> walls_bottom = {9};
    EXPECT_EQ(ctl.read_n_fields(walls_top), 2);
    EXPECT_EQ(walls_top, (std::vector<double>{1.5, 2}));
    EXPECT_EQ(ctl.read_n_fields(walls_bottom), 0);
    EXPECT_TRUE(walls_bottom.empty());
    EXPECT_EQ(ctl.read_n_fields(walls_bottom), -1);
    EXPECT_EQ(ctl.inq_section("NEXT"), 1);

    open("3, 1, 2\n1e40\n");
    EXPECT_THROW(ctl.read_n_fields(walls_top), CString);  // three announced, two given
    EXPECT_THROW(ctl.read_n_fields(walls_bottom), CString);  // "1e40" is no count
}

TEST_F(CtlFile, GroupsOfLinesAfterEachHeader) {
    const char* header = "----------==========---(Ton)--===(T-M)==---(T-M)--";
    path = dir.file("pm.txt");
    vorn_test::write_bytes(path, std::string("title\n") + header + "\n1, 2, 3, 4, 5\n6, 7, 8, 9, 10\n\n  " + header +
                                     "  \n11 12 13 14 15\n");
    std::vector<std::vector<CString>> groups;
    EXPECT_EQ(CVORN_Ctl_CStdioFile::read_groups(path.c_str(), header, groups), 2);
    EXPECT_EQ(field_strings(groups[0]), (std::vector<std::string>{"1, 2, 3, 4, 5", "6, 7, 8, 9, 10", ""}));
    EXPECT_EQ(field_strings(groups[1]), (std::vector<std::string>{"11 12 13 14 15"}));
    EXPECT_THROW(CVORN_Ctl_CStdioFile::read_groups(dir.file("missing.txt").c_str(), header, groups), CString);
}

TEST_F(CtlFile, AControlWithoutAFileThrowsInsteadOfCrashing) {
    CVORN_Ctl_CStdioFile unbound;
    CString line;
    EXPECT_THROW(unbound.read_string(line), CString);
    EXPECT_THROW(unbound.write_section(0, "X"), CString);
    EXPECT_THROW(unbound.throw_error("NG"), CString);
}

}  // namespace

// The data lines a reader takes many at a time: blank and comment lines
// passed over, comments cut (not inside quotes), a section line ending the
// run, and at most the number asked for.
TEST_F(CtlFile, DataLinesAheadPassOverCommentsAndStopAtASection) {
    std::string text = "$VORN_TALM FIRST\n1\n$VORN_TALM ROWS  // rows\n";
    for (int i = 0; i < 30; ++i) {
        text += "  B" + std::to_string(i) + "  1.5, 2\t3   // row " + std::to_string(i) + "\r\n";
        if (i % 7 == 0) text += "\n   // a comment line\n";
        if (i % 11 == 0) text += "\"B 1//x\"  7\n";
    }
    text += "  $VORN_TALM NEXT\nafter\n";
    const std::string last_section = "$VORN_TALM LAST\nx 1\n\ny 2 // two\n";
    text += last_section;

    struct Seen {
        std::string text;
        ULONGLONG pos, next;
        bool operator==(const Seen&) const = default;
    };
    auto peek = [&](const char* section, size_t most) {
        ctl.locate_section_next(section);
        const ULONGLONG at = file.GetPosition();
        std::vector<CVORN_Ctl_CStdioFile::DataLine> lines;
        ctl.peek_data_lines(lines, most);
        EXPECT_EQ(file.GetPosition(), at);  // the reading position stays
        std::vector<Seen> seen;
        for (const auto& l : lines) seen.push_back({std::string(l.text), l.pos, l.next});
        return seen;
    };

    // The file indexed (sections and line starts): an error names its line.
    auto index = [&] {
        open(text);
        ctl.scan_all_sections();
    };
    auto error_at_last_row = [&] {
        ctl.locate_section_next("LAST");
        CString row;
        ctl.read_string(row);
        ctl.read_string(row);
        return thrown_by([&] { ctl.throw_error("bad row"); });
    };
    index();
    const std::vector<Seen> rows = peek("ROWS", 1000);
    const std::vector<Seen> few = peek("ROWS", 5);
    const std::vector<Seen> last = peek("LAST", 1000);
    const std::vector<CString> names = ctl.inq_section_names();
    const CString error = error_at_last_row();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_NE(error.Find("line 52"), -1) << error.GetString();
    ASSERT_EQ(rows.size(), 30u + 3u);  // 30 rows and 3 quoted lines
    EXPECT_EQ(rows.front().text, "B0  1.5, 2\t3");
    EXPECT_EQ(rows[1].text, "\"B 1//x\"  7");
    EXPECT_EQ(rows.back().text, "B29  1.5, 2\t3");
    ASSERT_EQ(few.size(), 5u);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last.back().text, "y 2");
    EXPECT_EQ(last.back().next, text.size());
}

// The data lines taken many at a time are cut as the line-by-line reader
// cuts them, whatever the comment marker: markers whole and cut short, at
// either end of a line and across sixteen-character blocks, quotes before and
// after a marker, blank lines with carriage returns, a marker like the
// section prefix, the last line without its line feed; in a short section
// and in a long one.
TEST_F(CtlFile, DataLinesAheadAreCutAsTheLineByLineReaderCutsThem) {
    const std::vector<std::string> rows = {
        "a 1 // c", "a 1 / 2 // c", "a/", "a/\r", "/", "//only", "   // indented", "\t\r", "\r", "",
        "\"q // in\" 1 // out", "b 2 // c \"q\"", "c 3 \"open // x", "d 4\r", "e\r5", "f 6 //\r", "g 7#8 # x",
        "#", "  # x", "h $ 9", "i 10 $VORN_TALM X", "j \"#\" 11", "k 12 -- m", "-", "l 13 -",
    };
    std::string body;
    for (const std::string& row : rows) body += row + "\n";
    // Markers on and around the block edges of long lines.
    for (size_t at = 12; at < 36; ++at) {
        body += std::string(at, 'x') + "// y\n";
        body += std::string(at, 'x') + "/ y\n";
        body += std::string(at, 'x') + "# y \"\n";
        body += " " + std::string(at, 'x') + "\"#\" -- y\n";
    }
    std::string long_body;  // over 4 096 lines
    for (int i = 0; i < 40; ++i) long_body += body;
    const std::string endings[] = {"x 1 //", "x 1 /", "x 1 #", "x 1 \"#", "x 1 -", "x 1"};
    for (const char* marker : {"//", "#", "$", "--", "-", " //", "/\"", "x"}) {
        SCOPED_TRACE(marker);
        for (const std::string& ending : endings) {
            const std::string text = "$VORN_TALM SHORT\n" + body + "$VORN_TALM MIDDLE\nm 1 #\n" +
                                     "  $VORN_TALM LONG\n" + long_body + ending;
            open(text);
            ctl.init(&file, "$VORN_TALM ", marker, " ,\t", ", ");
            ctl.scan_all_sections();
            for (const char* section : {"SHORT", "MIDDLE", "LONG"})
                for (size_t most : {size_t(1000000), size_t(7)}) {
                    ctl.locate_section_next(section);
                    std::vector<CVORN_Ctl_CStdioFile::DataLine> lines;
                    ctl.peek_data_lines(lines, most);
                    size_t k = 0;
                    for (CString row; k < most && ctl.read_string(row); ++k) {
                        ASSERT_LT(k, lines.size()) << section;
                        ASSERT_EQ(std::string(lines[k].text), row.GetString()) << section << " " << k;
                        ASSERT_EQ(lines[k].next, file.GetPosition()) << section << " " << k;
                    }
                    EXPECT_EQ(lines.size(), k) << section;
                }
        }
    }
}

// Section lines among rows of every kind: a line is a section line when the
// prefix stands first on it (blanks, tabs or a carriage return before it),
// never when it stands after other text or lacks its blank; the last line
// has no line end. Each section's row is found and named by its line.
TEST_F(CtlFile, SectionLinesFoundWhereverTheyStand) {
    std::string text;
    long line = 0;
    auto add = [&](const std::string& row, const char* end = "\n") {
        text += row + end;
        ++line;
    };
    struct Expected {
        std::string name, row;
        long line;
    };
    std::vector<Expected> expected;
    for (int k = 0; k < 40; ++k) {
        for (int f = 0; f <= k % 5; ++f) add("  1.5  2  3 // $VORN_TALM NO", f % 2 ? "\r\n" : "\n");
        const std::string name = "S" + std::to_string(k);
        switch (k % 6) {
            case 0: add("$VORN_TALM " + name); break;
            case 1: add("  \t$VORN_TALM " + name + "  // comment", "\r\n"); break;
            case 2: add("\r$VORN_TALM " + name); break;
            case 3: add("x $VORN_TALM " + name); continue;
            case 4: add("$VORN_TALM" + name); continue;
            case 5: add("$VORN_TALM $VORN_TALM " + name); break;
        }
        const std::string row = "r" + std::to_string(k);
        add(row);
        expected.push_back({k % 6 == 5 ? "$VORN_TALM " + name : name, row, line});
    }
    add("$VORN_TALM END", "");
    open(text);
    ASSERT_EQ(ctl.scan_all_sections(), static_cast<int>(expected.size()) + 1);
    std::vector<std::string> names;
    for (const Expected& e : expected) names.push_back(e.name);
    names.push_back("END");
    EXPECT_EQ(field_strings(ctl.inq_section_names()), names);
    for (const Expected& e : expected) {
        ctl.locate_section_next(e.name.c_str());
        CString row;
        ASSERT_EQ(ctl.read_string(row), 1) << e.name;
        EXPECT_EQ(row.str(), e.row);
        const CString error = thrown_by([&] { ctl.throw_error("bad row"); });
        EXPECT_NE(error.Find((" line " + std::to_string(e.line) + ")").c_str()), -1) << error.GetString();
    }
    ctl.locate_section_next("END");
    EXPECT_EQ(file.GetPosition(), text.size());
}

// A section holding no data line (only comments and blanks, or nothing at the
// end of the file) peeks as no lines.
TEST_F(CtlFile, ASectionWithoutDataLinesPeeksAsNoLines) {
    const std::string text = "$VORN_TALM EMPTY\n   // only a comment\n\n$VORN_TALM NEXT\nx 1\n$VORN_TALM END\n";
    open(text);
    ctl.scan_all_sections();
    for (const char* section : {"EMPTY", "END"}) {
        SCOPED_TRACE(section);
        ctl.locate_section_next(section);
        std::vector<CVORN_Ctl_CStdioFile::DataLine> lines(2);
        EXPECT_EQ(ctl.peek_data_lines(lines, 1000), 0u);
        EXPECT_TRUE(lines.empty());
    }
}

// The line an error names is counted from the file's line feeds: a long
// line, CRLF ends, blank and comment lines among the rows, and a last line
// with or without its line feed.
TEST_F(CtlFile, ErrorsNameTheLineCountedFromTheLineFeeds) {
    const std::string long_row = "long " + std::string(5000, '7');
    const std::vector<std::vector<std::string>> cases = {
        {"a 1"},
        {"a 1", "b 2", "c 3"},
        {"", "", "a 1", "", "b 2"},
        {"a 1\r", "// comment", "\r", "b 2\r", "   c 3  // note\r"},
        {"a 1", long_row, "b 2", long_row, long_row, "c 3"},
    };
    for (const std::vector<std::string>& rows : cases) {
        for (const char* last_end : {"\n", ""}) {
            std::string text = "// head\n$VORN_TALM S\n";
            // The number of each data row's line, counted by hand.
            std::vector<long> lines;
            for (size_t k = 0; k < rows.size(); ++k) {
                const std::string& row = rows[k];
                const bool data = row.find_first_not_of(" \r") != std::string::npos && row.find("//") != 0;
                if (data) lines.push_back(static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1);
                text += row + (k + 1 < rows.size() ? "\n" : last_end);
            }
            SCOPED_TRACE(std::to_string(rows.size()) + " rows" + (*last_end ? "" : ", no last line feed"));
            open(text);
            ctl.scan_all_sections();
            ctl.locate_section_next("S");
            for (long line : lines) {
                CString row;
                ASSERT_EQ(ctl.read_string(row), 1);
                const CString error = thrown_by([&] { ctl.throw_error("bad row"); });
                EXPECT_NE(error.Find((" line " + std::to_string(line) + ")").c_str()), -1) << error.GetString();
            }
            CString row;
            EXPECT_EQ(ctl.read_string(row), 0);
        }
    }
}
