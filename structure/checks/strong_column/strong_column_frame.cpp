// The frame's part of the strong-column/weak-beam check: its joints story
// by story, the columns' nominal moments from their drawn P-M curves in the
// frame's plane, the beams' nominal moments from their drawn end cores, and
// the joint table of the report. A frame that cannot be rated throws a text
// naming the member and appends nothing: the building's run goes on with
// the next frame.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "CKT_Beam_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Frame_joints.h"
#include "CKT_Frame_Section.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"
#include "CKT_Material.h"
#include "CTALM_Ctl_Check_sColumn_wBeam.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_Force.h"
#include "CVORN_Material_Properties.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "beam_end_moments.h"
#include "check_report.h"
#include "column_in_frame.h"
#include "strong_column.h"

namespace vorn::strong_column {

// Walks the curve segment by segment and interpolates M at p. Between (40, 50) and (30, 0) a p of
// 25 gives 40 - 10 x 0.5 = 35. A curve that passes p on both sides yields several moments, of
// which the largest is kept.
bool moment_at_axial(const std::vector<MKT_Vector2d>& curve, double p, double& m) {
    m = 0.0;
    bool found = false;
    for (size_t k = 0; k + 1 < curve.size(); ++k) {
        const MKT_Vector2d& a = curve[k];
        const MKT_Vector2d& b = curve[k + 1];
        const double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
        // Both ends are included, so a p lying exactly on a curve point is found, if need be by
        // both segments that meet there.
        if (p < lo || p > hi) continue;
        double at = 0.0;
        // A segment of nearly constant P would divide by almost zero; its larger end moment is
        // taken instead.
        if (hi - lo < 1e-9)
            at = std::max(a.x, b.x);
        else
            at = a.x + (b.x - a.x) * (p - a.y) / (b.y - a.y);
        // The first crossing is taken whatever its sign; without the found test a negative moment
        // would lose against the starting 0.
        if (!found || at > m) m = at;
        found = true;
    }
    if (!found) m = 0.0;
    return found;
}

// Column moments of 60 and 50 against beam moments of 40 and 45 give 110 against 1.2 x 85 = 102:
// ratio 1.078, ok. A missing beam is passed in as 0.
Rating rate(double mnc_below, double mnc_above, double mnb_left, double mnb_right) {
    Rating r;
    r.sum_Mnc = mnc_below + mnc_above;
    r.sum_Mnb = mnb_left + mnb_right;
    r.demand = 1.2 * r.sum_Mnb;
    r.ratio = r.demand > 0.0 ? r.sum_Mnc / r.demand : 0.0;
    // Compares the sums, not the ratio: with no beam moment the ratio is set to 0, yet the joint
    // passes.
    r.ok = r.sum_Mnc >= r.demand;
    return r;
}

// Replaces the contents of out with the joints of the frame's walk, in the order of the walk.
// Column and beam pointers may be null and are sorted out by check_frame.
void frame_joints(CKT_Frame& frame, long first, long last, std::vector<Joint>& out) {
    out.clear();
    std::vector<CKT_Frame_Joint_Site> sites;
    frame.Joints_walk(first, last, sites);
    for (const CKT_Frame_Joint_Site& site : sites) {
        if (site.rim) continue;
        Joint joint;
        joint.story = site.story;
        joint.below = site.column_down();
        joint.above = site.column_up();
        joint.left = site.beam_left();
        joint.right = site.beam_right();
        out.push_back(joint);
    }
}

}  // namespace vorn::strong_column

namespace {

using vorn::check_report::formatted;
using vorn::strong_column::Run;

// Used for printing alone; the calculation stays in kgf-cm. 2,500,000 kgf-cm prints as 25 t-m.
double t_m(double kgf_cm) { return kgf_cm / 100000.0; }
double tonnes(double kgf) { return kgf / 1000.0; }

// Searches upward from the member for its floor; a member outside one gets an empty story name.
CString story_name(CKT_Member& member) {
    auto* story = dynamic_cast<CKT_Floor*>(member.get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    return story ? story->get_name() : CString();
}

CString member_label(CKT_Member_Line& member) { return story_name(member) + " " + member.get_name(); }

// One column end at the joint.
struct Column_End {
    CString bars;    // "60x80 16-#8 4-#6"
    CString combo;   // the governing combination
    // The opposite sign of CVORN_Force, whose md_P is negative in compression, to agree with the
    // curve.
    double P = 0.0;  // its axial force, compression positive
    double Mnc = 0.0;
    // False when the governing axial force lies outside the curve; Mnc is then 0 and the report
    // line says so.
    bool on_curve = true;
};

// One P-M curve per column and angle in a frame's pass.
using Curves = std::map<std::pair<const CKT_Column*, long long>, std::vector<MKT_Vector2d>>;

// Finds the least nominal moment of one column end over the seismic combinations of the axis. It
// first makes sure of section, axes, material and drawing, then takes the curve from the frame's
// cache or builds it, then reads the forces. What is lacking is thrown as a text, which
// check_frame turns into an unrated joint.
Column_End column_end(const Run& run, Curves& curves, const CTALM_Ctl_Check_sColumn_wBeam& ctl, CKT_Frame& frame,
                      CKT_Column& column, bool top, long axis) {
    const CString who = column.who_am_I();
    auto* rc = dynamic_cast<CKT_Column_RC*>(&column);
    if (!rc) throw formatted("NG: %s, 非RC柱", who.GetString());
    CKT_Frame_Section* section = rc->get_pFrame_Section();
    if (!dynamic_cast<CKT_Frame_Section_Rectangle*>(section) && !dynamic_cast<CKT_Frame_Section_Circle*>(section))
        throw formatted("NG: %s, 非矩形或圓形斷面", who.GetString());
    Column_Axes axes;
    CString bad;
    if (!column_axes_of(*rc, axes, &bad)) throw bad;
    CKT_Material* material = section->get_pMaterial();
    const double fc = material ? material->get_fc() : 0.0, fy = material ? material->get_fy() : 0.0;
    // Written as a negated test so that a NaN strength is refused along with zero and negative
    // ones.
    if (!(fc > 0.0) || !(fy > 0.0)) throw formatted("NG: %s, 斷面材料強度不明", who.GetString());
    CKT_Drawing_Part& part = CKT_Drawing_Part::get();
    // The building's run holds the member -> drawing lookup open.
    CKT_DrawColumns* drawing = rc->search_DrawColumns();
    if (!drawing) throw formatted("NG: %s, 無柱配筋圖", who.GetString());
    if (!part.DrawColumns_ready_bars(*drawing)) throw formatted("NG: %s, 柱配筋圖無配筋", who.GetString());

    Column_End out;
    out.bars = formatted("%s %s", part.DrawColumns_dimension(*drawing, "x").GetString(),
                         part.DrawColumns_rebars_text(*drawing).GetString());

    // The column's axes in the frame's plane (column_in_frame.h): the
    // curve of its drawn bars bending in that plane.
    MKT_Vector3d along(1.0, 0.0, 0.0);
    frame.get_UVW(&along, nullptr, nullptr);
    const Column_In_Frame in = column_in_frame(*rc, along);
    // The angle is rounded to a whole number of 1e-9 steps, 0.5 becoming 500000000, because a raw
    // double as map key could miss on rounding noise. A column serving as the lower one at its top
    // joint and the upper one at its bottom joint then shares one curve.
    const std::pair<const CKT_Column*, long long> key{&column, std::llround(in.alpha() * 1e9)};
    auto cached = curves.find(key);
    if (cached == curves.end()) {
        std::vector<MKT_Vector2d> curve;
        auto* story = dynamic_cast<CKT_Floor*>(rc->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        // A column without a floor above it in the model tree has no material properties to ask,
        // so a cover of 4.0 is used.
        const double cover =
            story ? story->get_Material_Properties().get(CVORN_Material_Properties::COVER_COLUMN) : 4.0;
        // The fy factor goes into the curve itself, while the moment reduction factor is applied
        // after the lookup below; applying it here too would count it twice. At least 10 curve
        // points are asked for, even if the capacity setting is lower.
        column_frame_PM_curve(*rc, *drawing, in, fc, fy * ctl.column.factor_fy, cover,
                              std::max<long>(CVORN_Capacity_Control::get_control().ml_Curve_Points, 10), curve);
        cached = curves.emplace(key, std::move(curve)).first;
    }
    const std::vector<MKT_Vector2d>& curve = cached->second;
    // A curve that came out too short stays in the cache, so the column's other joint is refused
    // without building it again.
    if (curve.size() < 2) throw formatted("NG: %s, 無P-M曲線", who.GetString());

    long count = 0;
    CString why;
    if (!rc->read_forces(count, why) || rc->get_Loc_count() < 1) throw formatted("NG: %s, 無柱內力", who.GetString());
    // Stations run from the bottom of the column to its top: the last one is the joint at the top
    // end, 0 the one at the bottom end.
    const long station = top ? rc->get_Loc_count() - 1 : 0;
    bool first = true;
    for (size_t k = 0; k < run.combos[axis].size(); ++k) {
        CVORN_Force force;
        rc->cal_combination_force(run.file, run.combos[axis][k], station, force);
        // Turns compression positive: an md_P of -120000 is looked up at 120000.
        const double p = -force.md_P;
        double m = 0.0;
        const bool on = vorn::strong_column::moment_at_axial(curve, p, m);
        m *= ctl.column.fai_Mu;
        // The least moment governs, and on a tie the earlier combination stays: 50, 42, 42 reports
        // the second. An axial force off the curve counts as moment 0 and so normally governs. The
        // first flag is needed because Mnc starts at 0, which no positive moment would undercut.
        if (first || m < out.Mnc) {
            out.Mnc = m;
            out.P = p;
            out.combo = run.combo_names[axis][k];
            out.on_curve = on;
            first = false;
        }
    }
    return out;
}

// One beam end at the joint: the drawn core next to it (0 the span's left
// core, 2 its right one along the frame) with its top or bottom bars in
// tension.
struct Beam_End {
    CString name;
    // Area of the bars on the side in tension, top or bottom as top_pulls says.
    double As_Pull = 0.0;
    double Mnb = 0.0;
    bool top_pulls = false;
};

// Gives the nominal moment of one drawn end core with the chosen side in tension, using the beam's
// reduction and fy factors. A beam that is not RC is refused with a text, like the columns.
Beam_End beam_end(const CTALM_Ctl_Check_sColumn_wBeam& ctl, CKT_Beam& beam, int core, bool top_pulls) {
    auto* rc = dynamic_cast<CKT_Beam_RC*>(&beam);
    if (!rc) throw formatted("NG: %s, 非RC梁", beam.who_am_I().GetString());
    CVORN_MemberRebar_BeamRC* drawn = vorn::beam_ends::drawn_rebar(*rc, false);
    const vorn::beam_ends::Section section = vorn::beam_ends::section_of(*rc);
    const double* cover = rc->get_cover_TBLR();
    // core_moment is told whether the bottom bars pull, hence the negation of top_pulls.
    const vorn::beam_ends::Core_Moment m =
        vorn::beam_ends::core_moment(drawn->mo_Core[core], !top_pulls, section.b, section.h, cover[0], cover[1],
                                     *section.material, ctl.beam.fai_Mu, ctl.beam.factor_fy);
    Beam_End out;
    out.name = member_label(beam);
    out.top_pulls = top_pulls;
    out.As_Pull = top_pulls ? m.As_Top : m.As_Bot;
    // Slab bars help just when the top is in tension: a moment of 30 with a factor of 1.1 becomes
    // 33 there and stays 30 with the bottom in tension.
    out.Mnb = m.Mp * (top_pulls ? ctl.beam.md_T_Shape_Effect : 1.0);
    return out;
}

CString column_line(const char* role, CKT_Column& column, const Column_End& end) {
    return formatted("  %s %-12s %-22s %-10s P=%10.2lf t  Mnc=%10.3lf t-m%s\n", role,
                     member_label(column).GetString(), end.bars.GetString(), end.combo.GetString(), tonnes(end.P),
                     t_m(end.Mnc), end.on_curve ? "" : "  (P超出P-M曲線)");
}

// A null end means that the frame has no beam on that side, and is printed as such.
CString beam_text(const char* side, const Beam_End* end) {
    if (!end) return formatted("%s: 無", side);
    return formatted("%s %s %s As=%6.2lf Mnb=%9.3lf t-m", side, end->name.GetString(),
                     end->top_pulls ? "上層筋受拉" : "下層筋受拉", end->As_Pull, t_m(end->Mnb));
}

}  // namespace

// Sorts out joints that are listed without rating, then rates the others in both senses switched
// on. Results go to part alone, not to the run, the settings or the columns' marks, because frames
// are checked side by side; keep_frame carries them over.
void vorn::strong_column::check_frame(CKT_Frame& frame, const CTALM_Ctl_Check_sColumn_wBeam& ctl, const Run& run,
                                      Frame_Part& part) {
    MKT_Vector3d u(1.0, 0.0, 0.0);
    frame.get_UVW(&u, nullptr, nullptr);
    // The larger component of the frame's direction picks the axis: (0.6, 0.8) goes to Y, and a
    // frame at exactly 45 degrees to X.
    const long axis = std::fabs(u.x) >= std::fabs(u.y) ? 0 : 1;
    const char* axis_name = axis == 0 ? "X" : "Y";
    // Thrown before part is touched, so the caller finds it empty. It also guarantees column_end
    // at least one combination to look at.
    if (run.combos[axis].empty()) throw formatted("NG: %s向無地震力組合", axis_name);

    std::vector<vorn::strong_column::Joint> joints;
    vorn::strong_column::frame_joints(frame, run.first_story, run.last_story, joints);

    // A joint is worked out whole before anything of it is kept.
    CString& text = part.text;
    text = formatted("\n構架 %s (%s向, 地震力 %s)\n", frame.get_name().GetString(), axis_name,
                     run.load_names[axis].GetString());
    text += CString(std::string(78, '-').c_str()) + "\n";
    CString first_reason;
    Curves curves;
    const char* const sense_names[2] = {"+", "-"};
    for (const vorn::strong_column::Joint& joint : joints) {
        // Names the joint by its lower column, or by the upper one where no column stands below.
        CKT_Column* named = joint.below ? joint.below : joint.above;
        const CString label = formatted("%s %s", joint.story ? joint.story->get_name().GetString() : "",
                                        named ? named->get_name().GetString() : "");
        if (!joint.below) {
            text += formatted("接頭 %s: 無下柱, 不檢核\n", label.GetString());
            ++part.no_beam;
            continue;
        }
        // Tested before the beams, so a roof joint without beams is counted as roof, not under
        // no_beam.
        if (!joint.above) {
            text += formatted("接頭 %s: 屋頂接頭(無上柱), 不檢核\n", label.GetString());
            ++part.roof;
            continue;
        }
        if (!joint.left && !joint.right) {
            text += formatted("接頭 %s: 構架內無梁, 不檢核\n", label.GetString());
            ++part.no_beam;
            continue;
        }
        // A joint whose members lack what the rule needs gets no verdict:
        // it is listed with the reason, the frame's other joints are rated,
        // and the frame is reported NG at its end.
        CString block;
        // Counts for this joint alone. A beam can throw in the second sense after the first was
        // rated, and the part's totals must not then contain half a joint.
        long joint_rated[2] = {0, 0}, joint_ng[2] = {0, 0};
        std::vector<CString> joint_ng_list;
        try {
            // The lower column meets the joint with its top end, the upper one with its bottom
            // end. The moments do not depend on the sense, so they are found once, before the
            // loop.
            const Column_End below = column_end(run, curves, ctl, frame, *joint.below, true, axis);
            const Column_End above = column_end(run, curves, ctl, frame, *joint.above, false, axis);
            block += formatted("接頭 %s\n", label.GetString());
            block += column_line("下柱", *joint.below, below);
            block += column_line("上柱", *joint.above, above);
            for (int sense = 0; sense < 2; ++sense) {
                if (!ctl.mo_Frame_Dirs[sense]) continue;
                // "+": the left beam's end pulls its top bars, the right beam's
                // its bottom bars; "-" the reverse.
                Beam_End left, right;
                // The left beam reaches the joint with its right core, 2, and the right beam with
                // its left core, 0. In either sense one beam pulls at the top and the other at the
                // bottom.
                if (joint.left) left = beam_end(ctl, *joint.left, 2, sense == 0);
                if (joint.right) right = beam_end(ctl, *joint.right, 0, sense == 1);
                const vorn::strong_column::Rating r = vorn::strong_column::rate(below.Mnc, above.Mnc, joint.left ? left.Mnb : 0.0,
                                                              joint.right ? right.Mnb : 0.0);
                block += formatted("  (%s) %s; %s\n", sense_names[sense],
                                  beam_text("左梁", joint.left ? &left : nullptr).GetString(),
                                  beam_text("右梁", joint.right ? &right : nullptr).GetString());
                block += formatted("      ΣMnc=%10.3lf t-m  1.2ΣMnb=%10.3lf t-m  ΣMnc/1.2ΣMnb=%7.3lf  %s\n",
                                  t_m(r.sum_Mnc), t_m(r.demand), r.ratio, r.ok ? "OK" : "NG");
                ++joint_rated[sense];
                if (!r.ok) {
                    ++joint_ng[sense];
                    joint_ng_list.push_back(formatted("%s %s (%s)", frame.get_name().GetString(), label.GetString(),
                                                sense_names[sense]));
                }
            }
        } catch (const CString& why) {
            text += formatted("接頭 %s: NG, %s, 不檢核\n", label.GetString(), why.GetString());
            // The count is raised for each such joint, but the reason is taken when it was still
            // 0, so the first one is kept.
            if (part.unrated++ == 0) first_reason = why;
            continue;
        }
        text += block;
        for (int sense = 0; sense < 2; ++sense) {
            part.rated[sense] += joint_rated[sense];
            part.ng[sense] += joint_ng[sense];
        }
        // A joint failing in both senses gives two list entries but one pair of marks.
        if (!joint_ng_list.empty()) {
            part.ng_list.insert(part.ng_list.end(), joint_ng_list.begin(), joint_ng_list.end());
            part.marks.emplace_back(joint.below, 1);
            part.marks.emplace_back(joint.above, 0);
        }
    }
    if (part.unrated > 0) part.failure = formatted("%ld 接頭無法檢核, %s", part.unrated, first_reason.GetString());
}

// Adds a frame's part to the run and sets the marks on the columns. It writes to the run, the
// columns and the settings, so calls must not overlap, and their order is the order of the tables
// in the report. part.failure is not carried over; the caller has to read it from the part.
void vorn::strong_column::keep_frame(Frame_Part& part, Run& run, CTALM_Ctl_Check_sColumn_wBeam& ctl) {
    run.text += part.text;
    for (int sense = 0; sense < 2; ++sense) {
        run.rated[sense] += part.rated[sense];
        run.ng[sense] += part.ng[sense];
    }
    run.roof += part.roof;
    run.no_beam += part.no_beam;
    run.unrated += part.unrated;
    run.ng_list.insert(run.ng_list.end(), part.ng_list.begin(), part.ng_list.end());
    for (const auto& [column, end] : part.marks) {
        if (end == 0)
            column->set_endi_Mark_Ductile_NG(1);
        else
            column->set_endj_Mark_Ductile_NG(1);
        // The set holds a column end once, even when two crossing frames both mark it, so that the
        // check can later take back its own marks.
        ctl.mo_Marked.emplace(column, end);
    }
}
