// "CCmd3_Material_Volume" run by talm on the demo with the columns' slab
// deductions off: one strength, 280, and the column volumes of 2F to RF as
// worked by hand in docs/engineering.md ("Concrete volume").
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"

namespace material_volume_demo_test {
namespace {

// Reads in binary so the bytes, newlines included, compare exactly. A file that cannot be opened
// gives an empty string, which shows up later as a missing heading.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(MaterialVolumeDemo, OneStrengthAndTheColumnsByHand) {
    vorn_test::TempDir dir;
    std::filesystem::copy_file(std::string(TALM_DEMO_DIR) + "/demo.e2k", dir.file("demo.e2k"));
    auto r = vorn_test::run_process(
        {TALM_EXE, "--profile", dir.file("talm.ini"), "--run", "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";",
         "--run", "CCmd3_Material_Volume stories=all;details=0;column_top=0;column_bottom=0;"},
        dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Concrete volume: "), std::string::npos) << r.out;
    const std::string text = read(dir.file("tmp-material-volume.txt"));
    // Matched whole, dashes and newline included, so that at + head.size() is the first character
    // of the strength line.
    const std::string head = "全棟數量:              fc'kg/cm2      合計,m3\n" + std::string(59, '-') + "\n";
    const size_t at = text.find(head);
    ASSERT_NE(at, std::string::npos) << text;
    // One strength line, then a blank line.
    double fc = 0, total = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + at + head.size(), "%lf %lf", &fc, &total), 2);
    EXPECT_EQ(fc, 280.0);
    const size_t end = text.find('\n', at + head.size());
    // end is the newline closing the 280 line; a second newline right after it proves that no
    // other strength is listed.
    EXPECT_EQ(text.compare(end, 2, "\n\n"), 0) << text.substr(at, 300);
    const struct {
        const char* story;
        double columns;
    } stories[] = {{"2F", 17.280}, {"3F", 13.824}, {"4F", 9.600}, {"RF", 9.600}};
    double columns_all = 0;
    for (const auto& s : stories) {
        char key[32];
        // Right-aligned in 20 columns with a blank after: 2F becomes 18 blanks, "2F" and a blank,
        // 21 characters, so a longer name ending in 2F cannot match.
        std::snprintf(key, sizeof key, "%20s ", s.story);
        const size_t line = text.find(key);
        ASSERT_NE(line, std::string::npos) << s.story;
        double beams = -1, columns = -1;
        // %*s skips the story name and is not counted, so 2 means both volumes were read.
        ASSERT_EQ(std::sscanf(text.c_str() + line, "%*s %lf %lf", &beams, &columns), 2) << s.story;
        EXPECT_GT(beams, 0.0) << s.story;
        EXPECT_NEAR(columns, s.columns, 5e-4) << s.story;
        columns_all += columns;
    }
    // 17.280 + 13.824 + 9.600 + 9.600 = 50.304.
    EXPECT_NEAR(columns_all, 50.304, 1e-3);
    // With details=0 the member detail heading must be absent.
    EXPECT_EQ(text.find("桿件細項"), std::string::npos);
}

}  // namespace material_volume_demo_test
