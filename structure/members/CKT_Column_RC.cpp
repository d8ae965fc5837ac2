#include "CKT_Column_RC.h"

#include "CVORN_Error.h"

IMPLEMENT_SERIAL(CKT_Column_RC, CKT_Column, 0)

CKT_Column_RC::~CKT_Column_RC() { ColumnBrace_del_rebar(); }

int CKT_Column_RC::design_by_forces(CKT_Material&, CKT_Parameter_RC_Column&, double, std::vector<CVORN_Force>&,
                                    std::vector<double>&, std::vector<double>&, CVORN_Capacity_Table*&, CString&) {
    CVORN_Error::report("CKT_Column_RC::design_by_forces", __LINE__, "NGS: RC column design is not built");
    return 0;
}

int CKT_Column_RC::design_by_analyzing_program(CKT_Material&, CKT_Parameter_RC_Column&, double, CString&) {
    CVORN_Error::report("CKT_Column_RC::design_by_analyzing_program", __LINE__,
                        "NGS: RC column design is not built");
    return 0;
}
