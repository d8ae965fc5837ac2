#pragma once
// The limits on the longitudinal bars of the building's beams, as text.
#include <map>

#include "CKT_Model.h"

// Appends "// 梁主筋根數限制", then per story (the base story left out,
// an empty line between stories) "<story>.limit.girder=<12 counts>;" and
// " <story>.limit.beam=<12 counts>;".
void Beam_Limit_Longitude_Rebar_list(CKT_Model& building, CString& out);
// Sets each story's two rules from the keys "<story>.limit.girder" and
// "<story>.limit.beam": twelve integers set a rule, anything else (a
// missing key too) gives it its default and is reported once for all.
// 1 when every rule was set.
int Beam_Limit_Longitude_Rebar_read(CKT_Model& building, std::map<CString, CString>& keys);
