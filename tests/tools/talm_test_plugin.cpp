// A command plug-in for the runner's tests. Its command "talm.test.ask"
// asks a yes/no question and prints the answer with its argument text;
// "talm.test.fail" always fails; "talm.test.grid" keeps a dialog open whose
// main button prints the value of its one row. CCmd3_TalmTest_Table, started
// by class name, opens a one-row report grid of a story's height whose
// push button "重整" offers a menu with a greyed item, and prints the height
// after OK and the menu's choices; CCmd3_TalmTest_GiveUp says it gave up as
// the commands do. It declares two file types:
// an import (".tti", ".$tt") and a model file (".ttm"), whose commands,
// started by class name, print what they were given and report the file
// done.
#include "CCmd3.h"
#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "CKTUI_Member.h"
#include "CVORN_Diagnostics.h"
#include "KTUI_popup_menu.h"
#include "MessageService.h"
#include "QDlgReportCtr.h"

namespace talm_test {

class CCmd3_TalmTest_Ask : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_TalmTest_Ask)
public:
    long DoCmd_by_args(char* args) override {
        int answer = AfxMessageBox("continue?", MB_YESNO);
        CKTUI_Manager::get()->KTUI_output_strings(answer == IDYES ? "yes " : "no ", args, "\n");
        return KTUI_CMD_FINISHED;
    }
};
IMPLEMENT_DYNCREATE(CCmd3_TalmTest_Ask, CCmd3)

class CCmd3_TalmTest_Fail : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_TalmTest_Fail)
public:
    long DoCmd() override { throw CString("NG: the test command fails"); }
    long DoCmd_by_args(char*) override { return DoCmd(); }
};
IMPLEMENT_DYNCREATE(CCmd3_TalmTest_Fail, CCmd3)

class CCmd3_TalmTest_Grid : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_TalmTest_Grid)
public:
    long DoCmd() override {
        DLG();
        return KTUI_CMD_STAY;
    }
    long DLG() override {
        dlg_init(2, 0, 1);
        dlg_item_Defbutton(200, "確定", 1);
        dlg_item_long("樓層數", ml_Floors, 1, 200, 1);
        dlg_display();
        return 1;
    }
    long CBS() override {
        CString text;
        text.Format("floors=%ld\n", ml_Floors);
        CKTUI_Manager::get()->KTUI_output_strings(text);
        return 1;
    }

private:
    long ml_Floors = 5;
};
IMPLEMENT_DYNCREATE(CCmd3_TalmTest_Grid, CCmd3)

class CTalmTest_Table : public QDlgReportCtr {
public:
    void OnCommand(long) override {
        const std::vector<KTUI_menu_item> rules = {{"1.依據樓層名稱", false}, {"2.停用", true}};
        chosen.AppendFormat(" %d", KTUI_popup_menu("重整", rules));
    }
    CString chosen;
};

class CCmd3_TalmTest_Table : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_TalmTest_Table)
public:
    long DoCmd() override {
        CString name = "2F";
        double height = 320;
        CTalmTest_Table table;
        table.set_section("TalmTest_Table");
        auto row = std::make_unique<STaskRecord>();
        row->add_text(name, false);
        row->add_number(height, "%.01lf", 0, 1e100, true);
        table.add_record(std::move(row));
        table.add_push_button(9035, "重整", {10, 200, 75, 23});
        const int answer = table.DoModal();
        CString text;
        text.Format("%s height=%.1f menus:%s\n", answer == IDOK ? "OK" : "Cancel", height, table.chosen.GetString());
        CKTUI_Manager::get()->KTUI_output_strings(text);
        return KTUI_CMD_FINISHED;
    }
};
IMPLEMENT_DYNCREATE(CCmd3_TalmTest_Table, CCmd3)

// Started by class name: says what its argument names and ends, as the
// commands do that give up: "aborted" a box "..., aborted !", "icon" a box
// with the error icon, "error" an error to the diagnostics sink, "fine" a
// box that tells something, "ask" a question answered No.
class CCmd3_TalmTest_GiveUp : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_TalmTest_GiveUp)
public:
    long DoCmd_by_args(char* args) override {
        const std::string how = args ? args : "";
        if (how == "aborted") AfxMessageBox("讀取 測試資料: NG\nline 3: Mu = \"nan\", aborted !");
        if (how == "icon") AfxMessageBox("the table cannot be read", MB_OK | MB_ICONERROR);
        if (how == "error") CVORN_Diagnostics::sink().report("NG: nothing was designed", CVORN_Diagnostics::kError);
        if (how == "fine") AfxMessageBox("designed: 2 of 2");
        if (how == "ask") AfxMessageBox("the file was not read; continue?", MB_YESNO | MB_ICONERROR);
        CKTUI_Manager::get()->KTUI_output_strings("gave ", how.c_str(), "\n");
        return KTUI_CMD_FINISHED;
    }
};
IMPLEMENT_DYNCREATE(CCmd3_TalmTest_GiveUp, CCmd3)

// Prints "<what> <options>|<file name>".
class CCmd3_TalmTest_File : public CCmd3 {
public:
    long DoCmd_by_args(char* args) override {
        CKTUI_FilePath* file = CKTUI_FilePath::find_in(get_KTUI_Messenger());
        if (!file) return KTUI_CMD_FAILED;
        const std::string name = file->mo_Path.str().substr(file->mo_Path.str().find_last_of('/') + 1);
        CKTUI_Manager::get()->KTUI_output_strings(what(), " ", args, ("|" + name + "\n").c_str());
        file->set_done();
        return KTUI_CMD_FINISHED;
    }

protected:
    virtual const char* what() const = 0;
};

class CCmd3_TalmTest_Import : public CCmd3_TalmTest_File {
    DECLARE_DYNCREATE(CCmd3_TalmTest_Import)
    const char* what() const override { return "import"; }
};
IMPLEMENT_DYNCREATE(CCmd3_TalmTest_Import, CCmd3)

class CCmd3_TalmTest_Model : public CCmd3_TalmTest_File {
    DECLARE_DYNCREATE(CCmd3_TalmTest_Model)
    const char* what() const override { return "model"; }
};
IMPLEMENT_DYNCREATE(CCmd3_TalmTest_Model, CCmd3)

class CKTUI_Member_TalmTest : public CKTUI_Member {
public:
    CKTUI_Member_TalmTest() { KTUI_register_member("CKTUI_Member_TalmTest"); }
    long setup_cmds_and_enviroment() override {
        KTUI_register_cmd("talm.test.ask", 0, "CCmd3_TalmTest_Ask", "", "TalmTest.htm");
        KTUI_register_cmd("talm.test.fail", 1, "CCmd3_TalmTest_Fail", "", "");
        KTUI_register_cmd("talm.test.grid", 2, "CCmd3_TalmTest_Grid", "", "");
        CKTUI_FileType import;
        import.mo_Description = "talm test import";
        import.mo_Extensions = {"tti", "$tt"};
        import.mo_OpenCommand = "CCmd3_TalmTest_Import";
        KTUI_register_file_type(import);
        CKTUI_FileType model;
        model.mo_Description = "talm test model";
        model.mo_Extensions = {"ttm"};
        model.mo_OpenCommand = "CCmd3_TalmTest_Model";
        model.mo_SaveCommand = "CCmd3_TalmTest_Model";
        model.mo_SaveOptions = "binary=yes;";
        model.mb_Model = true;
        KTUI_register_file_type(model);
        return 1;
    }
};

CKTUI_Member_TalmTest g_module;

}  // namespace talm_test
