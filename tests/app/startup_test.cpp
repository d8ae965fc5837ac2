// The start-up steps that need no window: the plug-in report, the profile
// values and file-type rows, the template folder and the recent files.
#include <gtest/gtest.h>

#include <filesystem>

#include "CRecentFileList.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "app_startup.h"
#include "app_test_support.h"
#include "file_type_rows.h"
#include "temp_dir.h"
#include "test_path.h"

namespace fs = std::filesystem;

namespace {

// A plug-in folder holding the start-up list's libraries except those named.
fs::path plugin_folder_without(const vorn_test::TempDir& tmp, const std::vector<std::string>& missing) {
    // The temporary folder starts out without this one, and copy_file does not create a target's
    // folder, so it has to exist before the loop runs.
    const fs::path folder = tmp.path() / "plugins";
    fs::create_directories(folder);
    for (const std::string& name : vorn::standard_plugin_list()) {
        // Names are compared exactly, case included (KTDLL_Transform.dll, but KTDLL_Curve.DLL). A
        // name spelled otherwise leaves nothing out, and the loaded count expected by the test
        // then no longer fits.
        if (std::find(missing.begin(), missing.end(), name) != missing.end()) continue;
        // Each library is a copy of the same test plug-in and differs only in its file name, which
        // plugin_file_name derives from the list's name.
        fs::copy_file(APP_TEST_PLUGIN, folder / vorn::plugin_file_name(name));
    }
    return folder;
}

// Compared byte for byte with the written file, so the padding inside the rows, the order of the
// sections, the blank line between them and the lack of one at the end all count. A changed
// default or row must be changed here too.
const char* const kProfileAfterStart =
    "[CKTUI_Member_View_Cmd]\n"
    "view.direction=1\n"
    "view.store=0\n"
    "view.class=0\n"
    "\n"
    "[CKTUI_Member_Globals_Cmd]\n"
    "point.mode=1\n"
    "\n"
    "[FileOpen]\n"
    "FileType1=VORN_TALM,     TALM, Import_VORN_TALM,    1\n"
    "FileType2=ETABS2013,     MDB,  Open_ETABS2013_Model,1\n"
    "FileType3=ETABS9,        MDB,  Open_ETABS9_Model,   1\n"
    "FileType4=ETABS8,        MDB,  Open_ETABS8_Model,   1\n"
    "FileType5=ETABS7,        MDB,  Open_ETABS7_Model,   1\n"
    "FileType6=ETABS6,        EKO,  Open_ETABS6_Model,   1\n"
    "FileType7=PUBLIC,        S3D,  Open_QUBEX_Model,    1\n"
    "FileType8=SAFE12,        mdb,  Open_SAFE12_Model,   1\n"
    "FileType9=SAP2000-try,   mdb,  Open_SAP2000_Model,  1\n"
    "\n"
    "[FileSave]\n"
    "FileType1=VORN_TALM-BINARY,    TALM,         Export_VORN_TALM    yes\n"
    "FileType2=VORN_TALM-ASCII,     TALM,         Export_VORN_TALM    no\n"
    "FileType3=結構平面圖,            DXF,          DXFO_2D_Plane_XOY\n"
    "\n"
    "[View_Cmd]\n"
    "Toolbar=1\n";

// Both writers work on the current profile, so a test sets its profile_scope before calling this;
// otherwise the rows would not land in the test's own file.
void start_once() {
    vorn::startup::write_profile_defaults();
    vorn::startup::write_file_type_rows();
}

}  // namespace

TEST(Startup, LostPluginsAreReportedOnceInListOrderWithoutABox) {
    struct Case {
        const char* name;
        std::vector<std::string> missing;
        std::string report;
    };
    // A missing built-in library is neither counted nor listed: in the third case two are absent,
    // but the report says 1. The last case names its libraries out of order and expects them back
    // in the start-up list's order; of its four, KTDLL_Transform.dll is built in, which leaves 3.
    const Case cases[] = {
        {"all there", {}, ""},
        {"the framework's built-in libraries absent",
         {"KTDLL_Curve.DLL", "KTDLL_UI_Cmd.DLL", "KTDLL_Globals_Cmd.DLL", "KTDLL_ADO_Cmd.DLL", "KTDLL_View_Cmd.DLL",
          "KTDLL_Transform.dll"},
         ""},
        {"one built in and one of the program's",
         {"KTDLL_Column_RC.DLL", "KTDLL_Curve.DLL"},
         "NG: 1 lost modules\n*** KTDLL_Column_RC.DLL\n"},
        {"wall input, DXF import and take-off missing",
         {"KTDLL_Material_Cmd.DLL", "VORNLL_ShopDrawing_RC.DLL", "KTDLL_Wall_RC_Cmd.DLL", "KTDLL_Transform.dll"},
         "NG: 3 lost modules\n*** KTDLL_Wall_RC_Cmd.DLL\n*** VORNLL_ShopDrawing_RC.DLL\n*** KTDLL_Material_Cmd.DLL\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, since libraries copied for the case before would hide the
        // ones missing now.
        vorn_test::TempDir tmp;
        const fs::path folder = plugin_folder_without(tmp, c.missing);
        // The message service is shared by the whole process; records left by an earlier case or
        // test would fail the check for no box below.
        vorn::MessageService::get().reset();
        const vorn::PluginLoadResult result = vorn::startup::load_program_plugins(folder);
        // The start-up list has 20 libraries. An absent built-in one is not loaded from the folder
        // either, so the second case loads 14 although its report is empty.
        EXPECT_EQ(result.loaded.size(), 20 - c.missing.size());
        EXPECT_EQ(result.report, c.report);
        EXPECT_TRUE(vorn::MessageService::get().records().empty()) << "no box at start";
    }
}

// The plug-in folder is found from the program's own folder: plugins/ beside
// it in the build tree, the installed folder beside an installed program,
// never one of the current folder.
TEST(Startup, PluginFolderIsFoundFromTheProgramsFolderOnly) {
    struct Case {
        const char* name;
        bool beside, installed;  // the folders that exist
        bool takes_installed;
    };
    const Case cases[] = {
        {"build tree", true, false, false},
        {"installed", false, true, true},
        {"both", true, true, false},
        {"neither: reported missing from beside the program", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vorn_test::TempDir tmp;
        const fs::path program = tmp.path() / "prefix" / "bin";
        const fs::path beside = program / "plugins";
        // Paths compare by their spelling, not by the folder they lead to, so the expected one is
        // brought to normal form first.
        const fs::path installed = (program / VORN_INSTALLED_PLUGIN_FOLDER).lexically_normal();
        fs::create_directories(program);
        if (c.beside) fs::create_directories(beside);
        if (c.installed) fs::create_directories(installed);
        EXPECT_EQ(vorn::startup::plugin_folder(program), c.takes_installed ? installed : beside);
    }

    // A program folder that is not known, or not absolute, gives no folder:
    // a plugins/ folder where the program happens to be started is not taken.
    vorn_test::TempDir tmp;
    // This is the bait: with the current folder moved to the temporary one, the relative path
    // "bin" would lead to an existing plugins/ folder.
    fs::create_directories(tmp.path() / "bin" / "plugins");
    const fs::path current = fs::current_path();
    fs::current_path(tmp.path());
    EXPECT_EQ(vorn::startup::plugin_folder(fs::path()), fs::path());
    EXPECT_EQ(vorn::startup::plugin_folder(fs::path("bin")), fs::path());
    // The current folder belongs to the whole process and must be put back before tmp goes out of
    // scope. The checks above are EXPECT and not ASSERT, so a failed one still reaches this line.
    fs::current_path(current);
}

TEST(Startup, ProfileRowsAreWrittenExactlyAndOnlyOnce) {
    vorn_test::TempDir tmp;
    const std::string profile = tmp.file("VORN_TALM.ini");
    app_test::profile_scope scope(profile);
    start_once();
    EXPECT_EQ(vorn_test::read_bytes(profile), kProfileAfterStart);
    // A second start finds every key and rewrites it in place.
    start_once();
    EXPECT_EQ(vorn_test::read_bytes(profile), kProfileAfterStart);
}

TEST(Startup, StoredViewDefaultsSurviveAndTheRestIsReset) {
    vorn_test::TempDir tmp;
    const std::string profile = tmp.file("VORN_TALM.ini");
    // The view section is stored only in part: view.direction must keep its 0 against the default
    // 1, while the absent view.store is filled in. point.mode and the file-type row are
    // overwritten.
    vorn_test::write_bytes(profile,
                           "[CKTUI_Member_View_Cmd]\nview.direction=0\n\n"
                           "[CKTUI_Member_Globals_Cmd]\npoint.mode=5\n\n"
                           "[FileOpen]\nFileType1=mine, X, My_Command, 0\n");
    app_test::profile_scope scope(profile);
    start_once();
    EXPECT_EQ(ini_read("CKTUI_Member_View_Cmd", "view.direction"), "0");
    EXPECT_EQ(ini_read("CKTUI_Member_View_Cmd", "view.store"), "0");
    EXPECT_EQ(ini_read("CKTUI_Member_Globals_Cmd", "point.mode"), "1");
    EXPECT_EQ(ini_read("FileOpen", "FileType1"), "VORN_TALM,     TALM, Import_VORN_TALM,    1");
}

TEST(Startup, FileTypeRowsReadBackAsTypes) {
    vorn_test::TempDir tmp;
    app_test::profile_scope scope(tmp.file("VORN_TALM.ini"));
    start_once();
    const auto open = vorn::startup::read_file_types(vorn::startup::kFileOpenSection);
    ASSERT_EQ(open.size(), 9u);
    EXPECT_EQ(open[0].label, "VORN_TALM");
    EXPECT_EQ(open[0].extension, "TALM");
    EXPECT_EQ(open[0].command, "Import_VORN_TALM");
    EXPECT_EQ(open[1].command, "Open_ETABS2013_Model");
    // Indexes start at 0 and the rows at 1, so this is FileType9. The extension keeps the case it
    // has in the row.
    EXPECT_EQ(open[8].extension, "mdb");

    const auto save = vorn::startup::read_file_types(vorn::startup::kFileSaveSection);
    ASSERT_EQ(save.size(), 3u);
    EXPECT_EQ(save[0].command, "Export_VORN_TALM");
    // The last word of the row, yes or no, is split off the command and becomes the binary option;
    // the DXF row has no such word and gets empty options.
    EXPECT_EQ(save[0].options, "binary=yes;");
    EXPECT_EQ(save[1].options, "binary=no;");
    EXPECT_EQ(save[2].label, "結構平面圖");
    EXPECT_EQ(save[2].command, "DXFO_2D_Plane_XOY");
    EXPECT_EQ(save[2].options, "");

    // Rows that do not parse give no value: a last word other than yes or no, three fields where
    // an open row has four, and an empty extension.
    EXPECT_FALSE(vorn::startup::parse_file_save_row("A, B, Export_VORN_TALM maybe"));
    EXPECT_FALSE(vorn::startup::parse_file_open_row("A, B, C"));
    EXPECT_FALSE(vorn::startup::parse_file_open_row("A, , C, 1"));
}

TEST(Startup, TemplateFolderDefaultsToTheProgramFolderUnlessStored) {
    const struct {
        const char* in;
        // Slashes and backslashes are stripped in any mix, but a lone "/" stays, as stripping it
        // would leave an empty path.
        const char* out;
    } strip[] = {{"/opt/vorn", "/opt/vorn"}, {"/opt/vorn/", "/opt/vorn"}, {"/opt/vorn\\\\", "/opt/vorn"},
                 {"/opt/vorn/\\/", "/opt/vorn"}, {"/", "/"}};
    for (const auto& s : strip) EXPECT_EQ(vorn::startup::strip_trailing_separators(s.in), s.out) << s.in;

    vorn_test::TempDir tmp;
    const std::string profile = tmp.file("VORN_TALM.ini");
    app_test::profile_scope scope(profile);
    vorn::startup::prepare_file_registry(nullptr);
    // On Linux /proc/self/exe links to the running program, here the test itself, so the expected
    // folder does not depend on where the test is started.
    EXPECT_EQ(vorn::startup::template_folder(),
              fs::read_symlink("/proc/self/exe").parent_path().string());

    ini_write("files", "path.Template.folder", nullptr, "%s", "/srv/templates");
    // Preparing again must keep the stored folder and not put the default back over it.
    vorn::startup::prepare_file_registry(nullptr);
    EXPECT_EQ(vorn::startup::template_folder(), "/srv/templates");
}

TEST(Startup, RecentFilesKeepSixMostRecentFirst) {
    vorn_test::TempDir tmp;
    const std::string profile = tmp.file("VORN_TALM.ini");
    app_test::profile_scope scope(profile);
    CRecentFileList list(vorn::startup::kRecentFilesSection, vorn::startup::kRecentFileCount);
    // Seven files go into six places, so 1 drops out and 7 to 2 remain. Adding 3 again moves it to
    // the front without a second entry, giving 3, 7, 6, 5, 4, 2; a duplicate would have pushed 2
    // out.
    for (int i = 1; i <= 7; ++i) list.Add(("/m/" + std::to_string(i) + ".TALM").c_str());
    list.Add("/m/3.TALM");
    list.WriteList();
    EXPECT_EQ(ini_read("VORN.APPS", "File1"), "/m/3.TALM");
    EXPECT_EQ(ini_read("VORN.APPS", "File2"), "/m/7.TALM");
    EXPECT_EQ(ini_read("VORN.APPS", "File6"), "/m/2.TALM");

    // A second list, so that its entries can only come from the profile.
    CRecentFileList read(vorn::startup::kRecentFilesSection, vorn::startup::kRecentFileCount);
    read.ReadList();
    ASSERT_EQ(read.GetCount(), 6);
    EXPECT_EQ(read[5], "/m/2.TALM");
    // The rest move up after a removal, so removing index 0 twice takes out 3 and then 7. That
    // leaves 6, 5, 4, 2 as File1 to File4, and writing must also delete the old File5.
    read.Remove(0);
    read.Remove(0);
    read.WriteList();
    EXPECT_EQ(ini_read("VORN.APPS", "File1"), "/m/6.TALM");
    // Entries beyond the list are gone from the profile.
    EXPECT_EQ(ini_read("VORN.APPS", "File5", "gone", nullptr), "gone");
}
