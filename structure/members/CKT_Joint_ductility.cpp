// The joint's part of the column ductility check: the beams framing into a
// column end, sorted by direction and side, their seismic and probable
// moments, and the joint's magnification factor δ per direction.
#include "CDuctile_Column.h"
#include "CKT_Beam_RC.h"
#include "CKT_Floor.h"
#include "CKT_Joint.h"
#include "CVORN_Ctl_Ductile.h"
#include "CVORN_Force.h"

void CKT_Joint::Ductile_calculate(std::vector<CKT_Beam*>& beams, CDuctile_CEnd& end, CVORN_Ctl_Ductile& ctl,
                                  long* seismic, std::map<CKT_Beam_RC*, CDuctile_Beam*>& beamData) {
    const long method = ctl.mo_CEndMajorMoment.get_index();
    CKT_Floor* floor = get_floor();
    const long floorIndex = floor ? floor->get_fieldid() : -1;
    const MKT_Vector3d& here = get_point();
    for (CKT_Beam* b : beams) {
        auto* beam = dynamic_cast<CKT_Beam_RC*>(b);
        if (!beam || (method != 0 && method != 1) || (method == 0 && !beam->is_girder())) continue;
        CKT_Joint* ji = beam->get_end(0);
        CKT_Joint* jj = beam->get_end(1);
        if (!ji || !jj) continue;
        const MKT_Vector3d pi = ji->get_point(), pj = jj->get_point();
        const double dI = (pi - here).length(), dJ = (pj - here).length();
        CDuctile_JBeam r;
        r.mp_Beam = beam;
        MKT_Vector3d v;
        if (dJ > dI) {
            r.ml_End = 0;
            v = pj - pi;
        } else {
            r.ml_End = 1;
            v = pi - pj;
        }
        r.md_Angle = vorn::ductile::plan_angle(v.x, v.y);
        vorn::ductile::sort_beam(r, ctl.md_Direction_Tolerance, end);
    }
    for (long d = 0; d < 2; ++d) {
        CDuctile_JointEQ& J = end.mo_JointEQ[d];
        for (int s = 0; s < 2; ++s) {
            for (CDuctile_JBeam& r : J.mo_JBeams[s]) {
                CDuctile_Beam*& data = beamData[r.mp_Beam];
                const long station = r.ml_End == 0 ? 0 : r.mp_Beam->get_Loc_count() - 1;
                CVORN_Force* force = r.mp_Beam->get_basic_force(0, seismic[d], station);
                const double me = force ? force->md_M3 : 0.0;
                r.md_Me[0] = r.md_Me[1] = me;
                const double plain = data ? data->mo_End[r.ml_End][0].md_Mp : 0.0;
                const double tee = data ? data->mo_End[r.ml_End][1].md_Mp : 0.0;
                r.md_Mp[0] = s == 0 ? plain : tee;
                r.md_Mp[1] = s == 0 ? tee : plain;
            }
        }
        vorn::ductile::sum_joint(J, d, floorIndex > ctl.ml_Base_Floor);
    }
}
