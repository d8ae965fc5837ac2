#include "CApplicationKT_VORN.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>

#include "CDocumentKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "CKTUI_Manager.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "app_startup.h"
#include "gui_progress_sink.h"
#include "single_instance.h"

CApplicationKT_VORN::CApplicationKT_VORN(bool with_views, vorn::gui::box_presenter presenter)
    : m_with_views(with_views), m_instance_name(single_instance::default_name()) {
    vorn::gui::install_message_handlers([this]() -> QWidget* { return m_frame.get(); }, std::move(presenter));
    m_progress = std::make_unique<gui_progress_sink>([this]() -> QWidget* { return m_frame.get(); },
                                                     [this] {
                                                         if (m_frame) m_frame->after_run();
                                                     });
    CVORN_DLG_ProgressCtl_Std::set_default_sink(m_progress.get());
    CKTUI_Manager::get()->set_text_editor(vorn::viewer_handler({"xdg-open"}));
}

CApplicationKT_VORN::~CApplicationKT_VORN() { ExitInstance(); }

BOOL CApplicationKT_VORN::InitApplication(const std::filesystem::path& plugins) {
    vorn::startup::init_application(nullptr, plugins);
    return TRUE;
}

BOOL CApplicationKT_VORN::InitInstance(const QStringList& arguments) {
    m_instance = std::make_unique<single_instance>(m_instance_name);
    if (!m_instance->acquire()) {
        if (m_instance->activate_running()) return FALSE;
        if (AfxMessageBox("NOTE:本程式重複啟動,要繼續執行嗎?", MB_YESNO) != IDYES) return FALSE;
    }

    m_document = std::make_unique<CDocumentKT_VORN>();
    m_frame = std::make_unique<CFrameWndKT_VORN>(*m_document, m_with_views);
    m_frame->set_model_busy_probe([this] { return m_progress->busy(); });
    m_instance->mark_window(m_frame.get());

    // The model on the command line opens into a new building; a file that
    // cannot be opened ends the program after its message.
    if (!m_document->OnNewDocument()) return FALSE;
    if (!arguments.isEmpty() && !m_frame->open_file(arguments.front())) return FALSE;

    m_frame->show();
    CKTUI_Messenger started(1, 0);
    m_frame->process_message(started);
    vorn::startup::write_file_type_rows();

    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CApplicationKT_VORN::idle_phase);
    return TRUE;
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
    ui->set_text_editor(nullptr);
    if (m_progress) {
        CVORN_DLG_ProgressCtl_Std::set_default_sink(nullptr);
        m_progress.reset();
    }
    vorn::gui::remove_message_handlers();
    m_instance.reset();
    return 0;
}
