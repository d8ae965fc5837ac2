#pragma once
// Operations on the building's model: joints made, found and purged, joint and
// wall details completed, the stories' name prefixes and similarity checked.
#include <vector>

#include "CString.h"

class CKT_Beam;
class CKT_Floor;
class CKT_Model;
class CKT_Joint;
class CVORN_FloorGroup;
class MKT_Vector3d;

// A new joint of that name at the point, filed in Joints; null when the
// building refuses it.
CKT_Joint* joint_create(CKT_Model& building, CString& name, MKT_Vector3d& point);
// The first joint within 3 x tol of the point, in plan (flag non-zero)
// or in space; null when none.
CKT_Joint* joint_search(CKT_Model& building, MKT_Vector3d& point, double tol, int flag);
// Deletes the joints that link nothing (or only their girder); how many.
long joint_purge(CKT_Model& building);
// Every joint without a column below gets the first girder, story by
// story, whose axis passes through it, and the girder the joint.
void complete_details_joints(CKT_Model& building);
// The same for one beam just placed on its story: the joints it can change
// (those in the box of its ends grown by the girder search's distance)
// that have neither a column below nor a girder get the story's first
// girder through them, as the whole pass would give them; the rest of the
// building is not walked. The joints are found through the thread's
// locator when one indexes the building's joints.
void complete_details_joints(CKT_Model& building, CKT_Beam& placed);
// The clear heights of the story's columns in one walk of its beams: each
// column's height less the deepest beam resting on its top, as
// CKT_Column::cal_net_length() gives it one column at a time.
void cal_story_net_lengths(CKT_Floor* story);
// Every wall with a shell section is set up (CKT_Wall::step1_setup_details:
// outline under its top beam); those in no frame line get one (named
// "wall-<key>-<index>" by direction and place in Frames); the lines made
// are listed in one message. Their number.
long complete_details_walls(CKT_Model& building);
// The stories' column, girder and beam name prefixes, and whether one
// repeats: 1 when none does.
int check_member_prefix(CKT_Model& building, CString& report);
// The similarity of the neighbouring stories of each floor group for
// beams (type 2) or columns (type 1): 1 when any pair differs.
int compare_members(CKT_Model& building, unsigned long type, double tol, std::vector<CVORN_FloorGroup>& groups,
                    CString& indent, CString& out);
