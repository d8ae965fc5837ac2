#pragma once
// The layout and text settings of the column drawings: the cell sizes of
// the column table, the margins of a section in its cell, the titles of the
// hoop rows, the hoop detail pictures and the formats of the floor-group
// labels. The column drawing controller embeds one (get_Parameters); the
// parameters command edits a free copy and assigns it back. They live in
// the user's profile (section "DrawColumns Parameters"), not in the model.
//
// Two sets of values: the constructor (init_30) gives the init values, and
// loading the profile gives the profile's value of each key or, for a
// missing key, its profile default. A controller never loaded from the
// profile keeps the init values (a 1.2 header row, a 6.0 label column);
// one loaded from an empty profile takes the defaults (0.8 and 2.1).
//
// Formats. The hoop-row formats take one text (the hoop text), the
// confined-length title one number (the length; "%unit.len%" stands for
// the drawing unit's name), the floor-name format two texts (or, holding an
// "n", the three-line label), the top and bottom elevation formats one
// number and the between format two. A loaded or assigned format that
// asks for other arguments would make printf read what is not there: it is
// replaced by its profile default, with a message naming the key
// (verify_formats).
#include <vector>

#include "CDlgItem_ComboN_String.h"
#include "CKT_Parameters.h"
#include "CString.h"
#include "MKT_Vector3d.h"

class CKT_DrawCtl_Column;
class CVORN_DLGx;

// The column table's sizes in model cm on a sheet drawn 1:N. The row and
// cell sizes of the parameters are paper cm, drawn N times larger, and each
// text row is at least as high as its text with a clear gap above and below;
// the margins of a section in its cell are model cm, as the section is.
struct Column_Table_Sizes {
    double header = 0.0;       // the column-line names' row
    double section_min = 0.0;  // least height of the section row
    // Bars, joint-zone, confined-zone and middle-zone hoops, section size.
    double rows[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    double label_w = 0.0;      // least width of the label column
    double column_w = 0.0;     // least width of a column-line column
    double x_indent = 0.0, y_indent = 0.0;
    double gap = 0.0;          // clear gap of a text from the cell lines
    // The six row heights of a floor group whose tallest drawing is h high,
    // top down (section, bars, the three hoop zones, section size).
    void group_rows(double h, double out[6]) const;
    double group_height(double h) const;
};

class CKT_DrawColumns_Parameters : public CKT_Parameters {
public:
    CKT_DrawColumns_Parameters();
    virtual ~CKT_DrawColumns_Parameters() = default;
    CKT_DrawColumns_Parameters(const CKT_DrawColumns_Parameters&) = default;
    CKT_DrawColumns_Parameters& operator=(const CKT_DrawColumns_Parameters&) = default;

    // The common parameters' init values, then those of every field here
    // (the combo keeps its choice).
    void init_30() override;
    // 0 loads the common parameters and every key of "DrawColumns
    // Parameters" (missing keys take the profile defaults) and then checks
    // the formats; 1 saves every key. 1, or 0 when a save failed.
    long profile_io(long save);
    // The floor-group label rows of the parameters dialog: the style combo,
    // "3.3.2" the floor-name format, "3.3.3" to "3.3.5" the elevation
    // formats.
    void edit_ui_some(CVORN_DLGx* dlg);
    // 1 when the combo took the notification, or when a value of one of the
    // three elevation rows changed (code 3); else 0.
    long OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item);
    // Height of one floor group of the column table whose tallest drawing
    // is h high: the five text rows plus the section row (at least
    // md_Cell_H_Section_Shape, else the drawing and its two margins).
    double inq_cell_height(double h) const;
    // The table's sizes on the sheets of ctl (its scale and its text
    // heights); without a controller, at 1:1 with the sizes as they stand.
    Column_Table_Sizes table_sizes(const CKT_DrawCtl_Column* ctl) const;
    // Each user format checked against the arguments it is given: one that
    // does not fit takes its profile default, and a line naming the key
    // goes to messages (and to the output pane when messages is null).
    // Answers the number of formats replaced.
    long verify_formats(CString* messages = nullptr);
    // The confined-length title with the unit's name put in for
    // "%unit.len%" (a format of one number, or of none).
    CString inq_Title_Conf_Len(const char* unit) const;

    // ---- fields (profile keys are their names) --------------------------------
    long ml_TopFloorGroup_At_First = 0;
    int mb_Draw_Inner_HLines = 1;
    int mb_Draw_Mark_On_Empty_Cell = 1;
    int mb_Rebar_Text_by_Layer = 0;
    int mb_Rebar_Text_MultiRow = 0;
    int mb_Stirrup_Title_At_Each_Cell = 0;
    int mb_Cell_H_Stirrup_Confined_Length = 1;
    int mb_Grid_by_Segment = 1;
    double md_Cell_H_ColumnLine = 1.2;
    double md_Cell_H_Section_Shape = 4.5;
    double md_Cell_H_Rebar = 0.6;
    double md_Cell_H_Stirrup_BC = 0.6;
    double md_Cell_H_Stirrup_Confined = 0.6;
    double md_Cell_H_Stirrup_Middle = 0.6;
    double md_Cell_H_Section_Dimension = 0.6;
    double md_Cell_W_FloorGroup = 6.0;
    double md_Cell_W_Section_Shape = 6.0;
    double md_Tie_Extent_1_End = 0.75;
    long ml_Method_Rebar_Shapes = 1;
    long mb_No_Group_No_Draw = 0;
    long ml_Rules_Rectangle_Column_WH = 0;
    long ml_Section_Position = 0;
    double md_Section_Position_X_Indent = 0.5;
    double md_Section_Position_Y_Indent = 0.5;
    CString mo_Title_Stirrups[3];
    // "stirrup.*": the hoop detail pictures and the hoop-row formats.
    struct Stirrup {
        long mb_3Details = 0;
        MKT_Vector3d mo_Scale3d;
        CString mo_Formats[3];
    } stirrup;
    CString mo_Title_Conf_Len;
    // "DrawName.FloorGroup.*": the floor-group labels.
    struct FloorGroup_Names {
        CDlgItem_ComboN_String mo_Style;
        CString mo_Format;
        struct {
            CString top, to, bottom;
        } elevation;
    };
    struct {
        FloorGroup_Names FloorGroup;
    } DrawName;

    // The floor-group label style: 0 .. 2 by the floor names, 3 by slab
    // elevations (the combo's value).
    long get_FloorGroup_Style() const { return DrawName.FloorGroup.mo_Style.get_value(); }
    void set_FloorGroup_Style(long style) { DrawName.FloorGroup.mo_Style.set_value(style); }

    // Display names of the enumerated fields, for the command's combos.
    static std::vector<CString> mo_Section_Positions;
    static std::vector<CString> mo_Names_TopFloorGroup_At_First;
    static std::vector<CString> mo_Rules_Rectangle_Column_WH;

    static constexpr const char* kSection = "DrawColumns Parameters";

private:
    // Row ids of the last edit_ui_some.
    long ml_Row_Format = 0, ml_Row_Top = 0, ml_Row_To = 0, ml_Row_Bottom = 0;
};
