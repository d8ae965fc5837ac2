/*
 * Checks how plug-in libraries named in a list are found, loaded and reported. A listed name is
 * first turned into a shared library file name, then looked for in the given folder; names that do
 * not load come back in the result as missing, and those that matter as lost, with a report text.
 * Loading a library registers its members and command classes in process-wide tables, so the load
 * test goes on to look commands and classes up there and to run one. The failure tests work in the
 * fixture's own folder, where files that are no libraries are written on purpose.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "CCmd3.h"
#include "CKTUI_Manager.h"
#include "MessageService.h"
#include "plugin_loader.h"
#include "temp_dir.h"
#include "test_plugins.h"
#include "ui_test_support.h"

namespace {

using ui_test::UiTest;

using vorn_test::plugin_dir;

class PluginLoaderTest : public UiTest {};

TEST_F(PluginLoaderTest, ListedNamesMapToSharedLibraries) {
    // Only the part after the last dot is exchanged, so "VORNLL.Simulate.DLL" keeps its first dot,
    // and a name with no dot gets ".so" added. A name with a slash, a backslash or nothing before
    // its dot gives an empty string, which keeps a listed name from leading out of the plug-in
    // folder.
    struct Case {
        const char* listed;
        const char* file;
    } cases[] = {
        {"KTDLL_Structure_Cmd.DLL", "KTDLL_Structure_Cmd.so"},
        {"KTDLL_Import_Cmd.dll", "KTDLL_Import_Cmd.so"},
        {"VORNLL.Simulate.DLL", "VORNLL.Simulate.so"},  // only the last dot ends the base name
        {"NoExtension", "NoExtension.so"},
        {"../KTDLL_Evil.DLL", ""},
        {"sub/KTDLL_X.DLL", ""},
        {"..\\KTDLL_X.DLL", ""},
        {".DLL", ""},
        {"", ""},
    };
    // The listed name is printed on failure, since several cases share the empty result.
    for (const Case& c : cases) EXPECT_EQ(vorn::plugin_file_name(c.listed), c.file) << c.listed;
}

TEST_F(PluginLoaderTest, StandardListIsTheStartUpList) {
    // Size and chosen positions are checked because libraries load in list order: an entry added
    // or moved shifts the indexes below. The mixed ".dll" and ".DLL" spellings are part of the
    // names.
    const auto& list = vorn::standard_plugin_list();
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list[0], "KTDLL_Import_Cmd.dll");
    EXPECT_EQ(list[2], "KTDLL_Curve.DLL");
    EXPECT_EQ(list[7], "KTDLL_Column_RC.DLL");
    EXPECT_EQ(list[10], "KTDLL_Structure_Cmd.DLL");
    EXPECT_EQ(list[17], "VORNLL_Beam_RC_Cmd_Code.DLL");
    EXPECT_EQ(list[19], "KTDLL_Transform.dll");
}

TEST_F(PluginLoaderTest, LoadsInListOrderAndReportsTheLostOnesOnce) {
    // B stands before A, so an order sorted by name would fail, and a lost name stands at each
    // end, so a loss must not stop the names after it.
    std::vector<std::string> list = {"KTDLL_Lost_One.DLL", "KTDLL_UiTestB_Cmd.DLL", "KTDLL_UiTestA_Cmd.dll",
                                     "VORNLL_Lost_Two.DLL"};
    vorn::PluginLoadResult r = vorn::load_plugins(plugin_dir(), list);
    EXPECT_EQ(r.loaded, (std::vector<std::string>{"KTDLL_UiTestB_Cmd.DLL", "KTDLL_UiTestA_Cmd.dll"}));
    EXPECT_EQ(r.missing, (std::vector<std::string>{"KTDLL_Lost_One.DLL", "VORNLL_Lost_Two.DLL"}));
    const std::string report = "NG: 2 lost modules\n*** KTDLL_Lost_One.DLL\n*** VORNLL_Lost_Two.DLL\n";
    // No built-in set is passed here, so no missing library is excused and the two lists are
    // equal.
    EXPECT_EQ(r.lost, r.missing);
    EXPECT_EQ(r.report, report);
    // The report is the caller's to show: loading asks nothing.
    EXPECT_TRUE(vorn::MessageService::get().records().empty());

    // Each module registered while its library was loaded, in list order.
    CKTUI_Manager* m = CKTUI_Manager::get();
    auto members = m->members();
    // Gives a member's place in the registration order. An unknown name would give the list's size
    // instead of an error, so both members are checked to exist before the places are compared.
    auto pos = [&](const char* name) {
        return std::find(members.begin(), members.end(), m->find_member(name)) - members.begin();
    };
    ASSERT_NE(m->find_member("CKTUI_Member_UiTestA"), nullptr);
    ASSERT_NE(m->find_member("CKTUI_Member_UiTestB"), nullptr);
    EXPECT_LT(pos("CKTUI_Member_UiTestB"), pos("CKTUI_Member_UiTestA"));

    // Set-up runs over the registered members before their commands and menu names are asked for.
    m->setup_members();
    const CKTUI_CmdInfo* info = m->find_command("HELLO.UITESTA");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->mo_Class, "CCmd3_Hello_UiTestA");
    EXPECT_EQ(info->mo_Module, "CKTUI_Member_UiTestA");
    EXPECT_EQ(info->mo_Help, "Hello.htm");
    EXPECT_EQ(m->find_member("CKTUI_Member_UiTestA")->get_menu_name(), "UiTestA");
    // The command is found here in mixed case and above in capitals; the text after its name
    // reaches the output unchanged, the non-ASCII character included.
    EXPECT_EQ(call_UIM_CMD("hello.UiTestA 3F 梁"), 4);
    EXPECT_EQ(output(), "hello 3F 梁");

    // Class tests across the libraries: a plug-in's command class derives
    // from the command classes of vorn_ui, not from the other plug-in's.
    const CRuntimeClass* a = CRuntimeClass::FromName("CCmd3_Hello_UiTestA");
    const CRuntimeClass* b = CRuntimeClass::FromName("CCmd3_Hello_UiTestB");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->IsDerivedFrom(RUNTIME_CLASS(CCmd3)));
    EXPECT_TRUE(a->IsDerivedFrom(RUNTIME_CLASS(CCmd)));
    EXPECT_TRUE(a->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    // A class counts as derived from itself.
    EXPECT_TRUE(a->IsDerivedFrom(a));
    EXPECT_FALSE(a->IsDerivedFrom(b));
    EXPECT_FALSE(RUNTIME_CLASS(CCmd3)->IsDerivedFrom(a));
    // The caller owns what CreateObject makes. The object is held as a CObject, so the IsKindOf
    // checks below depend on its run-time class and not on the pointer's type.
    std::unique_ptr<CObject> made(a->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CCmd3)));
    EXPECT_FALSE(made->IsKindOf(b));

    // Loading again changes nothing and reports nothing when all are there.
    vorn::MessageService::get().reset();
    // The records were cleared just before, so a box seen below could only come from this second
    // load.
    vorn::PluginLoadResult again = vorn::load_plugins(plugin_dir(), {"KTDLL_UiTestA_Cmd.DLL"});
    EXPECT_TRUE(again.missing.empty());
    EXPECT_TRUE(again.report.empty());
    EXPECT_TRUE(vorn::MessageService::get().records().empty());
}

TEST_F(PluginLoaderTest, AFileThatIsNoLibraryCountsAsLost) {
    // The file bears exactly the name that the listed "KTDLL_Broken_Cmd.DLL" maps to, so it is
    // found and fails in loading, not in the search.
    vorn_test::write_bytes(m_dir->file("KTDLL_Broken_Cmd.so"), "not an ELF file");
    vorn::PluginLoadResult r = vorn::load_plugins(m_dir->path(), {"KTDLL_Broken_Cmd.DLL", "../KTDLL_UiTestA_Cmd.DLL"});
    EXPECT_EQ(r.missing, (std::vector<std::string>{"KTDLL_Broken_Cmd.DLL", "../KTDLL_UiTestA_Cmd.DLL"}));
    EXPECT_EQ(r.report, "NG: 2 lost modules\n*** KTDLL_Broken_Cmd.DLL\n*** ../KTDLL_UiTestA_Cmd.DLL\n");
    ASSERT_EQ(r.reasons.size(), 2u);
    // Reasons stand in the order of the missing names: index 1 belongs to the "../" entry, refused
    // for its name alone.
    EXPECT_EQ(r.reasons[1], "not a library file name");
}

// A library whose work the program has built in is no loss when its file is
// not there; its file there and broken, or any other library absent, is.
TEST_F(PluginLoaderTest, OnlyABuiltInLibraryMayBeAbsentUnreported) {
    vorn_test::write_bytes(m_dir->file("KTDLL_Broken_View.so"), "not an ELF file");
    const std::set<std::string> builtin = {"KTDLL_Curve.DLL", "KTDLL_Broken_View.DLL"};
    vorn::PluginLoadResult r = vorn::load_plugins(
        m_dir->path(), {"KTDLL_Curve.DLL", "KTDLL_Ours_Cmd.DLL", "KTDLL_Broken_View.DLL"}, builtin);
    EXPECT_TRUE(r.loaded.empty());
    // Missing holds whatever did not load, built in or not; lost leaves out KTDLL_Curve.DLL only,
    // which is built in and has no file. KTDLL_Broken_View.DLL is built in too, but its file is
    // there and broken, so it stays lost.
    EXPECT_EQ(r.missing, (std::vector<std::string>{"KTDLL_Curve.DLL", "KTDLL_Ours_Cmd.DLL", "KTDLL_Broken_View.DLL"}));
    EXPECT_EQ(r.lost, (std::vector<std::string>{"KTDLL_Ours_Cmd.DLL", "KTDLL_Broken_View.DLL"}));
    EXPECT_EQ(r.report, "NG: 2 lost modules\n*** KTDLL_Ours_Cmd.DLL\n*** KTDLL_Broken_View.DLL\n");

    // Nothing but built-in libraries absent: nothing to report.
    vorn::PluginLoadResult quiet = vorn::load_plugins(m_dir->path(), {"KTDLL_Curve.DLL"}, builtin);
    EXPECT_EQ(quiet.missing.size(), 1u);
    EXPECT_TRUE(quiet.lost.empty());
    EXPECT_TRUE(quiet.report.empty());

    // The program's list: six of the framework's libraries are built in, the
    // command plug-ins of the program never are.
    const auto& standard = vorn::builtin_plugin_names();
    // Names are compared with their exact letters, so a built-in name must be spelled as in the
    // start-up list, such as "KTDLL_Transform.dll" with a small extension.
    EXPECT_EQ(standard, (std::set<std::string>{"KTDLL_Curve.DLL", "KTDLL_UI_Cmd.DLL", "KTDLL_Globals_Cmd.DLL",
                                               "KTDLL_ADO_Cmd.DLL", "KTDLL_View_Cmd.DLL", "KTDLL_Transform.dll"}));
    for (const std::string& name : standard)
        EXPECT_NE(std::find(vorn::standard_plugin_list().begin(), vorn::standard_plugin_list().end(), name),
                  vorn::standard_plugin_list().end())
            << name << " is not spelled as the list spells it";
}

}  // namespace
