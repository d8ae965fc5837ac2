#pragma once
// One row of a report grid (QDlgReportCtr): its cells in column order, each
// bound to a variable of the caller. A cell holds what it shows and edits;
// the variables are read when the cell is added and written only when the
// table is confirmed (write_values).
#include <memory>
#include <vector>

#include "CString.h"
#include "afx_types.h"

class SFunctor;

enum class STaskCellKind {
    text,
    number,  // a double shown with the cell's format
    combo,   // an index into its column's choice list
    button,  // runs its SFunctor when pressed
};

// A cell colour not given: the grid's own.
constexpr COLORREF kGridDefaultColour = 0xFFFFFFFF;

// The button a cell may carry beside its value, and what a press does:
// states steps the state 0, 1, 2, 0; icons steps the icon 4, 5, 6, 4 and
// colours the text black, blue, red; check toggles the check.
enum class STaskItemButton { none = -1, states = 0, icons = 1, check = 2 };

struct STaskCell {
    STaskCellKind kind = STaskCellKind::text;
    bool editable = true;
    COLORREF background = kGridDefaultColour;
    COLORREF text_colour = kGridDefaultColour;
    CString text;        // text cells: the value; button cells: the caption
    double number = 0;   // number cells
    long index = -1;     // combo cells
    CString format;      // number cells: printf's format of one double
    double lower = 0, upper = 0;  // number cells: the limits when lower < upper
    STaskItemButton item_button = STaskItemButton::none;
    int state = 0;
    int icon = -1;
    bool checked = false;
    std::shared_ptr<SFunctor> functor;  // button cells
    CString* text_var = nullptr;
    double* number_var = nullptr;
    long* long_var = nullptr;
    int* int_var = nullptr;
};

class STaskRecord {
public:
    // Each answers the column of the cell added.
    long add_text(CString& value, bool editable);
    long add_number(double& value, const char* format, double lower, double upper, bool editable);
    long add_combo(long& index, bool editable);
    long add_combo(int& index, bool editable);
    long add_button(std::shared_ptr<SFunctor> functor);
    void set_background(long column, COLORREF colour);
    void set_item_button(long column, STaskItemButton kind);

    long size() const { return static_cast<long>(m_cells.size()); }
    STaskCell* cell(long column);
    const STaskCell* cell(long column) const;
    // The cells' values into their variables.
    void write_values() const;

private:
    STaskCell& add(STaskCellKind kind, bool editable);
    std::vector<STaskCell> m_cells;
};
