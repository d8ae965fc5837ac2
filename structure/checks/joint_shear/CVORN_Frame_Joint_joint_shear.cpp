// The joint's part of the frame's beam-column joint shear check: its four
// stages, its nominal strength Vn and its part of the report.
//
// Nothing here talks to the user: what the check cannot do at a joint goes
// into the joint's report part and the run's counts.
#include <algorithm>
#include <cmath>

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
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

namespace {

const char* const I5 = "     ";
const char* const I10 = "          ";

// Without a unit control in the settings, a default-constructed one does the formatting, so a
// report line still shows the moment in converted form beside its kg-cm figure.
CString moment_text(const CVORN_Ctl_Check_BCShear& ctl, double moment) {
    if (ctl.mp_UnitCtl) return ctl.mp_UnitCtl->moment_2_str(moment, 1);
    return CTALM_UnitCtl().moment_2_str(moment, 1);
}

// A null member is allowed and gives "nil"; the report relies on this when it prints all six
// member slots of a joint, filled or not.
CString member_text(CKT_Member_Line* member) {
    return member ? member->get_info({{1, "%s"}, {4, ", %s"}, {3, ", %s"}}, 1) : CString("nil");
}

// Gives 0 for a missing member or one without material. In stage 4 the beam force worked out with
// it is then 0 too.
double material_fy(CKT_Member_Line* member) {
    CKT_Material* material = member ? member->get_material() : nullptr;
    return material ? material->get_fy() : 0.0;
}

// The user's x of a beam of the picked joint in this frame; 0, noted in the
// joint's text, when he gave none for it.
double user_x(const CVORN_Ctl_Check_BCShear& ctl, CKT_Frame& frame, CKT_Beam* beam, int side, CString& text) {
    for (int k = 0; k < 2; ++k) {
        // md_X is laid out by entry and then side: entry 0 holds left and right at 0 and 1, entry
        // 1 at 2 and 3. So the right beam of the second entry reads md_X[2 * 1 + 1], the last of
        // the four.
        const CVORN_Ctl_Check_BCShear::Frame_Entry& e = ctl.mo_User_Joint.mo_Frame_Entries[k];
        if (e.mp_Frame != &frame) continue;
        CKT_Beam* given = side == 0 ? e.mp_Beam_Left : e.mp_Beam_Right;
        if (given && given == beam) return ctl.mo_User_Joint.md_X[2 * k + side];
    }
    text.AppendFormat("%s%s: 未指定 x, 以 0 計\n", I5, beam ? beam->who_am_I().GetString() : "?");
    return 0.0;
}

// The width of a beam where it frames into the joint at point: of a
// continuous beam, the member ending there.
double width_at(CKT_Beam* beam, CKT_Joint* point) {
    // The beam must not be null; both callers' loops skip empty sides first. In a chain, the
    // member is found by comparing its end joints with point by address, so point has to be the
    // very joint object the members share.
    if (auto* chain = dynamic_cast<CKT_Beam_RC_Union*>(beam); chain && point)
        for (CKT_Beam_RC* member : chain->get_members().get_list())
            if (member && (member->get_endi() == point || member->get_endj() == point)) return member->get_b();
    // Reached by a plain beam, and also by a chain when there is no point or no member ends there;
    // the width is then the one the chain itself reports.
    return beam->get_b();
}

// The joint's four faces for the confinement rule: each beam framing in
// against the width of the column (the one below, else the one above) at
// its face, measured along the face: across the frame for the left and
// right faces, along it for the up and down faces.
vorn::joint_shear::Confinement faces_confined(const CVORN_Frame_Joint& joint, CKT_Frame& frame) {
    CKT_Column* column = joint.mp_Column_Down ? joint.mp_Column_Down : joint.mp_Column_Up;
    CKT_Joint* point = nullptr;
    if (joint.mp_Column_Down)
        point = joint.mp_Column_Down->get_endj();
    else if (joint.mp_Column_Up)
        point = joint.mp_Column_Up->get_endi();
    MKT_Vector3d u(1.0, 0.0, 0.0), w(0.0, -1.0, 0.0);
    frame.get_UVW(&u, nullptr, &w);
    double across = 0.0, along = 0.0;
    // The axes are passed as w, then u, so the first size is the one across the frame and the
    // second the one along it. Swapping them would compare beams with the wrong side of a
    // rectangular column.
    if (column) column->get_bh(w, u, across, along);
    // The order here has to agree with the Face_ indices, because the same k fills faces[k] and is
    // tested against Face_Left and Face_Right below.
    CKT_Beam* beams[4] = {joint.mp_Beam_L, joint.mp_Beam_R, joint.mp_Beam_U, joint.mp_Beam_D};
    vorn::joint_shear::Face_Beam faces[4];
    for (int k = 0; k < 4; ++k) {
        if (!beams[k]) continue;
        faces[k].present = true;
        faces[k].bw = width_at(beams[k], point);
        // For a column 60 across the frame and 80 along it, the left and right beams are compared
        // with 60, the up and down beams with 80.
        const bool along_frame = k == vorn::joint_shear::Face_Left || k == vorn::joint_shear::Face_Right;
        faces[k].column_width = along_frame ? across : along;
    }
    return vorn::joint_shear::confinement(faces);
}

}  // namespace

namespace vorn::joint_shear {

// Side 0 is the left beam; any other value means the right one. The result points into the beam's
// own record for this frame, not at a copy, and is null when the beam, the frame or the record is
// missing, so callers test it before use.
CVORN_Check_BCShear_BEnd* joint_beam_end(CVORN_Frame_Joint& joint, long side, CKT_Frame* frame) {
    CKT_Beam* beam = side == 0 ? joint.mp_Beam_L : joint.mp_Beam_R;
    CVORN_Check_BCShear_Beam* record = beam && frame ? beam->Check_BCShear_get_data(frame) : nullptr;
    if (!record) return nullptr;
    // A beam running along U has its J end at its right, its I end at its
    // left.
    MKT_Vector3d u(1.0, 0.0, 0.0);
    frame->get_UVW(&u, nullptr, nullptr);
    const bool reverse = beam->is_reverse(u);
    const bool end_j = side == 0 ? !reverse : reverse;
    return end_j ? &record->mo_End_J : &record->mo_End_I;
}

// Reads the shear stored in the upper column's record for this frame, so stage 3 has to come
// first. Without an upper column or a record the answer is 0, and nothing is then subtracted from
// T1 + C2.
double joint_Ve(CVORN_Frame_Joint& joint, CKT_Frame* frame) {
    CVORN_Check_BCShear_Column* up =
        joint.mp_Column_Up && frame ? joint.mp_Column_Up->Check_BCShear_get_data(frame) : nullptr;
    return up ? up->md_Ve : 0.0;
}

CString joint_name(const CVORN_Frame_Joint& joint, CKT_Frame* frame) {
    CString name;
    CKT_Column* column = joint.mp_Column_Down ? joint.mp_Column_Down : joint.mp_Column_Up;
    name.Format("%s %s %s", frame ? frame->get_name().GetString() : "?",
                joint.mp_Floor ? joint.mp_Floor->get_name().GetString() : "?",
                column ? column->get_name().GetString() : "?");
    return name;
}

// Works from the lower column's section, or the upper one's when there is none below, the same
// choice faces_confined makes. Returns 0 without a column or a frame. A null text gives the
// strength alone, with no report lines.
double joint_Vn(CVORN_Frame_Joint& joint, CKT_Frame* frame, CString* text, CVORN_Ctl_Check_BCShear& ctl) {
    CKT_Column* column = joint.mp_Column_Down ? joint.mp_Column_Down : joint.mp_Column_Up;
    if (!column || !frame) return 0.0;
    // hc along the frame, bc across it (column_in_frame.h).
    MKT_Vector3d u(1.0, 0.0, 0.0);
    frame->get_UVW(&u, nullptr, nullptr);
    double hc = 0.0, bc = 0.0;
    column_extents(*column, u, hc, bc);
    CKT_Material* material = column->get_material();
    const double fc = material ? material->get_fc() : 0.0;
    // The user's x values apply only when the settings pick out this pair of columns; at other
    // joints x comes from default_x, using the column and beam widths.
    const bool user = ctl.check_joint(joint.mp_Column_Up, joint.mp_Column_Down) == 1;
    const vorn::joint_shear::Confinement confined = faces_confined(joint, *frame);
    // Remarks about a missing user x arise before the strength is worked out. They are gathered
    // here and appended afterwards, so that they follow the derivation in the report.
    CString notes;
    vorn::joint_shear::Beam_Width sides[2];
    CKT_Beam* along[2] = {joint.mp_Beam_L, joint.mp_Beam_R};
    for (int side = 0; side < 2; ++side) {
        if (!along[side]) continue;
        sides[side].present = true;
        sides[side].bw = along[side]->get_b();
        sides[side].x = user ? user_x(ctl, *frame, along[side], side, notes)
                             : vorn::joint_shear::default_x(bc, sides[side].bw);
    }
    const vorn::joint_shear::Strength s = vorn::joint_shear::nominal_strength(
        confined.gamma, confined.beams, fc, hc, bc, sides[0], sides[1], text,
        vorn::joint_shear::confinement_text(confined));
    if (text) *text += notes;
    return s.Vn;
}

// Puts the verdicts straight into the lists of the settings, which all frames share. Frames
// checked on several threads need the other overload, with lists of their own.
void joint_calculate(CVORN_Frame_Joint& joint, long stage, CKT_Frame* frame, CVORN_Ctl_Check_BCShear& ctl) {
    joint_calculate(joint, stage, frame, ctl, ctl.mo_Joints_OK, ctl.mo_Joints_NG);
}

// Stage 1 works out the beams, 2 the column end moments, 3 the upper column, 4 the verdict. A
// column between two joints gets its I-end moment from the lower joint and its J-end moment from
// the upper one, so stage 2 must be finished at both joints before stage 3 takes that column.
void joint_calculate(CVORN_Frame_Joint& joint, long stage, CKT_Frame* frame, CVORN_Ctl_Check_BCShear& ctl,
                     std::vector<CVORN_Frame_Joint*>& ok_list, std::vector<CVORN_Frame_Joint*>& ng_list) {
    if (!frame) return;
    // A joint without columns enters neither list and gets no check text; joint_output says so
    // with a single line.
    if (!joint.mp_Column_Up && !joint.mp_Column_Down) return;
    if (!joint.mp_Beam_L && !joint.mp_Beam_R) {
        // No beam along the frame drives shear through the joint: no verdict
        // on a guess, an NG with the reason; the frame's other joints go on.
        if (stage == 4) {
            // Format replaces the whole text rather than adding to it. This matters because such a
            // joint never reaches stage 2, where the texts are emptied, so a repeated run would
            // otherwise pile up lines.
            joint.mo_Text_Check.Format("%s%s: NG, %s\n", I5, joint_name(joint, frame).GetString(),
                                       joint.mp_Beam_U || joint.mp_Beam_D ? "接頭無左右梁, 未檢核" : "接頭無梁, 未檢核");
            joint.mb_BCShear_OK = 0;
            ng_list.push_back(&joint);
        }
        return;
    }
    // Either end may be null, for a side without a beam or without a record; the stages below
    // count such a side as 0 and leave its lines out.
    CVORN_Check_BCShear_BEnd* le = joint_beam_end(joint, 0, frame);
    CVORN_Check_BCShear_BEnd* re = joint_beam_end(joint, 1, frame);
    CVORN_Check_BCShear_Column* up = joint.mp_Column_Up ? joint.mp_Column_Up->Check_BCShear_get_data(frame) : nullptr;
    CVORN_Check_BCShear_Column* down =
        joint.mp_Column_Down ? joint.mp_Column_Down->Check_BCShear_get_data(frame) : nullptr;

    if (stage == 1) {
        // Both beams are calculated for this frame before stage 2 reads the Mp and the texts of
        // their ends.
        for (CKT_Beam* beam : {joint.mp_Beam_L, joint.mp_Beam_R})
            if (beam) beam->Check_BCShear_calculate(frame, ctl);
        return;
    }
    if (stage == 2) {
        const double mp_l = le ? le->md_Mp : 0.0, mp_r = re ? re->md_Mp : 0.0;
        const double sum = mp_l + mp_r;
        joint.md_Mp_Sum = sum;
        // The texts and the no-seismic mark are cleared here because everything after this
        // appends. Stage 4 adds to mo_Text_Check without emptying it, so running it again without
        // stage 2 would keep the old lines.
        joint.mo_Text_Beams.Empty();
        joint.mo_Text_Column_Up.Empty();
        joint.mo_Text_Column_Down.Empty();
        joint.mo_Text_Check.Empty();
        joint.mb_BCShear_No_Seismic = 0;
        if (le) {
            joint.mo_Text_Beams.AppendFormat("%s算左梁右端MP %s\n", I5, joint.mp_Beam_L->who_am_I().GetString());
            joint.mo_Text_Beams += le->mo_Text;
        }
        if (re) {
            joint.mo_Text_Beams.AppendFormat("%s算右梁左端MP %s\n", I5, joint.mp_Beam_R->who_am_I().GetString());
            joint.mo_Text_Beams += re->mo_Text;
        }
        joint.mo_Text_Beams.AppendFormat("%s左右梁端MP和=%.0lf kg-cm= %s\n", I10, sum, moment_text(ctl, sum).GetString());
        const CString up_text = member_text(joint.mp_Column_Up);
        const CString down_text = member_text(joint.mp_Column_Down);
        auto set_end = [](CVORN_Check_BCShear_CEnd& end, double m) {
            end.md_M = m;
            end.ml_Set = 1;
        };
        // Method 0 scales each column's own seismic moment by f. With beam Mp of 6,000,000 in sum
        // and seismic moments of 2,000,000, f is 3, and a column end with 900,000 gets 2,700,000.
        if (ctl.column.method == 0) {
            joint.mo_Text_Beams.AppendFormat("%s算放大係數 f= LR梁塑性彎矩和/LR梁地震彎矩和\n", I10);
            const double ms_l = le ? le->md_M_Seismic : 0.0, ms_r = re ? re->md_M_Seismic : 0.0;
            const double seismic = ms_l + ms_r;
            double f = 0.0;
            // f stays 0 when the sum is zero or negative, which avoids the division; the column
            // ends below then receive a moment of 0 and are still marked as set.
            if (seismic > 0.0) f = sum / seismic;
            if (le && re)
                joint.mo_Text_Beams.AppendFormat("%s　f= (%.0lf+%.0lf)/(%.0lf+%.0lf) = %.5lf\n", I10, mp_l, mp_r, ms_l,
                                                 ms_r, f);
            else if (le)
                joint.mo_Text_Beams.AppendFormat("%s  f= %.0lf/%.0lf = %.5lf\n", I10, mp_l, ms_l, f);
            else
                joint.mo_Text_Beams.AppendFormat("%s　f= %.0lf/%.0lf = %.5lf\n", I10, mp_r, ms_r, f);
            if (!(seismic > 0.0)) {
                // No seismic moment in the beams: nothing to amplify. The
                // joint is checked with Ve = 0, the larger Vu.
                joint.mb_BCShear_No_Seismic = 1;
                joint.mo_Text_Beams.AppendFormat("%s梁地震彎矩和為零, 無法分配, 本接頭以 Ve = 0 計\n", I10);
            }
            if (up) {
                set_end(up->mo_End_I, f * up->mo_End_I.md_M_Seismic);
                joint.mo_Text_Column_Up.AppendFormat("%s柱I端 %s M= %.0lf x %.5lf = %.0lfkg-cm=%s\n", I10,
                                               up_text.GetString(), up->mo_End_I.md_M_Seismic, f, up->mo_End_I.md_M,
                                               moment_text(ctl, up->mo_End_I.md_M).GetString());
            }
            if (down) {
                set_end(down->mo_End_J, f * down->mo_End_J.md_M_Seismic);
                joint.mo_Text_Column_Down.AppendFormat("%s柱J端 %s M= %.0lf x %.5lf = %.0lfkg-cm=%s\n", I10,
                                                 down_text.GetString(), down->mo_End_J.md_M_Seismic, f,
                                                 down->mo_End_J.md_M,
                                                 moment_text(ctl, down->mo_End_J.md_M).GetString());
            }
            return;
        }
        // The other method divides the beams' Mp sum itself between the columns and uses no
        // seismic moments. With g = 0.4 and a sum of 5,000,000, the lower column takes 2,000,000
        // and the upper 3,000,000, so the shares add up to the sum.
        const double g = ctl.column.md_Ratio_LowerColumn;
        if (up && down) {
            set_end(up->mo_End_I, (1.0 - g) * sum);
            set_end(down->mo_End_J, g * sum);
            joint.mo_Text_Column_Up.AppendFormat("%s柱I端 %s M= %.0lf x (1-%.3lf) = %.0lf kg-cm= %s\n", I10,
                                           up_text.GetString(), sum, g, up->mo_End_I.md_M,
                                           moment_text(ctl, up->mo_End_I.md_M).GetString());
            joint.mo_Text_Column_Down.AppendFormat("%s柱J端 %s M= %.0lf x %.3lf = %.0lf kg-cm= %s\n", I10,
                                             down_text.GetString(), sum, g, down->mo_End_J.md_M,
                                             moment_text(ctl, down->mo_End_J.md_M).GetString());
        } else if (up) {
            // A single column takes the whole sum; the ratio g plays no part.
            set_end(up->mo_End_I, sum);
            joint.mo_Text_Column_Up.AppendFormat("%s柱I端 %s之 M= %.0lf\n", I10, up_text.GetString(), sum);
        } else if (down) {
            set_end(down->mo_End_J, sum);
            joint.mo_Text_Column_Down.AppendFormat("%s柱J端 %s之 M= %.0lf\n", I10, down_text.GetString(), sum);
        }
        return;
    }
    if (stage == 3) {
        // Only the upper column is calculated, since its shear is the one joint_Ve reads for this
        // joint.
        if (joint.mp_Column_Up) joint.mp_Column_Up->Check_BCShear_calculate(frame, ctl);
        return;
    }
    // Stage 4: the joint's shear against its strength.
    const double phi = ctl.column.fai_Vn, alpha = ctl.beam.factor_fy;
    double ve = joint_Ve(joint, frame);
    // The upper column can still carry a shear from the moment at its other end. It is dropped
    // here so that Vu agrees with the Ve = 0 announced in stage 2.
    if (joint.mb_BCShear_No_Seismic && ve != 0.0) ve = 0.0;
    CString& text = joint.mo_Text_Check;
    // A column of no size gives the joint no area: NG, with the member and
    // the reason; the frame's other joints go on.
    if (CKT_Column* column = joint.mp_Column_Down ? joint.mp_Column_Down : joint.mp_Column_Up) {
        MKT_Vector3d u(1.0, 0.0, 0.0);
        frame->get_UVW(&u, nullptr, nullptr);
        double hc = 0.0, bc = 0.0;
        CString why;
        // Tested before joint_Vn, which uses the same extents without looking at the result. The
        // joint counts as checked and goes into the NG list with the reason given by
        // column_extents.
        if (!column_extents(*column, u, hc, bc, &why)) {
            joint.mb_BCShear_Checked = 1;
            joint.mb_BCShear_OK = 0;
            ng_list.push_back(&joint);
            text.AppendFormat("%s%s: %s, 不檢核  NG\n", I5, joint_name(joint, frame).GetString(), why.GetString());
            return;
        }
    }
    const double vn = joint_Vn(joint, frame, &text, ctl);
    // Both forces start at 0, so a side without a beam end adds nothing to Vu.
    double t1 = 0.0, c2 = 0.0;
    const double fy_l = material_fy(joint.mp_Beam_L), fy_r = material_fy(joint.mp_Beam_R);
    // The direction decides which bars act together: for 1, the left beam's top bars with the
    // right beam's bottom bars; otherwise the left bottom with the right top. Only one of the two
    // cases is checked in a run of this stage.
    if (ctl.ml_Direction_ID == 1) {
        if (le) {
            t1 = le->md_As_Top * fy_l * alpha;
            text.AppendFormat("%sT1= %.3lf x %.0lf * %.2lf = %.0lf\n", I5, le->md_As_Top, fy_l, alpha, t1);
        }
        if (re) {
            c2 = re->md_As_Bot * fy_r * alpha;
            text.AppendFormat("%sC2= %.3lf x %.0lf * %.2lf = %.0lf\n", I5, re->md_As_Bot, fy_r, alpha, c2);
        }
    } else {
        if (le) {
            c2 = le->md_As_Bot * fy_l * alpha;
            text.AppendFormat("%sC2= %.3lf x %.0lf * %.2lf = %.0lf\n", I5, le->md_As_Bot, fy_l, alpha, c2);
        }
        if (re) {
            t1 = re->md_As_Top * fy_r * alpha;
            text.AppendFormat("%sT1= %.3lf x %.0lf x %.2lf = %.0lf\n", I5, re->md_As_Top, fy_r, alpha, t1);
        }
    }
    if (joint.mb_BCShear_No_Seismic)
        text.AppendFormat("%s%s: 梁地震彎矩和為零, Ve = 0\n", I5, joint_name(joint, frame).GetString());
    // The column shear acts against the beam forces, so a smaller Ve means a larger Vu. For T1 =
    // 105,000, C2 = 52,500 and Ve = 30,000, Vu is 127,500.
    const double vu = t1 + c2 - ve;
    const bool ok = vorn::joint_shear::passes(phi, vn, vu);
    joint.mb_BCShear_Checked = 1;
    joint.mb_BCShear_OK = ok ? 1 : 0;
    (ok ? ok_list : ng_list).push_back(&joint);
    text.AppendFormat("%sVu= T1 +C2 -Ve = %.0lf + %.0lf - %.0lf = %.0lf kg", I5, t1, c2, ve, vu);
    text.AppendFormat("  %s %.2lf x %.0lf = %.0lf kg", ok ? " <" : ">", phi, vn, phi * vn);
    text.AppendFormat("%s  %s\n", I5, ok ? "OK" : "NG");
}

// Finds the joint above by searching the frame's sites for the one whose lower column is this
// joint's upper column. A caller that already knows it can use the other overload and save the
// search for each joint.
void joint_output(CVORN_Frame_Joint& joint, CKT_Frame* frame, CString& out) {
    if (!frame) return;
    // The joint at the upper column's top, among this pass's joints.
    const CVORN_Frame_Joint* above = nullptr;
    if (joint.mp_Column_Up)
        for (const CKT_Frame_Joint_Site& other : frame->Check_BCShear_sites())
            if (other.column_down() == joint.mp_Column_Up) {
                above = other.joint;
                break;
            }
    joint_output(joint, frame, out, above);
}

// Calculates nothing: it puts together the texts the stages left in the joints and the column
// record, so it belongs after stage 4. A null above is allowed.
void joint_output(CVORN_Frame_Joint& joint, CKT_Frame* frame, CString& out, const CVORN_Frame_Joint* above) {
    if (!frame) return;
    if (!joint.mp_Column_Up && !joint.mp_Column_Down) {
        out.AppendFormat("%s: No column at the joint\n", joint_name(joint, frame).GetString());
        return;
    }
    CKT_Beam* beam = joint.mp_Beam_L ? joint.mp_Beam_L : joint.mp_Beam_R;
    if (!beam) {
        out.AppendFormat("%s: No beam at the joint\n", joint_name(joint, frame).GetString());
        // Adds the NG line and its reason that stage 4 wrote for a joint without beams along the
        // frame.
        out += joint.mo_Text_Check;
        return;
    }
    CKT_FloorFrame* beam_floor = beam->get_FloorFrame();
    // The floor is taken from the beam, the left one first, and from the joint only when the beam
    // has no floor frame.
    CKT_Floor* floor = beam_floor ? beam_floor->get_mpFloor() : joint.mp_Floor;
    out.AppendFormat("Frame:%s\n", frame->get_name().GetString());
    out.AppendFormat("Floor:%s\n", floor ? floor->get_name().GetString() : "");
    out += CString(std::string(60, '=').c_str());
    out += "\n";
    // The order must match the headings in heads, as both arrays are read with the same index.
    CKT_Member_Line* members[6] = {joint.mp_Column_Up, joint.mp_Column_Down, joint.mp_Beam_L,
                                   joint.mp_Beam_R,    joint.mp_Beam_U,        joint.mp_Beam_D};
    const char* heads[6] = {"\n上柱: ", "\n下柱: ", "\n左梁: ", "\n右梁: ", "\n上梁: ", "\n下梁: "};
    for (int k = 0; k < 6; ++k) {
        out += heads[k];
        out.AppendFormat(" %s", member_text(members[k]).GetString());
    }
    out += "\n";
    out += "計算joint上柱Ve = ?\n";
    CVORN_Check_BCShear_Column* up = joint.mp_Column_Up ? joint.mp_Column_Up->Check_BCShear_get_data(frame) : nullptr;
    if (up && above) {
        out += above->mo_Text_Beams;
        out += above->mo_Text_Column_Down;
        out += joint.mo_Text_Beams;
        out += joint.mo_Text_Column_Up;
        out += up->mo_Text;
        out += "\n";
    } else {
        out += joint.mo_Text_Beams;
        out += "Ve = 0.\n";
    }
    out += joint.mo_Text_Check;
    out += "\n";
}

}  // namespace vorn::joint_shear
