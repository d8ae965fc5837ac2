#include "CApplicationKT_VORN.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <sys/wait.h>

#include <clocale>
#include <thread>
#include <cstdio>

#include "CDocumentKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "CKTUI_Manager.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "app_startup.h"
#include "gui_progress_sink.h"
#include "single_instance.h"
#include "standard_texts.h"
#include "vorn_project_version.h"

namespace {

// A report shown in a read-only window of the program, for when no outside
// viewer can be started.
void show_report_window(QWidget* parent, const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        AfxMessageBox(vorn_format("NG: 無法開啟報表 %s", path.c_str()).c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    auto* window = new QDialog(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QFileInfo(file).fileName());
    auto* text = new QPlainTextEdit(window);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono = text->font();
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFamily(QStringLiteral("monospace"));
    text->setFont(mono);
    text->setPlainText(QString::fromUtf8(file.readAll()));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(text);
    window->resize(900, 640);
    window->show();
}

}  // namespace

CApplicationKT_VORN::CApplicationKT_VORN(bool with_views, vorn::gui::box_presenter presenter)
    : m_with_views(with_views), m_instance_name(single_instance::default_name()) {
    // Qt has taken the user's locale for everything; numbers in files and
    // reports are always written and read the C way.
    std::setlocale(LC_NUMERIC, "C");
    // Qt's own buttons and file dialog in the program's language.
    m_standard_texts = std::make_unique<standard_texts>();
    QCoreApplication::installTranslator(m_standard_texts.get());
    // The program's version block: the model files it saves name it.
    vorn_register_version_block("", "VORN_TALM");
    // The program's services to the commands: boxes, menus, the progress
    // display and the report viewer.
    m_progress = std::make_unique<gui_progress_sink>([this]() -> QWidget* { return m_frame.get(); },
                                                     [this] {
                                                         if (m_frame) m_frame->after_run();
                                                     });
    // A progress dialog never comes up over or after a question of its run.
    KTUI_program program = vorn::gui::message_handlers([this]() -> QWidget* { return m_frame.get(); },
                                                       std::move(presenter), [this] {
                                                           if (m_progress) m_progress->question_shown();
                                                       });
    // A box names what the user chose by its place in the menus, never by
    // a name of the code.
    program.message_box = [show = program.message_box, this](const std::string& text, unsigned type) {
        std::string said = text;
        vorn::gui::run_on_gui_thread([&] {
            if (m_frame) said = m_frame->in_user_words(text);
        });
        return show(said, type);
    };
    program.progress = m_progress.get();
    // Reports open in the desktop's viewer; where none starts, in a window
    // of the program.
    program.text_editor = [this](const std::string& path) {
        const std::string full = vorn::report_path(path.c_str());
        if (m_external_viewer) {
            const pid_t pid = vorn::spawn_viewer({m_external_viewer_name, full});
            if (pid > 0) {
                // The viewer runs on; its exit is collected so it leaves no zombie.
                std::thread([pid] {
                    int status = 0;
                    ::waitpid(pid, &status, 0);
                }).detach();
                return;
            }
        }
        QMetaObject::invokeMethod(
            this, [this, full] { show_report_window(m_frame.get(), full); }, Qt::QueuedConnection);
    };
    KTUI_register_program(std::move(program));
}

CApplicationKT_VORN::~CApplicationKT_VORN() {
    ExitInstance();
    QCoreApplication::removeTranslator(m_standard_texts.get());
}

BOOL CApplicationKT_VORN::InitApplication(const std::filesystem::path& plugins) {
    // The lost plug-ins are named in the output pane once the main window
    // is there; a second start that hands its file over shows nothing.
    m_lost_plugins = vorn::startup::init_application(nullptr, plugins).report;
    return TRUE;
}

BOOL CApplicationKT_VORN::InitInstance(const QStringList& arguments) {
    m_instance = std::make_unique<single_instance>(m_instance_name);
    if (!m_instance->acquire()) {
        // A file goes to the running program, which opens it.
        if (!arguments.isEmpty()) {
            const QString path = QFileInfo(arguments.front()).absoluteFilePath();
            if (m_instance->send_file(path)) {
                std::fprintf(stderr, "VORN_TALM: 已交給執行中的 VORN_TALM 開啟 %s\n", path.toUtf8().constData());
                m_handed_over = true;
                return FALSE;
            }
        } else if (m_instance->activate_running()) {
            return FALSE;
        }
        if (AfxMessageBox("NOTE:本程式重複啟動,要繼續執行嗎?", MB_YESNO) != IDYES) return FALSE;
    }

    m_document = std::make_unique<CDocumentKT_VORN>();
    m_frame = std::make_unique<CFrameWndKT_VORN>(*m_document, m_with_views);
    m_frame->set_model_busy_probe([this] { return m_progress->busy(); });
    if (!m_lost_plugins.empty()) CKTUI_Manager::get()->KTUI_output_strings(m_lost_plugins.c_str());
    m_lost_plugins.clear();
    m_instance->mark_window(m_frame.get());
    connect(m_instance.get(), &single_instance::open_requested, this,
            [this](const QString& path) { open_handed_over(path); });

    // The model on the command line opens into a new building. A file that
    // cannot be opened has been named with the reason; the program starts
    // with the new, empty building all the same.
    if (!m_document->OnNewDocument()) return FALSE;
    if (!arguments.isEmpty()) m_frame->open_path(arguments.front());

    // The modules' menus and toolbars first, then the layout the last
    // session left (process_message restores it once the bars exist), then
    // the window is shown in it.
    CKTUI_Messenger started(1, 0);
    m_frame->process_message(started);
    m_frame->show();
    vorn::startup::write_file_type_rows();

    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CApplicationKT_VORN::idle_phase);
    return TRUE;
}

void CApplicationKT_VORN::open_handed_over(const QString& path) {
    // After the request is answered (the open may ask to save first), and
    // never while a long run has the model: then once it is done.
    QTimer::singleShot(m_progress && m_progress->busy() ? 200 : 0, this, [this, path] {
        if (!m_frame || !m_document) return;
        if (m_progress && m_progress->busy()) {
            open_handed_over(path);
            return;
        }
        if (m_document->SaveModified()) m_frame->open_path(path);
    });
}

void CApplicationKT_VORN::idle_phase() {
    // Idle is the main loop's: a modal dialog's loop inside a command is not.
    if (m_in_idle || QThread::currentThread()->loopLevel() > 1) return;
    m_in_idle = true;
    LONG count = 0;
    while (OnIdle(count)) ++count;
    m_in_idle = false;
}

BOOL CApplicationKT_VORN::OnIdle(LONG count) {
    // The first pass does the program's own idle work and asks for one more.
    const BOOL more = count < 1;
    if (count == 0) {
        // The UI manager's records serve headless runs; the program keeps no history.
        CKTUI_Manager::get()->clear_records();
        vorn::MessageService::get().reset();
    }
    if (m_frame) m_frame->kt_notify(KTUI_NOTIFY_IDLE, count);
    return more;
}

int CApplicationKT_VORN::ExitInstance() {
    if (m_exited) return 0;
    m_exited = true;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        disconnect(dispatcher, nullptr, this, nullptr);
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->end_all_commands();
    // The window goes before the document: the model tree lets go of the
    // records before they are freed.
    m_frame.reset();
    m_document.reset();
    ui->close_members();
    KTUI_register_program({});
    m_progress.reset();
    m_instance.reset();
    return 0;
}
