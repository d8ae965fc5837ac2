#pragma once
// What the two column design dialogs (one column line, the whole building)
// share: the design methods the model's data allow, their profile keys and
// their method items.
#include <cstddef>
#include <vector>

#include "CString.h"

class CCmd3;
class CKT_Model;

// Appends the methods whose data exist: "VORN 內力配筋" (4) when the first
// force file has dead loads and its live loads are not in error, "<program>
// 配筋" (3) when the analysis program's rebar files are ready; the rebar
// method first when rebar_first.
void column_design_methods(CKT_Model& building, bool rebar_first, std::vector<CString>& names,
                           std::vector<long>& methods);

// io 0 reads "design_method" (kept within the count of methods offered),
// "mb_Load_Combination" (a fresh profile designs for the combinations) and
// "mb_Load_Ductile" (off) from the profile section; io 1 writes them.
void column_design_method_profile(const char* section, long io, size_t count, long& method, int& combination,
                                  int& ductile);

// Items 1.1 to 1.5: the method (its item id answered), the active column
// design parameter set among ctl_names, the drawing reset option and, for
// method code 4, the loads ("1.4 組合載重" and the ductile caption).
long column_design_method_items(CCmd3& cmd, CKT_Model* building, const std::vector<CString>& names, long& method,
                                const std::vector<CString>& ctl_names, int& combination, int& ductile, long code,
                                const char* ductile_caption);
