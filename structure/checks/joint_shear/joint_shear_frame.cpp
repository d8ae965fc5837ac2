// The frame's beam-column joint shear check: the joints of the range walked
// once, fresh records and forces, then the joints' four stages
// (CVORN_Frame_Joint_joint_shear.cpp); the frame's section of the report;
// the joint strength's arithmetic (joint_shear.h).
//
// Nothing here talks to the user: what the check cannot do at a joint goes
// into the joint's report part and the run's counts, and what stops the
// frame is thrown as a text for the building's run to log.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>
#include <unordered_map>

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Frame_joints.h"
#include "CKT_Joint.h"
#include "CKT_Material.h"
#include "CTALM_UnitCtl.h"
#include "CVORN_Check_BCShear_Beam.h"
#include "CVORN_Check_BCShear_Column.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "CVORN_Frame_Joint.h"
#include "column_in_frame.h"
#include "joint_shear.h"
#include "joint_shear_joint.h"
#include "joint_shear_run.h"

namespace {

const char* const I5 = "     ";

}  // namespace

bool vorn::joint_shear::confines(const Face_Beam& face) {
    // A hair below 3/4 for widths typed with decimals: 45 on 60 is the
    // boundary and confines.
    return face.present && face.column_width > 0.0 && face.bw >= 0.75 * face.column_width - 1e-9;
}

vorn::joint_shear::Confinement vorn::joint_shear::confinement(const Face_Beam (&faces)[4]) {
    Confinement c;
    for (int k = 0; k < 4; ++k) {
        c.faces[k] = faces[k];
        c.confined[k] = confines(faces[k]);
        c.beams += faces[k].present ? 1 : 0;
        c.confined_faces += c.confined[k] ? 1 : 0;
    }
    // The check's factors (the report's "(5.3, 3.9,3.2)"): a little below
    // the code's 4.0 for three faces, and two opposite faces taken as any
    // other two.
    if (c.confined_faces == 4)
        c.gamma = 5.3;
    else if (c.confined_faces == 3)
        c.gamma = 3.9;
    else
        c.gamma = 3.2;
    return c;
}

CString vorn::joint_shear::confinement_text(const Confinement& c) {
    static const char* const names[4] = {"左", "右", "上", "下"};
    CString which, why;
    for (int k = 0; k < 4; ++k) {
        if (c.confined[k]) {
            if (!which.IsEmpty()) which += ",";
            which += names[k];
        }
        if (k) why += ", ";
        const Face_Beam& f = c.faces[k];
        if (!f.present)
            why.AppendFormat("%s 無梁", names[k]);
        else
            why.AppendFormat("%s %g%s%g", names[k], f.bw, c.confined[k] ? ">=" : "<", 0.75 * f.column_width);
    }
    CString line;
    line.Format("%s圍束面: %s (梁寬 >= 0.75 柱寬: %s)\n", I5, which.IsEmpty() ? "無" : which.GetString(),
                why.GetString());
    return line;
}

vorn::joint_shear::Strength vorn::joint_shear::nominal_strength(double gamma, int beams, double fc, double hc,
                                                                 double bc, const Beam_Width& left,
                                                                 const Beam_Width& right, CString* text,
                                                                 const CString& faces) {
    Strength out;
    CString t;
    t += "算有效接頭寬度=min(b+h, b+2x)\n";
    auto width = [&](const Beam_Width& beam, const char* head) {
        if (!beam.present) return DBL_MAX;
        const double w = std::min(beam.bw + hc, beam.bw + 2.0 * beam.x);
        t.AppendFormat("%s%s\n", I5, head);
        t.AppendFormat("%sb+h=%.0lf + %.0lf = %.0lf\n", I5, beam.bw, hc, beam.bw + hc);
        t.AppendFormat("%sb+2x= %.0lf + 2 x %.0lf = %.0lf\n", I5, beam.bw, beam.x, beam.bw + 2.0 * beam.x);
        t.AppendFormat("%smin(b+h, b+2x)= %.0lf\n", I5, w);
        return w;
    };
    const double wl = width(left, "左梁寬: ");
    const double wr = width(right, "右梁寬: ");
    out.w = std::min(wl, wr);
    if (out.w == DBL_MAX) out.w = bc;
    t.AppendFormat("%s有效接頭寬度w= %.0lf\n", I5, out.w);
    out.Aj = out.w * hc;
    out.Vn = gamma * std::sqrt(std::max(fc, 0.0)) * out.Aj;
    t += "算Vn, 依據[401-100]15.6.3\n";
    t.AppendFormat("%sAj= min(b+h, b+2x) x h = %.0lf x %.0lf = %.0lf\n", I5, out.w, hc, out.Aj);
    t.AppendFormat("%s圍束梁數: %ld\n", I5, static_cast<long>(beams));
    t += faces;
    t.AppendFormat("%sVn= %.1lf x sqrt(fc) x Aj\n", I5, gamma);
    t.AppendFormat("%s  = %.1lf x sqrt(%.0lf) x %.0lf = %.0lf\n", I5, gamma, fc, out.Aj, out.Vn);
    if (text) *text += t;
    return out;
}

void vorn::joint_shear::check_frame(CKT_Frame& frame, CVORN_Ctl_Check_BCShear& ctl, Frame_Verdicts& verdicts) {
    long top = 0, btm = 0;
    ctl.get_floor_range(top, btm);
    frame.BCShear_set_done(0);
    std::vector<CKT_Frame_Joint_Site>& sites = frame.Check_BCShear_sites();
    frame.Joints_walk(top, btm, sites,
                      [&ctl](CKT_Column* up, CKT_Column* down) { return ctl.check_joint(up, down) >= 0; });
    CKT_Frame* const self = &frame;

    // The push axis: X for a frame line within 45 degrees of the X axis,
    // either way along it (a line drawn toward -X is still an X frame),
    // else Y.
    MKT_Vector3d u(1.0, 0.0, 0.0);
    frame.get_UVW(&u, nullptr, nullptr);
    const long axis = std::fabs(u.x) >= std::fabs(u.y) ? 0 : 1;

    // Fresh records; the forces of this pass are read anew.
    std::set<CKT_Member_Line*> fresh;
    for (CKT_Frame_Joint_Site& site : sites) {
        for (CKT_Beam* beam : {site.beam_left(), site.beam_right()})
            if (beam && fresh.insert(beam).second) beam->Check_BCShear_init_data(self)->mb_Forces_Read = 0;
        for (CKT_Column* column : {site.column_up(), site.column_down()}) {
            if (!column || !fresh.insert(column).second) continue;
            CVORN_Check_BCShear_Column* record = column->Check_BCShear_init_data(self);
            record->mb_Forces_Read = 0;
            // A section of no size keeps 0: the joint's stage 4 reports it.
            column_extents(*column, u, record->md_H, record->md_B);
        }
    }
    if (ctl.column.method == 0)
        for (CKT_Frame_Joint_Site& site : sites) {
            // The rim joints serve the range's top columns only: the columns
            // above them take no part.
            if (site.column_up() && !site.rim) site.column_up()->Check_BCShear_read_forces(self, axis, ctl);
            if (site.column_down()) site.column_down()->Check_BCShear_read_forces(self, axis, ctl);
            if (site.beam_left()) site.beam_left()->Check_BCShear_read_forces(self, axis, ctl);
            if (site.beam_right()) site.beam_right()->Check_BCShear_read_forces(self, axis, ctl);
        }
    for (long stage = 1; stage <= 4; ++stage)
        for (CKT_Frame_Joint_Site& site : sites) {
            if (stage >= 3 && site.rim) continue;
            vorn::joint_shear::joint_calculate(*site.joint, stage, self, ctl, verdicts.ok, verdicts.ng);
        }
    frame.BCShear_set_done(1);
}

void vorn::joint_shear::frame_report(CKT_Frame& frame, CString& out, long count, long index) {
    if (!frame.BCShear_get_done()) return;
    CKT_Frame* const self = &frame;
    MKT_Vector3d u(1.0, 0.0, 0.0);
    frame.get_UVW(&u, nullptr, nullptr);
    CString head;
    head.Format("Frame%ld-%ld, %s", count, index + 1, frame.get_name().GetString());
    out.AppendFormat("\n%s:\n", head.GetString());
    out.AppendFormat("Frame方向: ( %.3lf, %.3lf )\n", u.x, u.y);
    // Each joint's joint above (at its upper column's top) found through
    // one index of the pass's joints by their lower column, the first joint
    // of a column kept.
    std::unordered_map<const CKT_Column*, const CVORN_Frame_Joint*> by_column_down;
    for (const CKT_Frame_Joint_Site& site : frame.Check_BCShear_sites())
        if (site.column_down()) by_column_down.emplace(site.column_down(), site.joint);
    long number = 0;
    for (CKT_Frame_Joint_Site& site : frame.Check_BCShear_sites()) {
        if (site.rim) continue;
        out.AppendFormat("joint-%ld:\n", ++number);
        const CVORN_Frame_Joint* above = nullptr;
        if (site.joint->mp_Column_Up) {
            const auto it = by_column_down.find(site.joint->mp_Column_Up);
            if (it != by_column_down.end()) above = it->second;
        }
        vorn::joint_shear::joint_output(*site.joint, self, out, above);
    }
}
