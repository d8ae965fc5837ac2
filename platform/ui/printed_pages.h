#pragma once
// Printed pages laid out once, apart from any device: each page a list of
// cells, a rectangle with a text aligned in it and its frame drawn or not.
// Coordinates are the device units of the page the layout was made for
// (left to right, top to bottom); a printer of another resolution scales
// them. The program prints a document through its print dialog; headless,
// the document is written as text (printed_pages_text).
#include <string>
#include <vector>

#include "std_function.h"

namespace vorn {

enum class print_align { left, centre, right };

struct printed_cell {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string text;  // UTF-8, one line
    print_align align = print_align::centre;
    bool frame = true;  // the rectangle is drawn
    bool operator==(const printed_cell&) const = default;
};

struct printed_page {
    std::vector<printed_cell> cells;
};

struct printed_document {
    std::string title;      // the print job's name
    int width = 0;          // the page's printable width and height
    int height = 0;
    int unit = 0;           // the layout unit the cells were sized in
    std::vector<printed_page> pages;
};

// The document as text: a line "pages <P> width <W> height <H> unit <u>",
// then for each page a line "page <p>/<P>" and one line a cell:
// "<left> <top> <right> <bottom> <left|centre|right> <frame|open> |<text>|".
std::string printed_pages_text(const printed_document& doc);

// The program's printer: shows its print dialog and prints the pages;
// answers 1 when printed, 0 when the user cancelled, -1 when it failed.
using print_handler = std::function<int(const printed_document& doc)>;
// Null restores the headless behaviour.
void set_print_handler(print_handler handler);
// Prints through the program's printer; -1 at once when there is none
// (talm, tests).
int print_document(const printed_document& doc);
bool has_print_handler();

}  // namespace vorn
