/*
 * Reads column sections with their forces from text, chooses main bars for them and writes input
 * and results back as text. read fills the sections; design then solves each force separately and
 * ends with design_layout, which looks for one bar arrangement that carries all the forces
 * together. mo_Forces, mo_Loads and, after a design, mo_Results run parallel by index, so a force
 * and its kind must be added together. The text gives the axial force with the opposite sign to
 * md_P, and Column_Axes converts between Mux, Muy and the stored moments.
 */
#include "CSection_Col.h"

#include <cmath>

#include "CVORN_RebarTableCtl.h"
#include "column_axes.h"
#include "string_helpers.h"

namespace {

constexpr const char* kSection = "Design_Column";

bool to_number(const CString& text, double& value) { return text_to_double(text.str(), value); }

}  // namespace

// Writes the section in the field order read expects: a comment line, "=name", eight fields, then
// one line per force. read does not recognise comment lines, so they must be removed before the
// text goes back in. fc, fy and the forces are rounded to whole numbers, so fractions do not
// survive the round trip.
void CSection_Col::to_string(CString& out, const char* comment) const {
    const char* mark = comment ? comment : "//";
    if (ml_Shape == SHAPE_CIRC) {
        out.AppendFormat("%s fc, fy, circ, D, hoop|spiral, cover, bar, hoop bar\n", mark);
        out.AppendFormat("=%s\n%.0lf, %.0lf, circ, %g, %s, %g, %s, %s\n", mo_Name.GetString(), md_fc, md_fy, md_b,
                         ml_Hoop == 1 ? "spiral" : "hoop", md_Cover, REBAR_NAME(ml_Bar).GetString(),
                         REBAR_NAME(ml_Hoop_Bar).GetString());
    } else {
        out.AppendFormat("%s fc, fy, rect, b, h, cover, bar, hoop bar\n", mark);
        out.AppendFormat("=%s\n%.0lf, %.0lf, rect, %g, %g, %g, %s, %s\n", mo_Name.GetString(), md_fc, md_fy, md_b,
                         md_h, md_Cover, REBAR_NAME(ml_Bar).GetString(), REBAR_NAME(ml_Hoop_Bar).GetString());
    }
    // Pu is printed as -md_P, undoing the sign change made in read: a stored -50000 is written as
    // 50000.
    for (size_t k = 0; k < mo_Forces.size(); ++k)
        out.AppendFormat("%s, %.0lf, %.0lf, %.0lf\n", mo_Loads[k] == LOAD_DUCTILE ? "ductile" : "combo",
                         Column_Axes::Mux(mo_Forces[k]), Column_Axes::Muy(mo_Forces[k]), -mo_Forces[k].md_P);
}

void CSection_Col::to_string_output(CString& out) const {
    if (ml_Shape == SHAPE_CIRC)
        out.AppendFormat("%s: fc'=%.0lf fy=%.0lf circ D=%g %s cover=%g bar=%s hoop=%s\n", mo_Name.GetString(), md_fc,
                         md_fy, md_b, ml_Hoop == 1 ? "spiral" : "hoop", md_Cover, REBAR_NAME(ml_Bar).GetString(),
                         REBAR_NAME(ml_Hoop_Bar).GetString());
    else
        out.AppendFormat("%s: fc'=%.0lf fy=%.0lf rect b=%g h=%g cover=%g bar=%s hoop=%s\n", mo_Name.GetString(),
                         md_fc, md_fy, md_b, md_h, md_Cover, REBAR_NAME(ml_Bar).GetString(),
                         REBAR_NAME(ml_Hoop_Bar).GetString());
    for (size_t k = 0; k < mo_Forces.size(); ++k) {
        out.AppendFormat("  %-7s %12.0lf %12.0lf %10.0lf  ", mo_Loads[k] == LOAD_DUCTILE ? "ductile" : "combo",
                         Column_Axes::Mux(mo_Forces[k]), Column_Axes::Muy(mo_Forces[k]), -mo_Forces[k].md_P);
        // Forces without a result, because design has not run or they were added after it, are
        // reported as not designed instead of indexing past mo_Results.
        if (k >= mo_Results.size()) {
            out += "NG: 未設計\n";
            continue;
        }
        const Result& r = mo_Results[k];
        if (!r.status) {
            out.AppendFormat("%s\n", r.message.GetString());
            continue;
        }
        out.AppendFormat("bars=%ld-%s ", r.design.count, REBAR_NAME(ml_Bar).GetString());
        if (ml_Shape == SHAPE_RECT) out.AppendFormat("nx=%ld ny=%ld ", r.design.nx, r.design.ny);
        out.AppendFormat("As=%.2lf ratio=%.3f\n", r.design.As, r.design.ratio);
    }
    // Without results design_layout has found nothing to report, so no layout line is written.
    if (mo_Results.empty()) return;
    if (!mo_Layout.status) {
        out.AppendFormat("  柱配筋: %s\n", mo_Layout.message.GetString());
        return;
    }
    out.AppendFormat("  柱配筋: bars=%ld-%s ", mo_Layout.design.count, REBAR_NAME(ml_Bar).GetString());
    if (ml_Shape == SHAPE_RECT) out.AppendFormat("nx=%ld ny=%ld ", mo_Layout.design.nx, mo_Layout.design.ny);
    out.AppendFormat("As=%.2lf ratio=%.3f (各載重)", mo_Layout.design.As, mo_Layout.design.ratio);
    // A positive ml_Layout_First means the starting layout failed and bars were added; its count
    // and ratio are shown beside the final ones.
    if (ml_Layout_First > 0)
        out.AppendFormat(", 原配置 %ld 支 ratio=%.3f > 1", ml_Layout_First, md_Layout_First_Ratio);
    out += "\n";
}

// Designs every force on its own, replacing earlier results, then seeks the common layout. The bar
// ids must already be valid in the rebar table, which read checks.
void CSection_Col::design() {
    CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    mo_Results.assign(mo_Forces.size(), Result());
    const double area = REBAR_AREA(ml_Bar), db = REBAR_DIAMETER(ml_Bar), dt = REBAR_DIAMETER(ml_Hoop_Bar);
    for (size_t k = 0; k < mo_Forces.size(); ++k) {
        Result& r = mo_Results[k];
        const int ductile = mo_Loads[k] == LOAD_DUCTILE;
        try {
            if (ml_Shape == SHAPE_RECT)
                control.RECT_design_major_rebar1(md_fc, md_fy, md_Es, md_ecu, md_b, md_h, area, db, dt, md_Cover,
                                                 mo_Forces[k], ductile, r.design);
            else
                control.CIRC_design_major_rebar1(md_fc, md_fy, md_Es, md_ecu, md_b, ml_Hoop, area, db, dt,
                                                 md_Cover, mo_Forces[k], ductile, r.design);
            r.status = 1;
        } catch (const CString& text) {
            // The call may have filled part of the design before throwing, so it is reset. The
            // loop goes on to the other forces, but one failed force is enough for design_layout
            // to give up.
            r.design = CVORN_Column_Design();
            r.status = 0;
            r.message = text;
        }
    }
    design_layout();
}

// Starts from the largest bar count any single force needed and adds bars until the ratio over all
// forces is at most 1. It stops with a message when no further bars fit or the steel ratio would
// pass md_Ratio_End. It must run after the per-force results are filled.
void CSection_Col::design_layout() {
    mo_Layout = Result();
    ml_Layout_First = 0;
    md_Layout_First_Ratio = 0.0;
    const Result* start = nullptr;
    for (const Result& r : mo_Results) {
        if (!r.status) {
            mo_Layout.message = "NG: 有載重未能設計";
            return;
        }
        // On equal counts the earlier force's arrangement is kept. The largest count can still
        // fail another force: 12 bars may be nx=5, ny=3 or nx=3, ny=5, which differ in strength
        // about the two axes.
        if (!start || r.design.count > start->design.count) start = &r;
    }
    if (!start) return;
    CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    const double area = REBAR_AREA(ml_Bar), db = REBAR_DIAMETER(ml_Bar), dt = REBAR_DIAMETER(ml_Hoop_Bar);
    const bool rect = ml_Shape == SHAPE_RECT;
    const double ag = rect ? md_b * md_h : 3.14159265358979323846 * md_b * md_b / 4.0;
    CVORN_Column_Design d = start->design;
    try {
        for (;;) {
            long governing = -1;
            const double ratio =
                rect ? control.layout_ratio_RECT(md_fc, md_fy, md_Es, md_ecu, md_b, md_h, area, db, dt, md_Cover, d.nx,
                                                 d.ny, mo_Forces, governing, &mo_Loads)
                     : control.layout_ratio_CIRC(md_fc, md_fy, md_Es, md_ecu, md_b, ml_Hoop, area, db, dt, md_Cover,
                                                 d.count, mo_Forces, governing, &mo_Loads);
            // The small tolerance keeps rounding from adding bars to a layout that is exactly at
            // its limit.
            if (ratio <= 1.0 + 1e-9) {
                // d still holds the ratio and steel from one force's design, so both are replaced
                // by those of the common layout.
                d.ratio = ratio;
                d.As = static_cast<double>(d.count) * area;
                mo_Layout.design = d;
                mo_Layout.status = 1;
                return;
            }
            // Zero marks that no layout has failed yet, so only the first failure is recorded, not
            // the later trials.
            if (ml_Layout_First == 0) {
                ml_Layout_First = d.count;
                md_Layout_First_Ratio = ratio;
            }
            // The next layout with more bars.
            long n = d.count + 1;
            bool more = false;
            if (rect) {
                // Cover, hoop and half a main bar on both sides, so b - f is the distance between
                // the centres of the outermost bars. With cover 4, dt 1 and db 2, f is 12 and a 60
                // wide section leaves 48.
                const double f = 2.0 * (md_Cover + dt + 0.5 * db);
                more = CVORN_Capacity_Control::arrange_RECT(md_b - f, md_h - f, db, std::fabs(md_b - md_h) < 1e-9, n,
                                                            d.nx, d.ny);
                // The four corner bars belong to two edges each and are subtracted once. The total
                // is always even, so a request for 13 may come back as nx=5, ny=4, which is 14;
                // the limit below must use this real count.
                n = 2 * d.nx + 2 * d.ny - 4;
            } else {
                const double f = 2.0 * (md_Cover + dt + 0.5 * db);
                more = n <= CVORN_Capacity_Control::max_bars_CIRC(md_b - f, db);
            }
            // Tested before d.count is updated, so the message names the last layout actually
            // checked together with its ratio. The limit is on gross area: 16 bars of 5 cm² in 60
            // x 60 give 80 / 3600 = 0.022.
            if (!more || static_cast<double>(n) * area / ag > control.md_Ratio_End + 1e-12) {
                mo_Layout.message.Format("NG: 主筋配置檢核不足: %ld 支 強度比 %.3lf > 1, 無法再增加主筋", d.count,
                                         ratio);
                return;
            }
            d.count = n;
        }
    } catch (const CString& text) {
        mo_Layout.message = text;
    }
}

// Appends the sections to out until the lines end or one has no fields. On an error it returns
// false with the reason; sections completed before it stay in out.
bool CSection_Col::read(const std::vector<CString>& lines, std::vector<CSection_Col>& out, CString& error) {
    size_t i = 0;
    while (i < lines.size()) {
        // A line without any field ends the data.
        std::vector<CString> any;
        if (string_2_tokens(lines[i], any, " ,\t") == 0) break;
        std::vector<CString> parts;
        string_2_tokens(lines[i], parts, "=", 1);
        if (parts.size() != 2) {
            error.Format("%s: read name, i=%ld", kSection, 0L);
            return false;
        }
        // Es and ecu are not part of the text, so they keep the values a new CSection_Col has.
        CSection_Col col;
        col.mo_Name = parts[1];
        col.mo_Name.Trim();
        if (++i >= lines.size()) {
            error.Format("%s: read name, =%ld", kSection, 0L);
            return false;
        }
        std::vector<CString> f;
        string_2_tokens(lines[i], f, " ,\t");
        // Both shapes have eight fields: field 4 is h for a rectangle and the hoop kind for a
        // circle, so cover, bar and hoop bar are at 5 to 7 for either.
        if (f.size() != 8) {
            error.Format("%s: read name, =%ld", kSection, 0L);
            return false;
        }
        // Points into col.mo_Name, so it may be used only until col is moved into out.
        const char* name = col.mo_Name.GetString();
        auto number = [&](size_t k, const char* what, double& v) {
            if (to_number(f[k], v) && v > 0.0) return true;
            error.Format("%s: %s = \"%s\", 須為正數", name, what, f[k].GetString());
            return false;
        };
        if (!number(0, "fc", col.md_fc) || !number(1, "fy", col.md_fy)) return false;
        CString shape = f[2];
        if (shape.CompareNoCase("rect") == 0) {
            col.ml_Shape = SHAPE_RECT;
            if (!number(3, "b", col.md_b) || !number(4, "h", col.md_h)) return false;
        } else if (shape.CompareNoCase("circ") == 0) {
            col.ml_Shape = SHAPE_CIRC;
            // The diameter is kept in md_b; md_h is not read for a circle.
            if (!number(3, "D", col.md_b)) return false;
            col.ml_Hoop = f[4].CompareNoCase("hoop") == 0 ? 0 : 1;
        } else {
            error.Format("%s: 斷面 = \"%s\", 須為 rect 或 circ", name, shape.GetString());
            return false;
        }
        if (!to_number(f[5], col.md_Cover) || col.md_Cover < 0.0) {
            error.Format("%s: cover = \"%s\", 須為不小於 0 之數", name, f[5].GetString());
            return false;
        }
        col.ml_Bar = REBAR_ID(f[6]);
        col.ml_Hoop_Bar = REBAR_ID(f[7]);
        if (col.ml_Bar < 0 || col.ml_Hoop_Bar < 0) {
            error.Format("%s: 鋼筋 \"%s\" 不在鋼筋表中", name, (col.ml_Bar < 0 ? f[6] : f[7]).GetString());
            return false;
        }
        // These calls are made only for the CString they throw; their values are dropped. A cover
        // the section cannot take is thus reported while reading, before any design.
        try {
            const double db = REBAR_DIAMETER(col.ml_Bar), dt = REBAR_DIAMETER(col.ml_Hoop_Bar);
            double gx, gy, ratio;
            if (col.ml_Shape == SHAPE_RECT)
                CVORN_Capacity_Control::key_RECT(col.md_b, col.md_h, db, dt, col.md_Cover, gx, gy, ratio);
            else
                CVORN_Capacity_Control::key_CIRC(col.md_b, db, dt, col.md_Cover);
        } catch (const CString& text) {
            error.Format("%s: cover: %s", name, text.GetString());
            return false;
        }
        ++i;
        // A line with "=" or "name" belongs to the next section and is left for the outer loop. A
        // section without forces is accepted.
        while (i < lines.size() && lines[i].Find("name") < 0 && lines[i].Find('=') < 0) {
            std::vector<CString> v;
            string_2_tokens(lines[i], v, " ,\t");
            // An empty line closes this section and the whole data, so lines after it are not
            // read.
            if (v.empty()) {
                out.push_back(std::move(col));
                return true;
            }
            if (v.size() != 4) {
                error.Format("read forces %ld", static_cast<long>(col.mo_Forces.size()));
                return false;
            }
            int kind;
            if (v[0].CompareNoCase("combo") == 0) kind = LOAD_COMBO;
            else if (v[0].CompareNoCase("ductile") == 0) kind = LOAD_DUCTILE;
            else {
                error.Format("%s: 載重種類 \"%s\", 須為 combo 或 ductile", name, v[0].GetString());
                return false;
            }
            double mux, muy, pu;
            // The conversions run left to right and stop at the first that fails, so a null what
            // also guarantees that all three numbers are set. For "combo, 100, x, 50" it is "Muy".
            const char* what = !to_number(v[1], mux) ? "Mux" : !to_number(v[2], muy) ? "Muy"
                                                       : !to_number(v[3], pu)  ? "Pu"
                                                                               : nullptr;
            if (what) {
                error.Format("%s: 第 %ld 組載重 %s 不是數值", name, static_cast<long>(col.mo_Forces.size()) + 1, what);
                return false;
            }
            CVORN_Force force;
            force.ml_Type = 1;
            force.ml_Loc = -1;
            force.md_P = -pu;
            force.md_M2 = Column_Axes::M2_of(mux, muy);
            force.md_M3 = Column_Axes::M3_of(mux, muy);
            col.mo_Forces.push_back(force);
            col.mo_Loads.push_back(kind);
            ++i;
        }
        out.push_back(std::move(col));
    }
    return true;
}
