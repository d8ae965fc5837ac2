/*
 * Gives the application tests a private profile, small commands and modules that record how they
 * are called, and helpers that drive the real window. The commands keep their records and their
 * settings in static members, so a test sets the wanted outcome before a command runs and reads
 * the traces afterwards; these values carry over from one test to the next unless reset. The
 * modules register the commands, file types and toolbar under which the program finds them. The
 * window helpers answer questions, fill in dialogs, add menu entries and save pictures.
 */
#include "app_test_support.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "CFrameWndKT_VORN.h"
#include "CViewKT_VORN.h"

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <thread>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "CKTUI_FilePath.h"
#include "CCmd3_Not_Available.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CRecord.h"
#include "CStringArray.h"
#include "DialogDriver.h"
#include "KTUI_view.h"
#include "KTUI_views.h"
#include "MessageService.h"

namespace app_test {

namespace {

// The path is shared by setting and removing the profile; empty means that none has been chosen
// yet.
std::string& private_profile() {
    static std::string path;
    return path;
}

// Runs at exit. The error code overload keeps a file that cannot be removed from throwing there.
void remove_private_profile() {
    std::error_code ec;
    std::filesystem::remove(private_profile(), ec);
}

}  // namespace

// Runs the event loop until done() holds, asking every 5 ms. There is no time limit here, so the
// condition must come true through events or another thread.
void serve_until(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(5);
    // Asked once before the loop, so a condition that already holds returns without serving any
    // event.
    if (!done()) loop.exec();
}

void use_private_profile() {
    if (private_profile().empty()) {
        // The process id in the name keeps test programs running at the same time from sharing one
        // profile.
        private_profile() = (std::filesystem::temp_directory_path() /
                             ("vorn_app_test_" + std::to_string(::getpid()) + ".ini"))
                                .string();
        // The static path string was constructed before this registration, so at exit the removal
        // runs first and the string is destroyed after it.
        std::atexit(remove_private_profile);
    }
    // Set on every call, not just the first, because profile_scope's destructor relies on this to
    // switch back.
    setenv("VORN_TALM_PROFILE", private_profile().c_str(), 1);
}

profile_scope::profile_scope(const std::string& path) { setenv("VORN_TALM_PROFILE", path.c_str(), 1); }

// Goes back to the private profile, not to the value before the scope, so the end of an inner
// scope also ends the setting of an outer one.
profile_scope::~profile_scope() { use_private_profile(); }

// ---- grid -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CCmd3_AppTest_Grid, CCmd3)
std::vector<std::pair<unsigned long long, long>> CCmd3_AppTest_Grid::notifications;
CCmd3_AppTest_Grid* CCmd3_AppTest_Grid::running = nullptr;

// Publishes the instance before the dialog is built, so a test can reach the command while it
// stays active.
long CCmd3_AppTest_Grid::DoCmd() {
    running = this;
    DLG();
    return KTUI_CMD_STAY;
}

// Builds rows bound to the command's own fields and keeps what each item call returns, so that a
// test can address the rows later.
long CCmd3_AppTest_Grid::DLG() {
    dlg_init(2, 0, 1);
    dlg_set_title("測試");
    dlg_item_Defbutton(200, "確定", 1);
    dlg_item_Defbutton(202, "離開", 1);
    dlg_item_group("一般");
    ml_FloorsRow = dlg_item_long("樓層數", ml_Floors, 1, 200, 1);
    ml_ShowRow = dlg_item_checkbox("顯示", mb_Show, 1);
    CStringArray kinds;
    kinds.Add("RC");
    kinds.Add("SRC");
    kinds.Add("SC");
    ml_KindRow = dlg_item_combo("型式", kinds, ml_Kind, 1);
    ml_ButtonRow = dlg_item_button("計算", 1);
    dlg_display();
    return 1;
}

long CCmd3_AppTest_Grid::CBS() {
    CString text;
    text.Format("floors=%ld\n", ml_Floors);
    CKTUI_Manager::get()->KTUI_output_strings(text);
    return 1;
}

// Records every notification in order of arrival and answers 0; the item is narrowed to long.
long CCmd3_AppTest_Grid::OnGridNotify(unsigned long long code, long long item) {
    notifications.emplace_back(code, static_cast<long>(item));
    return 0;
}

// ---- files -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CCmd3_AppTest_File, CCmd3)
CCmd3_AppTest_File::outcome CCmd3_AppTest_File::next = CCmd3_AppTest_File::succeed;
std::vector<file_call> CCmd3_AppTest_File::calls;
int CCmd3_AppTest_File::delay_ms = 0;
std::atomic<int> CCmd3_AppTest_File::idles_heard{0};

long CCmd3_AppTest_File::ON_APP_IDLE(unsigned) {
    ++idles_heard;
    return 0;
}

// Stands in for the import and export commands, told apart by the name they were registered under.
// The call is recorded before the delay and the outcome, so failing calls are recorded too.
// Without a CKTUI_FilePath in the messenger nothing is built or reported.
long CCmd3_AppTest_File::DoCmd_by_args(char* args) {
    file_call call;
    call.command = inq_CmdInfo()->mo_Name.str();
    call.args = args ? args : "";
    CKTUI_FilePath* file = CKTUI_FilePath::find_in(get_KTUI_Messenger());
    if (file) call.path = file->mo_Path.str();
    calls.push_back(call);
    // Sleeps on the thread that runs the command, so a test can watch the program during a slow
    // read or write.
    if (delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    // A model read fills the building: one story. A failing read has read
    // part of it ("half") before it fails.
    if (file && next == fail && call.command == "Import_VORN_TALM")
        if (auto* building = dynamic_cast<CKT_Building*>(get_database())) {
            auto* story = new CKT_Floor;
            story->set_name("half");
            building->add_record(story);
        }
    if (file && next == succeed && call.command == "Import_VORN_TALM")
        if (auto* building = dynamic_cast<CKT_Building*>(get_database())) {
            auto* story = new CKT_Floor;
            story->set_name("1F");
            building->add_record(story);
        }
    // Reported only after the story is added, so the building is already filled when the file is
    // marked. When next is neither succeed nor fail, neither mark is set.
    if (file && next == succeed) file->set_done();
    if (file && next == fail) file->set_failed("the disk is full");
    return KTUI_CMD_FINISHED;
}

long CCmd3_AppTest_File::DoCmd() { return DoCmd_by_args(nullptr); }

// ---- menus -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CCmd3_AppTest_Menu, CCmd3)
std::vector<std::string> CCmd3_AppTest_Menu::seen;

// Records the arguments and the names of the records handed over: "x" with records A and B gives
// "x|A,B", and with no records "x|".
long CCmd3_AppTest_Menu::DoCmd_by_args(char* args) {
    std::string line = std::string(args ? args : "") + "|";
    bool first = true;
    for (CObject* o : get_KTUI_Messenger().mo_Objects) {
        // Null entries and objects that are not records are left out, which makes the cast below
        // valid.
        if (!o || !o->IsKindOf(RUNTIME_CLASS(CRecord))) continue;
        line += (first ? "" : ",") + static_cast<CRecord*>(o)->get_name().str();
        first = false;
    }
    seen.push_back(line);
    return KTUI_CMD_FINISHED;
}

// ---- idle --------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CCmd3_AppTest_Idle, CCmd3)
std::vector<unsigned> CCmd3_AppTest_Idle::counts;

long CCmd3_AppTest_Idle::ON_APP_IDLE(unsigned count) {
    counts.push_back(count);
    return 0;
}

// ---- module ------------------------------------------------------------------------

CKTUI_Member_AppTest& CKTUI_Member_AppTest::get() {
    // Created on first use and never deleted, so the module outlives everything destroyed at exit.
    static CKTUI_Member_AppTest* module = new CKTUI_Member_AppTest;
    return *module;
}

CKTUI_Member_AppTest::CKTUI_Member_AppTest() { KTUI_register_member("CKTUI_Member_AppTest"); }

long CKTUI_Member_AppTest::setup_cmds_and_enviroment() {
    // The commands are registered first because the toolbar below is made of the ids this returns.
    const long grid = KTUI_register_cmd("apptest.grid", 0, "CCmd3_AppTest_Grid", "格子", "");
    const long idle = KTUI_register_cmd("apptest.idle", 1, "CCmd3_AppTest_Idle", "", "");
    set_menu_name("測試");
    CVORN_ToolBar bar;
    bar.mo_Name = "測試工具";
    bar.mo_CmdIDs = {grid, 0, idle};
    add_toolbar(bar);
    return 1;
}

namespace {

class CKTUI_Member_AppTestFiles : public CKTUI_Member {
public:
    CKTUI_Member_AppTestFiles() {
        KTUI_register_member("CKTUI_Member_AppTestFiles");
        // Three names share one class, which reads its registered name to know which command it
        // plays.
        for (const char* name : {"Import_VORN_TALM", "Export_VORN_TALM", "Import_ETABS_Text"})
            KTUI_register_cmd(name, 10, "CCmd3_AppTest_File", "", "");
        // The types the import and export plug-ins declare.
        CKTUI_FileType model;
        model.mo_Description = "VORN_TALM";
        model.mo_Extensions = {"TALM"};
        model.mo_OpenCommand = "Import_VORN_TALM";
        model.mb_Model = true;
        KTUI_register_file_type(model);
        CKTUI_FileType etabs;
        etabs.mo_Description = "ETABS 文字模型";
        etabs.mo_Short = "ETABS";
        etabs.mo_Extensions = {"e2k", "$et"};
        etabs.mo_OpenCommand = "Import_ETABS_Text";
        KTUI_register_file_type(etabs);
        // Both types share extension and save command and differ in the options passed on saving;
        // only the binary one is marked as a model.
        for (const bool binary : {true, false}) {
            CKTUI_FileType type;
            type.mo_Description = binary ? "VORN_TALM-BINARY" : "VORN_TALM-ASCII";
            type.mo_Extensions = {"TALM"};
            type.mo_SaveCommand = "Export_VORN_TALM";
            type.mo_SaveOptions = binary ? "binary=yes;" : "binary=no;";
            type.mb_Model = binary;
            KTUI_register_file_type(type);
        }
    }
};

}  // namespace

void CKTUI_Member_AppTest::register_file_commands() {
    // Kept for the life of the process, as a plug-in's module is.
    static CKTUI_Member_AppTestFiles* files = new CKTUI_Member_AppTestFiles;
    (void)files;
}

}  // namespace app_test

namespace app_test {

// Does nothing unless VORN_SCREENSHOTS names a folder, so ordinary runs write no pictures.
void save_picture(const QImage& image, const char* name) {
    const QByteArray folder = qgetenv("VORN_SCREENSHOTS");
    if (folder.isEmpty()) return;
    image.save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name));
}

QImage window_picture(QWidget& window) {
    QImage shot = window.grab().toImage();
    if (auto* frame = dynamic_cast<CFrameWndKT_VORN*>(&window)) {
        QPainter painter(&shot);
        // Each visible view's framebuffer is painted over the grabbed window, at its place in the
        // frame's coordinates, however deeply the view is nested.
        for (CViewKT_VORN* v : frame->views())
            if (v->isVisible()) painter.drawImage(v->mapTo(frame, QPoint(0, 0)), v->grabFramebuffer());
    }
    return shot;
}

void screenshot(QWidget& window, const char* name) { save_picture(window_picture(window), name); }

}  // namespace app_test

namespace app_test {

// The mask drops icon and default-button bits, so MB_YESNO with a question icon still counts as
// yes/no. Boxes of other kinds get IDOK.
int yes_to_every_question(const std::string&, unsigned type) {
    const unsigned buttons = type & MB_TYPEMASK;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
}

std::string set_display_options(const std::vector<std::pair<std::string, std::string>>& rows) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    // Each view in turn, as a user clicks into it and presses F4: every view
    // keeps its other options.
    KTUI_View* active = KTUI_get_active_view();
    // Holds the first error met, which stops the remaining rows and views; empty means success.
    std::string error;
    for (KTUI_View* view : KTUI_get_views()) {
        KTUI_set_active_view(view);
        if (ui->call_UIM_CMD("DispOpt") != KTUI_CMD_STAY) {
            error = "DispOpt did not start: " + ui->last_error().str();
            break;
        }
        vorn::DialogDriver driver;
        for (const auto& [row, value] : rows)
            if (error.empty()) error = driver.set(row, value);
        // Sent even after a row failed, so the dialog is not left open; its own error counts only
        // when no earlier one is held.
        const std::string ended = driver.run_line("end");
        if (error.empty()) error = ended;
        if (!error.empty()) break;
    }
    // Reached after an error as well, so the view that was active before is active again.
    KTUI_set_active_view(active);
    return error;
}

// Adds the entry to every module whose menu has the given name; with no match, the frame still
// gets its message. The returned name is a static literal, valid for the whole run.
const char* add_stand_in_item(CFrameWndKT_VORN& frame, const char* menu, const char* caption) {
    static const char* const kClass = "CCmd3_AppTest_Unbuilt";
    CCmd3_Not_Available::provide(kClass);
    CKTUI_Manager* ui = CKTUI_Manager::get();
    for (CKTUI_Member* member : ui->members())
        if (member->get_menu_name() == menu) {
            CKTUI_MenuEntry entry;
            entry.mo_Caption = caption;
            entry.mo_Command = kClass;
            ui->add_menu_entry(member, entry);
        }
    // The entry above changes only the manager's data; this message is what tells the frame about
    // it.
    CKTUI_Messenger rebuild;
    rebuild.ml_Code = 1;
    frame.process_message(rebuild);
    return kClass;
}

}  // namespace app_test
