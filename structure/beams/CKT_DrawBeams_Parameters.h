#pragma once
// The one set of settings every beam rebar drawing of a building follows:
// the drawing format, which members get drawings, how drawings are nested
// on sheets, how outlines, bars, cut-off points, anchors, stirrups, web bars,
// splices and texts are drawn, and how drawings are ordered and named
// (lengths in cm on the sheet). The beam drawing controller owns one and
// keeps it in the profile section "DrawBeams Parameters"; the beams' own
// drawing hooks read it through the drawing part (CKT_Drawing_Part).
//
// Values: the constructor gives the built-in values (init_30, plus the
// scope, nesting and ordering settings); a read of the profile gives the
// profile's defaults for every key it lacks, and the building reads the
// profile right after it makes its controller, so the profile defaults are
// what a new installation starts with. Where the two differ is listed at
// init_30.
//
// Fields named after a dotted profile key are grouped the same way:
// "rebar_cut.girder.top_outer" is rebar_cut.girder.top_outer.
#include <map>
#include <string>
#include <vector>

#include "CDlgItem_ComboN_String.h"
#include "CKT_Parameters.h"
#include "CString.h"
#include "CVORN_Format_DrawBeams_Section3.h"
#include "CVORN_Format_DrawBeams_TableMOLP.h"
#include "MKT_Vector2d.h"
#include "std_unique_ptr.h"

class CVORN_BIM_DrawSpan_Coupler2Column;
class CVORN_DLGx;
class CVORN_Format_DrawBeams_Section1;

// The rows of annotation above and below a beam in elevation, as
// distances from its top face (up) and bottom face (down), model cm.
// Bar texts stand one row per layer from text_nearest by text_step, the
// side-bar text one row under the bottom bar texts, when asked the
// stirrup texts' two rows under it, the cut-off dimension rows beyond the
// texts (their text written above the line), when asked the rows of the
// splice zones under the beam, and the span's name under all of them, the
// lowest of its drawing; each clear of the one before by half a bar text's
// height at least.
struct CKT_DrawBeams_Rows {
    double top_text[8] = {};     // centres of the top bar texts, by layer
    double bottom_text[8] = {};  // centres of the bottom bar texts, by layer
    double side_text = 0.0;      // centre of the side-bar text
    double stirrup_text[2] = {};  // centres of the stirrup zone texts and zone lengths (0: none)
    double splice_under = 0.0;    // the upper edge of the splice zones under the beam (0: none)
    double splice_step = 0.0;     // from one row of those zones to the next
    double top_dim = 0.0;        // the top cut-off dimension line
    double bottom_dim = 0.0;     // the bottom one
    double name = 0.0;           // the base line of the span's name
};
// The lengths of the elevation that are annotation, in model cm: the
// settings below are read as paper cm and drawn scale times larger
// (scale: the sheet's annotation scale, model cm per paper cm; 1 when
// there is no sheet). Every other length of the parameters is geometry
// of the member and its bars and stays model cm: covers, layer pitch,
// anchor lengths, bar tails, the level tolerance, the stirrup reference
// line's height inside the beam and the stirrup ends' gap to the bars,
// the side bars' distances to the slabs and the splice zones.
struct CKT_DrawBeams_Annotation {
    double scale = 1.0;
    double row_gap = 0.0;                 // Indent_Row_Row
    double column_extension = 0.0;        // md_Column_Extension: column stubs
    double beam_extension = 0.0;          // md_Beam_Extension: outer-span stubs
    double wave_w = 0.0, wave_h = 0.0;    // md_Cutting_Wave_W, _H: break marks
    double wave_extension = 0.0;          // md_Cutting_Extension
    double cut_row_top = 0.0;             // md_Rebar_Cutting_Text_Height_Top
    double cut_row_bottom = 0.0;          // md_Rebar_Cutting_Text_Height_Bottom
    double tick = 0.0;                    // md_Rebar_Cutting_V_SegLen
    double arrow_x = 0.0, arrow_y = 0.0;  // md_X_Arrow, md_Y_Arrow
    double text_step = 0.0;               // md_H_Step_2_Rebar_Texts
    double text_nearest = 0.0;            // md_Height_Nearest_Rebar_Text
    double guide = 0.0;                   // md_Length_Rebar_Text_Guide
    double guide_space = 0.0;             // md_Length_Rebar_Text_Guide_Space
    double guide_shift = 0.0;             // md_X_Shift_Rebar_Text_Guide
    double name_under_bottom = 0.0;       // md_DrawName_Under_Bottom
    double name_to_underscore = 0.0;      // md_DrawName_Bottom_2_UnderScore
    double dim_clear_hdif = 0.0;          // mo_Dim_HDIF.clear_dis
    double dim_clear_ld = 0.0;            // mo_Dim_LD.clear_dis
    double stirrup_text_to_line = 0.0;    // md_Stirrup_Text_To_HLine
    double stirrup_range_to_line = 0.0;   // md_Stirrup_Range_To_HLine
    double stirrup_line_step = 0.0;       // md_Stirrup_Distance_2VLines: lines of one set group
    double torsion_text_dx = 0.0;         // md_Torsion_Text_DX_VLine_To_Corner
    double torsion_guide = 0.0;           // md_Length_Torsion_Text_Guide
    double torsion_guide_dy = 0.0;        // md_Length_Torsion_Text_Guide_Ydif
    // Paper cm in model cm.
    double model(double paper) const { return paper * scale; }

    // layers: bar layers of the top and bottom faces (up to 8); text_h: the
    // bar texts' height; dim_text_h and dim_gap: the dimension texts' height
    // and their gap to the line; name_h: the span name's height (all model
    // cm); stirrup_rows: the stirrup texts take two rows of the bar texts'
    // pitch under the side-bar text; splice_rows rows of splice zones
    // splice_h high stand under the bottom dimensions, splice_indent from
    // the bottom at least.
    CKT_DrawBeams_Rows rows(const long layers[2], double text_h, double dim_text_h, double dim_gap, double name_h,
                            bool stirrup_rows = false, long splice_rows = 0, double splice_h = 0.0,
                            double splice_indent = 0.0) const;
};
class CKT_DrawBeams_Parameters : public CKT_Parameters {
public:
    // The profile section.
    static constexpr const char* kSection = "DrawBeams Parameters";
    // Drawing formats (mo_Format_Drawing's values).
    enum Format : long { FORMAT_CONTINUOUS = 0, FORMAT_SECTION3 = 1, FORMAT_TABLE = 2, FORMAT_SECTION1 = 3 };

    CKT_DrawBeams_Parameters();
    // Copies every setting; the Section1 and coupler records are copied into
    // records of the copy's own.
    CKT_DrawBeams_Parameters(const CKT_DrawBeams_Parameters& other);
    CKT_DrawBeams_Parameters& operator=(const CKT_DrawBeams_Parameters& other);
    ~CKT_DrawBeams_Parameters();

    // The built-in values. They are the profile defaults but for
    // "main.mb_Show_Middle_If_LMR_Equal_S" 0, "mb_MainBar_Show_1_If_LM_Or_MR_Equal"
    // 0, "mb_Draw_Wall" 1, "md_Rebar_Round_Off_Cutting_Length" 5,
    // "md_Stirrup_HLine_To_Btm_or_Top" 0, "md_Stirrup_Dis_VLine_End_To_Major"
    // 0.006, "md_Torsion_Text_DX_VLine_To_Corner" 0.5,
    // "md_Length_Torsion_Text_Guide" 0.5 and "mo_Stirrup_SetNumber_Str" "x".
    // The scope, nesting, ordering and splice settings, "md_Min_Neg_Ld_Factor",
    // "rebar_cut.girder.TB_extend.m_Flag", "mb_Beam_End_Want_Anchor",
    // "DrawName.FloorGroup.mb_LowerFirst", "mb_Stirrup_Guide_Lines_Full",
    // "mb_Stirrup_Range_To_HLine" and the two "stirrup." switches are left.
    void init_30() override;

    // 0 reads the profile section (missing keys take the profile defaults),
    // anything else writes it: 1, or 0 when a write failed. A floor-group
    // name format that does not hold exactly one "%s" is not taken: the
    // default "(%s)" is used and a warning names the key and the text.
    long profile_io(long flag);

    // The format row (first flag) and the nesting-method row (second flag,
    // enabled unless the format is the table).
    void edit_ui_format(CVORN_DLGx* dlg, int with_format, int with_nesting);
    // 1 when the notification is the parameters' own (see the file), else 0.
    long OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item);

    CVORN_Format_DrawBeams_Section1& get_Section1() { return *mp_Section1; }
    const CVORN_Format_DrawBeams_Section1& get_Section1() const { return *mp_Section1; }
    CVORN_BIM_DrawSpan_Coupler2Column& get_Coupler2Column() { return *mp_Coupler2Column; }
    const CVORN_BIM_DrawSpan_Coupler2Column& get_Coupler2Column() const { return *mp_Coupler2Column; }

    // The annotation lengths at an annotation scale (a scale that is not a
    // positive finite number counts as 1).
    CKT_DrawBeams_Annotation annotation(double scale) const;

    // The ID-to-length table as the profile keeps it ("#10=30.000;#8=...;"),
    // and read from such a text (pairs split at ";", key and length at "=";
    // pairs without "=" left out).
    static CString Table_ID2Len_to_text(const std::map<std::string, double>& table);
    static std::map<std::string, double> Table_ID2Len_from_text(const char* text);
    // The ordering prefixes joined with ", ", and split from such a text.
    static CString join_list(const std::vector<CString>& list);
    static std::vector<CString> split_list(const char* text);
    // Whether a floor-group name format holds exactly one "%s" and no other
    // conversion ("%%" allowed).
    static bool is_FloorGroup_Format(const char* format);

    // 1. Format and members.
    CDlgItem_ComboN_String mo_Format_Drawing;
    // 2-3. Nesting: 0 by frame, 1 by floor.
    long nesting_method = 0;
    std::vector<CString> mo_Names_Nesting_Method;
    int Nesting_LowestFloor_At_SheetBottom = 0;
    int Nesting_LowestFloor_First = 1;
    int Nesting_Merge_Sheets = 1;
    // 4. Indents and the cut mark of columns and beams in elevation.
    double Indent_Row_Row = 1.0;
    double md_Column_Extension = 0.5;
    double md_Beam_Extension = 0.6;
    double md_Cutting_Wave_W = 0.36;
    double md_Cutting_Wave_H = 0.12;
    double md_Cutting_Extension = 0.3;
    // 5.
    struct {
        int mb_UpperSlab_Btm = 1;
        int mb_LowerSlab_Top = 1;
    } boundary;
    // 6.
    double md_Tol_Level = 3.0;
    double md_Cover_SC = 4.0;
    double md_Shift_UD = 2.0;
    double md_Rebar_CC = 4.0;
    double md_Len_Anchor = 30.0;
    double md_Rebar_Cutting_Text_Height_Top = 2.0;
    double md_Rebar_Cutting_Text_Height_Bottom = 2.0;
    double md_Rebar_Cutting_V_SegLen = 0.4;
    double md_X_Arrow = 0.2;
    double md_Y_Arrow = 0.035;
    // 7.
    int ml_Type_Arrow = 0;
    int mb_Rebar_Cutting_Label_At_TopBottom = 1;
    int ml_Girder_Rebar_Cutting_Position = 1;
    double md_Min_Neg_Ld_Factor = 1.0;
    // 8-9. Cut-off fractions of the top outer, top inner, bottom outer and
    // bottom inner bars.
    struct Cut_Fractions {
        double top_outer = 0.0;
        double top_inner = 0.0;
        double btm_outer = 0.0;
        double btm_inner = 0.0;
    };
    // Girders' top and bottom bars extended by a length per bar size ("#8").
    struct TB_Extend {
        int m_Flag = 0;
        std::map<std::string, double> m_Table_ID2Len;
    };
    struct Girder_Cut : Cut_Fractions {
        TB_Extend TB_extend;
    };
    struct {
        Girder_Cut girder;
        Cut_Fractions beam;
    } rebar_cut;
    int ml_Beam_Rebar_Cutting_Position = 0;
    int mb_Beam_End_Want_Anchor = 0;
    struct {
        int mb_Always_If_Depth_Change = 0;
    } mo_Anchor;
    // 10. Bar lines and texts, drawing names.
    double md_Len_Tailx = 3.0;
    double md_Len_Taily = 2.0;
    double md_Rebar_Cuvre_Radius_Factor = 1.0;
    double md_H_Step_2_Rebar_Texts = 0.45;
    double md_Height_Nearest_Rebar_Text = 0.5;
    double md_Length_Rebar_Text_Guide = 1.0;
    double md_Length_Rebar_Text_Guide_Space = 0.1;
    double md_X_Shift_Rebar_Text_Guide = 3.0;
    struct {
        struct {
            int m_Mirror = 1;
        } guide;
    } rebar;
    double md_Rebar_Round_Off_Cutting_Length = 5.0;
    double md_DrawName_Under_Bottom = 2.0;
    double md_DrawName_Bottom_2_UnderScore = 0.15;
    int mb_DrawName_With_UnderScore = 1;
    int ml_DrawName_With_Space = 1;
    // 11.
    struct {
        struct {
            CDlgItem_ComboN_String mo_Style;
            CString mo_Format{"(%s)"};
            CString mo_Middle_Str{"~"};
            int mb_LowerFirst = 1;
        } FloorGroup;
    } DrawName;
    // 12. What the elevation shows.
    int mb_MainBar_Show_1_If_LM_Or_MR_Equal = 0;
    struct {
        int mb_Show_Middle_If_LMR_Equal_L = 1;
        int mb_Show_Middle_If_LMR_Equal_S = 0;
    } main;
    int mb_Draw_Transverse_Girder_At_End_Support = 1;
    int mb_Draw_Transverse_Beams_InBetween = 1;
    int mb_Draw_Supported_Column_InBetween = 1;
    int mb_Rect_Section_With_Cross = 1;
    int mb_Draw_Wall = 1;
    int mb_Extend_Top_Column = 0;
    int mb_Ignore_Bottom_Column = 0;
    // 13. Dimensions of depth differences and of anchor lengths.
    struct Dim_Switch {
        int on = 1;
        double clear_dis = 0.2;
    };
    Dim_Switch mo_Dim_HDIF;
    Dim_Switch mo_Dim_LD;
    // 14.
    CString mo_Rebar_Connecting_Str{"-"};
    // 15. Stirrups.
    struct {
        int m_Pos_By_Main_Cut_Neg = 0;
        int m_Show_Num_M = 0;
    } stirrup;
    int mb_Stirrup_Show_Middle_If_LMR_Equal = 1;
    int mb_Stirrup_Show_Count = 1;
    int mb_Stirrup_Show_Middle_Length = 0;
    int mb_Stirrup_Show_Multi_Lines = 1;
    int mb_Stirrup_If_Middle_Use_Guide_Lines = 1;
    int mb_Stirrup_Guide_Lines_Full = 1;
    CString mo_Stirrup_SetNumber_Str{"x"};
    CString mo_Stirrup_Connecting_Str;
    // 16-17.
    CDlgItem_ComboN_String mo_Stirrup_HLine_LCS;
    double md_Stirrup_HLine_To_Btm_or_Top = 0.0;
    double md_Stirrup_Text_To_HLine = -0.5;
    int mb_Stirrup_Range_To_HLine = 1;
    double md_Stirrup_Range_To_HLine = 0.1;
    double md_Stirrup_Distance_2VLines = 0.05;
    double md_Stirrup_Dis_VLine_End_To_Major = 0.006;
    // 18-19. Web (torsion) bars.
    struct {
        CDlgItem_ComboN_String m_Guide;
    } torsion;
    double md_Torsion_VLine_Position = 0.0;
    double md_Torsion_Text_DX_VLine_To_Corner = 0.5;
    double md_Length_Torsion_Text_Guide = 0.5;
    double md_Length_Torsion_Text_Guide_Ydif = -2.0;
    int ml_Torsion_Rebar_Text_Type = 0;
    double md_Torsion_Top_Slab_Distance = 1.0;
    double md_Torsion_Btm_Slab_Distance = 10.0;
    int ml_Torsion_Rebar_EndPt_Type = 0;
    // 20.
    int mb_Guide_With_Arrow = 1;
    int mb_Guide_By_MLeader = 1;
    // 21. The section formats.
    CVORN_Format_DrawBeams_Section3 mo_Format_Section3;
    CVORN_Format_DrawBeams_TableMOLP mo_Format_TableMOLP;
    // 22. Scope and ordering.
    struct {
        int m_Girder = 1;
        int m_Beam = 1;
    } scope;
    int mb_Odering_By_GroupName = 1;
    CString mo_Ordering_Ignored_Head_Characters{"cC"};
    CString mo_Ordering_Ignored_Tail_delimiter{"-"};
    std::vector<CString> mo_Ordering_Table_Ascending_Header{"B", "G", "b", "FB", "FG", "fb", "Fg"};
    // 23. Splices.
    struct {
        int mb_Enable = 1;
        int mb_DrawSeg = 0;
        MKT_Vector2d mo_IndentBT{20.0, 20.0};
        double md_RectH = 20.0;
        double md_Dy_Right = 5.0;
    } splice;

    // Names of the choices, shared by the process (filled by init_30).
    static std::vector<CString> mo_Types_Dimension_Arrow;
    static std::vector<CString> mo_Girder_Rebar_Cutting_Position_Types;
    static std::vector<CString> mo_Beam_Rebar_Cutting_Position_Types;
    static std::vector<CString> mo_Torsion_Rebar_Text_Types;
    static std::vector<CString> mo_Torsion_Rebar_EndPt_Types;

private:
    void init_combos();

    std::unique_ptr<CVORN_Format_DrawBeams_Section1> mp_Section1;
    std::unique_ptr<CVORN_BIM_DrawSpan_Coupler2Column> mp_Coupler2Column;
    // The dialog row of the nesting method (0: not shown).
    long ml_ID_Nesting = 0;
};
