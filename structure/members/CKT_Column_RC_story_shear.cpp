// The RC column's part of the story-shear check: the plastic moment an end
// develops in the push, by its drawn section's nominal P-M curve (the ray
// from the gravity point along the seismic (M, P)) or by the largest design
// moment of the analysis forces; the worked details and plot of a named
// column; and the column's rows of the frame's report. Moments in kgf-cm,
// forces in kgf.
#include <algorithm>
#include <cmath>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CKT_Model.h"
#include "CVORN_Material_Properties.h"
#include "CKT_Point3d.h"
#include "CKT_Polyline.h"
#include "CRecords.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_UShear_Beam.h"
#include "CVORN_UShear_Column.h"
#include "CVORN_UShear_Notes.h"
#include "MKT_Vector2d.h"
#include "UShear_report_writer.h"
#include "check_report.h"
#include "column_in_frame.h"
#include "model_of.h"
#include "plane_geometry.h"

namespace {

using vorn::check_report::formatted;

// The plot of one end's intersection, scaled into the plane of the record
// library.
MKT_Vector3d plot_point(const MKT_Vector2d& p) { return MKT_Vector3d(p.x * 1e-6, p.y * 1e-6, 0.0); }

void add_plot(CKT_Column_RC& column, const CString& name, const MKT_Vector2d& start,
              const std::vector<MKT_Vector2d>& curve, const MKT_Vector2d* hit) {
    auto* building = model_of(column);
    if (!building) return;
    auto* plot = new CRecords<CRecord*>;
    plot->set_name(name);
    if (!building->add_record(plot)) {
        delete plot;
        return;
    }
    auto point = [&](const MKT_Vector2d& at, const char* label, float r, float g, float b) {
        auto* p = new CKT_Point3d(plot_point(at));
        p->set_name(label);
        p->set_point_size(5.0f);
        p->set_color(r, g, b);
        plot->add_record(p);
    };
    auto polyline = [&](const std::vector<MKT_Vector2d>& points, const char* label, float r, float g, float b) {
        std::vector<MKT_Vector3d> placed;
        for (const MKT_Vector2d& p : points) placed.push_back(plot_point(p));
        auto* line = new CKT_Polyline();
        line->init(2, placed);
        line->set_mmKnotDisplayable(0);
        line->set_name(label);
        line->set_color(r, g, b);
        plot->add_record(line);
    };
    point(start, "起點", 1.0f, 0.0f, 0.0f);
    polyline(curve, "PM-curve", 1.0f, 1.0f, 0.0f);
    if (hit) {
        polyline({start, *hit}, "延伸SE", 1.0f, 1.0f, 1.0f);
        point(*hit, "交點", 1.0f, 1.0f, 1.0f);
    }
}

CString rows_name(CKT_Member_Line& member) {
    CString name = member.get_Group_Name(",");
    return name.IsEmpty() ? member.get_name() : name;
}

}  // namespace

CString format_PM_point(const MKT_Vector2d& point) {
    return formatted("%10.2lf  %10.2lf", point.x / 100000.0, point.y / 1000.0);
}

int UShear_shoot_PM_curve(CVORN_Ctl_UShear& ctl, CVORN_UShear_Notes& notes, CKT_Column_RC& column,
                          const std::vector<MKT_Vector2d>& curve, CVORN_UShear_CEnd& end, double& moment,
                          double& factor, const CString* detail, CString& text) {
    MKT_Vector2d d(std::fabs(end.md_M_Seismic), -end.md_P_Seismic);
    const bool no_seismic = d.x * d.x + d.y * d.y < 1e-10;
    if (no_seismic) d = MKT_Vector2d(1.0, 0.0);
    const MKT_Vector2d s(std::fabs(end.cal_vertical_M(ctl)), -end.cal_vertical_P(ctl));
    MKT_Vector2d x(0.0, 0.0);
    const int found = shoot_polyline_1_pt(curve, s, d, x);
    if (found) {
        moment = x.x;
        factor = std::fabs(d.x) > std::fabs(d.y) ? (x.x - s.x) / d.x : (x.y - s.y) / d.y;
        end.md_Factor = factor;
        if (no_seismic) notes.mo_Warnings.push_back(formatted("%s: 柱端之地震力=0", column.who_am_I().GetString()));
    }
    if (detail) {
        add_plot(column, *detail, s, curve, found ? &x : nullptr);
        text += formatted("柱I端靜載重內力: (%10.2lf, %10.2lf) = (P_DL, P_LL) \n", end.md_P_Dead / 1000.0,
                          end.md_P_Live / 1000.0);
        text += formatted("柱I端活載重內力: (%10.2lf, %10.2lf) = (M_DL, M_LL) \n", end.md_M_Dead / 100000.0,
                          end.md_M_Live / 100000.0);
        text += formatted("起點資料: (%10.2lf, %10.2lf) = (M,P) = DEAD + 0.5 LIVE\n", s.x / 100000.0, s.y / 1000.0);
        text += formatted("射線方向: (%10.2lf, %10.2lf) = (M,P) = SEISMIC\n", d.x / 100000.0, d.y / 1000.0);
        text += formatted("交點資料: (%10.2lf, %10.2lf)\n", found ? x.x / 100000.0 : 0.0, found ? x.y / 1000.0 : 0.0);
        text += "   NO      Moment  Axial-Force\n";
        text += "-----  ----------  -----------\n";
        for (size_t k = 0; k < curve.size(); ++k)
            text += formatted("%5ld %s\n", static_cast<long>(k + 1), format_PM_point(curve[k]).GetString());
        text += "\n";
    }
    return found;
}

int CKT_Column_RC::UShear_drawing_ready(CVORN_Ctl_UShear& ctl, CKT_DrawColumns*& drawing) {
    CKT_Frame_Section* section = get_pFrame_Section();
    if (!dynamic_cast<CKT_Frame_Section_Rectangle*>(section) && !dynamic_cast<CKT_Frame_Section_Circle*>(section))
        throw formatted("%s: error, non rectangle or circle section", who_am_I().GetString());
    Column_Axes axes;
    CString bad;
    if (!column_axes_of(*this, axes, &bad)) throw bad;
    drawing = plot_slot() ? plot_slot() : get_plot();
    if (!drawing) {
        if (!ctl.mb_Allowed_Member_With_Empty_RebarData)
            throw formatted("柱配筋圖中,查無資料=%s", who_am_I().GetString());
        return 0;
    }
    if (!CKT_Drawing_Part::get().DrawColumns_ready_bars(*drawing)) {
        if (!ctl.mb_Allowed_Member_With_Empty_RebarData)
            throw formatted("無配筋資料,無法計算塑性彎矩, %s", who_am_I().GetString());
        return 0;
    }
    return 1;
}

void CKT_Column_RC::UShear_calculate(CKT_Frame* frame, MKT_Vector3d& dir1, MKT_Vector3d& dir2, CVORN_Ctl_UShear& ctl,
                                     CVORN_UShear_Notes& notes, double* bottom, double* top, CString* detail) {
    const long method = ctl.mo_Column_MP_Method.get_value();
    if (method == 0)
        UShear_calculate_by_1_PM_curve(frame, dir1, dir2, ctl, notes, bottom, top, detail);
    else if (method == 1)
        UShear_calculate_by_2_Design(frame, dir1, dir2, ctl, notes, bottom, top, detail);
}

void CKT_Column_RC::UShear_calculate_by_1_PM_curve(CKT_Frame* frame, MKT_Vector3d&, MKT_Vector3d& dir2,
                                                   CVORN_Ctl_UShear& ctl, CVORN_UShear_Notes& notes, double* bottom,
                                                   double* top, CString* detail) {
    CKT_DrawColumns* drawing = nullptr;
    if (!UShear_drawing_ready(ctl, drawing)) return;
    CVORN_UShear_Column* record = UShear_get_data(frame);
    if (!record) return;
    CKT_Material* material = get_pFrame_Section()->get_pMaterial();
    const double fc = material ? material->get_fc() : 0.0, fy = material ? material->get_fy() : 0.0;
    // The column's axes in the frame's plane (column_in_frame.h): the curve
    // of its drawn bars bending in that plane.
    const Column_In_Frame in = column_in_frame(*this, dir2);

    // One curve per column and angle in a run.
    const CVORN_Ctl_UShear::PM_Curve_Key key{this, std::llround(in.alpha() * 1e9)};
    auto cached = ctl.mo_PM_Curves.find(key);
    if (cached == ctl.mo_PM_Curves.end()) {
        std::vector<MKT_Vector2d> built;
        CKT_Floor* at = get_floor_ancestor();
        const double cover =
            at ? at->get_Material_Properties().get(CVORN_Material_Properties::COVER_COLUMN) : 4.0;
        column_frame_PM_curve(*this, *drawing, in, fc, fy, cover, ctl.ml_NP_PM_Curve, built);
        ++ctl.ml_PM_Curves_Built;
        cached = ctl.mo_PM_Curves.emplace(key, std::move(built)).first;
    }
    const std::vector<MKT_Vector2d>& curve = cached->second;
    CKT_Floor* story = get_floor_ancestor();
    bool failed = false;
    if (bottom) {
        CString text;
        if (detail) {
            text += formatted("計算例:從柱之P-M curve求柱I端塑性彎矩 (np=%ld)\n", ctl.ml_NP_PM_Curve);
            text += "演算法:以1.x DL+.5 x LL 為起點，以地震力之(M,P)seismic為方向,\n";
            text += "       計算該射線與柱之P-M curve之交點,得交點處之彎矩\n";
            text += CString(std::string(60, '-').c_str()) + "\n";
            text += formatted("構架: %s\n", frame ? frame->get_name().GetString() : "");
            text += formatted("樓層: %s\n", story ? story->get_name().GetString() : "");
            text += formatted("柱名: %s\n", rows_name(*this).GetString());
            text += formatted("fc' fy=  %.0lf %.0lf  kg/cm2\n", fc, fy);
        }
        double moment = 0.0, factor = 0.0;
        if (UShear_shoot_PM_curve(ctl, notes, *this, curve, record->mo_End_I, moment, factor, detail, text))
            *bottom = std::fabs(moment * ctl.md_Column_MP_Factor);
        else {
            *bottom = 0.0;
            failed = true;
        }
        if (detail) text += formatted("故柱I端塑性彎矩 Mcp= %s t-m\n", ctl.convert_M(*bottom).GetString());
        notes.mo_Detail += text;
    }
    if (top) {
        CString text;
        double moment = 0.0, factor = 0.0;
        if (UShear_shoot_PM_curve(ctl, notes, *this, curve, record->mo_End_J, moment, factor, nullptr, text))
            *top = std::fabs(moment * ctl.md_Column_MP_Factor);
        else {
            *top = 0.0;
            failed = true;
        }
    }
    if (failed) throw formatted("計算塑性彎矩失敗,%s", who_am_I().GetString());
}

void CKT_Column_RC::UShear_calculate_by_2_Design(CKT_Frame*, MKT_Vector3d&, MKT_Vector3d& dir2,
                                                 CVORN_Ctl_UShear& ctl, CVORN_UShear_Notes& notes, double* bottom,
                                                 double* top, CString* detail) {
    CKT_DrawColumns* drawing = nullptr;
    if (!UShear_drawing_ready(ctl, drawing)) return;
    const long direction = ctl.get_direction();
    const long axis = direction == 1 || direction == 3 ? 1 : 0;
    const long load = ctl.mo_Seismic_Loads[axis].ml_Load;
    const long positive = direction == 0 || direction == 1 ? 1 : 0;
    // The moment of the section plane the frame bends (column_in_frame.h):
    // M3 (which 0) for the 1-2 plane, M2 for the 1-3 plane.
    const long which = column_in_frame(*this, dir2).plane() == Column_Axes::PLANE_12 ? 0 : 1;
    if (bottom) {
        *bottom = std::fabs(inq_combination_force_max_M3M2(which, load, positive, 0) * ctl.md_Column_MP_Factor);
        if (detail) notes.mo_Detail += formatted("故柱I端塑性彎矩 Mcp= %s t-m\n", ctl.convert_M(*bottom).GetString());
    }
    if (top) {
        const long last = std::max(0L, get_Loc_count() - 1);
        *top = std::fabs(inq_combination_force_max_M3M2(which, load, positive, last) * ctl.md_Column_MP_Factor);
    }
}

void CKT_Column_RC::UShear_output_LBeam_RBeam(CKT_Beam* left, CKT_Beam* right, CKT_Frame* frame, MKT_Vector3d& dir1,
                                              MKT_Vector3d& dir2, CVORN_Ctl_UShear& ctl) {
    if (!ctl.mp_File) return;
    CVORN_UShear_Column* record = UShear_get_data(frame);
    CKT_Floor* story = get_floor_ancestor();
    struct Side {
        CKT_Beam_RC* beam = nullptr;
        CString name;
        double b = 0.0, h = 0.0;
        CVORN_UShear_BEnd* end = nullptr;
    } sides[2];
    CKT_Beam* beams[2] = {left, right};
    for (int k = 0; k < 2; ++k) {
        auto* beam = dynamic_cast<CKT_Beam_RC*>(beams[k]);
        if (!beam) continue;
        sides[k].beam = beam;
        sides[k].name = rows_name(*beam) + (beam->is_reverse(dir2) ? "-" : "+");
        beam->UShear_get_1_end(k == 0 ? 1 : 0, frame, dir1, dir2, sides[k].b, sides[k].h, sides[k].end);
    }
    CString line = formatted("%10s %10s", story ? story->get_name().GetString() : "", rows_name(*this).GetString());
    for (const Side& side : sides)
        line += side.end ? formatted(" %10s %4.0lf %4.0lf %6.2lf", side.name.GetString(), side.b, side.h,
                                     side.end->md_Ast)
                         : CString(std::string(28, ' ').c_str());
    for (const Side& side : sides)
        line += formatted(" %10s", side.end ? ctl.convert_M(side.end->md_Mp).GetString() : "0.00");
    if (ctl.ml_Algorithm == 0 && record)
        line += formatted(" %10s %10.5lf", ctl.convert_M(record->mo_End_J.md_Beam_M).GetString(),
                          record->mo_End_J.md_Beam_Ratio);
    UShear_write_string(ctl.mp_File, 0, line);
    line = std::string(37, ' ').c_str();
    line += sides[0].end ? formatted(" %4.0lf %6.2lf", sides[0].end->md_D, sides[0].end->md_Asb)
                         : CString(std::string(12, ' ').c_str());
    line += std::string(16, ' ').c_str();
    line += sides[1].end ? formatted(" %4.0lf %6.2lf", sides[1].end->md_D, sides[1].end->md_Asb)
                         : CString(std::string(12, ' ').c_str());
    UShear_write_string(ctl.mp_File, 0, line);
}

void CKT_Column_RC::UShear_output2(CKT_Frame* frame, CVORN_Ctl_UShear& ctl, double* total) {
    if (!ctl.mp_File) return;
    CKT_DrawColumns* drawing = plot_slot() ? plot_slot() : get_plot();
    CVORN_UShear_Column* record = UShear_get_data(frame);
    if (!drawing || !record) {
        // The story name or blanks the frame wrote end their line here.
        UShear_write_string(ctl.mp_File, 0, "");
        return;
    }
    CString name = get_Group_Name().IsEmpty() ? CString() : get_Group_Name();
    name += formatted(",%s", get_name().GetString());
    CKT_Drawing_Part& part = CKT_Drawing_Part::get();
    const double top = record->mo_End_J.md_M, bottom = record->mo_End_I.md_M;
    CString line = formatted(" %10s %10s %6.1f %s", name.GetString(), part.DrawColumns_dimension(*drawing, "x").GetString(),
                             part.DrawColumns_rebars_area(*drawing), ctl.convert_M(top).GetString());
    line += get_endj_UShear_Plastic_Hinge() || record->mo_End_J.ml_Govern == 2 ? "√ " : "   ";
    UShear_write_string(ctl.mp_File, 0, line);
    const double length = inq_net_length();
    line = formatted("%10s ", ctl.convert_M(bottom).GetString());
    line += get_endi_UShear_Plastic_Hinge() || record->mo_End_I.ml_Govern == 2 ? "√ " : "   ";
    line += ctl.convert_V(length > 0.0 ? (std::fabs(top) + std::fabs(bottom)) / length : 0.0);
    if (total) line += formatted(" %s", ctl.convert_V(*total).GetString());
    UShear_write_string(ctl.mp_File, 40, line);
}
