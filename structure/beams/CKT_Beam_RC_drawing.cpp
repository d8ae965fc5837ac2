// The RC beam's rebar texts in the model views, the rebar of its drawn span,
// and the two hooks with which a beam elevation draws what frames into the
// beam: the sections of the beams crossing it and the columns standing on
// it.
#include <algorithm>
#include <cmath>

#include "CKT_Beam_RC.h"
#include "CKT_Column.h"
#include "CKT_Draw.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"
#include "CKT_Structure_DisplayOption.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "MKT_ReferencePlane.h"
#include "model_of.h"

namespace {

void show(CKT_String& text, const std::function<void(void*)>& callback) {
    if (callback)
        callback(&text);
    else
        text.disp_ele();
}

// A section's label: its top bars, its stirrups (or "." where the three
// sections are alike and this is not the middle one) and its bottom bars,
// one to a line.
CString beam_rebar_label(const CKT_Beam_Section_Rebar_Core& s, CKT_Beam_Section_Rebar_Core* own, bool stirrup) {
    CString top, bottom;
    s.inq_text_rebar_more("\n", "", 0, &top, nullptr, own);
    s.inq_text_rebar_more("\n", "", 0, nullptr, &bottom, own);
    CString out = top;
    if (stirrup)
        out.AppendFormat("\n%s\n", s.mo_Stirrup.inq_text().GetString());
    else
        out += "\n.\n";
    out += bottom;
    return out;
}

}  // namespace

// ---- rebar texts ------------------------------------------------------------------------------

void CKT_Beam_RC::disp_rebar(const std::function<void(void*)>& callback) {
    CKT_Frame* frame = get_frame();
    if (!frame) return;
    switch (CKT_Structure_DisplayOption::mn_Beam_Rebar_Type) {
        case 0: {
            std::vector<double> x = *get_Loc_array();
            if (inq_source() == SOURCE_UNION) {
                // Stations of two members meeting at a joint stand apart.
                for (size_t i = 1; i < x.size(); ++i)
                    if (std::fabs(x[i] - x[i - 1]) < 1.0) x[i] += 10.0;
            } else if (x.size() >= 2) {
                x[0] += 10.0;
                x[1] -= 10.0;
            }
            disp_rebar_by_section(x, mo_Extreme_Program, callback);
            return;
        }
        case 1: {
            const double L = inq_c2c_length();
            disp_rebar_by_section({0.166 * L, 0.5 * L, L - 0.166 * L}, mo_Extreme_Program_LMR, callback);
            return;
        }
        case 2:
            disp_rebar_by_section(*get_Loc_array(), mo_Extreme_Stations, callback);
            return;
        case 4:
            disp_rebar_DrawSpan(frame, callback);
            return;
        default:
            return;
    }
}

void CKT_Beam_RC::disp_rebar_DrawSpan(CKT_Frame* frame, const std::function<void(void*)>& callback) {
    // The bars of the first drawn span; before any drawing shows the beam,
    // the bars its design chose (its own record, in the order I to J). The
    // name line says which: a drawn span carries the bars of its whole
    // group, which may be more than the beam's own design.
    const CVORN_MemberRebar_BeamRC* shown = nullptr;
    bool reversed = false;
    const char* source = "設計";
    if (CKT_DrawSpan* span = get_DrawSpan_front()) {
        shown = &CKT_Drawing_Part::get().DrawSpan_rebar(*span);
        reversed = get_mbGroupReverse() != 0;
        source = "配筋圖";
    } else if (CVORN_MemberRebar_BeamRC* own = get_MemberRebar(); own && !own->is_empty()) {
        shown = own;
        reversed = !inq_FrameDirection();
    }
    if (!shown) return;
    // The cores in the beam's left, middle, right order.
    const CKT_Beam_Section_Rebar_Core* cores[3];
    for (int i = 0; i < 3; ++i) cores[i] = &shown->mo_Core[reversed ? 2 - i : i];
    const bool all_equal = cores[0]->is_equal(*cores[1], 0) && cores[0]->is_equal(*cores[2], 0);
    MKT_Vector3d u, v, w;
    frame->get_UVW(&u, &v, &w);
    // Up the frame's plane; in a plan, up the plan, so that the labels lie
    // in the story's plane and read as any plan text.
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    const MKT_Vector3d a = options && options->mb_Plan ? -w : v;
    MKT_Vector3d left, right;
    get_ends_LR(left, right);
    const MKT_Vector3d middle = (left + right) * 0.5;
    CKT_String& text = mo_String_Rebar;
    const double h = text.get_text_height();
    const MKT_Vector3d at[3] = {left + u * (2.0 * h), middle - a * (0.5 * h), right - u * (2.0 * h)};
    const long placement[3] = {2, 5, 8};
    text.set_father(this);
    for (int i = 0; i < 3; ++i) {
        CString out = beam_rebar_label(*cores[i], get_rebar_design_LMR(i), !all_equal || i == 1);
        if (i == 1) out.AppendFormat("\n%s %s", get_Display_Name()->get_string().GetString(), source);
        text.set_string(out);
        MKT_ReferencePlane plane;
        plane.set(at[i], u, a);
        text.set_plane(plane);
        text.set_placement(placement[i]);
        show(text, callback);
    }
}

void CKT_Beam_RC::disp_rebar_by_section(const std::vector<double>& positions,
                                        const std::vector<CKT_Beam_Section_Rebar_Extreme>& extremes,
                                        const std::function<void(void*)>& callback) {
    if (extremes.empty()) return;
    MKT_Vector3d I, J;
    get_ends_IJ(I, J);
    const double L = inq_c2c_length();
    if (!(L > 0.0)) return;
    // The texts read along the beam from its left end, each standing at its
    // station: the top steel above the beam's outline, the bottom steel and
    // the shear steel (and torsion, where the beam has any) below it, so
    // that they keep off the beam's name in the middle and off the beams
    // beside it.
    MKT_Vector3d along = inq_FrameDirection() ? J - I : I - J;
    along.z = 0.0;
    if (!along.unitize()) along = MKT_Vector3d::kXAxis;
    const MKT_Vector3d up = MKT_Vector3d::kZAxis.cross(along);
    const MKT_Vector3d e = (J - I) / L;
    CKT_String& text = mo_String_Rebar;
    const double h = text.get_text_height();
    double b = 0.0, depth = 0.0;
    get_bh(b, depth);
    const double clear = std::max(b, 0.0) / 2.0 + 0.3 * h;
    text.set_father(this);
    auto put = [&](const MKT_Vector3d& at, bool above, const CString& value) {
        MKT_ReferencePlane plane;
        plane.set(at + up * (above ? clear : -clear), along, up);
        text.set_plane(plane);
        text.set_placement(above ? 4 : 6);
        text.set_string(value);
        show(text, callback);
    };
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    if (options && options->mbBeam_Rebar_Title) {
        // The titles beyond the right end, in the rows of the values.
        MKT_Vector3d left, right;
        get_ends_LR(left, right);
        const MKT_Vector3d beyond = right + along * (3.0 * h);
        put(beyond, true, "Top");
        put(beyond, false, "Btm\nAv/s\nTor");
    }
    // A record beyond the positions has no place to stand: it is not shown.
    const size_t n = std::min(positions.size(), extremes.size());
    for (size_t k = 0; k < n; ++k) {
        const CKT_Beam_Section_Rebar_Extreme& r = extremes[k];
        const MKT_Vector3d at = I + e * positions[k];
        CString top, below;
        top.Format("%.2lf", r.md_Ast);
        below.Format("%.2lf\n%.3lf", r.md_Asb, r.md_Av_s);
        if (r.md_At_s > 0.0) below.AppendFormat("\n%.3lf", r.md_At_s);
        put(at, true, top);
        put(at, false, below);
    }
}

// ---- the drawn span's rebar -------------------------------------------------------------------

int CKT_Beam_RC::get_DrawSpan_data(CKT_DrawSpan& span) {
    CKT_Drawing_Part& part = CKT_Drawing_Part::get();
    part.DrawSpan_reset_rebar(span);
    std::vector<CKT_DrawSpan*> spans;
    get_DrawSpans_Exclusive(spans);
    CVORN_MemberRebar_BeamRC& rebar = part.DrawSpan_rebar(span);
    if (spans.empty()) {
        if (get_MemberRebar()) rebar.copy_rebar(*get_MemberRebar());
        if (!inq_FrameDirection()) rebar.reverse();
        return 1;
    }
    rebar.copy_rebar(part.DrawSpan_rebar(*spans.front()));
    if (!get_mpGroup())
        CVORN_Error::report("CKT_Beam_RC::get_DrawSpan_data", 887, "NGS");
    else if (get_mbGroupReverse())
        rebar.reverse();
    return 1;
}

void CKT_Beam_RC::inq_rebar_DrawSpan(double top[3], double bottom[3], double stir[3], CString topText[3],
                                     CString bottomText[3], CString stirText[3]) {
    for (int i = 0; i < 3; ++i) {
        top[i] = bottom[i] = stir[i] = 0.0;
        topText[i].Empty();
        bottomText[i].Empty();
        stirText[i].Empty();
    }
    CKT_DrawSpan* span = get_DrawSpan_front();
    if (!span) return;
    CVORN_MemberRebar_BeamRC& rebar = CKT_Drawing_Part::get().DrawSpan_rebar(*span);
    for (int i = 0; i < 3; ++i) {
        if (CKT_Beam_Section_Rebar_Core* own = get_rebar_design_LMR(i)) {
            top[i] = own->md_As_Top;
            bottom[i] = own->md_As_Bot;
            stir[i] = own->md_Avtt_s;
        }
        const CKT_Beam_Section_Rebar_Core& drawn = rebar.mo_Core[i];
        topText[i] = drawn.inq_text_rebar_summary(0, ",", "-");
        bottomText[i] = drawn.inq_text_rebar_summary(1, ",", "-");
        stirText[i] = drawn.mo_Stirrup.inq_text();
    }
}

// ---- elevation hooks --------------------------------------------------------------------------

void CKT_Beam_RC::draw_beam_section_along_girder(int cross, double x0, double y0, double scale, CKT_Draw* draw) {
    if (!draw || !(scale > 0.0)) return;
    MKT_Vector3d left, right;
    get_ends_LR(left, right);
    for (CKT_Joint* joint : get_middle_joints()) {
        if (!joint) continue;
        std::vector<CKT_Beam*> beams;
        joint->get_beams_IJ(beams);
        double f = -1.0, e = -1.0;
        for (CKT_Beam* beam : beams) {
            auto* rc = dynamic_cast<CKT_Beam_RC*>(beam);
            CKT_Frame_Section* section = rc ? rc->get_pFrame_Section() : nullptr;
            if (!section) continue;
            f = std::max(f, section->get_Width() / scale);
            e = std::max(e, section->get_Depth() / scale);
        }
        if (f < 0.0) continue;
        const double g = (left.distance(joint->get_point()) + x0) / scale;
        draw->push_rectx(cross, g - f / 2.0, y0 / scale - e, g + f / 2.0, y0 / scale);
    }
}

void CKT_Beam_RC::draw_Supported_Column_InBetween(int, double x0, double y0, double scale, CKT_Draw* draw) {
    if (!draw || !(scale > 0.0)) return;
    auto* building = model_of(this);
    const CKT_DrawBeams_Parameters* control = building ? CKT_Drawing_Part::get().beam_parameters(*building) : nullptr;
    static const CKT_DrawBeams_Parameters built_in;
    const CKT_DrawBeams_Parameters& parameters = control ? *control : built_in;
    const double X = parameters.md_Column_Extension;
    const double Ww = parameters.md_Cutting_Wave_W;
    const double Wh = parameters.md_Cutting_Wave_H;
    const double E = parameters.md_Cutting_Extension;
    MKT_Vector3d left, right;
    get_ends_LR(left, right);
    const double length = left.distance(right);
    if (!(length > 0.0)) return;
    const MKT_Vector3d d = (right - left) / length;
    for (CKT_Joint* joint : get_middle_joints()) {
        CKT_Column* column = joint ? joint->get_column_up() : nullptr;
        if (!column || joint->get_column_down()) continue;
        double f = 0.0;
        CKT_Frame_Section* section = column->get_pFrame_Section();
        if (auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(section)) {
            MKT_ReferencePlane top;
            column->cal_xoy(1.0, top);
            f = std::fabs((top.get_xaxis() * rect->get_Width() - top.get_yaxis() * rect->get_Depth()).dot(d));
        } else if (auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(section)) {
            f = 2.0 * circle->get_radius();
        }
        const double g = left.distance(joint->get_point()) / scale + x0;
        const double l = g - f / scale / 2.0;
        const double r = g + f / scale / 2.0;
        const double m = y0 / scale;
        const double o = X / scale + m;
        draw->push_seg(l, m, l, o);
        draw->push_seg(r, m, r, o);
        const double c = (l + r) / 2.0;
        draw->push_ply({{l - E, o}, {c - Ww / 2.0, o}, {c - Ww / 2.0, o + Wh}, {c + Ww / 2.0, o - Wh}, {c + Ww / 2.0, o},
                        {r + E, o}});
    }
}
