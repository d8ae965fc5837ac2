/*
 * Keeps the drawing sheets of one controller: their places in a grid beside the building's plan,
 * the scale and paper they are drawn at, and the table of line and text attributes. Sheet sizes
 * are held in model cm, so paper mm, md_Scale and mo_Dimension are tied by paper x scale / 10.
 * Text sizes in the table are held multiplied by md_Table_Scale, which has to change together with
 * them. A sheet's position is worked out from its index, the sheet count, the plan and, for the
 * column controller, the beam controller's grid. The profile functions take the table back to
 * paper sizes for reading, check what was read, and then scale it up again.
 */
#include "CKT_DrawCtl.h"
#include "CVORN_Diagnostics.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "CArchive.h"
#include "CKT_Model.h"
#include "model_of.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSheet.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CRecords.h"
#include "CMatrix.h"
#include "KTUI_profile.h"
#include "MKT_RangeUV.h"
#include "MessageService.h"
#include "ascii_text.h"
#include "string_helpers.h"

// The class name registered here is also what get_profile_section builds the profile section from,
// so renaming the class makes it look for its settings in another section.
IMPLEMENT_SERIAL(CKT_DrawCtl, CKT_Structure, 0)

namespace {

// Profiles of this version and later name their rows by the attributes' keys.
constexpr long kFirst_Keyed_Version = 1556;
// An inclusive bound: a profile of exactly this version still has rows with three colour parts and
// no alpha.
constexpr long kVersion_3_Colours = 20110404;
// Also inclusive: rows up to this version have no layer field, and later ones end with it.
constexpr long kVersion_Without_Layer = 20160924;

// The row's fields: split at ",", blanks around each field dropped. The
// last field takes the rest of the row (a layer name may hold a comma).
std::vector<std::string> split_row(std::string_view row, size_t fields) {
    // Makes at most fields - 1 cuts, then keeps the remainder whole: "a, b,c,d" split for 3 gives
    // "a", "b" and "c,d". A row with fewer commas gives a shorter vector, so callers have to check
    // the size before they index it.
    std::vector<std::string> out;
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return std::string(s);
    };
    while (out.size() + 1 < fields) {
        const size_t comma = row.find(',');
        if (comma == std::string_view::npos) break;
        out.push_back(trim(row.substr(0, comma)));
        row.remove_prefix(comma + 1);
    }
    out.push_back(trim(row));
    return out;
}

// Field i read whole as a number; was when the row lacks it or it is none.
float to_float(const std::vector<std::string>& t, size_t i, float was) {
    // The bound on FLT_MAX keeps the cast to float defined, and since a comparison with NaN is
    // false, NaN falls back to was as well.
    double v = 0;
    return i < t.size() && text_to_double(t[i], v) && std::fabs(v) <= FLT_MAX ? static_cast<float>(v) : was;
}
long to_long(const std::vector<std::string>& t, size_t i, long was) {
    long v = 0;
    return i < t.size() && text_to_long(t[i], v) ? v : was;
}

// Reads one attribute's row as the profile version v wrote it.
void read_row(CTALM_Entity_Attribute& a, long v, const std::string& row) {
    // A field that is absent or unreadable leaves the attribute's value as it stands, so the table
    // has to hold its defaults before it is read. A row of a version above kProfile_Version
    // matches no branch and changes none of the colours, sizes or texts.
    if (a.ml_Kind == 1) {
        if (v <= kVersion_3_Colours) {
            // Red, green, blue, colour, pattern, width (what follows is not read).
            const std::vector<std::string> t = split_row(row, 7);
            // Only six fields are used, but seven are asked for: the width then ends at its own
            // comma. With six, whatever follows would stay attached to the width. Alpha is not in
            // these rows and keeps the table's value.
            a.mf_Red = to_float(t, 0, a.mf_Red);
            a.mf_Green = to_float(t, 1, a.mf_Green);
            a.mf_Blue = to_float(t, 2, a.mf_Blue);
            a.ml_Colour = to_long(t, 3, a.ml_Colour);
            a.mu_LinePattern = static_cast<BYTE>(to_long(t, 4, a.mu_LinePattern));
            a.mu_LineWidth = static_cast<BYTE>(to_long(t, 5, a.mu_LineWidth));
        } else if (v <= kVersion_Without_Layer) {
            // The same with alpha after blue.
            const std::vector<std::string> t = split_row(row, 8);
            // Eight fields are asked for and seven used, again so that the width is cut off from
            // anything behind it.
            a.mf_Red = to_float(t, 0, a.mf_Red);
            a.mf_Green = to_float(t, 1, a.mf_Green);
            a.mf_Blue = to_float(t, 2, a.mf_Blue);
            a.mf_Alpha = to_float(t, 3, a.mf_Alpha);
            a.ml_Colour = to_long(t, 4, a.ml_Colour);
            a.mu_LinePattern = static_cast<BYTE>(to_long(t, 5, a.mu_LinePattern));
            a.mu_LineWidth = static_cast<BYTE>(to_long(t, 6, a.mu_LineWidth));
        } else if (v <= CKT_DrawCtl::kProfile_Version) {
            const std::vector<std::string> t = split_row(row, 8);
            a.mf_Red = to_float(t, 0, a.mf_Red);
            a.mf_Green = to_float(t, 1, a.mf_Green);
            a.mf_Blue = to_float(t, 2, a.mf_Blue);
            a.mf_Alpha = to_float(t, 3, a.mf_Alpha);
            a.ml_Colour = to_long(t, 4, a.ml_Colour);
            a.mu_LinePattern = static_cast<BYTE>(to_long(t, 5, a.mu_LinePattern));
            a.mu_LineWidth = static_cast<BYTE>(to_long(t, 6, a.mu_LineWidth));
            // The layer is the eighth and last field, so it keeps its commas. A row without it
            // leaves the layer that the table had.
            if (t.size() > 7) a.mo_Layer = t[7].c_str();
        }
        // Patterns run from 0 to kLinePattern_Count - 1; a number past the end becomes pattern 0,
        // so that later users of the pattern stay within that range.
        if (a.mu_LinePattern > CKT_DrawCtl::kLinePattern_Count - 1) a.mu_LinePattern = 0;
        return;
    }
    // A text entity.
    if (v <= kVersion_3_Colours) {
        const std::vector<std::string> t = split_row(row, 9);
        a.mf_Red = to_float(t, 0, a.mf_Red);
        a.mf_Green = to_float(t, 1, a.mf_Green);
        a.mf_Blue = to_float(t, 2, a.mf_Blue);
        a.ml_Colour = to_long(t, 3, a.ml_Colour);
        a.mf_TextSize1 = to_float(t, 4, a.mf_TextSize1);
        a.mf_TextSize2 = to_float(t, 5, a.mf_TextSize2);
        a.ml_Code1 = static_cast<BYTE>(to_long(t, 6, a.ml_Code1));
        a.ml_Code2 = static_cast<BYTE>(to_long(t, 7, a.ml_Code2));
        // The ninth field is taken as the text only for exactly this version; for earlier ones it
        // is split off but ignored, and the table's text stays.
        if (v == kVersion_3_Colours && t.size() > 8) a.mo_Text = t[8].c_str();
    } else if (v <= CKT_DrawCtl::kProfile_Version) {
        const bool layer = v > kVersion_Without_Layer;
        // The count decides which field takes the rest of the row. With 10 the text is last and
        // may hold commas; with 11 the text ends at its next comma and the layer takes the rest.
        const std::vector<std::string> t = split_row(row, layer ? 11 : 10);
        a.mf_Red = to_float(t, 0, a.mf_Red);
        a.mf_Green = to_float(t, 1, a.mf_Green);
        a.mf_Blue = to_float(t, 2, a.mf_Blue);
        a.mf_Alpha = to_float(t, 3, a.mf_Alpha);
        a.ml_Colour = to_long(t, 4, a.ml_Colour);
        a.mf_TextSize1 = to_float(t, 5, a.mf_TextSize1);
        a.mf_TextSize2 = to_float(t, 6, a.mf_TextSize2);
        a.ml_Code1 = static_cast<BYTE>(to_long(t, 7, a.ml_Code1));
        a.ml_Code2 = static_cast<BYTE>(to_long(t, 8, a.ml_Code2));
        if (t.size() > 9) a.mo_Text = t[9].c_str();
        if (layer && t.size() > 10) a.mo_Layer = t[10].c_str();
    }
}

}  // namespace

// The first unit has factor 1.0, which makes cm the base: a length of 1 mm is 0.1 of it. Unit 0,
// cm, is the current one until a profile or copy_base_settings selects another.
CKT_DrawCtl::CKT_DrawCtl() {
    set_name("?圖");
    mo_Unit.add_unit("cm", 1.0, "%.2lf");
    mo_Unit.add_unit("mm", 0.1, "%.2lf");
    mo_Unit.set_current(0);
}

CKT_DrawCtl::~CKT_DrawCtl() { CKT_DrawCtl::empty(); }

void CKT_DrawCtl::init_30() {
    Starting_Point_LT.set(0.0, -150.0);
    mo_Clear_Distance.set(1.0, 2.0);
    set_name("?圖");
    md_Scale = kDefault_Scale;
    // Paper mm times the scale is model mm, and a tenth of that is model cm: 841 x 594 mm at 1:50
    // makes a sheet of 4205 x 2970.
    mo_Dimension.set(kDefault_Paper_W * kDefault_Scale / 10.0, kDefault_Paper_H * kDefault_Scale / 10.0);
    ml_Sheets_Per_Row = 5;
    mo_PageName_Prefix.Empty();
}

int CKT_DrawCtl::add_record(CRecord* record) {
    // While an archive is being read, records of any kind are passed on to the base class, without
    // redrawing the label for each one. At other times only sheets are added; another record is
    // left out, yet the result is 1 in both cases.
    if (mb_Reading) {
        CKT_Structure::add_record(record);
    } else if (dynamic_cast<CKT_DrawSheet*>(record)) {
        CKT_Structure::add_record(record);
        // The tree's label counts the sheets.
        node_draw_name(nullptr);
    }
    return 1;
}

void CKT_DrawCtl::Serialize(CArchive& ar) {
    mb_Reading = !ar.IsStoring();
    try {
        // mb_Reading has to be reset on the way out of a failed read too. If it stayed set,
        // add_record would go on taking records of any kind for the rest of the object's life.
        CKT_Structure::Serialize(ar);
    } catch (...) {
        mb_Reading = false;
        throw;
    }
    mb_Reading = false;
}

long CKT_DrawCtl::Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) {
    // A controller that hangs under a father leaves its menu to the father; the base class's items
    // are used only when it stands alone.
    if (CRecord* father = get_father()) return father->Menuitem_child_append(manager, this, items);
    return CKT_Structure::Menuitem_append(manager, items);
}

void CKT_DrawCtl::get_name_display(CString& out) {
    out.Format("%s %lu", get_name().GetString(), static_cast<unsigned long>(get_DrawSheets().size()));
}

void CKT_DrawCtl::get_DrawSheets(std::vector<CKT_DrawSheet*>& out) const {
    out.clear();
    // The order of the children is the order of the sheets, which decides their grid places.
    // Children of other classes are passed over and take up no place.
    for (CRecord* child : get_children())
        if (auto* sheet = dynamic_cast<CKT_DrawSheet*>(child)) out.push_back(sheet);
}

std::vector<CKT_DrawSheet*> CKT_DrawCtl::get_DrawSheets() const {
    std::vector<CKT_DrawSheet*> out;
    get_DrawSheets(out);
    return out;
}

long CKT_DrawCtl::get_sheet_index(const CKT_DrawSheet* sheet) const {
    // Counts sheets only, so the result matches the position in get_DrawSheets even when other
    // records lie between them. Null, or a sheet that is not a child here, gives -1.
    long i = 0;
    for (CRecord* child : get_children()) {
        auto* s = dynamic_cast<CKT_DrawSheet*>(child);
        if (!s) continue;
        if (s == sheet) return i;
        ++i;
    }
    return -1;
}

void CKT_DrawCtl::copy_base_settings(CKT_DrawCtl& from) {
    if (&from == this) return;
    // The text sizes in this table are already multiplied by the source's md_Table_Scale, so the
    // two are copied as a pair. Taking the table alone would make the next scale_entity_attributes
    // compute its ratio from the wrong base.
    get_array_entity_attribute() = from.get_array_entity_attribute();
    md_Table_Scale = from.md_Table_Scale;
    md_Scale = from.md_Scale;
    mb_All_Members_Must_Be_Ready = from.mb_All_Members_Must_Be_Ready;
    Starting_Point_LT = from.Starting_Point_LT;
    mo_Clear_Distance = from.mo_Clear_Distance;
    set_sheet_data(from.get_dimension().x, from.get_dimension().y);
    set_Sheets_Per_Row(from.get_Sheets_Per_Row());
    get_unit().set_current(from.get_unit().inq_current());
    set_PageName_Prefix(from.get_PageName_Prefix().GetString());
    set_mmVisible(from.get_mmVisible() ? 1 : 0);
}

long CKT_DrawCtl::update() { return update_sheets(RUNTIME_CLASS(CKT_DrawSheet)); }

long CKT_DrawCtl::update_sheets(const CRuntimeClass* sheet_class) {
    // The list is taken before the loop, so sheets added by an update are not visited in this
    // pass. IsKindOf also accepts classes derived from sheet_class.
    std::vector<CKT_DrawSheet*> sheets;
    get_DrawSheets(sheets);
    for (CKT_DrawSheet* sheet : sheets)
        if (sheet->IsKindOf(sheet_class)) sheet->update();
    return 1;
}

CKT_Model* CKT_DrawCtl::get_building() const {
    return model_of(this);
}

bool CKT_DrawCtl::is_story_of(CKT_Model* building, const CKT_Floor* story) {
    // Compares addresses and does not look inside story, so the question can be asked of a pointer
    // whose floor may already have left the building.
    if (!building || !story) return false;
    for (CKT_Floor* f : building->get_Floors().get_list())
        if (f == story) return true;
    return false;
}

// ---- sheet grid ---------------------------------------------------------------------

namespace {

// Whether the two boxes share more than an edge, a grown by margin on every
// side.
bool meets(const MKT_RangeUV& a, const MKT_RangeUV& b, double margin) {
    // An empty box meets nothing, so a building without joints and frames does not move the grid.
    // The comparisons are strict: boxes 0..10 and 10..20 do not meet with margin 0, but do with
    // margin 1.
    if (a.is_empty() || b.is_empty()) return false;
    return a.get_low().x - margin < b.get_high().x && b.get_low().x < a.get_high().x + margin &&
           a.get_low().y - margin < b.get_high().y && b.get_low().y < a.get_high().y + margin;
}

// The building's plan as the views draw it from above: its joints and the
// ends of its frame lines.
MKT_RangeUV plan_of(CKT_Model& building) {
    // Heights are ignored, and points with an infinite or NaN x or y are left out because a single
    // one would spoil the whole box. With no usable point the box stays empty.
    MKT_RangeUV box;
    const auto add = [&box](const MKT_Vector3d& p) {
        if (std::isfinite(p.x) && std::isfinite(p.y)) box.add(MKT_Vector2d(p.x, p.y));
    };
    for (CKT_Joint* joint : building.get_JPoints().get_list())
        if (joint) add(joint->get_point());
    for (CKT_Frame* frame : building.get_Frames().get_list()) {
        if (!frame) continue;
        add(frame->get_start());
        add(frame->get_end());
    }
    return box;
}

}  // namespace

MKT_RangeUV CKT_DrawCtl::grid_box(const MKT_Vector2d& corner, long count) const {
    // The corner is the upper left one and rows grow downwards. Seven sheets at five per row take
    // 5 columns and 2 rows; at 4205 x 2970 with gaps of 5 that is 5 x 4210 - 5 = 21045 wide and 2
    // x 2975 - 5 = 5945 high. The last gap is taken off since no sheet follows it.
    const long n = ml_Sheets_Per_Row > 0 ? ml_Sheets_Per_Row : 1;
    if (count < 1) count = 1;
    const long columns = std::min(count, n), rows = (count + n - 1) / n;
    const double w = mo_Dimension.x, h = mo_Dimension.y;
    return MKT_RangeUV(
        MKT_Vector2d(corner.x, corner.y - (h + mo_Clear_Distance.y) * static_cast<double>(rows) + mo_Clear_Distance.y),
        MKT_Vector2d(corner.x + (w + mo_Clear_Distance.x) * static_cast<double>(columns) - mo_Clear_Distance.x,
                     corner.y));
}

MKT_Vector2d CKT_DrawCtl::inq_grid_corner(long count) const {
    // Works on a copy: Starting_Point_LT stays the wish as set, and the shift is worked out anew
    // on each call from the plan and the sheets of the moment.
    MKT_Vector2d corner = Starting_Point_LT;
    CKT_Model* building = get_building();
    if (!building) return corner;
    // Off the plan: the grid hangs a tenth of a sheet below the building.
    const double below = 0.1 * mo_Dimension.y;
    const MKT_RangeUV plan = plan_of(*building);
    // For sheets 2970 high the margin is 297. A grid starting at y = -150 under a plan whose
    // lowest y is 0 is too close, as -150 + 297 > 0, and moves to y = -297. There the strict
    // comparison in meets no longer holds.
    if (meets(grid_box(corner, count), plan, below)) corner.y = plan.get_low().y - below;
    // Off the beam sheets: the column sheets stand right of them.
    CKT_DrawCtl* beams = building->get_DrawCtl_Beam();
    // Only the column controller goes in here. The call to the beam controller's inq_grid_corner
    // below skips this block, because there beams equals this, so the nesting ends after one
    // level.
    if (beams && beams != this && building->get_DrawCtl_Column() == this) {
        const long beam_sheets = static_cast<long>(beams->get_DrawSheets().size());
        if (beam_sheets > 0) {
            const MKT_RangeUV taken = beams->grid_box(beams->inq_grid_corner(beam_sheets), beam_sheets);
            const double aside = 0.1 * mo_Dimension.x;
            // Tested with the corner as already moved off the plan. Only x changes, so the column
            // sheets keep their height beside the beam sheets.
            if (meets(grid_box(corner, count), taken, aside)) corner.x = taken.get_high().x + aside;
        }
    }
    return corner;
}

void CKT_DrawCtl::cal_sheet_location(long i, double& x, double& y) const {
    const long n = ml_Sheets_Per_Row > 0 ? ml_Sheets_Per_Row : 1;
    if (i < 0) i = 0;
    // The corner depends on the size of the whole grid, so the full sheet count is used and not
    // just i. An index past the present sheets extends the count to include its own place.
    const long count = std::max(static_cast<long>(get_DrawSheets().size()), i + 1);
    const MKT_Vector2d corner = inq_grid_corner(count);
    const double w = mo_Dimension.x, h = mo_Dimension.y;
    // Gives the sheet's lower left corner, hence the extra - h. With five per row, index 7 is
    // column 2 of row 1: at 4205 x 2970 and gaps of 5, x is 8420 right of the corner and y is 5945
    // below it, the bottom of a two-row grid_box.
    x = (w + mo_Clear_Distance.x) * static_cast<double>(i % n) + corner.x;
    y = corner.y - (h + mo_Clear_Distance.y) * static_cast<double>(i / n) - h;
}

void CKT_DrawCtl::cal_sheet_location(CKT_DrawSheet* sheet, double& x, double& y) {
    // A sheet that is not a child here has index -1, which the other overload turns into the first
    // place of the grid.
    cal_sheet_location(get_sheet_index(sheet), x, y);
}

void CKT_DrawCtl::place_sheet(CKT_DrawSheet* sheet) {
    if (!sheet) return;
    double x = 0.0, y = 0.0;
    cal_sheet_location(sheet, x, y);
    // Replaces the sheet's whole transform by a plain shift, so a rotation or scale set on it
    // earlier does not survive.
    sheet->set_transform(CMatrix::translation(MKT_Vector3d(x, y, 0.0)));
}

void CKT_DrawCtl::cal_sheet_location(CKT_DrawSheet* sheet) {
    if (!sheet) return;
    place_sheet(sheet);
    // The column sheets follow the beam sheets' grid: placing the last beam
    // sheet places them again.
    CKT_Model* building = get_building();
    if (!building || building->get_DrawCtl_Beam() != this) return;
    const std::vector<CKT_DrawSheet*> sheets = get_DrawSheets();
    // Waiting for the last beam sheet avoids placing the column sheets again for each beam sheet
    // when all of them are placed in turn.
    if (sheets.empty() || sheets.back() != sheet) return;
    if (CKT_DrawCtl* columns = building->get_DrawCtl_Column(); columns && columns != this)
        for (CKT_DrawSheet* column_sheet : columns->get_DrawSheets()) columns->place_sheet(column_sheet);
}

int CKT_DrawCtl::set_sheet_data(double width, double height) {
    // Sizes are in model cm and md_Scale is left alone, so a new size here also means another
    // paper size from get_paper.
    mo_Dimension.set(width, height);
    return 1;
}

CString CKT_DrawCtl::scale_text() const {
    CString text;
    text.Format("%.1f", md_Scale);
    // One decimal is used when it reads back as the same number: 50 gives "50.0". For 12.25 it
    // does not, so 17 significant digits are written, enough to restore any double exactly.
    if (double shown = 0; !text_to_double(text.GetString(), shown) || shown != md_Scale)
        text.Format("%.17g", md_Scale);
    return text;
}

void CKT_DrawCtl::set_sheet_of_file(const CString& scale_field, double width, double height) {
    double scale = 0;
    // A scale field that is unreadable, outside 1 to 1000, or exactly 1 leaves the scale in force
    // and the text sizes as they are. The width and height, in model cm, are taken in every case.
    if (text_to_double(scale_field.GetString(), scale) && scale != 1.0 && scale >= 1.0 && scale <= 1000.0) {
        md_Scale = scale;
        scale_entity_attributes(get_annotation_scale());
        scale_taken();
    }
    set_sheet_data(width, height);
}

void CKT_DrawCtl::get_paper(double& width_mm, double& height_mm) const {
    // The reverse of the sizing in set_scale_paper: 4205 cm at 1:50 is 4205 x 10 / 50 = 841 mm.
    width_mm = mo_Dimension.x * 10.0 / md_Scale;
    height_mm = mo_Dimension.y * 10.0 / md_Scale;
}

bool CKT_DrawCtl::is_valid_scale_paper(double scale, double width_mm, double height_mm, CString* error) {
    CString text;
    // Written as a negated range so that NaN, which fails every comparison, is refused too. The
    // limits themselves are allowed. On success an error string passed in is emptied, since text
    // is still empty.
    if (!(scale >= 1.0 && scale <= 1000.0))
        text.Format("比例尺 1:%g 不合理 (1:1 至 1:1000)", scale);
    else if (!(width_mm >= 100.0 && width_mm <= 5000.0 && height_mm >= 100.0 && height_mm <= 5000.0))
        text.Format("圖紙尺寸 %g x %g mm 不合理 (每邊 100 至 5000 mm)", width_mm, height_mm);
    if (error) *error = text;
    return text.IsEmpty();
}

int CKT_DrawCtl::set_scale_paper(double scale, double width_mm, double height_mm, CString* error) {
    // Checked before anything is changed, so a result of 0 leaves scale, sheet and text sizes as
    // they were. scale_taken comes last, when all three agree with the new scale.
    if (!is_valid_scale_paper(scale, width_mm, height_mm, error)) return 0;
    md_Scale = scale;
    mo_Dimension.set(width_mm * scale / 10.0, height_mm * scale / 10.0);
    scale_entity_attributes(get_annotation_scale());
    scale_taken();
    return 1;
}

namespace {

// A paper by name (A0 .. A3, landscape) or as "WxH" in mm: false when the
// text is neither.
bool read_paper(const CString& text, double& width_mm, double& height_mm) {
    // Upper case lets "a1" and "841x594" match as well. The outputs are written only when the text
    // is understood; whether the size is reasonable is left to is_valid_scale_paper.
    const std::string s = upper_ascii(CString(text).Trim().view());
    static const struct {
        const char* name;
        double w, h;
    } kPapers[] = {{"A0", 1189.0, 841.0}, {"A1", 841.0, 594.0}, {"A2", 594.0, 420.0}, {"A3", 420.0, 297.0}};
    for (const auto& paper : kPapers)
        if (s == paper.name) {
            width_mm = paper.w;
            height_mm = paper.h;
            return true;
        }
    const size_t x = s.find('X');
    if (x == std::string::npos) return false;
    const std::string w = s.substr(0, x), h = s.substr(x + 1);
    double wv = 0, hv = 0;
    if (!text_to_double(w, wv) || !text_to_double(h, hv)) return false;
    width_mm = wv;
    height_mm = hv;
    return true;
}

// The sheets are laid out within this many cm of the origin.
constexpr double kLayoutMax = 1e7;

// The numbers of a section's key (one, or two joined by ","), each within
// ±kLayoutMax; a key absent takes fallback's. A value that is no such
// number keeps the ones in force, said with the section and key.
void read_layout_numbers(const char* section, const char* key, const char* fallback, double* values, int count) {
    // With count 1 the whole text is one number and a comma is not a separator. With count 2, "3,
    // 4" gives 3 and 4, while "3,4,5" gives three parts and is refused. Nothing is stored in
    // values until all parts have passed, so a pair is never half taken.
    const CString text = ini_read(section, key, fallback, nullptr);
    std::vector<double> read;
    size_t at = 0;
    const std::string& t = text.str();
    bool ok = true;
    while (ok && at <= t.size()) {
        const size_t end = count > 1 ? std::min(t.find(',', at), t.size()) : t.size();
        std::string part = std::string(CString(t.substr(at, end - at).c_str()).Trim().view());
        // "5.." of an old default reads as 5.
        while (part.size() > 1 && part.back() == '.' && part[part.size() - 2] == '.') part.pop_back();
        double v = 0;
        ok = text_to_double(part, v) && std::fabs(v) <= kLayoutMax;
        read.push_back(v);
        at = end + 1;
    }
    if (ok && static_cast<int>(read.size()) == count) {
        for (int i = 0; i < count; ++i) values[i] = read[static_cast<size_t>(i)];
        return;
    }
    // A setting that cannot be used gives the fresh profile's default (the
    // fallback), as a new installation would start: not the value the
    // controller happened to hold.
    std::vector<double> fresh;
    // Walks the fallback by hand because it may hold doubled points. In "5., 5.." strtod reads
    // "5." up to the comma, then " 5.", and the spare point is skipped, which gives 5 and 5. If
    // the number of values does not fit count, values stays as it was.
    for (size_t from = 0; from <= std::strlen(fallback);) {
        const char* start = fallback + from;
        char* stop = nullptr;
        const double v = std::strtod(start, &stop);
        if (stop == start) break;
        fresh.push_back(v);
        from = static_cast<size_t>(stop - fallback);
        while (fallback[from] == '.' || fallback[from] == ' ') ++from;
        if (fallback[from] != ',') break;
        ++from;
    }
    if (static_cast<int>(fresh.size()) == count)
        for (int i = 0; i < count; ++i) values[i] = fresh[static_cast<size_t>(i)];
    CString kept;
    // Built after the defaults were stored, so the warning shows the numbers that are really in
    // use from here on.
    for (int i = 0; i < count; ++i) kept.AppendFormat("%s%g", i ? ", " : "", values[i]);
    CString warning;
    warning.Format("[%s] %s=%s: 不是 %d 個 -1e7 至 1e7 之間的數值, 改用預設 %s", section, key, text.Left(60).GetString(),
                   count, kept.GetString());
    CVORN_Diagnostics::sink().report(warning.GetString(), CVORN_Diagnostics::kWarning);
}

}  // namespace

bool CKT_DrawCtl::read_scale_paper(const CString& scale_text, const CString& paper_text, double& scale,
                                   double& width_mm, double& height_mm, CString& error) const {
    // Starts from the scale and paper in force, so a blank field keeps its present value. Nothing
    // is applied to the controller. After a false result the outputs may be partly filled, for
    // instance a new scale beside a refused paper.
    scale = get_scale();
    get_paper(width_mm, height_mm);
    const CString scale_given = CString(scale_text).Trim(), paper_given = CString(paper_text).Trim();
    if (!scale_given.IsEmpty()) {
        std::string s = scale_given.str();
        // Both "1:100" and "100" give 100, as a leading "1:" is cut off first.
        if (s.rfind("1:", 0) == 0) s = s.substr(2);
        if (!text_to_double(s, scale)) {
            error.Format("scale=%s: 比例尺不是數字 (1:N, N 為 1 至 1000)", scale_given.GetString());
            return false;
        }
    }
    if (!paper_given.IsEmpty() && !read_paper(paper_given, width_mm, height_mm)) {
        error.Format("paper=%s: 圖紙尺寸不合理 (寬x高 mm, 或 A0, A1, A2, A3)", paper_given.GetString());
        return false;
    }
    return is_valid_scale_paper(scale, width_mm, height_mm, &error);
}

int CKT_DrawCtl::set_Sheets_Per_Row(long count) {
    // A count below 1 is stored as 1 but reported with 0; one above a million is cut to a million
    // and still reported as taken.
    ml_Sheets_Per_Row = count < 1 ? 1 : static_cast<int>(count > 1000000 ? 1000000 : count);
    return count < 1 ? 0 : 1;
}

// ---- entity attributes --------------------------------------------------------------

CTALM_Entity_Attribute& CKT_DrawCtl::get_entity_attribute(long index) {
    if (index >= 0 && static_cast<size_t>(index) < mo_Entity_Attributes.size())
        return mo_Entity_Attributes[static_cast<size_t>(index)];
    // Drawings of a table that lost entries still draw, plainly.
    thread_local CTALM_Entity_Attribute plain;
    // Reset on every call, so that changes made through an earlier reference do not carry over.
    // The references handed out for bad indices in one thread all point to this same object.
    plain = CTALM_Entity_Attribute();
    return plain;
}

void CKT_DrawCtl::scale_entity_attributes(double factor) {
    // The factor is the scale wanted, not a step from the present one: with the table at 50, a
    // factor of 100 doubles the text sizes, and 1.0 brings them back to paper cm. Zero, negative
    // and NaN factors are ignored, since a later call divides by md_Table_Scale.
    if (!(factor > 0.0) || factor == md_Table_Scale) return;
    const double k = factor / md_Table_Scale;
    for (CTALM_Entity_Attribute& a : mo_Entity_Attributes) {
        if (a.ml_Kind != 0) continue;
        a.mf_TextSize1 = static_cast<float>(a.mf_TextSize1 * k);
        a.mf_TextSize2 = static_cast<float>(a.mf_TextSize2 * k);
    }
    md_Table_Scale = factor;
}

void CKT_DrawCtl::entity_attributes_filled_in_paper() {
    // To be called after the table was filled with paper sizes. Setting 1.0 first matters: with an
    // older value left in place, the scaling would divide by a factor that the new sizes never
    // contained.
    md_Table_Scale = 1.0;
    scale_entity_attributes(get_annotation_scale());
}

// ---- profile ------------------------------------------------------------------------

CString CKT_DrawCtl::get_profile_section() const {
    // Takes the object's runtime class, so a derived controller that registers its own gets a
    // section of its own. CKT_DrawCtl itself uses "DrawCtl".
    CString name = GetRuntimeClass()->m_lpszClassName;
    if (name.Left(4) == "CKT_") name = name.Mid(4);
    return name;
}

long CKT_DrawCtl::profile_io(long flag) {
    const CString section = get_profile_section();
    const char* s = section.GetString();
    if (flag == 0) {
        // The rows hold paper sizes: the table is read in paper cm and taken
        // back to model cm at the scale read below. A text size that cannot
        // be drawn is not taken: the row's kind keeps the size it had.
        scale_entity_attributes(1.0);
        // Taken after the table went back to paper cm, so these sizes can be compared with the
        // rows just read and put back without conversion.
        const std::vector<CTALM_Entity_Attribute> before = mo_Entity_Attributes;
        long ok = profile_io_TALM(flag, section, mo_Entity_Attributes);
        // A section without "scale" was written before the sheets had one:
        // its text sizes were model lengths drawn one to one, never sizes on
        // paper, so they are not taken (the rest of the rows is); said once.
        const bool sizes_on_paper = !ini_read(s, "scale", "", nullptr).IsEmpty();
        bool legacy_said = false;
        for (size_t i = 0; i < mo_Entity_Attributes.size() && i < before.size(); ++i) {
            CTALM_Entity_Attribute& a = mo_Entity_Attributes[i];
            if (a.ml_Kind != 0) continue;
            if (!sizes_on_paper) {
                if (!legacy_said && (a.mf_TextSize1 != before[i].mf_TextSize1 ||
                                     a.mf_TextSize2 != before[i].mf_TextSize2)) {
                    CString text;
                    text.Format("%s: 設定之文字大小未註明比例尺 (舊版), 未採用; 改用紙上大小之預設值", s);
                    CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kInfo);
                    legacy_said = true;
                }
                a.mf_TextSize1 = before[i].mf_TextSize1;
                a.mf_TextSize2 = before[i].mf_TextSize2;
                continue;
            }
            if (is_valid_text_size(a.mf_TextSize1) && is_valid_text_size(a.mf_TextSize2)) continue;
            CString text;
            text.Format("%s %s: 文字大小 %g x %g 不合理 (大於 0, 至多 10 cm), 保留 %g x %g", s, a.mo_Key.GetString(),
                        a.mf_TextSize1, a.mf_TextSize2, before[i].mf_TextSize1, before[i].mf_TextSize2);
            CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
            a.mf_TextSize1 = before[i].mf_TextSize1;
            a.mf_TextSize2 = before[i].mf_TextSize2;
        }
        // n is preloaded with the present value before each read and passed on only when one
        // number was read.
        long n = mb_All_Members_Must_Be_Ready;
        if (ini_read(s, "mb_All_Members_Must_Be_Ready", "0", nullptr, "%ld", &n) == 1)
            mb_All_Members_Must_Be_Ready = static_cast<int>(n);
        read_layout_numbers(s, "Starting_Point_LT.x", "0.0", &Starting_Point_LT.x, 1);
        read_layout_numbers(s, "Starting_Point_LT.y", "50.0", &Starting_Point_LT.y, 1);
        // Only a provisional size: the scale and paper read further down set mo_Dimension again.
        // It still counts when those are refused, since the paper to keep is worked out from it at
        // the scale in force.
        ini_read(s, "sw_sh", "4205., 2970.", nullptr, "%lf,%lf", &mo_Dimension.x, &mo_Dimension.y);
        n = ml_Sheets_Per_Row;
        if (ini_read(s, "sheets_per_row", "5", nullptr, "%ld", &n) == 1) set_Sheets_Per_Row(n);
        double clear[2] = {mo_Clear_Distance.x, mo_Clear_Distance.y};
        read_layout_numbers(s, "mo_Clear_Distance", "5., 5..", clear, 2);
        mo_Clear_Distance.set(clear[0], clear[1]);
        n = get_mmVisible();
        if (mb_Visible_In_Profile && ini_read(s, "node", "0", nullptr, "%ld", &n) == 1)
            set_mmVisible(static_cast<int>(n));
        n = mo_Unit.inq_current();
        if (ini_read(s, "unit.current", "0", nullptr, "%ld", &n) == 1) mo_Unit.set_current(n);
        // The scale and the paper make the sheet; settings that cannot be
        // taken keep the ones in force.
        double scale = md_Scale, w = 0.0, h = 0.0;
        get_paper(w, h);
        ini_read(s, "scale", "50", nullptr, "%lf", &scale);
        ini_read(s, "paper", "841., 594.", nullptr, "%lf,%lf", &w, &h);
        double w0 = 0.0, h0 = 0.0;
        get_paper(w0, h0);
        CString error;
        // Scale and paper are accepted or refused together: a scale of 2000 also drops a valid
        // paper read beside it.
        if (!is_valid_scale_paper(scale, w, h, &error)) {
            CString text;
            text.Format("%s: %s, 保留 1:%g, %g x %g mm", s, error.GetString(), md_Scale, w0, h0);
            CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
            scale = md_Scale;
            w = w0;
            h = h0;
        }
        md_Scale = scale;
        mo_Dimension.set(w * scale / 10.0, h * scale / 10.0);
        // The table has been in paper cm since the start of the read, so this multiplies each text
        // size by the annotation scale once. It has to follow the new md_Scale.
        scale_entity_attributes(get_annotation_scale());
        // The section is written again at once with its scale and paper
        // sizes, so that its old sizes are set aside once, not on every run.
        if (legacy_said) CKT_DrawCtl::profile_io(1);
        return ok;
    }
    // The rows are written in paper cm.
    std::vector<CTALM_Entity_Attribute> paper = mo_Entity_Attributes;
    // Works on a copy, so the table in use keeps its model sizes. A text size of 12.5 with
    // md_Table_Scale 50 is written as 0.25.
    for (CTALM_Entity_Attribute& a : paper) {
        if (a.ml_Kind != 0) continue;
        a.mf_TextSize1 = static_cast<float>(a.mf_TextSize1 / md_Table_Scale);
        a.mf_TextSize2 = static_cast<float>(a.mf_TextSize2 / md_Table_Scale);
    }
    long ok = profile_io_TALM(flag, section, paper);
    double w = 0.0, h = 0.0;
    get_paper(w, h);
    // &= does not cut short, so the remaining keys are still written after one has failed.
    ok &= ini_write(s, "mb_All_Members_Must_Be_Ready", nullptr, "%ld", static_cast<long>(mb_All_Members_Must_Be_Ready));
    ok &= ini_write(s, "Starting_Point_LT.x", nullptr, "%lf", Starting_Point_LT.x);
    ok &= ini_write(s, "Starting_Point_LT.y", nullptr, "%lf", Starting_Point_LT.y);
    ok &= ini_write(s, "sw_sh", nullptr, "%lf, %lf", mo_Dimension.x, mo_Dimension.y);
    ok &= ini_write(s, "sheets_per_row", nullptr, "%ld", static_cast<long>(ml_Sheets_Per_Row));
    ok &= ini_write(s, "mo_Clear_Distance", nullptr, "%.2lf, %.2lf", mo_Clear_Distance.x, mo_Clear_Distance.y);
    if (mb_Visible_In_Profile) ok &= ini_write(s, "node", nullptr, "%ld", static_cast<long>(get_mmVisible()));
    ok &= ini_write(s, "unit.current", nullptr, "%ld", mo_Unit.inq_current());
    ok &= ini_write(s, "scale", nullptr, "%g", md_Scale);
    ok &= ini_write(s, "paper", nullptr, "%g, %g", w, h);
    return ok ? 1 : 0;
}

long CKT_DrawCtl::profile_io_TALM(long flag, CString section, std::vector<CTALM_Entity_Attribute>& table) {
    const char* s = section.GetString();
    if (flag != 0) {
        // Rows are written in the newest layout that read_row knows, under kProfile_Version. A
        // change to the fields below needs a new version number and a branch there, or stored rows
        // would be read into the wrong fields.
        int ok = ini_write(s, "version", nullptr, "%ld", kProfile_Version);
        for (const CTALM_Entity_Attribute& a : table) {
            CString row;
            if (a.ml_Kind == 1)
                row.Format("%lf,%lf,%lf,%lf,%ld,%d,%d,%s", a.mf_Red, a.mf_Green, a.mf_Blue, a.mf_Alpha, a.ml_Colour,
                           static_cast<int>(a.mu_LinePattern), static_cast<int>(a.mu_LineWidth),
                           a.mo_Layer.GetString());
            else if (a.ml_Kind == 0)
                row.Format("%lf,%lf,%lf,%lf,%ld,%lf,%lf,%d,%d,%s,%s", a.mf_Red, a.mf_Green, a.mf_Blue, a.mf_Alpha,
                           a.ml_Colour, a.mf_TextSize1, a.mf_TextSize2, static_cast<int>(a.ml_Code1 & 0xFF),
                           static_cast<int>(a.ml_Code2 & 0xFF), a.mo_Text.GetString(), a.mo_Layer.GetString());
            else
                break;
            // Reached for kinds 0 and 1 only; an entry of another kind ends the table, in writing
            // as in reading, and entries behind it are not stored.
            ok &= ini_write(s, a.mo_Key.GetString(), nullptr, "%s", row.GetString());
        }
        return ok ? 1 : 0;
    }
    long v = 0;
    // A section without a version counts as 0: its rows are found by position, as
    // Entity_Attribute0, Entity_Attribute1 and so on, and read in the oldest layout. Versions
    // other than 0 below kFirst_Keyed_Version are refused with a warning and the table stays
    // untouched.
    ini_read(s, "version", "0", nullptr, "%ld", &v);
    if (v != 0 && v < kFirst_Keyed_Version) {
        CString text;
        text.Format("SNG: abort at %s %s", "CKT_DrawCtl::profile_io_TALM", s);
        CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
        return 0;
    }
    for (size_t i = 0; i < table.size(); ++i) {
        CTALM_Entity_Attribute& a = table[i];
        if (a.ml_Kind != 0 && a.ml_Kind != 1) break;
        CString key;
        if (v == 0)
            key.Format("Entity_Attribute%d", static_cast<int>(i));
        else
            key = a.mo_Key;
        const CString row = ini_read(s, key.GetString(), "", nullptr);
        // An absent row leaves the entry as it was, so entries added to the table later start with
        // their defaults.
        if (row.IsEmpty()) continue;
        read_row(a, v, row.GetString());
    }
    return 1;
}
