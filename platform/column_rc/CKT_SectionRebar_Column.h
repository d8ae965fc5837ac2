#pragma once
// The rebar of a column or brace section at one station: the longitudinal
// steel area (cm²) and the shear steel of the two local directions (Av/s,
// cm²/cm) with the load case that governs each, and the three checks of the
// analysis program's design (longitudinal, shear 2-2, shear 3-3), where -1
// marks a check the analysis program did not satisfy.
#include <vector>

#include "CString.h"
#include "CVORN_ForceID.h"
#include "std_function.h"

class CArchive;
class CKT_ForceFile;
class CKT_String;
class CStdioFile;

class CKT_SectionRebar_Column {
public:
    enum Item : int { ITEM_LONGITUDINAL = 0, ITEM_SHEAR22 = 1, ITEM_SHEAR33 = 2 };

    CKT_SectionRebar_Column() = default;

    // Back to an empty section: no steel, no cases, every check 0.
    void init() { *this = CKT_SectionRebar_Column(); }
    // The value of item 0, 1 or 2.
    double& value(int item) { return item == ITEM_LONGITUDINAL ? md_As : item == ITEM_SHEAR22 ? md_Av_s22 : md_Av_s33; }
    // Item by item: the value as a 4-byte real, then six 4-byte integers
    // (case kind, force file, load, station, check, 0); 84 bytes.
    void Serialize(CArchive& ar);
    // The record's text on the label ("As=%.2lf" and the two shear values
    // "%.4lf"), drawn by draw when given, else by the label itself. location
    // is the station (cm) the label stands at.
    void draw(const std::function<void(void*)>& draw, double location, CKT_String& label) const;

    // One report row: the label, then each value with the name of its case,
    // under the heading "LONGITUDINAL COMBO SHEAR22 COMBO SHEAR33 COMBO":
    // "%15s%16.3lf%10s%12.4lf%10s%12.4lf%10s\n".
    void convert_data(CString& out, const char* label, const std::vector<CKT_ForceFile*>& files) const;
    // The same row labelled with a station location given in cm (printed in
    // m, "%.2lf").
    void convert_data(CString& out, double location, const std::vector<CKT_ForceFile*>& files) const;

    // ---- the ETABS 7 and 8 text design output (CKT_SectionRebar_Column_text.cpp) ----
    // Reads the `stations` design lines of one column block, the text file
    // set at its first line, into list[0..stations-1] (sized by the caller):
    // the longitudinal area (times length²) and the shear steel of the two
    // directions (times length). A value replaces the record's when larger
    // or when the record has none yet, with its governing combination (1,
    // file, its index, station), or kind 3 for a name the force file does
    // not know; a value the program could not design counts 0 and marks its
    // check -1. 1; throws a text naming the file and line for a short block
    // or a station that is no number.
    static int read_rebars_ETABS8(long file, CStdioFile& text, const CKT_ForceFile& force_file, long stations,
                                  std::vector<CKT_SectionRebar_Column>& list, double length = 1.0);
    // The CONKER design output of ETABS 6, the file set at the column's name
    // line: its TOP line gives station 1 of the list, its BOTTOM line station
    // 0 (sized to 2 at least), the MIDDLE line is passed over. Each line:
    // As (columns 58-63), Av/s 2-2 and 3-3 (columns 65-70 and 72-77, / 100),
    // their combination numbers in columns 34-35, 44-45 and 54-55. A value
    // replaces the record's when larger or when it has none yet; a "CHK#"
    // value marks its check -1. 1; throws "欄位不足: <file>" for a short
    // block and a text naming file, line and `who` for a bad field.
    static int read_rebars_ETABS6(long file, CStdioFile& text, const CKT_ForceFile& force_file,
                                  std::vector<CKT_SectionRebar_Column>& list, const CString& who);

    double md_As = 0.0;
    double md_Av_s22 = 0.0;
    double md_Av_s33 = 0.0;
    CVORN_ForceID mo_ID[3];
    long ml_Check[3] = {0, 0, 0};
};
