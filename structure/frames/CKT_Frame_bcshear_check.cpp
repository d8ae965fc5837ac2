// The frame's beam-column joint shear check: the joints of the range walked
// once, the beams' probable moments shared to the column ends, the upper
// columns' shear Ve and, joint by joint, Vu = T1 + C2 - Ve against phi Vn;
// the frame's section of the report.
//
// Nothing here talks to the user: what the check cannot do at a joint goes
// into the joint's report part and the run's counts, and what stops the
// frame is thrown as a text for the building's run to log.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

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
#include "joint_shear.h"

namespace {

// Report indents: five blanks for most step lines, ten for the lines that share out moments.
const char* const I5 = "     ";
const char* const I10 = "          ";

// Writes a moment with its unit for the report. The run's unit control is used when there is one;
// otherwise a default-built CTALM_UnitCtl formats the value, so a null mp_UnitCtl is allowed.
CString moment_text(const CVORN_Ctl_Check_BCShear& ctl, double moment) {
    if (ctl.mp_UnitCtl) return ctl.mp_UnitCtl->moment_2_str(moment, 1);
    return CTALM_UnitCtl().moment_2_str(moment, 1);
}

// A null member gives "nil", so callers may pass an absent beam or column straight in.
CString member_text(CKT_Member_Line* member) {
    return member ? member->get_info({{1, "%s"}, {4, ", %s"}, {3, ", %s"}}, 1) : CString("nil");
}

// The end record of the left (side 0) or right beam at the joint.
CVORN_Check_BCShear_BEnd* beam_end(CKT_Frame& frame, const CKT_Frame_Joint_Site& site, int side) {
    CKT_Beam* beam = side == 0 ? site.beam_left() : site.beam_right();
    const long end = side == 0 ? site.end_left : site.end_right;
    CVORN_Check_BCShear_Beam* record = beam ? beam->Check_BCShear_get_data(&frame) : nullptr;
    if (!record || end < 0) return nullptr;
    return end == 1 ? &record->mo_End_J : &record->mo_End_I;
}

// A missing member or material counts as fy = 0, so the force built from it becomes zero.
double material_fy(CKT_Member_Line* member) {
    CKT_Material* material = member ? member->get_material() : nullptr;
    return material ? material->get_fy() : 0.0;
}

}  // namespace

// Effective width times column depth gives Aj, and Vn = gamma x sqrt(fc) x Aj. With hc = 60 and
// one beam of bw = 40 and x = 5, the width is min(40+60, 40+10) = 50 and Aj is 3000; gamma = 4 and
// fc = 280 then give Vn of about 200,800.
vorn::joint_shear::Strength vorn::joint_shear::nominal_strength(double gamma, int beams, double fc, double hc,
                                                                 double bc, const Beam_Width& left,
                                                                 const Beam_Width& right, CString* text) {
    Strength out;
    CString t;
    t += "算有效接頭寬度=min(b+h, b+2x)\n";
    // Writes one beam's width steps and returns its width. An absent beam returns DBL_MAX and
    // writes nothing, so it drops out of the minimum taken below.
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
    // The narrower of the two sides governs. If both are still DBL_MAX there is no beam in the
    // frame's direction, and the column width bc stands in.
    out.w = std::min(wl, wr);
    if (out.w == DBL_MAX) out.w = bc;
    t.AppendFormat("%s有效接頭寬度w= %.0lf\n", I5, out.w);
    out.Aj = out.w * hc;
    // A negative fc is cut to zero so that the square root cannot yield NaN, which would spread
    // into every later comparison.
    out.Vn = gamma * std::sqrt(std::max(fc, 0.0)) * out.Aj;
    t += "算Vn, 依據[401-100]15.6.3\n";
    t.AppendFormat("%sAj= min(b+h, b+2x) x h = %.0lf x %.0lf = %.0lf\n", I5, out.w, hc, out.Aj);
    t.AppendFormat("%s圍束梁數: %ld\n", I5, static_cast<long>(beams));
    t.AppendFormat("%sVn= %.1lf x sqrt(fc) x Aj\n", I5, gamma);
    t.AppendFormat("%s  = %.1lf x sqrt(%.0lf) x %.0lf = %.0lf\n", I5, gamma, fc, out.Aj, out.Vn);
    // The steps are gathered locally and appended in one go; what the caller's text already holds
    // is kept. Passing null asks for the numbers alone.
    if (text) *text += t;
    return out;
}

namespace {

// The user's x of a beam of the picked joint in this frame; 0, noted in the
// joint's text, when he gave none for it.
double user_x(const CVORN_Ctl_Check_BCShear& ctl, CKT_Frame& frame, CKT_Beam* beam, int side, CString& text) {
    // md_X holds two values per frame entry, left then right: entry 0 uses slots 0 and 1, entry 1
    // uses slots 2 and 3. The right beam of the second entry is thus 2 x 1 + 1 = 3. A value counts
    // only if both the frame and the beam pointer match.
    for (int k = 0; k < 2; ++k) {
        const CVORN_Ctl_Check_BCShear::Frame_Entry& e = ctl.mo_User_Joint.mo_Frame_Entries[k];
        if (e.mp_Frame != &frame) continue;
        CKT_Beam* given = side == 0 ? e.mp_Beam_Left : e.mp_Beam_Right;
        if (given && given == beam) return ctl.mo_User_Joint.md_X[2 * k + side];
    }
    // With x = 0 the width b+2x falls back to the beam's own width, so a forgotten entry gives the
    // smallest width a non-negative x could give, and the note makes that visible in the report.
    text.AppendFormat("%s%s: 未指定 x, 以 0 計\n", I5, beam ? beam->who_am_I().GetString() : "?");
    return 0.0;
}

}  // namespace

// Collects the column's size and fc and the widths of both beams for nominal_strength. The lower
// column represents the joint, the upper one where there is none below; with neither, the result
// is 0 and no text is written.
double CKT_Frame::Check_BCShear_inq_Vn(const CKT_Frame_Joint_Site& site, CString* text, CVORN_Ctl_Check_BCShear& ctl) {
    CKT_Column* column = site.column_down() ? site.column_down() : site.column_up();
    if (!column) return 0.0;
    MKT_Vector3d u(1.0, 0.0, 0.0), w(0.0, -1.0, 0.0);
    get_UVW(&u, nullptr, &w);
    double hc = 0.0, bc = 0.0;
    column->get_bh(u, w, hc, bc);
    CKT_Material* material = column->get_material();
    const double fc = material ? material->get_fc() : 0.0;
    // The joint picked by the user takes his x values; elsewhere default_x derives x from the
    // column and beam widths.
    const bool user = ctl.check_joint(site.column_up(), site.column_down()) == 1;
    CString notes;
    vorn::joint_shear::Beam_Width sides[2];
    CKT_Beam* beams[2] = {site.beam_left(), site.beam_right()};
    for (int side = 0; side < 2; ++side) {
        if (!beams[side]) continue;
        sides[side].present = true;
        sides[side].bw = beams[side]->get_b();
        sides[side].x = user ? user_x(ctl, *this, beams[side], side, notes)
                             : vorn::joint_shear::default_x(bc, sides[side].bw);
    }
    const vorn::joint_shear::Strength s =
        vorn::joint_shear::nominal_strength(site.gamma, site.beams, fc, hc, bc, sides[0], sides[1], text);
    // Notes on missing x values are held back until here, so they follow the calculation instead
    // of splitting it.
    if (text) *text += notes;
    return s.Vn;
}

// Does one stage for one joint: 1 the beams, 2 the sharing of their moments to the column ends, 3
// the upper column, 4 the check. The caller must finish a stage for all joints before the next one
// starts. A joint without a column, or without a left or right beam, leaves at once and is not
// added to the run's counts.
void CKT_Frame::Check_BCShear_stage(long stage, CKT_Frame_Joint_Site& site, CVORN_Ctl_Check_BCShear& ctl) {
    CVORN_Frame_Joint& joint = *site.joint;
    if (!site.column_up() && !site.column_down()) return;
    if (!site.beam_left() && !site.beam_right()) return;
    CVORN_Check_BCShear_BEnd* le = beam_end(*this, site, 0);
    CVORN_Check_BCShear_BEnd* re = beam_end(*this, site, 1);
    CVORN_Check_BCShear_Column* up = site.column_up() ? site.column_up()->Check_BCShear_get_data(this) : nullptr;
    CVORN_Check_BCShear_Column* down =
        site.column_down() ? site.column_down()->Check_BCShear_get_data(this) : nullptr;

    // Stage 1 comes first because stage 2 reads md_Mp and the texts of the beams' end records.
    if (stage == 1) {
        for (CKT_Beam* beam : {site.beam_left(), site.beam_right()})
            if (beam) beam->Check_BCShear_calculate(this, ctl);
        return;
    }
    if (stage == 2) {
        const double mp_l = le ? le->md_Mp : 0.0, mp_r = re ? re->md_Mp : 0.0;
        const double sum = mp_l + mp_r;
        // The sum is kept in the joint as well, where it outlives this stage.
        joint.md_Mp_Sum = sum;
        // All four texts are only ever appended to, so they are emptied here, the check text of
        // stage 4 included; otherwise a repeated run would print its steps twice.
        joint.mo_Text_Beams.Empty();
        joint.mo_Text_Column_Up.Empty();
        joint.mo_Text_Column_Down.Empty();
        joint.mo_Text_Check.Empty();
        site.no_seismic = 0;
        if (le) {
            joint.mo_Text_Beams.AppendFormat("%s算左梁右端MP %s\n", I5, site.beam_left()->who_am_I().GetString());
            joint.mo_Text_Beams += le->mo_Text;
        }
        if (re) {
            joint.mo_Text_Beams.AppendFormat("%s算右梁左端MP %s\n", I5, site.beam_right()->who_am_I().GetString());
            joint.mo_Text_Beams += re->mo_Text;
        }
        joint.mo_Text_Beams.AppendFormat("%s左右梁端MP和=%.0lf kg-cm= %s\n", I10, sum,
                                         moment_text(ctl, sum).GetString());
        const CString up_text = member_text(site.column_up());
        const CString down_text = member_text(site.column_down());
        // The moment and its completed flag are set together, so an end never carries the flag
        // without a value from this stage.
        auto set_end = [](CVORN_Check_BCShear_CEnd& end, double m) {
            end.md_M = m;
            end.mb_Completed = 1;
        };
        // Method 0 scales the columns' own seismic moments by f; any other method splits the beam
        // sum by a fixed ratio further down.
        if (ctl.column.method == 0) {
            joint.mo_Text_Beams.AppendFormat("%s算放大係數 f= LR梁塑性彎矩和/LR梁地震彎矩和\n", I10);
            const double ms_l = le ? le->md_M_Seismic : 0.0, ms_r = re ? re->md_M_Seismic : 0.0;
            const double seismic = ms_l + ms_r;
            double f = 0.0;
            // Example: probable moments of 3,000,000 and 2,000,000 against seismic moments of
            // 1,000,000 and 1,500,000 give f = 2, so a column end with a seismic moment of 800,000
            // gets 1,600,000. Without a positive seismic sum f stays 0, which avoids the division
            // by zero.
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
                site.no_seismic = 1;
                joint.mo_Text_Beams.AppendFormat("%s梁地震彎矩和為零, 無法分配, 本接頭以 Ve = 0 計\n", I10);
            }
            if (up) {
                set_end(up->mo_End_I, f * up->mo_End_I.md_M_Seismic);
                joint.mo_Text_Column_Up.AppendFormat("%s柱I端 %s M= %.0lf x %.5lf = %.0lfkg-cm=%s\n", I10,
                                                     up_text.GetString(), up->mo_End_I.md_M_Seismic, f,
                                                     up->mo_End_I.md_M, moment_text(ctl, up->mo_End_I.md_M).GetString());
            }
            if (down) {
                set_end(down->mo_End_J, f * down->mo_End_J.md_M_Seismic);
                joint.mo_Text_Column_Down.AppendFormat(
                    "%s柱J端 %s M= %.0lf x %.5lf = %.0lfkg-cm=%s\n", I10, down_text.GetString(),
                    down->mo_End_J.md_M_Seismic, f, down->mo_End_J.md_M,
                    moment_text(ctl, down->mo_End_J.md_M).GetString());
            }
            return;
        }
        // g is the lower column's share. With a sum of 5,000,000 and g = 0.4 the lower column gets
        // 2,000,000 and the upper 3,000,000, so the two always add up to the beam sum. A column
        // standing alone takes the whole sum and g is not used.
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
            set_end(up->mo_End_I, sum);
            joint.mo_Text_Column_Up.AppendFormat("%s柱I端 %s之 M= %.0lf\n", I10, up_text.GetString(), sum);
        } else if (down) {
            set_end(down->mo_End_J, sum);
            joint.mo_Text_Column_Down.AppendFormat("%s柱J端 %s之 M= %.0lf\n", I10, down_text.GetString(), sum);
        }
        return;
    }
    // Only the upper column is calculated, since stage 4 needs its md_Ve alone. The lower column
    // is the upper one of the joint below and is handled from there.
    if (stage == 3) {
        if (site.column_up()) site.column_up()->Check_BCShear_calculate(this, ctl);
        return;
    }
    // Stage 4: the joint's shear against its strength.
    const double phi = ctl.column.fai_Vn, alpha = ctl.beam.factor_fy;
    // With no upper column, as at a roof, there is no column shear to subtract and Ve is 0.
    double ve = up ? up->md_Ve : 0.0;
    // The upper column's far end got its moment from the joint above, so md_Ve may be nonzero even
    // though this joint's share was zero. It is overridden to keep to the Ve = 0 announced in
    // stage 2.
    if (site.no_seismic && ve != 0.0) ve = 0.0;
    CString& text = joint.mo_Text_Check;
    const double vn = Check_BCShear_inq_Vn(site, &text, ctl);
    double t1 = 0.0, c2 = 0.0;
    const double fy_l = material_fy(site.beam_left()), fy_r = material_fy(site.beam_right());
    // The push direction decides which beam pulls with its top bars. Direction 1 takes T1 from the
    // left beam's top steel and C2 from the right beam's bottom steel; otherwise the sides swap. A
    // side without a beam adds nothing.
    if (ctl.ml_Direction_ID == 1) {
        if (le) {
            t1 = le->md_As_Top * fy_l * alpha;
            text.AppendFormat("%sT1= %.3lf x %.0lf * %.2lf = %.0lf\n", I5, le->md_As_Top, fy_l, alpha, t1);
        }
        if (re) {
            c2 = re->md_As_Btm * fy_r * alpha;
            text.AppendFormat("%sC2= %.3lf x %.0lf * %.2lf = %.0lf\n", I5, re->md_As_Btm, fy_r, alpha, c2);
        }
    } else {
        if (le) {
            c2 = le->md_As_Btm * fy_l * alpha;
            text.AppendFormat("%sC2= %.3lf x %.0lf * %.2lf = %.0lf\n", I5, le->md_As_Btm, fy_l, alpha, c2);
        }
        if (re) {
            t1 = re->md_As_Top * fy_r * alpha;
            text.AppendFormat("%sT1= %.3lf x %.0lf x %.2lf = %.0lf\n", I5, re->md_As_Top, fy_r, alpha, t1);
        }
    }
    if (site.no_seismic) text.AppendFormat("%s%s: 梁地震彎矩和為零, Ve = 0\n", I5, site_name(site).GetString());
    // Ve acts against the beam forces. Example: top steel 20 and bottom steel 12 with fy = 4200
    // and alpha = 1.25 give T1 = 105,000 and C2 = 63,000; with Ve = 30,000, Vu is 138,000.
    const double vu = t1 + c2 - ve;
    // This one result feeds the site's flag, the run's count and the sign and verdict in the text,
    // so the three cannot disagree.
    const bool ok = vorn::joint_shear::passes(phi, vn, vu);
    site.checked = 1;
    site.ok = ok ? 1 : 0;
    ctl.add_1_joint(ok ? 1 : 0, &joint);
    text.AppendFormat("%sVu= T1 +C2 -Ve = %.0lf + %.0lf - %.0lf = %.0lf kg", I5, t1, c2, ve, vu);
    text.AppendFormat("  %s %.2lf x %.0lf = %.0lf kg", ok ? " <" : ">", phi, vn, phi * vn);
    text.AppendFormat("%s  %s\n", I5, ok ? "OK" : "NG");
}

// Frame, story and column name, the lower column preferred as in Check_BCShear_inq_Vn; a missing
// story or column shows as "?".
CString CKT_Frame::site_name(const CKT_Frame_Joint_Site& site) {
    CString name;
    CKT_Column* column = site.column_down() ? site.column_down() : site.column_up();
    name.Format("%s %s %s", get_name().GetString(), site.story ? site.story->get_name().GetString() : "?",
                column ? column->get_name().GetString() : "?");
    return name;
}

// Runs the whole check for this frame: walks the joints of the floor range, prepares the member
// records, reads forces if the method needs them, then takes all joints through the four stages.
void CKT_Frame::Check_BCShear_calculate(CVORN_Ctl_Check_BCShear& ctl) {
    long top = 0, btm = 0;
    ctl.get_floor_range(top, btm);
    // Cleared first and set again on the last line, so a run stopped by an exception leaves it at
    // 0 and Check_BCShear_output prints nothing half done.
    mb_BCShear_Done = 0;
    Joints_walk(top, btm, mo_BCShear_Sites, &ctl);

    // The push axis: X for a frame line within 45 degrees of the X axis,
    // either way along it (a line drawn toward -X is still an X frame),
    // else Y.
    MKT_Vector3d u(1.0, 0.0, 0.0), w(0.0, -1.0, 0.0);
    get_UVW(&u, nullptr, &w);
    const long axis = std::fabs(u.x) >= std::fabs(u.y) ? 0 : 1;

    // Fresh records; the forces of this pass are read anew.
    std::set<CKT_Member_Line*> fresh;
    // A beam or column can belong to two neighbouring joints; the set lets each member's record be
    // prepared once.
    for (CKT_Frame_Joint_Site& site : mo_BCShear_Sites) {
        for (CKT_Beam* beam : {site.beam_left(), site.beam_right()})
            if (beam && fresh.insert(beam).second) beam->Check_BCShear_init_data(this)->mb_Forces_Read = 0;
        for (CKT_Column* column : {site.column_up(), site.column_down()}) {
            if (!column || !fresh.insert(column).second) continue;
            CVORN_Check_BCShear_Column* record = column->Check_BCShear_init_data(this);
            record->mb_Forces_Read = 0;
            MKT_Vector3d across = w * -1.0;
            column->get_bh(u, across, record->md_H, record->md_B);
        }
    }
    // The seismic moments enter only through the factor f of method 0, so the ratio method skips
    // this reading.
    if (ctl.column.method == 0)
        for (CKT_Frame_Joint_Site& site : mo_BCShear_Sites) {
            // The rim joints serve the range's top columns only: the columns
            // above them take no part.
            if (site.column_up() && !site.rim) site.column_up()->Check_BCShear_read_forces(this, axis, ctl);
            if (site.column_down()) site.column_down()->Check_BCShear_read_forces(this, axis, ctl);
            if (site.beam_left()) site.beam_left()->Check_BCShear_read_forces(this, axis, ctl);
            if (site.beam_right()) site.beam_right()->Check_BCShear_read_forces(this, axis, ctl);
        }
    // The stage loop must be the outer one. A column's two end moments come from two different
    // joints in stage 2, so stage 3 may start only after every joint has been through it.
    for (long stage = 1; stage <= 4; ++stage)
        for (CKT_Frame_Joint_Site& site : mo_BCShear_Sites) {
            // Rim joints share out their moments in stages 1 and 2, which gives the range's top
            // columns their J end; they are not checked themselves.
            if (stage >= 3 && site.rim) continue;
            Check_BCShear_stage(stage, site, ctl);
        }
    mb_BCShear_Done = 1;
}

// Appends the frame's section to the run's output; index counts from zero, so count 3 and index 1
// print as "Frame3-2". Nothing is written without a finished calculation or an output text.
void CKT_Frame::Check_BCShear_output(CVORN_Ctl_Check_BCShear& ctl, long count, long index) {
    if (!mb_BCShear_Done || !ctl.mp_Output) return;
    CString& out = *ctl.mp_Output;
    CString head;
    head.Format("Frame%ld-%ld, %s", count, index + 1, get_name().GetString());
    out.AppendFormat("\n%s:\n", head.GetString());
    out.AppendFormat("Frame方向: ( %.3lf, %.3lf )\n", mo_U.x, mo_U.y);
    long number = 0;
    for (CKT_Frame_Joint_Site& site : mo_BCShear_Sites) {
        if (site.rim) continue;
        // Rim joints are skipped before the number is raised, so the printed numbers run without
        // gaps. A joint without a beam still takes a number.
        out.AppendFormat("joint-%ld:\n", ++number);
        CVORN_Frame_Joint& joint = *site.joint;
        CKT_Beam* beam = site.beam_left() ? site.beam_left() : site.beam_right();
        if (!beam) {
            out.AppendFormat("%s: No beam at the joint\n", site_name(site).GetString());
            continue;
        }
        CKT_FloorFrame* beam_floor = beam->get_FloorFrame();
        // The floor comes from the beam's own floor frame; the site's story serves when the beam
        // has none.
        CKT_Floor* floor = beam_floor ? beam_floor->get_mpFloor() : site.story;
        out.AppendFormat("Frame:%s\n", get_name().GetString());
        out.AppendFormat("Floor:%s\n", floor ? floor->get_name().GetString() : "");
        out += CString(std::string(60, '=').c_str());
        out += "\n";
        CKT_Member_Line* members[6] = {site.column_up(), site.column_down(), joint.mp_Beam_L,
                                       joint.mp_Beam_R, joint.mp_Beam_U, joint.mp_Beam_D};
        const char* heads[6] = {"\n上柱: ", "\n下柱: ", "\n左梁: ", "\n右梁: ", "\n上梁: ", "\n下梁: "};
        for (int k = 0; k < 6; ++k) {
            out += heads[k];
            out.AppendFormat(" %s", member_text(members[k]).GetString());
        }
        out += "\n";
        out += "計算joint上柱Ve = ?\n";
        CVORN_Check_BCShear_Column* up =
            site.column_up() ? site.column_up()->Check_BCShear_get_data(this) : nullptr;
        // Finds the joint at the top of the upper column, the one that has it as lower column. Rim
        // joints are searched too: for the range's top columns they are where the upper end's
        // moment was worked out.
        const CKT_Frame_Joint_Site* above = nullptr;
        if (site.column_up())
            for (const CKT_Frame_Joint_Site& other : mo_BCShear_Sites)
                if (other.column_down() == site.column_up()) {
                    above = &other;
                    break;
                }
        // The column's Ve rests on both its ends, so the text goes from the joint above to this
        // joint and then to the column's own steps.
        if (up && above) {
            out += above->joint->mo_Text_Beams;
            out += above->joint->mo_Text_Column_Down;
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
}

// Ends the frame's part of the run; with the done flag cleared, a later Check_BCShear_output
// writes nothing until the check has been calculated again.
void CKT_Frame::Check_BCShear_free_data() {
    // The joint lists stay: the run's OK and NG lists point into copies the
    // building keeps, the sites go.
    mo_BCShear_Sites.clear();
    BCShear_free_data();
    mb_BCShear_Done = 0;
}
