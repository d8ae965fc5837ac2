/*
 * Shows the program's boxes, prompts, menus, tables and file or print dialogs with Qt, whichever
 * thread asks for them. The handlers made by message_handlers pass their work to
 * run_on_gui_thread, which returns only after it has run; that wait is what lets them capture
 * local variables by reference and return the answer from them. install_message_handlers hands
 * four of these handlers to the services that call them, and remove_message_handlers clears them
 * again.
 */
#include "gui_messages.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QMenu>
#include <QInputDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QThread>

#include "CVORN_Diagnostics.h"
#include "KTUI_popup_menu.h"
#include "MessageService.h"
#include "afx_types.h"
#include "report_grid_dialog.h"
#include "report_printer.h"

namespace vorn::gui {

// False as well while no application object exists.
bool on_gui_thread() { return qApp && QThread::currentThread() == qApp->thread(); }

void run_on_gui_thread(const std::function<void()>& fn) {
    // Without an application there is no thread to hand fn to, so it runs where it is called. On
    // the GUI thread the direct call is needed, since a blocking queued call to one's own thread
    // would deadlock.
    if (!qApp || on_gui_thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(qApp, fn, Qt::BlockingQueuedConnection);
}

int show_message_box(QWidget* parent, const QString& text, unsigned type) {
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("VORN_TALM"));
    box.setText(text);
    // type packs the icon, the button set and the default button into separate bit fields, each
    // taken out with its own mask: MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 gives the question
    // icon, Yes and No, and No as default.
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
        default: break;
    }
    // The buttons of the set in the framework's order, with their answers.
    struct choice {
        QMessageBox::StandardButton button;
        int answer;
    };
    std::vector<choice> choices;
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
        case MB_ABORTRETRYIGNORE:
            choices = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
            break;
        case MB_YESNOCANCEL:
            choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_YESNO: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
        case MB_RETRYCANCEL: choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
        default: choices = {{QMessageBox::Ok, IDOK}}; break;
    }
    for (const choice& c : choices) box.addButton(c.button);
    const size_t def = (type & MB_DEFMASK) == MB_DEFBUTTON3 ? 2 : (type & MB_DEFMASK) == MB_DEFBUTTON2 ? 1 : 0;
    // The default is a position in choices, so the order of each set above counts. It is held to
    // the last entry when the set is shorter: MB_DEFBUTTON3 with Yes and No gives min(2, 1) = 1,
    // which is No.
    box.setDefaultButton(choices[std::min(def, choices.size() - 1)].button);
    // Escape and the close button give the answer that changes nothing.
    for (const choice& c : choices)
        if (c.answer == IDCANCEL || c.answer == IDNO || (choices.size() == 1))
            box.setEscapeButton(c.button);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const choice& c : choices)
        if (clicked == box.button(c.button)) return c.answer;
    // Reached when no button of the set was clicked: Cancel answers if the set has it, and a lone
    // button counts as chosen.
    for (const choice& c : choices)
        if (c.answer == IDCANCEL) return IDCANCEL;
    return choices.size() == 1 ? choices.front().answer : IDNO;
}

// The handlers keep copies of parent and showing, so they outlive this call. parent is asked again
// for each window shown, so a main window created or replaced later is picked up; an empty parent
// gives a window without an owner.
KTUI_program message_handlers(std::function<QWidget*()> parent, box_presenter presenter,
                              std::function<void()> showing) {
    KTUI_program program;
    auto before = [showing] {
        if (showing) showing();
    };
    box_presenter show = presenter ? std::move(presenter) : [parent](const std::string& text, unsigned type) {
        return show_message_box(parent ? parent() : nullptr, QString::fromStdString(text), type);
    };
    program.message_box = [show, before](const std::string& text, unsigned type) {
        int answer = IDCANCEL;
        run_on_gui_thread([&] {
            before();
            answer = show(text, type);
        });
        return answer;
    };
    program.prompt = [parent, before](const std::string& prompt, const std::string& title,
                                      const std::string& initial) {
        std::optional<std::string> result;
        run_on_gui_thread([&] {
            before();
            bool ok = false;
            QString text = QInputDialog::getText(parent ? parent() : nullptr, QString::fromStdString(title),
                                                 QString::fromStdString(prompt), QLineEdit::Normal,
                                                 QString::fromStdString(initial), &ok);
            // No value means the prompt was cancelled; an empty text confirmed with OK is still an
            // answer.
            if (ok) result = text.toStdString();
        });
        return result;
    };
    // Nothing is shown here, so showing is not told.
    program.beep = [](unsigned) { run_on_gui_thread([] { QApplication::beep(); }); };
    program.popup_menu = [parent, before](const std::string& caption, const std::vector<KTUI_menu_item>& items) {
        int chosen = 0;
        run_on_gui_thread([&] {
            before();
            chosen = show_popup_menu(parent ? parent() : nullptr, caption, items);
        });
        return chosen;
    };
    program.report_grid = [parent, before](QDlgReportCtr& table) {
        run_on_gui_thread([&] {
            before();
            show_report_grid(parent ? parent() : nullptr, table);
        });
    };
    program.folder_dialog = [parent, before](const CBrowseForFolder::Request& request) {
        std::optional<std::string> result;
        run_on_gui_thread([&] {
            before();
            const QString chosen = QFileDialog::getExistingDirectory(
                parent ? parent() : nullptr, QString::fromStdString(request.title),
                QString::fromStdString(request.initial), QFileDialog::ShowDirsOnly);
            // Qt returns an empty string for a cancelled dialog, which is handed on as no value.
            if (!chosen.isEmpty()) result = chosen.toStdString();
        });
        return result;
    };
    program.print = [parent, before](const vorn::printed_document& doc) {
        int printed = -1;
        run_on_gui_thread([&] {
            before();
            printed = print_pages_with_dialog(parent ? parent() : nullptr, doc);
        });
        return printed;
    };
    return program;
}

void install_message_handlers(std::function<QWidget*()> parent, box_presenter presenter) {
    // Made without a showing callback. The handlers not moved out below are dropped with this
    // object.
    KTUI_program program = message_handlers(std::move(parent), std::move(presenter));
    MessageService& service = MessageService::get();
    service.set_box_handler(std::move(program.message_box));
    service.set_prompt_handler(std::move(program.prompt));
    service.set_beep_handler(std::move(program.beep));
    KTUI_set_menu_handler(std::move(program.popup_menu));
    // What the model reports is shown in a box with OK, like any message.
    CVORN_Diagnostics::set_sink(&CVORN_Diagnostics::message_boxes());
}

int show_popup_menu(QWidget* parent, const std::string& caption, const std::vector<KTUI_menu_item>& items) {
    QMenu menu(parent);
    if (!caption.empty()) {
        QAction* title = menu.addAction(QString::fromStdString(caption));
        title->setEnabled(false);
        menu.addSeparator();
    }
    // Holds the items alone, so the caption and separator do not shift the numbering: with a
    // caption and three items, choosing the second answers 2.
    std::vector<QAction*> actions;
    for (const KTUI_menu_item& item : items) {
        actions.push_back(menu.addAction(QString::fromStdString(item.text)));
        actions.back()->setEnabled(!item.greyed);
    }
    // Beside the mouse, so the row clicked stays in sight.
    QAction* picked = menu.exec(QCursor::pos() + QPoint(20, 0));
    // A menu closed without a choice gives a null action, which matches no item and falls through
    // to 0.
    for (size_t i = 0; i < actions.size(); ++i)
        if (picked == actions[i]) return static_cast<int>(i) + 1;
    return 0;
}

// Must run before anything that the installed parent or presenter refers to is destroyed, since
// the handlers still call them until then.
void remove_message_handlers() {
    MessageService& service = MessageService::get();
    service.set_box_handler(nullptr);
    service.set_prompt_handler(nullptr);
    service.set_beep_handler(nullptr);
    KTUI_set_menu_handler(nullptr);
    CVORN_Diagnostics::set_sink(nullptr);
}

}  // namespace vorn::gui
