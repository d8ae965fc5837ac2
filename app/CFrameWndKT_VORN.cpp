#include "CFrameWndKT_VORN.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QResizeEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QMimeData>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QtEndian>
#include <QSplitter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cctype>
#include <memory>
#include <unordered_set>

#include "CCmd.h"
#include "CFileDialog.h"
#include "CCmd3_Not_Available.h"
#include "CHit.h"
#include "CKT_Floor.h"
#include "CKT_Joint.h"
#include "CKT_Member.h"
#include "KTUI_selection.h"
#include "KTUI_views.h"
#include "KTUI_profile.h"
#include "KTUI_profile_path.h"
#include "KTUI_command_input.h"
#include "display_pick.h"
#include "record_properties.h"
#include "string_helpers.h"
#include "CDocumentKT_VORN.h"
#include "CKTUI_Manager.h"
#include "CRecord.h"
#include "CSimulateWnd.h"
#include "command_timers.h"
#include "progress_panels.h"
#include "KTUI_draw_record.h"
#include "CViewKT_VORN.h"
#include "MessageService.h"
#include "app_startup.h"
#include "gui_messages.h"
#include "property_grid.h"
#include "record_rules_guard.h"
#include "record_tree_view.h"

namespace {

// Where the window's geometry and dock layout are kept in the profile.
constexpr const char* kLayoutSection = "MainFrame";
// The view presets of the four views, in the frame's view order.
const char* const kViewStyles[] = {"view.XOY", "view.ISO", "view.XOZ", "view.YOZ"};

QString qs(const CString& s) { return QString::fromUtf8(s.GetString()); }

// "VORN_TALM (*.TALM *.talm)": the extension in both cases, since file
// names on this system tell them apart.
QString name_filter(const vorn::startup::file_type& t) {
    const QString ext = qs(t.extension);
    return QStringLiteral("%1 (*.%2 *.%3)").arg(qs(t.label), ext.toUpper(), ext.toLower());
}

// Whether the file is a model file, binary or text, by its first bytes:
// a script of talm's carries the same extension.
bool is_model_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray head = file.read(64);
    if (head.startsWith("\xEF\xBB\xBF")) head.remove(0, 3);
    head = head.trimmed();
    return head.startsWith("[VORN_TALM.binary]:") || head.startsWith("$VORN_TALM");
}

// The file dialogs' list without the files that carry the model file's
// extension but are no model file (talm's scripts): a model type's filter
// lists model files only.
class model_files_only : public QSortFilterProxyModel {
public:
    model_files_only(const CString& extension, QObject* parent)
        : QSortFilterProxyModel(parent), m_extension(QString::fromUtf8(extension.GetString())) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files || m_extension.isEmpty()) return true;
        const QModelIndex index = files->index(row, 0, parent);
        if (files->isDir(index)) return true;
        const QString path = files->filePath(index);
        if (QFileInfo(path).suffix().compare(m_extension, Qt::CaseInsensitive) != 0) return true;
        auto known = m_seen.find(path);
        if (known == m_seen.end()) known = m_seen.insert(path, is_model_file(path));
        return known.value();
    }

private:
    QString m_extension;
    mutable QHash<QString, bool> m_seen;
};

// The dialog lists model files only under the model's extension (Qt's own
// dialog: a native one takes no list model).
void list_model_files_only(QFileDialog& dialog) {
    CKTUI_FileType model;
    const CKTUI_Manager* ui = CKTUI_Manager::get();
    if (!(ui->model_file_type(model, false) || ui->model_file_type(model, true)) || model.mo_Extensions.empty()) return;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setProxyModel(new model_files_only(model.mo_Extensions.front(), &dialog));
}

// An MFC filter ("RC Beam Input(*beam*.txt)|*beam*.txt|All|*.*||") as the
// Qt dialog's filters: "RC Beam Input (*beam*.txt)", "All (*.*)".
QStringList qt_filters(const std::string& mfc) {
    QStringList filters;
    const QStringList parts = QString::fromStdString(mfc).split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString caption = parts[i].trimmed();
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')).simplified();
        if (patterns.isEmpty()) continue;
        // The patterns the caption names already are the ones given.
        if (const qsizetype open = caption.lastIndexOf(QLatin1Char('(')); open > 0 && caption.endsWith(QLatin1Char(')')))
            caption = caption.left(open).trimmed();
        filters << QStringLiteral("%1 (%2)").arg(caption.isEmpty() ? patterns : caption, patterns);
    }
    return filters;
}

// A declared type as a row of the file dialogs: its first extension, and
// for an open type the flag the profile's open rows carry.
vorn::startup::file_type as_row(const CKTUI_FileType& t, bool save) {
    return {t.mo_Description, t.mo_Extensions.empty() ? CString() : t.mo_Extensions.front(),
            save ? t.mo_SaveCommand : t.mo_OpenCommand, save ? t.mo_SaveOptions : CString("1")};
}

// The declared import that the command opens; false for the model file and
// for commands no module declared.
bool declared_import(const CString& command, CKTUI_FileType& type) {
    for (const CKTUI_FileType& t : CKTUI_Manager::get()->file_types())
        if (t.is_import() && t.mo_OpenCommand.CompareNoCase(command) == 0) {
            type = t;
            return true;
        }
    return false;
}

// A declared import lists every extension it reads; a profile row its one.
QString open_filter(const vorn::startup::file_type& t) {
    CKTUI_FileType declared;
    if (declared_import(t.command, declared)) return qs(declared.filter());
    return name_filter(t);
}

// Whether the file's name ends in the extension (any case).
bool has_extension(const QString& path, const CString& extension) {
    return !extension.IsEmpty() && QFileInfo(path).suffix().compare(qs(extension), Qt::CaseInsensitive) == 0;
}

// Whether a type of the open dialog reads the file by its extension: the
// row's extension, or one the command's declared type lists.
bool reads_extension(const vorn::startup::file_type& t, const QString& path) {
    if (has_extension(path, t.extension)) return true;
    for (const CKTUI_FileType& d : CKTUI_Manager::get()->file_types())
        if (d.opens() && d.mo_OpenCommand.CompareNoCase(t.command) == 0 &&
            d.has_extension_of(path.toUtf8().constData()))
            return true;
    return false;
}

// Whether the command opens the program's model file, which then becomes
// the document's file.
bool opens_model_file(const CString& command) {
    CKTUI_FileType model;
    return CKTUI_Manager::get()->model_file_type(model) && model.mo_OpenCommand.CompareNoCase(command) == 0;
}

std::vector<vorn::startup::file_type> types_of(const char* section,
                                               const std::vector<vorn::startup::file_type_text>& built_in,
                                               bool save) {
    std::vector<vorn::startup::file_type> types = vorn::startup::read_file_types(section);
    if (!types.empty()) return types;
    // Rows not written yet (before the first start completed): the program's own.
    for (const auto& row : built_in) {
        auto t = save ? vorn::startup::parse_file_save_row(row.text) : vorn::startup::parse_file_open_row(row.text);
        if (t) types.push_back(*t);
    }
    return types;
}

// The standard views of the View menu: caption, preset, shortcut.
struct standard_view {
    const char* caption;
    const char* preset;
    Qt::Key key;
};
const standard_view kStandardViews[] = {
    {"平面 (XOY)", "view.XOY", Qt::Key_1},
    {"前視 (XOZ)", "view.XOZ", Qt::Key_2},
    {"側視 (YOZ)", "view.YOZ", Qt::Key_3},
    {"等角 (ISO)", "view.ISO", Qt::Key_4},
};

// The menu bar's titles of the modules whose menu name is a name of the
// code; any other menu name is its own title.
struct menu_title {
    const char* menu_name;
    const char* caption;
};
const menu_title kMenuTitles[] = {
    {"Structure", "結構"},
    {"Beam_RC", "RC梁"},
    {"Column_RC", "RC柱"},
    {"PlaneDrawing_Menu", "平面圖/構架圖"},
    {"UShear", "層剪力"},
    {"Simulate", "歷時分析"},
    {"Material_RC", "材料數量"},
    {"Material", "鋼構數量"},
    {"Wall_RC", "RC牆"},
    {"Code", "規範"},
};

}  // namespace

QString CFrameWndKT_VORN::menu_caption(const CString& menu_name) {
    for (const menu_title& t : kMenuTitles)
        if (menu_name.CompareNoCase(t.menu_name) == 0) return QString::fromUtf8(t.caption);
    return qs(menu_name);
}

QString CFrameWndKT_VORN::unavailable_reason(const char* command) {
    const CString name = CDocumentKT_VORN::command_name(command);
    if (!CDocumentKT_VORN::command_available(name))
        return QString::fromStdString(vorn_format("%s: 沒有載入 (提供它的模組不在)", name.GetString()));
    // A registered name runs its class; a class name runs itself.
    const CKTUI_CmdInfo* info = CKTUI_Manager::get()->find_command(name);
    const CString cls = info ? info->mo_Class : name;
    if (!CRuntimeClass::FromName(cls))
        return QString::fromStdString(vorn_format("%s: 沒有載入 (提供它的模組不在)", cls.GetString()));
    if (CCmd3_Not_Available::stands_in(cls))
        return QString::fromStdString(vorn_format("%s: 此版本未提供 (not available in this build)", cls.GetString()));
    return {};
}

CFrameWndKT_VORN::CFrameWndKT_VORN(CDocumentKT_VORN& document, bool with_views, QWidget* parent)
    : QMainWindow(parent),
      m_document(document),
      m_tree(new record_tree_view),
      m_grid(new property_grid),
      m_info(new QTreeWidget),
      m_pane(new QStackedWidget),
      m_output(new QPlainTextEdit),
      m_simulate(new CSimulateWnd(this)),
      m_recent(vorn::startup::kRecentFilesSection, vorn::startup::kRecentFileCount) {
    resize(1280, 860);
    fit_on_screen();
    m_simulate->hide();

    if (with_views) {
        auto* rows = new QSplitter(Qt::Vertical, this);
        QSplitter* row = nullptr;
        for (size_t i = 0; i < std::size(kViewStyles); ++i) {
            if (i % 2 == 0) row = new QSplitter(Qt::Horizontal, rows);
            auto* view = new CViewKT_VORN(row);
            view->view_style1_set(kViewStyles[i]);
            connect(view, &CViewKT_VORN::command_event, this, &CFrameWndKT_VORN::user_acted);
            connect(view, &CViewKT_VORN::activated, this, [this, view] {
                m_active_view = view;
                KTUI_set_active_view(view->model_view());
            });
            m_views.push_back(view);
        }
        // A small window never folds a view away for good.
        rows->setChildrenCollapsible(false);
        for (QSplitter* r : rows->findChildren<QSplitter*>()) r->setChildrenCollapsible(false);
        m_active_view = m_views[1];
        // The commands reach the views through the UI manager, the active
        // view's options in force while they run.
        std::vector<KTUI_View*> model_views;
        for (CViewKT_VORN* v : m_views) model_views.push_back(v->model_view());
        KTUI_install_views(model_views, m_active_view->model_view());
        setCentralWidget(rows);
    } else {
        setCentralWidget(new QWidget(this));
    }

    setAcceptDrops(true);
    m_info->setColumnCount(2);
    m_info->setHeaderLabels({QStringLiteral("屬性"), QStringLiteral("值")});
    m_info->setRootIsDecorated(false);
    m_info->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pane->addWidget(m_grid);
    m_pane->addWidget(m_info);

    auto dock = [this](const QString& title, QWidget* content, Qt::DockWidgetArea area) {
        auto* d = new QDockWidget(title, this);
        d->setObjectName(title);
        d->setWidget(content);
        addDockWidget(area, d);
    };
    dock(QStringLiteral("模型"), m_tree, Qt::LeftDockWidgetArea);
    dock(QStringLiteral("屬性"), m_pane, Qt::RightDockWidgetArea);
    m_output->setReadOnly(true);
    m_output->setMaximumBlockCount(20000);
    dock(QStringLiteral("輸出"), m_output, Qt::BottomDockWidgetArea);

    connect(m_tree, &record_tree_view::command_ran, this, [this](bool record_changed) {
        if (record_changed) m_document.SetModifiedFlag(true);
        user_acted();
    });
    // A dialog's rows made anew may ask for another width: once the panes
    // are laid out again, the views get their half.
    connect(m_grid, &property_grid::rebuilt, this,
            [this] { QTimer::singleShot(0, this, [this] { keep_views_half(); }); });
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CFrameWndKT_VORN::selection_changed);
    for (CViewKT_VORN* view : m_views)
        connect(view, &CViewKT_VORN::clicked, this,
                [this, view](const view_point& at, bool add) { select_at(*view, at, add); });
    connect(m_tree, &record_tree_view::redraw_requested, this, &CFrameWndKT_VORN::redraw);
    // The building's node reads analysis results into the model, as the File menu does.
    m_tree->extend_context_menu = [this](CRecord* record, QMenu& menu) {
        if (!record || record != m_document.get_database()) return;
        QMenu* attach = menu.addMenu(QStringLiteral("讀入分析結果"));
        fill_attach_menu(*attach);
        attach->menuAction()->setEnabled(!attach->isEmpty());
    };
    connect(m_grid, &property_grid::acted, this, &CFrameWndKT_VORN::user_acted);
    m_grid->start_folder = [this] { return start_folder(); };
    // Escape in the dialog's pane takes back what the command holds and ends
    // it, as in a view.
    connect(m_grid, &property_grid::escape_pressed, this, [this] {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        if (!ui->active_command() || ui->command_code_running()) return;
        ui->abort_command(ui->active_command());
        user_acted();
    });

    m_document.on_model_changed = [this] { model_changed(); };
    m_document.on_title_changed = [this] { update_title(); };
    m_document.file_operation = [this](const CString& what, const std::function<bool()>& run) {
        return busy_file_operation(qs(what), run);
    };
    m_document.on_file_used = [this](const CString& path) {
        m_recent.Add(path);
        m_recent.WriteList();
        update_recent_menu();
    };

    register_main_window();

    m_recent.ReadList();
    build_file_menu();
    build_edit_menu();
    build_view_menu();
    build_help_menu();
    // The window's size, place, docks and toolbars as the last session left
    // them are restored once, when the modules' toolbars exist
    // (process_message): a layout restored before them leaves them out, and
    // one restored again after they were made anew refers to the toolbars
    // deleted with them.
    update_title();
    if (m_document.get_database()) model_changed();
}

CFrameWndKT_VORN::~CFrameWndKT_VORN() {
    // Without a window the commands go back to the headless behaviour.
    CKTUI_Manager::get()->set_main_window({});
    CFileDialog::set_handler(nullptr);
    KTUI_set_record_drawer({});
    if (!m_views.empty()) KTUI_install_views({}, nullptr);
    m_document.on_model_changed = nullptr;
    m_document.on_title_changed = nullptr;
    m_document.on_file_used = nullptr;
    m_document.file_operation = nullptr;
}

void CFrameWndKT_VORN::register_main_window() {
    KTUI_main_window window;
    // The commands' lines name the menu item, never the command's name.
    window.output = [this](const std::string& text) {
        if (!vorn::gui::on_gui_thread()) {
            QMetaObject::invokeMethod(
                this, [this, text] { append_output(QString::fromStdString(in_user_words(text))); },
                Qt::QueuedConnection);
            return;
        }
        append_output(QString::fromStdString(in_user_words(text)));
    };
    window.notify = [this](const KTUI_Notification& n) {
        if (vorn::gui::on_gui_thread()) {
            kt_notify(n.wparam, n.lparam);
            return;
        }
        QMetaObject::invokeMethod(this, [this, n] { kt_notify(n.wparam, n.lparam); }, Qt::QueuedConnection);
    };
    window.redraw = [this] {
        redraw();
        return 1L;
    };
    window.zoom_all = [this] {
        if (!vorn::gui::on_gui_thread()) return 0L;
        zoom_all();
        return 1L;
    };
    window.view_adjust = [this](const CString& args, const std::vector<CObject*>& objects) {
        if (!vorn::gui::on_gui_thread()) return 0L;
        return view_adjust(args, objects);
    };
    window.open_dialog = [this] { return file_open_dialog(); };
    window.save_as_dialog = [this] { return file_save_as_dialog(); };
    CKTUI_Manager::get()->set_main_window(std::move(window));
    // The files the commands ask for themselves are chosen in the program's
    // file dialog, on the GUI thread.
    CFileDialog::set_handler([this](const CFileDialog::Request& request) {
        std::optional<std::string> chosen;
        vorn::gui::run_on_gui_thread([&] { chosen = choose_files(request); });
        return chosen;
    });
    // The commands' timers (an animation's steps) live with the window.
    new command_timers(this);
    // Their progress panels (the construction simulation's) too.
    m_progress_panels = new progress_panels(this);
    // A command that shows records one by one draws each over the views.
    KTUI_set_record_drawer([this](CObject* object) {
        auto* record = dynamic_cast<CRecord*>(object);
        if (!record || !vorn::gui::on_gui_thread()) return;
        for (CViewKT_VORN* view : m_views) view->draw_over(record);
    });
}

// ---- menus and toolbars --------------------------------------------------------

void CFrameWndKT_VORN::build_file_menu() {
    m_file_menu = menuBar()->addMenu(QStringLiteral("檔案(&F)"));
    QAction* a = m_file_menu->addAction(QStringLiteral("&N開新檔"), this, &CFrameWndKT_VORN::file_new);
    a->setShortcut(QKeySequence::New);
    a = m_file_menu->addAction(QStringLiteral("&O開舊檔..."), this, [] { call_UIM_CMD(KTUI_CMD_FILE_OPEN_DIALOG); });
    a->setShortcut(QKeySequence::Open);
    a = m_file_menu->addAction(QStringLiteral("&S存檔"), this, [this] { m_document.DoFileSave(); });
    a->setShortcut(QKeySequence::Save);
    m_file_menu->addAction(QStringLiteral("&A另存新檔..."), this, [this] { m_document.DoSave(""); });

    // Importing another program's model: the imports the loaded modules
    // declare.
    m_import_menu = m_file_menu->addMenu(QStringLiteral("匯入(&I)"));
    // The analysis results read into the open model.
    m_attach_menu = m_file_menu->addMenu(QStringLiteral("讀入分析結果(&R)"));
    connect(m_file_menu, &QMenu::aboutToShow, this, &CFrameWndKT_VORN::update_import_menu);
    update_import_menu();

    m_recent_separator = m_file_menu->addSeparator();
    m_exit_action = m_file_menu->addAction(QStringLiteral("&x離開"), this, &QWidget::close);
    update_recent_menu();
}

void CFrameWndKT_VORN::build_help_menu() {
    m_help_menu = menuBar()->addMenu(QStringLiteral("說明(&H)"));
    QAction* a = m_help_menu->addAction(QStringLiteral("VORN_TALM 說明"), this, &CFrameWndKT_VORN::show_manual);
    a->setShortcut(QKeySequence(Qt::Key_F1));
    a->setShortcutContext(Qt::ApplicationShortcut);
    m_help_menu->addAction(QStringLiteral("關於 VORN_TALM"), this,
                           [] { AfxMessageBox(about_text().toUtf8().constData(), MB_OK | MB_ICONINFORMATION); });
}

QString CFrameWndKT_VORN::manual_path() {
    const QString bin = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {bin + QStringLiteral("/../share/doc/VORN_TALM/manual/README.md"),
                                     bin + QStringLiteral("/../../docs/manual/README.md")}) {
        const QFileInfo file(candidate);
        if (file.isFile()) return file.canonicalFilePath();
    }
    return QString();
}

QString CFrameWndKT_VORN::about_text() {
    return QStringLiteral("VORN_TALM %1\n鋼筋混凝土建築之配筋設計與繪圖 (土木401-100 / ACI 318-11, kgf-cm)\n使用手冊: %2")
        .arg(QStringLiteral(VORN_TALM_VERSION),
             manual_path().isEmpty() ? QStringLiteral("docs/manual (原始碼)") : manual_path());
}

void CFrameWndKT_VORN::show_manual() {
    const QString path = manual_path();
    if (path.isEmpty()) {
        AfxMessageBox("NG: 找不到使用手冊 (share/doc/VORN_TALM/manual, docs/manual)", MB_OK | MB_ICONWARNING);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        AfxMessageBox(("NG: 無法開啟使用手冊: " + path.toStdString()).c_str(), MB_OK | MB_ICONWARNING);
}

void CFrameWndKT_VORN::build_edit_menu() {
    // Undo belongs to the running command (its own steps: picks, a file read,
    // values applied); without one there is nothing to undo.
    QMenu* edit = menuBar()->addMenu(QStringLiteral("編輯(&E)"));
    m_undo_action = edit->addAction(QStringLiteral("&U復原"), this, &CFrameWndKT_VORN::undo);
    m_undo_action->setShortcuts({QKeySequence::Undo, QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    edit->setToolTipsVisible(true);
    connect(edit, &QMenu::aboutToShow, this, &CFrameWndKT_VORN::update_undo_action);
    update_undo_action();
}

void CFrameWndKT_VORN::update_undo_action() {
    if (!m_undo_action) return;
    CCmd* cmd = CKTUI_Manager::get()->active_command();
    m_undo_action->setEnabled(cmd != nullptr);
    m_undo_action->setToolTip(cmd ? QStringLiteral("復原 %1 的上一步").arg(qs(cmd->inq_caption()))
                                  : QStringLiteral("沒有執行中的指令: 復原只作用於執行中指令自己的步驟"));
}

long CFrameWndKT_VORN::undo() {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    CCmd* cmd = ui->active_command();
    long undone = 0;
    if (cmd && !ui->command_code_running()) {
        KTUI_command_input(cmd);
        undone = ui->run_guarded("UNDO", [cmd] { return cmd->UNDO(); });
    }
    if (undone <= 0) {
        QApplication::beep();
        append_output(QStringLiteral("沒有可復原的步驟\n"));
    } else {
        redraw();
    }
    user_acted();
    return undone > 0 ? undone : 0;
}

void CFrameWndKT_VORN::update_import_menu() {
    m_import_menu->clear();
    for (const CKTUI_FileType& t : import_types()) {
        m_import_menu->addAction(qs(t.import_caption()), this, [this, t] {
            if (!m_document.SaveModified()) return;
            const QString filter = qs(t.filter(t.mo_Short.IsEmpty() ? nullptr : t.mo_Short.GetString()));
            const QString path = QFileDialog::getOpenFileName(this, QString(), start_folder(), filter);
            if (!path.isEmpty()) open_file_as(path, as_row(t, false));
        });
    }
    m_import_menu->menuAction()->setVisible(!m_import_menu->isEmpty());
    m_attach_menu->clear();
    fill_attach_menu(*m_attach_menu);
    m_attach_menu->menuAction()->setVisible(!m_attach_menu->isEmpty());
}

void CFrameWndKT_VORN::fill_attach_menu(QMenu& menu) {
    for (const CKTUI_FileType& t : attach_types()) {
        // After the menu has closed: the read shows its progress and its boxes.
        menu.addAction(qs(t.import_caption()), this, [this, t] {
            QMetaObject::invokeMethod(this, [this, t] { attach_dialog(t); }, Qt::QueuedConnection);
        });
    }
}

void CFrameWndKT_VORN::attach_dialog(const CKTUI_FileType& type) {
    if (m_model_busy && m_model_busy()) return;
    const QString filter = qs(type.filter(type.mo_Short.IsEmpty() ? nullptr : type.mo_Short.GetString()));
    const QString path = QFileDialog::getOpenFileName(this, qs(type.mo_Description), start_folder(), filter);
    if (!path.isEmpty()) attach_file(path, type.mo_OpenCommand);
}

bool CFrameWndKT_VORN::attach_file(const QString& path, const CString& command) {
    CString reason;
    const bool ok = busy_file_operation(QStringLiteral("讀入 %1").arg(path), [&] {
        return m_document.run_file_command(command, "", path.toUtf8().constData(), reason) != FALSE;
    });
    if (!ok) {
        AfxMessageBox(vorn_format("NG: 無法讀入 %s\n%s", path.toUtf8().constData(), reason.GetString()).c_str(),
                      MB_OK | MB_ICONERROR);
        // A refused read leaves the model as it was; the tree and views may
        // still have been told of a change.
        redraw();
        return false;
    }
    m_document.note_command_changes();
    m_document.SetModifiedFlag(true);
    m_tree->rebuild_if_stale();
    redraw();
    refresh_dialog();
    return true;
}

void CFrameWndKT_VORN::update_recent_menu() {
    for (QAction* a : m_recent_actions) {
        m_file_menu->removeAction(a);
        a->deleteLater();
    }
    m_recent_actions.clear();
    for (int i = 0; i < m_recent.GetCount(); ++i) {
        const QString path = qs(m_recent[i]);
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), m_file_menu);
        connect(a, &QAction::triggered, this, [this, path] {
            if (!m_document.SaveModified()) return;
            if (open_file(path)) return;
            // A file that cannot be opened leaves the list.
            for (int k = 0; k < m_recent.GetCount(); ++k) {
                if (qs(m_recent[k]) != path) continue;
                m_recent.Remove(k);
                m_recent.WriteList();
                break;
            }
            update_recent_menu();
        });
        m_file_menu->insertAction(m_exit_action, a);
        m_recent_actions.push_back(a);
    }
    if (!m_recent_actions.empty()) m_file_menu->insertSeparator(m_exit_action);
}

long CFrameWndKT_VORN::process_message(CKTUI_Messenger& msg) {
    if (msg.ml_Code != 1) return 0;
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->setup_members();
    // Context menus name some commands by a name no module registers (the
    // RC column's "單柱設計" starts the design of picked columns as
    // "Design_ColumnRC"): the modules declare these aliases with their menu
    // entries, and they are registered wherever the class is loaded.
    for (const CKTUI_MenuEntry& e : ui->menu_entries()) {
        if (e.mo_Alias.IsEmpty() || ui->find_command(e.mo_Alias)) continue;
        if (CDocumentKT_VORN::command_available(e.mo_Command))
            ui->add_command(nullptr, e.mo_Alias, 0, e.mo_Command, e.mo_Caption, "");
    }
    build_command_bars();
    // The saved layout names the modules' toolbars too; it is restored once,
    // at the first start-up message (a later one only makes the bars anew).
    if (!m_layout_restored) {
        m_layout_restored = true;
        restore_geometry();
        restore_layout();
        keep_views_half();
    }
    update_import_menu();
    return 1;
}

void CFrameWndKT_VORN::build_command_bars() {
    for (QMenu* m : m_module_menus) menuBar()->removeAction(m->menuAction());
    qDeleteAll(m_module_menus);
    m_module_menus.clear();
    for (QToolBar* t : m_toolbars) removeToolBar(t);
    qDeleteAll(m_toolbars);
    m_toolbars.clear();

    CKTUI_Manager* ui = CKTUI_Manager::get();
    const std::vector<CKTUI_CmdInfo> commands = ui->registered_commands();
    const std::vector<CKTUI_MenuEntry> entries = ui->menu_entries();
    // A registered command shows the caption a module's menu entry gives
    // it, else its text; its name only where neither is given.
    auto caption = [&entries](const CKTUI_CmdInfo& c) {
        for (const CKTUI_MenuEntry& e : entries)
            if (e.mo_Command.CompareNoCase(c.mo_Name) == 0) return qs(e.mo_Caption);
        return qs(c.mo_Text.IsEmpty() ? c.mo_Name : c.mo_Text);
    };
    // An item whose command this build lacks is greyed, the reason its tip.
    // The item knows its command's name (the tests find items by it).
    auto honest = [](QAction* a, const CString& command) {
        a->setData(qs(command));
        const QString reason = unavailable_reason(command);
        a->setEnabled(reason.isEmpty());
        a->setToolTip(reason.isEmpty() ? a->text() : reason);
        a->setStatusTip(reason);
    };
    auto add_item = [this, &honest](QMenu* menu, const QString& text, const CString& name) {
        QAction* a = menu->addAction(text, this, [this, name] { run_user_command(name); });
        honest(a, name);
    };
    for (CKTUI_Member* member : ui->members()) {
        if (!member->get_menu_name().IsEmpty()) {
            auto* menu = new QMenu(menu_caption(member->get_menu_name()), this);
            menu->setObjectName(qs(member->get_menu_name()));
            menu->setToolTipsVisible(true);
            // The registered commands that no entry of the module places,
            // in index order; then the module's entries in their order: its
            // registered commands, commands started by class name (such as
            // the whole-building design runs and the checks), and the
            // headings of its sections (an entry without a command).
            auto placed = [&](const CString& name) {
                for (const CKTUI_MenuEntry& e : entries)
                    if (e.mo_Module == member->get_name() && e.mo_Command.CompareNoCase(name) == 0) return true;
                return false;
            };
            // A command registered under its class name (typed so in
            // scripts) is in the menu only where an entry places it.
            for (const CKTUI_CmdInfo& c : commands)
                if (c.mo_Module == member->get_name() && !placed(c.mo_Name) && c.mo_Name.CompareNoCase(c.mo_Class) != 0)
                    add_item(menu, caption(c), c.mo_Name);
            for (const CKTUI_MenuEntry& e : entries) {
                if (e.mo_Module != member->get_name()) continue;
                if (e.mo_Command.IsEmpty())
                    menu->addSection(qs(e.mo_Caption));
                else
                    add_item(menu, qs(e.mo_Caption), e.mo_Command);
            }
            // The modules' menus go before 說明, which stays last.
            menuBar()->insertMenu(m_help_menu ? m_help_menu->menuAction() : nullptr, menu);
            m_module_menus.push_back(menu);
        }
        for (const CVORN_ToolBar& bar : member->get_toolbars()) {
            // A bar named by a name of the code ("Display") is titled by its
            // module's menu; the saved layout knows it by its name.
            static const QRegularExpression ascii_name(QStringLiteral("^[A-Za-z0-9_. ]*$"));
            const QString title = ascii_name.match(qs(bar.mo_Name)).hasMatch()
                                      ? menu_caption(member->get_menu_name()) + QStringLiteral(" 工具列")
                                      : qs(bar.mo_Name);
            auto* toolbar = new QToolBar(title, this);
            toolbar->setObjectName(qs(member->get_name() + "." + bar.mo_Name));
            for (long id : bar.mo_CmdIDs) {
                if (id == 0) {
                    toolbar->addSeparator();
                    continue;
                }
                for (const CKTUI_CmdInfo& c : commands) {
                    if (c.ml_ID != id) continue;
                    const CString name = c.mo_Name;
                    QAction* a = toolbar->addAction(caption(c), this, [this, name] { run_user_command(name); });
                    honest(a, name);
                    break;
                }
            }
            addToolBar(toolbar);
            m_toolbars.push_back(toolbar);
        }
    }
    point_to_working_items();
    note_command_places();
}

void CFrameWndKT_VORN::note_command_places() {
    m_command_places.clear();
    // A name of the code: letters, digits, "_" and ".", with a "_" or "."
    // or a capital inside ("Assign_BeamGroup", "CCmd3_Check_BC_Shear").
    const QRegularExpression code_name(QStringLiteral("^[A-Za-z][A-Za-z0-9_.]*([_.]|[a-z][A-Z])[A-Za-z0-9_.]*$"));
    auto note = [&](const CString& name, const std::string& place) {
        if (name.IsEmpty() || !code_name.match(qs(name)).hasMatch()) return;
        for (const auto& [known, where] : m_command_places)
            if (known == name.str()) return;
        m_command_places.emplace_back(name.str(), place);
    };
    for (QMenu* menu : m_module_menus)
        for (QAction* a : menu->actions()) {
            if (a->data().isNull() || a->text().isEmpty()) continue;
            const QString place = QStringLiteral("%1 › %2").arg(QString(menu->title()).remove(QLatin1Char('&')),
                                                                 QString(a->text()).remove(QLatin1Char('&')));
            const CString name = CDocumentKT_VORN::command_name(a->data().toString().toUtf8().constData());
            const CKTUI_CmdInfo* info = CKTUI_Manager::get()->find_command(name);
            note(name, place.toStdString());
            if (info) note(info->mo_Class, place.toStdString());
        }
    // The file commands, by the File menu's items.
    for (const CKTUI_FileType& t : attach_types())
        note(t.mo_OpenCommand, QStringLiteral("檔案 › 讀入分析結果 › %1").arg(qs(t.import_caption())).toStdString());
    for (const CKTUI_FileType& t : import_types())
        note(t.mo_OpenCommand, QStringLiteral("檔案 › 匯入 › %1").arg(qs(t.import_caption())).toStdString());
    for (const CKTUI_FileType& t : CKTUI_Manager::get()->file_types()) {
        note(t.mo_OpenCommand, QStringLiteral("檔案 › 開舊檔").toStdString());
        note(t.mo_SaveCommand, QStringLiteral("檔案 › 另存新檔").toStdString());
    }
    // The View menu's display options.
    {
        const CString name = CDocumentKT_VORN::command_name("DispOpt");
        const std::string place = QStringLiteral("檢視 › 顯示選項").toStdString();
        note(name, place);
        if (const CKTUI_CmdInfo* info = CKTUI_Manager::get()->find_command(name)) note(info->mo_Class, place);
    }
    std::stable_sort(m_command_places.begin(), m_command_places.end(),
                     [](const auto& l, const auto& r) { return l.first.size() > r.first.size(); });
}

std::string CFrameWndKT_VORN::in_user_words(const std::string& text) const {
    auto part_of_name = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    };
    std::string out = text;
    for (const auto& [name, place] : m_command_places) {
        for (size_t at = out.find(name); at != std::string::npos; at = out.find(name, at)) {
            const size_t end = at + name.size();
            // Only the whole name: not a part of a longer one.
            if ((at > 0 && part_of_name(out[at - 1])) || (end < out.size() && part_of_name(out[end]))) {
                at = end;
                continue;
            }
            out.replace(at, name.size(), place);
            at += place.size();
        }
    }
    return out;
}

void CFrameWndKT_VORN::point_to_working_items() {
    // A greyed item whose work another item of the menus does names that
    // item (its menu and caption) in its tip.
    auto class_of = [](const QString& command) {
        const CString name = CDocumentKT_VORN::command_name(command.toUtf8().constData());
        const CKTUI_CmdInfo* info = CKTUI_Manager::get()->find_command(name);
        return info ? info->mo_Class : name;
    };
    auto item_for = [this, &class_of](const QString& command, QMenu*& in) -> QAction* {
        const CString wanted = class_of(command);
        for (QMenu* m : m_module_menus)
            for (QAction* a : m->actions())
                if (a->isEnabled() && !a->data().isNull() && class_of(a->data().toString()).CompareNoCase(wanted) == 0) {
                    in = m;
                    return a;
                }
        return nullptr;
    };
    for (QMenu* menu : m_module_menus)
        for (QAction* a : menu->actions()) {
            if (a->isEnabled() || a->data().isNull()) continue;
            const std::string instead = CCmd3_Not_Available::instead(class_of(a->data().toString()).GetString());
            if (instead.empty()) continue;
            QMenu* where = nullptr;
            const QAction* working = item_for(QString::fromStdString(instead), where);
            if (!working) continue;
            const QString tip = QStringLiteral("%1\n請改用「%2 › %3」")
                                    .arg(a->toolTip(), QString(where->title()).remove(QLatin1Char('&')),
                                         QString(working->text()).remove(QLatin1Char('&')));
            a->setToolTip(tip);
            a->setStatusTip(tip);
        }
}

// ---- commands --------------------------------------------------------------------

long CFrameWndKT_VORN::run_user_command(const char* text) {
    const CString name = CDocumentKT_VORN::command_name(text);
    if (!CDocumentKT_VORN::command_available(name)) {
        const std::string missing = vorn_format("NG: 指令 \"%s\" 沒有載入 (提供它的模組不在)", name.GetString());
        AfxMessageBox(missing.c_str(), MB_OK | MB_ICONWARNING);
        return KTUI_CMD_FAILED;
    }
    CKTUI_Manager* ui = CKTUI_Manager::get();
    // A refused command has said why in the output pane; the box shows it
    // too, unless the command showed its own.
    const unsigned long long boxes = vorn::MessageService::get().boxes_shown();
    const long result = ui->call_UIM_CMD(text);
    if (result == KTUI_CMD_FAILED && !ui->last_error().IsEmpty() &&
        vorn::MessageService::get().boxes_shown() == boxes)
        AfxMessageBox(ui->last_error(), MB_OK | MB_ICONWARNING);
    user_acted();
    return result;
}

void CFrameWndKT_VORN::user_acted() {
    // The model changed when a command that says so has ended.
    m_document.note_command_changes();
    refresh_dialog();
}

void CFrameWndKT_VORN::refresh_dialog() {
    update_undo_action();
    CCmd* cmd = CKTUI_Manager::get()->active_command();
    // A dialog that gives no title of its own is titled by its menu caption.
    QString caption;
    if (cmd)
        for (const auto& [name, place] : m_command_places)
            if (name == cmd->GetRuntimeClass()->m_lpszClassName) {
                caption = QString::fromStdString(place).replace(QStringLiteral(" › "), QStringLiteral(" "));
                break;
            }
    m_grid->set_untitled_title(caption);
    m_grid->show_dialog(cmd);
    auto* property_dock = qobject_cast<QDockWidget*>(m_pane->parentWidget());
    // A command's dialog takes the pane; without one it describes the
    // selection, and the pane gives back the room the dialog took.
    if (cmd && cmd->dlg_is_displayed()) {
        if (m_pane->currentWidget() != m_grid && property_dock) m_pane_width_before_dialog = property_dock->width();
        // A pane floating beside a maximised window may stand behind it:
        // a dialog that has just opened there is brought to the front.
        if (m_pane->currentWidget() != m_grid && property_dock && property_dock->isFloating() &&
            property_dock->isVisible()) {
            property_dock->raise();
            property_dock->activateWindow();
        }
        m_pane->setCurrentWidget(m_grid);
        keep_views_half();
        return;
    }
    const bool dialog_left = m_pane->currentWidget() == m_grid;
    show_selection_properties();
    if (dialog_left && property_dock && m_pane_width_before_dialog > 0 && !property_dock->isFloating() &&
        property_dock->isVisible() && property_dock->width() > m_pane_width_before_dialog)
        resizeDocks({property_dock}, {m_pane_width_before_dialog}, Qt::Horizontal);
    m_pane_width_before_dialog = 0;
}

bool CFrameWndKT_VORN::shows_dialog() const { return m_pane->currentWidget() == m_grid; }

// ---- selection -------------------------------------------------------------------

std::vector<CRecord*> CFrameWndKT_VORN::selection() const { return m_tree->selected_records(); }

namespace {

// The serials of the records and of everything below them.
std::unordered_set<unsigned long long> serials_below(std::vector<CRecord*> pending) {
    std::unordered_set<unsigned long long> serials;
    while (!pending.empty()) {
        CRecord* r = pending.back();
        pending.pop_back();
        if (!r || !serials.insert(r->get_serial()).second) continue;
        const long n = r->get_fieldcount();
        for (long i = 0; i < n; ++i)
            if (CRecord* f = r->get_field(i); f && f != r) pending.push_back(f);
    }
    return serials;
}

// Whether the record belongs to the drawings: a drawing controller (the
// beam or column drawings' node), a sheet, a drawing or a drawn part of one.
bool is_drawing_record(CRecord* r) {
    static const CRuntimeClass* const control = CRuntimeClass::FromName("CKT_DrawCtl");
    return r && control && (r->IsKindOf(control) || r->get_ancestor(control));
}

}  // namespace

bool CFrameWndKT_VORN::zoom_to(const std::vector<CRecord*>& records) {
    const std::unordered_set<unsigned long long> serials = serials_below(records);
    bool any = false;
    for (CViewKT_VORN* v : m_views) any = v->zoom_to(serials) || any;
    return any;
}

long CFrameWndKT_VORN::view_adjust(const CString& args, const std::vector<CObject*>& objects) {
    // "6,broker,<class>": each record's broker of that class.
    CString how = args, broker;
    how.Trim();
    if (const int comma = how.Find(','); comma >= 0) {
        CString rest = how.Mid(comma + 1);
        if (const int second = rest.Find(','); second >= 0) {
            CString key = rest.Left(second);
            key.Trim();
            if (key == "broker") {
                broker = rest.Mid(second + 1);
                broker.Trim();
            }
        }
    }
    std::vector<CRecord*> targets;
    for (CObject* o : objects) {
        auto* r = dynamic_cast<CRecord*>(o);
        if (r && !broker.IsEmpty()) r = r->broker_obj(broker);
        if (r && std::find(targets.begin(), targets.end(), r) == targets.end()) targets.push_back(r);
    }
    if (targets.empty()) {
        append_output(QStringLiteral("NG: view.adjust %1: 沒有可前往的對象\n").arg(qs(args)));
        return 0;
    }
    // What is gone to is shown: a hidden father (a drawings' node switched
    // off) is switched on, its other children keep their own flags.
    bool shown = false;
    for (CRecord* t : targets)
        for (CRecord* r = t; r; r = r->get_father())
            if (!r->get_mmVisible()) {
                r->set_visible(1, 0);
                shown = true;
            }
    if (shown) {
        rebuild_display();
        m_tree->redraw_window(nullptr);
    }
    bool first = true;
    for (CRecord* t : targets) {
        m_tree->select_record(t, !first);
        first = false;
    }
    // Records a command has just made are not drawn until the views are
    // drawn again: then once now.
    if (!zoom_to(targets) && !m_views.empty() && !(m_model_busy && m_model_busy())) {
        rebuild_display();
        zoom_to(targets);
    }
    return 1;
}

void CFrameWndKT_VORN::selection_changed() {
    // The views light the selected records and everything drawn below them;
    // the whole model (its root selected) is not lit.
    std::vector<CRecord*> lit = selection();
    std::erase(lit, m_document.get_database());
    const std::unordered_set<unsigned long long> serials = serials_below(lit);
    for (CViewKT_VORN* v : m_views) v->set_highlighted(serials);
    // A sheet or drawing chosen is brought into sight; a member is not (a
    // click in a view selects it where the user looks already).
    if (!lit.empty() && std::all_of(lit.begin(), lit.end(), is_drawing_record)) zoom_to(lit);
    // A story chosen, or a record of one: the views from above label that
    // story. A selection of no story leaves the labelled one as it was.
    for (CRecord* r : selection()) {
        CRecord* story = dynamic_cast<CKT_Floor*>(r) ? r : (r ? r->get_ancestor(RUNTIME_CLASS(CKT_Floor)) : nullptr);
        if (!story) continue;
        for (CViewKT_VORN* v : m_views) v->choose_label_story(story->get_serial());
        break;
    }
    // What a command started without picks of its own takes.
    std::vector<KTUI_selected> chosen;
    for (CRecord* r : selection())
        if (r) chosen.push_back({r, r->get_serial()});
    KTUI_set_selection(std::move(chosen));
    refresh_dialog();
}

void CFrameWndKT_VORN::show_selection_properties() {
    m_info->clear();
    const std::vector<CRecord*> selected = selection();
    if (selected.size() == 1) {
        for (const auto& [caption, value] : record_properties(selected.front()))
            new QTreeWidgetItem(m_info, {caption, value});
        m_info->resizeColumnToContents(0);
    } else if (selected.size() > 1) {
        new QTreeWidgetItem(m_info, {QStringLiteral("選取"), QString::number(selected.size())});
    }
    m_pane->setCurrentWidget(m_info);
}

CRecord* CFrameWndKT_VORN::select_at(CViewKT_VORN& view, const view_point& at, bool add) {
    CRecord* root = m_document.get_database();
    if (!root || (m_model_busy && m_model_busy())) return nullptr;
    std::vector<CHit> hits;
    {
        // Members (beams, columns, braces, walls) and joints.
        record_rules_guard rules(RUNTIME_CLASS(CKT_Member), SELECT_RECORD_PICK, 0);
        CRecord::add_Rule(RUNTIME_CLASS(CKT_Joint), SELECT_RECORD_PICK);
        const std::unique_ptr<display_pick_tester> tester = view.pick_tester(at);
        pick_tester_scope picking(tester.get());
        root->pickx(hits);
    }
    CRecord* picked = hits.empty() ? nullptr : hits.front().mp_Record;
    if (!picked) {
        if (!add) m_tree->clearSelection();
        return nullptr;
    }
    m_tree->select_record(picked, add);
    return picked;
}

void CFrameWndKT_VORN::kt_notify(WPARAM wparam, LPARAM lparam) {
    const unsigned code = KTUI_notify_code(wparam);
    if (code == KTUI_notify_code(KTUI_NOTIFY_END_COMMAND) || code == KTUI_notify_code(KTUI_NOTIFY_DIALOG_CLOSED)) {
        m_document.note_command_changes();
        refresh_dialog();
    } else if (code == KTUI_notify_code(KTUI_NOTIFY_APPLIED)) {
        m_document.SetModifiedFlag(true);
        redraw();
    } else if (code == KTUI_notify_code(KTUI_NOTIFY_HIGHLIGHT)) {
        for (CViewKT_VORN* v : m_views) v->update();
    } else if (code == KTUI_notify_code(KTUI_NOTIFY_IDLE)) {
        // A file command on the progress dialog's worker is the worker's.
        if (CDocumentKT_VORN::command_on_worker()) return;
        CKTUI_Manager* ui = CKTUI_Manager::get();
        if (CCmd* cmd = ui->active_command())
            ui->run_guarded("ON_APP_IDLE", [cmd, lparam] { return cmd->ON_APP_IDLE(static_cast<unsigned>(lparam)); });
    }
}

// ---- the model on screen -----------------------------------------------------------

void CFrameWndKT_VORN::model_changed() {
    m_tree->set_root(m_document.get_database());
    rebuild_display();
    zoom_all();
    refresh_dialog();
}

void CFrameWndKT_VORN::rebuild_display() {
    for (CViewKT_VORN* v : m_views) v->rebuild(m_document.get_database());
}

void CFrameWndKT_VORN::redraw() {
    // Any thread may ask; the views are redrawn once, on the GUI thread.
    if (m_redraw_pending.exchange(true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_redraw_pending = false;
            if (m_model_busy && m_model_busy()) {
                m_redraw_after_run = true;
                return;
            }
            rebuild_display();
        },
        Qt::QueuedConnection);
}

void CFrameWndKT_VORN::zoom_all() {
    for (CViewKT_VORN* v : m_views) v->zoom_all();
}

void CFrameWndKT_VORN::after_run() {
    m_tree->rebuild_if_stale();
    if (m_redraw_after_run) {
        m_redraw_after_run = false;
        redraw();
    }
    refresh_dialog();
}

void CFrameWndKT_VORN::append_output(const QString& text) {
    if (!vorn::gui::on_gui_thread()) {
        QMetaObject::invokeMethod(this, [this, text] { append_output(text); }, Qt::QueuedConnection);
        return;
    }
    m_output->moveCursor(QTextCursor::End);
    m_output->insertPlainText(text);
    m_output->moveCursor(QTextCursor::End);
}

void CFrameWndKT_VORN::update_title() {
    setWindowTitle(QStringLiteral("%1[*] - VORN_TALM").arg(qs(m_document.GetTitle())));
    setWindowModified(m_document.IsModified());
}

// ---- files -----------------------------------------------------------------------

namespace {

// The profile's rows whose command is loaded, then the types the modules
// declared that no row of the profile names (same command and options).
std::vector<vorn::startup::file_type> dialog_types(bool save) {
    std::vector<vorn::startup::file_type> types;
    std::vector<vorn::startup::file_type> rows =
        save ? types_of(vorn::startup::kFileSaveSection, vorn::startup::file_save_rows(), true)
             : types_of(vorn::startup::kFileOpenSection, vorn::startup::file_open_rows(), false);
    for (auto& t : rows)
        if (CDocumentKT_VORN::command_available(t.command)) types.push_back(t);
    for (const CKTUI_FileType& d : CKTUI_Manager::get()->file_types()) {
        if (save ? !d.saves() : !d.opens()) continue;
        const vorn::startup::file_type t = as_row(d, save);
        const bool listed = std::any_of(rows.begin(), rows.end(), [&](const vorn::startup::file_type& r) {
            return r.command.CompareNoCase(t.command) == 0 && (!save || r.options.CompareNoCase(t.options) == 0);
        });
        if (!listed && CDocumentKT_VORN::command_available(t.command)) types.push_back(t);
    }
    return types;
}

}  // namespace

std::vector<vorn::startup::file_type> CFrameWndKT_VORN::open_types() {
    // Only what a loaded module can read is offered.
    return dialog_types(false);
}

std::vector<vorn::startup::file_type> CFrameWndKT_VORN::save_types() { return dialog_types(true); }

std::vector<CKTUI_FileType> CFrameWndKT_VORN::attach_types() {
    std::vector<CKTUI_FileType> types;
    for (const CKTUI_FileType& t : CKTUI_Manager::get()->file_types())
        if (t.attaches() && CDocumentKT_VORN::command_available(t.mo_OpenCommand)) types.push_back(t);
    return types;
}

size_t CFrameWndKT_VORN::open_type_index(const QString& path, const std::vector<vorn::startup::file_type>& types,
                                         size_t chosen) {
    if (chosen < types.size() && reads_extension(types[chosen], path)) return chosen;
    for (size_t i = 0; i < types.size(); ++i)
        if (reads_extension(types[i], path)) return i;
    return chosen;
}

std::vector<CKTUI_FileType> CFrameWndKT_VORN::import_types() {
    std::vector<CKTUI_FileType> types;
    for (const CKTUI_FileType& t : CKTUI_Manager::get()->file_types())
        if (t.is_import() && CDocumentKT_VORN::command_available(t.mo_OpenCommand)) types.push_back(t);
    return types;
}

QString CFrameWndKT_VORN::start_folder() const {
    const CString folder = m_document.model_folder();
    if (!folder.IsEmpty()) return qs(folder);
    // Without a model: the folder of the file used last, where it still is.
    for (const QString& used : recent_folders())
        if (QFileInfo(used).isDir()) return used;
    return QDir::currentPath();
}

QStringList CFrameWndKT_VORN::recent_folders() const {
    QStringList folders;
    for (int i = 0; i < m_recent.GetCount(); ++i) {
        const QString folder = QFileInfo(qs(m_recent[i])).absolutePath();
        if (!folders.contains(folder)) folders << folder;
    }
    return folders;
}

std::optional<std::string> CFrameWndKT_VORN::choose_files(const CFileDialog::Request& request) {
    const QString folder =
        request.initial_folder.empty() ? start_folder() : QString::fromStdString(request.initial_folder);
    const QString title = request.title.empty()
                              ? (request.open ? QStringLiteral("開啟檔案") : QStringLiteral("儲存檔案"))
                              : QString::fromStdString(request.title);
    QFileDialog dialog(this, title, folder);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(!request.open           ? QFileDialog::AnyFile
                       : request.multiple      ? QFileDialog::ExistingFiles
                                               : QFileDialog::ExistingFile);
    const QStringList filters = qt_filters(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!request.default_ext.empty()) dialog.setDefaultSuffix(QString::fromStdString(request.default_ext));
    if (!request.file_name.empty()) {
        const QString name = QString::fromStdString(request.file_name);
        dialog.selectFile(QFileInfo(name).isAbsolute() ? name : QDir(folder).filePath(name));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    std::string paths;
    for (const QString& path : dialog.selectedFiles()) {
        const std::string one = path.toStdString();
        // Several files travel joined by ";": a name holding one is refused.
        if (request.multiple && one.find(';') != std::string::npos) {
            CFileDialog::refuse_multiple_path(one);
            return std::nullopt;
        }
        if (!paths.empty()) paths += ';';
        paths += one;
        if (!request.multiple) break;
    }
    return paths;
}

void CFrameWndKT_VORN::file_new() {
    if (m_document.SaveModified()) m_document.OnNewDocument();
}

bool CFrameWndKT_VORN::busy_file_operation(const QString& what, const std::function<bool()>& run) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer clock;
    clock.start();
    bool ok = false;
    try {
        ok = run();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    // What the command wrote from its worker comes first.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // On a line of its own.
    if (!m_output->document()->lastBlock().text().isEmpty()) append_output(QStringLiteral("\n"));
    append_output(QStringLiteral("%1%2 (%3 sec)\n")
                      .arg(what, ok ? QString() : QStringLiteral(" 失敗"), QString::number(seconds, 'f', 3)));
    return ok;
}

bool CFrameWndKT_VORN::open_file(const QString& path) {
    return m_document.OnOpenDocument(path.toUtf8().constData()) != FALSE;
}

bool CFrameWndKT_VORN::open_file_as(const QString& path, const vorn::startup::file_type& type) {
    if (opens_model_file(type.command)) return open_file(path);
    CKTUI_FileType declared;
    if (declared_import(type.command, declared))
        return m_document.import_model(path.toUtf8().constData(), type.command) != FALSE;
    // Another program's results (forces, rebar, its database) go into the
    // model that is open, as talm's commands read them.
    return attach_file(path, type.command);
}

bool CFrameWndKT_VORN::open_path(const QString& path) {
    CKTUI_FileType type;
    if (CKTUI_Manager::get()->attach_type_for(path.toUtf8().constData(), type))
        return attach_file(path, type.mo_OpenCommand);
    if (CKTUI_Manager::get()->open_type_for(path.toUtf8().constData(), type) && type.is_import())
        return open_file_as(path, as_row(type, false));
    return open_file(path);
}

long CFrameWndKT_VORN::save_file_as(const QString& path, const vorn::startup::file_type& type) {
    if (path.isEmpty()) return 0;
    return m_document.save_as_type(path.toUtf8().constData(), type.command, type.options)
               ? 1L
               : static_cast<long>(KTUI_CMD_FAILED);
}

QStringList CFrameWndKT_VORN::open_filters() {
    QStringList filters;
    for (const auto& t : open_types()) filters << open_filter(t);
    return filters;
}

QStringList CFrameWndKT_VORN::save_filters() {
    QStringList filters;
    for (const auto& t : save_types()) filters << name_filter(t);
    return filters;
}

long CFrameWndKT_VORN::file_open_dialog() {
    const std::vector<vorn::startup::file_type> types = open_types();
    if (types.empty()) return 0;
    const QStringList filters = open_filters();
    QFileDialog dialog(this, QString(), start_folder());
    list_model_files_only(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // The folders of the files used last are offered, as the File menu
    // offers the files.
    dialog.setHistory(recent_folders());
    QList<QUrl> places = dialog.sidebarUrls();
    for (const QString& folder : recent_folders())
        if (QFileInfo(folder).isDir() && !places.contains(QUrl::fromLocalFile(folder)))
            places << QUrl::fromLocalFile(folder);
    dialog.setSidebarUrls(places);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
    const QString path = dialog.selectedFiles().front();
    const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
    // The file's extension decides where it names a type (a name typed under
    // another type's filter); the chosen filter where several read it.
    const auto& type = types[open_type_index(path, types, static_cast<size_t>(chosen < 0 ? 0 : chosen))];
    // Only a file that replaces the model (the model file, an import) asks
    // to save the changed one; results read into it do not.
    CKTUI_FileType declared;
    const bool replaces = opens_model_file(type.command) || declared_import(type.command, declared);
    if (replaces && !m_document.SaveModified()) return 0;
    return open_file_as(path, type) ? 1L : static_cast<long>(KTUI_CMD_FAILED);
}

long CFrameWndKT_VORN::file_save_as_dialog() {
    const std::vector<vorn::startup::file_type> types = save_types();
    const QStringList filters = save_filters();
    QFileDialog dialog(this, QString(), start_folder());
    list_model_files_only(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    if (!m_document.GetPathName().IsEmpty()) {
        dialog.selectFile(qs(m_document.GetPathName()));
    } else if (!m_document.imported_path().IsEmpty() && !types.empty()) {
        // An imported model is proposed under its own name, as a model file.
        const QFileInfo imported(qs(m_document.imported_path()));
        dialog.selectFile(imported.dir().filePath(imported.completeBaseName() + QLatin1Char('.') +
                                                  qs(types.front().extension)));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
    const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
    const auto& type = types[static_cast<size_t>(chosen < 0 ? 0 : chosen)];
    QString path = dialog.selectedFiles().front();
    if (QFileInfo(path).suffix().compare(qs(type.extension), Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + qs(type.extension);
    return save_file_as(path, type);
}

void CFrameWndKT_VORN::closeEvent(QCloseEvent* event) {
    if (!m_document.SaveModified()) {
        event->ignore();
        return;
    }
    CKTUI_Manager::get()->end_all_commands();
    // The layout is kept as the panes stand without a dialog.
    refresh_dialog();
    save_layout();
    event->accept();
}

void CFrameWndKT_VORN::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    keep_views_half();
}

void CFrameWndKT_VORN::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Shown, the window is fitted onto its screen, and its panes are laid
    // out from the saved layout: the views get their half then.
    fit_on_screen();
    QTimer::singleShot(0, this, [this] { keep_views_half(); });
}

QList<QDockWidget*> CFrameWndKT_VORN::panes_beside_views() const {
    QList<QDockWidget*> panes;
    for (QDockWidget* d : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        const Qt::DockWidgetArea area = dockWidgetArea(d);
        if (d->isVisible() && !d->isFloating() && (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea))
            panes << d;
    }
    return panes;
}

void CFrameWndKT_VORN::keep_views_half() {
    QWidget* views = centralWidget();
    if (m_views.empty() || !views) return;
    // The property pane asks for no more than the half of the window the
    // other panes beside the views leave it; a dialog wider than that
    // narrows its captions and values first (down to a least width, then
    // the other panes narrow too).
    auto* property_dock = qobject_cast<QDockWidget*>(m_pane->parentWidget());
    int others = 0;
    const QList<QDockWidget*> panes = panes_beside_views();
    // What another pane keeps beside a dialog: a width its names can be
    // read in (the model tree's: a check box and a name of a dozen letters
    // below the building), or what its content needs when more.
    const int floor = 16 * fontMetrics().averageCharWidth();
    const int reads = 22 * fontMetrics().averageCharWidth();
    auto kept = [reads](const QDockWidget* d) {
        return std::max({d->minimumSizeHint().width(), d->minimumWidth(), std::min(reads, d->maximumWidth())});
    };
    // The window's width that is neither the views' nor a pane's (the
    // panes' separators and frames).
    int between = width() - views->width();
    for (QDockWidget* d : panes) {
        between -= d->width();
        if (d != property_dock) others += kept(d);
    }
    const int pane_frame = property_dock ? property_dock->width() - m_pane->width() : 0;
    m_grid->set_most_width(property_dock && panes.contains(property_dock)
                               ? std::max(floor, width() / 2 - others - std::max(0, between) - pane_frame)
                               : 0);
    // The panes beside the views, by side: a side's width is its widest
    // pane's; each gives up its share of what the views lack, down to the
    // least its content can be drawn in.
    int lacking = width() / 2 - views->width();
    if (panes.isEmpty()) return;
    QList<int> widths;
    QList<int> least;
    for (QDockWidget* d : panes) {
        widths << d->width();
        least << (d == property_dock ? std::max(d->minimumSizeHint().width(), d->minimumWidth()) : kept(d));
    }
    // A pane a smaller window squeezed below what it keeps (the model tree
    // left a few letters wide) is widened again first: from the views'
    // room beyond their half, else from the dialog's pane.
    bool changed = false;
    for (qsizetype i = 0; i < panes.size(); ++i)
        if (panes[i] != property_dock && widths[i] < least[i]) {
            lacking += least[i] - widths[i];
            widths[i] = least[i];
            changed = true;
        }
    if (lacking <= 0) {
        if (changed) resizeDocks(panes, widths, Qt::Horizontal);
        return;
    }
    // The dialog's pane gives first; then shares by width among the panes
    // that can still give; what one cannot give the others give.
    if (const qsizetype at = panes.indexOf(property_dock); at >= 0 && widths[at] > least[at]) {
        const int take = std::min(widths[at] - least[at], lacking);
        widths[at] -= take;
        lacking -= take;
        changed = true;
    }
    while (lacking > 0) {
        int spare_width = 0;
        for (qsizetype i = 0; i < panes.size(); ++i)
            if (widths[i] > least[i]) spare_width += widths[i];
        if (spare_width <= 0) break;
        int given = 0;
        for (qsizetype i = 0; i < panes.size() && given < lacking; ++i) {
            if (widths[i] <= least[i]) continue;
            const int share = std::max(1, static_cast<int>(static_cast<long long>(lacking) * widths[i] / spare_width));
            const int take = std::min({share, widths[i] - least[i], lacking - given});
            widths[i] -= take;
            given += take;
        }
        if (given == 0) break;
        lacking -= given;
        changed = true;
    }
    if (changed) resizeDocks(panes, widths, Qt::Horizontal);
}

void CFrameWndKT_VORN::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().size() == 1 &&
        event->mimeData()->urls().front().isLocalFile())
        event->acceptProposedAction();
}

void CFrameWndKT_VORN::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return;
    // While a long run has the model, nothing else is opened.
    if (m_model_busy && m_model_busy()) return;
    event->acceptProposedAction();
    const QString path = urls.front().toLocalFile();
    // After the drop has returned: the open may ask questions.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            CKTUI_FileType type;
            if (CKTUI_Manager::get()->attach_type_for(path.toUtf8().constData(), type) || m_document.SaveModified())
                open_path(path);
        },
        Qt::QueuedConnection);
}

// ---- layout ----------------------------------------------------------------------

void CFrameWndKT_VORN::build_view_menu() {
    // The docks and toolbars can always be brought back from here.
    m_view_menu = menuBar()->addMenu(QStringLiteral("檢視(&V)"));
    // What the views show: the display options, as F4 in a view starts them.
    m_display_action = new QAction(QStringLiteral("顯示選項 (F4)"), this);
    connect(m_display_action, &QAction::triggered, this, [this] { run_user_command("DispOpt"); });
    m_display_action->setVisible(!m_views.empty());
    // The standard views and the fit, for the view last used (the iso view
    // until another is).
    m_camera_menu = new QMenu(QStringLiteral("視角(&A)"), this);
    for (const standard_view& v : kStandardViews) {
        QAction* a = m_camera_menu->addAction(QString::fromUtf8(v.caption));
        a->setShortcut(QKeySequence(Qt::CTRL | v.key));
        const char* preset = v.preset;
        connect(a, &QAction::triggered, this, [this, preset] {
            if (CViewKT_VORN* view = active_view()) view->set_standard_view(preset);
        });
        addAction(a);  // the shortcut works wherever the focus is
    }
    m_camera_menu->addSeparator();
    QAction* fit = m_camera_menu->addAction(QStringLiteral("全圖 (Home)"));
    connect(fit, &QAction::triggered, this, [this] {
        if (CViewKT_VORN* view = active_view()) view->zoom_all();
    });
    m_camera_menu->menuAction()->setVisible(!m_views.empty());
    auto fill = [this] {
        m_view_menu->clear();
        // The docks' and toolbars' own toggles: they stay theirs.
        const std::unique_ptr<QMenu> popup(createPopupMenu());
        if (popup)
            for (QAction* a : popup->actions())
                if (!a->isSeparator()) m_view_menu->addAction(a);
        m_view_menu->addSeparator();
        m_view_menu->addAction(m_display_action);
        m_view_menu->addMenu(m_camera_menu);
    };
    connect(m_view_menu, &QMenu::aboutToShow, this, fill);
    // Filled once now, so the menu lists the docks even before it is opened.
    fill();
}

namespace {

// A saved value of the layout section: its bytes, or nothing when the key is
// not there. A value that is not hexadecimal text is damaged.
std::optional<QByteArray> saved_layout_value(const char* key, bool& damaged) {
    damaged = false;
    const CString text = ini_read(kLayoutSection, key);
    const QByteArray hex = QByteArray(text.GetString()).trimmed();
    if (hex.isEmpty()) return std::nullopt;
    static const QRegularExpression hex_digits(QStringLiteral("^([0-9A-Fa-f]{2})+$"));
    if (!hex_digits.match(QString::fromLatin1(hex)).hasMatch()) {
        damaged = true;
        return std::nullopt;
    }
    return QByteArray::fromHex(hex);
}

}  // namespace

void CFrameWndKT_VORN::drop_layout_value(const char* key) {
    // The program goes on with its default layout; the value goes, so that
    // the next start does not meet it again.
    const CString path = vorn::application_profile_path().string().c_str();
    WritePrivateProfileStringKT(kLayoutSection, key, nullptr, path);
    append_output(QStringLiteral("NG: 設定檔 [%1] %2: 無法套用儲存的視窗配置, 已捨棄, 改用預設配置\n")
                      .arg(QString::fromLatin1(kLayoutSection), QString::fromLatin1(key)));
}

namespace {

// A saved window geometry names the width of the screen it was saved on, and
// Qt refuses it on a screen much narrower or wider. The window is put back
// on the screen it opens on all the same: the saved width is taken as this
// screen's, and the geometry is fitted onto it (maximised stays maximised).
// Nothing: not a saved geometry.
std::optional<QByteArray> geometry_for_screen(const QByteArray& saved, int screen_width) {
    // magic, version, frame rectangle, normal rectangle, screen number,
    // maximised, full screen, then the screen's width.
    constexpr qsizetype kScreenWidthAt = 4 + 2 + 2 + 16 + 16 + 4 + 1 + 1;
    constexpr quint32 kMagic = 0x1D9D0CB;
    if (saved.size() < kScreenWidthAt + 4 || qFromBigEndian<quint32>(saved.constData()) != kMagic) return std::nullopt;
    QByteArray fitted = saved;
    qToBigEndian<qint32>(screen_width, fitted.data() + kScreenWidthAt);
    return fitted;
}

}  // namespace

QRect CFrameWndKT_VORN::fitted_window(const QRect& wanted, const QRect& available) {
    // The title bar and the window's edges stay on the screen, so that every
    // control is in reach: a window larger than the screen is made smaller,
    // one partly off it is moved on.
    QRect fitted = wanted;
    fitted.setWidth(std::max(1, std::min(wanted.width(), available.width())));
    fitted.setHeight(std::max(1, std::min(wanted.height(), available.height())));
    if (fitted.right() > available.right()) fitted.moveRight(available.right());
    if (fitted.bottom() > available.bottom()) fitted.moveBottom(available.bottom());
    if (fitted.left() < available.left()) fitted.moveLeft(available.left());
    if (fitted.top() < available.top()) fitted.moveTop(available.top());
    return fitted;
}

void CFrameWndKT_VORN::fit_on_screen() {
    if (isFullScreen()) return;
    const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!on) return;
    // The room for the window inside the window manager's frame: the frame
    // as drawn once shown, else the style's title bar.
    QMargins frame(0, style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
    if (isVisible()) {
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        frame = QMargins(std::max(0, inner.left() - outer.left()), std::max(0, inner.top() - outer.top()),
                         std::max(0, outer.right() - inner.right()), std::max(0, outer.bottom() - inner.bottom()));
    }
    if (isMaximized()) {
        // Maximised stays maximised; the window it comes back to when the
        // user restores it fits this screen too (and where no window
        // manager maximises it, that is the window shown).
        const QRect fitted = fitted_window(normalGeometry(), on->availableGeometry().marginsRemoved(frame));
        if (fitted == normalGeometry()) return;
        const Qt::WindowStates state = windowState();
        setWindowState(state & ~Qt::WindowMaximized);
        setGeometry(fitted);
        setWindowState(state);
        return;
    }
    const QRect fitted = fitted_window(geometry(), on->availableGeometry().marginsRemoved(frame));
    if (fitted != geometry()) setGeometry(fitted);
}

void CFrameWndKT_VORN::restore_geometry() {
    bool damaged = false;
    const std::optional<QByteArray> geometry = saved_layout_value("Geometry", damaged);
    bool restored = !damaged && (!geometry || restoreGeometry(*geometry));
    if (!restored && geometry) {
        const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
        const std::optional<QByteArray> here = on ? geometry_for_screen(*geometry, on->geometry().width()) : std::nullopt;
        restored = here && restoreGeometry(*here);
    }
    if (!restored) drop_layout_value("Geometry");
    fit_on_screen();
}

void CFrameWndKT_VORN::restore_layout() {
    bool damaged = false;
    const std::optional<QByteArray> state = saved_layout_value("State", damaged);
    if (damaged || (state && !restoreState(*state))) drop_layout_value("State");
}

void CFrameWndKT_VORN::save_layout() {
    const CString path = vorn::application_profile_path().string().c_str();
    WritePrivateProfileStringKT(kLayoutSection, "Geometry", saveGeometry().toHex().constData(), path);
    WritePrivateProfileStringKT(kLayoutSection, "State", saveState().toHex().constData(), path);
}
