// A command plug-in for the loader tests, built twice under two names. Its
// module object registers when the library is loaded; its one command
// writes its argument text to the output pane.
#include "CCmd3.h"
#include "CKTUI_Manager.h"
#include "CKTUI_Member.h"

#ifndef UI_TEST_PLUGIN
#error "UI_TEST_PLUGIN names the plug-in"
#endif

#define UI_TEST_JOIN2(a, b) a##b
#define UI_TEST_JOIN(a, b) UI_TEST_JOIN2(a, b)
#define UI_TEST_STR2(a) #a
#define UI_TEST_STR(a) UI_TEST_STR2(a)

#define MODULE_CLASS UI_TEST_JOIN(CKTUI_Member_, UI_TEST_PLUGIN)
#define COMMAND_CLASS UI_TEST_JOIN(CCmd3_Hello_, UI_TEST_PLUGIN)

// The run-time class macros paste their argument, so it is expanded first.
#define DECLARE_DYNCREATE_X(c) DECLARE_DYNCREATE(c)
#define IMPLEMENT_DYNCREATE_X(c, b) IMPLEMENT_DYNCREATE(c, b)

// Names of their own in each plug-in: the libraries are loaded with global
// symbols, so nothing here may share a name with the other plug-in.
namespace UI_TEST_PLUGIN {

class COMMAND_CLASS : public CCmd3 {
    DECLARE_DYNCREATE_X(COMMAND_CLASS)
public:
    long DoCmd_by_args(char* args) override {
        CKTUI_Manager::get()->KTUI_output_strings("hello ", args);
        return KTUI_CMD_FINISHED;
    }
};

IMPLEMENT_DYNCREATE_X(COMMAND_CLASS, CCmd3)

class MODULE_CLASS : public CKTUI_Member {
public:
    MODULE_CLASS() { KTUI_register_member(UI_TEST_STR(MODULE_CLASS)); }
    long setup_cmds_and_enviroment() override {
        KTUI_register_cmd("hello." UI_TEST_STR(UI_TEST_PLUGIN), 0, UI_TEST_STR(COMMAND_CLASS), "",
                          "Hello.htm");
        set_menu_name(UI_TEST_STR(UI_TEST_PLUGIN));
        return 1;
    }
};

}  // namespace UI_TEST_PLUGIN

namespace {

UI_TEST_PLUGIN::MODULE_CLASS g_module;

}  // namespace
