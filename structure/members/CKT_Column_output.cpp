// The column's texts: the force report and the exchange listing.
#include "CKT_Circle.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Model.h"
#include "MKT_ReferencePlane.h"
#include "model_of.h"

namespace {

const char* kDashLine =
    "       -----------------------------------------------------------------------------------\n";

// Forces in tf and tf·m for the report (model units kgf and kgf·cm).
struct ReportForce {
    double P, V2, V3, T, M2, M3;
    explicit ReportForce(const CVORN_Force& f)
        : P(f.md_P / 1000.0), V2(f.md_V2 / 1000.0), V3(f.md_V3 / 1000.0), T(f.md_T / 100000.0),
          M2(f.md_M2 / 100000.0), M3(f.md_M3 / 100000.0) {}
};

// One station row of either layout; `moments_only` is the bottom station of
// a two-station column in the analysis program's layout.
void append_row(CString& out, long layout, double location, const CVORN_Force& force, bool moments_only) {
    const ReportForce f(force);
    const double loc = location / 100.0;
    if (layout == 1) {
        out.AppendFormat("%7.3f %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f\n", loc, f.P, f.V2, f.V3, f.T, f.M2, f.M3);
    } else if (moments_only) {
        out.AppendFormat("%9.3f %10.3f %10s %10.3f\n", loc, f.M3, " ", f.M2);
    } else {
        out.AppendFormat("%9.3f %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f\n", loc, f.M3, f.V2, f.M2, f.V3, f.P, f.T);
    }
}

void append_name(CString& out, long layout, const CString& name, long stations) {
    if (layout == 1)
        out.AppendFormat("%17s", name.GetString());
    else
        out.AppendFormat(" %8s      ", name.GetString());
    if (stations == 0) out += "\n";
}

// The indent of the rows after a load's first row.
void append_row_indent(CString& out, long layout) {
    if (layout == 1)
        out.AppendFormat("%17s", " ");
    else
        out.AppendFormat("%9s      ", " ");
}

}  // namespace

int CKT_Column::output_forces(CString& out, int basic, int combinations, int, long layout) {
    CString id;
    auto* story = static_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    id.Format("%s, %s", story ? story->get_name().GetString() : "", get_name().GetString());
    out += "unit= ton-m\n";
    out.AppendFormat("begin of column = %s  %s\n", id.GetString(), CString('*', 84).GetString());

    auto* building = model_of(this);
    CKT_Database_Channel* channel = building ? building->get_database_channel() : nullptr;
    CString folder = channel ? channel->get_filepath() : CString();
    // The folder is kept with or without its separator.
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/' && folder[folder.GetLength() - 1] != '\\') folder += "/";
    std::vector<CKT_ForceFile*>& files = inq_ForceFiles();
    const long stations = get_Loc_count();
    const std::vector<double>& locs = *get_Loc_array();
    const CVORN_Force zero;

    for (size_t k = 0; k < files.size(); ++k) {
        CKT_ForceFile* file = files[k];
        const long file_index = static_cast<long>(k);
        std::vector<long> on, off;
        file->get_LoadingCombination_EQs2(on, off);
        if (k > 0) out += "\n";
        out.AppendFormat("       ForceFile-%d = %s%s\n", static_cast<int>(k + 1), folder.GetString(),
                         file->get_filename().GetString());
        out.AppendFormat("       Combo Load  = %3lu (不含關閉數%lu)\n", static_cast<unsigned long>(on.size()),
                         static_cast<unsigned long>(off.size()));
        out.AppendFormat("       Basic Load  = %3ld\n", file->get_basic_load_count());
        out.AppendFormat("       Locations   = %3ld\n", stations);

        if (basic) {
            if (layout == 1) {
                out += "       unit: ton-m\n";
                out += "       Basic-Load    Loc          P         V2         V3          T         M2         M3\n";
            } else {
                out += "       Basic-Load     unit: ton-m\n";
                out += "      COL         OUTPUT      MAJOR      MAJOR      MINOR      MINOR      AXIAL  TORSIONAL\n";
                out += "       ID          POINT     MOMENT      SHEAR     MOMENT      SHEAR      FORCE     MOMENT\n";
            }
            out += kDashLine;
            const std::vector<CString>& loads = file->get_moLoadNames_Basic();
            for (size_t b = 0; b < loads.size(); ++b) {
                append_name(out, layout, loads[b], stations);
                for (long s = stations - 1; s >= 0; --s) {
                    if (s != stations - 1) append_row_indent(out, layout);
                    const CVORN_Force* force = get_basic_force(file_index, static_cast<long>(b), s);
                    append_row(out, layout, locs[static_cast<size_t>(s)], force ? *force : zero,
                               stations == 2 && s == 0);
                }
            }
        }

        if (combinations) {
            out += "\n";
            if (layout == 1) {
                out += "       Combo-Load    Loc          P         V2         V3          T         M2         M3\n";
            } else {
                out += "      Combo-Load:\n";
                out += "      COL          OUTPUT      MAJOR      MAJOR      MINOR      MINOR      AXIAL  TORSIONAL\n";
                out += "       ID           POINT     MOMENT      SHEAR     MOMENT      SHEAR      FORCE     MOMENT\n";
            }
            out += kDashLine;
            for (long n : on) {
                append_name(out, layout, file->get_moLoadNames_Combination(n), stations);
                for (long s = stations - 1; s >= 0; --s) {
                    if (s != stations - 1) append_row_indent(out, layout);
                    CVORN_Force force;
                    try {
                        cal_combination_force(file_index, n, s, force);
                    } catch (const CString& message) {
                        // A combination that cannot be computed says so in its place.
                        out.AppendFormat("%s\n", message.GetString());
                        break;
                    }
                    append_row(out, layout, locs[static_cast<size_t>(s)], force, false);
                }
            }
        }
    }
    out.AppendFormat("end of column = %s\n", id.GetString());
    return 1;
}

void CKT_Column::list_outline(CString& out, int rotate) {
    CKT_Frame_Section* section = get_pFrame_Section();
    MKT_ReferencePlane plane;
    CKT_Curve* outline = nullptr;
    CKT_Polyline rectangle;
    CKT_Circle circle;
    CKT_Polyline other;
    if (auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(section)) {
        rectangle.init_rect0(rect->get_Width(), rect->get_Depth());
        if (rotate) plane.rotate(get_rotate_degree(), MKT_Vector3d::kZAxis);
        if (get_endi() && get_endj()) plane.set_origin(get_end_IJ(0));
        outline = &rectangle;
    } else if (auto* round = dynamic_cast<CKT_Frame_Section_Circle*>(section)) {
        circle.init(MKT_Vector3d::kOrigin, round->get_radius());
        cal_xoy(0.0, plane);
        outline = &circle;
    } else {
        // The outline at the top, brought back into the column's local plane.
        MKT_ReferencePlane top;
        cal_xoy(1.0, top);
        std::vector<MKT_Vector3d> points = mo_Curve_2D.inq_data();
        for (MKT_Vector3d& p : points) p = top.inverse_map_pt(p);
        other.init(3, points);
        other.set_name(mo_Curve_2D.get_name());
        cal_xoy(0.0, plane);
        outline = &other;
    }
    plane.list_2_string(out, "plane.2D=", "%.6lf");
    out.AppendFormat("length=%.3lf;\n", inq_c2c_length());
    out += "SectionCurve=\n";
    out += "{";
    outline->list_2_string(out);
    out += "};\n";
}

void CKT_Column::list_2_string(CString& out) {
    auto* story = static_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    out.AppendFormat("class=%s;\n", GetRuntimeClass()->m_lpszClassName);
    out.AppendFormat("name=%s;\n", get_name().GetString());
    out.AppendFormat("floor.top=%s;\n", story ? story->get_name().GetString() : "");
    list_outline(out, 0);
}

void CKT_Column::list_2_string_by_groupname(CString& out) {
    auto* story = static_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    out += "class=CKT_Column;\n";
    out.AppendFormat("name=%s;\n", get_GroupName_or_name().GetString());
    out.AppendFormat("floor.top=%s;\n", story ? story->get_name().GetString() : "");
    list_outline(out, 1);
}
