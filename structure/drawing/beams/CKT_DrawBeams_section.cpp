// The section formats of a beam drawing: format 3, one cell per span with
// the section at mid-span and its bar rows, and format 1, one table per span
// with the sections at the left end, the centre and the right end.
//
// Both draw a section the same way: the outline, the hoop inset from the
// faces by the cover less half a main bar, half a stirrup and the clear
// distance, the bars of each layer spread evenly between the cover lines
// (a lone bar at the left one), and the side bars at even levels between
// the innermost top and bottom layers.
#include <algorithm>
#include <string>
#include <vector>

#include "CKT_Model.h"
#include "CStrCtl.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_Format_DrawBeams_Section1.h"
#include "CVORN_Format_DrawBeams_Section3.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_RebarUseSetA.h"
#include "CVORN_Support.h"
#include "MKT_ReferencePlane.h"
#include "beam_section_texts.h"

namespace {

// Layer kinds of the section formats.
constexpr long kBoundary = 1;
constexpr long kDimensionText = 8;
constexpr long kSpanName = 20;
constexpr long kText = 21;
constexpr long kGrid = 23;
constexpr long kRebarLine = 24;
constexpr long kSpanNameLine = 30;

// The layers of a face at a position up to the last one with bars.
std::vector<CTeam_Rebar> layers_of(const CKT_DrawSpan& span, int face, int position) {
    std::vector<CTeam_Rebar> layers = span.get_rebars(face, position);
    while (!layers.empty() && layers.back().is_empty()) layers.pop_back();
    return layers;
}

// Character width, height and placement code of a layer kind (0, 0, 1
// without one).
struct Text_Size {
    double cw = 0.0, ch = 0.0;
    long code = 1;
};
Text_Size text_size(const CKT_Draw& drawing, long kind) {
    Text_Size t;
    if (const CTALM_Entity_Attribute* a = drawing.inq_entity_attribute(kind)) {
        t.cw = a->mf_TextSize1;
        t.ch = a->mf_TextSize2;
        t.code = a->ml_Placement;
    }
    return t;
}

// The point a text of n characters drawn with placement code `to` is put
// at so that its reference point of code `from` lies at (x, y).
void convert_pt(double cw, double ch, double n, long from, double& x, double& y, long to) {
    CStrCtl::convert_xy(cw, ch, n, from, x, y, to);
}

// Length of a text in characters (a Big5 character counts two).
double text_length(const CString& text) { return static_cast<double>(text.GetLength()); }

// What the section drawing of one span needs.
struct Section_Geometry {
    double b = 0.0, h = 0.0;
    double cover = 0.0, cc = 0.0, scale = 1.0;
    double inset = 0.0, corner = 0.0, bend = 7.5;
    long hoop_type = 0;
};

Section_Geometry section_geometry(const CKT_DrawSpan& span, const CKT_DrawBeams_Parameters& p) {
    Section_Geometry g;
    span.get_dimension(g.b, g.h);
    g.cover = p.md_Cover_SC;
    g.cc = p.md_Rebar_CC;
    g.scale = p.md_Rebar_Diameter_Scale;
    g.hoop_type = p.ml_Type_Stirrup;
    long main = -1, stirrup = -1;
    span.get_rebar_MS(main, stirrup);
    const double dm = main < 1 ? 0.0 : REBAR_DIAMETER(main);
    const double ds = stirrup < 1 ? 0.0 : REBAR_DIAMETER(stirrup);
    g.inset = g.cover - dm * g.scale / 2.0 - ds / 2.0 - p.md_Rebar_Hoop_Clear_Distance;
    g.corner = (ds + dm * g.scale) / 2.0;
    g.bend = std::max(6.0 * ds, 7.5);
    return g;
}

}  // namespace

// The inner stirrup and tie sets of the span that lie in the zone of a
// position, in the section centred at (cx, cy) whose hoop reaches hx and hy
// from the centre: a closed hoop or U stirrup of its width about its place
// across and as high as the hoop (a U open at the top), a horizontal tie
// across the hoop at its level, a vertical tie up the hoop at its place.
static void draw_section_sets(CKT_DrawBeams& d, const CKT_DrawSpan& span, const Section_Geometry& g, int position,
                              double cx, double cy, double hx, double hy) {
    for (CRecord* child : span.get_rebar().get_children()) {
        const auto* set = dynamic_cast<const CVORN_RebarUseSetA*>(child);
        if (!set || !set->in_position(position)) continue;
        const MKT_Vector3d& o = set->mo_Plane.get_origin();
        const double half = set->md_Width / 2.0;
        switch (set->ml_Kind) {
        case CVORN_RebarUseSetA::KIND_HOOP:
            if (half > 0.0 && hy > 0.0)
                d.push_hoop_ply(g.hoop_type, cx + o.x - half, cy - hy, cx + o.x + half, cy + hy, g.corner, g.bend);
            break;
        case CVORN_RebarUseSetA::KIND_HOOP_U:
            if (half > 0.0 && hy > 0.0)
                d.push_hoopU(set->ml_Size, cx + o.x - half, cy - hy, cx + o.x + half, cy + hy, g.corner, g.bend);
            break;
        default:
            if (set->is_vertical_tie())
                d.push_tie(set->ml_Size, cx + o.x, cy - hy, cx + o.x, cy + hy, g.bend, g.bend, g.corner);
            else
                d.push_tie(set->ml_Size, cx - hx, cy + o.y, cx + hx, cy + o.y, g.bend, g.bend, g.corner);
            break;
        }
    }
}

// The hoop, the bars of both faces and the side bars of the span at a
// position (0 left, 1 middle, 2 right) around the section centre (cx, cy);
// with sets also the span's inner stirrup and tie sets of that zone.
static void draw_section_bars(CKT_DrawBeams& d, const CKT_DrawSpan& span, const Section_Geometry& g, int position,
                              double cx, double cy, bool sets = false) {
    const double hx = g.b / 2.0 - g.inset, hy = g.h / 2.0 - g.inset;
    d.push_attribute(kRebarLine);
    if (hx > 0.0 && hy > 0.0) d.push_hoop_ply(g.hoop_type, cx - hx, cy - hy, cx + hx, cy + hy, g.corner, g.bend);
    if (sets) draw_section_sets(d, span, g, position, cx, cy, hx, hy);

    long layer_count[2] = {0, 0};
    for (int face = 0; face < 2; ++face) {
        const std::vector<CTeam_Rebar> layers = layers_of(span, face, position);
        layer_count[face] = static_cast<long>(layers.size());
        double y = face == 0 ? cy + (g.h / 2.0 - g.cover) : cy - (g.h / 2.0 - g.cover);
        const double step = face == 0 ? -g.cc : g.cc;
        for (const CTeam_Rebar& layer : layers) {
            if (layer.is_empty()) continue;
            const long n = layer.ml_Num;
            const double x0 = cx - g.b / 2.0 + g.cover;
            const double dx = n > 1 ? (g.b - 2.0 * g.cover) / static_cast<double>(n - 1) : 0.0;
            for (long k = 0; k < n; ++k)
                d.draw_section(REBAR_SECTION_SHAPE_ID(layer.ml_Size), "", x0 + static_cast<double>(k) * dx, y,
                               REBAR_DIAMETER(layer.ml_Size) / 2.0 * g.scale);
            y += step;
        }
    }

    const CVORN_MemberRebar_BeamRC& rebar = span.get_rebar();
    const long nt = rebar.ml_Torsion_Num;
    if (nt <= 0 || rebar.ml_Torsion_Size < 0) return;
    d.push_attribute(kBoundary);
    // A face without bars spreads the side bars from its first layer's line.
    const long nT = std::max(layer_count[0], 1L), nB = std::max(layer_count[1], 1L);
    const double yT = cy + (g.h / 2.0 - g.cover) - static_cast<double>(nT - 1) * g.cc;
    const double yB = cy - (g.h / 2.0 - g.cover) + static_cast<double>(nB - 1) * g.cc;
    const double step = (yT - yB) / static_cast<double>(nt + 1);
    const long shape = REBAR_SECTION_SHAPE_ID(rebar.ml_Torsion_Size);
    const double r = REBAR_DIAMETER(rebar.ml_Torsion_Size) / 2.0 * g.scale;
    for (long k = nt; k >= 1; --k) {
        const double y = yB + static_cast<double>(k) * step;
        d.draw_section(shape, "", cx - g.b / 2.0 + g.cover, y, r);
        d.draw_section(shape, "", cx + g.b / 2.0 - g.cover, y, r);
    }
}

// The width dimension above the section and the depth dimension left of
// it.
static void section_dimensions(CKT_DrawBeams_Layout& d, const CVORN_Format_DrawBeams_Section3& f, double xc, double yc,
                               double b, double h) {
    const double yt = yc + h / 2.0;
    const double yw = yt + f.md_H_Dimension_Width_Foot;
    d.push_dimension_rotated(MKT_Vector2d(xc - b / 2.0, yw), MKT_Vector2d(xc + b / 2.0, yw), 1.0,
                             f.md_H_Dimension_Width_Line);
    const double xd = xc - b / 2.0 - f.md_W_Dimension_Depth_Foot;
    d.push_dimension_rotated(MKT_Vector2d(xd, yc - h / 2.0), MKT_Vector2d(xd, yt), 1.0, f.md_W_Dimension_Depth_Line);
}

// The texts of a face at a position, one a layer from the outer one in (a
// layer without bars at the position has none); a single layer's text
// counts every bar of the face.
static std::vector<CString> face_texts(const CKT_DrawSpan& span, int face, int position, const char* sep) {
    std::vector<CString> texts;
    const size_t layers = layers_of(span, face, position).size();
    if (layers <= 1) {
        CString single;
        span.get_rebar(face, -1, position, sep, single);
        texts.push_back(single);
        return texts;
    }
    for (size_t k = 0; k < layers; ++k) {
        CString text;
        if (span.get_rebar_BE(face, static_cast<int>(k), static_cast<int>(k), position, sep, text)) texts.push_back(text);
    }
    return texts;
}

// The rows of bar texts of a span in the single-section format, top to
// bottom: label and value.
static std::vector<std::pair<CString, CString>> section1_rows(const CKT_DrawSpan& span, const CKT_DrawBeams_Parameters& p,
                                                             const CVORN_Format_DrawBeams_Section1& f, double u) {
    const char* sep = p.mo_Rebar_Connecting_Str.GetString();
    std::vector<std::pair<CString, CString>> rows;
    // A face's rows: the inner layers, innermost first, then the outer one.
    auto face_rows = [&](int face, const CString& label) {
        const std::vector<CString> texts = face_texts(span, face, 1, sep);
        for (auto text = texts.rbegin(); text != texts.rend(); ++text) rows.emplace_back(label, *text);
    };
    face_rows(0, f.m_Str_TopBtm[0]);
    const CVORN_Stirrup& st = span.get_rebar().mo_Core[1].mo_Stirrup;
    rows.emplace_back(f.m_Str_Stirrup, beam_section_texts::stirrup(st.ml_Num, st.ml_Size, st.md_Spacing,
                                                                   p.mo_Stirrup_Connecting_Str.GetString(), u));
    const CVORN_MemberRebar_BeamRC& rebar = span.get_rebar();
    if (rebar.ml_Torsion_Num > 0 && rebar.ml_Torsion_Size >= 0)
        rows.emplace_back(f.m_Str_Torsion, beam_section_texts::side_bars(rebar.ml_Torsion_Num, rebar.ml_Torsion_Size,
                                                                         sep, p.ml_Torsion_Rebar_Text_Type));
    face_rows(1, f.m_Str_TopBtm[1]);
    return rows;
}

// The note over a span's bar rows in the single-section format: the one
// section drawn is the mid-span one, so that the supports' bars are not
// read from it.
const char* const kSection1_Note = "跨中斷面";

// The title of a span in the single-section format.
static CString section1_title(CKT_DrawSpan& span, const CKT_DrawBeams_Parameters& p, double b, double h, double u) {
    CString title;
    title.Format("%s%s%s(%.0fx%.0f)", span.get_name_FloorGroup().GetString(),
                 std::string(static_cast<size_t>(std::max(p.ml_DrawName_With_Space, 0)), ' ').c_str(),
                 span.get_draw_name(0).GetString(), b * u, h * u);
    return title + CKT_DrawCtl_Beam::span_name_marks(span);
}

// The heights above the frame's bottom of the title's middle and of the
// section's bottom: the format's points (fractions of its frame), raised
// so that the title keeps its own height clear of the frame's bottom and
// the section its height clear of the title. The frame grows above them.
static void section1_levels(const CVORN_Format_DrawBeams_Section1& f, const Text_Size& title, double& title_y,
                            double& section_y) {
    const double H = f.mo_BBOX_BH.y;
    title_y = std::max(H * f.m_Pt_Span_Name.y, title.ch);
    section_y = H * f.m_Pt_Section_BM.y;
    if (f.m_Pt_Section_BM.y >= f.m_Pt_Span_Name.y) section_y = std::max(section_y, title_y + title.ch);
}

// The frame a span's single section needs: its title inside the frame at
// the title's point, the section and its rows of texts beside it, each
// half a text height clear of the frame and of one another. The format's
// points (fractions of the frame) are kept; the frame grows.
static void section1_frame_need(CKT_DrawSpan& span, const CKT_DrawBeams_Parameters& p,
                                const CVORN_Format_DrawBeams_Section1& f, double u, const Text_Size& title,
                                const Text_Size& row, double pitch, double& width, double& height) {
    const Section_Geometry g = section_geometry(span, p);
    const std::vector<std::pair<CString, CString>> rows = section1_rows(span, p, f, u);
    double label = text_length(kSection1_Note), value = 0.0;
    for (const auto& r : rows) {
        label = std::max(label, text_length(r.first));
        value = std::max(value, text_length(r.second));
    }
    const double gap = row.ch / 2.0;
    const double tw = text_length(section1_title(span, p, g.b, g.h, u)) * title.cw;
    const double fs = std::clamp(f.m_Pt_Section_BM.x, 0.05, 0.95), ft = std::clamp(f.m_Pt_Span_Name.x, 0.05, 0.95);
    const double right = g.b / 2.0 + f.md_Indent_BBOX_Title + label * row.cw + f.md_Indent_Title_Rebar + value * row.cw;
    width = std::max({(g.b / 2.0 + gap) / fs, (right + gap) / (1.0 - fs), (tw / 2.0 + gap) / std::min(ft, 1.0 - ft)});
    double title_y = 0.0, section_y = 0.0;
    section1_levels(f, title, title_y, section_y);
    // The bar rows and the note over them.
    const double above = std::max(g.h, static_cast<double>(rows.size()) * pitch + row.ch);
    height = section_y + above + gap;
}

void CKT_DrawBeams_Layout::drawing_boundary_Section1() {
    CKT_Model* building = m_drawing.get_building();
    CKT_DrawCtl_Beam* control = building ? building->get_DrawCtl_Beam() : nullptr;
    if (!control) return;
    const CKT_DrawBeams_Parameters& p = control->get_Parameters();
    const CVORN_Format_DrawBeams_Section1& f = p.get_Section1();
    const double u = beam_section_texts::unit_factor(control->get_unit().to_std(1.0));
    const Text_Size title_size = text_size(m_drawing, kSpanName);
    const Text_Size row_size = text_size(m_drawing, kText);
    // The rows are at least two text heights apart, and the frame of every
    // span of the drawing is as large as its largest span's texts need.
    const double pitch = std::max(f.md_H_RebarText, 2.0 * row_size.ch);
    double W = f.mo_BBOX_BH.x, H = f.mo_BBOX_BH.y;
    double title_level = 0.0, section_level = 0.0;
    section1_levels(f, title_size, title_level, section_level);
    for (long i = 0; i < m_drawing.get_DrawSpans_Count(); ++i) {
        double need_w = 0.0, need_h = 0.0;
        section1_frame_need(*m_drawing.get_DrawSpan(i), p, f, u, title_size, row_size, pitch, need_w, need_h);
        W = std::max(W, need_w);
        H = std::max(H, need_h);
    }

    double x0 = 0.0;
    for (long i = 0; i < m_drawing.get_DrawSpans_Count(); ++i, x0 += W) {
        CKT_DrawSpan* span = m_drawing.get_DrawSpan(i);
        const Section_Geometry g = section_geometry(*span, p);
        m_drawing.push_attribute(kGrid);
        m_drawing.push_mark_record(span);
        if (f.mb_BBOX_Enable) m_drawing.push_rect(0, x0, -H, x0 + W, 0.0);

        const double cx = x0 + W * f.m_Pt_Section_BM.x;
        const double bottom = -H + section_level;
        const double cy = bottom + g.h / 2.0;
        m_drawing.push_attribute(kBoundary);
        m_drawing.push_ply(5, {cx - g.b / 2.0, cy - g.h / 2.0, cx + g.b / 2.0, cy - g.h / 2.0, cx + g.b / 2.0,
                               cy + g.h / 2.0, cx - g.b / 2.0, cy + g.h / 2.0, cx - g.b / 2.0, cy - g.h / 2.0});
        span->LCS_set_cross(1, MKT_ReferencePlane(MKT_Vector3d(cx, cy, 0.0), MKT_Vector3d(1.0, 0.0, 0.0),
                                                  MKT_Vector3d(0.0, 1.0, 0.0)));

        // Rows top to bottom: label and value.
        const std::vector<std::pair<CString, CString>> rows = section1_rows(*span, p, f, u);
        draw_section_bars(m_drawing, *span, g, 1, cx, cy);

        // Title.
        const CString title = section1_title(*span, p, g.b, g.h, u);
        double tx = x0 + W * f.m_Pt_Span_Name.x, ty = -H + title_level;
        const double n = text_length(title);
        convert_pt(title_size.cw, title_size.ch, n, 5, tx, ty, row_size.code);
        m_drawing.push_attribute(kSpanName);
        m_drawing.push_text(tx, ty, title.GetString());
        if (p.mb_DrawName_With_UnderScore && !title.IsEmpty()) {
            double ux = tx, uy = ty;
            convert_pt(title_size.cw, title_size.ch, n, row_size.code, ux, uy, 5);
            // The gap is a paper size, as under the elevation's span names.
            const double gap = p.annotation(control->get_annotation_scale()).name_to_underscore;
            const double y = uy - title_size.ch / 2.0 - gap;
            m_drawing.push_attribute(kSpanNameLine);
            m_drawing.push_seg(ux - n * title_size.cw / 2.0, y, ux + n * title_size.cw / 2.0 - title_size.cw / 2.0, y);
        }

        // Rows, the last one level with the section's bottom.
        double longest = 0.0;
        for (const auto& row : rows) longest = std::max(longest, text_length(row.first));
        const double xl = cx + g.b / 2.0 + f.md_Indent_BBOX_Title;
        const double xv = xl + longest * row_size.cw + f.md_Indent_Title_Rebar;
        m_drawing.push_attribute(kText);
        double y = bottom;
        for (auto it = rows.rbegin(); it != rows.rend(); ++it, y += pitch) {
            for (const auto& [text, x_at] : {std::pair<const CString*, double>{&it->first, xl},
                                             std::pair<const CString*, double>{&it->second, xv}}) {
                if (text->IsEmpty()) continue;
                double px = x_at, py = y;
                convert_pt(row_size.cw, row_size.ch, text_length(*text), 1, px, py, row_size.code);
                m_drawing.push_text(px, py, text->GetString());
            }
        }
        // The note a row over the bar rows.
        {
            const CString note = kSection1_Note;
            double px = xl, py = y;
            convert_pt(row_size.cw, row_size.ch, text_length(note), 1, px, py, row_size.code);
            m_drawing.push_text(px, py, note.GetString());
        }
        m_drawing.push_mark_record(nullptr);
    }
}

void CKT_DrawBeams_Layout::drawing_boundary_Section3() {
    CKT_Model* building = m_drawing.get_building();
    CKT_DrawCtl_Beam* control = building ? building->get_DrawCtl_Beam() : nullptr;
    if (!control) return;
    const CKT_DrawBeams_Parameters& p = control->get_Parameters();
    const CVORN_Format_DrawBeams_Section3& f = p.mo_Format_Section3;
    const double u = beam_section_texts::unit_factor(control->get_unit().to_std(1.0));
    const char* sep = p.mo_Rebar_Connecting_Str.GetString();
    const Text_Size name_size = text_size(m_drawing, kSpanName);
    const Text_Size row_size = text_size(m_drawing, kText);
    // A text cell is at least two of its text heights high, so that its
    // text keeps half a height clear of the lines above and below.
    // A section's cell is wide enough for the section with its depth
    // dimension on either side: foot, line, the text's offset from the line
    // and the text, clear of the cell's edge (two and a half text heights).
    const double dim_text = text_size(m_drawing, kDimensionText).ch;
    // A span's name over its three cells, with what the sheet has to say
    // of the span after it.
    const auto span_name = [&p](CKT_DrawSpan& span) {
        CString text;
        text.Format("%s%s%s", span.get_name_FloorGroup().GetString(),
                    std::string(static_cast<size_t>(std::max(p.ml_DrawName_With_Space, 0)), ' ').c_str(),
                    span.get_draw_name(0).GetString());
        return text + CKT_DrawCtl_Beam::span_name_marks(span);
    };
    double Ws = f.md_W_Section;
    for (long i = 0; i < m_drawing.get_DrawSpans_Count(); ++i) {
        double b = 0.0, h = 0.0;
        m_drawing.get_DrawSpan(i)->get_dimension(b, h);
        Ws = std::max(Ws, b + 2.0 * (f.md_W_Dimension_Depth_Foot + f.md_W_Dimension_Depth_Line + 2.5 * dim_text));
        // The name keeps a character clear of the cells' sides.
        Ws = std::max(Ws, (text_length(span_name(*m_drawing.get_DrawSpan(i))) + 2.0) * name_size.cw / 3.0);
    }
    // The sections stand low enough in their row for the width dimension
    // over them (foot, line, its text) to keep clear of the labels' row,
    // and the row is high enough for them.
    const double indent_top = std::max(f.md_H_Section_Indent_Top,
                                       f.md_H_Dimension_Width_Foot + f.md_H_Dimension_Width_Line + 2.5 * dim_text);
    double deepest = 0.0;
    for (long i = 0; i < m_drawing.get_DrawSpans_Count(); ++i) {
        double b = 0.0, h = 0.0;
        m_drawing.get_DrawSpan(i)->get_dimension(b, h);
        deepest = std::max(deepest, h);
    }
    const double Hn = std::max(f.md_H_Cell_Name, 2.0 * name_size.ch),
                 He = std::max(f.md_H_Cell_Else, 2.0 * row_size.ch),
                 Hs = std::max(f.md_H_Section, indent_top + deepest + dim_text);
    const double Htotal = Hn + 8.0 * He + Hs;
    // Row bottoms from the top: name, size, labels, sections, top bars (two
    // rows high), bottom bars (two rows high), stirrups, side bars.
    const double r1 = -Hn, r2 = r1 - He, r3 = r2 - He, r4 = r3 - Hs, r5 = r4 - 2.0 * He, r6 = r5 - 2.0 * He,
                 r7 = r6 - He, r8 = r7 - He;
    const long n_spans = m_drawing.get_DrawSpans_Count();
    const double design_length = CVORN_DesignCtl_BeamRC::get()->md_Short_Length;

    // A text centred at (x, y) for the layer kind's placement.
    auto text_at = [this](const Text_Size& size, double x, double y, const CString& text) {
        if (text.IsEmpty()) return;
        convert_pt(size.cw, size.ch, text_length(text), 5, x, y, size.code);
        m_drawing.push_text(x, y, text.GetString());
    };
    auto end_label = [](const CVORN_Support& support, const char* none) -> CString {
        switch (support.get_type()) {
        case CVORN_Support::TYPE_C: return "END(C)";
        case CVORN_Support::TYPE_B:
        case CVORN_Support::TYPE_G: return "END(B)";
        case CVORN_Support::TYPE_W: return "END(W)";
        default: return none;
        }
    };

    double x0 = 0.0;
    for (long i = 0; i < n_spans; ++i, x0 += 3.0 * Ws) {
        CKT_DrawSpan* span = m_drawing.get_DrawSpan(i);
        const Section_Geometry g = section_geometry(*span, p);
        const double xm = x0 + 1.5 * Ws;
        m_drawing.push_attribute(kGrid);
        m_drawing.push_mark_record(span);
        for (double y : {r1, r2, r3, r4, r5, r6, r7}) m_drawing.push_seg(x0, y, x0 + 3.0 * Ws, y);
        m_drawing.push_rect(0, x0, -Htotal, x0 + 3.0 * Ws, 0.0);
        m_drawing.push_seg(x0 + Ws, r2, x0 + Ws, r7);
        m_drawing.push_seg(x0 + 2.0 * Ws, r2, x0 + 2.0 * Ws, r7);

        CString text = span_name(*span);
        m_drawing.push_attribute(kSpanName);
        text_at(name_size, xm, (0.0 + r1) / 2.0, text);
        m_drawing.push_attribute(kText);
        text.Format("%.0fx%.0f", g.b * u, g.h * u);
        text_at(row_size, xm, (r1 + r2) / 2.0, text);

        CString labels[3];
        if (i == 0) {
            labels[0] = end_label(span->get_support_LD(), "END(INT)");
        } else {
            labels[0].Format("%s DIR", m_drawing.get_DrawSpan(i - 1)->get_draw_name(0).GetString());
        }
        labels[1] = "CENTER";
        if (i == n_spans - 1) {
            labels[2] = end_label(m_drawing.get_support_RD(), "END(EXT)");
        } else {
            labels[2].Format("%s DIR", m_drawing.get_DrawSpan(i + 1)->get_draw_name(0).GetString());
        }
        for (int c = 0; c < 3; ++c) text_at(row_size, x0 + (c + 0.5) * Ws, (r2 + r3) / 2.0, labels[c]);

        for (int c = 0; c < 3; ++c) {
            const double xc = x0 + (c + 0.5) * Ws;
            const double yc = r3 - indent_top - g.h / 2.0;
            const double yt = yc + g.h / 2.0;
            const double slab = f.md_W_Slab_1_Side, thick = f.md_W_Slab_Thickness;
            m_drawing.push_attribute(kBoundary);
            m_drawing.push_seg(xc - (g.b / 2.0 + slab), yt, xc + (g.b / 2.0 + slab), yt);
            m_drawing.push_ply(
                6, {xc - g.b / 2.0 - slab, yt - thick, xc - g.b / 2.0, yt - thick, xc - g.b / 2.0, yc - g.h / 2.0,
                    xc + g.b / 2.0, yc - g.h / 2.0, xc + g.b / 2.0, yt - thick, xc + g.b / 2.0 + slab, yt - thick});
            section_dimensions(*this, f, xc, yc, g.b, g.h);
            span->LCS_set_cross(c, MKT_ReferencePlane(MKT_Vector3d(xc, yc, 0.0), MKT_Vector3d(1.0, 0.0, 0.0),
                                                      MKT_Vector3d(0.0, 1.0, 0.0)));

            // Bar texts: the outer layer on the quarter line nearer the face.
            m_drawing.push_attribute(kText);
            for (int face = 0; face < 2; ++face) {
                const double top = face == 0 ? r4 : r5, bot = face == 0 ? r5 : r6;
                // One text a layer, each in its share of the cell, the outer
                // layer's nearest the face.
                const std::vector<CString> texts = face_texts(*span, face, c, sep);
                const double share = (top - bot) / static_cast<double>(std::max<size_t>(texts.size(), 1));
                for (size_t k = 0; k < texts.size(); ++k) {
                    const double from_face = (static_cast<double>(k) + 0.5) * share;
                    text_at(row_size, xc, face == 0 ? top - from_face : bot + from_face, texts[k]);
                }
            }
            draw_section_bars(m_drawing, *span, g, c, xc, yc, true);
        }

        // The stirrup and side-bar texts go with the other texts of the
        // table: the boundary kind is a line kind and has no text size.
        m_drawing.push_attribute(kText);
        const CVORN_Stirrup* sets[3] = {&span->get_rebar().mo_Core[0].mo_Stirrup,
                                        &span->get_rebar().mo_Core[1].mo_Stirrup,
                                        &span->get_rebar().mo_Core[2].mo_Stirrup};
        const bool equal = sets[0]->is_equal(*sets[1]) && sets[0]->is_equal(*sets[2]);
        const bool one = equal && (p.mb_Stirrup_Show_Middle_If_LMR_Equal || design_length >= span->inq_net_length());
        for (int c = 0; c < 3; ++c) {
            if (one && c != 1) continue;
            text_at(row_size, x0 + (c + 0.5) * Ws, (r6 + r7) / 2.0,
                    beam_section_texts::stirrup(sets[c]->ml_Num, sets[c]->ml_Size, sets[c]->md_Spacing,
                                                p.mo_Stirrup_Connecting_Str.GetString(), u));
        }
        const CVORN_MemberRebar_BeamRC& rebar = span->get_rebar();
        if (rebar.ml_Torsion_Num > 0 && rebar.ml_Torsion_Size >= 0)
            text_at(row_size, xm, (r7 + r8) / 2.0,
                    beam_section_texts::side_bars(rebar.ml_Torsion_Num, rebar.ml_Torsion_Size, sep,
                                                  p.ml_Torsion_Rebar_Text_Type));
        m_drawing.push_mark_record(nullptr);
    }
}
