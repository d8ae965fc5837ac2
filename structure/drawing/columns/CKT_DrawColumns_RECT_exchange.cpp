// The rectangular column section as a self-describing text block for other
// programs: size, material, every bar with its place, hoop texts, the hoops
// as placed rectangles for the sibling program QM, and the cross ties.
#include <map>
#include <string>
#include <vector>

#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawColumns_RECT_drawing.h"
#include "CKT_Floor.h"
#include "CKT_Material.h"
#include "CKT_Member_Line.h"
#include "CVORN_Error.h"
#include "CVORN_RebarTableCtl.h"
#include "MKT_ReferencePlane.h"

namespace {

// The place of bundle k of n along a face from -half + inset to
// half - inset; the middle for a face of fewer than two bundles.
double along(double half, double inset, long k, long n) {
    // A face of one bundle takes the early return, which also keeps n - 1 from dividing by zero.
    // With half 30, inset 6 and n = 5 the places are -24, -12, 0, 12 and 24.
    return n < 2 ? 0.0 : -half + inset + static_cast<double>(k) * (half - inset) * 2.0 / static_cast<double>(n - 1);
}

// w runs along the hoop's own first axis and h along its second. A hoop turned by 90 degrees
// therefore has its w along the section's y.
struct Hoop {
    long size = 0;
    int rotation = 0;  // 0 or 90 degrees
    double x = 0.0, y = 0.0, z = 0.0;
    double w = 0.0, h = 0.0;
};

// The map is ordered by size id, so its last key is the largest size present. A section without
// bars falls back to size 4, which keeps the insets computable.
long largest_size(CKT_DrawColumns_RECT& d) {
    std::map<long, long> counts;
    d.inq_rebars(counts);
    return counts.empty() ? 4 : counts.rbegin()->first;
}

}  // namespace

// Numbers the bundles around the section from the bottom left corner: bottom to the right, right
// side upward, top to the left, left side downward. The ties refer to these numbers, so a change
// of order here must be carried into both index formulas below.
void CKT_DrawColumns_RECT::inq_bundle_coordination(std::vector<std::vector<CRebarPt>>& bundles,
                                                   std::vector<CKT_Rebar_Tie>& ties) {
    bundles.clear();
    ties.clear();
    Rect_Section_Picture in;
    fill_picture(in);
    const double dMax = REBAR_DIAMETER(largest_size(*this));
    const double dU = REBAR_DIAMETER(mo_Stirrups[2].ml_Size);
    const double inset = dU + dMax / 2.0 + 4.0;
    // One radius, that of the largest bar, sets the bundle offsets whatever size the single bar
    // has.
    const double r = dMax / 2.0 * in.diameter_scale;
    const double bx = mf_Width / 2.0 - in.hoop_clear, by = mf_Depth / 2.0 - in.hoop_clear;
    const long nEnd = mo_End.inq_bundles(), nSide = mo_Side.inq_bundles();

    auto point = [](long size, double x, double y) {
        return CRebarPt{size, static_cast<float>(x), static_cast<float>(y)};
    };
    std::vector<std::vector<CRebarPt>> bottom, right, top, left;
    for (long i = 0; i < nEnd; ++i) {
        const double X = along(bx, inset, i, nEnd);
        // The kind tells rect_bundle_offset where the bundle sits: 0 the left corner, 1 the right
        // corner, 2 between them; the side faces pass 3.
        const int kind = i == 0 ? 0 : (i == nEnd - 1 ? 1 : 2);
        const CBundle_Rebar& bundle = mo_End.mo_Bundles[static_cast<size_t>(i)];
        const long bars = bundle.inq_count();
        std::vector<CRebarPt> low, high;
        for (long j = 0; j < bars; ++j) {
            double ox, oy;
            rect_bundle_offset(kind, j, bars, r, ox, oy);
            const long size = bundle.mo_Bars[static_cast<size_t>(j)];
            low.push_back(point(size, X + ox, -by + inset + oy));
            // The top bundle mirrors the bottom one: the same x, with the inset and the y offset
            // both negated.
            high.push_back(point(size, X + ox, by - inset - oy));
        }
        // A bundle without bars is still pushed as an empty list, so the numbers of the bundles
        // after it do not shift.
        bottom.push_back(low);
        // Inserting at the front reverses the order, so the top face runs from right to left and
        // continues the walk around the section.
        top.insert(top.begin(), high);
        // Marks on the corner bundles are ignored. With nEnd = 4 and nSide = 3, bundle 1 is tied
        // to 8 + 3 - 3 - 1 = 7, the top bundle straight above it, with sign -1 because 1 < 4 / 2.
        if (bundle.ml_Tie == 1 && i > 0 && i < nEnd - 1)
            ties.push_back({i, 2 * nEnd + nSide - 3 - i, i < nEnd / 2 ? -1L : 1L});
    }
    // The first and last side bundles are the corners, which the end faces have already placed, so
    // only those between are added.
    for (long j = 1; j + 1 < nSide; ++j) {
        const double Y = along(by, inset, j, nSide);
        const CBundle_Rebar& bundle = mo_Side.mo_Bundles[static_cast<size_t>(j)];
        const long bars = bundle.inq_count();
        std::vector<CRebarPt> l, rr;
        for (long k = 0; k < bars; ++k) {
            double ox, oy;
            rect_bundle_offset(3, k, bars, r, ox, oy);
            const long size = bundle.mo_Bars[static_cast<size_t>(k)];
            l.push_back(point(size, -bx + inset + ox, Y + oy));
            rr.push_back(point(size, bx - inset - ox, Y + oy));
        }
        right.push_back(rr);
        left.insert(left.begin(), l);
        // With nEnd = 4 and nSide = 3, the side bundle j = 1 is number 4 on the right and 8 + 6 -
        // 4 - 1 = 9 on the left.
        if (bundle.ml_Tie == 1) ties.push_back({nEnd + j - 1, 2 * nEnd + 2 * nSide - 4 - j, j < nSide / 2 ? -1L : 1L});
    }
    for (auto* part : {&bottom, &right, &top, &left}) bundles.insert(bundles.end(), part->begin(), part->end());
    // The reading program takes the ties as a zigzag: every second one runs
    // the other way.
    for (size_t n = 1; n < ties.size(); n += 2) {
        // The turn counts through the whole list, end ties and side ties together. A second tie
        // {2, 6, 1} becomes {6, 2, -1}.
        std::swap(ties[n].ml_Bundle1, ties[n].ml_Bundle2);
        ties[n].ml_Sign = -ties[n].ml_Sign;
    }
}

// Appends to the text: first the number of hoops, then one line per hoop, the outer hoop being
// number 0 and centred on the section.
void CKT_DrawColumns_RECT::export_hoops_2_QM(CString& text) {
    Rect_Section_Picture in;
    fill_picture(in);
    const long g = mo_Stirrups[0].ml_Size;
    const double dg = REBAR_DIAMETER(g);
    const double dA = REBAR_DIAMETER(largest_size(*this));
    const double dB = REBAR_DIAMETER(mo_Stirrups[2].ml_Size);
    const double inset = dB + dA / 2.0 + 4.0;
    const double clr = in.hoop_clear;

    std::vector<Hoop> hoops;
    hoops.push_back(Hoop{g, 0, 0.0, 0.0, 0.0, mf_Width - dg - 8.0, mf_Depth - dg - 8.0});
    // Inner hoops: a bundle marked 2 closes a hoop with the next marked
    // bundle when that one is marked 2 as well; a cross tie (1) there is a
    // layout the hoop cannot describe.
    auto inner = [&](const CEdge_Rebar& edge, double half, int rotation, double across) {
        const long n = edge.inq_bundles();
        for (long i = 1; i + 1 < n; ++i) {
            if (edge.mo_Bundles[static_cast<size_t>(i)].ml_Tie != 2) continue;
            long k = i + 1;
            while (k + 1 < n && edge.mo_Bundles[static_cast<size_t>(k)].ml_Tie == 0) ++k;
            // The search ran into the far corner without meeting another mark, so no hoop can be
            // closed on the rest of this face.
            if (k + 1 >= n) break;
            const long mark = edge.mo_Bundles[static_cast<size_t>(k)].ml_Tie;
            const double a = along(half - clr, inset, i, n), b = along(half - clr, inset, k, n);
            if (mark == 2) {
                // The width is the distance between the two bundle centres plus one bar and one
                // hoop diameter. With a = -10, b = 10, dA = 2.5 and dB = 1.3 it is 23.8.
                Hoop hoop{g, rotation, 0.0, 0.0, 0.0, dB + dA + (b - a), across - dg - 8.0};
                (rotation == 0 ? hoop.x : hoop.y) = (a + b) / 2.0;
                hoops.push_back(hoop);
            } else {
                // The mismatch is only reported: no hoop is added for this pair and the export
                // goes on.
                CVORN_Error::report("CKT_DrawColumns_RECT::export_hoops_2_QM", __LINE__, "NGS");
            }
            // The loop's own step then moves past the closing bundle, so a mark that closes one
            // hoop never opens the next.
            i = k;
        }
    };
    inner(mo_End, mf_Width / 2.0, 0, mf_Depth);
    inner(mo_Side, mf_Depth / 2.0, 90, mf_Width);

    CString line;
    line.Format("shear.hoop.num=%ld;\n", static_cast<long>(hoops.size()));
    text += line;
    for (size_t n = 0; n < hoops.size(); ++n) {
        const Hoop& h = hoops[n];
        const MKT_Vector3d origin(h.x, h.y, h.z);
        // The turned plane has its first axis along y and its second along -x, so its normal still
        // points along +z.
        const MKT_ReferencePlane plane = h.rotation == 0
                                             ? MKT_ReferencePlane(origin, MKT_Vector3d(1, 0, 0), MKT_Vector3d(0, 1, 0))
                                             : MKT_ReferencePlane(origin, MKT_Vector3d(0, 1, 0), MKT_Vector3d(-1, 0, 0));
        CString written;
        plane.list_2_string(written, "plane=", "%.6lf");
        // Line ends are stripped from the plane's text so that the hoop record stays on one line
        // inside its braces.
        std::string plane_text = written.str();
        while (!plane_text.empty() && (plane_text.back() == '\n' || plane_text.back() == '\r')) plane_text.pop_back();
        CString model;
        model.Format("mp_RebarModel={class=CVORN_RebarModel_Hoop;id=%s;w=%.6lf;h=%.6lf;};", REBAR_NAME(h.size).GetString(),
                     h.w, h.h);
        line.Format("shear.hoop.%ld={%s};\n", static_cast<long>(n),
                    ("class=CVORN_RebarUseX;" + CString(plane_text.c_str()) + model).GetString());
        text += line;
    }
}

// Appends the block to out. The first member supplies both the name and the material; without
// members the material is left empty.
void CKT_DrawColumns_RECT::list_2_string(CString& out) {
    std::vector<CKT_Member_Line*> members;
    get_members(members);
    CKT_Member_Line* first = members.empty() ? nullptr : members.front();
    CString line;
    line.Format("class=%s;\n", "CVORN_MemberBlock_Column");
    out += line;
    // A drawing without members (one read from a workbook) goes by its own
    // name.
    line.Format("name=%s;\n", (first ? first->get_GroupName_or_name() : get_name()).GetString());
    out += line;
    std::vector<CKT_Floor*> floors;
    get_floors(floors);
    CString names;
    for (size_t i = 0; i < floors.size(); ++i) {
        if (i) names += ",";
        names += floors[i]->get_name();
    }
    line.Format("floors=%s;\n", names.GetString());
    out += line;
    out += "floors.ETABS=0;\n";
    out += "shape=RECT;\n";
    CKT_Material* material = first ? first->get_material() : nullptr;
    line.Format("section.material=%s;\n", material ? material->get_name_output().GetString() : "");
    out += line;
    line.Format("dx=%lf;\n", static_cast<double>(mf_Width));
    out += line;
    line.Format("dy=%lf;\n", static_cast<double>(mf_Depth));
    out += line;
    out += "mp_Analysis_Rebar=\n{class=CVORN_Analysis_Rebar_Column_RECT;\n";

    std::map<long, long> counts;
    inq_rebars(counts);
    CString longitude;
    for (const auto& [size, count] : counts) {
        line.Format("%lu-%s", static_cast<unsigned long>(count), REBAR_NAME(size).GetString());
        longitude += line;
    }
    line.Format("longitude=%s;\n", longitude.GetString());
    out += line;

    std::vector<std::vector<CRebarPt>> bundles;
    std::vector<CKT_Rebar_Tie> ties;
    // The ties are filled here but written only after the hoops; their numbers match the bundle.N
    // lines that follow.
    inq_bundle_coordination(bundles, ties);
    line.Format("longitude.bundles=%lu;\n", static_cast<unsigned long>(bundles.size()));
    out += line;
    for (size_t i = 0; i < bundles.size(); ++i) {
        line.Format("bundle.%lu.np=%lu;\n", static_cast<unsigned long>(i), static_cast<unsigned long>(bundles[i].size()));
        out += line;
        for (size_t k = 0; k < bundles[i].size(); ++k) {
            const CRebarPt& p = bundles[i][k];
            line.Format("bundle.%lu.pt.%lu=%s, %lf, %lf, %lf;\n", static_cast<unsigned long>(i),
                        static_cast<unsigned long>(k), REBAR_NAME(p.ml_Size).GetString(), static_cast<double>(p.mf_X),
                        static_cast<double>(p.mf_Y), 0.0);
            out += line;
        }
    }
    line.Format("shear.BC=%s;\n", mo_Stirrups[0].inq_text().GetString());
    out += line;
    line.Format("shear.Confined=%s;\n", mo_Stirrups[1].inq_text().GetString());
    out += line;
    line.Format("shear.Middle=%s;\n", mo_Stirrups[2].inq_text().GetString());
    out += line;
    export_hoops_2_QM(out);
    line.Format("shear.tie.num=%lu;\n", static_cast<unsigned long>(ties.size()));
    out += line;
    for (size_t n = 0; n < ties.size(); ++n) {
        line.Format("shear.tie.%lu=%lu,%lu,%ld;\n", static_cast<unsigned long>(n),
                    static_cast<unsigned long>(ties[n].ml_Bundle1), static_cast<unsigned long>(ties[n].ml_Bundle2),
                    static_cast<long>(ties[n].ml_Sign));
        out += line;
    }
    // Closes the brace opened after mp_Analysis_Rebar, so the bar, hoop and tie lines must be
    // written before this one.
    out += "};\n\n";
}
