// The attribute file of an entity-attribute table: written and read back
// whole, texts with the separators in them, and every refusal naming its
// line with the table and the big font left as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTALM_Entity_Attribute.h"
#include "temp_dir.h"

namespace entity_attribute_file_test {

using A = CTALM_Entity_Attribute;

// Three attributes: a line, a text, a line with a dashed pattern.
std::vector<A> small_table() {
    std::vector<A> t(3);
    t[0].mo_Key = "Column_1Line";
    t[0].mo_Label = t[0].mo_Layer = "單柱線";
    t[0].mf_Red = 1, t[0].mf_Green = 1, t[0].mf_Blue = 0;
    t[0].ml_Colour = 2;
    t[1].mo_Key = "Column_Text";
    t[1].mo_Label = t[1].mo_Layer = "單柱名";
    t[1].ml_Kind = 0;
    t[1].mf_TextSize1 = 9.375f, t[1].mf_TextSize2 = 12.5f;
    t[1].ml_Placement = 2;
    t[1].mo_FontName = "romant";
    t[2].mo_Key = "Isolator";
    t[2].mo_Label = t[2].mo_Layer = "隔震器-Isolator";
    t[2].mu_LinePattern = 2;
    t[2].mu_LineWidth = 5;
    t[2].mf_Alpha = 0.7f;
    return t;
}

class EntityAttributeFile : public ::testing::Test {
protected:
    void SetUp() override { m_big = A::m_BigFileName; }
    void TearDown() override { A::m_BigFileName = m_big; }
    CString m_big;
};

TEST_F(EntityAttributeFile, ATableWrittenIsReadBackFieldForField) {
    std::vector<A> table = small_table();
    table[1].mo_Layer = "名;稱\\層";  // the separators in a text
    table[1].mu_TrueType = 1;
    table[2].mo_Text = "two\nlines";
    A::m_BigFileName = "china.shx";
    const std::string text = A::array_file_text(table);
    EXPECT_EQ(text.substr(0, text.find('\n')), A::kFileHead);
    EXPECT_NE(text.find("mo_Layer=名\\;稱\\\\層;"), std::string::npos) << text;
    EXPECT_NE(text.find("\nBigFont=china.shx\n"), std::string::npos) << text;

    std::vector<A> read = small_table();
    A::m_BigFileName = "other.shx";
    std::string error;
    ASSERT_TRUE(A::read_array_file_text(text, read, error)) << error;
    EXPECT_EQ(A::m_BigFileName, "china.shx");
    EXPECT_EQ(read[1].mo_Layer, "名;稱\\層");
    EXPECT_EQ(read[1].mu_TrueType, 1);
    EXPECT_EQ(read[1].mo_FontName, "romant");
    EXPECT_FLOAT_EQ(read[1].mf_TextSize1, 9.375f);
    EXPECT_EQ(read[1].ml_Placement, 2);
    EXPECT_EQ(read[2].mo_Text, "two\nlines");
    EXPECT_EQ(read[2].mu_LinePattern, 2);
    EXPECT_EQ(read[2].mu_LineWidth, 5);
    EXPECT_FLOAT_EQ(read[2].mf_Alpha, 0.7f);
    // Written again, the same bytes.
    EXPECT_EQ(A::array_file_text(read), text);

    // A byte-order mark and line ends of two bytes are taken too.
    std::string dos = "\xEF\xBB\xBF";
    for (char c : text) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::vector<A> again = small_table();
    ASSERT_TRUE(A::read_array_file_text(dos, again, error)) << error;
    EXPECT_EQ(again[1].mo_Layer, "名;稱\\層");
}

TEST_F(EntityAttributeFile, AFaultAnywhereRefusesTheWholeFileNamingItsLine) {
    const std::vector<A> start = small_table();
    const std::string good = A::array_file_text(start);
    // The text of line n (1 the head), replaced.
    auto with_line = [&](int n, const std::string& line) {
        std::string out;
        size_t at = 0;
        for (int i = 1; i < n; ++i) at = good.find('\n', at) + 1;
        const size_t end = good.find('\n', at);
        return good.substr(0, at) + line + good.substr(end);
    };
    auto replaced = [&](int n, const std::string& from, const std::string& to) {
        size_t at = 0;
        for (int i = 1; i < n; ++i) at = good.find('\n', at) + 1;
        std::string line = good.substr(at, good.find('\n', at) - at);
        line.replace(line.find(from), from.size(), to);
        return with_line(n, line);
    };
    const struct {
        const char* what;
        std::string text;
        const char* error;  // the start of the reason
    } cases[] = {
        {"another head", with_line(1, "VORN_TALM entity attributes 2"), "line 1: the file does not begin"},
        {"a field missing", replaced(2, "mf_Green=1;", ""), "line 2: the field mf_Green is missing"},
        {"a field twice", replaced(2, "mf_Green=1;", "mf_Green=1;mf_Green=1;"), "line 2: the field mf_Green is given twice"},
        {"an unknown field", replaced(3, "mo_Text=;", "mo_Text=;mf_Size=3;"), "line 3: unknown field \"mf_Size\""},
        {"a colour above 1", replaced(4, "mf_Red=1;", "mf_Red=1.5;"), "line 4: mf_Red: 1.5 is outside 0 to 1"},
        {"a colour below 0", replaced(2, "mf_Blue=0;", "mf_Blue=-0.1;"), "line 2: mf_Blue: -0.1 is outside 0 to 1"},
        {"no number", replaced(2, "mf_Alpha=1;", "mf_Alpha=x;"), "line 2: mf_Alpha: \"x\" is not a number"},
        {"an unknown line type", replaced(4, "mu_LinePattern=2;", "mu_LinePattern=7;"),
         "line 4: mu_LinePattern: line type 7 is unknown"},
        {"a text without a height", replaced(3, "mf_TextSize2=12.5;", "mf_TextSize2=0;"),
         "line 3: a text attribute needs a width and a height"},
        {"a placement of 10", replaced(3, "ml_Placement=2;", "ml_Placement=10;"), "line 3: ml_Placement: 10 is outside 1 to 9"},
        {"another table's key", replaced(2, "mo_Key=Column_1Line;", "mo_Key=Beam_1Line;"),
         "line 2: the attribute Beam_1Line where the table has Column_1Line"},
        {"a field without its end", with_line(2, "mo_Key=Column_1Line"), "line 2: the field \"mo_Key\" does not end"},
        {"an unknown escape", replaced(2, "mo_Label=單柱線;", "mo_Label=單\\t柱線;"), "line 2: unknown escape"},
        {"not UTF-8", replaced(2, "單柱線;mo_Layer", "\xB3\xE6\xAC\x57;mo_Layer"), "line 2: not UTF-8"},
        {"too few attributes", with_line(4, "BigFont=x.shx"), "line 4: BigFont after 2 attributes; the table has 3"},
        {"too many attributes", with_line(5, good.substr(good.find('\n') + 1, good.find('\n', good.find('\n') + 1) - good.find('\n') - 1)),
         "line 5: more attributes than the 3 of the table"},
        {"no BigFont line", good.substr(0, good.rfind("BigFont")), "line 5: the BigFont line is missing"},
        {"a line after BigFont", good + "x\n", "line 6: a line after the BigFont line"},
        {"empty", "", "line 0: the file is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<A> table = start;
        table[0].mf_Red = 0.25f;  // what the table holds now
        A::m_BigFileName = "kept.shx";
        std::string error;
        EXPECT_FALSE(A::read_array_file_text(c.text, table, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_FLOAT_EQ(table[0].mf_Red, 0.25f);
        EXPECT_EQ(table[1].mo_FontName, "romant");
        EXPECT_EQ(A::m_BigFileName, "kept.shx");
    }
}

TEST_F(EntityAttributeFile, FilesAreWrittenWholeAndAPathThatCannotBeIsRefused) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("一般繪圖參數.txt");
    std::vector<A> table = small_table();
    std::string error;
    ASSERT_TRUE(A::write_array_file(path.c_str(), table, error)) << error;
    EXPECT_EQ(vorn_test::read_bytes(path), A::array_file_text(table));
    table[0].mf_Red = 0.5f;
    ASSERT_TRUE(A::read_array_file(path.c_str(), table, error)) << error;
    EXPECT_FLOAT_EQ(table[0].mf_Red, 1.0f);

    // A folder that is not there: refused, naming the path.
    const std::string missing = dir.file("none/一般繪圖參數.txt");
    EXPECT_FALSE(A::write_array_file(missing.c_str(), table, error));
    EXPECT_NE(error.find("none"), std::string::npos) << error;
    EXPECT_FALSE(A::read_array_file(missing.c_str(), table, error));
    EXPECT_NE(error.find("none"), std::string::npos) << error;
    // A bad file names itself and the line; the good file is not touched.
    vorn_test::write_bytes(dir.file("bad.txt"), "VORN_TALM entity attributes 1\nBigFont=x\n");
    EXPECT_FALSE(A::read_array_file(dir.file("bad.txt").c_str(), table, error));
    EXPECT_NE(error.find("bad.txt: line 2: BigFont after 0 attributes"), std::string::npos) << error;
}

}  // namespace entity_attribute_file_test
