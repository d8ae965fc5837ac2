/*
 * Looks up the check's seismic load, has the member read its forces, then picks that load's force
 * at the first and last stations, throwing a CString when a step finds nothing.
 */
#include "joint_shear_end_forces.h"

#include "CKT_Member_Line.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "CVORN_Force.h"
#include "CVORN_Siesmic_Load.h"

vorn::joint_shear::End_Forces vorn::joint_shear::seismic_end_forces(CKT_Member_Line& member,
                                                                    CVORN_Ctl_Check_BCShear& ctl, long entry,
                                                                    const char* no_forces) {
    CVORN_Siesmic_Load* load = ctl.get_seismic_load(entry);
    if (!load) {
        CString text;
        text.Format("NG: %s, 地震力載重 %ld 不存在", member.who_am_I().GetString(), entry);
        throw text;
    }
    long count = 0;
    CString why;
    if (!member.read_forces(count, why)) throw CString(no_forces);
    // Without stations last is -1 and both lookups are skipped; with a single station both ends
    // are the same station 0.
    const long last = member.get_Loc_count() - 1;
    CVORN_Force* at_j = last >= 0 ? member.get_basic_force(load->ml_File, load->ml_Load, last) : nullptr;
    CVORN_Force* at_i = last >= 0 ? member.get_basic_force(load->ml_File, load->ml_Load, 0) : nullptr;
    if (!at_j || !at_i) throw CString(no_forces);
    return {at_i, at_j};
}
