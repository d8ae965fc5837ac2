#pragma once
// The working record of a drawn span's stirrup checks: the span, its three
// stirrups (left, middle, right), the three spacing limits of its floor
// (the end-zone limit left and right, the middle-zone limit in the middle)
// and the report the checks write.
#include "CString.h"
#include "CVORN_Stirrup.h"

class CKT_DrawSpan;
class CKT_Beam_Section_Rebar_Core;

class CTMP_Stirrup_Check {
public:
    CTMP_Stirrup_Check(CKT_DrawSpan* span, double limit_L, double limit_M, double limit_R);

    // Position k's spacing against its limit + tolerance: "%ld.%s箍筋間距: "
    // and the NG line appended on failure (0); on a pass (1) the head and
    // "OK" only with show_ok.
    int check_spacing(int k, long number, int show_ok, double tolerance);
    // Position k's Av/s against the stirrup steel section k of the span needs
    // (required_Av_s) less tolerance; a requirement of 0 is NG. 1 passes, 0 fails.
    int check_amount(int k, long number, int show_ok, double tolerance);

    // The stirrup steel per unit of spacing a designed section needs: shear
    // and torsion together (Avtt/s = Av/s + 2·At/s·f, as the design sizes its
    // stirrups), never less than Av/s alone (a section designed without
    // torsion, or read from an older file, may hold Av/s only).
    static double required_Av_s(const CKT_Beam_Section_Rebar_Core& core);

    const char* mo_Position_Names[3];
    CKT_DrawSpan* mp_Span = nullptr;
    CVORN_Stirrup mo_Stirrup[3];
    double md_Limit[3] = {0.0, 0.0, 0.0};
    CString mo_Report;
};
