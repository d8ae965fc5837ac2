// The circular drawn column in its table cell, and its bundle picking.
#include <algorithm>
#include <cmath>

#include "CKT_DrawColumns_CIRC.h"
#include "CKT_DrawColumns_Parameters.h"
#include "CKT_DrawColumns_RECT_drawing.h"
#include "CKT_DrawColumns_RECT_texts.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CMatrix.h"
#include "CVORN_RebarTableCtl.h"
#include "text_codec.h"

namespace {

// Entity kinds of the column drawing controller's table.
constexpr long kSection = 3, kStirrupLine = 4, kStirrupBC = 10, kDimension = 13, kRebarPoint = 14;
// Clear depth from the concrete face to the outside of the hoop. The hoop circle adds half the
// hoop bar to it, so D = 60 with a 1.27 bar gives a radius of 30 - (0.635 + 4) = 25.365.
constexpr double kHoopCover = 4.0;

double text_length(const CString& text) { return static_cast<double>(vorn::display_width(text.GetString())); }

// The diameter for the size text: one decimal when its fraction is a half.
CString diameter_text(double value) {
    // Only a fraction within 0.01 of a half gets a decimal: 60.5 prints as 60.5, while 60.3 prints
    // as 60 and 60.7 as 61.
    const double fraction = value - std::floor(value);
    CString text;
    text.Format(std::fabs(fraction - 0.5) <= 0.01 ? "∮ %.1lf" : "∮ %.0lf", value);
    return text;
}

// The cell the drawing stands in: its table's, else one of its own.
Column_Cell cell_of(const CKT_DrawColumns& drawing, const CKT_DrawColumns_Parameters& p, const CKT_DrawCtl_Column* ctl,
                    double d) {
    // The locator may be unset or may decline by returning false; both cases fall back to a
    // stand-alone D by D cell. Drawing and picking both come through here, so they agree on the
    // cell.
    Column_Cell cell;
    if (column_cell_locator() && column_cell_locator()(drawing, cell)) return cell;
    return column_cell_alone(d, d, p.table_sizes(ctl));
}

// The section's centre in the drawing's own coordinates (from the drawing's
// starting point, the cell's lower left corner).
MKT_Vector2d section_centre(const Column_Cell& c, const CKT_DrawColumns_Parameters& p, double D) {
    // Position 1 hangs the circle from the top edge y[1]: an indent of 10 and D = 60 put the
    // centre 40 below that edge. Other values centre it between y[1] and y[2]. Subtracting y[0]
    // makes the result relative to the starting point that update_drawing sets.
    const double y0 = c.y[0];
    return MKT_Vector2d((c.x1 - c.x0) / 2.0, p.ml_Section_Position == 1
                                                 ? c.y[1] - p.md_Section_Position_Y_Indent - D / 2.0 - y0
                                                 : (c.y[1] + c.y[2]) / 2.0 - y0);
}

}  // namespace

// Rebuilds the whole picture from the current data, row by row down the cell: section, bar text,
// bars, hoop, three hoop texts, size. It returns 1 even when a column without a diameter gets a
// note instead of a picture.
int CKT_DrawColumns_CIRC::update_drawing() {
    CKT_DrawCtl_Column* ctl = inq_controller();
    const CKT_DrawColumns_Parameters& p = parameters_of(ctl);
    cal_bundle_position(p.md_Rebar_Hoop_Clear_Distance);
    empty();
    if (ctl) set_entity_attributes(&ctl->get_array_entity_attribute());
    const double D = mf_Diameter;
    // Written as a negated comparison so that a NaN diameter is turned away together with zero and
    // negative ones.
    if (!(D > 0.0)) {
        CString note;
        note.Format("柱線 %s: 斷面尺寸為零, 不繪製", get_name().GetString());
        add_note(note);
        return 1;
    }
    // Factor from model lengths to the controller's unit, for printed values only; the geometry is
    // never scaled by it. If one unit is 0.1 in standard length, u is 10 and a diameter of 60
    // prints as 600. A conversion of zero or less leaves the factor at 1.
    double u = 1.0;
    CString unit_name = "cm";
    if (ctl) {
        const double to_std = ctl->get_unit().to_std(1.0);
        u = to_std > 0.0 ? 1.0 / to_std : 1.0;
        unit_name = ctl->get_unit().get_name();
    }
    const Column_Cell c = cell_of(*this, p, ctl, D);
    const double x0 = c.x0, y0 = c.y[0];
    // Coordinates pushed from here on are relative to this point, which is why y0 is taken off
    // each row position. create_all_bundles adds the point back.
    set_starting_point(x0, y0);
    const MKT_Vector2d centre = section_centre(c, p, D);
    const double cx = centre.x, cy = centre.y;

    push_attribute(kSection);
    push_circle(0, cx, cy, D / 2.0);

    draw_bar_texts(ctl, p, cx, (c.y[2] + c.y[3]) / 2.0 - y0);

    // The two free strips of the section row, each as lower then upper edge: from the row's bottom
    // to the circle, and from the circle to the row's top.
    const double below[2] = {c.y[2] - y0, cy - D / 2.0}, above[2] = {cy + D / 2.0, c.y[1] - y0};
    draw_audit(cx, c.x1 - c.x0, below, above);

    push_attribute(kRebarPoint);
    for (const CBundleX_Rebar& b : mo_Bundles)
        for (const CBundleX_Rebar::Bar& bar : b.mo_Bars)
            draw_section(REBAR_SECTION_SHAPE_ID(bar.size), "", cx + bar.x, cy + bar.y,
                         REBAR_DIAMETER(bar.size) / 2.0 * p.md_Rebar_Diameter_Scale);

    // One circle stands for all three zones. It is drawn as soon as any zone has a hoop, and its
    // radius takes the bar size of zone 2.
    if (!mo_Stirrups[0].is_empty() || !mo_Stirrups[1].is_empty() || !mo_Stirrups[2].is_empty()) {
        push_attribute(kStirrupLine);
        push_circle(0, cx, cy, D / 2.0 - (REBAR_DIAMETER(mo_Stirrups[2].ml_Size) / 2.0 + kHoopCover));
    }

    // The hoop texts of the three zones.
    double w = 0.3, h = 0.4, wt = 0.3;
    long align = 2;
    CTALM_Entity_Attribute* bc = nullptr;
    if (ctl) {
        bc = &ctl->get_entity_attribute(COLUMN_TALM_ENTITY_Text_Stirrup_BC);
        w = bc->mf_TextSize1;
        h = bc->mf_TextSize2;
        align = bc->ml_Placement;
        wt = ctl->get_entity_attribute(COLUMN_TALM_ENTITY_Text_Rebar).mf_TextSize1;
    }
    // Titles start two character widths from the cell's left edge and hoop texts at nine when each
    // cell carries titles: 0.6 and 2.7 for wt = 0.3. Without titles the text starts near the
    // centre, or at the left when zone 1 also prints its confined length and differs from zone 2.
    const double title_x = 2.0 * wt;
    double text_x = cx - 2.5 * wt;
    if (p.mb_Stirrup_Title_At_Each_Cell)
        text_x = 9.0 * wt;
    else if (p.mb_Cell_H_Stirrup_Confined_Length && !mo_Stirrups[1].is_equal(mo_Stirrups[2]))
        text_x = 2.0 * wt;
    // Zone k lies between y[3 + k] and y[4 + k], so the three zones fill the rows from y[3] to
    // y[6], below the bar text and above the size text. All three share the size and placement of
    // the BC text.
    for (long k = 0; k < 3; ++k) {
        push_attribute(kStirrupBC + k);
        const double S = (c.y[3 + k] + c.y[4 + k]) / 2.0 - y0;
        if (p.mb_Stirrup_Title_At_Each_Cell) {
            double x = title_x, y = S;
            CStrCtl::convert_xy(w, h, text_length(p.mo_Title_Stirrups[k]), 2, x, y, align);
            push_text(x, y, p.mo_Title_Stirrups[k].GetString());
        }
        CString text = mo_Stirrups[k].inq_text_scale("", u);
        CString conf;
        const bool with_conf = k == 1 && p.mb_Cell_H_Stirrup_Confined_Length;
        if (with_conf) {
            conf = column_conf_len_text(p.mo_Title_Conf_Len, unit_name, static_cast<double>(get_confined_length()) * u);
            // The length follows the hoop text, or stands alone with its outer blanks trimmed when
            // there is no hoop text. Trim works on a copy because conf is still passed on below.
            if (!p.stirrup.mb_3Details) text += text.IsEmpty() ? CString(conf).Trim(' ') : conf;
        }
        // convert_xy changes x and y in place, so each zone starts again from text_x and its own
        // row centre.
        double x = text_x, y = S;
        CStrCtl::convert_xy(w, h, text_length(text), 2, x, y, align);
        push_text(x, y, text.GetString());
        update_drawing_stirrup_3Details(bc, x, y, text, k, with_conf ? &conf : nullptr);
    }

    push_attribute(kDimension);
    push_text(cx, (c.y[6] + c.y[7]) / 2.0 - y0, diameter_text(D * u).GetString());
    return 1;
}

// A circular section has no cross ties: no detail pictures.
void CKT_DrawColumns_CIRC::update_drawing_stirrup_3Details(CTALM_Entity_Attribute*, double, double, CString&, long,
                                                           CString*) {}

// Appends to out without clearing it. Bar coordinates are used as they stand, since
// cal_bundle_position is called by update_drawing and not here.
void CKT_DrawColumns_CIRC::create_all_bundles(int, std::vector<CBundlePos>& out) {
    // Each bundle where the view draws its first bar: the section's centre
    // in the drawing, moved by the drawing's starting point, the table's
    // place on its sheet and the sheet's place among the sheets.
    CKT_DrawCtl_Column* ctl = inq_controller();
    const CKT_DrawColumns_Parameters& p = parameters_of(ctl);
    const MKT_Vector2d centre = section_centre(cell_of(*this, p, ctl, mf_Diameter), p, mf_Diameter);
    double x0 = get_starting_point().x, y0 = get_starting_point().y;
    if (auto* table = dynamic_cast<CKT_DrawGrid_Column*>(get_ancestor(RUNTIME_CLASS(CKT_DrawGrid_Column)))) {
        x0 += table->get_starting_point().x;
        y0 += table->get_starting_point().y;
    }
    CMatrix transform;
    get_transform(transform);
    for (size_t i = 0; i < mo_Bundles.size(); ++i) {
        const CBundleX_Rebar& b = mo_Bundles[i];
        // An empty bundle has no first bar to point at. Skipping it leaves the index alone: with
        // bundle 1 of three empty, the positions carry 0 and 2, which the copy and delete
        // operations can use directly.
        if (b.is_empty()) continue;
        CBundlePos pos;
        pos.ml_Kind = 1;
        pos.ml_Index1 = static_cast<int32_t>(i);
        pos.mo_Point = transform.map_pt(
            MKT_Vector3d(x0 + centre.x + b.mo_Bars[0].x, y0 + centre.y + b.mo_Bars[0].y, 0.0));
        out.push_back(pos);
    }
}

int CKT_DrawColumns_CIRC::inq_any_bundle(int mode, CBundlePos& out) {
    std::vector<CBundlePos> all;
    create_all_bundles(mode, all);
    if (all.empty()) return 0;
    out = all.front();
    return 1;
}

// The copy goes in at the picked index and the original moves up by one. Positions collected
// earlier are then out of step for the later bundles, and both twins hold the same bar coordinates
// until update_drawing places the bundles again.
int CKT_DrawColumns_CIRC::op_bundle_$copy(CBundlePos& at) {
    if (!at.is_ready() || at.ml_Kind != 1 || at.ml_Index1 < 0 || at.ml_Index1 >= inq_bundles()) return 0;
    const CBundleX_Rebar copy = mo_Bundles[static_cast<size_t>(at.ml_Index1)];
    mo_Bundles.insert(mo_Bundles.begin() + at.ml_Index1, copy);
    return 1;
}

int CKT_DrawColumns_CIRC::op_bundle_$delete(CBundlePos& at) {
    if (!at.is_ready() || at.ml_Kind != 1 || at.ml_Index1 < 0 || at.ml_Index1 >= inq_bundles()) return 0;
    // Four bundles are the least a circular column keeps: five can go down to four, but four
    // refuses with 0.
    if (inq_bundles() <= 4) return 0;
    mo_Bundles.erase(mo_Bundles.begin() + at.ml_Index1);
    return 1;
}
