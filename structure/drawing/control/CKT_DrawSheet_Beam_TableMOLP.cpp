// The beam table of a sheet in the table format: its column and row lines
// and its two header bands. The drawings on the sheet write their own span
// rows into the same grid (CKT_DrawBeams_Layout::drawing_boundary_TableMOLP).
#include <algorithm>
#include <vector>

#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CVORN_Format_DrawBeams_TableMOLP.h"
#include "display_sink.h"
#include "nesting_layout.h"

namespace {

// The entity kind of the table's texts (its span rows' and its headings').
constexpr long kTableSpanText = 26;

// The widest text a column holds alone, in character widths (a wide
// character one and a quarter: as wide as the text is high), of its
// headings and of what its span rows write: "Location" and the floor
// group's name, a span's name, its width and depth, "BEAM" and "TYPE",
// three layers of bar texts a zone ("10-#10" each centred in its third,
// a "+" centred on the third's left line), "SIDE BAR", "鋼筋尺寸", "LEGS"
// and the spacings.
constexpr double kColumn_Need[17] = {8, 5, 3, 3, 4, 21, 21, 21, 21, 21, 21, 8, 5, 4, 3, 3, 3};
// The width the sheet's list of spans takes beside the table, in character
// widths of its texts: the floor group's label and five names a line.
constexpr double kList_Width_Chars = 64.0;
// Spans the list names a line.
constexpr long kList_Per_Line = 5;

// The box of a list of n lines by the summary texts' kind, as the sheet
// measures its list.
void list_box(CKT_DrawCtl_Beam& control, long lines, double& w_char, double& height) {
    const std::vector<CTALM_Entity_Attribute>& kinds = control.get_array_entity_attribute();
    const CTALM_Entity_Attribute* a = CKT_DrawCtl_Beam::ENTITY_TEXT_SUMMARY < static_cast<long>(kinds.size())
                                          ? &kinds[CKT_DrawCtl_Beam::ENTITY_TEXT_SUMMARY]
                                          : nullptr;
    w_char = a && a->mf_TextSize1 > 0 ? a->mf_TextSize1 : 0.25;
    const double ch = a && a->mf_TextSize2 > 0 ? a->mf_TextSize2 : 0.25;
    CString text("X");
    for (long i = 1; i < lines; ++i) text += "\nX";
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    display_text_box(text, w_char, ch, a ? a->ml_Placement : 1, x0, y0, x1, y1);
    height = y1 - y0;
}

}  // namespace

void CKT_DrawSheet_Beam::TableMOLP_sizes(CKT_DrawCtl_Beam& control, std::vector<double>& widths, double& title_upper,
                                         double& title_lower, double& row) {
    const CVORN_Format_DrawBeams_TableMOLP& f = control.get_Parameters().mo_Format_TableMOLP;
    const double k = control.get_annotation_scale() / 10.0;  // paper mm to model cm
    widths = {f.md_W_Location, f.md_W_Name,    f.md_W_B,         f.md_W_H,         f.md_W_BeamType, f.md_W_TL,
              f.md_W_TM,       f.md_W_TR,      f.md_W_BL,        f.md_W_BM,        f.md_W_BR,       f.md_W_SideBar,
              f.md_W_Hoop_Size, f.md_W_Hoop_Legs, f.md_W_Hoop_SL, f.md_W_Hoop_SM, f.md_W_Hoop_SR};
    for (double& w : widths) w *= k;
    double text = 0.0, char_w = 0.0;
    const std::vector<CTALM_Entity_Attribute>& table = control.get_array_entity_attribute();
    if (static_cast<size_t>(kTableSpanText) < table.size()) {
        text = table[kTableSpanText].mf_TextSize2;
        char_w = table[kTableSpanText].mf_TextSize1;
    }
    // A table wider than the sheet inside its margins is narrowed to it,
    // each column alike, as far as every column still holds its widest text
    // with a character's quarter to spare; past that the table has no
    // columns (no sheet holds a row).
    double total = 0.0;
    for (double w : widths) total += w;
    const nesting_layout::Sheet_Settings margins = nesting_layout::sheet_settings(control);
    const double sheet_w = control.get_dimension().x - 2.0 * margins.L;
    if (total > sheet_w && total > 0.0) {
        const double narrow = sheet_w / total;
        bool fits = true;
        for (size_t i = 0; i < widths.size() && i < 17; ++i)
            fits = fits && narrow * widths[i] >= (kColumn_Need[i] + 0.25) * char_w;
        for (double& w : widths) w = fits ? w * narrow : 0.0;
    }
    // Each header band holds two lines of text.
    title_upper = std::max(f.md_H_Title_Upper * k, 4.0 * text);
    title_lower = std::max(f.md_H_Title_Lower * k, 4.0 * text);
    row = std::max(f.md_H_DrawSpan * k, 2.0 * text);
}

long CKT_DrawSheet_Beam::TableMOLP_rows_per_sheet(CKT_DrawCtl_Beam& control) {
    std::vector<double> widths;
    double upper = 0.0, lower = 0.0, row = 0.0;
    TableMOLP_sizes(control, widths, upper, lower, row);
    double width = 0.0;
    for (double w : widths) width += w;
    const nesting_layout::Sheet_Settings margins = nesting_layout::sheet_settings(control);
    const double height = control.get_dimension().y - 2.0 * margins.T - upper - lower;
    if (!(width > 0.0 && row > 0.0 && height > 0.0)) return 0;
    long rows = static_cast<long>(height / row);
    // A table that leaves no room beside it for the sheet's list of spans
    // keeps room under it for the list of its rows.
    double w_char = 0.0, list_h = 0.0;
    list_box(control, 1, w_char, list_h);
    if (control.get_dimension().x - 2.0 * margins.L - width >= kList_Width_Chars * w_char + margins.G) return rows;
    for (; rows > 0; --rows) {
        list_box(control, (rows + kList_Per_Line - 1) / kList_Per_Line + 1, w_char, list_h);
        if (rows * row + margins.G + list_h <= height) break;
    }
    return rows;
}

void CKT_DrawSheet_Beam::TableMOLP_cal_grid(std::vector<double>& xs, std::vector<double>& ys) {
    xs.clear();
    ys.clear();
    CKT_DrawCtl_Beam* control = get_DrawCtl_Beam();
    if (!control) return;
    std::vector<double> widths;
    double upper = 0.0, lower = 0.0, row = 0.0;
    TableMOLP_sizes(*control, widths, upper, lower, row);
    xs.reserve(18);
    xs.push_back(0.0);
    for (double w : widths) xs.push_back(xs.back() + w);

    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    long spans = 0;
    for (CKT_DrawBeams* d : drawings) spans += d->get_DrawSpans_Count();

    // The table stands inside the sheet's margins, from its top left corner.
    const nesting_layout::Sheet_Settings margins = nesting_layout::sheet_settings(*control);
    for (double& x : xs) x += margins.L;
    double width = 0.0, height = 0.0;
    get_dimension(width, height);
    ys.reserve(static_cast<size_t>(spans) + 4);
    ys.push_back(height - margins.T);
    ys.push_back(ys.back() - upper / 2.0);
    ys.push_back(ys.back() - upper / 2.0);
    ys.push_back(ys.back() - lower);
    for (long k = 0; k < spans; ++k) ys.push_back(ys.back() - row);
}

void CKT_DrawSheet_Beam::TableMOLP_draw_grid(const CString& floor_group_name) {
    std::vector<double> xs, ys;
    TableMOLP_cal_grid(xs, ys);
    if (xs.size() != 18 || ys.size() < 4) return;
    CKT_DrawCtl_Beam* control = get_DrawCtl_Beam();
    CKT_Draw& frame = get_rect();
    if (control) frame.set_entity_attributes(&control->get_array_entity_attribute());
    frame.push_attribute(CKT_DrawCtl_Beam::ENTITY_TABLEMOLP_GRID);

    const double y0 = ys[0], y1 = ys[1], y2 = ys[2], y3 = ys[3];
    const double B = ys.back();
    // A table that has no columns (its texts do not fit the sheet) draws
    // nothing.
    if (!(xs[17] > xs[0])) return;
    const size_t last = ys.size() - 1;

    // Row lines: the first column has none inside the table.
    frame.push_seg(xs[0], y0, xs[17], y0);
    frame.push_seg(xs[12], y1, xs[17], y1);
    frame.push_seg(xs[2], y2, xs[17], y2);
    frame.push_seg(xs[1], y3, xs[17], y3);
    for (size_t k = 4; k < last; ++k) frame.push_seg(xs[1], ys[k], xs[17], ys[k]);
    frame.push_seg(xs[0], B, xs[17], B);

    // Column lines from the bottom up to the header band they close.
    for (int i : {0, 1, 2, 4, 5, 8, 11, 12, 17}) frame.push_seg(xs[i], B, xs[i], y0);
    for (int i : {13, 14}) frame.push_seg(xs[i], B, xs[i], y1);
    for (int i : {3, 6, 7, 9, 10, 15, 16}) frame.push_seg(xs[i], B, xs[i], y2);

    auto mid = [](double a, double b) { return (a + b) / 2.0; };
    const double U = mid(y0, y2), L = mid(y2, y3);
    const double Lhi = 0.75 * y2 + 0.25 * y3, Llo = 0.25 * y2 + 0.75 * y3;
    // The headings are table texts, drawn like the span rows' texts.
    frame.push_attribute(kTableSpanText);
    auto text = [&frame](double x, double y, const char* s) { frame.push_text(x, y, s); };

    text(mid(xs[0], xs[1]), U, "樓層");
    text(mid(xs[0], xs[1]), L, "Location");
    text(mid(xs[0], xs[1]), mid(y3, B), floor_group_name.GetString());
    text(mid(xs[1], xs[2]), U, "梁編號");
    text(mid(xs[1], xs[2]), Lhi, "BEAM");
    text(mid(xs[1], xs[2]), Llo, "NO");
    text(mid(xs[2], xs[4]), 0.25 * y2 + 0.75 * y0, "梁尺寸");
    text(mid(xs[2], xs[4]), 0.75 * y2 + 0.25 * y0, "BEAM SIZE");
    text(mid(xs[2], xs[3]), L, "B");
    text(mid(xs[3], xs[4]), L, "D");
    text(mid(xs[4], xs[5]), mid(y0, y1), "梁型式");
    text(mid(xs[4], xs[5]), Lhi, "BEAM");
    text(mid(xs[4], xs[5]), Llo, "TYPE");
    text(mid(xs[5], xs[8]), mid(y0, y1), "頂層主筋");
    text(mid(xs[5], xs[8]), mid(y1, y2), "TOP LONGITUDINAL REINFORCEMENT");
    text(mid(xs[8], xs[11]), mid(y0, y1), "底層主筋");
    text(mid(xs[8], xs[11]), mid(y1, y2), "BOTTOM LONGITUDINAL REINFORCEMENT");
    const char* zones[6] = {"TL", "TM", "TR", "BL", "BM", "BR"};
    for (int c = 0; c < 6; ++c) text(mid(xs[5 + c], xs[6 + c]), Lhi, zones[c]);
    const char* layers[5] = {"1st", "+", "2nd", "+", "3rd"};
    for (int c = 5; c <= 10; ++c) {
        const double step = (xs[c + 1] - xs[c]) / 6.0;
        for (int j = 1; j <= 5; ++j) text(xs[c] + j * step, Llo, layers[j - 1]);
    }
    text(mid(xs[11], xs[12]), U, "側筋");
    text(mid(xs[11], xs[12]), Lhi, "SIDE BAR");
    text(mid(xs[11], xs[12]), Llo, "W");
    text(mid(xs[12], xs[13]), mid(y1, y2), "鋼筋尺寸");
    text(mid(xs[12], xs[13]), Lhi, "BAR");
    text(mid(xs[12], xs[13]), Llo, "SIZE");
    text(mid(xs[13], xs[14]), Lhi, "支");
    text(mid(xs[13], xs[14]), Llo, "LEGS");
    const char* spacings[3] = {"SL", "SM", "SR"};
    for (int c = 0; c < 3; ++c) text(mid(xs[14 + c], xs[15 + c]), L, spacings[c]);
    text(mid(xs[14], xs[17]), mid(y1, y2), "間距 SPACING");
    text(mid(xs[12], xs[17]), mid(y0, y1), "箍筋 HOOPS");
}
