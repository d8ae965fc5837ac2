#include "CKT_Beam_RC.h"

#include "CArchive.h"
#include "CVORN_Error.h"

IMPLEMENT_SERIAL(CKT_Beam_RC, CKT_Beam, 0)

CKT_Beam_RC& CKT_Beam_RC::operator=(const CKT_Beam_RC& other) {
    CKT_Beam::operator=(other);
    for (int i = 0; i < 4; ++i) md_Cover_TBLR[i] = other.md_Cover_TBLR[i];
    mo_DrawSpans = other.mo_DrawSpans;
    return *this;
}

void CKT_Beam_RC::Serialize(CArchive& ar) {
    CKT_Beam::Serialize(ar);
    for (double& cover : md_Cover_TBLR) {
        if (ar.IsStoring())
            ar << cover;
        else
            ar >> cover;
    }
}

void CKT_Beam_RC::analyzing_program_cal_section_extreme() {
    CVORN_Error::report("CKT_Beam_RC::analyzing_program_cal_section_extreme", __LINE__, "NGS: not built");
}

int CKT_Beam_RC::inq_extreme_program(long, double& as_top, double& as_bottom, double& av_s, double& al) {
    as_top = as_bottom = av_s = al = 0.0;
    CVORN_Error::report("CKT_Beam_RC::inq_extreme_program", __LINE__, "NGS: not built");
    return 0;
}
