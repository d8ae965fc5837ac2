/*
 * Fills a section's dimensions, unit weight and paint areas from a table row or from the pieces of
 * a name. The base class holds both fillers; each shape supplies its number of sizes, their order
 * and its formulas through virtual methods. The formulas read the stored dimensions, so
 * set_dimensions has to run before any cal_ method. A row brings its own unit weight, while a name
 * gets one computed with the density of the profile.
 */
#include "CKT_Steel_Record.h"

#include <cmath>
#include <cstdlib>

#include "KTUI_profile.h"
#include "c_numeric_locale.h"
#include "string_helpers.h"

IMPLEMENT_DYNCREATE(CKT_Steel_Record, CRecord)
IMPLEMENT_DYNCREATE(CKT_Steel_Record_AB_L, CKT_Steel_Record)
IMPLEMENT_DYNCREATE(CKT_Steel_Record_L, CKT_Steel_Record_AB_L)
IMPLEMENT_DYNCREATE(CKT_Steel_Record_B, CKT_Steel_Record)
IMPLEMENT_DYNCREATE(CKT_Steel_Record_C, CKT_Steel_Record)
IMPLEMENT_DYNCREATE(CKT_Steel_Record_H, CKT_Steel_Record_C)
IMPLEMENT_DYNCREATE(CKT_Steel_Record_RH, CKT_Steel_Record_H)
IMPLEMENT_DYNCREATE(CKT_Steel_Record_Rib, CKT_Steel_Record)

namespace {

const char* const kBorder = "\xE2\x94\x82";  // "│"

// A whole cell read as a finite number in the C locale.
bool cell_number(const CString& cell, double& value) { return text_to_double(cell.view(), value); }


// kg/m of a cross-section of area mm².
double weight_of(double area) { return area / 1000000.0 * steel_unit_weight(); }

}  // namespace

// Falls back to 7850 without a message: "8000" gives 8000, but "7.85" is out of range and gives
// 7850. steel_unit_weight_problem makes the same test to report it, so the two conditions must
// stay alike.
double steel_unit_weight() {
    CString text = ini_read("Material_Parameter", "mdSteelWeight", "7850", nullptr);
    double value = 0;
    if (!cell_number(text.Trim(), value) || value < kSteelDensityMin || value > kSteelDensityMax) return 7850.0;
    return value;
}

CString steel_unit_weight_problem() {
    CString text = ini_read("Material_Parameter", "mdSteelWeight", "7850", nullptr);
    text.Trim();
    double value = 0;
    CString why;
    if (!cell_number(text, value) || value < kSteelDensityMin || value > kSteelDensityMax)
        why.Format("設定檔 [Material_Parameter] mdSteelWeight=%s 不是型鋼比重 (應為 %.0f 至 %.0f kg/m3)",
                   text.Left(40).GetString(), kSteelDensityMin, kSteelDensityMax);
    return why;
}

int CKT_Steel_Record::set_data(CStringArray&) { return 1; }

int CKT_Steel_Record::set_data(const char*, CString&) { return 1; }

// Pads the caller's own array with "0". The pieces H, 400, 200, 8, 13 give the name
// "H400X200X8X13".
int CKT_Steel_Record::fill_from_pieces(CStringArray& pieces) {
    while (pieces.GetSize() < name_pieces()) pieces.Add("0");
    // In each shape name_pieces is at least one more than dimension_count, so pieces[i + 1] exists
    // after the padding. Pieces beyond the sizes are not read.
    const int count = dimension_count();
    std::vector<double> dims(static_cast<size_t>(count));
    CString name = pieces[0];
    for (int i = 0; i < count; ++i) {
        // A size of a name is a whole number of mm, none below zero.
        if (!cell_number(pieces[i + 1], dims[static_cast<size_t>(i)]) || dims[static_cast<size_t>(i)] < 0.0) return 0;
        // The size texts are joined as written, not reformatted, so "400.0" stays "400.0" in the
        // name.
        name += (i == 0 ? "" : "X");
        name += pieces[i + 1];
    }
    // Nothing is stored before this point, so a refused name leaves the section as it was.
    set_dimensions(dims);
    cal_mdUnitQuanity();
    cal_md3Paint();
    cal_md4Paint();
    moName = name;
    moStandSize = name;
    return 1;
}

int CKT_Steel_Record::fill_from_row(const char* prefix, CString& line) {
    mo_RowError.Empty();
    CString text = line;
    text.Replace(kBorder, ",");
    std::vector<CString> cells;
    string_2_tokens(text, cells, ",", 1);
    // The cell before a leading border and those after the closing one are
    // no cells of the row.
    CString trimmed = line;
    trimmed.Trim();
    // One leading cell at most is dropped, so a blank designation behind the border is still seen
    // and refused. At the end all blank cells go, which makes blank paint areas count as left out.
    // For an H shape "│H400│400│200│8│13│64.3│" leaves six cells, just the number required.
    if (!cells.empty() && cells.front().IsEmpty() &&
        (trimmed.Find(kBorder) == 0 || trimmed.Find(',') == 0))
        cells.erase(cells.begin());
    while (!cells.empty() && cells.back().IsEmpty()) cells.pop_back();

    const int count = dimension_count();
    const int required = count + 2;  // designation, dimensions, unit weight
    if (cells.empty() || cells.front().IsEmpty()) {
        mo_RowError = "名稱欄空白";
        return 0;
    }
    if (static_cast<int>(cells.size()) < required) {
        mo_RowError.Format("欄數不足: 需要 %d 欄 (名稱, %d 個尺寸, 單位質量), 只有 %d 欄", required, count,
                           static_cast<int>(cells.size()));
        return 0;
    }
    std::vector<double> dims(static_cast<size_t>(count));
    CString name = prefix ? prefix : "";
    // Checks the number cells before any is stored: the sizes, the unit weight and the two paint
    // areas, which for four sizes are indexes 1 to 7. Cells after those are ignored. The messages
    // count columns from 1.
    for (int i = 0; i < required + 2 && i < static_cast<int>(cells.size()); ++i) {
        if (i == 0) continue;
        const CString& cell = cells[static_cast<size_t>(i)];
        if (cell.IsEmpty()) {
            if (i < required) {
                mo_RowError.Format("第 %d 欄空白", i + 1);
                return 0;
            }
            continue;  // a paint area left out is computed
        }
        double value = 0;
        if (!cell_number(cell, value)) {
            mo_RowError.Format("第 %d 欄不是數值 : %s", i + 1, cell.GetString());
            return 0;
        }
    }
    for (int i = 0; i < count; ++i) {
        const CString& cell = cells[static_cast<size_t>(i + 1)];
        cell_number(cell, dims[static_cast<size_t>(i)]);
        // The look-up name comes from the prefix and the size cells, not from the designation:
        // "RH" with 400, 200, 8, 13 gives "RH400X200X8X13".
        name += (i == 0 ? "" : "X");
        name += cell;
    }
    // A size below zero (a web thickness "-6.5") is no section's.
    for (int i = 0; i < count; ++i)
        if (dims[static_cast<size_t>(i)] < 0.0) {
            mo_RowError.Format("第 %d 欄尺寸 %s 不可為負", i + 2, cells[static_cast<size_t>(i + 1)].GetString());
            return 0;
        }
    // The computed paint areas below need the dimensions. A row refused after this point leaves
    // the section partly changed, so the caller should drop it.
    set_dimensions(dims);
    moStandSize = cells[0];
    // The weight is taken as the table gives it; the density of the profile plays no part.
    cell_number(cells[static_cast<size_t>(count + 1)], mdUnitQuanity);
    // Index 0 is the designation, 1 to count the sizes and count + 1 the weight, so with four
    // sizes the paint areas are at 6 and 7. Each is taken or computed on its own.
    const size_t paint3 = static_cast<size_t>(count + 2);
    if (paint3 < cells.size() && !cells[paint3].IsEmpty())
        cell_number(cells[paint3], md3Paint);
    else
        cal_md3Paint();
    if (paint3 + 1 < cells.size() && !cells[paint3 + 1].IsEmpty())
        cell_number(cells[paint3 + 1], md4Paint);
    else
        cal_md4Paint();
    // A weight or an area no section has (a sign lost, a cell shifted).
    if (!(mdUnitQuanity > 0.0 && mdUnitQuanity <= kSteelUnitWeightMax)) {
        mo_RowError.Format("第 %d 欄單位質量 %s 不在 0 至 %.0f kg/m 之間", count + 2,
                           cells[static_cast<size_t>(count + 1)].GetString(), kSteelUnitWeightMax);
        return 0;
    }
    // Computed areas are tested as well, since odd sizes can make a formula negative. The negated
    // condition also refuses a value that is not a number.
    const double paints[2] = {md3Paint, md4Paint};
    for (size_t k = 0; k < 2; ++k)
        if (!(paints[k] >= 0.0 && paints[k] <= kSteelPaintMax)) {
            const size_t cell = paint3 + k;
            mo_RowError.Format("第 %d 欄%s面油漆面積 %s 不在 0 至 %.0f m2/m 之間", static_cast<int>(cell) + 1,
                               k == 0 ? "三" : "四",
                               cell < cells.size() && !cells[cell].IsEmpty() ? cells[cell].GetString() : "(由尺寸算出)",
                               kSteelPaintMax);
            return 0;
        }
    moName = name;
    return 1;
}

// Angles.
void CKT_Steel_Record_AB_L::cal_mdUnitQuanity() { mdUnitQuanity = weight_of((mdB - mdT) * mdT + mdA * mdT); }
void CKT_Steel_Record_AB_L::cal_md3Paint() { md3Paint = (2 * mdA + 2 * mdB) / 1000.0; }
void CKT_Steel_Record_AB_L::cal_md4Paint() { md4Paint = (2 * mdA + 2 * mdB) / 1000.0; }

// Boxes.
void CKT_Steel_Record_B::cal_mdUnitQuanity() {
    // Two walls of full height and two fitted between them, so no corner counts twice. For 400 x
    // 400 x 20 that is 14400 + 16000 = 30400 mm², or 238.64 kg/m at 7850.
    mdUnitQuanity = weight_of(2 * (mdB - 2 * mdTx) * mdTx + 2 * mdH * mdTx);
}
// Only the outer faces count: a 400 x 400 box gives 1.6 m²/m.
void CKT_Steel_Record_B::cal_md3Paint() { md3Paint = (2 * mdH + 2 * mdB) / 1000.0; }
void CKT_Steel_Record_B::cal_md4Paint() { md4Paint = (2 * mdH + 2 * mdB) / 1000.0; }

// Channels; H shapes share the area and paint otherwise.
void CKT_Steel_Record_C::cal_mdUnitQuanity() { mdUnitQuanity = weight_of((mdH - 2 * mdT2) * mdT1 + 2 * mdB * mdT2); }
// Both web sides and the outer and inner flange faces; the inner ones are shorter by the web
// thickness.
void CKT_Steel_Record_C::cal_md3Paint() { md3Paint = (2 * mdH + 2 * mdB + 2 * (mdB - mdT1)) / 1000.0; }
void CKT_Steel_Record_C::cal_md4Paint() { md4Paint = (2 * mdH + 2 * mdB + 2 * (mdB - mdT1)) / 1000.0; }
// One flange face less than the four-side area: H400X200X8X13 has 1.584 m²/m on four sides and
// 1.384 on three.
void CKT_Steel_Record_H::cal_md3Paint() { md3Paint = (2 * (2 * mdB - mdT1) + 2 * mdH - mdB) / 1000.0; }
void CKT_Steel_Record_H::cal_md4Paint() { md4Paint = (2 * (2 * mdB - mdT1) + 2 * mdH) / 1000.0; }

// Ribs.
void CKT_Steel_Record_Rib::cal_mdUnitQuanity() {
    // Web between the flanges, two full flanges, then two lips less the corner already counted.
    // For A 100, B 50, C 20, T 2 that is 192 + 200 + 72 = 464 mm².
    mdUnitQuanity = weight_of((mdA - 2 * mdT) * mdT + 2 * mdB * mdT + 2 * (mdC - mdT) * mdT);
}
void CKT_Steel_Record_Rib::cal_md3Paint() {
    // The whole outline, inside and outside, the lip ends included: the sizes 100, 50, 20 and 2
    // give 468 mm, or 0.468 m²/m.
    md3Paint = (2 * mdA + 2 * mdB + 2 * mdC + 2 * (mdB - 2 * mdT) + 2 * (mdC - mdT)) / 1000.0;
}
void CKT_Steel_Record_Rib::cal_md4Paint() {
    md4Paint = (2 * mdA + 2 * mdB + 2 * mdC + 2 * (mdB - 2 * mdT) + 2 * (mdC - mdT)) / 1000.0;
}
