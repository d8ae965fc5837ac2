// Bundle by bundle editing of a rectangular drawn column and where each
// bundle lies in the drawing.
#include <algorithm>
#include <cmath>

#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawColumns_RECT_bars.h"
#include "CKT_DrawColumns_RECT_drawing.h"
#include "CKT_DrawGrid_Column.h"
#include "CMatrix.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_RebarTableCtl.h"

namespace {

// Faces of a rectangular address: 0 bottom and 2 top address the end bars,
// 1 left and 3 right the side bars.
bool is_end_face(long face) { return face == 0 || face == 2; }
bool is_face(long face) { return face >= 0 && face <= 3; }

}  // namespace

CEdge_Rebar* CKT_DrawColumns_RECT::edge_of(const CBundlePos& at) {
    if (!at.is_ready() || !is_face(at.ml_Index1)) return nullptr;
    return is_end_face(at.ml_Index1) ? &mo_End : &mo_Side;
}

CBundle_Rebar* CKT_DrawColumns_RECT::bundle_of(const CBundlePos& at) {
    CEdge_Rebar* edge = edge_of(at);
    return edge ? edge->get_bundle(at.ml_Index2) : nullptr;
}

long CKT_DrawColumns_RECT::tie_limit() {
    const double limit = CVORN_DesignCtl_Column_RC::get()->md_Tie_Spacing_Max;
    return limit > 0.0 ? std::lround(limit) : 0;
}

CBundle_Rebar CKT_DrawColumns_RECT::inq_rebar_1_corner() {
    return mo_End.inq_bundles() > 0 ? mo_End.mo_Bundles.front() : CBundle_Rebar();
}

CBundle_Rebar CKT_DrawColumns_RECT::inq_rebar(const CBundlePos& at) {
    const CBundle_Rebar* bundle = bundle_of(at);
    return bundle ? *bundle : CBundle_Rebar();
}

void CKT_DrawColumns_RECT::set_rebar_corner(const CBundle_Rebar& corner) {
    for (CEdge_Rebar* edge : {&mo_End, &mo_Side}) {
        std::vector<CBundle_Rebar>& b = edge->mo_Bundles;
        if (b.empty()) {
            b.assign(2, corner);
        } else if (b.size() == 1) {
            b.push_back(corner);
        } else {
            b.front() = corner;
            b.back() = corner;
        }
    }
}

namespace {

// A bundle takes other bars and keeps its cross tie: a bar size is no reason
// for a face to lose the hoop legs its shear steel counts on.
void take_bars(CBundle_Rebar& b, const CBundle_Rebar& bars) {
    const long tie = b.ml_Tie;
    b = bars;
    b.ml_Tie = tie;
}

}  // namespace

void CKT_DrawColumns_RECT::set_rebar_inner(const CBundlePos& at, const CBundle_Rebar& bundle) {
    if (CBundle_Rebar* b = bundle_of(at)) take_bars(*b, bundle);
}

void CKT_DrawColumns_RECT::set_rebar_inner(const CBundlePos& at, int tied, long limit) {
    CBundle_Rebar* b = bundle_of(at);
    if (!b) return;
    b->ml_Tie = tied ? 1 : 0;
    set_tie_phase3(mo_End, limit);
    set_tie_phase3(mo_Side, limit);
}

void CKT_DrawColumns_RECT::set_rebar_inner_end(const CBundlePos& at, const CBundle_Rebar& bundle) {
    if (!at.is_ready()) return;
    for (long i = 1; i + 1 < mo_End.inq_bundles(); ++i) take_bars(mo_End.mo_Bundles[static_cast<size_t>(i)], bundle);
}

void CKT_DrawColumns_RECT::set_rebar_inner_side(const CBundlePos& at, const CBundle_Rebar& bundle) {
    if (!at.is_ready()) return;
    for (long i = 1; i + 1 < mo_Side.inq_bundles(); ++i) take_bars(mo_Side.mo_Bundles[static_cast<size_t>(i)], bundle);
}

int CKT_DrawColumns_RECT::op_bundle_$copy(CBundlePos& at) {
    if (!at.is_ready() || !is_face(at.ml_Index1)) return 0;
    CEdge_Rebar& edge = *edge_of(at);
    // An index outside the list copies nothing.
    if (const CBundle_Rebar* b = edge.get_bundle(at.ml_Index2)) {
        const CBundle_Rebar copy = *b;
        edge.mo_Bundles.insert(edge.mo_Bundles.begin() + at.ml_Index2, copy);
        set_tie_phase3(edge, tie_limit());
    }
    return 1;
}

int CKT_DrawColumns_RECT::op_bundle_$delete(CBundlePos& at) {
    if (!at.is_ready()) return 0;
    if (!is_face(at.ml_Index1)) return 1;
    CEdge_Rebar& edge = *edge_of(at);
    if (edge.get_bundle(at.ml_Index2)) {
        edge.mo_Bundles.erase(edge.mo_Bundles.begin() + at.ml_Index2);
        set_tie_phase3(edge, tie_limit());
    }
    return 1;
}

namespace {

long marked_ties(const CEdge_Rebar& edge) {
    long ties = 0;
    for (const CBundle_Rebar& b : edge.mo_Bundles) ties += b.ml_Tie == 1 ? 1 : 0;
    return ties;
}

// The face's ties as many as before (as its inner bundles allow), spread
// evenly over the inner bundles; answers how many were marked.
long spread_ties(CEdge_Rebar& edge, long ties) {
    const long n = edge.inq_bundles();
    for (CBundle_Rebar& b : edge.mo_Bundles) b.ml_Tie = 0;
    const long slots = std::max<long>(n - 2, 0);
    const long t = std::min(ties, slots);
    for (long k = 1; k <= t; ++k) {
        long i = std::lround(static_cast<double>(k) * static_cast<double>(slots + 1) / static_cast<double>(t + 1));
        i = std::clamp<long>(i, 1, slots);
        // Two rounded to the same bundle: the next free one.
        while (edge.mo_Bundles[static_cast<size_t>(i)].ml_Tie && i < slots) ++i;
        while (edge.mo_Bundles[static_cast<size_t>(i)].ml_Tie && i > 1) --i;
        edge.mo_Bundles[static_cast<size_t>(i)].ml_Tie = 1;
    }
    return t;
}

}  // namespace

int CKT_DrawColumns_RECT::op_bundle_$EndNum_SideNum(long nEnd, long nSide, CString* note) {
    if (nEnd < 2 && nSide < 2) return 0;
    // Both lists change or neither does.
    CEdge_Rebar end = mo_End, side = mo_Side;
    if (!end.set_bundle_count(nEnd) || !side.set_bundle_count(nSide)) return 0;
    // The bundles are laid anew: each face keeps the cross ties it had (the
    // hoop legs the shear steel counts on), spread over its inner bundles;
    // a face with fewer inner bundles than ties keeps what it can and the
    // note says so. The limit between held bundles may add more.
    const long ties_before[2] = {marked_ties(mo_End), marked_ties(mo_Side)};
    const long kept[2] = {spread_ties(end, ties_before[0]), spread_ties(side, ties_before[1])};
    mo_End = end;
    mo_Side = side;
    set_tie_phase3(mo_End, tie_limit());
    set_tie_phase3(mo_Side, tie_limit());
    if (note) {
        note->Empty();
        const char* faces[2] = {"端筋", "邊筋"};
        for (int k = 0; k < 2; ++k)
            if (kept[k] < ties_before[k])
                note->AppendFormat("%s繫筋 %ld -> %ld (內束只有 %ld 束); ", faces[k], ties_before[k], kept[k], kept[k]);
        if (!note->IsEmpty()) *note = "NOTE: 柱線 " + get_name() + ": " + note->Left(note->GetLength() - 2);
    }
    return 1;
}

int CKT_DrawColumns_RECT::inq_any_bundle(int all, CBundlePos& out) {
    if (all) {
        out.ml_Index1 = 1;
        out.ml_Index2 = 0;
    } else if (mo_Side.inq_bundles() >= 3) {
        out.ml_Index1 = 1;
        out.ml_Index2 = 1;
    } else if (mo_End.inq_bundles() >= 3) {
        out.ml_Index1 = 0;
        out.ml_Index2 = 1;
    } else {
        out.ml_Kind = 0;
        return 0;
    }
    out.ml_Kind = 3;
    inq_bundle_center(out);
    return 1;
}

void CKT_DrawColumns_RECT::create_all_bundles(int all, std::vector<CBundlePos>& out) {
    const Bundle_Frame f = bundle_frame();
    auto put = [&](long face, long index) {
        CBundlePos at;
        at.ml_Kind = 3;
        at.ml_Index1 = face;
        at.ml_Index2 = index;
        at.mo_Point = bundle_point(f, face, index);
        out.push_back(at);
    };
    const long nEnd = mo_End.inq_bundles(), nSide = mo_Side.inq_bundles();
    for (long i = all ? 0 : 1; i < (all ? nEnd : nEnd - 1); ++i) {
        put(2, i);
        put(0, i);
    }
    for (long j = 1; j + 1 < nSide; ++j) {
        put(1, j);
        put(3, j);
    }
}

MKT_Vector3d CKT_DrawColumns_RECT::inq_bundle_center(CBundlePos& at) {
    const MKT_Vector3d p = bundle_point(bundle_frame(), at.ml_Index1, at.ml_Index2);
    at.mo_Point = p;
    return p;
}

CKT_DrawColumns_RECT::Bundle_Frame CKT_DrawColumns_RECT::bundle_frame() {
    // The rows, spacings and clear distance from the hoop the section
    // picture draws with (draw_rect_section), so that a picked point falls
    // on the bar drawn.
    Rect_Section_Picture in;
    fill_picture(in);
    Bundle_Frame f;
    std::map<long, long> counts;
    inq_rebars(counts);
    const long largest = counts.empty() ? 4 : counts.rbegin()->first;
    f.inset = REBAR_DIAMETER(mo_Stirrups[2].ml_Size) + REBAR_DIAMETER(largest) / 2.0 + 4.0;
    f.bx = in.B / 2.0 - in.hoop_clear;
    f.by = in.H / 2.0 - in.hoop_clear;
    const Column_Cell& c = in.cell;
    f.cx = (c.x0 + c.x1) / 2.0 - c.x0;
    f.cy = in.section_position == 1 ? c.y[1] - in.y_indent - in.H / 2.0 - c.y[0] : (c.y[1] + c.y[2]) / 2.0 - c.y[0];
    const MKT_Vector2d& start = get_starting_point();
    f.x0 = start.x;
    f.y0 = start.y;
    // A table's drawings stand in the table's coordinates: the table's
    // place on its sheet moves them, as the views draw them.
    if (auto* table = dynamic_cast<CKT_DrawGrid_Column*>(get_ancestor(RUNTIME_CLASS(CKT_DrawGrid_Column)))) {
        f.x0 += table->get_starting_point().x;
        f.y0 += table->get_starting_point().y;
    }
    get_transform(f.transform);
    return f;
}

MKT_Vector3d CKT_DrawColumns_RECT::bundle_point(const Bundle_Frame& f, long face, long index) const {
    const long nEnd = mo_End.inq_bundles(), nSide = mo_Side.inq_bundles();
    auto along = [](double half, double inset, long k, long n) {
        return n < 2 ? 0.0 : -half + inset + static_cast<double>(k) * (half - inset) * 2.0 / static_cast<double>(n - 1);
    };
    double x = f.cx, y = f.cy;
    switch (face) {
        case 0:
        case 2:
            x += along(f.bx, f.inset, index, nEnd);
            y += face == 2 ? f.by - f.inset : -(f.by - f.inset);
            break;
        case 1:
        case 3:
            y += along(f.by, f.inset, index, nSide);
            x += face == 1 ? -(f.bx - f.inset) : f.bx - f.inset;
            break;
        default:
            break;
    }
    return f.transform.map_pt(MKT_Vector3d(f.x0 + x, f.y0 + y, 0.0));
}

CString CKT_DrawColumns_RECT::hx_check(bool& ok) {
    const double limit = CVORN_DesignCtl_Column_RC::get()->md_Tie_Spacing_Max;
    const long largest = inq_max_rebar(nullptr);
    const double db = REBAR_DIAMETER(largest < 0 ? 4 : largest);
    const double dh = REBAR_DIAMETER(std::max<long>(inq_max_stirrup(nullptr), 0));
    ok = true;
    CString text;
    const struct {
        const CEdge_Rebar& edge;
        double size;
        const char* name;
    } faces[2] = {{mo_End, mf_Width, "寬向"}, {mo_Side, mf_Depth, "深向"}};
    for (const auto& f : faces) {
        const double length = std::max(face_length(f.size, start_cover(), dh, db), 0.0);
        const double hx = column_face_layout::inq_hx(f.edge, length);
        const bool within = !(limit > 0.0) || hx <= limit + 1e-6;
        ok = ok && within;
        text.AppendFormat("%s%s %.1lf", text.IsEmpty() ? "" : ", ", f.name, hx);
        if (!within) text.AppendFormat(" > %.0lf", limit);
    }
    if (limit > 0.0) {
        if (ok) text.AppendFormat(" <= %.0lf", limit);
        text += ok ? " ...OK" : " ...NG";
    }
    return text;
}

void CKT_DrawColumns_RECT::set_tie_phase3(CEdge_Rebar& edge, long limit) {
    // The marks the user set stay; corners hold by themselves; a cross tie
    // is added wherever two held bundles would lie farther apart than the
    // limit (centre to centre), at the farthest bundle still within it.
    const long n = edge.inq_bundles();
    if (n > 0) edge.mo_Bundles.front().ml_Tie = 0;
    if (n > 1) edge.mo_Bundles.back().ml_Tie = 0;
    if (n >= 3 && limit > 0) {
        long largest = inq_max_rebar(nullptr);
        const double db = REBAR_DIAMETER(largest < 0 ? 4 : largest);
        const double dh = REBAR_DIAMETER(std::max<long>(inq_max_stirrup(nullptr), 0));
        const double size = &edge == &mo_Side ? mf_Depth : mf_Width;
        const double pitch = std::max(face_length(size, start_cover(), dh, db), 0.0) / static_cast<double>(n - 1);
        const double reach = static_cast<double>(limit) + 1e-9;
        long last = 0;
        while (last < n - 1) {
            long next = last + 1;
            while (next < n - 1 && edge.mo_Bundles[static_cast<size_t>(next)].ml_Tie == 0) ++next;
            if (static_cast<double>(next - last) * pitch <= reach || next == last + 1) {
                last = next;
                continue;
            }
            long pick = last + 1;
            while (pick + 1 < next && static_cast<double>(pick + 1 - last) * pitch <= reach) ++pick;
            edge.mo_Bundles[static_cast<size_t>(pick)].ml_Tie = 1;
            last = pick;
        }
    }
    long ties = 0;
    for (const CBundle_Rebar& b : edge.mo_Bundles) ties += b.ml_Tie == 1 ? 1 : 0;
    edge.set_ties(ties);
}
