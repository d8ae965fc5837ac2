// The take-off reports on Qt's PDF printer: each of the four reports, laid
// out once, prints as many pages as its text pages count, whatever the
// printer's resolution.
#include <gtest/gtest.h>

#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>

#include <memory>
#include <string>
#include <vector>

#include "CKT_Material_Center.h"
#include "material_report_layout.h"
#include "report_printer.h"
#include "temp_dir.h"

namespace {

// stories x sections lines, the sections in two materials.
std::vector<std::unique_ptr<CKT_Material_Center>> lines(int stories, int specs) {
    std::vector<std::unique_ptr<CKT_Material_Center>> out;
    for (int s = 0; s < stories; ++s)
        for (int k = 0; k < specs; ++k) {
            auto c = std::make_unique<CKT_Material_Center>();
            c->set_moFloor((std::to_string(s + 1) + "F").c_str());
            // Four specs give H200, H210, H220 and H230; even k is SS400 and odd k SN490, so each
            // material holds two sections.
            c->set_moArchitecture(("H" + std::to_string(200 + 10 * k)).c_str());
            c->set_moMaterail(k % 2 ? "SN490" : "SS400");
            c->set_mdTotalLength(6.0);
            c->set_mdTotalWeight(250.0 + k);
            c->set_mdPaintArae(3.5);
            out.push_back(std::move(c));
        }
    return out;
}

int pdf_pages(const QString& path) {
    QFile file(path);
    // -1 can match no page count, so a file that cannot be opened fails the comparison.
    if (!file.open(QIODevice::ReadOnly)) return -1;
    // Latin-1 turns every byte into one character, so the binary streams in the file cannot upset
    // the decoding.
    const QString text = QString::fromLatin1(file.readAll());
    // The lookahead skips the page tree's own /Type /Pages, leaving one match a page. Only page
    // dictionaries written as plain text are found, not ones packed in a compressed stream.
    return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page(?!s)")));
}

}  // namespace

TEST(ReportPrint, PdfPagesAreTheTextPages) {
    vorn_test::TempDir dir;
    auto owned = lines(16, 4);
    std::vector<const CKT_Material_Center*> view;
    // view only borrows the records; owned must live until the last report is laid out.
    for (const auto& l : owned) view.push_back(l.get());
    for (const auto& kind : material_report_kinds()) {
        vorn::printed_document doc;
        std::string error;
        ASSERT_TRUE(layout_material_report(kind.kind, view, Material_Report_Sizes{}, Material_Report_Page{},
                                           "take.txt", {2024, 3, 5}, doc, error))
            << error;
        const std::string text = vorn::printed_pages_text(doc);
        int text_pages = 0;
        ASSERT_EQ(std::sscanf(text.c_str(), "pages %d", &text_pages), 1);
        // One doc is printed at both resolutions without a new layout, so page breaks that
        // depended on the device's dots would show as a differing count. Both passes write the
        // same file name, so the pages are counted before the next pass.
        for (int dpi : {600, 300}) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setResolution(dpi);
            const QString pdf = QString::fromStdString(dir.file(std::string(kind.view_class) + ".pdf"));
            printer.setOutputFileName(pdf);
            ASSERT_TRUE(print_pages(printer, doc)) << kind.view_class;
            EXPECT_EQ(pdf_pages(pdf), text_pages) << kind.view_class << " at " << dpi;
        }
        // 16 stories of 4 sections in 2 materials: 68, 34, 5 and 17 rows.
        const int expected = kind.kind == Material_Report_Kind::Architecture ? 3
                             : kind.kind == Material_Report_Kind::Material   ? 2
                                                                               : 1;
        // The fixed count catches a layout and a PDF that agree on a wrong number of pages.
        EXPECT_EQ(text_pages, expected) << kind.view_class;
    }
}
