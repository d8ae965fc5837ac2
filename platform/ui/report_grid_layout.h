#pragma once
// The look of a report grid (QDlgReportCtr) as its profile section keeps
// it: "Title", "DialogSize", "ReportCtrlPos", "OKButtonPos",
// "CancelButtonPos", "RowHeight", the grid switches, "GridStyle_LineType",
// the "Columns<n>_..." keys of each column and "ButtonPos<n>",
// "ButtonName<n>" of each extra button. A key that is missing or does not
// hold what it should (a size of 0 or less, a text that is no number) takes
// its default, so a damaged section still gives a usable table.
#include <vector>

#include "CString.h"

namespace vorn {

struct grid_rect {
    long x = 0, y = 0, width = 0, height = 0;
};

struct grid_column_layout {
    CString name;
    long width = 10;
    bool auto_size = true;
    long icon = -1;
    bool sortable = false;
    bool visible = true;
    bool combo_allow_edit = false;  // the combo box also takes typed text
};

struct grid_button_layout {
    CString name;
    grid_rect rect;
};

// The size of OK and Cancel, which extra buttons of no size take.
constexpr long kDialogButtonWidth = 75;
constexpr long kDialogButtonHeight = 23;
// At most this many extra buttons are made.
constexpr int kMaxGridButtons = 19;

struct report_grid_layout {
    CString title;
    long width = 300, height = 300;
    grid_rect grid{7, 7, 286, 240};
    long ok_x = 10, ok_y = 10, cancel_x = 10, cancel_y = 10;
    long row_height = -1;  // below 0: the grid's own height
    bool allow_column_remove = false, allow_edit = true, edit_on_click = true, focus_sub_items = true,
         selection_enable = true, multiple_selection = false, show_row_focus = true, vertical_lines = true;
    long line_type = 4;
    std::vector<grid_column_layout> columns;
    std::vector<grid_button_layout> buttons;
};

// The layout of section for a table of `columns` columns (when below 0, as
// many as the section names one after the other) and `buttons` extra buttons
// (at most kMaxGridButtons). A column without a name is named by its number,
// 1 for the first. An empty section gives the defaults.
report_grid_layout read_report_grid_layout(const char* section, long columns, int buttons);

// Writes the default layouts of the plug-in's four tables, the story table
// into section and the parameter editors' into their own sections, then
// "WindowRect" of "QDlgEditParameterRC"; keys already there stay.
void write_report_grid_defaults(const char* section);

}  // namespace vorn
