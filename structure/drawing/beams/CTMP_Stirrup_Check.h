#pragma once
// The working record of a drawn span's stirrup checks: the span, its three
// stirrups (left, middle, right), the three spacing limits of its floor
// (the end-zone limit left and right, the middle-zone limit in the middle)
// and the report the checks write.
#include "CString.h"
#include "CVORN_Stirrup.h"

class CKT_DrawSpan;

class CTMP_Stirrup_Check {
public:
    CTMP_Stirrup_Check(CKT_DrawSpan* span, double limit_L, double limit_M, double limit_R);

    // Position k's spacing against its limit + tolerance: "%ld.%s箍筋間距: "
    // and the NG line appended on failure (0); on a pass (1) the head and
    // "OK" only with show_ok.
    int check_spacing(int k, long number, int show_ok, double tolerance);
    // Position k's Av/s against the required Av/s of the span's section k
    // less tolerance; a requirement of 0 is NG. 1 passes, 0 fails.
    int check_amount(int k, long number, int show_ok, double tolerance);

    const char* mo_Position_Names[3];
    CKT_DrawSpan* mp_Span = nullptr;
    CVORN_Stirrup mo_Stirrup[3];
    double md_Limit[3] = {0.0, 0.0, 0.0};
    CString mo_Report;
};
