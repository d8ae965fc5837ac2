/*
 * Keeps the settings of the column table drawing and turns them into the row and column sizes its
 * cells are laid out with. Values start from init_30, are then replaced by the application profile
 * through profile_io, and a load ends with verify_formats, so that a text unfit for printf is
 * swapped for its default before use. table_sizes combines the paper sizes with the controller's
 * annotation scale and text heights, and Column_Table_Sizes derives row and group heights from the
 * result. The dialog methods offer the floor group label settings for editing.
 */
#include "CKT_DrawColumns_Parameters.h"

#include <algorithm>
#include <cstdlib>

#include "CKTUI_Manager.h"
#include "CKT_DrawCtl_Column.h"
#include "CVORN_DLGx.h"
#include "KTUI_profile.h"
#include "format_check.h"

// These three lists are shared by all parameter objects. The constructor fills each one only while
// it is empty, so later objects do not build them again.
std::vector<CString> CKT_DrawColumns_Parameters::mo_Section_Positions;
std::vector<CString> CKT_DrawColumns_Parameters::mo_Names_TopFloorGroup_At_First;
std::vector<CString> CKT_DrawColumns_Parameters::mo_Rules_Rectangle_Column_WH;

namespace {

// Profile defaults of the texts.
constexpr const char* kTitleStirrups[3] = {"梁柱接頭箍筋", "柱圍束區箍筋", "柱中央區箍筋"};
constexpr const char* kStirrupFormat = "%s";
// The unit token is not a printf conversion and has to be replaced before formatting, because
// printf would read the %u at its start as one.
constexpr const char* kTitleConfLen = "圍束長%.0lf%unit.len%,";
constexpr const char* kFloorFormat = "%s~%s";
constexpr const char* kElevationTop = "ABOVE EL%.0lf";
constexpr const char* kElevationTo = "EL %.0lf~EL %.0lf";
constexpr const char* kElevationBottom = "BELOW EL%.0lf";
constexpr const char* kUnitToken = "%unit.len%";

// A format fits when it takes the arguments its caller passes, or only the
// first of them (printf leaves the rest alone).
bool format_fits(const CString& format, const char* kinds) {
    const std::string all(kinds);
    // Tries the longest argument list first and then drops arguments from the end. For "ff" it
    // tests "ff", "f" and the empty list, so plain text without any conversion fits as well.
    for (size_t n = all.size() + 1; n-- > 0;)
        if (format_takes(format, all.substr(0, n).c_str())) return true;
    return false;
}

// Works on a copy, so the stored format keeps its token for later replacement.
CString without_unit_token(const CString& format) {
    CString out = format;
    out.Replace(kUnitToken, "");
    return out;
}

}  // namespace

CKT_DrawColumns_Parameters::CKT_DrawColumns_Parameters() {
    if (mo_Section_Positions.empty()) mo_Section_Positions = {"四邊置中", "左右置中,上沿定距"};
    if (mo_Names_TopFloorGroup_At_First.empty())
        mo_Names_TopFloorGroup_At_First = {"最高樓群在首張", "最低樓群在首張"};
    if (mo_Rules_Rectangle_Column_WH.empty()) mo_Rules_Rectangle_Column_WH = {"1依分析方向", "2依最接近水平向"};
    init_30();
    DrawName.FloorGroup.mo_Style.init("3.3.1 樓群名:型式", "1.精簡樓層名稱,U型", "2.依據樓層名稱,U型",
                                      "3.依據樓層名稱,ㄇ型", "4.依據樓版高程", nullptr);
}

// Defaults for an object that has not read a profile. Several differ from the ones profile_io
// passes for a missing key: the column line height is 1.2 here and 0.8 there, and the section
// indents are 0.5 here and 10 there.
void CKT_DrawColumns_Parameters::init_30() {
    CKT_Parameters::init_30();
    ml_TopFloorGroup_At_First = 0;
    mb_Draw_Inner_HLines = 1;
    mb_Draw_Mark_On_Empty_Cell = 1;
    mb_Rebar_Text_by_Layer = 0;
    mb_Rebar_Text_MultiRow = 0;
    mb_Stirrup_Title_At_Each_Cell = 0;
    mb_Cell_H_Stirrup_Confined_Length = 1;
    mb_Grid_by_Segment = 1;
    md_Cell_H_ColumnLine = 1.2;
    md_Cell_H_Section_Shape = 4.5;
    md_Cell_H_Rebar = 0.6;
    md_Cell_H_Stirrup_BC = 0.6;
    md_Cell_H_Stirrup_Confined = 0.6;
    md_Cell_H_Stirrup_Middle = 0.6;
    md_Cell_H_Section_Dimension = 0.6;
    md_Cell_W_FloorGroup = 6.0;
    md_Cell_W_Section_Shape = 6.0;
    md_Tie_Extent_1_End = 0.75;
    ml_Method_Rebar_Shapes = 1;
    mb_No_Group_No_Draw = 0;
    ml_Rules_Rectangle_Column_WH = 0;
    ml_Section_Position = 0;
    md_Section_Position_X_Indent = 0.5;
    md_Section_Position_Y_Indent = 0.5;
    for (int i = 0; i < 3; ++i) {
        mo_Title_Stirrups[i] = kTitleStirrups[i];
        // The formats stay empty until a profile is read; profile_io then supplies a default for
        // each key.
        stirrup.mo_Formats[i].Empty();
    }
    // The hoop detail pictures stay off until the profile turns them on.
    stirrup.mb_3Details = 0;
    stirrup.mo_Scale3d.set(0.0, 0.0, 0.0);
    // Holds no conversion, unlike the profile's default, so a user of this title must cope with a
    // text that has no place for the length.
    mo_Title_Conf_Len = " ,圍束長";
    DrawName.FloorGroup.mo_Format.Empty();
    DrawName.FloorGroup.elevation.top.Empty();
    DrawName.FloorGroup.elevation.to.Empty();
    DrawName.FloorGroup.elevation.bottom.Empty();
}

// Height of one floor group in the settings' own numbers, without annotation scale, text heights
// or the column line header. With the init_30 values the five text rows give 3.0; h = 3 adds the
// least section row of 4.5 for 7.5 in all, while h = 60 adds 61 for 64.
double CKT_DrawColumns_Parameters::inq_cell_height(double h) const {
    return md_Cell_H_Rebar + md_Cell_H_Stirrup_BC + md_Cell_H_Stirrup_Confined + md_Cell_H_Stirrup_Middle +
           md_Cell_H_Section_Dimension + std::max(md_Cell_H_Section_Shape, 2.0 * md_Section_Position_Y_Indent + h);
}

// Fills the six rows from the top: the section first, then the five text rows. With section_min =
// 225 and an indent of 10, a section of 60 keeps the row at 225 and one of 250 raises it to 270.
void Column_Table_Sizes::group_rows(double h, double out[6]) const {
    out[0] = std::max(section_min, 2.0 * y_indent + h);
    for (int i = 0; i < 5; ++i) out[i + 1] = rows[i];
}

// Sums the same six rows that group_rows hands out, so the total always matches the single rows.
// The header is not included.
double Column_Table_Sizes::group_height(double h) const {
    double rows6[6];
    group_rows(h, rows6);
    double total = 0.0;
    for (double r : rows6) total += r;
    return total;
}

// Converts paper sizes to model sizes by the annotation scale n. Without a controller n is 1 and
// text heights count as 0, so the rows fall back to the plain settings or twice the gap.
Column_Table_Sizes CKT_DrawColumns_Parameters::table_sizes(const CKT_DrawCtl_Column* ctl) const {
    // A text row keeps 1 mm clear above and below its text on paper.
    constexpr double kGap_Paper = 0.1;
    const double n = ctl ? ctl->get_annotation_scale() : 1.0;
    Column_Table_Sizes s;
    s.gap = kGap_Paper * n;
    // The text height of an entity kind of the controller's table (model cm).
    auto text_h = [&](long kind) {
        // A kind beyond the end of the table also counts as no text. The cast is there because the
        // controller's getter is not const; the table is only read.
        if (!ctl) return 0.0;
        const std::vector<CTALM_Entity_Attribute>& table =
            const_cast<CKT_DrawCtl_Column*>(ctl)->get_array_entity_attribute();
        return kind < static_cast<long>(table.size()) ? static_cast<double>(table[static_cast<size_t>(kind)].mf_TextSize2)
                                                       : 0.0;
    };
    // A row is never lower than its text with a gap on both sides. At n = 50 a paper height of 0.6
    // gives 30, but a text of 25 needs 25 + 2 * 5 = 35, so the row becomes 35.
    auto row = [&](double paper, long kind) { return std::max(paper * n, text_h(kind) + 2.0 * s.gap); };
    s.header = row(md_Cell_H_ColumnLine, COLUMN_TALM_ENTITY_Text_ColumnLine);
    s.section_min = md_Cell_H_Section_Shape * n;
    s.rows[0] = row(md_Cell_H_Rebar, COLUMN_TALM_ENTITY_Text_Rebar);
    s.rows[1] = row(md_Cell_H_Stirrup_BC, COLUMN_TALM_ENTITY_Text_Stirrup_BC);
    s.rows[2] = row(md_Cell_H_Stirrup_Confined, COLUMN_TALM_ENTITY_Text_Stirrup_Confined);
    s.rows[3] = row(md_Cell_H_Stirrup_Middle, COLUMN_TALM_ENTITY_Text_Stirrup_Middle);
    s.rows[4] = row(md_Cell_H_Section_Dimension, COLUMN_TALM_ENTITY_Text_Section_Dimension);
    // The row titles of the label column stand in the same rows.
    for (double& r : s.rows) r = std::max(r, text_h(COLUMN_TALM_ENTITY_Text_ItemName) + 2.0 * s.gap);
    s.label_w = md_Cell_W_FloorGroup * n;
    s.column_w = md_Cell_W_Section_Shape * n;
    // The indents are not multiplied by n: they are model lengths already, as group_rows adds them
    // straight to the section size.
    s.x_indent = md_Section_Position_X_Indent;
    s.y_indent = md_Section_Position_Y_Indent;
    return s;
}

// A nonzero save writes the settings, zero reads them. Both directions run through the same list
// of keys, so a new field needs only one line here plus its default in init_30.
long CKT_DrawColumns_Parameters::profile_io(long save) {
    const char* section = kSection;
    const char* file = nullptr;  // the application profile
    // The base class settings go first. Each later write is and-ed into ok, so one failed write
    // makes the result 0; reading leaves ok as the base class returned it.
    int ok = CKT_Parameters::profile_io(save, CString(section)) ? 1 : 0;
    // One handler per kind of field, for both directions.
    auto number = [&](const char* key, double& value, const char* def) {
        // When reading, the key's default text is passed along with the address of the field, so
        // the field is filled in place.
        if (save)
            ok &= ini_write(section, key, file, "%lf", value);
        else
            ini_read(section, key, def, file, "%lf", &value);
    };
    // Takes fields of any integer type by going through a long, which is what %ld needs. The field
    // changes only when exactly one value was read and otherwise keeps what it had.
    auto whole = [&](const char* key, auto& value, const char* def) {
        if (save)
            ok &= ini_write(section, key, file, "%ld", static_cast<long>(value));
        else if (long v = static_cast<long>(value); ini_read(section, key, def, file, "%ld", &v) == 1)
            value = static_cast<std::remove_reference_t<decltype(value)>>(v);
    };
    auto text = [&](const char* key, CString& value, const char* def) {
        if (!save) {
            value = ini_read(section, key, def, file);
            return;
        }
        // An empty text cannot stand as a profile line: the key keeps what
        // it held (an empty format labels with the default anyway).
        if (!value.IsEmpty()) ok &= ini_write(section, key, file, "%s", value.GetString());
    };

    number("md_Cell_H_ColumnLine", md_Cell_H_ColumnLine, "0.8");
    number("md_Cell_H_Section_Shape", md_Cell_H_Section_Shape, "3.0");
    number("md_Cell_H_Rebar", md_Cell_H_Rebar, "0.4");
    number("md_Cell_H_Stirrup_BC", md_Cell_H_Stirrup_BC, "0.4");
    number("md_Cell_H_Stirrup_Confined", md_Cell_H_Stirrup_Confined, "0.4");
    number("md_Cell_H_Stirrup_Middle", md_Cell_H_Stirrup_Middle, "0.4");
    number("md_Cell_H_Section_Dimension", md_Cell_H_Section_Dimension, "0.6");

    number("md_Cell_W_FloorGroup", md_Cell_W_FloorGroup, "2.1");
    number("md_Cell_W_Section_Shape", md_Cell_W_Section_Shape, "2.3");
    number("md_Tie_Extent_1_End", md_Tie_Extent_1_End, ".75");
    whole("ml_Method_Rebar_Shapes", ml_Method_Rebar_Shapes, "1");

    whole("mb_Stirrup_Title_At_Each_Cell", mb_Stirrup_Title_At_Each_Cell, "0");
    whole("mb_Draw_Inner_HLines", mb_Draw_Inner_HLines, "1");
    whole("mb_Draw_Mark_On_Empty_Cell", mb_Draw_Mark_On_Empty_Cell, "1");
    whole("mb_Rebar_Text_by_Layer", mb_Rebar_Text_by_Layer, "0");
    whole("mb_Rebar_Text_MultiRow", mb_Rebar_Text_MultiRow, "0");
    whole("mb_Cell_H_Stirrup_Confined_Length", mb_Cell_H_Stirrup_Confined_Length, "1");

    whole("stirrup.mb_3Details", stirrup.mb_3Details, "0");
    // The three scale values travel as one profile entry, so they pass through a plain array in
    // both directions.
    double scale[3] = {stirrup.mo_Scale3d.x, stirrup.mo_Scale3d.y, stirrup.mo_Scale3d.z};
    if (save) {
        ok &= ini_writePt(section, "stirrup.mo_Scale3d", scale, 3, "%.3lf", file);
    } else {
        // The hoop pictures one after another past the hoop text, apart
        // (the row's own example).
        scale[0] = 1.0, scale[1] = 4.5, scale[2] = 8.0;
        ini_readPt(section, "stirrup.mo_Scale3d", scale, 3, "1.,4.5,8.", file);
        stirrup.mo_Scale3d.set(scale[0], scale[1], scale[2]);
    }
    whole("mb_Grid_by_Segment", mb_Grid_by_Segment, "1");
    whole("mb_No_Group_No_Draw", mb_No_Group_No_Draw, "0.");
    whole("ml_Rules_Rectangle_Column_WH", ml_Rules_Rectangle_Column_WH, "0");
    whole("ml_Section_Position", ml_Section_Position, "0");
    // Model lengths, unlike the paper sizes of the cells above; table_sizes passes them on
    // unscaled.
    number("md_Section_Position_X_Indent", md_Section_Position_X_Indent, "10.");
    number("md_Section_Position_Y_Indent", md_Section_Position_Y_Indent, "10.");
    whole("ml_TopFloorGroup_At_First", ml_TopFloorGroup_At_First, "0.");

    CString key;
    // The index is part of the key, so each of the three zones has its own profile line and its
    // own default title.
    for (int i = 0; i < 3; ++i) {
        key.Format("mo_Title_Stirrups[%d]", i);
        text(key, mo_Title_Stirrups[i], kTitleStirrups[i]);
    }
    for (int i = 0; i < 3; ++i) {
        key.Format("stirrup.mo_Formats[%d]", i);
        text(key, stirrup.mo_Formats[i], kStirrupFormat);
    }
    text("mo_Title_Conf_Len", mo_Title_Conf_Len, kTitleConfLen);

    text("DrawName.FloorGroup.elevation.top", DrawName.FloorGroup.elevation.top, kElevationTop);
    text("DrawName.FloorGroup.elevation.to", DrawName.FloorGroup.elevation.to, kElevationTo);
    text("DrawName.FloorGroup.elevation.bottom", DrawName.FloorGroup.elevation.bottom, kElevationBottom);
    text("DrawName.FloorGroup.mo_Format", DrawName.FloorGroup.mo_Format, kFloorFormat);

    DrawName.FloorGroup.mo_Style.profile_io(save, section, "DrawName.FloorGroup.mo_Style", file);

    // Profile texts can be edited by hand, so they are checked right after loading and before
    // anything prints with them. Saving writes the values as they are.
    if (!save) verify_formats();
    return ok;
}

// Tests each format against the arguments its caller passes and puts the fallback in place of one
// that does not fit. For example, an elevation top of "EL %s" is replaced because a number is
// passed, while "TOP" alone may stay. Returns how many were replaced; the notes go to messages if
// given, else to the output window.
long CKT_DrawColumns_Parameters::verify_formats(CString* messages) {
    struct Format {
        CString* value;
        const char* key;
        const char* kinds;
        const char* fallback;
    };
    const Format formats[] = {
        {&stirrup.mo_Formats[0], "stirrup.mo_Formats[0]", "s", kStirrupFormat},
        {&stirrup.mo_Formats[1], "stirrup.mo_Formats[1]", "s", kStirrupFormat},
        {&stirrup.mo_Formats[2], "stirrup.mo_Formats[2]", "s", kStirrupFormat},
        {&mo_Title_Conf_Len, "mo_Title_Conf_Len", "f", kTitleConfLen},
        {&DrawName.FloorGroup.mo_Format, "DrawName.FloorGroup.mo_Format", "ss", kFloorFormat},
        {&DrawName.FloorGroup.elevation.top, "DrawName.FloorGroup.elevation.top", "f", kElevationTop},
        {&DrawName.FloorGroup.elevation.to, "DrawName.FloorGroup.elevation.to", "ff", kElevationTo},
        {&DrawName.FloorGroup.elevation.bottom, "DrawName.FloorGroup.elevation.bottom", "f", kElevationBottom},
    };
    long replaced = 0;
    for (const Format& f : formats) {
        // Refers to the live setting and not to a copy, so the note below has to be put together
        // before the fallback overwrites the text it quotes.
        const CString& value = *f.value;
        // A floor-name format with an n is the three-line label: not printed
        // through printf.
        if (f.value == &DrawName.FloorGroup.mo_Format && value.Find('n') >= 0) continue;
        // The unit token is taken out first, or its %u would count as a conversion and the
        // confined length title would fail the test.
        if (format_fits(without_unit_token(value), f.kinds)) continue;
        CString line;
        line.Format("%s: %s \"%s\" does not fit its values; \"%s\" is used\r\n", kSection, f.key,
                    value.GetString(), f.fallback);
        if (messages)
            *messages += line;
        else
            CKTUI_Manager::get()->KTUI_output_strings(line);
        *f.value = f.fallback;
        ++replaced;
    }
    return replaced;
}

// Replaces only the unit token; the number's conversion stays for the caller to format. With "cm"
// the default title becomes "圍束長%.0lfcm,", and a null unit simply removes the token.
CString CKT_DrawColumns_Parameters::inq_Title_Conf_Len(const char* unit) const {
    CString out = mo_Title_Conf_Len;
    out.Replace(kUnitToken, unit ? unit : "");
    return out;
}

// Adds the style choice and the four label texts to the dialog. The row ids returned are kept
// because OnGridNotify recognises the rows by them, so this has to run first.
void CKT_DrawColumns_Parameters::edit_ui_some(CVORN_DLGx* dlg) {
    if (!dlg) return;
    DrawName.FloorGroup.mo_Style.edit_ui(dlg);
    ml_Row_Format = dlg->dlg_item_text("3.3.2 樓群格式\nex:%s~%s 或 %s\\n~\\n%s", DrawName.FloorGroup.mo_Format, 0, 1);
    ml_Row_Top = dlg->dlg_item_text("3.3.3 top\nex:ABOVE EL%.0lf", DrawName.FloorGroup.elevation.top, 0, 1);
    ml_Row_To = dlg->dlg_item_text("3.3.4 between\nex:EL %.0lf~EL %.0lf", DrawName.FloorGroup.elevation.to, 0, 1);
    ml_Row_Bottom =
        dlg->dlg_item_text("3.3.5 bottom\nex:BELOW EL%.0lf", DrawName.FloorGroup.elevation.bottom, 0, 1);
}

// Returns 1 for an event that belongs to these settings and 0 otherwise. The style list is asked
// first, whatever the code; after that only code 3 on one of the three elevation rows counts, and
// no value is changed here.
long CKT_DrawColumns_Parameters::OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item) {
    if (!dlg) return 0;
    if (DrawName.FloorGroup.mo_Style.OnGridNotify(dlg, code, item)) return 1;
    if (code != 3) return 0;
    const long id = dlg->dlg_getItemID(item);
    // An item id of 0 or less never counts as a match, even if a stored row id happens to equal
    // it.
    return id > 0 && (id == ml_Row_Top || id == ml_Row_To || id == ml_Row_Bottom) ? 1 : 0;
}
