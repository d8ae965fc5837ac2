#pragma once
// The main window: the menus and toolbars the modules registered, the four
// model views (plan, iso, front and side), the model tree, the property grid
// of the running command's dialog and the output pane. It registers itself
// as the framework's main window (KTUI_main_window.h): the output pane, the
// modules' notifications, the view commands ("redraw", "zall",
// "view.adjust") and the file
// dialogs ("CCmd3File_Open", "CCmd3File_SaveAs").
//
// The views are optional, so the window can be built where no OpenGL is
// available (the tests' offscreen platform).
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "CFileDialog.h"
#include "CKTUI_FileType.h"
#include "CKTUI_Messenger.h"
#include "CRecentFileList.h"
#include "KTUI_notify.h"
#include "file_type_rows.h"
#include "std_function.h"

class CDocumentKT_VORN;
class CRecord;
class CSimulateWnd;
class CViewKT_VORN;
class progress_panels;
class QAction;
class QMenu;
class QPlainTextEdit;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
struct view_point;
class property_grid;
class record_tree_view;

class CFrameWndKT_VORN : public QMainWindow {
    Q_OBJECT
public:
    CFrameWndKT_VORN(CDocumentKT_VORN& document, bool with_views, QWidget* parent = nullptr);
    ~CFrameWndKT_VORN() override;

    // Code 1: the modules are set up and the menus and toolbars built from
    // what they registered. Answers 1 when the code was handled.
    long process_message(CKTUI_Messenger& msg);
    // The modules' notification (code in the high word of wparam).
    void kt_notify(WPARAM wparam, LPARAM lparam);

    // Runs a command the user chose (menu, toolbar); a command that no module
    // provides is reported as missing. Answers the command's result.
    long run_user_command(const char* text);

    // Edit > Undo (Ctrl+Z): the running command's UNDO; greyed, with the
    // reason as its tooltip, while no command runs. Answers 1 when a step
    // was undone.
    long undo();
    QAction* undo_action() const { return m_undo_action; }

    // The File menu.
    void file_new();
    bool open_file(const QString& path);
    // Opens as the model file when the type's command opens the model file
    // the modules declared; otherwise imports.
    bool open_file_as(const QString& path, const vorn::startup::file_type& type);
    // A file from the command line or dropped on the window: a file of a
    // declared import type (the ETABS text model, .e2k and .$et) is
    // imported, anything else opened as a model file.
    bool open_path(const QString& path);
    // 1 saved, 0 nothing done, KTUI_CMD_FAILED when the save failed.
    long save_file_as(const QString& path, const vorn::startup::file_type& type);

    // Redraws every view from the model (soon, once); zooms them all to it.
    void redraw();
    void zoom_all();
    // After a long run: what was put off while its worker had the model.
    void after_run();
    // While this answers true a worker owns the model: nothing reads it.
    void set_model_busy_probe(std::function<bool()> busy) { m_model_busy = std::move(busy); }

    // The selection shared by the tree and the views: the records of the
    // selected tree nodes, highlighted in the views and described in the
    // property pane while no command's dialog is shown.
    std::vector<CRecord*> selection() const;
    // Selects what lies under a window point of a view (a member or joint;
    // nothing there clears the selection unless adding); answers the record.
    CRecord* select_at(CViewKT_VORN& view, const view_point& at, bool add);
    // "view.adjust" of the context menus: "6,broker,<class>" goes to each
    // record's broker of that class (CRecord::broker_obj), other arguments
    // to the records themselves: they are shown (their hidden fathers
    // switched on), selected in the tree and zoomed to in every view that
    // shows them. Answers 1, or 0 (said in the output pane) when there is
    // nothing to go to.
    long view_adjust(const CString& args, const std::vector<CObject*>& objects);
    // Zooms every view that shows them to the records (what they and the
    // records below them draw); false when no view shows any of it.
    bool zoom_to(const std::vector<CRecord*>& records);
    // The read-only property rows shown for the selection.
    QTreeWidget* info() const { return m_info; }
    // Whether the property pane shows the command's dialog (else the selection).
    bool shows_dialog() const;
    QMenu* view_menu() const { return m_view_menu; }

    CDocumentKT_VORN& document() const { return m_document; }
    record_tree_view* tree() const { return m_tree; }
    property_grid* grid() const { return m_grid; }
    QPlainTextEdit* output() const { return m_output; }
    CSimulateWnd* simulate_window() const { return m_simulate; }
    const std::vector<CViewKT_VORN*>& views() const { return m_views; }
    // The View menu's "顯示選項 (F4)": runs "DispOpt".
    QAction* display_action() const { return m_display_action; }
    // The commands' modeless progress panels.
    progress_panels* progress_panel_service() const { return m_progress_panels; }
    QMenu* file_menu() const { return m_file_menu; }
    // 說明(&H): the user manual (F1) and the program's name and version; it
    // stays the menu bar's last menu.
    QMenu* help_menu() const { return m_help_menu; }
    // The manual's first page: the installed copy beside the program, else
    // the sources' docs/manual above the build folder; empty when neither is there.
    static QString manual_path();
    // The about box's text.
    static QString about_text();
    const std::vector<QMenu*>& module_menus() const { return m_module_menus; }
    const std::vector<QToolBar*>& module_toolbars() const { return m_toolbars; }
    const std::vector<QAction*>& recent_file_actions() const { return m_recent_actions; }

    // Why a menu item's command cannot run here ("" when it can): not loaded
    // (no module provides it) or not available in this build.
    static QString unavailable_reason(const char* command);
    // The menu bar's title of a module's menu.
    static QString menu_caption(const CString& menu_name);
    // A window's place and size on the room a screen gives it (the screen's
    // free area less the window's frame): never larger, never off it.
    static QRect fitted_window(const QRect& wanted, const QRect& available);
    // The text with each name of the code that a menu item runs (its
    // command's name or class) said as the item's place in the menus
    // ("RC梁 › 自動梁群組"): what the user reads in a box.
    std::string in_user_words(const std::string& text) const;
    // The view the View menu's standard views and fit apply to: the one
    // that last had the focus (at first the iso view); null without views.
    CViewKT_VORN* active_view() const { return m_active_view; }
    QMenu* camera_menu() const { return m_camera_menu; }

    // The file types of the file dialogs: as the profile keeps them, then
    // those the modules declared that the profile does not name.
    static std::vector<vorn::startup::file_type> open_types();
    static std::vector<vorn::startup::file_type> save_types();
    // The imports of the File menu: the declared imports whose command is
    // loaded.
    static std::vector<CKTUI_FileType> import_types();
    // The analysis results the File menu and the building's node in the tree
    // read into the open model: the declared types that attach, loaded.
    static std::vector<CKTUI_FileType> attach_types();
    // The open dialog's type for a chosen file: the chosen filter's when the
    // file has its extension, else the first type whose extension the file
    // has, else the chosen one.
    static size_t open_type_index(const QString& path, const std::vector<vorn::startup::file_type>& types,
                                  size_t chosen);
    // Reads an analysis result (forces, rebar, a database) into the open
    // model with the type's command; the model is marked changed. A refusal
    // is shown and leaves the model as it was.
    bool attach_file(const QString& path, const CString& command);
    // Asks for a file of the type and attaches it.
    void attach_dialog(const CKTUI_FileType& type);
    QMenu* attach_menu() const { return m_attach_menu; }
    // The dialogs' name filters, one per type, in the same order.
    static QStringList open_filters();
    static QStringList save_filters();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A window made smaller takes the room from its panes before the views:
    // the views keep at least half its width.
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void build_file_menu();
    void build_edit_menu();
    void build_help_menu();
    void show_manual();
    void update_undo_action();
    void build_view_menu();
    void selection_changed();
    void show_selection_properties();
    // Runs a long file operation with the busy cursor; the output pane gets
    // its time.
    bool busy_file_operation(const QString& what, const std::function<bool()>& run);
    // The saved window, fitted onto the screen it opens on.
    void restore_geometry();
    // The panes docked beside the views and shown.
    QList<QDockWidget*> panes_beside_views() const;
    // The panes beside the views made narrower (down to what their content
    // needs) until the views have half the window's width.
    void keep_views_half();
    // The window made to fit the screen it is on (a maximised one is left).
    void fit_on_screen();
    // The docks' and toolbars' places as the last session left them.
    void restore_layout();
    // A saved layout value that cannot be applied: removed from the profile
    // and named in the output pane.
    void drop_layout_value(const char* key);
    void save_layout();
    void build_command_bars();
    // The tips of greyed items whose work another item does name that item.
    void point_to_working_items();
    void note_command_places();
    void update_recent_menu();
    void update_import_menu();
    // The attach types as actions of menu (File menu, tree).
    void fill_attach_menu(QMenu& menu);
    void update_title();
    void refresh_dialog();
    void model_changed();
    void rebuild_display();
    void append_output(const QString& text);
    void user_acted();
    // The folder the file dialogs open in: the model's, else the working folder.
    QString start_folder() const;
    // The folders of the recent files, the most recent first, each once.
    QStringList recent_folders() const;
    // A command's own file request (CFileDialog) in the program's dialog:
    // its filter, title and default extension, in its folder or the
    // model's; several files joined by ";". Nothing when cancelled.
    std::optional<std::string> choose_files(const CFileDialog::Request& request);
    long file_open_dialog();
    long file_save_as_dialog();
    // The output pane, notifications, view commands and file dialogs, as
    // the commands reach them.
    void register_main_window();

    CDocumentKT_VORN& m_document;
    std::vector<CViewKT_VORN*> m_views;
    record_tree_view* m_tree;
    property_grid* m_grid;
    QTreeWidget* m_info;
    QStackedWidget* m_pane;
    QMenu* m_view_menu = nullptr;
    QAction* m_display_action = nullptr;
    progress_panels* m_progress_panels = nullptr;
    QMenu* m_camera_menu = nullptr;
    CViewKT_VORN* m_active_view = nullptr;
    QPlainTextEdit* m_output;
    CSimulateWnd* m_simulate;
    CRecentFileList m_recent;
    QMenu* m_file_menu = nullptr;
    QMenu* m_help_menu = nullptr;
    QMenu* m_import_menu = nullptr;
    QMenu* m_attach_menu = nullptr;
    QAction* m_recent_separator = nullptr;
    QAction* m_exit_action = nullptr;
    QAction* m_undo_action = nullptr;
    std::vector<QAction*> m_recent_actions;
    std::vector<QMenu*> m_module_menus;
    // The code names the menu items run and their places in the menus,
    // longest name first (in_user_words).
    std::vector<std::pair<std::string, std::string>> m_command_places;
    bool m_layout_restored = false;
    int m_pane_width_before_dialog = 0;  // the property pane's width before a dialog took it
    std::vector<QToolBar*> m_toolbars;
    std::function<bool()> m_model_busy;
    std::atomic<bool> m_redraw_pending{false};
    bool m_redraw_after_run = false;
};
