#pragma once
// A report grid (QDlgReportCtr) shown as a modal dialog laid out as its
// profile section says: the table at the grid's place, OK, Cancel, the extra
// buttons and the table's own push buttons where the layout puts them. What
// is typed or chosen in a cell and every button pressed goes through the
// table's own checks (set_cell, press_cell, press_button), exactly as a
// script drives it: a refused value is explained and the cell shows the
// kept value again. Cells are updated in place, never rebuilt, so a cell's
// editor is never deleted inside its own signal.
#include <QDialog>
#include <map>
#include <string>
#include <vector>

#include "QDlgReportCtr.h"

class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

class report_grid_dialog : public QDialog, public vorn::ReportGridObserver {
    Q_OBJECT
public:
    explicit report_grid_dialog(QDlgReportCtr& table, QWidget* parent = nullptr);
    ~report_grid_dialog() override;

    QTableWidget* grid() const { return m_grid; }
    QPushButton* button(long id) const;
    // The radio button of a choice of the table's radio groups (its
    // control id), or null.
    QRadioButton* radio(long id) const;
    // The table's column shown in a column of the grid (hidden columns are
    // left out of the grid).
    long table_column(int grid_column) const { return m_columns.at(static_cast<size_t>(grid_column)); }
    // What typing into a cell does: "" or why the table refused it.
    std::string commit(int row, int grid_column, const QString& text);

    void cells_changed() override;
    void buttons_changed() override;
    void ended(int result) override;

protected:
    // Escape and the close button: the table's Cancel.
    void reject() override;

private:
    void build_grid();
    void build_buttons();
    void place_buttons();
    void build_radios();
    void show_radios();
    void make_cell(int row, int grid_column);
    void show_cell(int row, int grid_column);
    void press(long id);
    void press_cell(int row, int grid_column);

    QDlgReportCtr& m_table;
    QTableWidget* m_grid = nullptr;
    std::map<long, QPushButton*> m_buttons;
    std::map<long, QRadioButton*> m_radios;
    std::vector<long> m_columns;
    bool m_filling = false;
};

// Shows the table over parent and returns once it has ended.
void show_report_grid(QWidget* parent, QDlgReportCtr& table);
