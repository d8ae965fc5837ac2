// The forces of the joint-shear check's seismic load at both ends of a
// beam or column, as the members' joint-shear hooks read them.
#pragma once

class CKT_Member_Line;
class CVORN_Ctl_Check_BCShear;
class CVORN_Force;

namespace vorn::joint_shear {

struct End_Forces {
    CVORN_Force* at_i;  // the first station (a beam's I end, a column's bottom)
    CVORN_Force* at_j;  // the last station (a beam's J end, a column's top)
};

// The seismic load `entry` of the settings at both ends of the member, its
// forces read first. Throws a text naming the member when the settings have
// no such load, and `no_forces` when the member has no forces or none of
// that load at an end.
End_Forces seismic_end_forces(CKT_Member_Line& member, CVORN_Ctl_Check_BCShear& ctl, long entry,
                              const char* no_forces);

}  // namespace vorn::joint_shear
