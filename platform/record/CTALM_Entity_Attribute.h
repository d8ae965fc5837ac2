#pragma once
// How one kind of drawn entity looks: colour (three floats 0 .. 1), line
// pattern and line width bytes, two text sizes (character width and height)
// and a placement code (the text's reference point, 1 .. 9 column by
// column: 1-3 the left edge from bottom to top, 4-6 the centre line, 7-9 the
// right edge, as CKT_String places its text). The drawing control keeps a
// table of them; set_member_attribute applies one to a record.
//
// Drawings also read the kind's key (its name in settings and dumps), its
// label, its DXF layer and colour number, and its alpha.
//
// A whole table is saved to and read from a text file of one form for every
// attribute table (UTF-8):
//   VORN_TALM entity attributes 1
//   mo_Key=Sheet_Boundary;mo_Label=平面圖框;mo_Layer=平面圖框;ml_Kind=1;...;
//   ... one line an attribute, in table order ...
//   BigFont=chineset.shx
// Each attribute line holds every field below as "name=value;" (in any
// order; a "\", ";" or line break in a text is written "\\", "\;", "\n").
// A file is checked whole before anything is taken: a missing, repeated or
// unknown field, a number that is none, a colour outside 0 to 1, an unknown
// line type, a text kind without a size, a key other than the table's at
// that line, or too few or too many lines refuse it, naming the line, and
// the table stays as it was.
#include <string>
#include <vector>

#include "CString.h"
#include "afx_types.h"

class CVORN_DLGx;

class CTALM_Entity_Attribute {
public:
    // What the entity is: 1 a line entity (colour, pattern, width), 0 a text
    // entity (colour, text sizes and codes, text).
    long ml_Kind = 1;
    float mf_Red = 1.0f;
    float mf_Green = 1.0f;
    float mf_Blue = 1.0f;
    BYTE mu_LinePattern = 0;
    BYTE mu_LineWidth = 1;
    float mf_TextSize1 = 0.0f;
    float mf_TextSize2 = 0.0f;
    long ml_Placement = 1;

    CString mo_Key;         // "Column_Section"
    CString mo_Label;       // what the settings show
    CString mo_Layer;       // DXF layer
    long ml_LineKind = 0;   // 0 continuous; the writer's line types
    long ml_TextKind = 0;   // 0 the standard text style
    long ml_Colour = 7;     // ACI colour number of the layer
    float mf_Alpha = 1.0f;
    long ml_Code1 = 0;
    long ml_Code2 = 0;
    CString mo_Text;
    // Texts: the font ("txt", "romant", "VERDANA"; empty: the standard
    // style's) and whether it is a TrueType font (1) or a single-line one (0).
    CString mo_FontName;
    BYTE mu_TrueType = 0;

    // The big font of the single-line fonts, one for every attribute.
    static CString m_BigFileName;

    // The line types a line pattern names: 0 continuous, then the dashed
    // ones; a pattern is an index into them.
    static const std::vector<CString>& line_type_names();

    // The first line of the attribute file.
    static constexpr const char* kFileHead = "VORN_TALM entity attributes 1";
    // The file's text for a table (the big font last).
    static std::string array_file_text(const std::vector<CTALM_Entity_Attribute>& array);
    // Reads a file's text over a table: true when every line is sound, the
    // table and the big font then taken; false with the reason ("line 4:
    // ...") and nothing changed.
    static bool read_array_file_text(const std::string& text, std::vector<CTALM_Entity_Attribute>& array,
                                     std::string& error);
    // The same through a file: written whole through a temporary file, or
    // read whole. False with the reason (the path named) on any error.
    static bool write_array_file(const CString& path, const std::vector<CTALM_Entity_Attribute>& array,
                                 std::string& error);
    static bool read_array_file(const CString& path, std::vector<CTALM_Entity_Attribute>& array,
                                std::string& error);

    // The dialog rows that import and export a table: a line "匯入/匯出圖元屬性"
    // and the buttons 匯入 and 匯出, whose ids are given back.
    static void edit_ui_array_file_io(CVORN_DLGx& dlg, std::vector<CTALM_Entity_Attribute>& array,
                                      long& id_import, long& id_export);
    // A notification of the dialog: a press of 匯入 reads path over the
    // table and answers 1 when it was taken; a press of 匯出 writes the table
    // to path. A refusal is said in a box and fails a script's statement;
    // the table stays as it was. Any other notification: 0.
    static long OnGridNotify_array_file_io(CVORN_DLGx& dlg, unsigned long long code, long long item,
                                           std::vector<CTALM_Entity_Attribute>& array, const CString& path,
                                           long id_import, long id_export);
};
