// What the drawing exports share in naming their files: the typed name kept
// to a name in the model folder and split at its extension, the typed lists
// of names, and the dialog's select-all and invert buttons.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "CKTUI_Manager.h"
#include "MessageService.h"
#include "export_files.h"

TEST(ExportFiles, TheTypedFileNameKeepsItsLastPartSplitAtTheLastDot) {
    struct Case {
        const char* typed;
        const char* base;
        const char* ext;
    } cases[] = {
        {"page.dxf", "page", ".dxf"},
        {"/tmp/elsewhere/page.DWG", "page", ".DWG"},
        {"..\\up\\a.b.dxf", "a.b", ".dxf"},
        {"plain", "plain", ""},
        {".dxf", ".dxf", ""},  // a name that starts with its dot has no extension
    };
    for (const Case& c : cases) {
        std::string base = "x", ext = "x";
        ASSERT_TRUE(vorn::export_file_name(c.typed, base, ext)) << c.typed;
        EXPECT_EQ(base, c.base) << c.typed;
        EXPECT_EQ(ext, c.ext) << c.typed;
    }
    for (const char* none : {"", ".", "..", "folder/", "folder/.."}) {
        vorn::MessageService::get().reset();
        std::string base, ext;
        EXPECT_FALSE(vorn::export_file_name(none, base, ext)) << none;
        EXPECT_EQ(CKTUI_Manager::get()->last_error(), CString("NG: 沒有指定檔名")) << none;
    }
    EXPECT_EQ(vorn::file_name_last_part("c:\\m/x\\page.dxf"), CString("page.dxf"));
}

// "page.dxf" is written as page.dxf, "page.DXF" as page.DXF; any other
// extension gives way to ".dxf".
TEST(ExportFiles, ADxfExtensionIsKeptAsTyped) {
    const std::pair<const char*, const char*> cases[] = {
        {".dxf", ".dxf"}, {".DXF", ".DXF"}, {".Dxf", ".Dxf"}, {".dwg", ".dxf"},
        {".DWG", ".dxf"}, {"", ".dxf"},     {".dxf2", ".dxf"}, {".txt", ".dxf"},
    };
    for (const auto& [typed, written] : cases) EXPECT_EQ(vorn::dxf_extension(typed), written) << typed;
}

TEST(ExportFiles, TypedNameListsLoseTheirBlanksAndEmptyNames) {
    EXPECT_EQ(vorn::typed_name_list(" 1F, 2F ,,RF "), (std::set<std::string>{"1F", "2F", "RF"}));
    EXPECT_EQ(vorn::typed_name_list("B1 F"), (std::set<std::string>{"B1 F"}));
    EXPECT_TRUE(vorn::typed_name_list("").empty());
    EXPECT_TRUE(vorn::typed_name_list(" , ").empty());
}

TEST(ExportFiles, SelectAllAndInvertLeaveWhatCannotBeChosen) {
    std::vector<long> choices{1, 0, 2, 0};
    vorn::select_all_or_invert(choices, false);
    EXPECT_EQ(choices, (std::vector<long>{0, 1, 2, 1}));
    vorn::select_all_or_invert(choices, true);
    EXPECT_EQ(choices, (std::vector<long>{1, 1, 2, 1}));
    EXPECT_EQ(vorn::export_file_choices(), (std::vector<CString>{"共存一檔", "分存多檔"}));
}

// A file that is there is never written over unasked: the dialog asks (no
// by default), a typed run writes over only the file it names or with
// replace=yes, and replace=no never does.
TEST(ExportFiles, AFileThereIsReplacedOnlyWhenSaid) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("vorn-export-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string there = (folder / "page-beams1.dxf").string(), absent = (folder / "page-beams2.dxf").string();
    { std::ofstream(there) << "0\nEOF\n"; }
    vorn::MessageService& boxes = vorn::MessageService::get();
    const struct {
        const char* name;
        std::vector<std::string> paths;
        bool typed;
        int replace;
        bool named;
        int answer;  // the dialog's answer (0 none given: the default)
        bool may;
        const char* said;
    } cases[] = {
        {"nothing there", {absent}, true, -1, false, 0, true, ""},
        {"typed, from the settings", {absent, there}, true, -1, false, 0, false, "replace=yes"},
        {"typed, named by file=", {there}, true, -1, true, 0, true, ""},
        {"typed, replace=yes", {there}, true, 1, false, 0, true, ""},
        {"typed, replace=no though named", {there}, true, 0, true, 0, false, "replace=no"},
        {"dialog, yes", {there}, false, -1, false, IDYES, true, ""},
        {"dialog, no", {there}, false, -1, false, IDNO, false, "未覆蓋"},
        {"dialog, unanswered", {there}, false, -1, false, 0, false, "未覆蓋"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.reset();
        if (c.answer) boxes.push_answer(c.answer);
        CString why;
        EXPECT_EQ(vorn::may_replace_files(c.paths, c.typed, c.replace, c.named, why), c.may);
        EXPECT_NE(why.Find(c.said), -1) << why.GetString();
        if (!c.may) { EXPECT_NE(why.Find(there.c_str()), -1) << why.GetString(); }
        // The dialog asks only where a file is there and nothing said it.
        const bool asked = !boxes.records().empty();
        EXPECT_EQ(asked, !c.typed && c.replace == -1) << why.GetString();
    }
    // Told which files are ours (a file the program wrote, made again): ours
    // is written over unasked unless replace=no; another file only with
    // replace=yes or the dialog's Yes, a typed file= alone is not enough.
    const std::string ours = (folder / "ours.dxf").string();
    { std::ofstream(ours) << "999\nVORN_TALM\n0\nEOF\n"; }
    auto is_ours = [&](const std::string& path) { return path == ours; };
    const struct {
        const char* name;
        std::vector<std::string> paths;
        bool typed;
        int replace;
        bool named;
        int answer;
        bool may;
        const char* said;
        bool asks;
    } told[] = {
        {"ours, from the settings", {ours}, true, -1, false, 0, true, "", false},
        {"ours, dialog", {ours}, false, -1, false, 0, true, "", false},
        {"ours, replace=no", {ours}, true, 0, false, 0, false, "replace=no", false},
        {"another, named by file=", {there}, true, -1, true, 0, false, "replace=yes", false},
        {"another among ours, named", {ours, there}, true, -1, true, 0, false, "replace=yes", false},
        {"another, replace=yes", {there}, true, 1, true, 0, true, "", false},
        {"another, dialog, unanswered", {there}, false, -1, false, 0, false, "未覆蓋", true},
        {"another, dialog, yes", {there}, false, -1, false, IDYES, true, "", true},
    };
    for (const auto& c : told) {
        SCOPED_TRACE(c.name);
        boxes.reset();
        if (c.answer) boxes.push_answer(c.answer);
        CString why;
        EXPECT_EQ(vorn::may_replace_files(c.paths, c.typed, c.replace, c.named, why, is_ours), c.may);
        EXPECT_NE(why.Find(c.said), -1) << why.GetString();
        EXPECT_EQ(!boxes.records().empty(), c.asks) << why.GetString();
    }
    boxes.reset();
    std::filesystem::remove_all(folder);
}
