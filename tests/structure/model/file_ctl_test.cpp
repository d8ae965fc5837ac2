// The building's binding of the sectioned text-file control: a file written
// through a bound control is read back through another, its sections found in
// any order and its fields split at blanks, commas and tabs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CKT_Building.h"
#include "text_model_file.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "temp_dir.h"

namespace {

// Checks the conventions init_FileCtl gives a text-file control, first through its getters and
// then by a round trip. One control writes two sections and its file is closed; a second, bound to
// the same path, scans the sections and reads them out of order. This helper turns the fields read
// into plain strings for comparison.
std::vector<std::string> as_strings(const std::vector<CString>& v) {
    std::vector<std::string> out;
    for (const CString& s : v) out.push_back(s.str());
    return out;
}

TEST(CKT_Building_init_FileCtl, BindsTheTextModelConventions) {
    CStdioFile file;
    CVORN_Ctl_CStdioFile ctl;
    init_FileCtl(ctl, &file);
    EXPECT_EQ(ctl.get_file(), &file);
    EXPECT_EQ(ctl.inq_prefix(), "$VORN_TALM ");
    EXPECT_EQ(ctl.inq_comment(), "//");
    EXPECT_EQ(ctl.inq_separators(), " ,\t");
    EXPECT_EQ(ctl.inq_output_separator(), ", ");
}

TEST(CKT_Building_init_FileCtl, AFileWrittenThroughItIsReadBackSectionBySection) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("model.txt");
    {
        CStdioFile out;
        ASSERT_TRUE(out.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        CVORN_Ctl_CStdioFile ctl;
        init_FileCtl(ctl, &out);
        ctl.write_section(0, "STORY DATA");
        ctl.write_comment(2, "樓名  高度  樓層數");
        // Mixes blanks, a comma, a tab and a trailing comment in one line, which must still read
        // as three fields: 3F, 320.5 and 4.
        out.WriteString("  3F, 320.5\t4   // 屋突\n");
        ctl.write_section(0, "FRAME");
        ctl.write_n_fields(std::vector<double>{1.5, 2.25}, "%.2f");
        out.Close();
    }
    const std::string text = vorn_test::read_bytes(path);
    // rfind with position 0 matches only at the very start, so nothing may precede the first
    // section line.
    EXPECT_EQ(text.rfind("$VORN_TALM STORY DATA\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n$VORN_TALM FRAME\n2, 1.50, 2.25\n"), std::string::npos) << text;

    CStdioFile in;
    ASSERT_TRUE(in.Open(path.c_str(), CFile::modeRead | CFile::typeText));
    CVORN_Ctl_CStdioFile ctl;
    init_FileCtl(ctl, &in);
    EXPECT_EQ(ctl.scan_all_sections(), 2);
    EXPECT_EQ(ctl.inq_section("FRAME"), 1);
    EXPECT_EQ(ctl.inq_section("STORY DATA"), 1);
    EXPECT_EQ(ctl.inq_section("BEAMS"), 0);

    std::vector<double> values;
    // FRAME is read first although it was written last. Its line begins with the count, 2, which
    // the read returns and leaves out of the values.
    ctl.locate_section_next("FRAME");
    EXPECT_EQ(ctl.read_n_fields(values), 2);
    EXPECT_EQ(values, (std::vector<double>{1.5, 2.25}));

    std::vector<CString> fields;
    ctl.locate_section_next("STORY DATA");
    EXPECT_EQ(ctl.read_n_fields(fields), 3);
    EXPECT_EQ(as_strings(fields), (std::vector<std::string>{"3F", "320.5", "4"}));
    EXPECT_EQ(ctl.read_n_fields(fields), 0) << "the section ends before FRAME";
}

}  // namespace
