#pragma once
// The merge of another model into the building: stories paired by name, members by
// the positions of their end joints (CTALM_Building2 holds the pair).
#include "CString.h"

class CKT_Model;
class CTALM_Building2;

// Takes data of the source building of the pair into this one. Stories
// pair by name (a source story without a partner is listed in the pair);
// members pair by the positions of their two end joints (mode 2: x and y,
// 3: x, y and z, within tol); a source member whose ends match no
// destination RC member, or several, is listed unmatched.
// merge_beam_data matches beams only when group names or drawing marks
// are wanted. merge_DRAWING_BEAM moves the source's beam sheets over
// (their spans relinked through the beam matches, a drawing on a story
// the destination lacks dropped); column drawings are not merged in this
// build (listed in report).
void merge_beam_data(CKT_Model& building, CTALM_Building2& pair, double tol, long mode, CString& report,
                     int with_group_names, int with_marks, int with_drawings);
void merge_columngroup(CKT_Model& building, CTALM_Building2& pair, double tol, long mode, CString& report);
void merge_floorgroup_beam(CKT_Model& building, CTALM_Building2& pair);
void merge_floorgroup_column(CKT_Model& building, CTALM_Building2& pair);
void merge_floorparam_general(CKT_Model& building, CTALM_Building2& pair);
void merge_floorparam_column(CKT_Model& building, CTALM_Building2& pair);
void merge_floorparam_girder(CKT_Model& building, CTALM_Building2& pair);
void merge_floorparam_beam(CKT_Model& building, CTALM_Building2& pair);
void merge_floorparam_slab(CKT_Model& building, CTALM_Building2& pair);
// Source columns the pair has no match for yet take the RC column of the
// same name on the paired story (the drawings' supports follow them).
void match_columns_by_name(CTALM_Building2& pair);
void merge_DRAWING_BEAM(CKT_Model& building, CTALM_Building2& pair, CString& report);
void merge_DRAWING_COLUMN(CKT_Model& building, CTALM_Building2& pair, CString& report);
// The source's group-beam attributes, validated against this building's
// beam groups (by story and group name); a kind that does not fit is
// listed in report and keeps what was valid.
void merge_attributes(CKT_Model& building, CTALM_Building2& pair, CString& report);
