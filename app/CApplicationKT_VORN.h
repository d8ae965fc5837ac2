#pragma once
// The program object. InitApplication prepares the profile, the template
// folder, the plug-ins and the profile defaults; InitInstance keeps to one
// instance, makes the document and the main window, opens the model named
// on the command line (or starts a new one), shows the window with the lost
// plug-ins named in its output pane and writes the file-type rows; OnIdle tells the main window that the program is idle.
// Everything the user does afterwards runs through the modules' commands.
#include <QObject>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>

#include "afx_types.h"
#include "gui_messages.h"
#include "std_unique_ptr.h"

class CDocumentKT_VORN;
class CFrameWndKT_VORN;
class gui_progress_sink;
class single_instance;
class standard_texts;

class CApplicationKT_VORN : public QObject {
    Q_OBJECT
public:
    // with_views false builds the main window without its OpenGL views;
    // presenter replaces the Qt message box (tests).
    explicit CApplicationKT_VORN(bool with_views = true, vorn::gui::box_presenter presenter = {});
    ~CApplicationKT_VORN() override;

    // plugins: the plug-in folder; empty for the program's own.
    BOOL InitApplication(const std::filesystem::path& plugins);
    // arguments: the command line without the program name; the first one
    // is the model to open.
    BOOL InitInstance(const QStringList& arguments);
    // count: the idle calls so far in this idle phase, from 0. Answers
    // whether more idle work is wanted.
    BOOL OnIdle(LONG count);
    int ExitInstance();

    CFrameWndKT_VORN* main_frame() const { return m_frame.get(); }
    CDocumentKT_VORN* document() const { return m_document.get(); }
    // The single-instance name (another one for tests).
    void set_instance_name(const QString& name) { m_instance_name = name; }
    // The outside report viewer ("xdg-open"); empty: reports always open in
    // the program's own read-only window.
    void set_report_viewer(const std::string& program) {
        m_external_viewer_name = program;
        m_external_viewer = !program.empty();
    }
    // Whether InitInstance ended because the running program took the file.
    bool handed_over() const { return m_handed_over; }

private:
    void idle_phase();
    // Opens a file a second start handed over.
    void open_handed_over(const QString& path);

    bool m_with_views;
    // The report of the plug-ins lost at InitApplication, for the output pane.
    std::string m_lost_plugins;
    QString m_instance_name;
    std::unique_ptr<single_instance> m_instance;
    std::unique_ptr<standard_texts> m_standard_texts;
    std::unique_ptr<gui_progress_sink> m_progress;
    std::unique_ptr<CDocumentKT_VORN> m_document;
    std::unique_ptr<CFrameWndKT_VORN> m_frame;
    bool m_in_idle = false;
    bool m_handed_over = false;
    bool m_external_viewer = true;
    std::string m_external_viewer_name = "xdg-open";
    bool m_exited = false;
};
