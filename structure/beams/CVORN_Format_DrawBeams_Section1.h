#pragma once
// The single-section format of the beam drawings: one frame per span with
// the span's rectangular section, its name and the bar texts labelled top,
// bottom, stirrup and web. Kept in the beam drawing parameters' profile
// section; the values come from the profile (the constructor leaves the
// points at 0 and the labels empty).
#include "CString.h"
#include "MKT_Vector2d.h"

class CKT_DrawBeams_Parameters;
class CVORN_DLGx;

class CVORN_Format_DrawBeams_Section1 {
public:
    CVORN_Format_DrawBeams_Section1() = default;
    CVORN_Format_DrawBeams_Section1(const CVORN_Format_DrawBeams_Section1&) = default;
    CVORN_Format_DrawBeams_Section1& operator=(const CVORN_Format_DrawBeams_Section1&) = default;
    ~CVORN_Format_DrawBeams_Section1() = default;

    // The size one span takes on a sheet: the frame's.
    void cal_span_dimension(double& width, double& height) const;
    // 0 reads (missing keys take the defaults), anything else writes: 1, or
    // 0 when a write failed.
    long profile_io(long flag, const char* section);
    // The format dialog: the beam parameters the section uses, then the
    // record's own rows.
    void edit_ui(CVORN_DLGx* dlg, CKT_DrawBeams_Parameters& parameters);

    int mb_BBOX_Enable = 1;                   // "BBOX.m_Enable"
    MKT_Vector2d mo_BBOX_BH{150.0, 200.0};    // "BBOX.m_BH": frame width, height
    MKT_Vector2d m_Pt_Section_BM;             // section's bottom middle, 0 .. 1 of the frame
    MKT_Vector2d m_Pt_Span_Name;              // middle of the span name, 0 .. 1
    CString m_Str_TopBtm[2];                  // labels of the top and bottom bars
    CString m_Str_Stirrup;
    CString m_Str_Torsion;
    double md_H_RebarText = 25.0;             // text line height
    double md_Indent_BBOX_Title = 5.0;        // "indent.m_BBOX_Title"
    double md_Indent_Title_Rebar = 5.0;       // "indent.m_Title_Rebar"
};
