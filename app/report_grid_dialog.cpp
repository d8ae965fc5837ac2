/*
 * Shows a QDlgReportCtr table as a modal dialog with a cell grid, push buttons and radio groups,
 * all placed by the table's own layout. The table keeps the data and the dialog only mirrors it:
 * edits, presses, row selections and radio choices are handed to the table, which answers the
 * edits and presses with an error text that is empty on success. In the other direction the table
 * calls back through the observer methods, which redraw cells, move buttons or end the dialog. The
 * flag m_filling marks the dialog's own writes to widgets, so that they are not sent back to the
 * table as user edits.
 */
#include "report_grid_dialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QTableWidget>

#include "MessageService.h"
#include "afx_types.h"

namespace {

// A COLORREF keeps red in its lowest byte, so 0x000000FF is pure red; taking the parts one by one
// avoids swapping red and blue.
QColor qt_colour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QString qt_text(const CString& s) { return QString::fromStdString(s.str()); }

}  // namespace

// Keeps a reference to the table, which must outlive the dialog. It registers as observer last, so
// a callback finds the grid, buttons and radios already built.
report_grid_dialog::report_grid_dialog(QDlgReportCtr& table, QWidget* parent) : QDialog(parent), m_table(table) {
    const vorn::report_grid_layout& l = table.layout();
    setWindowTitle(qt_text(l.title));
    resize(static_cast<int>(l.width), static_cast<int>(l.height));
    build_grid();
    build_buttons();
    build_radios();
    m_table.set_observer(this);
}

// The table outlives the dialog and would otherwise keep a pointer to a destroyed observer.
report_grid_dialog::~report_grid_dialog() { m_table.set_observer(nullptr); }

void report_grid_dialog::build_grid() {
    const vorn::report_grid_layout& l = m_table.layout();
    m_grid = new QTableWidget(this);
    m_grid->setGeometry(static_cast<int>(l.grid.x), static_cast<int>(l.grid.y), static_cast<int>(l.grid.width),
                        static_cast<int>(l.grid.height));
    // Hidden columns get no grid column, so grid and table numbers can differ: with columns 0, 1,
    // 2 and 1 hidden, m_columns is {0, 2} and grid column 1 is table column 2. Calls to the table
    // need the table's number.
    for (long c = 0; c < m_table.column_count(); ++c)
        if (l.columns[static_cast<size_t>(c)].visible) m_columns.push_back(c);
    m_grid->setColumnCount(static_cast<int>(m_columns.size()));
    m_grid->setRowCount(static_cast<int>(m_table.row_count()));
    QStringList captions;
    long auto_total = 0;
    for (long c : m_columns) {
        captions << qt_text(l.columns[static_cast<size_t>(c)].name);
        if (l.columns[static_cast<size_t>(c)].auto_size) auto_total += l.columns[static_cast<size_t>(c)].width;
    }
    m_grid->setHorizontalHeaderLabels(captions);
    m_grid->verticalHeader()->hide();
    // Auto-sized columns share the grid's width in proportion to their
    // widths; the others are as wide as the layout says, in pixels.
    const int room = std::max(0, static_cast<int>(l.grid.width) - 4);
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const vorn::grid_column_layout& c = l.columns[static_cast<size_t>(m_columns[i])];
        // With a grid 404 wide, room is 400; auto-sized widths 50 and 150 then become 100 and 300.
        // The division rounds down, and a total of 0 falls back to the layout's width instead of
        // dividing by zero. No column starts narrower than 8 pixels.
        const long width = c.auto_size && auto_total > 0 ? room * c.width / auto_total : c.width;
        m_grid->setColumnWidth(static_cast<int>(i), static_cast<int>(std::max(8L, width)));
    }
    // A negative row height leaves Qt's default rows; otherwise Qt's minimum section size is the
    // lower bound.
    if (l.row_height >= 0) {
        m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_grid->verticalHeader()->setDefaultSectionSize(
            std::max(static_cast<int>(l.row_height), m_grid->verticalHeader()->minimumSectionSize()));
    }
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(!l.selection_enable      ? QAbstractItemView::NoSelection
                             : l.multiple_selection ? QAbstractItemView::ExtendedSelection
                                                    : QAbstractItemView::SingleSelection);
    // These triggers only say how editing starts; the item flags set in make_cell decide which
    // cells can be edited.
    m_grid->setEditTriggers(!l.allow_edit       ? QAbstractItemView::NoEditTriggers
                            : l.edit_on_click ? QAbstractItemView::AllEditTriggers
                                              : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                    QAbstractItemView::AnyKeyPressed);
    m_filling = true;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c) make_cell(r, c);
    m_filling = false;
    // No caption and no value is cut: a column the layout makes too narrow
    // for them is widened (the grid then scrolls sideways).
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        const int laid_out = m_grid->columnWidth(c);
        m_grid->resizeColumnToContents(c);
        // Fitting to contents can also shrink a column, so the laid-out width is put back as the
        // minimum: 80 with contents of 60 returns to 80, with contents of 120 stays 120.
        if (m_grid->columnWidth(c) < laid_out) m_grid->setColumnWidth(c, laid_out);
    }
    // Fires for colour changes as well as text, and for changes made by code, hence the check of
    // m_filling.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_filling) commit(item->row(), item->column(), item->text());
    });
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, [this] {
        std::vector<long> rows;
        // Qt promises no order for the selected rows, so they are sorted before the table gets
        // them.
        for (const QModelIndex& index : m_grid->selectionModel()->selectedRows()) rows.push_back(index.row());
        std::sort(rows.begin(), rows.end());
        m_table.select_rows(rows);
    });
}

void report_grid_dialog::make_cell(int row, int grid_column) {
    const long column = table_column(grid_column);
    const STaskCell* c = m_table.cell(row, column);
    if (!c) {
        // A position without a cell still gets an item, so its row can be selected across it, but
        // it cannot be edited.
        auto* empty = new QTableWidgetItem;
        empty->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_grid->setItem(row, grid_column, empty);
        return;
    }
    // The button test comes first: a cell of another kind that carries an item button is shown as
    // a push button too. The grid takes ownership of the widgets and items set on it.
    if (c->kind == STaskCellKind::button || c->item_button != STaskItemButton::none) {
        auto* b = new QPushButton(m_grid);
        connect(b, &QPushButton::clicked, this, [this, row, grid_column] { press_cell(row, grid_column); });
        m_grid->setCellWidget(row, grid_column, b);
    } else if (c->kind == STaskCellKind::combo && m_table.cell_editable(row, column)) {
        auto* box = new QComboBox(m_grid);
        if (const std::vector<CString>* list = m_table.choices(column))
            for (const CString& s : *list) box->addItem(qt_text(s));
        box->setEditable(m_table.layout().columns[static_cast<size_t>(column)].combo_allow_edit);
        connect(box, &QComboBox::textActivated, this, [this, row, grid_column](const QString& text) {
            if (!m_filling) commit(row, grid_column, text);
        });
        m_grid->setCellWidget(row, grid_column, box);
    }
    auto* item = new QTableWidgetItem;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A combo cell is edited through its box, so the item beneath stays read-only and opens no
    // second editor. A combo cell that is not editable gets no box and shows as plain text.
    if (m_table.cell_editable(row, column) && c->kind != STaskCellKind::combo) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    m_grid->setItem(row, grid_column, item);
    // Must follow setItem and setCellWidget, because show_cell looks both up in the grid.
    show_cell(row, grid_column);
}

void report_grid_dialog::show_cell(int row, int grid_column) {
    const long column = table_column(grid_column);
    const STaskCell* c = m_table.cell(row, column);
    QTableWidgetItem* item = m_grid->item(row, grid_column);
    if (!c || !item) return;
    const QString text = qt_text(m_table.cell_text(row, column));
    item->setText(text);
    if (c->background != kGridDefaultColour) item->setBackground(qt_colour(c->background));
    if (c->text_colour != kGridDefaultColour) item->setForeground(qt_colour(c->text_colour));
    QWidget* w = m_grid->cellWidget(row, grid_column);
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        b->setText(text);
        b->setEnabled(c->editable);
    } else if (auto* box = qobject_cast<QComboBox*>(w)) {
        box->setCurrentIndex(static_cast<int>(c->index));
        // Comes after setCurrentIndex, which can overwrite the edit line. An index below 0 means
        // the text is not a list entry, so it is written in directly.
        if (box->isEditable() && c->index < 0) box->setEditText(text);
    }
}

void report_grid_dialog::build_buttons() {
    for (const grid_push_button& b : m_table.buttons()) {
        // The table's own OK and Cancel read as every other dialog's.
        const QString caption = b.id == IDOK && b.caption == CString("OK")             ? QStringLiteral("確定")
                                : b.id == IDCANCEL && b.caption == CString("Cancel") ? QStringLiteral("取消")
                                                                                     : qt_text(b.caption);
        auto* button = new QPushButton(caption, this);
        // Dialog buttons are auto-default in Qt, so Enter pressed while editing a cell could
        // otherwise trigger one of them.
        button->setAutoDefault(false);
        // Copied for the lambda, which runs long after the loop's reference b is gone.
        const long id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { press(id); });
        m_buttons[id] = button;
    }
    place_buttons();
}

// Sets only positions and sizes, so it serves both the first build and later moves; an id without
// a widget is skipped.
void report_grid_dialog::place_buttons() {
    for (const grid_push_button& b : m_table.buttons()) {
        auto found = m_buttons.find(b.id);
        if (found == m_buttons.end()) continue;
        found->second->setGeometry(static_cast<int>(b.rect.x), static_cast<int>(b.rect.y),
                                   static_cast<int>(b.rect.width), static_cast<int>(b.rect.height));
    }
}

void report_grid_dialog::build_radios() {
    const std::vector<grid_radio_group>& groups = m_table.radio_groups();
    for (size_t n = 0; n < groups.size(); ++n) {
        const grid_radio_group& g = groups[n];
        auto* group = new QButtonGroup(this);
        const int count = static_cast<int>(g.choices.size());
        // The choices share the group's width equally, rounded down: 100 for three choices gives
        // 33 each, at offsets 0, 33 and 66.
        const int width = count > 0 ? static_cast<int>(g.rect.width) / count : 0;
        for (int i = 0; i < count; ++i) {
            auto* b = new QRadioButton(qt_text(g.choices[static_cast<size_t>(i)]), this);
            b->setGeometry(static_cast<int>(g.rect.x) + i * width, static_cast<int>(g.rect.y), width,
                           static_cast<int>(g.rect.height));
            // Two numberings meet here: within the group a button's id is its choice index, which
            // set_radio receives, while m_radios is keyed by control id. With first_id 1000,
            // choice 2 is found under 1002.
            group->addButton(b, i);
            m_radios[g.first_id + i] = b;
        }
        connect(group, &QButtonGroup::idClicked, this, [this, n](int choice) {
            if (!m_filling) m_table.set_radio(n, choice);
        });
    }
    show_radios();
}

void report_grid_dialog::show_radios() {
    for (const grid_radio_group& g : m_table.radio_groups()) {
        auto found = m_radios.find(g.first_id + g.current);
        if (found != m_radios.end()) found->second->setChecked(true);
    }
}

QRadioButton* report_grid_dialog::radio(long id) const {
    auto found = m_radios.find(id);
    return found == m_radios.end() ? nullptr : found->second;
}

QPushButton* report_grid_dialog::button(long id) const {
    auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

// Hands the text to the table. When it is refused, the user sees the reason and the cells are
// redrawn from the table, which removes the rejected text. Returns that reason, empty on success.
std::string report_grid_dialog::commit(int row, int grid_column, const QString& text) {
    std::string error = m_table.set_cell(row, table_column(grid_column), text.toStdString());
    if (!error.empty()) {
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONWARNING);
        cells_changed();
    }
    return error;
}

// Does not close the dialog itself, even for OK or Cancel; closing happens in ended().
void report_grid_dialog::press(long id) {
    std::string error = m_table.press_button(id);
    if (!error.empty()) AfxMessageBox(error.c_str(), MB_OK | MB_ICONWARNING);
}

void report_grid_dialog::press_cell(int row, int grid_column) {
    std::string error = m_table.press_cell(row, table_column(grid_column));
    if (!error.empty()) AfxMessageBox(error.c_str(), MB_OK | MB_ICONWARNING);
}

void report_grid_dialog::cells_changed() {
    // The old value is restored rather than cleared, so a refresh within another fill does not
    // lift the outer guard.
    const bool was = m_filling;
    m_filling = true;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c) show_cell(r, c);
    show_radios();
    m_filling = was;
}

void report_grid_dialog::buttons_changed() { place_buttons(); }

// Calls done() directly rather than reject(), which would press Cancel again while the table is
// open.
void report_grid_dialog::ended(int result) { done(result == IDOK ? QDialog::Accepted : QDialog::Rejected); }

// Qt brings Escape and the window's close button here. While the table is open they count as its
// Cancel button, so the dialog stays up unless the table ends it.
void report_grid_dialog::reject() {
    if (m_table.is_open())
        press(IDCANCEL);
    else
        QDialog::reject();
}

void show_report_grid(QWidget* parent, QDlgReportCtr& table) {
    report_grid_dialog dialog(table, parent);
    // A table that is not open is never shown; otherwise exec() blocks until the dialog is done.
    if (table.is_open()) dialog.exec();
}
