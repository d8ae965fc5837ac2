// The outline of the continuous elevation (format 0): working supports,
// the coupler zone of steel-reinforced columns, and the drawn outline of
// supports, columns above, members in between, span lines, slabs, walls,
// break marks and span names.
//
// Coordinates in cm: x along the beam from the centre line of the first
// support, y up from the top of the left outer span.
#include <algorithm>
#include <cmath>
#include <limits>

#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Member_Line.h"
#include "CKT_Model.h"
#include "CVORN_BIM_DrawSpan_Coupler2Column.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_DimStyleTableRecord.h"
#include "MKT_Vector3d.h"

namespace {

// Entity kinds of the outline (the controller's list).
enum : long {
    kBoundary = 1,
    kBoundary_Cut = 2,
    kNormal_Beam = 3,
    kRebar_Text = 7,
    kRebar_Dimension_Text = 8,
    kSpan_Name = 16,
    kWall = 19,
    kBoundary_Slab = 29,
    kSpan_Name_Line = 30,
    kGirder_Outer = 31,
    kGirder_Inner = 32,
};

// A size read from a record: a value that is not finite counts as 0.
double finite_or_zero(double v) { return std::isfinite(v) ? v : 0.0; }

// These two types give a support a width in md_W_Support, which later earns it a break mark below
// the beam and makes it a candidate for couplers. A beam or girder support widens the corners
// only.
bool is_column_or_wall(unsigned char type) { return type == CVORN_Support::TYPE_C || type == CVORN_Support::TYPE_W; }
bool is_beam_or_girder(unsigned char type) { return type == CVORN_Support::TYPE_B || type == CVORN_Support::TYPE_G; }

// Corners are held as float while the running levels in CTMP_Support are double, so a corner and
// the level it came from can differ in the last digits. The outline therefore compares corner
// levels through a tolerance and not with ==.
void set_corner(CTMP_Support_Corner& c, double x, double y) {
    c.x = static_cast<float>(x);
    c.y = static_cast<float>(y);
}

// The sizes of one drawn span the outline reads, cleaned of values that are
// not finite.
struct Span_Sizes {
    double length = 0.0, depth = 0.0, rise = 0.0, up_column = 0.0;
    // TYPE_X stands for no support. A default Span_Sizes, used as the "next span" after the last
    // one, therefore has no depth, no rise and no support.
    unsigned char type = CVORN_Support::TYPE_X;
    double w = 0.0, d = 0.0;
};

// Widths and support depths are also raised to at least 0, but the span's depth and rise keep
// their sign: a rise may go down, and a depth of 0 or less must stay visible so that phase 0 can
// report it and leave out the bars. The replaced values keep the geometry finite; phase 0 tests
// the raw values again to name the fault.
Span_Sizes sizes_of(const CKT_DrawSpan& span) {
    Span_Sizes s;
    s.length = finite_or_zero(span.get_Length_C2C());
    s.depth = finite_or_zero(span.get_depth());
    s.rise = finite_or_zero(span.get_relative_height());
    s.up_column = std::max(0.0, finite_or_zero(span.get_UpColumn_Width_L()));
    s.type = span.get_support_LD().get_type();
    s.w = std::max(0.0, finite_or_zero(span.get_support_LD().get_width()));
    s.d = std::max(0.0, finite_or_zero(span.get_support_LD().get_depth()));
    return s;
}

// Both spellings mean that the span stands for no model beam. An empty name is not one of them and
// is treated as the name of a beam.
bool is_nil_name(const CString& name) { return name == "nil" || name == "NULL"; }

}  // namespace

// The parameters come from the building's beam drawing controller. A drawing without a building,
// or a building without a controller, gets the defaults instead, so callers need no null check.
const CKT_DrawBeams_Parameters& CKT_DrawBeams::get_parameters_in_force() const {
    CKT_Model* building = get_building();
    if (CKT_DrawCtl_Beam* control = building ? building->get_DrawCtl_Beam() : nullptr)
        return control->get_Parameters();
    // Static because the method returns a reference: the object has to outlive the call. It is
    // shared by the drawings that have no controller.
    static const CKT_DrawBeams_Parameters built_in;
    return built_in;
}

// Turns the parameters in force into sizes at the controller's annotation scale, or at 1.0 without
// a controller. The layout methods fetch this afresh on each call, so a change of scale reaches
// them without a reset.
CKT_DrawBeams_Annotation CKT_DrawBeams::get_annotation_in_force() const {
    CKT_Model* building = get_building();
    const CKT_DrawCtl_Beam* control = building ? building->get_DrawCtl_Beam() : nullptr;
    return get_parameters_in_force().annotation(control ? control->get_annotation_scale() : 1.0);
}

// Takes the largest layer count of each face over the whole drawing, so that the annotation rows
// line up along it. Each face counts at least one layer even with no bars: spans with 2, 1 and 3
// top layers give 3, a drawing without spans gives 1 and 1.
void CKT_DrawBeams_Layout::inq_face_layers(long layers[2]) const {
    layers[0] = layers[1] = 1;
    for (const CKT_DrawSpan* span : m_drawing.get_DrawSpans().get_list())
        for (int face = 0; span && face < 2; ++face) layers[face] = std::max(layers[face], span->inq_layers(face));
}

// Gives the height and gap that dimension texts take up in model units. The text kind's own size
// counts when it is set; otherwise 0.25 on paper is converted by the annotation scale. With a
// style of height 0.25 at overall scale 50 (12.5) and a kind of 25, the height is 25.
void CKT_DrawBeams_Layout::inq_dimension_text(double& height, double& gap) const {
    const CKT_DrawBeams_Annotation A = m_drawing.get_annotation_in_force();
    const CTALM_Entity_Attribute* a = m_drawing.inq_entity_attribute(kRebar_Dimension_Text);
    const double kind = a && a->mf_TextSize2 > 0.0f ? static_cast<double>(a->mf_TextSize2) : A.model(0.25);
    const CVORN_DimStyleTableRecord* style = inq_dimension_style();
    // The dimension style's text, and never less than the dimension text
    // kind's at the sheet's scale: a drawing measured for its layout before
    // its style follows the scale takes the rows it is drawn with.
    height = std::max(style ? style->md_TextHeight * style->md_OverallScale : 0.0, kind);
    // The gap follows the same rule as the height, with 0.05 on paper as its lower bound, so a
    // drawing without a dimension style still keeps its texts off the lines.
    gap = std::max(style ? style->md_TextGap * style->md_OverallScale : 0.0, A.model(0.05));
}

// Combines the text sizes with the number of bar rows into the offsets of the annotation rows. It
// reads ml_Extra_Text_Rows, mb_Stirrup_Texts_Under and ml_Splice_Rows_Under as they stand, so
// these must be set before the call; otherwise the span names land at offsets that don't match the
// rows drawn.
CKT_DrawBeams_Rows CKT_DrawBeams_Layout::inq_annotation_rows(const long layers[2]) const {
    const CKT_DrawBeams_Annotation A = m_drawing.get_annotation_in_force();
    const auto height = [this, &A](long kind, double paper) {
        // An attribute without a positive text size counts as unset and falls back to the paper
        // size, so a row never gets a height of 0 from an unset attribute.
        const CTALM_Entity_Attribute* a = m_drawing.inq_entity_attribute(kind);
        return a && a->mf_TextSize2 > 0.0f ? static_cast<double>(a->mf_TextSize2) : A.model(paper);
    };
    double dim_h = 0.0, dim_gap = 0.0;
    inq_dimension_text(dim_h, dim_gap);
    // The rows the bar texts take: one a layer and the rows added.
    const long text_rows[2] = {std::min(layers[0] + ml_Extra_Text_Rows[0], 8L),
                               std::min(layers[1] + ml_Extra_Text_Rows[1], 8L)};
    // Text rows were capped at 8 a face above: 3 layers with 6 extra rows ask for 9 and get 8. The
    // splice height is asked for only when splice rows lie under the beam, and counts as 0
    // otherwise.
    return A.rows(text_rows, height(kRebar_Text, 0.25), dim_h, dim_gap, height(kSpan_Name, 0.5),
                  mb_Stirrup_Texts_Under, ml_Splice_Rows_Under, ml_Splice_Rows_Under > 0 ? inq_splice_height() : 0.0,
                  m_drawing.get_parameters_in_force().splice.mo_IndentBT.x);
}

// ---- break marks ------------------------------------------------------------------------

void CKT_DrawBeams_Layout::push_dimension_cut_beam(double x, double y1, double y2, double ext, double height,
                                                   double width) {
    // Draws a vertical cut line with a Z-shaped wave at its middle. y1 must be the lower end,
    // since the line is extended down from y1 and up from y2. With y1 = -60, y2 = 0, ext 5, height
    // 6 and width 3 it runs from -65 to -33, jumps to x-3, crosses to x+3 at -27 and goes on up to
    // 5.
    const double m = (y1 + y2) / 2.0;
    // The box records the room the mark takes, wave and extensions included. Boxes pile up until
    // the outline clears the list at its start.
    mo_Mark_Boxes.push_back({x - width, std::min(y1, y2) - ext, x + width, std::max(y1, y2) + ext});
    m_drawing.push_ply(6, {x, y1 - ext, x, m - height / 2.0, x - width, m - height / 2.0, x + width, m + height / 2.0,
                           x, m + height / 2.0, x, y2 + ext});
}

void CKT_DrawBeams_Layout::push_dimension_cut_column(double x1, double x2, double y, double ext, double width,
                                                     double height) {
    // The same mark turned to lie level, for a column cut at height y. Width is measured along the
    // line and height across it, to both sides of y, so the parameters come in the opposite order
    // to those of the beam's mark.
    const double m = (x1 + x2) / 2.0;
    mo_Mark_Boxes.push_back({std::min(x1, x2) - ext, y - height, std::max(x1, x2) + ext, y + height});
    m_drawing.push_ply(6, {x1 - ext, y, m - width / 2.0, y, m - width / 2.0, y + height, m + width / 2.0, y - height,
                           m + width / 2.0, y, x2 + ext, y});
}

void CKT_DrawBeams_Layout::push_dimension_cut_wall(double x1, double x2, double y0, double y, double ext, double width,
                                                   double height) {
    // A wall is a column mark at its cut end y plus two sides running from the beam's face y0 to
    // the cut.
    push_dimension_cut_column(x1, x2, y, ext, width, height);
    // A second box covers the wall's body between the face and the cut. Min and max are needed
    // because a wall under the beam has y below y0.
    mo_Mark_Boxes.push_back({std::min(x1, x2), std::min(y0, y), std::max(x1, x2), std::max(y0, y)});
    m_drawing.push_seg(x1, y0, x1, y);
    m_drawing.push_seg(x2, y0, x2, y);
}

// ---- phase 0 ----------------------------------------------------------------------------

void CKT_DrawBeams_Layout::drawing_boundary_Taiwan_phase0_setup_2D_supports() {
    // Builds the geometry that the later steps read: n spans have n + 1 supports, with support i
    // at the left end of span i and support i + 1 at its right end. A first pass sets positions,
    // levels and corners, a second finds the spans that must go without bars, and a third adds the
    // coupler zones. The passes depend on each other's results in this order.
    const std::vector<CKT_DrawSpan*>& spans = m_drawing.get_DrawSpans().get_list();
    const long n = static_cast<long>(spans.size());
    // Refilling with fresh objects drops the results of an earlier run. The first support's md_X
    // and md_Top_L are not assigned below: they keep their initial values, and the other positions
    // and levels are added up from them.
    mo_Supports_2D.assign(static_cast<size_t>(n + 1), CTMP_Support());
    mo_TMP_Spans.assign(static_cast<size_t>(n), CTMP_Span());
    std::vector<CKT_Beam_RC*> beams;
    m_drawing.get_beams(beams);
    std::vector<CKT_Floor*> floors;
    const bool has_floor = m_drawing.get_floors(floors) > 0;
    for (long i = 0; i < n; ++i) {
        CTMP_Span& t = mo_TMP_Spans[static_cast<size_t>(i)];
        t.mp_Span = spans[static_cast<size_t>(i)];
        // Beams are matched to spans by index, so get_beams must give them in span order. A span
        // past the end of the list has no beam, which the second pass treats as a fault unless the
        // span was typed in.
        t.mp_Beam = i < static_cast<long>(beams.size()) ? beams[static_cast<size_t>(i)] : nullptr;
    }
    if (n == 0) return;

    // The outer spans are not in the span list. Only their depths and level steps are known, and
    // they stand in for the neighbour at either end of the drawing.
    const double left_depth = std::max(0.0, finite_or_zero(m_drawing.get_LSpan_Depth()));
    const double right_depth = std::max(0.0, finite_or_zero(m_drawing.get_RSpan_Depth()));
    const double right_rise = finite_or_zero(m_drawing.get_RSpan_Relative_Height());
    const double right_up_column = std::max(0.0, finite_or_zero(m_drawing.get_UpColumn_Width_R()));
    const bool left_continues = m_drawing.has_left_span() != 0;
    const bool right_continues = m_drawing.has_right_span() != 0;
    const CVORN_Support& support_rd = m_drawing.get_support_RD();

    for (long i = 0; i < n; ++i) {
        const Span_Sizes s = sizes_of(*spans[static_cast<size_t>(i)]);
        const bool last = i == n - 1;
        const Span_Sizes next = last ? Span_Sizes() : sizes_of(*spans[static_cast<size_t>(i + 1)]);
        const double dP = i == 0 ? left_depth : sizes_of(*spans[static_cast<size_t>(i - 1)]).depth;
        const bool l_cont = i > 0 || left_continues;
        // The beam right of this span's right support: the next span, or the outer one after the
        // last span. Its depth matters only where r_cont holds.
        const double dN = last ? right_depth : next.depth;
        const bool r_cont = !last || right_continues;
        CTMP_Support& S = mo_Supports_2D[static_cast<size_t>(i)];
        CTMP_Support& R = mo_Supports_2D[static_cast<size_t>(i + 1)];

        // The rise is the step from the beam on the left to this span. Levels add up: from 0,
        // rises of -10 and 5 put the tops of two spans at -10 and -5. After the first span this
        // repeats the value the previous round stored for the same support.
        S.md_Top_R = S.md_Top_L + s.rise;
        const double top = S.md_Top_R;
        const double bottom = top - s.depth;

        // Only the first support needs its corners set here. The others are set as the right end
        // of the span before them.
        if (i == 0) {
            const double x = S.md_X;
            // Where the beam goes on to the left, the left side of the support reaches down to the
            // outer span's bottom; at a free end it takes this span's own.
            const double bL = l_cont ? S.md_Top_L - dP : bottom;
            const double Wu = s.up_column;
            S.md_W_UpColumn = Wu;
            double UL = x, UR = x, LL = x, LR = x;
            if (Wu <= 0.0) {
                if (is_column_or_wall(s.type)) {
                    S.md_W_Support = s.w;
                    LL = x - s.w / 2.0, LR = x + s.w / 2.0;
                } else if (is_beam_or_girder(s.type)) {
                    // md_W_Support is left alone for a beam support: it is drawn as a section, not
                    // as a member that runs down to a break mark.
                    LL = x - s.w / 2.0, LR = x + s.w / 2.0;
                }
                // Without a column above, the upper corners stand right over the lower ones, so
                // the top and bottom lines of the span end at the same x.
                UL = LL, UR = LR;
            } else if (is_column_or_wall(s.type)) {
                S.md_W_Support = s.w;
                LL = x - s.w / 2.0, LR = x + s.w / 2.0;
                // A column above is centred where the beam goes on, but stands flush with the
                // outer face where the beam ends. With a support 80 wide and a column of 60 at x =
                // 0, the first case gives UL = -30 and UR = 30, the second UL = -40 and UR = 20.
                if (l_cont) {
                    UL = x - Wu / 2.0, UR = x + Wu / 2.0;
                } else {
                    UL = LL, UR = UL + Wu;
                }
            } else {
                // With no column or wall below, the column above sets the width of the support at
                // both faces, even over a beam support with a width of its own.
                UL = x - Wu / 2.0, UR = x + Wu / 2.0;
                LL = UL, LR = UR;
            }
            // The left corners take the levels of the beam on the left, the right ones those of
            // this span. A level step thus lies inside the support.
            set_corner(S.mo_Corner_UL, UL, S.md_Top_L);
            set_corner(S.mo_Corner_LL, LL, bL);
            set_corner(S.mo_Corner_UR, UR, top);
            set_corner(S.mo_Corner_LR, LR, bottom);
        }

        // The support under the span's right end.
        const double Wu = last ? right_up_column : next.up_column;
        // A span's record holds its left support, so the right end is read from the next span, or
        // from the drawing's right support after the last one.
        const unsigned char type = last ? support_rd.get_type() : next.type;
        const double w = last ? std::max(0.0, finite_or_zero(support_rd.get_width())) : next.w;
        R.md_W_UpColumn = Wu;
        // Positions add up centre-to-centre lengths. A length that is not finite counts as 0 here,
        // so the two supports fall on one point and the spans after it still get finite positions.
        R.md_X = S.md_X + s.length;
        const double x = R.md_X;
        R.md_Top_L = S.md_Top_R;
        R.md_Top_R = R.md_Top_L + (last ? right_rise : next.rise);
        const double tR = R.md_Top_R;
        // The bottom of the beam to the right: with this span's top at 0, a step of -10 and a
        // neighbour 60 deep it is -70. At a free end the span's own bottom is used.
        const double bR = r_cont ? tR - dN : bottom;
        double UL = x, UR = x, LL = x, LR = x;
        if (Wu <= 0.0) {
            if (is_column_or_wall(type)) {
                R.md_W_Support = w;
                LL = x - w / 2.0, LR = x + w / 2.0;
            } else if (is_beam_or_girder(type)) {
                LL = x - w / 2.0, LR = x + w / 2.0;
            }
            UL = LL, UR = LR;
        } else if (is_column_or_wall(type)) {
            R.md_W_Support = w;
            LL = x - w / 2.0, LR = x + w / 2.0;
            // The mirror of the first support: at a free right end the column above is flush with
            // the right face. A support 80 wide at x = 0 with a column of 60 gives UL = -20 and UR
            // = 40.
            if (last && !right_continues) {
                UL = LR - Wu, UR = LR;
            } else {
                UL = x - Wu / 2.0, UR = x + Wu / 2.0;
            }
        } else {
            UL = x - Wu / 2.0, UR = x + Wu / 2.0;
            LL = UL, LR = UR;
        }
        set_corner(R.mo_Corner_UL, UL, top);
        set_corner(R.mo_Corner_LL, LL, bottom);
        set_corner(R.mo_Corner_UR, UR, tR);
        set_corner(R.mo_Corner_LR, LR, bR);
    }

    // Spans that cannot take bars: reported, drawn without them.
    for (long i = 0; i < n; ++i) {
        // The second pass runs on its own because the test for missing supports needs the column
        // width at the right end, which is known only once the first pass is done.
        CTMP_Span& t = mo_TMP_Spans[static_cast<size_t>(i)];
        CKT_DrawSpan* span = t.mp_Span;
        const Span_Sizes s = sizes_of(*span);
        const CTMP_Support& R = mo_Supports_2D[static_cast<size_t>(i + 1)];
        // The raw clear length is kept apart from the stored one: the stored value turns into 0
        // when it is not finite, and the reason given would then be a clear length of 0 and not
        // the bad number.
        const double raw_length = m_drawing.inq_net_length(span);
        t.md_Net_Length = std::isfinite(raw_length) ? raw_length : 0.0;
        // A span that stands for no model beam (model name "nil", or one
        // that none of the drawing's stories knows) was typed in: it is
        // drawn with the bars it holds. A model beam missing from the
        // start story alone leaves the span without bars.
        const bool typed = is_nil_name(span->get_model_name()) || !span->is_from_model();
        // The first reason found is the one reported. The order matters: without a story there can
        // be no beams, and sizes are compared only after they are known to be finite. An empty
        // text means that the span takes bars.
        CString why;
        if (!has_floor)
            why = "the drawing's story is no longer in the building";
        else if (!t.mp_Beam && !typed)
            why = "the span's beam is not on the story";
        else if (!std::isfinite(span->get_Length_C2C()) || !std::isfinite(span->get_depth()) ||
                 !std::isfinite(span->get_relative_height()) || !std::isfinite(raw_length))
            why = "a size of the span is not a number";
        else if (!(t.md_Net_Length > 0.0))
            why.Format("clear length %.1f cm", t.md_Net_Length);
        else if (!(s.depth > 0.0))
            why.Format("depth %.1f cm", s.depth);
        else if (s.type == CVORN_Support::TYPE_X && s.up_column <= 0.0 && R.md_W_UpColumn <= 0.0 &&
                 (i == n - 1
                      ? m_drawing.get_support_RD().get_type()
                      : sizes_of(*mo_TMP_Spans[static_cast<size_t>(i + 1)].mp_Span).type) == CVORN_Support::TYPE_X)
            why = "no support at either end";
        if (why.IsEmpty()) {
            // The span's own level step (from the span before it, or from
            // the left outer span) as deep as the shallower of the two
            // beams: no bar runs through that support.
            const bool has_before = i > 0 || left_continues;
            // An example of the test below: a beam 60 deep after one 50 deep may step by 40, but a
            // step of 50 either way reaches the smaller depth and leaves the span without bars.
            const double before_depth = i > 0 ? sizes_of(*spans[static_cast<size_t>(i - 1)]).depth : left_depth;
            if (has_before && std::fabs(s.rise) > 0.0 && std::fabs(s.rise) >= std::min(before_depth, s.depth))
                why.Format("a level step of %.1f cm at its left end is deeper than the beam", s.rise);
        }
        // A wall on or under the beam, even over its whole clear length,
        // leaves the span its bars: it stands on the wall or carries it, and
        // its stirrups are drawn in one zone (the stirrup layout's kind 4).
        if (why.IsEmpty() && typed && !is_nil_name(span->get_model_name())) {
            // A named beam that no story has is only a warning: mb_No_Rebar stays as it is, and
            // the span keeps its bars.
            CString text;
            text.Format("NG: beam drawing %s, span %ld (%s): no story of the drawing has the beam; drawn with the "
                        "span's own bars",
                        m_drawing.get_name().GetString(), i + 1, span->get_model_name().GetString());
            CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
        }
        // The flag and its reason stay with the span in mo_TMP_Spans, apart from the message. The
        // span's outline is still drawn, so the sheet shows where bars are lacking.
        if (!why.IsEmpty()) {
            t.mb_No_Rebar = 1;
            t.mo_No_Rebar_Why = why;
            CString text;
            text.Format("NG: beam drawing %s, span %ld (%s): %s; drawn without bars", m_drawing.get_name().GetString(),
                        i + 1, span->get_model_name().GetString(), why.GetString());
            CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
        }
    }

    // Phase 1 at every support.
    const CKT_DrawBeams_Parameters& parameters = m_drawing.get_parameters_in_force();
    // Each span handles its left support, and the last one its right support as well, so a shared
    // support is set up once. The corners must be final by now, since the coupler positions are
    // measured from them.
    for (long i = 0; i < n; ++i) {
        drawing_boundary_Taiwan_phase1_setup_2D_supports(spans[static_cast<size_t>(i)], 0, mo_Supports_2D[static_cast<size_t>(i)],
                                                         parameters.md_Cover_SC, parameters.md_Rebar_CC);
        if (i == n - 1)
            drawing_boundary_Taiwan_phase1_setup_2D_supports(spans[static_cast<size_t>(i)], 1,
                                                             mo_Supports_2D[static_cast<size_t>(i + 1)],
                                                             parameters.md_Cover_SC, parameters.md_Rebar_CC);
    }
}

// ---- phase 1 ----------------------------------------------------------------------------

void CKT_DrawBeams_Layout::drawing_boundary_Taiwan_phase1_setup_2D_supports(CKT_DrawSpan* span, long side,
                                                                            CTMP_Support& support, double cover,
                                                                            double layer_distance) {
    // Works out where the couplers of a steel-reinforced column stand and at which levels the bars
    // meet them. The flag is cleared first and set again only at the very end, so an early return
    // leaves a support that reads as an ordinary one.
    support.mb_SRC = 0;
    // A width of 0 means that no column or wall stands below, as phase 0 sets md_W_Support for
    // those two only.
    if (!span || support.md_W_Support == 0.0) return;
    const CKT_DrawBeams_Parameters& parameters = m_drawing.get_parameters_in_force();
    const CVORN_BIM_DrawSpan_Coupler2Column& coupler = parameters.get_Coupler2Column();
    if (!coupler.mb_Enable) return;
    const CVORN_Support& below = side == 0 ? span->get_support_LD() : m_drawing.get_right_support(span);
    // Walls have a support width too, but take no couplers.
    if (below.get_type() != CVORN_Support::TYPE_C) return;
    // If the settings accept the word "always", a column below counts as steel-reinforced whatever
    // its section. Otherwise the section's name decides, and a support whose member or section
    // can't be found is left as an ordinary one.
    bool src = coupler.is_SRC_name("always") != 0;
    if (!src) {
        auto* column = dynamic_cast<CKT_Member_Line*>(below.get_member());
        CKT_Frame_Section* section = column ? column->get_pFrame_Section() : nullptr;
        src = section && coupler.is_SRC_name(section->get_name()) != 0;
    }
    if (!src) return;
    const double LL = support.mo_Corner_LL.x, LR = support.mo_Corner_LR.x;
    const double tL = support.mo_Corner_UL.y, tR = support.mo_Corner_UR.y;
    const double bL = support.mo_Corner_LL.y, bR = support.mo_Corner_LR.y;
    const double ce = parameters.md_Column_Extension;
    support.md_Face_L = LL;
    support.md_Face_R = LR;
    // Entries 0 and 1 lie one cover inside the left and right faces, entries 2 and 3 a further
    // md_T_Wall inwards. With faces at -50 and 50, a cover of 10 and a md_T_Wall of 15 they are
    // -40, 40, -25 and 25.
    support.md_Coupler_X[0] = LL + coupler.md_Cover;
    support.md_Coupler_X[1] = LR - coupler.md_Cover;
    support.md_Coupler_X[2] = LL + coupler.md_Cover + coupler.md_T_Wall;
    support.md_Coupler_X[3] = LR - coupler.md_Cover - coupler.md_T_Wall;
    // The zone goes past the beam at the top only where a column stands above. At the bottom it
    // always does, because a column below is a condition for getting here.
    support.md_SRC_Top = std::max(tL, tR) + (support.md_W_UpColumn > 0.0 ? ce : 0.0);
    support.md_SRC_Bottom = std::min(bL, bR) - ce;
    support.mo_Levels_L.clear();
    support.mo_Levels_R.clear();
    // The support lies between two spans, and which one was passed in depends on the side. The
    // other is looked up and may be null at an end of the drawing; its levels then stay empty.
    CKT_DrawSpan* left = side == 0 ? span->get_DrawSpan_LR(0) : span;
    CKT_DrawSpan* right = side == 0 ? span : span->get_DrawSpan_LR(1);
    auto layers = [](CKT_DrawSpan* s, int face, int core, std::vector<long>& counts) {
        counts.clear();
        // One count for each layer, with empty layers kept as 0. The index in counts is thus the
        // layer's number, which the level formula needs.
        const CKT_Beam_Rebar_Group& group = s->get_rebar().mo_Core[core].mo_Group[face];
        for (long k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k) counts.push_back(group.ml_Num[k]);
    };
    std::vector<long> counts;
    for (int face = 0; face < 2; ++face) {
        // The sign turns the offsets inwards: down from the top face, up from the bottom face.
        // With a cover of 6 and layers 5 apart, a top at 0 gives -6 and -11, and a bottom at -60
        // gives -54 and -49. An empty layer adds no level, but the layers behind it keep their
        // depth.
        const double sign = face == 0 ? 1.0 : -1.0;
        if (left) {
            // The bars that reach this support are those at the right end of the left span and,
            // below, those at the left end of the right span.
            layers(left, face, 2, counts);  // its right core
            const double y0 = face == 0 ? tL : bL;
            for (size_t k = 0; k < counts.size(); ++k)
                if (counts[k] > 0) support.mo_Levels_L.push_back(y0 - sign * cover - static_cast<double>(k) * sign * layer_distance);
        }
        if (right) {
            layers(right, face, 0, counts);  // its left core
            const double y0 = face == 0 ? tR : bR;
            for (size_t k = 0; k < counts.size(); ++k)
                if (counts[k] > 0) support.mo_Levels_R.push_back(y0 - sign * cover - static_cast<double>(k) * sign * layer_distance);
        }
    }
    // Set last, once positions and levels are complete.
    support.mb_SRC = 1;
}

// ---- outline ----------------------------------------------------------------------------

namespace {

// One working support as the outline reads it.
struct Support_View {
    // yt and yb are where the columns above and below are cut: the extension past the higher top
    // and the lower bottom of the two sides. Members are initialized in the order declared here,
    // so yt and yb must stay behind the corner levels they are computed from.
    double x, UL, LL, UR, LR, tL, bL, tR, bR, Wu, Ws, yt, yb;
    Support_View(const CTMP_Support& s, double ce)
        : x(s.md_X),
          UL(s.mo_Corner_UL.x),
          LL(s.mo_Corner_LL.x),
          UR(s.mo_Corner_UR.x),
          LR(s.mo_Corner_LR.x),
          tL(s.mo_Corner_UL.y),
          bL(s.mo_Corner_LL.y),
          tR(s.mo_Corner_UR.y),
          bR(s.mo_Corner_LR.y),
          Wu(s.md_W_UpColumn),
          Ws(s.md_W_Support),
          yt(std::max(tL, tR) + ce),
          yb(std::min(bL, bR) - ce) {}
};

}  // namespace

// Draws the outline span by span from the supports phase 0 has set up. Each span draws its right
// support and the first span its left one too, so shared supports are not drawn twice. Lines are
// filed under the span through push_mark_record and styled by the last push_attribute, so each
// step has to leave kBoundary in force for the next. The span names are gathered on the way and
// placed at the end, when all their widths are known.
void CKT_DrawBeams_Layout::drawing_boundary_Taiwan() {
    const std::vector<CKT_DrawSpan*>& spans = m_drawing.get_DrawSpans().get_list();
    const long n = static_cast<long>(spans.size());
    // The working arrays must match the present span list. If spans were added or removed since
    // phase 0 ran, nothing is drawn.
    if (n == 0 || mo_Supports_2D.size() != static_cast<size_t>(n + 1) || mo_TMP_Spans.size() != static_cast<size_t>(n))
        return;
    const CKT_DrawBeams_Parameters& P = m_drawing.get_parameters_in_force();
    const CKT_DrawBeams_Annotation A = m_drawing.get_annotation_in_force();
    // Has to come before inq_annotation_rows, which reads this member to place the rows under the
    // beam, the span names among them.
    ml_Splice_Rows_Under = inq_splice_rows_under();
    mo_Mark_Boxes.clear();
    long layers[2];
    inq_face_layers(layers);
    const CKT_DrawBeams_Rows rows = inq_annotation_rows(layers);
    const double ce = A.column_extension;
    const double be = A.beam_extension;
    // A level step of exactly the tolerance already counts as a step. Smaller ones are drawn as
    // one straight line.
    const double tolerance = P.md_Tol_Level / 10.0;
    const int cross = P.mb_Rect_Section_With_Cross;
    const double wave_w = A.wave_w, wave_h = A.wave_h, wave_ext = A.wave_extension;
    auto different = [tolerance](double a, double b) { return std::fabs(a - b) >= tolerance; };
    const bool left_continues = m_drawing.has_left_span() != 0;
    const bool right_continues = m_drawing.has_right_span() != 0;
    CKT_Model* building = m_drawing.get_building();
    CKT_DrawCtl_Beam* control = building ? building->get_DrawCtl_Beam() : nullptr;
    std::vector<CKT_Floor*> floors;
    // The slab thicknesses of the first story stand for the whole drawing. Without a story they
    // stay 0, and no slab line is drawn.
    CKT_Floor* start_floor = m_drawing.get_floors(floors) > 0 ? floors.front() : nullptr;
    double slab_top = 0.0, slab_bottom = 0.0;
    if (start_floor) {
        slab_top = finite_or_zero(start_floor->get_mpParameter_RC_Slab()->get_Thickness());
        slab_bottom = finite_or_zero(start_floor->get_mpParameter_RC_Slab()->get_Thickness_Lower());
    }
    auto seg = [this](double x1, double y1, double x2, double y2) { m_drawing.push_seg(x1, y1, x2, y2); };
    // Draws a supporting beam cut across, with its two diagonals when the parameters ask for them,
    // and puts the attribute back to kBoundary for the lines that follow.
    auto rect_in_cut = [&](double x1, double y1, double x2, double y2) {
        m_drawing.push_attribute(kGirder_Outer);
        m_drawing.push_rectx(0, x1, y1, x2, y2);
        if (cross) {
            m_drawing.push_attribute(kGirder_Inner);
            seg(x1, y1, x2, y2);
            seg(x1, y2, x2, y1);
        }
        m_drawing.push_attribute(kBoundary);
    };

    // The span names, set after the spans: names wider than their spans
    // move apart to stand clear of each other by a character, within the
    // extent the names take at their spans' middles.
    struct Span_Name {
        // x and y are the point the text is placed at; x0 to y1 are the edges of its ink relative
        // to that point. They stay 0 when the text is empty or its kind has no attribute.
        CKT_DrawSpan* span = nullptr;
        CString text;
        double x = 0.0, y = 0.0, x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
    };
    std::vector<Span_Name> names;
    for (long i = 0; i < n; ++i) {
        CKT_DrawSpan* span = spans[static_cast<size_t>(i)];
        const Span_Sizes sizes = sizes_of(*span);
        const bool first = i == 0, last = i == n - 1;
        const Support_View S(mo_Supports_2D[static_cast<size_t>(i)], ce);
        const Support_View R(mo_Supports_2D[static_cast<size_t>(i + 1)], ce);
        // Taken from the double level and not from the float corner. Phase 0 computed the same
        // bottom as the span's top less its depth.
        const double top = mo_Supports_2D[static_cast<size_t>(i)].md_Top_R;
        const double bottom = top - sizes.depth;
        const double H = sizes.depth;
        m_drawing.push_mark_record(span);
        m_drawing.push_attribute(kBoundary);

        // 1. The first support.
        if (first) {
            const unsigned char type = sizes.type;
            const double w = sizes.w, d = sizes.d;
            const double x = S.x, UL = S.UL, LL = S.LL, UR = S.UR, LR = S.LR;
            const double tL = S.tL, bL = S.bL, tR = S.tR, bR = S.bR;
            const bool cont = left_continues;
            // The cases split first by whether a column stands above, then by what is below, and
            // last by whether the beam goes on to the left. When it does, its lines run out by be
            // to the break mark; when it doesn't, the outline is closed at the support.
            if (S.Wu <= 0.0) {
                if (type == CVORN_Support::TYPE_X) {
                    seg(UR, tL, UR, bL);
                    if (cont) {
                        seg(LL - be, bL, UR, bL);
                        seg(LL - be, tL, UR, tL);
                    }
                } else if (is_beam_or_girder(type)) {
                    rect_in_cut(LL, top - d, LR, top);
                    if (cont) {
                        seg(LL, bL, LL - be, bL);
                        seg(UR, tL, LL - be, tL);
                    } else if (top - d >= bottom) {
                        // Drawn when the supporting beam is no deeper than the span, so that the
                        // end of the span shows below and beside the section. A deeper one covers
                        // the end by itself.
                        m_drawing.push_ply(3, {LR, bottom, LL, bottom, LL, top});
                    }
                } else if (cont) {
                    m_drawing.push_ply(3, {LL, S.yb, LL, bL, LL - be, bL});
                    // The higher top runs across the whole support and the step falls at the far
                    // face. With tL = 0 and tR = -10 the line stays at 0 up to UR and drops there;
                    // with tR higher it rises at UL.
                    if (!different(tL, tR))
                        seg(LL - be, tL, UR, tR);
                    else if (tL > tR)
                        m_drawing.push_seg(3, {LL - be, tL, UR, tL, UR, tR});
                    else
                        m_drawing.push_seg(4, {LL - be, tL, UL, tL, UL, tR, UR, tR});
                    seg(LR, S.yb, LR, bottom);
                } else {
                    m_drawing.push_seg(4, {LL, S.yb, LL, bottom, LL, top, UR, top});
                    seg(LR, S.yb, LR, bottom);
                }
            } else if (type == CVORN_Support::TYPE_X) {
                if (cont) {
                    // The end of the outer span's lines starts from whichever left corner lies
                    // further out, as the column above may be wider than the support. The break
                    // mark below uses the same x.
                    const double m = std::min(LL, UL) - be;
                    seg(LR, bL, m, bL);
                    m_drawing.push_seg(3, {UL, S.yt, UL, top, m, top});
                    seg(UR, top, UR, S.yt);
                } else {
                    m_drawing.push_seg(4, {LR, bottom, LL, bottom, LL, top, UL, S.yt});
                    seg(UR, top, UR, S.yt);
                }
            } else if (is_beam_or_girder(type)) {
                // The corners took the width of the column above, so the supporting beam's section
                // is drawn from its own width and depth about the support's centre.
                if (P.mb_Draw_Transverse_Girder_At_End_Support)
                    m_drawing.push_rectx(cross, x - w / 2.0, top - d, x + w / 2.0, top);
                if (cont) {
                    const double m = std::min(LL, UL) - be;
                    // At the bottom it is the lower level that runs across the support: with bL =
                    // -70 and bR = -60 the line goes on at -70 to LR and rises there, otherwise it
                    // drops at LL.
                    if (!different(bL, bR))
                        seg(m, bL, LR, bL);
                    else if (bR > bL)
                        m_drawing.push_seg(3, {m, bL, LR, bL, LR, bR});
                    else
                        m_drawing.push_seg(4, {m, bL, LL, bL, LL, bR, LR, bR});
                    m_drawing.push_ply(2, {m, tL, UL, tL});
                } else {
                    m_drawing.push_ply(3, {LR, bottom, LL, bottom, UL, top});
                }
                seg(UR, top, UR, S.yt);
                seg(UL, tL, UL, S.yt);
            } else if (cont) {
                // With columns above and below, the column's sides take up any level step, so the
                // outer beam's lines just end at its left face.
                const double m = std::min(UL, LL) - be;
                m_drawing.push_ply(3, {LL, S.yb, LL, bL, m, bL});
                m_drawing.push_ply(3, {UL, S.yt, UL, tL, m, tL});
                seg(LR, S.yb, LR, bottom);
                seg(UR, S.yt, UR, top);
            } else {
                // At a free end the column above is flush with the support, so one line at LL can
                // run from the lower cut to the upper one.
                const double yt = top + ce, yb = bottom - ce;
                m_drawing.push_seg(4, {LL, yb, LL, bottom, LL, top, LL, yt});
                seg(LR, yb, LR, bottom);
                seg(UR, yt, UR, top);
            }
        }

        // 2. Members between the supports.
        if (CKT_Beam_RC* beam = mo_TMP_Spans[static_cast<size_t>(i)].mp_Beam) {
            // S.x and the span's top are the origin the beam's own draw methods are given, at a
            // factor of 1. A span without a model beam has nothing to show here.
            const double y0 = mo_Supports_2D[static_cast<size_t>(i)].md_Top_R;
            if (P.mb_Draw_Transverse_Beams_InBetween) {
                m_drawing.push_attribute(kNormal_Beam);
                beam->draw_beam_section_along_girder(cross, S.x, y0, 1.0, &m_drawing);
                m_drawing.push_attribute(kBoundary);
            }
            if (P.mb_Draw_Supported_Column_InBetween)
                beam->draw_Supported_Column_InBetween(cross, S.x, y0, 1.0, &m_drawing);
            // Restores the attribute, since the draw methods above push their entities into the
            // same drawing.
            m_drawing.push_attribute(kBoundary);
        }

        // 3. The right support.
        {
            const CVORN_Support& record = m_drawing.get_right_support(span);
            const unsigned char type = record.get_type();
            const double d = std::max(0.0, finite_or_zero(record.get_depth()));
            const double UL = R.UL, LL = R.LL, UR = R.UR, LR = R.LR;
            const double tL = R.tL, tR = R.tR, bL = R.bL, bR = R.bR;
            // Going on past the support is asked only of the last span. Between two spans the next
            // one draws its own lines, so there only the step and the support's sides are needed.
            const bool cont = last && right_continues;
            if (R.Wu <= 0.0) {
                if (is_column_or_wall(type)) {
                    const double xr = std::max(UR, LR) + be;
                    if (!last) {
                        if (different(tL, tR)) {
                            if (tL <= tR)
                                m_drawing.push_ply(3, {UL, tL, UL, tR, UR, tR});
                            else
                                m_drawing.push_ply(3, {UL, tL, UR, tL, UR, tR});
                        } else {
                            seg(UL, top, UR, top);
                        }
                        seg(LL, R.yb, LL, bottom);
                        seg(LR, R.yb, LR, bR);
                    } else if (!cont) {
                        seg(LL, R.yb, LL, bottom);
                        // The free end: the top line crosses the support, and its right side runs
                        // down past the beam to the cut below.
                        m_drawing.push_seg(4, {UL, top, UR, top, UR, bottom, UR, R.yb});
                    } else {
                        if (different(tL, tR)) {
                            if (tL <= tR)
                                m_drawing.push_ply(3, {UL, tL, UL, tR, xr, tR});
                            else
                                m_drawing.push_ply(4, {UL, tL, UR, tL, UR, tR, xr, tR});
                        } else {
                            m_drawing.push_ply(3, {UL, tL, xr, tL, xr, tR});
                        }
                        seg(LL, R.yb, LL, bottom);
                        m_drawing.push_seg(3, {LR, R.yb, LR, bR, xr, bR});
                    }
                } else if (is_beam_or_girder(type)) {
                    rect_in_cut(LL, top - d, LR, top);
                    // A span deeper than the supporting beam leaves part of its end open below the
                    // section. With H = 70 and d = 50 these lines close the last 20 cm.
                    if (last && !cont && H > d) m_drawing.push_ply(3, {LL, bottom, LR, bottom, LR, top - d});
                    if (cont) {
                        seg(LR, bR, UR + be, bR);
                        seg(UR, tR, UR + be, tR);
                    }
                } else if (last) {
                    // With nothing above or below, the beam's end is a single vertical line.
                    // Between two spans nothing is drawn.
                    seg(UL, top, UL, bottom);
                }
            } else if (is_column_or_wall(type)) {
                const double xr = std::max(UR, LR) + be;
                seg(LL, R.yb, LL, bottom);
                seg(UL, top, UL, R.yt);
                if (!last) {
                    seg(LR, R.yb, LR, bR);
                    seg(UR, tR, UR, R.yt);
                } else if (!cont) {
                    // UR equals LR at a free end, so one line can follow the right side from the
                    // cut below to the cut above.
                    m_drawing.push_seg(4, {LR, R.yb, LR, bottom, LR, top, LR, R.yt});
                } else {
                    m_drawing.push_ply(3, {LR, R.yb, LR, bR, xr, bR});
                    m_drawing.push_ply(3, {xr, tR, UR, tR, UR, R.yt});
                }
            } else {
                const double xr = UR + be;
                seg(UL, top, UL, R.yt);
                if (!last) {
                    seg(UR, tR, UR, R.yt);
                    // The next span's bottom decides where the step goes. As at the first support,
                    // the lower bottom runs across the column's width: a deeper next span steps
                    // down at LL, a shallower one steps up at LR.
                    const double bN = mo_Supports_2D[static_cast<size_t>(i + 1)].md_Top_R -
                                      sizes_of(*spans[static_cast<size_t>(i + 1)]).depth;
                    if (bN <= bottom)
                        m_drawing.push_seg(3, {LL, bottom, LL, bN, LR, bN});
                    else
                        m_drawing.push_seg(3, {LL, bottom, LR, bottom, LR, bN});
                } else if (!cont) {
                    m_drawing.push_seg(4, {LL, bottom, LR, bottom, LR, top, LR, R.yt});
                } else {
                    m_drawing.push_ply(3, {xr, tR, UR, tR, UR, R.yt});
                    if (different(bL, bR)) {
                        if (bR <= bottom)
                            m_drawing.push_ply(3, {LL, bottom, LL, bR, xr, bR});
                        else
                            m_drawing.push_ply(4, {LL, bottom, LR, bottom, LR, bR, xr, bR});
                    } else {
                        seg(LL, bottom, xr, bottom);
                    }
                }
            }
        }

        // 4. Span lines.
        seg(S.UR, top, R.UL, top);
        // The top line runs between the upper corners and the bottom line between the lower ones,
        // because the columns above and below a support can differ in width.
        seg(S.LR, bottom, R.LL, bottom);

        // 5. The span's outline for the second nesting method.
        if (control && control->mb_Second_Method_Outline) {
            // The points handed over include the drawing's starting point, unlike the primitives
            // pushed above, which are relative to it.
            const double X0 = m_drawing.get_starting_point().x, Y0 = m_drawing.get_starting_point().y;
            span->Nesting2_prepare({MKT_Vector3d(S.UR + X0, top + Y0, 0), MKT_Vector3d(R.UL + X0, top + Y0, 0)},
                                   {MKT_Vector3d(S.LR + X0, bottom + Y0, 0), MKT_Vector3d(R.LL + X0, bottom + Y0, 0)});
        }

        // 6. Slabs.
        m_drawing.push_attribute(kBoundary_Slab);
        // A slab line runs from the left corner of one support to the left corner of the next, and
        // to the right corner after the last span, so it crosses the supports without gaps or
        // overlaps. A slab of 15 under a top at 0 is drawn at -15; thicknesses of 5 or less are
        // left out.
        if (P.boundary.mb_UpperSlab_Btm && slab_top > 5.0) seg(S.UL, top - slab_top, last ? R.UR : R.UL, top - slab_top);
        if (P.boundary.mb_LowerSlab_Top && slab_bottom > 5.0)
            seg(S.LL, bottom + slab_bottom, last ? R.LR : R.LL, bottom + slab_bottom);

        // 7. Walls on and under the beam.
        if (P.mb_Draw_Wall) {
            m_drawing.push_attribute(kWall);
            auto walls = [&](const std::vector<float>& list, double y0, double y) {
                // The list holds pairs of start and end, measured from the centre line of the
                // span's left support. A value left over without a partner is ignored.
                for (size_t k = 0; k + 1 < list.size(); k += 2) {
                    const double x0 = finite_or_zero(list[k]), x1 = finite_or_zero(list[k + 1]);
                    push_dimension_cut_wall(S.x + x0, S.x + x1, y0, y, wave_ext, wave_w, wave_h);
                }
            };
            walls(span->get_walls_top(), top, top + ce);
            walls(span->get_walls_btm(), bottom, bottom - ce);
        }

        // 8. Break marks.
        m_drawing.push_attribute(kBoundary_Cut);
        auto column_marks = [&](const Support_View& s) {
            // The upper mark needs a column above, the lower one a column or wall below. They sit
            // at the same heights, yt and yb, where the support's sides were ended.
            if (s.Wu > 0.0) push_dimension_cut_column(s.UL, s.UR, std::max(s.tL, s.tR) + ce, wave_ext, wave_w, wave_h);
            if (s.Ws > 0.0) push_dimension_cut_column(s.LL, s.LR, std::min(s.bL, s.bR) - ce, wave_ext, wave_w, wave_h);
        };
        // The same division as for the supports themselves: the left one for the first span, the
        // right one for each span.
        if (first) column_marks(S);
        column_marks(R);
        // The bottom level goes first, as the mark extends its first end downwards, and wave
        // height comes before width, the reverse of the column marks.
        if (first && left_continues) push_dimension_cut_beam(std::min(S.UL, S.LL) - be, S.bL, S.tL, wave_ext, wave_h, wave_w);
        if (last && right_continues) push_dimension_cut_beam(std::max(R.UR, R.LR) + be, R.bR, R.tR, wave_ext, wave_h, wave_w);

        // 9. The span's name.
        m_drawing.push_attribute(kSpan_Name);
        CString text;
        if (is_nil_name(span->get_model_name())) {
            // Brings "NULL" to the one spelling "nil". This changes the span's record while
            // drawing. Such a span is labelled without its floor group.
            span->set_model_name("nil");
            text = span->get_draw_name(1);
        } else {
            const CString group = span->get_name_FloorGroup();
            text = group;
            for (int k = 0; k < P.ml_DrawName_With_Space; ++k) text += " ";
            text += span->get_draw_name(1);
            // Only a span drawn from its model beam takes the name the model
            // gives it; a span the model does not hold keeps its own name
            // (its draw name is that name, which would grow on every update).
            span->refresh_name();
        }
        // A span short of a beam it stands for says so after its name, and
        // so do the span check's findings.
        text += CKT_DrawCtl_Beam::span_name_marks(*span);
        Span_Name name;
        name.span = span;
        name.text = text;
        // The middle of the clear opening between the supports at the bottom face, not the middle
        // between their centre lines. The height hangs from this span's own bottom, so names of
        // spans at different levels are not in one line.
        name.x = (R.LL + S.LR) / 2.0;
        name.y = S.bR - rows.name;
        if (const CTALM_Entity_Attribute* a = m_drawing.inq_entity_attribute(kSpan_Name); a && !text.IsEmpty()) {
            inq_text_ink_box(text, a->mf_TextSize1, a->mf_TextSize2, a->ml_Placement, name.x0, name.y0, name.x1,
                             name.y1);
        }
        names.push_back(name);
        m_drawing.push_attribute(kBoundary);
        m_drawing.push_mark_record(nullptr);
    }

    const CTALM_Entity_Attribute* name_kind = m_drawing.inq_entity_attribute(kSpan_Name);
    // The width of a character serves as the least gap between two names. It is 0 without an
    // attribute for the name kind, and the names may then touch.
    const double sep = name_kind ? name_kind->mf_TextSize1 : 0.0;
    if (!names.empty()) {
        // The extent starts inside out, so that the first name sets both ends. The total adds a
        // gap after each name, one too many, which the test below takes off again: three names of
        // 100 with gaps of 10 need 320, not 330.
        double lo = std::numeric_limits<double>::infinity(), hi = -lo, total = 0.0;
        for (const Span_Name& name : names) {
            lo = std::min(lo, name.x + name.x0);
            hi = std::max(hi, name.x + name.x1);
            total += name.x1 - name.x0 + sep;
        }
        // Names wider together than that extent stay at their spans'
        // middles: moved on, they would reach past the box the drawing was
        // laid out by.
        if (total - sep <= hi - lo) {
            // Two sweeps settle the names. The first goes left to right and pushes each clear of
            // the one before it, which may carry the last past hi. For names 80 wide at 40, 240
            // and 260 with a gap of 10, it gives 40, 240 and 330.
            double edge = lo;
            for (Span_Name& name : names) {
                name.x = std::max(name.x, edge - name.x0);
                edge = name.x + name.x1 + sep;
            }
            // The second sweep goes back from the right end and pulls names in: the example
            // becomes 40, 170 and 260. Since the names and gaps fit between lo and hi, this
            // doesn't push the first one past lo.
            edge = hi;
            for (size_t j = names.size(); j-- > 0;) {
                names[j].x = std::min(names[j].x, edge - names[j].x1);
                edge = names[j].x + names[j].x0 - sep;
            }
        } else {
            // Else they stand in rows under one another, each at its span's
            // middle in the nearest row where it keeps clear of the names
            // before it (three rows at most): a row a name and its underline
            // lower, and half a name's height between them. Each span's rows
            // hang from its own bottom, so a name keeps clear of the names
            // and underlines as they stand, not of a row's.
            const double name_h = name_kind && name_kind->mf_TextSize2 > 0.0f ? name_kind->mf_TextSize2 : sep;
            // With a name height of 30 and an underline 10 below the text, a row is 40 + 10 + 15 =
            // 65 lower than the one above.
            const double pitch = name_h * 4.0 / 3.0 + A.name_to_underscore + name_h / 2.0;
            constexpr long kName_Rows = 3;
            struct Taken {
                double x0, y0, x1, y1;
            };
            std::vector<Taken> taken;
            const auto box_of = [&](const Span_Name& name, double y) {
                // The underline's length follows the number of characters, not the ink, so the box
                // takes the wider of the two. It reaches down to the underline and adds an eighth
                // of the name's height above and below.
                const double half = static_cast<double>(name.text.GetLength()) * sep / 2.0;
                return Taken{name.x + std::min(name.x0, -half), y + std::min(name.y0, -A.name_to_underscore) - name_h / 8.0,
                             name.x + std::max(name.x1, half), y + name.y1 + name_h / 8.0};
            };
            for (Span_Name& name : names) {
                long row = 0;
                const auto clear_at = [&](long r) {
                    // Tries the name r rows lower against the names already placed. Sideways a
                    // full character must stay free; up and down the boxes may touch, as the
                    // margins are already in them.
                    const Taken b = box_of(name, name.y - static_cast<double>(r) * pitch);
                    for (const Taken& t : taken)
                        if (b.x0 < t.x1 + sep && b.x1 > t.x0 - sep && b.y0 < t.y1 && b.y1 > t.y0) return false;
                    return true;
                };
                while (row < kName_Rows && !clear_at(row)) ++row;
                // No row is clear: the span is reported, the drawing is marked as a misfit for its
                // annotation, and the name is still drawn in the third row, where it may overlap.
                if (row == kName_Rows) {
                    CString why;
                    why.Format("the span name \"%s\" has no room beside the others at 1:%g",
                               name.text.GetString(), A.scale);
                    m_drawing.report_span(*name.span, why.GetString());
                    m_drawing.set_annotation_misfit(true);
                    row = kName_Rows - 1;
                }
                name.y -= static_cast<double>(row) * pitch;
                // Recorded at its final height, including a name that found no room, so the names
                // after it keep away from where it really stands.
                taken.push_back(box_of(name, name.y));
            }
        }
    }
    // Each name is filed under its own span again, as the span loop has closed its mark records.
    for (const Span_Name& name : names) {
        m_drawing.push_mark_record(name.span);
        m_drawing.push_attribute(kSpan_Name);
        m_drawing.push_text(name.x, name.y, name.text);
        if (P.mb_DrawName_With_UnderScore && !name.text.IsEmpty()) {
            m_drawing.push_attribute(kSpan_Name_Line);
            const double h = name_kind ? name_kind->mf_TextSize1 : 0.0;
            const double length = static_cast<double>(name.text.GetLength());
            const double y = name.y - A.name_to_underscore;
            // The line stops half a character short on the right: a name of 6 characters 20 wide
            // is underlined from x - 60 to x + 50.
            seg(name.x - length * h / 2.0, y, name.x + length * h / 2.0 - h / 2.0, y);
        }
        m_drawing.push_attribute(kBoundary);
        m_drawing.push_mark_record(nullptr);
    }
}
