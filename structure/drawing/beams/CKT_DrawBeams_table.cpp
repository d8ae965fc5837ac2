// The table format of a beam drawing: the texts of its span rows in the
// beam table of its sheet. The sheet draws the grid and the headings; the
// drawings of the sheet take the rows one after another in list order.
#include <strings.h>

#include <vector>

#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Model.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_section_texts.h"

namespace {

// Layer kind of every text of the table format.
constexpr long kTableSpanText = 26;

}  // namespace

void CKT_DrawBeams_Layout::drawing_boundary_TableMOLP() {
    CKT_Model* building = m_drawing.get_building();
    CKT_DrawCtl_Beam* control = building ? building->get_DrawCtl_Beam() : nullptr;
    auto* sheet = static_cast<CKT_DrawSheet_Beam*>(m_drawing.get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Beam)));
    // Off a sheet there is no table to write into.
    if (!control || !sheet) return;
    const CKT_DrawBeams_Parameters& p = control->get_Parameters();
    const double u = beam_section_texts::unit_factor(control->get_unit().to_std(1.0));

    std::vector<double> xs, ys;
    sheet->TableMOLP_cal_grid(xs, ys);
    if (xs.size() != 18) return;

    // The rows before this drawing's: the spans of the drawings before it.
    std::vector<CKT_DrawBeams*> drawings;
    sheet->get_DrawBeams(drawings);
    long first_row = 3;
    for (CKT_DrawBeams* d : drawings) {
        if (d == &m_drawing) break;
        first_row += d->get_DrawSpans_Count();
    }

    // The grid is in sheet coordinates, the drawing's primitives from its
    // starting point.
    const double ox = m_drawing.get_starting_point().x, oy = m_drawing.get_starting_point().y;
    auto text = [this, ox, oy](double x, double y, const CString& s) {
        m_drawing.push_text(x - ox, y - oy, s.GetString());
    };
    auto mid_x = [&xs](size_t k) { return (xs[k] + xs[k + 1]) / 2.0; };

    m_drawing.push_attribute(kTableSpanText);
    const char* sep = p.mo_Rebar_Connecting_Str.GetString();
    for (long t = 0; t < m_drawing.get_DrawSpans_Count(); ++t) {
        const size_t row = static_cast<size_t>(first_row + t);
        // A row the grid has no room for (the sheet's list changed since)
        // is left out.
        if (row + 1 >= ys.size()) break;
        CKT_DrawSpan* span = m_drawing.get_DrawSpan(t);
        const double y = (ys[row] + ys[row + 1]) / 2.0;
        m_drawing.push_mark_record(span);

        text(mid_x(1), y, span->get_draw_name(0));
        double b = 0.0, h = 0.0;
        span->get_dimension(b, h);
        CString s;
        s.Format("%.0lf", b * u + 0.00001);
        text(mid_x(2), y, s);
        s.Format("%.0lf", h * u + 0.00001);
        text(mid_x(3), y, s);
        text(mid_x(4), y, span->TableMOLP_inq_beam_type());

        for (int face = 0; face < 2; ++face) {
            for (int zone = 0; zone < 3; ++zone) {
                const size_t col = static_cast<size_t>(5 + 3 * face + zone);
                const double part = (xs[col + 1] - xs[col]) / 3.0;
                for (int layer = 0; layer < 3; ++layer) {
                    CString bars;
                    span->get_rebar(face, layer, zone, sep, bars);
                    if (strcasecmp(bars.GetString(), "0") == 0) continue;
                    const double left = xs[col] + layer * part;
                    text(left + part / 2.0, y, bars);
                    if (layer > 0) text(left, y, "+");
                }
            }
        }

        const CVORN_MemberRebar_BeamRC& rebar = span->get_rebar();
        if (rebar.ml_Torsion_Num > 0 && rebar.ml_Torsion_Size >= 0)
            text(mid_x(11), y,
                 beam_section_texts::side_bars(rebar.ml_Torsion_Num, rebar.ml_Torsion_Size, sep,
                                               p.ml_Torsion_Rebar_Text_Type));

        bool first_set = true;
        for (int zone = 0; zone < 3; ++zone) {
            const CVORN_Stirrup& st = rebar.mo_Core[zone].mo_Stirrup;
            if (st.is_empty()) continue;
            if (first_set) {
                first_set = false;
                if (st.ml_Num < 2)
                    s.Format("%s", REBAR_NAME(st.ml_Size).GetString());
                else
                    s.Format("%ld%s%s", st.ml_Num, sep, REBAR_NAME(st.ml_Size).GetString());
                text(mid_x(12), y, s);
                s.Format("%ld", 2L);
                text(mid_x(13), y, s);
            }
            s.Format("%.0lf", st.md_Spacing * u + 0.00001);
            text(mid_x(static_cast<size_t>(14 + zone)), y, s);
        }
        m_drawing.push_mark_record(nullptr);
    }
}
