#pragma once
// The floor groups of one member kind as a file that keeps only the
// stories' floor-group ids gives them back (the text model file, a merged
// model's stories).
class CKT_Model;
struct CRuntimeClass;

// Rebuilds the kind's floor groups from the stories' ids: runs of one id
// make the groups. A building whose stories all carry the unset column id
// (-1, -1) has no column floor groups, as it had none when it was written
// (the column commands then take each story as a group of its own, where
// one run of the unset id would make one group of every story). Beam
// groups are always made from the runs: the beam sheets make them so from
// unset ids too.
void floor_groups_from_ids(CKT_Model& building, const CRuntimeClass* cls);
