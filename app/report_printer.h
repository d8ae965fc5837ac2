#pragma once
// Laid-out pages (vorn::printed_document) drawn on a printer: each page's
// cells scaled from the layout's page onto the printer's printable area
// (one scale for both directions), frames with a solid black pen two dots
// of the layout wide, texts in one line, aligned in their cells, in the font
// whose unit (the larger of its line spacing and twice its average character
// width) is the layout's u.
#include "printed_pages.h"

class QPrinter;
class QWidget;

// Prints every page; false when the printer cannot be painted on or a page
// cannot be started.
bool print_pages(QPrinter& printer, const vorn::printed_document& doc);
// The print dialog (every printer, Qt's PDF printer included), then the
// pages: 1 printed, 0 cancelled, -1 failed.
int print_pages_with_dialog(QWidget* parent, const vorn::printed_document& doc);
