#pragma once
// The rows that edit one table of entity attributes in a drawing parameters
// dialog (the beam and the column drawing parameters): the item list "2.1
// 項目" (one text an attribute: name, colour number, then line width and
// line type, or text width and height), the chosen attribute's layer and
// colour, its line width and line type, or its text width, height, base
// point, TrueType flag, font and the big font all texts share; then the
// rows that import and export the whole table as an attribute file.
//
// The colour row shows the attribute's three floats (0 to 1) as one packed
// colour value: red, green and blue times 255, each cut to a whole number,
// in the low, middle and high byte; a value given back is each byte / 255.
#include <vector>

#include "CString.h"
#include "CTALM_Entity_Attribute.h"

class CVORN_DLGx;

class CTALM_Entity_Attribute_Editor {
public:
    static unsigned long pack_colour(float red, float green, float blue);
    static void unpack_colour(unsigned long value, float& red, float& green, float& blue);
    // "────" and the line types after the continuous one.
    static std::vector<CString> line_type_list();
    // The item list's text of an attribute ("" for a kind neither line nor
    // text; "?" for a line type outside the list).
    static CString item_text(const CTALM_Entity_Attribute& a, const std::vector<CString>& line_types);

    // What a notification was to the rows.
    enum Result {
        NOT_MINE = 0,
        ITEM_CHOSEN,  // 2.1: another attribute is shown (the dialog is to be rebuilt)
        COLOUR,       // 2.3: the colour was stored
        LINE_TYPE,    // 2.5 of a line: the line type was stored
        BASE_POINT,   // 2.6: the base point was stored
        FONT,         // 2.8: the font name changed
        VALUE,        // another row of the attribute changed
        FILE_READ,    // the table was imported
        FILE_DONE,    // a file row was pressed; nothing changed
    };

    // The rows for table[active] (active is brought inside the table first);
    // an empty layer name takes the attribute's name. The base-point row is
    // disabled for the attribute base_point_off (-1: none).
    void edit_ui(CVORN_DLGx& dlg, std::vector<CTALM_Entity_Attribute>& table, long& active,
                 long base_point_off = -1);
    // A notification of the dialog: what it did to the rows built last. The
    // file rows read or write path.
    Result OnGridNotify(CVORN_DLGx& dlg, unsigned long long code, long long item,
                        std::vector<CTALM_Entity_Attribute>& table, const CString& path);

    long id_item() const { return ml_Id_Item; }

private:
    std::vector<CString> mo_Items, mo_Line_Types;
    long* mp_Active = nullptr;
    COLORREF ml_Colour = 0;
    long ml_Line_Type = 0;
    long ml_Base_Point = 0;
    long ml_Line_Width = 0;
    long ml_Id_Item = -1, ml_Id_Layer = -1, ml_Id_Colour = -1, ml_Id_Width = -1, ml_Id_Line_Type = -1,
         ml_Id_Base_Point = -1, ml_Id_Font = -1, ml_Id_Text_Width = -1, ml_Id_Text_Height = -1,
         ml_Id_TrueType = -1, ml_Id_Big_Font = -1;
    long ml_Id_Import = -1, ml_Id_Export = -1;
};
