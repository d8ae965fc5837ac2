#pragma once
// A dimension style: how the drawing's dimensions (control records 16 and
// 17) look, the DXF DIMSTYLE entry the writer makes of it. Sizes are cm on
// the drawing, before its overall scale.
#include "CString.h"

class CArchive;

class CVORN_DimStyleTableRecord {
public:
    CVORN_DimStyleTableRecord() = default;

    bool operator==(const CVORN_DimStyleTableRecord& o) const = default;
    // Versioned; reading checks the version and the numbers (a size that is
    // not finite or negative throws a CString).
    void Serialize(CArchive& ar);

    CString mo_Name = "VORN";       // DIMSTYLE name
    double md_TextHeight = 0.25;    // DIMTXT
    double md_ArrowSize = 0.18;     // DIMASZ
    double md_ExtensionOffset = 0.1;  // DIMEXO: gap between the object and the extension line
    double md_ExtensionBeyond = 0.1;  // DIMEXE: extension line past the dimension line
    double md_TextGap = 0.05;       // DIMGAP
    double md_OverallScale = 1.0;   // DIMSCALE
    double md_LinearScale = 1.0;    // DIMLFAC: measured length times this is the text
    long ml_Decimals = 0;           // DIMDEC
    long ml_TextAbove = 1;          // DIMTAD: 0 centred on the line, 1 above it
    long ml_Colour = 256;           // DIMCLRD/DIMCLRE/DIMCLRT (256: by layer)
    CString mo_TextStyle = "VORN";  // DIMTXSTY: name of the text style
};
