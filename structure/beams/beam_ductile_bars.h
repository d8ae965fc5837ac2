#pragma once
// The longitudinal bars of a ductile girder (土木401-100 15.4.2.1, 15.4.2.2):
// the tension steel of each section between As,min and As,max, the end rule
// (each face of an end at least half the other), the quarter rule (every
// face at least a quarter of the most bars) and the one-third rule for the
// middle top bars. Counts are of the outer layer; totals add the second.
#include "CKT_Beam_Section_Rebar_Core.h"
#include "CString.h"

class CVORN_DesignCtl_BeamRC;

namespace vorn::ductile {

// Bar counts of the three cores (left, middle, right) from the section
// demands Ast and Asb (cm²), raised to As,min = max(0.8 √fc', 14) b d / fy
// (the larger ratio) and refused above As,max = min((fc' + 100)/(4 fy),
// 0.025) b d; then the end and the quarter rule. adjusted_top and
// adjusted_bottom flag the sections the rules raised. 1, or 0 with the
// message naming the section and face (the later sections not processed).
int check_bars(double fc, double fy, double b, double d, long top_size, long bottom_size, const double Ast[3],
               const double Asb[3], CKT_Beam_Section_Rebar_Core core[3], int adjusted_top[3], int adjusted_bottom[3],
               CString& message);
// The optional 15.4.2.2 rules of a girder (the design control's 6.3.1;
// nothing for another beam or with the setting off): the end rule again,
// then every face of every section at least a quarter of the most bars
// (top and bottom together), q = (M + 3)/4.
void ductile_main_15_4_2_2(bool girder, const CVORN_DesignCtl_BeamRC& ctl, CKT_Beam_Section_Rebar_Core core[3],
                           int adjusted_top[3], int adjusted_bottom[3]);
// The one-third rule of a girder (the design control's 6.3.2): the middle
// top outer layer at least a third of the larger end's top total,
// t = (M + 2)/3. 1 when the rule ran (a girder, the setting on), else 0.
int ductile_main_TopM_TopLR_3(bool girder, const CVORN_DesignCtl_BeamRC& ctl, CKT_Beam_Section_Rebar_Core core[3],
                              int adjusted_top[3]);

}  // namespace vorn::ductile
