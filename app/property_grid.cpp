#include "property_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTextBoundaryFinder>
#include <QDir>
#include <QFontMetricsF>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "CFileDialog.h"
#include "CKTUI_Manager.h"
#include "MessageService.h"

namespace {

QString qs(const CString& s) { return QString::fromUtf8(s.GetString()); }

// The caption a row shows. A row of buttons is captioned by its buttons
// themselves: the text it was made from lists them with their switches
// ("全選 1/t反相 1"), which is not for the user's eyes.
//
// Some captions name a setting by its name in the code, which scripts set
// the row by; the pane shows the engineer's words in its place.
QString caption_shown(const CVORN_DlgRow& row) {
    if (row.kind == DlgRowKind::buttons) return QString();
    static const std::pair<const char*, const char*> kWords[] = {
        {"use ProgressCtl", "顯示進度視窗"},   {"joint.point", "節點"},
        {"joint.girder", "節點-大梁"},         {"joint.model", "節點模型"},
        {"joint.column_up", "節點-上柱"},      {"joint.column_down", "節點-下柱"},
        {"joint.beams_IEnd", "節點-梁I端"},    {"joint.beams_JEnd", "節點-梁J端"},
        {"Path", "路徑"},
        // The time-history data set, by the keys of its file.
        {"Open File", "開啟歷時資料檔"},       {"Save As", "另存歷時資料檔"},
        {"Name", "名稱"},                      {"gale", "地震紀錄檔"},
        {"Force.DL", "靜載重內力檔"},          {"Force.Step", "各層內力檔"},
        {"Joint.Step", "各層節點位移檔"},      {"StepSize sec", "時間間隔 (秒)"},
        {"NP", "步數"},                        {"Along Axis", "地震方向"},
        {"Dead Load", "靜載重"},               {"Live Load", "活載重"},
        {"NP.Start", "起始步"},                {"NP.End", "終止步"},
        {"NP.INC", "步距"},                    {"NP.Display", "顯示步"},
        {"SCALE", "位移放大倍數"},             {"YIELD", "降伏係數 Y"},
        {"FAILURE", "破壞係數 F"},             {"Timer Elapse", "播放間隔 (ms)"},
    };
    QString caption = qs(row.caption);
    const QString name = caption.section(QLatin1Char('\n'), 0, 0);
    for (const auto& [code, words] : kWords) {
        const QString c = QString::fromUtf8(code);
        if (name == c || name.endsWith(QLatin1Char(' ') + c)) {
            caption.replace(name.size() - c.size(), c.size(), QString::fromUtf8(words));
            break;
        }
    }
    return caption;
}

// A button of a row of buttons, in the engineer's words where the dialog
// names it by a word of the code (the time-history views' looks).
QString button_shown(const CString& text) {
    static const std::pair<const char*, const char*> kWords[] = {
        {"wire", "線框"}, {"solid", "實體"}, {"clear", "清除"}};
    const QString caption = qs(text);
    for (const auto& [code, words] : kWords)
        if (caption.trimmed() == QLatin1String(code)) return QString::fromUtf8(words);
    return caption;
}

bool takes_text(DlgRowKind kind) {
    switch (kind) {
        case DlgRowKind::text:
        case DlgRowKind::long_value:
        case DlgRowKind::int_value:
        case DlgRowKind::byte_value:
        case DlgRowKind::double_value:
        case DlgRowKind::length:
        case DlgRowKind::float_value:
        case DlgRowKind::lengths:
        case DlgRowKind::table_s2d:
        case DlgRowKind::point:
        case DlgRowKind::colorbox:
        case DlgRowKind::filebox:
        case DlgRowKind::folder: return true;
        default: return false;
    }
}

// The width a line of text takes drawn in a row: its advance in the
// font's fractional metrics, rounded up, and a pixel to spare (a caption
// given its integer advance exactly wraps its last word).
int text_width(const QFont& font, const QString& line) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(line))) + 1;
}

}  // namespace

property_grid::property_grid(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_title = new QLabel(this);
    // A long title never widens the pane: it wraps, or is cut and shown
    // whole as a tip.
    m_title->setWordWrap(true);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_tree = new QTreeWidget(this);
    m_tree->setColumnCount(2);
    // The header's divider lets the user widen the captions.
    m_tree->setHeaderLabels({QStringLiteral("屬性"), QStringLiteral("值")});
    // The values take the rest of the pane's width, never more.
    m_tree->header()->setStretchLastSection(true);
    m_tree->header()->setMinimumSectionSize(24);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A caption's lines of explanation wrap in its column, never cut.
    m_tree->setWordWrap(true);
    // The captions take what they need, but never so much that the values
    // leave the pane: a long caption is cut and shown whole as a tip.
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    connect(m_tree->header(), &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        if (section == 0 && !m_fitting) m_caption_width = width;
    });
    // Rows expanded or collapsed bring or take the scroll bar: the captions
    // are fitted again to the width left.
    connect(m_tree->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        if (!m_fitting) fit_caption_column();
    });
    m_button_bar = new QWidget(this);
    m_button_layout = new QGridLayout(m_button_bar);
    m_button_layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_title);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_button_bar);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QTreeWidgetItem* it = m_tree->itemAt(at)) request(it->data(0, Qt::UserRole).toLongLong());
    });
    // A double click on a file row's caption asks for the file.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i, int) {
        CVORN_DLGx* d = dialog();
        const long id = i->data(0, Qt::UserRole).toLongLong();
        const CVORN_DlgRow* row = d ? d->dlg_find_row(id) : nullptr;
        if (row && row->kind == DlgRowKind::filebox && row->enabled)
            QMetaObject::invokeMethod(this, [this, id] { choose_file(id); }, Qt::QueuedConnection);
    });
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) {
        if (CVORN_DLGx* d = dialog(); d && !m_filling) d->dlg_expand_row(i->data(0, Qt::UserRole).toLongLong(), 1);
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* i) {
        if (CVORN_DLGx* d = dialog(); d && !m_filling) d->dlg_expand_row(i->data(0, Qt::UserRole).toLongLong(), 0);
    });
}

property_grid::~property_grid() {
    // The editors' signals (a field losing the focus as the pane closes)
    // never reach a grid on its way out.
    for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
    detach();
}

QSize property_grid::sizeHint() const {
    const QSize hint = QWidget::sizeHint();
    return {std::max({hint.width(), minimumSizeHint().width(),
                      22 * fontMetrics().averageCharWidth() + 18 * fontMetrics().height()}),
            hint.height()};
}

int property_grid::caption_width_needed() const {
    // Each caption's first line (its name) whole; the lines that explain it
    // wrap below within the column.
    const int margin = 2 * (m_tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_tree) + 1);
    int widest = 0;
    for (const auto& [id, item] : m_items) {
        if (item->isFirstColumnSpanned()) continue;
        int depth = m_tree->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent()) ++depth;
        const QStringList lines = item->text(0).split(QLatin1Char('\n'));
        int needed = text_width(m_tree->font(), lines.front());
        // A line of explanation wraps where a line may break; a run of
        // letters no break falls in ("1.EXCEL1:") is never cut.
        for (qsizetype n = 1; n < lines.size(); ++n) {
            QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, lines[n]);
            qsizetype from = 0;
            for (qsizetype at = breaks.toNextBoundary(); at > 0; at = breaks.toNextBoundary()) {
                // A run's trailing blanks may pass the line's end; a line's leading
                // blanks stand before its first run.
                QString run = lines[n].left(from).trimmed().isEmpty() ? lines[n].left(at) : lines[n].mid(from, at - from);
                while (!run.isEmpty() && run.back().isSpace()) run.chop(1);
                needed = std::max(needed, text_width(m_tree->font(), run));
                from = at;
            }
        }
        widest = std::max(widest, depth * m_tree->indentation() + needed + margin);
    }
    return widest;
}

int property_grid::caption_width_whole() const {
    const int margin = 2 * (m_tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_tree) + 1);
    int widest = 0;
    for (const auto& [id, item] : m_items) {
        if (item->isFirstColumnSpanned()) continue;
        int depth = m_tree->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent()) ++depth;
        for (const QString& line : item->text(0).split(QLatin1Char('\n')))
            widest = std::max(widest, depth * m_tree->indentation() + text_width(m_tree->font(), line) + margin);
    }
    return widest;
}

int property_grid::spanned_width_needed() const {
    const int margin = 2 * (m_tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_tree) + 1);
    int widest = 0;
    for (const auto& [id, item] : m_items) {
        if (!item->isFirstColumnSpanned()) continue;
        int depth = m_tree->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent()) ++depth;
        for (const QString& line : item->text(0).split(QLatin1Char('\n')))
            widest = std::max(widest, depth * m_tree->indentation() + text_width(item->font(0), line) + margin);
    }
    return widest;
}

int property_grid::value_width_needed() const {
    const QFontMetrics metrics = m_tree->fontMetrics();
    int values = 12 * metrics.averageCharWidth() + 2 * metrics.height();
    for (const auto& [id, item] : m_items)
        if (const QWidget* value = m_tree->itemWidget(item, 1))
            values = std::max(values, value->minimumSizeHint().width());
    return values;
}

QSize property_grid::minimumSizeHint() const {
    QSize hint = QWidget::minimumSizeHint();
    const QMargins margins = layout()->contentsMargins();
    // The buttons are set in as many columns as the width takes (again at
    // each resize): the least is one column, not the columns of the width
    // they were last set at.
    int widest_button = 0;
    for (const QPushButton* b : m_bar_buttons) widest_button = std::max(widest_button, b->sizeHint().width());
    hint.setWidth(std::max(m_tree->minimumSizeHint().width(), widest_button) + margins.left() + margins.right());
    if (!dialog() || m_items.empty()) return hint;
    // Room for the vertical scroll bar: a longer dialog brings it.
    // The headings and notes that span the pane whole, as the captions.
    const int width = std::max(caption_width_needed() + value_width_needed(), spanned_width_needed()) +
                      m_tree->verticalScrollBar()->sizeHint().width() + 2 * m_tree->frameWidth() + margins.left() +
                      margins.right();
    // Never so wide that the window cannot hold it beside its views: then
    // the values and captions narrow.
    const QWidget* top = window();
    const int most = m_most_width > 0 ? m_most_width : top && top != this ? top->width() * 3 / 5 : width;
    return {std::max(hint.width(), std::min(width, most)), hint.height()};
}

void property_grid::set_most_width(int most) {
    if (most == m_most_width) return;
    m_most_width = most;
    updateGeometry();
}

CVORN_DLGx* property_grid::dialog() const {
    if (!m_dialog) return nullptr;
    // Grid numbers are never reused: a dialog that has gone is not found.
    CVORN_DLGx* d = CKTUI_Manager::get()->find_dialog(m_grid);
    return d == m_dialog ? d : nullptr;
}

void property_grid::detach() {
    if (CVORN_DLGx* d = dialog()) d->set_dialog_observer(nullptr);
    m_dialog = nullptr;
    m_grid = 0;
}

void property_grid::show_dialog(CVORN_DLGx* dlg) {
    if (!dlg || dlg != dialog()) {
        detach();
        m_dialog = dlg;
        m_grid = dlg ? dlg->ml_Grid : 0;
        if (dlg) dlg->set_dialog_observer(this);
    }
    schedule_rebuild();
}

void property_grid::set_untitled_title(const QString& title) {
    if (title == m_untitled_title) return;
    m_untitled_title = title;
    schedule_rebuild();
}

QString property_grid::title() const { return m_title->text(); }

QWidget* property_grid::editor(long id) const {
    auto it = m_editors.find(id);
    return it == m_editors.end() ? nullptr : it->second;
}

QPushButton* property_grid::button(long id) const {
    auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : it->second;
}

QTreeWidgetItem* property_grid::item(long id) const {
    auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : it->second;
}

void property_grid::layout_changed() { schedule_rebuild(); }

void property_grid::row_changed(long id) { show_value(id); }

void property_grid::schedule_rebuild() {
    if (m_rebuild_pending) return;
    m_rebuild_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_rebuild_pending = false;
            rebuild();
        },
        Qt::QueuedConnection);
}

std::string property_grid::commit(long id, const QString& text) {
    CVORN_DLGx* d = dialog();
    if (!d) return "the dialog has closed";
    std::string error = d->dlg_set_row_value(id, text.toStdString());
    if (!error.empty()) {
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONWARNING);
        show_value(id);
        return error;
    }
    if (!dialog()) schedule_rebuild();
    emit acted();
    return error;
}

std::string property_grid::press(long id) {
    CVORN_DLGx* d = dialog();
    if (!d) return "the dialog has closed";
    std::string error = d->dlg_press_row(id);
    if (!error.empty()) AfxMessageBox(error.c_str(), MB_OK | MB_ICONWARNING);
    // A button that ended the command took its dialog along.
    if (!dialog()) schedule_rebuild();
    emit acted();
    return error;
}

std::string property_grid::request(long id) {
    CVORN_DLGx* d = dialog();
    if (!d) return "the dialog has closed";
    const CVORN_DlgRow* row = d->dlg_find_row(id);
    if (!row || row->kind == DlgRowKind::group) return "no row";
    std::string error = d->dlg_request_row(id);
    if (!dialog()) schedule_rebuild();
    emit acted();
    return error;
}

std::string property_grid::choose_file(long id) {
    CVORN_DLGx* d = dialog();
    if (!d) return "the dialog has closed";
    const CVORN_DlgRow* row = d->dlg_find_row(id);
    if (!row || row->kind != DlgRowKind::filebox) return "no file row";
    if (!row->enabled) return "the row is disabled";
    const QString value = qs(d->dlg_row_value_text(id));
    const bool several = row->style == kDlgFileOpenMany;
    // The folder the row's names are in: the row's own, else the folder of
    // the path it holds, else the model's.
    QString folder = qs(d->dlg_row_folder(id));
    const QString first = several ? value.section(QLatin1Char(';'), 0, 0).trimmed() : value;
    if (folder.isEmpty() && !first.isEmpty() && QFileInfo(first).isAbsolute()) folder = QFileInfo(first).absolutePath();
    if (folder.isEmpty() && start_folder) folder = start_folder();
    if (folder.isEmpty()) folder = QDir::currentPath();
    const QString name = first.isEmpty() ? QString() : QFileInfo(first).fileName();
    const std::string filter = row->filter.str();
    const std::string start = QDir(folder).absolutePath().toStdString();
    const std::string file = name.toStdString();
    CFileDialog files(row->style == kDlgFileSave ? FALSE : TRUE, nullptr, file.empty() ? nullptr : file.c_str(),
                       several ? OFN_ALLOWMULTISELECT : 0, filter.empty() ? nullptr : filter.c_str());
    const std::string title = row->caption.str().substr(0, row->caption.str().find('\n'));
    files.m_ofn.lpstrTitle = title.c_str();
    files.m_ofn.lpstrInitialDir = start.c_str();
    if (files.DoModal() != IDOK) return "cancelled";
    // A file of the row's folder by its name, as the row names its files.
    const QDir in(QString::fromStdString(start));
    QStringList taken;
    for (const CString& path : files.GetPathNames()) {
        const QFileInfo chosen(qs(path));
        taken << (chosen.absoluteDir() == in ? chosen.fileName() : chosen.absoluteFilePath());
    }
    if (taken.isEmpty()) return "cancelled";
    // The command may have ended while the dialog was up.
    if (!dialog()) return "the dialog has closed";
    return commit(id, taken.join(QLatin1Char(';')));
}

void property_grid::rebuild() {
    m_filling = true;
    m_editors.clear();
    m_buttons.clear();
    m_items.clear();
    m_tree->clear();
    m_laid_out_width = 0;
    while (QLayoutItem* li = m_button_layout->takeAt(0)) {
        delete li->widget();
        delete li;
    }
    m_bar_buttons.clear();
    CVORN_DLGx* d = dialog();
    const bool shown = d && d->dlg_is_displayed();
    m_title->setText(!shown ? QString() : d->dlg_get_title().IsEmpty() ? m_untitled_title : qs(d->dlg_get_title()));
    m_title->setToolTip(m_title->text());
    m_button_bar->setVisible(false);
    if (shown) {
        for (const CVORN_DlgRow& row : d->dlg_rows()) {
            if (row.kind == DlgRowKind::defbutton) {
                auto* b = new QPushButton(qs(row.caption), m_button_bar);
                b->setEnabled(row.enabled);
                const long id = row.id;
                connect(b, &QPushButton::clicked, this, [this, id] { press(id); });
                m_bar_buttons.push_back(b);
                m_buttons[id] = b;
                m_button_bar->setVisible(true);
                continue;
            }
            if (row.kind == DlgRowKind::buttons_item) continue;  // with its buttons row
            QTreeWidgetItem* parent = nullptr;
            if (row.kind != DlgRowKind::group && row.group) parent = item(row.group);
            add_row(row, parent);
        }
        for (const auto& [id, it] : m_items) {
            const CVORN_DlgRow* row = d->dlg_find_row(id);
            if (row && row->kind == DlgRowKind::group) it->setExpanded(row->expanded);
        }
    }
    arrange_buttons();
    // The buttons made after the bar was shown show at once, not after the
    // next turn of the event loop.
    for (QPushButton* b : m_bar_buttons) b->setVisible(true);
    // The pane's least width follows the dialog's captions and values; a
    // grid set aside (its dialog gone, the selection shown in its place)
    // gives its width back too: its holder's layout is told, since a hidden
    // widget tells none.
    updateGeometry();
    if (isHidden() && parentWidget()) parentWidget()->updateGeometry();
    fit_caption_column();
    m_filling = false;
    emit rebuilt();
}

void property_grid::fit_caption_column() {
    m_fitting = true;
    // The captions whole, or as the user dragged them.
    if (m_caption_width > 0)
        m_tree->setColumnWidth(0, m_caption_width);
    else
        m_tree->setColumnWidth(0, caption_width_needed());
    // Laid out already or not, the pane's width less the vertical scroll bar
    // (when shown) is what the rows share; the values keep the narrowest
    // their editors can be drawn in. The pane is kept that wide
    // (minimumSizeHint): only a window too narrow for it cuts captions.
    const QScrollBar* scroll = m_tree->verticalScrollBar();
    const bool scrolls = scroll->isVisible() || scroll->maximum() > scroll->minimum();
    const int width = m_tree->width() - 2 * m_tree->frameWidth() - (scrolls ? scroll->sizeHint().width() : 0);
    const int room = std::max(width * 2 / 5, width - value_width_needed());
    if (room > 0 && m_tree->columnWidth(0) > room) m_tree->setColumnWidth(0, room);
    // Room the values do not need goes to the captions, up to their lines
    // unwrapped: a dialog whose values are narrow reads its explanations
    // whole.
    if (m_caption_width <= 0 && width - value_width_needed() > m_tree->columnWidth(0))
        m_tree->setColumnWidth(0, std::min(caption_width_whole(), width - value_width_needed()));
    // The rows take the height their captions need wrapped at this width;
    // the headings and notes that span the pane, at the pane's.
    const int span = std::max(1, width);
    if (m_tree->columnWidth(0) != m_laid_out_width || span != m_laid_out_span) {
        m_laid_out_width = m_tree->columnWidth(0);
        m_laid_out_span = span;
        bool resized = false;
        const QFontMetrics metrics = m_tree->fontMetrics();
        const int margin = 2 * (m_tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_tree) + 1);
        for (const auto& [id, item] : m_items) {
            const bool spanned = item->isFirstColumnSpanned();
            int depth = m_tree->rootIsDecorated() ? 1 : 0;
            for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent()) ++depth;
            const int text = std::max(1, (spanned ? span : m_laid_out_width) - depth * m_tree->indentation() - margin);
            const QString caption = item->text(0);
            const QFontMetrics own = spanned ? QFontMetrics(item->font(0)) : metrics;
            const QRect wrapped = own.boundingRect(QRect(0, 0, text, 1 << 20), Qt::TextWordWrap, caption);
            const QSize hint(own.horizontalAdvance(caption.section(QLatin1Char('\n'), 0, 0)) + margin,
                             wrapped.height() + 4);
            if (item->sizeHint(0) != hint) {
                item->setSizeHint(0, hint);
                resized = true;
            }
        }
        // The rows laid out at their new heights now, and the editors put
        // on them: a row's editor stays where it was put until the rows are
        // laid out again, above its row once the rows before it grew.
        if (resized) m_tree->doItemsLayout();
    }
    m_fitting = false;
}

void property_grid::arrange_buttons() {
    for (QPushButton* b : m_bar_buttons) m_button_layout->removeWidget(b);
    if (m_bar_buttons.empty()) return;
    int widest = 0;
    for (QPushButton* b : m_bar_buttons) widest = std::max(widest, b->sizeHint().width());
    const int spacing = std::max(0, m_button_layout->horizontalSpacing());
    const int width = std::max(0, this->width() - 4);
    const int columns = std::clamp((width + spacing) / std::max(1, widest + spacing), 1,
                                   static_cast<int>(m_bar_buttons.size()));
    // Right-aligned, as dialog buttons stand; the last row takes the rest.
    const int n = static_cast<int>(m_bar_buttons.size());
    for (int i = 0; i < n; ++i) {
        const int from_end = n - 1 - i;
        m_button_layout->addWidget(m_bar_buttons[static_cast<size_t>(i)], (n - 1) / columns - from_end / columns,
                                   columns - 1 - from_end % columns);
    }
}

void property_grid::keyPressEvent(QKeyEvent* event) {
    // An open list takes its own Escape; a key no editor took comes here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && dialog()) {
        event->accept();
        emit escape_pressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void property_grid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange_buttons();
    fit_caption_column();
}

void property_grid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    arrange_buttons();
    fit_caption_column();
}

void property_grid::add_row(const CVORN_DlgRow& row, QTreeWidgetItem* parent) {
    auto* it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    it->setText(0, caption_shown(row));
    it->setToolTip(0, caption_shown(row));
    it->setData(0, Qt::UserRole, static_cast<qlonglong>(row.id));
    m_items[row.id] = it;
    if (row.kind == DlgRowKind::group) {
        QFont bold = it->font(0);
        bold.setBold(true);
        it->setFont(0, bold);
        it->setFirstColumnSpanned(true);
        return;
    }
    if (row.kind == DlgRowKind::line) {
        it->setFirstColumnSpanned(true);
        return;
    }
    if (QWidget* w = make_editor(row)) {
        w->setEnabled(row.enabled);
        // The editor covers its row: its right button is the row's.
        const long id = row.id;
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, id](const QPoint&) { request(id); });
        m_tree->setItemWidget(it, 1, w);
    }
}

QWidget* property_grid::make_editor(const CVORN_DlgRow& row) {
    CVORN_DLGx* d = dialog();
    const long id = row.id;
    const QString value = qs(d->dlg_row_value_text(id));
    if (takes_text(row.kind)) {
        auto* edit = new QLineEdit(value);
        m_editors[id] = edit;
        // Typing ends with Enter or by leaving the field; an unchanged text
        // sends nothing.
        connect(edit, &QLineEdit::editingFinished, this, [this, id, edit] {
            CVORN_DLGx* dlg = dialog();
            if (m_filling || !dlg || edit->text() == qs(dlg->dlg_row_value_text(id))) return;
            commit(id, edit->text());
        });
        // A file row: Enter on the name as it stands asks for the file in
        // the dialog; a name typed anew is taken as typed.
        if (row.kind == DlgRowKind::filebox)
            connect(edit, &QLineEdit::returnPressed, this, [this, id, edit] {
                CVORN_DLGx* dlg = dialog();
                if (m_filling || !dlg || edit->text() != qs(dlg->dlg_row_value_text(id))) return;
                QMetaObject::invokeMethod(this, [this, id] { choose_file(id); }, Qt::QueuedConnection);
            });
        if (row.kind != DlgRowKind::filebox && row.kind != DlgRowKind::folder) return edit;
        auto* box = new QWidget;
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* browse = new QToolButton(box);
        browse->setText(QStringLiteral("..."));
        edit->setParent(box);
        layout->addWidget(edit, 1);
        layout->addWidget(browse);
        browse->setToolTip(row.kind == DlgRowKind::folder ? QStringLiteral("選擇資料夾") : QStringLiteral("選擇檔案"));
        if (row.kind == DlgRowKind::filebox) {
            connect(browse, &QToolButton::clicked, this, [this, id] { choose_file(id); });
            return box;
        }
        connect(browse, &QToolButton::clicked, this, [this, id, edit] {
            // A name without a folder is the model's folder's.
            QString at = edit->text();
            if (start_folder && (at.isEmpty() || QFileInfo(at).isRelative())) at = QDir(start_folder()).filePath(at);
            const QString chosen = QFileDialog::getExistingDirectory(this, QString(), at);
            if (!chosen.isEmpty()) commit(id, chosen);
        });
        return box;
    }
    switch (row.kind) {
        case DlgRowKind::checkbox: {
            auto* check = new QCheckBox;
            check->setChecked(value == QLatin1String("1"));
            m_editors[id] = check;
            connect(check, &QCheckBox::toggled, this, [this, id](bool on) {
                if (!m_filling) commit(id, on ? QStringLiteral("1") : QStringLiteral("0"));
            });
            return check;
        }
        case DlgRowKind::combo:
        case DlgRowKind::records: {
            auto* combo = new QComboBox;
            for (const CString& c : row.choices) combo->addItem(qs(c));
            combo->setCurrentIndex(combo->findText(value, Qt::MatchExactly));
            m_editors[id] = combo;
            connect(combo, &QComboBox::activated, this, [this, id](int index) {
                if (!m_filling) commit(id, QStringLiteral("#%1").arg(index));
            });
            return combo;
        }
        case DlgRowKind::button: {
            auto* b = new QPushButton(caption_shown(row));
            m_buttons[id] = b;
            connect(b, &QPushButton::clicked, this, [this, id] { press(id); });
            return b;
        }
        case DlgRowKind::buttons: {
            auto* box = new QWidget;
            auto* layout = new QHBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            for (const CVORN_DlgRow& b : d->dlg_rows()) {
                if (b.kind != DlgRowKind::buttons_item || b.parent != id) continue;
                auto* button = new QPushButton(button_shown(b.caption), box);
                button->setEnabled(b.enabled);
                // A spare place in a row of buttons ("."): nothing to press.
                if (CString(b.caption).Trim() == ".") button->setVisible(false);
                const long bid = b.id;
                m_buttons[bid] = button;
                connect(button, &QPushButton::clicked, this, [this, bid] { press(bid); });
                layout->addWidget(button);
            }
            return box;
        }
        default: return nullptr;
    }
}

void property_grid::show_value(long id) {
    CVORN_DLGx* d = dialog();
    const CVORN_DlgRow* row = d ? d->dlg_find_row(id) : nullptr;
    if (!row) return;
    const bool was_filling = m_filling;
    m_filling = true;
    if (QTreeWidgetItem* it = item(id)) {
        it->setText(0, caption_shown(*row));
        if (QWidget* w = m_tree->itemWidget(it, 1)) w->setEnabled(row->enabled);
        if (row->kind == DlgRowKind::group && it->isExpanded() != row->expanded) it->setExpanded(row->expanded);
    }
    if (QPushButton* b = button(id)) {
        b->setEnabled(row->enabled);
        if (row->kind == DlgRowKind::defbutton) b->setText(qs(row->caption));
        if (row->kind == DlgRowKind::buttons_item) b->setText(button_shown(row->caption));
    }
    const QString value = qs(d->dlg_row_value_text(id));
    QWidget* w = editor(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(value);
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setChecked(value == QLatin1String("1"));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->setCurrentIndex(combo->findText(value, Qt::MatchExactly));
    }
    m_filling = was_filling;
}
