// The beam's part of the story-shear check: the moments of the basic loads
// at the column faces (read from the analysis results and interpolated
// between stations), the probable moments of the two ends from the bars of
// the beam's drawn span, and the beam's two report lines. Moments in
// kgf-cm, areas in cm2, lengths in cm.
#include <algorithm>
#include <cmath>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Column.h"
#include "CKT_Frame.h"
#include "CKT_Material.h"
#include "CTMP_BeamEndSample.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_Force.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_UShear_Beam.h"
#include "UShear_report_writer.h"
#include "beam_end_moments.h"

namespace {

// The end record's bars and depth, and its probable moment.
double set_end(CVORN_UShear_BEnd& end, const vorn::beam_ends::Core_Moment& m) {
    end.md_Ast = m.As_Top;
    end.md_Asb = m.As_Bot;
    end.md_D = m.d;
    return m.Mp;
}

}  // namespace

void CKT_Beam::UShear_read_forces(CKT_Frame* frame, MKT_Vector3d&, MKT_Vector3d&, double, CVORN_Ctl_UShear& ctl) {
    CVORN_UShear_Beam* record = UShear_get_data(frame);
    if (!record || record->mb_Forces_Read) return;
    std::vector<double>& stations = *get_Loc_array();
    if (stations.empty() || get_basic_forces().empty()) {
        record->mb_Forces_Read = 1;
        return;
    }
    double wi_up = 0.0, wj_up = 0.0, wi_down = 0.0, wj_down = 0.0;
    get_col_width_IJ(&wi_up, &wj_up, &wi_down, &wj_down);
    const double wi = std::max(wi_up, wi_down), wj = std::max(wj_up, wj_down);
    const double length = inq_c2c_length();

    CTMP_BeamEndSample face_i, face_j;
    face_i.md_Width_Support = wi;
    face_i.md_Loc_Sample = 0.5 * wi;
    face_j.md_Width_Support = wj;
    face_j.md_Loc_Sample = length - 0.5 * wj;
    face_i.locate(stations);
    face_j.locate(stations);
    if (face_j.ml_Station_Lo < face_i.ml_Station_Lo || face_j.ml_Station_Hi < face_i.ml_Station_Hi)
        throw CString("梁IJ端內插範圍衝突");

    long loads[4];
    ctl.get_loads_nth(loads[0], loads[1], loads[2], loads[3]);
    const long file = ctl.get_seismic_load().ml_File;
    double CVORN_UShear_BEnd::*const slots[4] = {&CVORN_UShear_BEnd::md_M_Dead, &CVORN_UShear_BEnd::md_M_Live,
                                                 &CVORN_UShear_BEnd::md_M_Live2, &CVORN_UShear_BEnd::md_M_Seismic};
    auto moment = [&](long load, long station) {
        const CVORN_Force* force = get_basic_force(file, load, station);
        return force ? force->md_M3 : 0.0;
    };
    for (long k = 0; k < 4; ++k) {
        const long load = loads[k];
        if (load < 0) continue;
        // The first slot naming the load takes it.
        long slot = 0;
        while (slot < 4 && loads[slot] != load) ++slot;
        for (CTMP_BeamEndSample* face : {&face_i, &face_j}) {
            face->mo_End_Lo.*slots[slot] = moment(load, face->ml_Station_Lo);
            face->mo_End_Hi.*slots[slot] = moment(load, face->ml_Station_Hi);
        }
    }
    face_i.interpolate(record->mo_End_I);
    face_j.interpolate(record->mo_End_J);
    record->mb_Forces_Read = 1;
}

void CKT_Beam_RC::UShear_calculate(CKT_Frame* frame, MKT_Vector3d& push, MKT_Vector3d& u, CVORN_Ctl_UShear& ctl) {
    CVORN_UShear_Beam* record = UShear_get_data(frame);
    if (!record) return;
    CVORN_MemberRebar_BeamRC* drawn =
        vorn::beam_ends::drawn_rebar(*this, ctl.mb_Allowed_Member_With_Empty_RebarData != 0);
    if (!drawn) return;
    const vorn::beam_ends::Section section = vorn::beam_ends::section_of(*this);
    const double b = section.b, h = section.h;

    // P: the end met first along the push; it takes the left core when the
    // push runs along the frame.
    const bool against_push = is_reverse(push) != 0;
    const bool push_along_u = (is_reverse(push) != 0) == (is_reverse(u) != 0);
    CVORN_UShear_BEnd& p = against_push ? record->mo_End_J : record->mo_End_I;
    CVORN_UShear_BEnd& n = against_push ? record->mo_End_I : record->mo_End_J;
    CKT_Beam_Section_Rebar_Core& core_p = drawn->mo_Core[push_along_u ? 0 : 2];
    CKT_Beam_Section_Rebar_Core& core_n = drawn->mo_Core[push_along_u ? 2 : 0];
    const double psi = ctl.md_Beam_Fai, alpha = ctl.md_Beam_Fy_Factor;
    const double cover_top = md_Cover_TBLR[0], cover_bottom = md_Cover_TBLR[1];
    p.md_Mp = set_end(p, vorn::beam_ends::core_moment(core_p, true, b, h, cover_top, cover_bottom, *section.material,
                                                       psi, alpha));
    n.md_Mp = -set_end(n, vorn::beam_ends::core_moment(core_n, false, b, h, cover_top, cover_bottom,
                                                        *section.material, psi, alpha)) *
              ctl.md_Beam_T_Factor;
}

void CKT_Beam_RC::UShear_get_1_end(long end, CKT_Frame* frame, MKT_Vector3d&, MKT_Vector3d& u, double& b, double& h,
                                   CVORN_UShear_BEnd*& rec) {
    vorn::beam_ends::end_on_side(*this, UShear_get_data(frame), end, u, b, h, rec);
}

void CKT_Beam_RC::UShear_output(CKT_Frame* frame, MKT_Vector3d& push, MKT_Vector3d& u, CVORN_Ctl_UShear& ctl) {
    CVORN_UShear_Beam* record = UShear_get_data(frame);
    if (!record || !ctl.mp_File) return;
    double b = 0.0, h = 0.0;
    CVORN_UShear_BEnd *left = nullptr, *right = nullptr;
    UShear_get_1_end(0, frame, push, u, b, h, left);
    UShear_get_1_end(1, frame, push, u, b, h, right);
    if (!left || !right) return;
    CKT_Column *column_l = nullptr, *column_r = nullptr;
    get_ends_LR(column_l, column_r);
    auto values = [&](const CVORN_UShear_BEnd& end) {
        return vorn::beam_ends::End_Values{end.md_D, end.md_Ast, end.md_Asb, ctl.convert_M(end.md_Mp)};
    };
    UShear_write_string(ctl.mp_File, 0, vorn::beam_ends::report_line_1(*this, column_l, column_r, b, h, values(*left)));
    UShear_write_string(ctl.mp_File, 0, vorn::beam_ends::report_line_2(values(*right)));
}
