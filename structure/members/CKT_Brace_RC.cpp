#include "CKT_Brace_RC.h"

#include "CMemRebar_Column.h"
#include "column_brace_design.h"

IMPLEMENT_SERIAL(CKT_Brace_RC, CKT_Brace, 0)

CKT_Brace_RC::~CKT_Brace_RC() { ColumnBrace_del_rebar(); }

int CKT_Brace_RC::design_by_forces(CKT_Material& material, CKT_Parameter_RC_Column& parameter, double cover,
                                   std::vector<CVORN_Force>& forces, std::vector<double>& As, std::vector<double>& fai,
                                   CVORN_Capacity_Table*& table, CString& text, const Column_Design_Run& run) {
    return column_brace_design_by_forces(*this, material, parameter, cover, forces, As, fai, table, text,
                                         Column_Brace_Design_Options{false, nullptr}, run);
}

int CKT_Brace_RC::design_by_analyzing_program(CKT_Material& material, CKT_Parameter_RC_Column& parameter,
                                              double cover, CString& text) {
    return column_brace_design_by_analyzing_program(*this, material, parameter, cover, text,
                                                    Column_Brace_Design_Options{false, nullptr});
}

int CKT_Brace_RC::is_designed() {
    CMemRebar_Column* rebar = ColumnBrace_get_rebar();
    return rebar && !rebar->is_empty() ? 1 : 0;
}
