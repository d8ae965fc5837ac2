/*
 * Holds the settings for drawing beams: it sets their starting values, copies them, moves them to
 * and from a profile section, and offers some of them in a dialog. Construction fills the choice
 * lists first and the numbers after, and profile_io can then replace most of them with stored
 * text. For a drawing, annotation scales the plain lengths into a CKT_DrawBeams_Annotation, whose
 * rows method stacks texts, dimensions, splice zones and the beam name so that they do not run
 * into each other. The name lists are static and shared by all objects, while the Section1 and
 * coupler records belong to one object each. The dialog calls have an order too: edit_ui_format
 * stores the row id that OnGridNotify later compares with.
 */
#include "CKT_DrawBeams_Parameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

#include "CVORN_BIM_DrawSpan_Coupler2Column.h"
#include "CVORN_DLGx.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Format_DrawBeams_Section1.h"
#include "KTUI_profile.h"
#include "string_helpers.h"

// These five lists start empty and are filled by the first init_30 call, so code that reads them
// before any object has been built finds nothing in them.
std::vector<CString> CKT_DrawBeams_Parameters::mo_Types_Dimension_Arrow;
std::vector<CString> CKT_DrawBeams_Parameters::mo_Girder_Rebar_Cutting_Position_Types;
std::vector<CString> CKT_DrawBeams_Parameters::mo_Beam_Rebar_Cutting_Position_Types;
std::vector<CString> CKT_DrawBeams_Parameters::mo_Torsion_Rebar_Text_Types;
std::vector<CString> CKT_DrawBeams_Parameters::mo_Torsion_Rebar_EndPt_Types;

namespace {

// This is also the fallback when a stored format is refused, and it is not checked again there, so
// it must itself pass is_FloorGroup_Format: exactly one %s.
constexpr const char* kDefault_FloorGroup_Format = "(%s)";
// Written in the form Table_ID2Len_from_text reads, key=length pairs each closed by a semicolon.
// It serves both init_30 and profile_io, so the two cannot drift apart.
constexpr const char* kDefault_Table_ID2Len = "#8=30;#9=30;#10=30;";
// The separator must be a comma and one space, because split_list looks for that pair. Case counts
// here: "B" and "b" are separate entries.
constexpr const char* kDefault_Ascending_Header = "B, G, b, FB, FG, fb, Fg";
// The dialog's notification of a changed row value.
constexpr unsigned long long kNotify_Value_Changed = 22;

// One flag for the whole process, since the lists it guards are static. It lets objects be built
// on several threads without two of them filling the lists at once.
std::once_flag g_names_once;

// Runs once through g_names_once. A list that already has entries is left as it is, so names put
// in before the first object are kept.
void fill_names() {
    using P = CKT_DrawBeams_Parameters;
    if (P::mo_Types_Dimension_Arrow.empty()) P::mo_Types_Dimension_Arrow = {"←-→實心", "<--->"};
    // The same rule text stands at different positions in the girder and beam lists: "0.3*Ln1 >= f
    // x Ld" is at index 0 here and at index 2 for beams. A position taken from one list must not
    // be used in the other.
    if (P::mo_Girder_Rebar_Cutting_Position_Types.empty())
        P::mo_Girder_Rebar_Cutting_Position_Types = {"0.3*Ln1 >= f x Ld", "max(Ln1,Ln2)*0.3 >= f x Ld"};
    if (P::mo_Beam_Rebar_Cutting_Position_Types.empty())
        P::mo_Beam_Rebar_Cutting_Position_Types = {"max(Ln1,Ln2)*0.3 >= f x Ld", "min(Ln1,Ln2)*0.3 >= f x Ld",
                                                   "0.3*Ln1 >= f x Ld"};
    if (P::mo_Torsion_Rebar_Text_Types.empty()) P::mo_Torsion_Rebar_Text_Types = {"3-#4 E.F.", "2x3-#4"};
    if (P::mo_Torsion_Rebar_EndPt_Types.empty()) P::mo_Torsion_Rebar_EndPt_Types = {"支撐中心", "支撐邊皮"};
}

// Reading and writing one section, keeping whether every write went.
class Profile {
public:
    // A flag of 0 means read and any other value means write. The section text is kept as a
    // pointer, not copied, so it must outlive this object.
    Profile(long flag, const char* section) : m_read(flag == 0), m_section(section) {}
    bool reading() const { return m_read; }
    int ok() const { return m_ok; }

    // Reading goes through a long because "%ld" stores a long, and an int's address would not fit
    // that format. The member changes only when one number was really parsed; otherwise it keeps
    // the value it came in with.
    void io(const char* key, const char* def, int& value) {
        if (m_read) {
            long n = value;
            if (ini_read(m_section, key, def, nullptr, "%ld", &n) == 1) value = static_cast<int>(n);
        } else {
            m_ok &= ini_write(m_section, key, nullptr, "%ld", static_cast<long>(value));
        }
    }
    // The write format can be chosen by the caller, but reading stays with "%ld", so a chosen
    // format must still print a plain whole number.
    void io(const char* key, const char* def, long& value, const char* write_format = "%ld") {
        if (m_read)
            ini_read(m_section, key, def, nullptr, "%ld", &value);
        else
            m_ok &= ini_write(m_section, key, nullptr, write_format, value);
    }
    // With the default "%lf" six decimals are stored, so 0.0353535 comes back as 0.035354. Callers
    // pass a shorter format where fewer digits are wanted, and a value finer than that format is
    // rounded on its way through the file.
    void io(const char* key, const char* def, double& value, const char* write_format = "%lf") {
        if (m_read)
            ini_read(m_section, key, def, nullptr, "%lf", &value);
        else
            m_ok &= ini_write(m_section, key, nullptr, write_format, value);
    }
    // A text. An empty text cannot stand in a profile line: its key is
    // removed, and the next read takes the default.
    void io(const char* key, const char* def, CString& value) {
        if (m_read) {
            value = ini_read(m_section, key, def, nullptr);
        } else if (value.IsEmpty()) {
            // A setting whose default is not empty cannot be stored as empty:
            // mo_Rebar_Connecting_Str, once emptied and written, is read back as "-".
            // mo_Stirrup_SetNumber_Str has an empty default and so stays empty.
            WritePrivateProfileStringKT(m_section, key, nullptr, nullptr);
        } else {
            m_ok &= ini_write(m_section, key, nullptr, "%s", value.GetString());
        }
    }
    // Both coordinates share one key, written as a pair such as "20.,20.". The array starts from
    // the present point, and x and y are set together after the read.
    void io(const char* key, const char* def, MKT_Vector2d& p, const char* write_format) {
        double xy[2] = {p.x, p.y};
        if (m_read) {
            ini_readPt(m_section, key, xy, 2, def);
            p.set(xy[0], xy[1]);
        } else {
            m_ok &= ini_writePt(m_section, key, xy, 2, write_format);
        }
    }
    // Turns any nonzero result into 1 before the bitwise and. Without that, a result of 2 would
    // clear m_ok, because 1 & 2 is 0.
    void add(long ok) { m_ok &= ok ? 1 : 0; }

private:
    bool m_read;
    const char* m_section;
    // Starts at 1 and can only fall to 0, since later results are combined with &=. One failed
    // write therefore stays visible to the end, however many succeed after it.
    int m_ok = 1;
};

}  // namespace

// init_combos comes before init_30 because init_30 selects an entry of
// DrawName.FloorGroup.mo_Style, whose entries init_combos puts in. The scope and nesting values
// are set here and not in init_30, so a later init_30 call leaves the user's choice of them alone.
CKT_DrawBeams_Parameters::CKT_DrawBeams_Parameters()
    : mp_Section1(std::make_unique<CVORN_Format_DrawBeams_Section1>()),
      mp_Coupler2Column(std::make_unique<CVORN_BIM_DrawSpan_Coupler2Column>()) {
    mo_Names_Nesting_Method = {"1 依構架", "2 依樓層"};
    init_combos();
    init_30();
    scope.m_Girder = 1;
    scope.m_Beam = 1;
    nesting_method = 0;
    Nesting_LowestFloor_At_SheetBottom = 0;
    Nesting_LowestFloor_First = 1;
    Nesting_Merge_Sheets = 1;
    Centering = 0;
}

// Creates fresh Section1 and coupler records first, because the assignment copies into existing
// records through the pointers and would otherwise write through null.
CKT_DrawBeams_Parameters::CKT_DrawBeams_Parameters(const CKT_DrawBeams_Parameters& other)
    : mp_Section1(std::make_unique<CVORN_Format_DrawBeams_Section1>()),
      mp_Coupler2Column(std::make_unique<CVORN_BIM_DrawSpan_Coupler2Column>()) {
    *this = other;
}

// The members are listed by hand, so a new member of the class must be added here as well; if it
// is forgotten, copies silently keep their old or default value. The copy constructor relies on
// this list too.
CKT_DrawBeams_Parameters& CKT_DrawBeams_Parameters::operator=(const CKT_DrawBeams_Parameters& other) {
    // Needed for more than speed: without it, assigning an object to itself would reset
    // ml_ID_Nesting and cut its link to an open dialog.
    if (this == &other) return *this;
    // Member by member, but each keeps its own Section1 and coupler records.
    auto section1 = std::move(mp_Section1);
    // Both pointers are set aside during the copy and put back at the end. The two objects thus
    // never share a record, and each still deletes its own.
    auto coupler = std::move(mp_Coupler2Column);
    CKT_Parameters::operator=(other);
    mo_Format_Drawing = other.mo_Format_Drawing;
    nesting_method = other.nesting_method;
    mo_Names_Nesting_Method = other.mo_Names_Nesting_Method;
    Nesting_LowestFloor_At_SheetBottom = other.Nesting_LowestFloor_At_SheetBottom;
    Nesting_LowestFloor_First = other.Nesting_LowestFloor_First;
    Nesting_Merge_Sheets = other.Nesting_Merge_Sheets;
    Indent_Row_Row = other.Indent_Row_Row;
    md_Column_Extension = other.md_Column_Extension;
    md_Beam_Extension = other.md_Beam_Extension;
    md_Cutting_Wave_W = other.md_Cutting_Wave_W;
    md_Cutting_Wave_H = other.md_Cutting_Wave_H;
    md_Cutting_Extension = other.md_Cutting_Extension;
    boundary = other.boundary;
    md_Tol_Level = other.md_Tol_Level;
    md_Cover_SC = other.md_Cover_SC;
    md_Shift_UD = other.md_Shift_UD;
    md_Rebar_CC = other.md_Rebar_CC;
    md_Len_Anchor = other.md_Len_Anchor;
    md_Rebar_Cutting_Text_Height_Top = other.md_Rebar_Cutting_Text_Height_Top;
    md_Rebar_Cutting_Text_Height_Bottom = other.md_Rebar_Cutting_Text_Height_Bottom;
    md_Rebar_Cutting_V_SegLen = other.md_Rebar_Cutting_V_SegLen;
    md_X_Arrow = other.md_X_Arrow;
    md_Y_Arrow = other.md_Y_Arrow;
    ml_Type_Arrow = other.ml_Type_Arrow;
    mb_Rebar_Cutting_Label_At_TopBottom = other.mb_Rebar_Cutting_Label_At_TopBottom;
    ml_Girder_Rebar_Cutting_Position = other.ml_Girder_Rebar_Cutting_Position;
    md_Min_Neg_Ld_Factor = other.md_Min_Neg_Ld_Factor;
    rebar_cut = other.rebar_cut;
    ml_Beam_Rebar_Cutting_Position = other.ml_Beam_Rebar_Cutting_Position;
    mb_Beam_End_Want_Anchor = other.mb_Beam_End_Want_Anchor;
    mo_Anchor = other.mo_Anchor;
    md_Len_Tailx = other.md_Len_Tailx;
    md_Len_Taily = other.md_Len_Taily;
    md_Rebar_Cuvre_Radius_Factor = other.md_Rebar_Cuvre_Radius_Factor;
    md_H_Step_2_Rebar_Texts = other.md_H_Step_2_Rebar_Texts;
    md_Height_Nearest_Rebar_Text = other.md_Height_Nearest_Rebar_Text;
    md_Length_Rebar_Text_Guide = other.md_Length_Rebar_Text_Guide;
    md_Length_Rebar_Text_Guide_Space = other.md_Length_Rebar_Text_Guide_Space;
    md_X_Shift_Rebar_Text_Guide = other.md_X_Shift_Rebar_Text_Guide;
    rebar = other.rebar;
    md_Rebar_Round_Off_Cutting_Length = other.md_Rebar_Round_Off_Cutting_Length;
    md_DrawName_Under_Bottom = other.md_DrawName_Under_Bottom;
    md_DrawName_Bottom_2_UnderScore = other.md_DrawName_Bottom_2_UnderScore;
    mb_DrawName_With_UnderScore = other.mb_DrawName_With_UnderScore;
    ml_DrawName_With_Space = other.ml_DrawName_With_Space;
    DrawName = other.DrawName;
    mb_MainBar_Show_1_If_LM_Or_MR_Equal = other.mb_MainBar_Show_1_If_LM_Or_MR_Equal;
    main = other.main;
    mb_Draw_Transverse_Girder_At_End_Support = other.mb_Draw_Transverse_Girder_At_End_Support;
    mb_Draw_Transverse_Beams_InBetween = other.mb_Draw_Transverse_Beams_InBetween;
    mb_Draw_Supported_Column_InBetween = other.mb_Draw_Supported_Column_InBetween;
    mb_Rect_Section_With_Cross = other.mb_Rect_Section_With_Cross;
    mb_Draw_Wall = other.mb_Draw_Wall;
    mb_Extend_Top_Column = other.mb_Extend_Top_Column;
    mb_Ignore_Bottom_Column = other.mb_Ignore_Bottom_Column;
    mo_Dim_HDIF = other.mo_Dim_HDIF;
    mo_Dim_LD = other.mo_Dim_LD;
    mo_Rebar_Connecting_Str = other.mo_Rebar_Connecting_Str;
    stirrup = other.stirrup;
    mb_Stirrup_Show_Middle_If_LMR_Equal = other.mb_Stirrup_Show_Middle_If_LMR_Equal;
    mb_Stirrup_Show_Count = other.mb_Stirrup_Show_Count;
    mb_Stirrup_Show_Middle_Length = other.mb_Stirrup_Show_Middle_Length;
    mb_Stirrup_Show_Multi_Lines = other.mb_Stirrup_Show_Multi_Lines;
    mb_Stirrup_If_Middle_Use_Guide_Lines = other.mb_Stirrup_If_Middle_Use_Guide_Lines;
    mb_Stirrup_Guide_Lines_Full = other.mb_Stirrup_Guide_Lines_Full;
    mo_Stirrup_SetNumber_Str = other.mo_Stirrup_SetNumber_Str;
    mo_Stirrup_Connecting_Str = other.mo_Stirrup_Connecting_Str;
    mo_Stirrup_HLine_LCS = other.mo_Stirrup_HLine_LCS;
    md_Stirrup_HLine_To_Btm_or_Top = other.md_Stirrup_HLine_To_Btm_or_Top;
    md_Stirrup_Text_To_HLine = other.md_Stirrup_Text_To_HLine;
    mb_Stirrup_Range_To_HLine = other.mb_Stirrup_Range_To_HLine;
    md_Stirrup_Range_To_HLine = other.md_Stirrup_Range_To_HLine;
    md_Stirrup_Distance_2VLines = other.md_Stirrup_Distance_2VLines;
    md_Stirrup_Dis_VLine_End_To_Major = other.md_Stirrup_Dis_VLine_End_To_Major;
    torsion = other.torsion;
    md_Torsion_VLine_Position = other.md_Torsion_VLine_Position;
    md_Torsion_Text_DX_VLine_To_Corner = other.md_Torsion_Text_DX_VLine_To_Corner;
    md_Length_Torsion_Text_Guide = other.md_Length_Torsion_Text_Guide;
    md_Length_Torsion_Text_Guide_Ydif = other.md_Length_Torsion_Text_Guide_Ydif;
    ml_Torsion_Rebar_Text_Type = other.ml_Torsion_Rebar_Text_Type;
    md_Torsion_Top_Slab_Distance = other.md_Torsion_Top_Slab_Distance;
    md_Torsion_Btm_Slab_Distance = other.md_Torsion_Btm_Slab_Distance;
    ml_Torsion_Rebar_EndPt_Type = other.ml_Torsion_Rebar_EndPt_Type;
    mb_Guide_With_Arrow = other.mb_Guide_With_Arrow;
    mb_Guide_By_MLeader = other.mb_Guide_By_MLeader;
    mo_Format_Section3 = other.mo_Format_Section3;
    mo_Format_TableMOLP = other.mo_Format_TableMOLP;
    scope = other.scope;
    mb_Odering_By_GroupName = other.mb_Odering_By_GroupName;
    mo_Ordering_Ignored_Head_Characters = other.mo_Ordering_Ignored_Head_Characters;
    mo_Ordering_Ignored_Tail_delimiter = other.mo_Ordering_Ignored_Tail_delimiter;
    mo_Ordering_Table_Ascending_Header = other.mo_Ordering_Table_Ascending_Header;
    splice = other.splice;
    ml_ID_Nesting = 0;  // the copy is in no dialog
    // The pointers must be back in place before the two records are copied, because those
    // assignments write through them. They copy the contents, so later changes to the other
    // object's records do not show up here.
    mp_Section1 = std::move(section1);
    mp_Coupler2Column = std::move(coupler);
    *mp_Section1 = *other.mp_Section1;
    *mp_Coupler2Column = *other.mp_Coupler2Column;
    return *this;
}

// Defined here, where the headers of both records are included, because unique_ptr needs the
// complete type at the point where it deletes the object.
CKT_DrawBeams_Parameters::~CKT_DrawBeams_Parameters() = default;

// Fills the choices that the dialog shows and profile_io stores. It adds entries to the lists, so
// it belongs to construction and is not part of init_30, which may be called again to restore
// values.
void CKT_DrawBeams_Parameters::init_combos() {
    mo_Format_Drawing.set_title("1.1 繪圖格式");
    mo_Format_Drawing.add("1 連續跨-Taiwan", FORMAT_CONTINUOUS);
    mo_Format_Drawing.add("2 1斷面", FORMAT_SECTION1);
    mo_Format_Drawing.add("3 3斷面", FORMAT_SECTION3);
    mo_Format_Drawing.set_value(FORMAT_CONTINUOUS);
    DrawName.FloorGroup.mo_Style.init("3.5.1樓群名:型式", "1.精簡樓層名稱", "2.依據樓層名稱", nullptr);
    DrawName.FloorGroup.mo_Style.set_value(0);
    mo_Stirrup_HLine_LCS.set_title("   5.6.4 箍筋標線原點");
    // The values are signs and not list positions: 1 for the beam's top line, 0 for its middle
    // line, -1 for its bottom line. Setting 0 therefore selects the second entry, not the first.
    mo_Stirrup_HLine_LCS.add("1.梁頂線", 1);
    mo_Stirrup_HLine_LCS.add("2.梁中線", 0);
    mo_Stirrup_HLine_LCS.add("3.梁底線", -1);
    mo_Stirrup_HLine_LCS.set_value(0);
    torsion.m_Guide.init("6.7 腰筋水平引線高度", "1.依梁底計算", "2.依最低腰筋", nullptr);
}

// Multiplies the stored lengths by one scale, so that a drawing can work in its own units while
// the settings stay unscaled. At scale 100 a text step of 0.45 becomes 45. Signs are kept: the
// default torsion guide offset of -2.0 becomes -200.
CKT_DrawBeams_Annotation CKT_DrawBeams_Parameters::annotation(double scale) const {
    CKT_DrawBeams_Annotation a;
    // Zero, negative, infinite and NaN scales all fall back to 1.0. NaN needs no test of its own
    // because it fails the comparison with 0.0.
    a.scale = scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
    const double n = a.scale;
    a.row_gap = n * Indent_Row_Row;
    a.column_extension = n * md_Column_Extension;
    a.beam_extension = n * md_Beam_Extension;
    a.wave_w = n * md_Cutting_Wave_W;
    a.wave_h = n * md_Cutting_Wave_H;
    a.wave_extension = n * md_Cutting_Extension;
    a.cut_row_top = n * md_Rebar_Cutting_Text_Height_Top;
    a.cut_row_bottom = n * md_Rebar_Cutting_Text_Height_Bottom;
    a.tick = n * md_Rebar_Cutting_V_SegLen;
    a.arrow_x = n * md_X_Arrow;
    a.arrow_y = n * md_Y_Arrow;
    a.text_step = n * md_H_Step_2_Rebar_Texts;
    a.text_nearest = n * md_Height_Nearest_Rebar_Text;
    a.guide = n * md_Length_Rebar_Text_Guide;
    a.guide_space = n * md_Length_Rebar_Text_Guide_Space;
    a.guide_shift = n * md_X_Shift_Rebar_Text_Guide;
    a.name_under_bottom = n * md_DrawName_Under_Bottom;
    a.name_to_underscore = n * md_DrawName_Bottom_2_UnderScore;
    a.dim_clear_hdif = n * mo_Dim_HDIF.clear_dis;
    a.dim_clear_ld = n * mo_Dim_LD.clear_dis;
    a.stirrup_text_to_line = n * md_Stirrup_Text_To_HLine;
    a.stirrup_range_to_line = n * md_Stirrup_Range_To_HLine;
    a.stirrup_line_step = n * md_Stirrup_Distance_2VLines;
    a.torsion_text_dx = n * md_Torsion_Text_DX_VLine_To_Corner;
    a.torsion_guide = n * md_Length_Torsion_Text_Guide;
    a.torsion_guide_dy = n * md_Length_Torsion_Text_Guide_Ydif;
    return a;
}

CKT_DrawBeams_Rows CKT_DrawBeams_Annotation::rows(const long layers[2], double text_h,
                                                              double dim_text_h, double dim_gap,
                                                              double name_h, bool stirrup_rows, long splice_rows,
                                                              double splice_h, double splice_indent) const {
    CKT_DrawBeams_Rows r;
    const double gap = text_h / 2.0;
    // Rows of texts never closer than a text and its gap.
    const double step = std::max(text_step, text_h + gap);
    // Rows are measured to the middle of a text. Half a text plus the gap is the least distance
    // that still leaves the whole gap between the text and the line it is measured from.
    const double first = std::max(text_nearest, text_h / 2.0 + gap);
    // The clamp keeps top - 1 a valid index into the eight rows filled below. A count of 0 is
    // treated as one layer and anything above 8 as eight.
    const long top = std::clamp(layers[0], 1L, 8L), bottom = std::clamp(layers[1], 1L, 8L);
    // All eight rows are filled whatever the layer counts are, so no entry is left unset. The
    // counts matter below, where they decide how much room the texts take.
    for (long k = 0; k < 8; ++k) {
        r.top_text[k] = first + static_cast<double>(k) * step;
        r.bottom_text[k] = r.top_text[k];
    }
    // Takes the row just after the last bottom layer. With two bottom layers and the numbers above
    // it is 0.5 + 2 * 0.45 = 1.4.
    r.side_text = first + static_cast<double>(bottom) * step;
    double lowest = r.side_text;
    // Two more rows go below the side text, at 1.85 and 2.3 in the same example. lowest must move
    // along with them, or the bottom dimensions would be placed across the stirrup texts.
    if (stirrup_rows) {
        r.stirrup_text[0] = r.side_text + step;
        r.stirrup_text[1] = r.side_text + 2.0 * step;
        lowest = r.stirrup_text[1];
    }
    // Goes from the middle of the outermost top text to its far edge and then one gap further.
    // With two top layers this is 0.95 + 0.15 + 0.15 = 1.25.
    const double over_top_texts = r.top_text[top - 1] + text_h / 2.0 + gap;
    const double under_bottom_texts = lowest + text_h / 2.0 + gap;
    // Half a tick is added because the tick reaches to both sides of the dimension line. With
    // cut_row_top 2.0 and tick 0.4 the texts need 1.45, so the setting of 2.0 wins.
    r.top_dim = std::max(cut_row_top, over_top_texts + tick / 2.0);
    // On this side the dimension's text and its gap lie between the line and the beam, so both are
    // added. With lowest 2.3, dim_gap 0.1 and dim_text_h 0.3 the result is 2.6 + 0.4 = 3.0, more
    // than the setting of 2.0.
    r.bottom_dim = std::max(cut_row_bottom, under_bottom_texts + dim_gap + dim_text_h);
    // The larger of half a tick and the arrow's height decides how far the dimension line's marks
    // reach. In the example this gives 3.0 + 0.2 + 0.15 = 3.35.
    const double under_dims = r.bottom_dim + std::max(tick / 2.0, arrow_y) + gap;
    // Without rows or without a height there is no splice zone, and splice_under and splice_step
    // are not assigned here.
    if (splice_rows > 0 && splice_h > 0.0) {
        r.splice_under = std::max(splice_indent, under_dims);
        r.splice_step = splice_h + gap;
        // Each step includes a gap after its zone, so the gap behind the last zone is taken off
        // again. Two zones of height 1.0 from 3.35 have a step of 1.15 and end at 3.35 + 2.3 -
        // 0.15 = 5.5. A name of height 0.5 then goes to 5.5 + 0.25 + 0.667, about 6.42.
        const double end = r.splice_under + static_cast<double>(splice_rows) * r.splice_step - gap;
        // A name set by its bottom keeps a third of its height under the
        // base line for descenders: its top stands four thirds over it,
        // half its own height under the zones at least.
        r.name = std::max(name_under_bottom, end + std::max(gap, name_h / 2.0) + name_h * 4.0 / 3.0);
    } else {
        // With no zones in between, one name height under the dimensions is enough: 3.35 + 0.5 =
        // 3.85 in the example, unless name_under_bottom is larger.
        r.name = std::max(name_under_bottom, under_dims + name_h);
    }
    return r;
}

// Restores starting values but is not a full reset: members it does not set, such as splice, scope
// and the ordering texts, keep what they had. The base class goes first so that the values below
// win over any it sets.
void CKT_DrawBeams_Parameters::init_30() {
    CKT_Parameters::init_30();
    std::call_once(g_names_once, fill_names);
    Indent_Row_Row = 1.0;
    md_Column_Extension = 0.5;
    md_Beam_Extension = 0.6;
    md_Cutting_Wave_W = 0.36;
    md_Cutting_Wave_H = 0.12;
    md_Cutting_Extension = 0.3;
    boundary.mb_UpperSlab_Btm = 1;
    boundary.mb_LowerSlab_Top = 1;
    md_Tol_Level = 3.0;
    md_Cover_SC = 4.0;
    md_Shift_UD = 2.0;
    md_Rebar_CC = 4.0;
    md_Len_Anchor = 30.0;
    md_Rebar_Cutting_Text_Height_Top = 2.0;
    md_Rebar_Cutting_Text_Height_Bottom = 2.0;
    main.mb_Show_Middle_If_LMR_Equal_S = 0;
    main.mb_Show_Middle_If_LMR_Equal_L = 1;
    mb_MainBar_Show_1_If_LM_Or_MR_Equal = 0;
    mb_Draw_Wall = 1;
    mb_Extend_Top_Column = 0;
    mb_Ignore_Bottom_Column = 0;
    mb_Draw_Transverse_Beams_InBetween = 1;
    mb_Draw_Supported_Column_InBetween = 1;
    mb_Rect_Section_With_Cross = 1;
    mb_Draw_Transverse_Girder_At_End_Support = 1;
    // The braces fill on first and clear_dis second: the dimension is switched on with a clear
    // distance of 0.2.
    mo_Dim_HDIF = {1, 0.2};
    mo_Dim_LD = {1, 0.2};
    mo_Rebar_Connecting_Str = "-";
    md_Rebar_Cutting_V_SegLen = 0.4;
    md_X_Arrow = 0.2;
    md_Y_Arrow = 0.035;
    ml_Type_Arrow = 0;
    mb_Guide_With_Arrow = 1;
    mb_Guide_By_MLeader = 1;
    mb_Rebar_Cutting_Label_At_TopBottom = 1;
    ml_Girder_Rebar_Cutting_Position = 1;
    rebar_cut.girder.top_outer = 0.3;
    rebar_cut.girder.top_inner = 0.3;
    rebar_cut.girder.btm_outer = 0.125;
    rebar_cut.girder.btm_inner = 0.2;
    // Parses the same text that profile_io uses as its default and replaces the whole table,
    // giving three entries of length 30.
    rebar_cut.girder.TB_extend.m_Table_ID2Len = Table_ID2Len_from_text(kDefault_Table_ID2Len);
    ml_Beam_Rebar_Cutting_Position = 0;
    rebar_cut.beam.top_outer = 0.25;
    rebar_cut.beam.top_inner = 0.3;
    rebar_cut.beam.btm_outer = 0.125;
    rebar_cut.beam.btm_inner = 0.125;
    mo_Anchor.mb_Always_If_Depth_Change = 0;
    md_Len_Tailx = 3.0;
    md_Len_Taily = 2.0;
    md_Rebar_Cuvre_Radius_Factor = 1.0;
    md_H_Step_2_Rebar_Texts = 0.45;
    md_Height_Nearest_Rebar_Text = 0.5;
    md_Length_Rebar_Text_Guide = 1.0;
    md_Length_Rebar_Text_Guide_Space = 0.1;
    md_X_Shift_Rebar_Text_Guide = 3.0;
    rebar.guide.m_Mirror = 1;
    md_Rebar_Round_Off_Cutting_Length = 5.0;
    md_DrawName_Under_Bottom = 2.0;
    md_DrawName_Bottom_2_UnderScore = 0.15;
    mb_DrawName_With_UnderScore = 1;
    DrawName.FloorGroup.mo_Format = kDefault_FloorGroup_Format;
    DrawName.FloorGroup.mo_Middle_Str = "~";
    DrawName.FloorGroup.mo_Style.set_value(0);
    ml_DrawName_With_Space = 1;
    mb_Stirrup_Show_Middle_Length = 0;
    mb_Stirrup_Show_Count = 1;
    mb_Stirrup_Show_Multi_Lines = 1;
    mb_Stirrup_If_Middle_Use_Guide_Lines = 1;
    mo_Stirrup_SetNumber_Str = "x";
    mo_Stirrup_Connecting_Str.Empty();
    md_Stirrup_HLine_To_Btm_or_Top = 0.0;
    md_Stirrup_Range_To_HLine = 0.1;
    md_Stirrup_Text_To_HLine = -0.5;
    md_Stirrup_Distance_2VLines = 0.05;
    md_Stirrup_Dis_VLine_End_To_Major = 0.006;
    mb_Stirrup_Show_Middle_If_LMR_Equal = 1;
    md_Torsion_VLine_Position = 0.0;
    md_Torsion_Text_DX_VLine_To_Corner = 0.5;
    md_Length_Torsion_Text_Guide = 0.5;
    md_Length_Torsion_Text_Guide_Ydif = -2.0;
    md_Torsion_Top_Slab_Distance = 1.0;
    md_Torsion_Btm_Slab_Distance = 10.0;
    ml_Torsion_Rebar_Text_Type = 0;
    ml_Torsion_Rebar_EndPt_Type = 0;
}

// One list of calls serves both directions, so a key cannot be written under one name and read
// under another. The text beside each key is the value taken when the key is missing, and it then
// replaces what init_30 had set. The result is 1 unless a counted step failed.
long CKT_DrawBeams_Parameters::profile_io(long flag) {
    const CString section = kSection;
    const char* s = kSection;
    Profile p(flag, s);
    // The base class and the nested records are handed the same section name, so a new key added
    // below must not repeat one of theirs.
    p.add(CKT_Parameters::profile_io(flag, section));
    p.add(mp_Section1->profile_io(flag, s));
    p.add(mo_Format_Section3.profile_io(flag, s));
    p.add(mo_Format_TableMOLP.profile_io(flag, s));
    p.add(mp_Coupler2Column->profile_io(flag, s));

    p.io("scope.m_Girder", "1", scope.m_Girder);
    p.io("scope.m_Beam", "1", scope.m_Beam);
    p.io("nesting_method", "0", nesting_method, "%d");
    p.io("Nesting_LowestFloor_First", "0", Nesting_LowestFloor_First);
    p.io("Nesting_LowestFloor_At_SheetBottom", "0", Nesting_LowestFloor_At_SheetBottom);
    p.io("Nesting_Merge_Sheets", "1", Nesting_Merge_Sheets);
    p.io("Indent_Row_Row", "1.0", Indent_Row_Row);

    p.io("md_Column_Extension", "0.5", md_Column_Extension);
    p.io("md_Beam_Extension", "0.6", md_Beam_Extension);
    p.io("md_Cutting_Wave_W", "0.36", md_Cutting_Wave_W);
    p.io("md_Cutting_Wave_H", "0.12", md_Cutting_Wave_H);
    p.io("md_Cutting_Extension", "0.3", md_Cutting_Extension);
    p.io("boundary.mb_UpperSlab_Btm", "1", boundary.mb_UpperSlab_Btm);
    p.io("boundary.mb_LowerSlab_Top", "1", boundary.mb_LowerSlab_Top);
    p.io("md_Tol_Level", "3.0", md_Tol_Level);
    p.io("md_Cover_SC", "4.0", md_Cover_SC);
    p.io("md_Shift_UD", "2.0", md_Shift_UD);
    p.io("md_Rebar_CC", "4.0", md_Rebar_CC);
    p.io("md_Len_Anchor", "30.0", md_Len_Anchor);
    p.io("md_Rebar_Cutting_Text_Height_Top", "2.0", md_Rebar_Cutting_Text_Height_Top);
    p.io("md_Rebar_Cutting_Text_Height_Bottom", "2.0", md_Rebar_Cutting_Text_Height_Bottom);

    p.io("main.mb_Show_Middle_If_LMR_Equal_S", "1", main.mb_Show_Middle_If_LMR_Equal_S);
    p.io("main.mb_Show_Middle_If_LMR_Equal_L", "1", main.mb_Show_Middle_If_LMR_Equal_L);
    p.io("mb_MainBar_Show_1_If_LM_Or_MR_Equal", "1", mb_MainBar_Show_1_If_LM_Or_MR_Equal);
    p.io("mb_Draw_Wall", "0", mb_Draw_Wall);
    p.io("mb_Extend_Top_Column", "0", mb_Extend_Top_Column);
    p.io("mb_Ignore_Bottom_Column", "0", mb_Ignore_Bottom_Column);
    p.io("mb_Draw_Transverse_Beams_InBetween", "1", mb_Draw_Transverse_Beams_InBetween);
    p.io("mb_Draw_Supported_Column_InBetween", "1", mb_Draw_Supported_Column_InBetween);
    p.io("mb_Rect_Section_With_Cross", "1", mb_Rect_Section_With_Cross);
    p.io("mb_Draw_Transverse_Girder_At_End_Support", "1", mb_Draw_Transverse_Girder_At_End_Support);

    p.io("mo_Dim_HDIF.on", "1", mo_Dim_HDIF.on);
    p.io("mo_Dim_HDIF.clear_dis", "0.2", mo_Dim_HDIF.clear_dis, "%.5lf");
    p.io("mo_Dim_LD.on", "1", mo_Dim_LD.on);
    p.io("mo_Dim_LD.clear_dis", "0.2", mo_Dim_LD.clear_dis, "%.5lf");
    p.io("mo_Rebar_Connecting_Str", "-", mo_Rebar_Connecting_Str);

    p.io("md_Rebar_Cutting_V_SegLen", "0.4", md_Rebar_Cutting_V_SegLen);
    p.io("md_X_Arrow", "0.2", md_X_Arrow);
    p.io("md_Y_Arrow", "0.035", md_Y_Arrow);
    p.io("ml_Type_Arrow", "0", ml_Type_Arrow);
    p.io("mb_Guide_With_Arrow", "1", mb_Guide_With_Arrow);
    p.io("mb_Guide_By_MLeader", "1", mb_Guide_By_MLeader);
    p.io("mb_Rebar_Cutting_Label_At_TopBottom", "1", mb_Rebar_Cutting_Label_At_TopBottom);

    p.io("ml_Girder_Rebar_Cutting_Position", "1", ml_Girder_Rebar_Cutting_Position);
    p.io("md_Min_Neg_Ld_Factor", "1.0", md_Min_Neg_Ld_Factor);
    p.io("rebar_cut.girder.top_outer", "0.3", rebar_cut.girder.top_outer);
    p.io("rebar_cut.girder.top_inner", "0.3", rebar_cut.girder.top_inner);
    p.io("rebar_cut.girder.btm_outer", "0.125", rebar_cut.girder.btm_outer);
    p.io("rebar_cut.girder.btm_inner", "0.2", rebar_cut.girder.btm_inner);
    p.io("rebar_cut.girder.TB_extend.m_Flag", "0", rebar_cut.girder.TB_extend.m_Flag);
    {
        // The table travels as one line of text. It is turned into text before the call so that a
        // write has something to store; on a read that text is overwritten and then parsed.
        CString table = Table_ID2Len_to_text(rebar_cut.girder.TB_extend.m_Table_ID2Len);
        p.io("rebar_cut.girder.TB_extend.m_Table_ID2Len", kDefault_Table_ID2Len, table);
        // Done on reading only, because parsing after a write would round the lengths in memory to
        // the three decimals of the text. The parsed table replaces the old one and is not merged
        // with it.
        if (p.reading()) rebar_cut.girder.TB_extend.m_Table_ID2Len = Table_ID2Len_from_text(table.GetString());
    }

    p.io("ml_Beam_Rebar_Cutting_Position", "0", ml_Beam_Rebar_Cutting_Position);
    p.io("mb_Beam_End_Want_Anchor", "0", mb_Beam_End_Want_Anchor);
    p.io("rebar_cut.beam.top_outer", "0.25", rebar_cut.beam.top_outer);
    p.io("rebar_cut.beam.top_inner", "0.3", rebar_cut.beam.top_inner);
    p.io("rebar_cut.beam.btm_outer", "0.125", rebar_cut.beam.btm_outer);
    p.io("rebar_cut.beam.btm_inner", "0.125", rebar_cut.beam.btm_inner);
    p.io("mo_Anchor.mb_Always_If_Depth_Change", "0", mo_Anchor.mb_Always_If_Depth_Change);

    p.io("md_Len_Tailx", "3.0", md_Len_Tailx);
    p.io("md_Len_Taily", "2.0", md_Len_Taily);
    p.io("md_Rebar_Cuvre_Radius_Factor", "1.0", md_Rebar_Cuvre_Radius_Factor);
    p.io("md_H_Step_2_Rebar_Texts", "0.45", md_H_Step_2_Rebar_Texts);
    p.io("md_Height_Nearest_Rebar_Text", "0.5", md_Height_Nearest_Rebar_Text);
    p.io("md_Length_Rebar_Text_Guide", "1.0", md_Length_Rebar_Text_Guide);
    p.io("md_Length_Rebar_Text_Guide_Space", "0.1", md_Length_Rebar_Text_Guide_Space);
    p.io("md_X_Shift_Rebar_Text_Guide", "3.0", md_X_Shift_Rebar_Text_Guide);
    p.io("rebar.guide.m_Mirror", "1", rebar.guide.m_Mirror);
    p.io("md_Rebar_Round_Off_Cutting_Length", "0", md_Rebar_Round_Off_Cutting_Length);

    p.io("md_DrawName_Under_Bottom", "2.0", md_DrawName_Under_Bottom);
    p.io("md_DrawName_Bottom_2_UnderScore", "0.15", md_DrawName_Bottom_2_UnderScore);
    p.io("mb_DrawName_With_UnderScore", "1", mb_DrawName_With_UnderScore);
    p.io("DrawName.FloorGroup.mo_Format", kDefault_FloorGroup_Format, DrawName.FloorGroup.mo_Format);
    // A hand-edited file can hold any text here. After a read the member is either a format with
    // exactly one %s or the default, and the user is warned when his text was dropped.
    if (p.reading() && !is_FloorGroup_Format(DrawName.FloorGroup.mo_Format.GetString())) {
        CString text;
        // The doubled %% prints as a single percent sign. The refused text is passed as an
        // argument and never as the format, so any conversions inside it are shown and not carried
        // out.
        text.Format("%s: DrawName.FloorGroup.mo_Format \"%s\" is not a floor-group name format (one %%s): \"%s\" is used",
                    kSection, DrawName.FloorGroup.mo_Format.GetString(), kDefault_FloorGroup_Format);
        CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
        DrawName.FloorGroup.mo_Format = kDefault_FloorGroup_Format;
    }
    p.io("DrawName.FloorGroup.mo_Middle_Str", "~", DrawName.FloorGroup.mo_Middle_Str);
    p.io("DrawName.FloorGroup.mb_LowerFirst", "1", DrawName.FloorGroup.mb_LowerFirst);
    DrawName.FloorGroup.mo_Style.profile_io(flag, s, "DrawName.FloorGroup.mo_Style");
    if (p.reading()) DrawName.FloorGroup.mo_Style.set_value(0);
    p.io("ml_DrawName_With_Space", "1", ml_DrawName_With_Space);

    p.io("mb_Stirrup_Show_Middle_Length", "0", mb_Stirrup_Show_Middle_Length);
    p.io("mb_Stirrup_Show_Count", "1", mb_Stirrup_Show_Count);
    p.io("mb_Stirrup_Show_Multi_Lines", "1", mb_Stirrup_Show_Multi_Lines);
    p.io("mb_Stirrup_If_Middle_Use_Guide_Lines", "1", mb_Stirrup_If_Middle_Use_Guide_Lines);
    p.io("mb_Stirrup_Guide_Lines_Full", "1", mb_Stirrup_Guide_Lines_Full);
    p.io("mo_Stirrup_SetNumber_Str", "", mo_Stirrup_SetNumber_Str);
    p.io("mo_Stirrup_Connecting_Str", "", mo_Stirrup_Connecting_Str);
    p.io("md_Stirrup_HLine_To_Btm_or_Top", "4.0", md_Stirrup_HLine_To_Btm_or_Top);
    p.io("mb_Stirrup_Range_To_HLine", "1", mb_Stirrup_Range_To_HLine);
    p.io("md_Stirrup_Range_To_HLine", "0.1", md_Stirrup_Range_To_HLine);
    p.io("md_Stirrup_Text_To_HLine", "-0.5", md_Stirrup_Text_To_HLine);
    p.io("md_Stirrup_Distance_2VLines", "0.05", md_Stirrup_Distance_2VLines);
    p.io("md_Stirrup_Dis_VLine_End_To_Major", "0.005", md_Stirrup_Dis_VLine_End_To_Major);
    p.io("mb_Stirrup_Show_Middle_If_LMR_Equal", "1", mb_Stirrup_Show_Middle_If_LMR_Equal);
    p.io("stirrup.m_Pos_By_Main_Cut_Neg", "0", stirrup.m_Pos_By_Main_Cut_Neg);
    p.io("stirrup.m_Show_Num_M", "0", stirrup.m_Show_Num_M);

    p.io("md_Torsion_VLine_Position", "0.0", md_Torsion_VLine_Position, "%.5lf");
    p.io("md_Torsion_Text_DX_VLine_To_Corner", "1.0", md_Torsion_Text_DX_VLine_To_Corner, "%.5lf");
    p.io("md_Length_Torsion_Text_Guide", "1.0", md_Length_Torsion_Text_Guide, "%.5lf");
    p.io("md_Length_Torsion_Text_Guide_Ydif", "-2.0", md_Length_Torsion_Text_Guide_Ydif, "%.5lf");
    p.io("md_Torsion_Top_Slab_Distance", "1.0", md_Torsion_Top_Slab_Distance, "%.5lf");
    p.io("md_Torsion_Btm_Slab_Distance", "10.0", md_Torsion_Btm_Slab_Distance, "%.5lf");
    p.io("ml_Torsion_Rebar_Text_Type", "0", ml_Torsion_Rebar_Text_Type);
    p.io("ml_Torsion_Rebar_EndPt_Type", "0", ml_Torsion_Rebar_EndPt_Type);

    p.io("mb_Odering_By_GroupName", "1", mb_Odering_By_GroupName);
    p.io("mo_Ordering_Ignored_Head_Characters", "cC", mo_Ordering_Ignored_Head_Characters);
    p.io("mo_Ordering_Ignored_Tail_delimiter", "-", mo_Ordering_Ignored_Tail_delimiter);
    {
        // Handled like the length table, as one joined line. An empty list gives an empty text,
        // whose key is removed, so the next read brings back the default headers and not an empty
        // list.
        CString header = join_list(mo_Ordering_Table_Ascending_Header);
        p.io("mo_Ordering_Table_Ascending_Header", kDefault_Ascending_Header, header);
        if (p.reading()) mo_Ordering_Table_Ascending_Header = split_list(header.GetString());
    }

    p.io("splice.mb_Enable", "1", splice.mb_Enable);
    p.io("splice.mb_DrawSeg", "0", splice.mb_DrawSeg);
    // Three decimals are enough for the form of these lengths in the file; finer digits are lost
    // when the settings are written and read back.
    p.io("splice.mo_IndentBT", "20.,20.", splice.mo_IndentBT, "%.3lf");
    p.io("splice.md_RectH", "20", splice.md_RectH, "%.3lf");
    p.io("splice.md_Dy_Right", "5", splice.md_Dy_Right, "%.3lf");

    mo_Stirrup_HLine_LCS.profile_io(flag, s, "mo_Stirrup_HLine_LCS");
    torsion.m_Guide.profile_io(flag, s, "torsion.m_Guide");
    mo_Format_Drawing.profile_io(flag, s, "mo_Format_Drawing");
    return p.ok();
}

// The two switches let a caller show either row alone. The nesting row's id is kept in
// ml_ID_Nesting, which OnGridNotify needs in order to find that row again.
void CKT_DrawBeams_Parameters::edit_ui_format(CVORN_DLGx* dlg, int with_format, int with_nesting) {
    if (!dlg) return;
    if (with_format) mo_Format_Drawing.edit_ui(dlg);
    // The label tells the user that nesting by frame needs both floor groups and frames ticked,
    // and nesting by floor at least one floor group. The row starts disabled when the table format
    // is chosen, the same condition OnGridNotify applies after a change.
    if (with_nesting)
        ml_ID_Nesting = dlg->dlg_item_combo(
            "1.2 排版方式\n1 依構架排版時,樓群及構架兩者皆需勾選\n2 依樓層排版時,至少要選擇1樓群",
            mo_Names_Nesting_Method, nesting_method, mo_Format_Drawing.get_value() != FORMAT_TABLE ? 1 : 0);
}

// Offers the notification to each control in turn and stops at the first that takes it. The result
// is 1 when it was handled and 0 when the caller should go on looking.
long CKT_DrawBeams_Parameters::OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item) {
    if (mo_Stirrup_HLine_LCS.OnGridNotify(dlg, code, item)) return 1;
    if (mp_Coupler2Column->OnGridNotify(dlg, code, item)) return 1;
    if (mo_Format_Drawing.OnGridNotify(dlg, code, item)) {
        // The control has already taken the new format at this point, so get_value gives the new
        // choice. An id of 0 means that no nesting row was made and there is nothing to enable.
        if (dlg && ml_ID_Nesting)
            dlg->dlg_enableControl_Item(ml_ID_Nesting, mo_Format_Drawing.get_value() != FORMAT_TABLE ? 1 : 0);
        return 1;
    }
    if (code == kNotify_Value_Changed && dlg) {
        const long id = dlg->dlg_getItemID(item);
        // The nesting row's change is taken here so that it goes no further. Testing the id for
        // nonzero first keeps an item with id 0 from passing as the nesting row.
        if (ml_ID_Nesting && id == ml_ID_Nesting) return 1;
        if (DrawName.FloorGroup.mo_Style.OnGridNotify(dlg, code, item)) return 1;
    }
    return 0;
}

// The map sorts its keys as text, so "#10" comes before "#8": the default table is written as
// "#10=30.000;#8=30.000;#9=30.000;". A key must not contain a semicolon or an equals sign, since
// the reader splits at those.
CString CKT_DrawBeams_Parameters::Table_ID2Len_to_text(const std::map<std::string, double>& table) {
    CString out;
    for (const auto& [key, length] : table) out.AppendFormat("%s=%.3lf;", key.c_str(), length);
    return out;
}

// Takes pairs off the front until nothing is left. Faulty pairs are skipped without a message:
// "#8=30;=5;#9" gives just the entry for #8. Blanks are not trimmed from keys, and a null text
// gives an empty table.
std::map<std::string, double> CKT_DrawBeams_Parameters::Table_ID2Len_from_text(const char* text) {
    std::map<std::string, double> out;
    std::string_view all(text ? text : "");
    while (!all.empty()) {
        size_t end = all.find(';');
        std::string_view pair = all.substr(0, end);
        // The test for npos is needed because npos + 1 wraps to 0, and substr(0) would return the
        // same text again and loop forever. It also lets the last pair do without its semicolon.
        all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
        const size_t eq = pair.find('=');
        double length = 0;
        // The rest of the text was already moved on above, so continue cannot get stuck on a bad
        // pair.
        if (eq == std::string_view::npos || eq == 0 || !text_to_double(pair.substr(eq + 1), length)) continue;
        // When a key occurs twice, the later length replaces the earlier one.
        out[std::string(pair.substr(0, eq))] = length;
    }
    return out;
}

// The separator must match the one split_list searches for. An entry that itself contains a comma
// and a space would come back as two.
CString CKT_DrawBeams_Parameters::join_list(const std::vector<CString>& list) {
    CString out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ", ";
        out += list[i];
    }
    return out;
}

// Splits at a comma followed by a space, so "B,G" stays one entry. Empty pieces are dropped, and a
// null text gives an empty list.
std::vector<CString> CKT_DrawBeams_Parameters::split_list(const char* text) {
    std::vector<CString> out;
    const std::string_view all(text ? text : "");
    size_t at = 0;
    while (at <= all.size()) {
        size_t end = all.find(", ", at);
        if (end == std::string_view::npos) end = all.size();
        // The piece is copied into a std::string first because a string_view has no terminating
        // zero, which the CString constructor needs.
        if (end > at) out.emplace_back(CString(std::string(all.substr(at, end - at)).c_str()));
        // Steps over the two separator characters. After the last piece this lands beyond the end
        // and stops the loop: for "B, G" at goes 0, 3, 6 while the size is 4.
        at = end + 2;
    }
    return out;
}

// Accepts a printf-style format that takes exactly one text. "(%s)" and "%-5s" pass; "%d" has the
// wrong type, "%s-%s" has two texts, and "100%%" has none. "%*s" is refused as well, because its
// star would ask for an extra argument.
bool CKT_DrawBeams_Parameters::is_FloorGroup_Format(const char* format) {
    if (!format) return false;
    int strings = 0;
    for (const char* c = format; *c; ++c) {
        if (*c != '%') continue;
        ++c;
        // A doubled percent sign prints as one and takes no argument, so it is not counted.
        if (*c == '%') continue;
        // flags, width and precision, then the conversion
        while (*c && std::strchr("-+ #0123456789.", *c)) ++c;
        // Also catches a percent sign at the very end, where c stands on the terminating zero.
        // Returning here keeps the loop's own step from moving past the end of the text.
        if (*c != 's') return false;
        ++strings;
    }
    return strings == 1;
}
