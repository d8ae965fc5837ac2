/*
 * Draws a laid-out document on a QPrinter, directly or after a print dialog. print_pages fixes one
 * scale and one font size for the whole document, then walks the pages and draws each cell as an
 * optional frame and one line of text. print_pages_with_dialog sets up an A4 printer, lets the
 * user choose, and passes that printer to print_pages.
 */
#include "report_printer.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

bool print_pages(QPrinter& printer, const vorn::printed_document& doc) {
    if (doc.width <= 0 || doc.height <= 0) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    // The smaller ratio wins so that the page fits both ways: 4000 by 6000 dots for a 1000 by 2000
    // layout gives min(4, 3), a scale of 3.
    const double scale = std::min(area.width() / doc.width, area.height() / doc.height);
    // The font whose unit is the layout's: the larger of its line spacing
    // and twice its average character width is u (on this printer).
    QFont font = painter.font();
    const double unit = doc.unit * scale;
    int pixels = std::max(1, static_cast<int>(unit));
    // Sizes are whole pixels and the metrics need not follow them evenly, so the size is corrected
    // in up to three passes: for a unit of 40, a try of 40 that measures 50 becomes 40 * 40 / 50 =
    // 32.
    for (int pass = 0; pass < 3; ++pass) {
        font.setPixelSize(pixels);
        const QFontMetricsF metrics(font, &printer);
        const double measured = std::max(metrics.lineSpacing(), 2.0 * metrics.averageCharWidth());
        if (measured <= unit || pixels == 1) break;
        pixels = std::max(1, static_cast<int>(pixels * unit / measured));
    }
    font.setPixelSize(pixels);
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        // The printer is already on its first page after begin, so a new one is started only from
        // the second on.
        if (p > 0 && !printer.newPage()) {
            painter.end();
            return false;
        }
        painter.save();
        painter.setFont(font);
        painter.setPen(QPen(Qt::black, std::max(1.0, 2.0 * scale), Qt::SolidLine));
        painter.setBackgroundMode(Qt::TransparentMode);
        for (const vorn::printed_cell& c : doc.pages[p].cells) {
            const QRectF rect(c.left * scale, c.top * scale, (c.right - c.left) * scale, (c.bottom - c.top) * scale);
            if (c.frame) painter.drawRect(rect);
            Qt::Alignment align = Qt::AlignVCenter;
            align |= c.align == vorn::print_align::left    ? Qt::AlignLeft
                     : c.align == vorn::print_align::right ? Qt::AlignRight
                                                           : Qt::AlignHCenter;
            painter.drawText(rect, static_cast<int>(align) | Qt::TextSingleLine, QString::fromStdString(c.text));
        }
        painter.restore();
    }
    return painter.end();
}

int print_pages_with_dialog(QWidget* parent, const vorn::printed_document& doc) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(QString::fromStdString(doc.title));
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, static_cast<int>(std::max<size_t>(1, doc.pages.size())));
    if (dialog.exec() != QDialog::Accepted) return 0;
    return print_pages(printer, doc) ? 1 : -1;
}
