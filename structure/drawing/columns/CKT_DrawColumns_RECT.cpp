/*
 * Keeps the bars, ties and hoops of one rectangular column drawing and turns them into its
 * picture. The end bars stand on the faces along the drawn width, the side bars on those along the
 * depth; both lists hold the corner bundles. The three hoops are indexed by zone: 0 the BC row, 1
 * the confined zone, 2 the middle. Design records are merged first and only raise the shear, area
 * and tie values; the layout then bundles the bars and places ties, reading the hoops for the room
 * they leave, so hoops must be set before it. The hoop redesign works on the finished drawing, and
 * the drawing step hands the same data to the section picture.
 */
#include "CKT_DrawColumns_RECT.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "CArchive.h"
#include "CKT_Brace_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns_RECT_drawing.h"
#include "CKT_DrawColumns_RECT_texts.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group_Column.h"
#include "CKT_Parameters.h"
#include "CMemRebar_Column.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_RebarTableCtl.h"
#include "column_axes.h"
#include "column_shear.h"
#include "string_helpers.h"

IMPLEMENT_SERIAL(CKT_DrawColumns_RECT, CKT_DrawColumns, 0)

namespace {

// The cover when the drawing has no start story (cm).
constexpr double kCoverDefault = 4.0;
// The largest bar size the geometry takes for a section without bars.
constexpr long kBarWhenNone = 4;

// The design record's bars of one face: count bars of size, ties cross ties.
CEdge_Rebar record_edge(long size, long count, long ties) {
    CEdge_Rebar edge;
    // Without bars, or with a size of no area, the edge stays empty but still carries its tie
    // count.
    if (count > 0 && REBAR_AREA(size) > 0.0) edge.init_rebar(size, count);
    edge.set_ties(std::max<long>(ties, 0));
    return edge;
}

// The drawing keys of the parameters' base part: hoop style, bar symbol
// scale in the section, clear distance from the hoop.
struct Base_Keys {
    long type_stirrup = 0;
    double diameter_scale = 1.0;
    double hoop_clear = 0.0;
};

// Read from the common drawing parameters when the column parameters have
// them as their base; the profile defaults otherwise.
template <class P>
Base_Keys base_keys(const P& p) {
    Base_Keys keys;
    // The discarded branch is not compiled only because P is a template parameter; in a plain
    // function the three fields would have to exist even when the base is missing.
    if constexpr (std::is_base_of_v<CKT_Parameters, P>) {
        keys.type_stirrup = p.ml_Type_Stirrup;
        keys.diameter_scale = p.md_Rebar_Diameter_Scale;
        keys.hoop_clear = p.md_Rebar_Hoop_Clear_Distance;
    }
    return keys;
}

}  // namespace

CKT_DrawColumns_RECT::CKT_DrawColumns_RECT() { reset_data(); }

CKT_DrawColumns_RECT& CKT_DrawColumns_RECT::operator=(const CKT_DrawColumns_RECT& other) {
    if (this == &other) return *this;
    CKT_DrawColumns::operator=(other);
    copy_rect(other);
    return *this;
}

// Copies this class's own fields and nothing of the base: assignment and copy() call the base
// themselves, and the trial of init_rebar sets its name and floors by hand. A new field has to be
// added here, or all three lose it.
void CKT_DrawColumns_RECT::copy_rect(const CKT_DrawColumns_RECT& other) {
    mf_Width = other.mf_Width;
    mf_Depth = other.mf_Depth;
    mo_End = other.mo_End;
    mo_Side = other.mo_Side;
    mf_Av_s_22 = other.mf_Av_s_22;
    mf_Av_s_33 = other.mf_Av_s_33;
    for (int z = 0; z < 3; ++z) mo_Stirrups[z] = other.mo_Stirrups[z];
}

// The order is the stored format: base, width, depth, the two Av/s values, the three hoops, end
// bars, side bars. No version is read here, so a moved or added item makes existing data read
// wrongly.
void CKT_DrawColumns_RECT::Serialize(CArchive& ar) {
    CKT_DrawColumns::Serialize(ar);
    if (ar.IsStoring()) {
        ar << mf_Width << mf_Depth << mf_Av_s_22 << mf_Av_s_33;
    } else {
        ar >> mf_Width >> mf_Depth >> mf_Av_s_22 >> mf_Av_s_33;
    }
    for (CVORN_Stirrup& hoop : mo_Stirrups) hoop.Serialize(ar);
    mo_End.Serialize(ar);
    mo_Side.Serialize(ar);
}

// A record of another class gives only what the base takes from it; size, bars and hoops then stay
// as they are.
void CKT_DrawColumns_RECT::copy(CRecord* other) {
    CKT_DrawColumns::copy(other);
    if (auto* rect = dynamic_cast<CKT_DrawColumns_RECT*>(other); rect && rect != this) copy_rect(*rect);
}

// ---- data ------------------------------------------------------------------

void CKT_DrawColumns_RECT::reset_data() {
    mo_End.reset_data();
    mo_Side.reset_data();
    mf_Width = mf_Depth = 0.0f;
    set_required_area(0.0f);
    mf_Av_s_22 = mf_Av_s_33 = 0.0f;
    for (CVORN_Stirrup& hoop : mo_Stirrups) hoop.reset();
}

// Takes the first member's section as the size of the drawing. Answers 0 and leaves w and h alone
// when there is no member, no section or one that is not rectangular.
int CKT_DrawColumns_RECT::first_member_size(double& w, double& h) const {
    std::vector<CKT_Member_Line*> members;
    if (get_members(members) == 0) return 0;
    CKT_Member_Line* first = members.front();
    CKT_Frame_Section* section = first->get_pFrame_Section();
    if (!section || !section->IsKindOf(RUNTIME_CLASS(CKT_Frame_Section_Rectangle))) return 0;
    w = section->get_Width();
    h = section->get_Depth();
    // The drawn width follows the end axis, not the section's own: a 40 x 60 section with axis 1
    // is drawn 60 wide and 40 deep.
    if (first->inq_DrawSection_End_Axis() == 1) std::swap(w, h);
    return 1;
}

// The base call comes first, so the size is looked up for the new floors and name. If no size is
// found, the present one stays.
void CKT_DrawColumns_RECT::init_data(CKT_Floor* start, short count, const char* name) {
    CKT_DrawColumns::init_data(start, count, name);
    double w = 0.0, h = 0.0;
    if (first_member_size(w, h) && w >= 0.0 && h >= 0.0) {
        mf_Width = static_cast<float>(w);
        mf_Depth = static_cast<float>(h);
    }
}

// Mode and value act on bars and hoops only; size and confined length are plain copies. The ties
// flag is passed on with the bars, so it has no effect when bars is 0.
void CKT_DrawColumns_RECT::edit_items(CRecord* from, _EditOption::mode mode, double value, int dims, int confined,
                                      int bars, int hoops, int ties) {
    auto* other = dynamic_cast<CKT_DrawColumns_RECT*>(from);
    if (!other || other == this) return;
    if (dims) {
        mf_Width = other->mf_Width;
        mf_Depth = other->mf_Depth;
    }
    if (confined) set_confined_length(other->get_confined_length());
    if (bars) {
        mo_End.edit_items(other->mo_End, ties, mode, value);
        mo_Side.edit_items(other->mo_Side, ties, mode, value);
    }
    if (hoops)
        for (int z = 0; z < 3; ++z) mo_Stirrups[z].update_critical3(other->mo_Stirrups[z], mode, 1e-6);
}

int CKT_DrawColumns_RECT::is_equal(CKT_DrawColumns* other_drawing, int dims, int confined, int bars, int hoops,
                                   int ties) {
    auto* other = dynamic_cast<CKT_DrawColumns_RECT*>(other_drawing);
    if (!other) return 0;
    // Half a centimetre apart still counts as the same size.
    const auto close = [](double a, double b) { return std::fabs(a - b) <= 0.5 + 1e-6; };
    if (dims && (!close(mf_Width, other->mf_Width) || !close(mf_Depth, other->mf_Depth))) return 0;
    if (confined && !close(get_confined_length(), other->get_confined_length())) return 0;
    if (bars && (!mo_End.is_equal(other->mo_End, 0) || !mo_Side.is_equal(other->mo_Side, 0))) return 0;
    if (hoops)
        for (int z = 0; z < 3; ++z)
            if (!mo_Stirrups[z].is_equal(other->mo_Stirrups[z])) return 0;
    if (ties && (mo_End.inq_ties() != other->mo_End.inq_ties() || mo_Side.inq_ties() != other->mo_Side.inq_ties()))
        return 0;
    return 1;
}

double CKT_DrawColumns_RECT::inq_section_area() { return static_cast<double>(mf_Width * mf_Depth); }

int CKT_DrawColumns_RECT::is_ready_rebar(unsigned long flags) { return is_ready_bars(flags); }

CString CKT_DrawColumns_RECT::get_dimension() {
    CString text;
    text.Format("RECT %.0fx%.0f", static_cast<double>(mf_Width), static_cast<double>(mf_Depth));
    return text;
}

void CKT_DrawColumns_RECT::get_dimension(const char* sep, CString& out) {
    out.Format("%.0f%s%.0f", static_cast<double>(mf_Width), sep ? sep : "", static_cast<double>(mf_Depth));
}

int CKT_DrawColumns_RECT::set_dimension(double w, double h) {
    // Written as negated comparisons so that NaN is refused along with negative sizes. Zero is
    // accepted; update_drawing then leaves a note instead of a section.
    if (!(w >= 0.0) || !(h >= 0.0)) return 0;
    mf_Width = static_cast<float>(w);
    mf_Depth = static_cast<float>(h);
    return 1;
}

// Both numbers are read before anything is stored, so a text with the wrong count of tokens or an
// unreadable number leaves the size unchanged.
int CKT_DrawColumns_RECT::set_dimension(const char* delimiters, CString text) {
    const std::vector<std::string> tokens = dimension_tokens(delimiters, text);
    if (tokens.size() != 2) return 0;
    double w = 0.0, h = 0.0;
    if (!text_to_double(tokens[0], w) || !text_to_double(tokens[1], h)) return 0;
    return set_dimension(w, h);
}

void CKT_DrawColumns_RECT::get_info(const char* sep, double* required, const char* tail, CString& out) {
    info_line(sep, required, tail, mo_Stirrups, out);
}

// Lists each size once, in the order met: end bars before side bars.
void CKT_DrawColumns_RECT::get_rebar_MS(std::vector<long>& main, std::vector<long>& hoops) {
    main.clear();
    hoops.clear();
    for (const CEdge_Rebar* edge : {&mo_End, &mo_Side})
        for (const CBundle_Rebar& b : edge->mo_Bundles)
            for (long size : b.mo_Bars)
                if (std::find(main.begin(), main.end(), size) == main.end()) main.push_back(size);
    hoop_sizes(mo_Stirrups, hoops);
}

void CKT_DrawColumns_RECT::inq_rebars(std::map<long, long>& out) {
    mo_End.inq_rebars(out, 0, 0, 2);
    mo_Side.inq_rebars(out, 1, 1, 2);
}

void CKT_DrawColumns_RECT::inq_rebars(std::map<long, long>& out, long layer) {
    mo_End.inq_rebars(out, 0, 0, 2, layer);
    mo_Side.inq_rebars(out, 1, 1, 2, layer);
}

long CKT_DrawColumns_RECT::inq_max_rebar(long* smallest) {
    long s1 = -1, s2 = -1;
    const long largest = std::max(mo_End.inq_rebar_max(&s1), mo_Side.inq_rebar_max(&s2));
    // A negative size means a face without bars. It must not win the minimum: with sizes 6 and -1
    // the smallest is 6.
    if (smallest) *smallest = s1 < 0 ? s2 : (s2 < 0 ? s1 : std::min(s1, s2));
    return largest;
}

long CKT_DrawColumns_RECT::inq_max_stirrup(long* other) { return largest_hoop(mo_Stirrups, other); }

long CKT_DrawColumns_RECT::inq_bundle_max_num() {
    return std::max(mo_End.inq_bundle_max_num(), mo_Side.inq_bundle_max_num());
}

// Counts per hoop position: every one of the n hoops comes with its own ties, so 2 hoops and 3 end
// ties give 6. The outputs are zeroed first, which is what a zone outside 0 to 2 answers.
void CKT_DrawColumns_RECT::stirrup_inq_num(long zone, long& n, long& nSideTies, long& nEndTies) {
    n = nSideTies = nEndTies = 0;
    if (zone < 0 || zone > 2) return;
    n = mo_Stirrups[zone].ml_Num;
    nSideTies = n * mo_Side.inq_ties();
    nEndTies = n * mo_End.inq_ties();
}

// Av/s provided in one direction. The ties at the side bars run along the width and those at the
// end bars along the depth, so endBars = 0 answers for the width and 1 for the depth.
double CKT_DrawColumns_RECT::inq_Av_s(long zone, long endBars) {
    if (zone < 0 || zone > 2) return 0.0;
    const CVORN_Stirrup& hoop = mo_Stirrups[zone];
    if (hoop.is_empty()) return 0.0;
    const CEdge_Rebar& edge = endBars ? mo_End : mo_Side;
    long marked = 0;
    // The first and last bundles are the corners, held by the hoop's own legs, which inq_Av_s of
    // the hoop already counts. Only marked bundles between them add a leg: 2 marks, a bar area of
    // 1.2 and a spacing of 10 add 0.24.
    for (long i = 1; i + 1 < edge.inq_bundles(); ++i) marked += edge.mo_Bundles[static_cast<size_t>(i)].ml_Tie ? 1 : 0;
    return hoop.inq_Av_s() + static_cast<double>(marked) * REBAR_AREA(hoop.ml_Size) / hoop.md_Spacing;
}

// ---- bars ------------------------------------------------------------------

double CKT_DrawColumns_RECT::face_length(double size, double cover, double hoop_diameter, double bar_diameter) {
    // Distance between the centres of the two corner bars. A 60 cm face with cover 4, hoop 1.27
    // and bar 2.54 leaves 60 - 2 x (4 + 1.27 + 1.27) = 46.92. A small section can give a negative
    // length.
    return size - 2.0 * (cover + hoop_diameter + bar_diameter / 2.0);
}

CString CKT_DrawColumns_RECT::line_name() const { return get_name(); }

double CKT_DrawColumns_RECT::start_cover() const {
    CKT_Floor* story = get_floor_start();
    if (!story) return kCoverDefault;
    const double cover = story->get_Material_Properties().get(CVORN_Material_Properties::COVER_COLUMN);
    // A cover of zero or less in the story counts as not set.
    return cover > 0.0 ? cover : kCoverDefault;
}

namespace {

// The hoop diameter the bars stand inside: the drawing's largest hoop, else
// the start story's confined-zone hoop.
double hoop_diameter_of(long largest_hoop, CKT_Floor* story) {
    // A negative size stands for a drawing without hoops. With no story either, the bars are laid
    // straight against the cover.
    if (largest_hoop >= 0) return REBAR_DIAMETER(largest_hoop);
    if (story) return REBAR_DIAMETER(story->get_mpParameter_RC_Column()->get_Stirrup(1));
    return 0.0;
}

// Bundles for the bars of a face, then its ties. 0 with the reason when the
// face cannot hold them.
int layout_face(CEdge_Rebar& edge, double length, double db, double hx_max, long least_ties, const char* face,
                const CString& line, CString* why) {
    // Changes the edge in place, even when it goes on to fail, so the caller passes a copy. An
    // empty face counts as laid out.
    const long n = edge.inq_bundles();
    if (n == 0) return 1;
    long bars = 0;
    for (const CBundle_Rebar& b : edge.mo_Bundles) bars += b.inq_count();
    // Only single bars are bundled here; bundles already made stay.
    if (bars == n) {
        // m is the number of bundles that fit, 0 when no arrangement does. For 10 single bars and
        // m = 8 the bars are regrouped into 8 bundles; for m = 10 they stay single.
        const long m = column_face_layout::bundles_for(bars, length, db);
        if (m == 0 || (m < n && !edge.adjust_bundles(m))) {
            if (why)
                why->Format("NG: 柱線 %s: %s %ld 支主筋排不下 (淨距 >= max(1.5db, 4cm), 每束至多 3 支)",
                            line.GetString(), face, bars);
            return 0;
        }
    }
    // Ties belong to bundles, so they are laid only after the bundling is final.
    column_face_layout::lay_ties(edge, length, hx_max, least_ties);
    return 1;
}

}  // namespace

// Lays out both faces or neither: the work is done on copies, and the drawing takes them only when
// both succeed. The reason names the first face that fails, since the second is then not tried.
int CKT_DrawColumns_RECT::layout_bars(double cover, long least_end_ties, long least_side_ties, CString* why) {
    long largest = inq_max_rebar(nullptr);
    // The largest bar of either face sets the clearances of both, as they share the corner bars.
    const double db = REBAR_DIAMETER(largest < 0 ? kBarWhenNone : largest);
    const double dh = hoop_diameter_of(inq_max_stirrup(nullptr), get_floor_start());
    const double hx_max = CVORN_DesignCtl_Column_RC::get()->md_Tie_Spacing_Max;
    CEdge_Rebar end = mo_End, side = mo_Side;
    if (!layout_face(end, face_length(mf_Width, cover, dh, db), db, hx_max, least_end_ties, "寬向", line_name(), why) ||
        !layout_face(side, face_length(mf_Depth, cover, dh, db), db, hx_max, least_side_ties, "深向", line_name(),
                     why))
        return 0;
    mo_End = end;
    mo_Side = side;
    return 1;
}

// Sets total bars of one size, counting a corner bar in both its faces. Failures are thrown as a
// CString, and the drawing's bars are then unchanged.
void CKT_DrawColumns_RECT::init_rebar(long total, long nEnd, long nSide, long size, double cover) {
    // Bars around the section for the given face counts, the four corners counted once: 4 end and
    // 3 side bars make 2 x 3 + 2 x 4 - 4 = 10.
    const long e = 2 * nSide + 2 * nEnd - 4;
    if (total < e) {
        CString text;
        text.Format("NG: 總根數不足, (%s 總數, 端數, 邊數)= (%ld, %ld, %ld)", REBAR_NAME(size).GetString(), total, nEnd,
                    nSide);
        throw text;
    }
    // With more bars than the counts explain, nEnd and nSide are dropped and chosen anew. Opposite
    // faces are alike, so the total must be even.
    if (total > e) {
        // The counts of the two faces shared like the faces' lengths.
        if (total % 2 != 0 || total < 4) {
            CString text;
            text.Format("NG: 柱線 %s: %ld 支 %s 無法對稱排列於四面", line_name().GetString(), total,
                        REBAR_NAME(size).GetString());
            throw text;
        }
        const double db = REBAR_DIAMETER(size);
        const double dh = hoop_diameter_of(inq_max_stirrup(nullptr), get_floor_start());
        const double le = std::max(face_length(mf_Width, cover, dh, db), 0.0);
        const double ls = std::max(face_length(mf_Depth, cover, dh, db), 0.0);
        // nEnd + nSide for this total, from the corner formula solved the other way. Each face
        // keeps at least its 2 corner bars, hence the bounds of the loop.
        const long pairs = total / 2 + 2;
        double best = 1e300;
        // Seeks equal spacing on both faces, le / (x - 1) = ls / (y - 1), cross-multiplied to
        // avoid dividing. For 12 bars, le = 30 and ls = 60, pairs is 8 and x = 3, y = 5 gives |2 x
        // 60 - 4 x 30| = 0. On a tie the smaller end count stays.
        for (long x = 2; x <= pairs - 2; ++x) {
            const long y = pairs - x;
            const double miss = std::fabs(static_cast<double>(x - 1) * ls - static_cast<double>(y - 1) * le);
            if (miss < best) best = miss, nEnd = x, nSide = y;
        }
    }
    // The layout runs on a trial drawing, because layout_bars reads the hoops, size and start
    // story of the object it is called on. The bars are taken over only when it succeeds.
    CKT_DrawColumns_RECT trial;
    trial.copy_rect(*this);
    trial.set_name(get_name());
    trial.set_floor_start(get_floor_start(), static_cast<short>(get_floor_count()));
    trial.mo_End.init_rebar(size, nEnd);
    trial.mo_Side.init_rebar(size, nSide);
    CString why;
    if (!trial.layout_bars(cover, 0, 0, &why)) throw why;
    mo_End = trial.mo_End;
    mo_Side = trial.mo_Side;
}

// Counts of 2 and 2 describe the four corner bars alone, so a larger total is shared out by face
// length and a smaller one throws.
void CKT_DrawColumns_RECT::init_rebar(long total, long size, double cover) { init_rebar(total, 2, 2, size, cover); }

void CKT_DrawColumns_RECT::init_rebar(long total, long size) {
    // A total that matches the present bundles keeps their split between the faces; only another
    // total is shared anew. The test on the end bundles keeps an empty face from matching by
    // arithmetic alone.
    if (total == 2 * mo_End.inq_bundles() + 2 * mo_Side.inq_bundles() - 4 && mo_End.inq_bundles() >= 2)
        init_rebar(total, mo_End.inq_bundles(), mo_Side.inq_bundles(), size, start_cover());
    else
        init_rebar(total, size, start_cover());
}

// Raises the two values to a design's demand and does not lower them, so several records can be
// merged in any order. Callers start from zero where old values must not count. The redesign also
// sends its d/4 flags through here, to get the same change of axes.
void CKT_DrawColumns_RECT::raise_Av_s(long axis, const double by_plane[2], float& av_22, float& av_33) {
    // The drawing keeps the shear steel by the drawn faces: the first value
    // along the drawn width, the second along the drawn depth. The design's
    // are by plane (V2 along the section's depth, V3 along its width:
    // Column_Axes).
    float& av_b = axis == 0 ? av_22 : av_33;
    float& av_h = axis == 0 ? av_33 : av_22;
    for (int j = 0; j < 2; ++j) {
        float& av = Column_Axes::shear_along_b(j) ? av_b : av_h;
        av = std::max(av, static_cast<float>(by_plane[j]));
    }
}

// Merges one design record into the drawing. It runs once per record, so the outcome covers the
// worst demand of the members; the axis decides which drawn face takes the bars along the
// section's b.
void CKT_DrawColumns_RECT::update_rebar(long axis, CMemRebar_Column_RECT& rebar) {
    const bool hoops = rebar.mo_Checks.hoops;
    // Legs ∥ h stand on the faces along b, legs ∥ b on those along h; the
    // hoop's own two legs are not ties.
    const long ties_b = hoops ? rebar.mo_Checks.hoop.legs[1] - 2 : 0;
    // Four legs give two ties. A record whose hoops were not designed asks for none.
    const long ties_h = hoops ? rebar.mo_Checks.hoop.legs[0] - 2 : 0;
    const CEdge_Rebar first = record_edge(rebar.ml_Bar, rebar.ml_Bars_Edge[0], ties_b);
    const CEdge_Rebar second = record_edge(rebar.ml_Bar, rebar.ml_Bars_Edge[1], ties_h);
    CEdge_Rebar& along_b = axis == 0 ? mo_End : mo_Side;
    CEdge_Rebar& along_h = axis == 0 ? mo_Side : mo_End;
    along_b.update_rebar(&first);
    along_b.set_ties(std::max(along_b.inq_ties(), first.inq_ties()));
    along_h.update_rebar(&second);
    along_h.set_ties(std::max(along_h.inq_ties(), second.inq_ties()));
    raise_Av_s(axis, rebar.md_Av_s_Required, mf_Av_s_22, mf_Av_s_33);
    set_required_area(std::max(get_required_area(), static_cast<float>(rebar.md_As_Required)));
    for (int z = 0; z < 3; ++z) mo_Stirrups[z].update(design_hoop(rebar, z));
}

// Rebuilds the drawing from the design. Layout comes last, since it needs the largest bar and hoop
// over the merged records. Answers 0 only when the start step refuses; a design without usable
// records or with bars that do not fit answers 1 and leaves its reason in the note.
int CKT_DrawColumns_RECT::update_rebar() {
    Design_Members design;
    if (!update_rebar_start(design)) return 0;
    double w = 0.0, h = 0.0;
    if (first_member_size(w, h) && w >= 0.0 && h >= 0.0) {
        mf_Width = static_cast<float>(w);
        mf_Depth = static_cast<float>(h);
    }
    std::vector<CKT_Member_Line*> members;
    get_members(members);
    CKT_Member_Line* first = members.empty() ? nullptr : members.front();
    if (first) set_confined_length(static_cast<float>(first->cal_confined_length()));
    const long axis = first ? first->inq_DrawSection_End_Axis() : 0;

    long taken = 0;
    mo_Note = take_design_results(design, [this, axis](CMemRebar_Column* rebar) {
        // Answering false tells the caller that this record was not used: it is of another shape
        // or empty.
        auto* rect = dynamic_cast<CMemRebar_Column_RECT*>(rebar);
        if (!rect || rect->is_empty()) return false;
        update_rebar(axis, *rect);
        return true;
    }, taken);
    if (taken == 0) return 1;
    CString why;
    // The tie counts gathered from the records are passed as the least number for each face; the
    // layout may place more.
    if (!layout_bars(start_cover(), mo_End.inq_ties(), mo_Side.inq_ties(), &why)) {
        // Bars no face holds are not drawn on top of each other: the
        // section is drawn without them and the note says why.
        mo_Note = why;
        mo_End.reset_data();
        mo_Side.reset_data();
    }
    return 1;
}

// Recomputes hoops and ties for the bars as drawn. keep copies the confined hoop to zone 0, legal
// allows correcting a middle zone that falls short, maximum allows widening one that is closer
// than needed. Answers 1 when the result serves. A 0 from refuse leaves the drawing as it was, but
// a 0 from the final check keeps the new hoops and reports what is short.
int CKT_DrawColumns_RECT::redesign_tie_confined(int keep, int legal, int maximum, CString* text) {
    CString why;
    auto refuse = [&](const CString& reason) {
        if (text) *text += reason;
        return 0;
    };
    std::vector<CKT_Member_Line*> members;
    if (get_members(members) == 0) return refuse("NG: 柱圖無構件, 未重算繫筋");
    const long n_end = mo_End.inq_bundles(), n_side = mo_Side.inq_bundles();
    const long largest = inq_max_rebar(nullptr);
    if (n_end < 2 || n_side < 2 || largest < 0) return refuse("NG: 柱圖無主筋, 未重算繫筋");
    const Shear_Inputs in = shear_inputs();
    if (!(in.fyh > 0.0)) return refuse("NG: 無箍筋強度 fyh, 未重算繫筋");

    // The demand in the drawing's own frame (b along the drawn width W, h
    // along its depth H): the first Av/s value runs along W and is carried
    // by the legs ∥ W, the second along H by the legs ∥ H (raise_Av_s).
    Column_Hoop_Demand demand;
    demand.b = mf_Width;
    demand.h = mf_Depth;
    demand.cover = in.cover;
    demand.fc = in.fc;
    demand.fyt = in.fyh;
    demand.db = REBAR_DIAMETER(largest);
    demand.nx = n_end;   // the end bars stand on the faces along W
    demand.ny = n_side;
    // Legs along the width hold side bars and legs along the depth hold end bars, so the counts
    // cross over here.
    demand.least_legs[0] = CMemRebar_Column::least_legs(n_side);
    demand.least_legs[1] = CMemRebar_Column::least_legs(n_end);
    demand.av_s[0] = mf_Av_s_22;
    demand.av_s[1] = mf_Av_s_33;
    // The story's confined-zone hoop as the design takes it, else the
    // drawing's own.
    long first = mo_Stirrups[1].ml_Size;
    if (CKT_Floor* story = get_floor_start())
        if (CKT_Parameter_RC_Column* p = story->get_mpParameter_RC_Column()) first = p->get_Stirrup(1);
    CMemRebar_Column::hoop_settings(first, demand);

    // The members' design: the middle zone's shear, ductility and the d/4
    // limits (11.4.5.3); without a design the drawing's Av/s for both zones.
    const Member_Hoop_Demand design = member_hoop_demand();
    if (!design.failures.IsEmpty()) return refuse("NG: 設計失敗, 未重算繫筋: " + design.failures);
    Column_Middle_Demand middle;
    // With a design both start at zero, because raise_Av_s only raises and the drawing's own
    // values would otherwise hide a lower middle demand.
    float middle_w = design.found ? 0.0f : mf_Av_s_22, middle_h = design.found ? 0.0f : mf_Av_s_33;
    // Flags kept as floats so that raise_Av_s can turn them into the drawn frame. First index:
    // confined or middle zone; second: along the width or the depth. Above zero means the d/4
    // limit holds.
    float quarter[2][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};
    if (design.found) {
        const long axis = members.front() ? members.front()->inq_DrawSection_End_Axis() : 0;
        raise_Av_s(axis, design.av_s_middle, middle_w, middle_h);
        for (int z = 0; z < 2; ++z) raise_Av_s(axis, design.quarter[z], quarter[z][0], quarter[z][1]);
    }
    middle.av_s[0] = middle_w;
    middle.av_s[1] = middle_h;
    middle.ductile = design.ductile;
    const double dt_first = REBAR_DIAMETER(first >= 0 ? first : 0);
    // From the concrete face to the bar centre. Cover 4, hoop 1.27 and bar 2.54 give 6.54, so a 60
    // cm side has d = 53.46.
    const double edge = in.cover + dt_first + 0.5 * demand.db;
    const double d[2] = {demand.b - edge, demand.h - edge};
    for (int j = 0; j < 2; ++j) {
        middle.d[j] = d[j];
        middle.quarter[j] = quarter[1][j] > 0.0f;
        // The confined spacing takes the tighter direction: d = 53.46 allows 26.73, or 13.365
        // under the d/4 limit. The middle zone passes its flags and depths on instead.
        if (d[j] > 0.0) demand.s_shear = std::min(demand.s_shear, d[j] / (quarter[0][j] > 0.0f ? 4.0 : 2.0));
    }

    Column_Hoops hoops;
    double s_middle = 0.0, limit = 0.0;
    if (!column_design_zones_RECT(demand, middle, hoops, s_middle, limit, why)) return refuse(why);

    // From here the drawing changes, so the old hoops and bars are kept for restoring and for the
    // report.
    const CVORN_Stirrup before[3] = {mo_Stirrups[0], mo_Stirrups[1], mo_Stirrups[2]};
    const CEdge_Rebar end = mo_End, side = mo_Side;
    mo_Stirrups[1] = CVORN_Stirrup(1, hoops.bar, hoops.s);
    // The middle zone: the design's spacing where it does not carry its
    // shear or exceeds the limit (2.9.2), or where a larger one serves
    // (2.9.3); else it stays as drawn.
    const CVORN_Stirrup drawn_middle = mo_Stirrups[2];
    const bool same_bar = drawn_middle.ml_Size == hoops.bar && !drawn_middle.is_empty();
    const double s_drawn = same_bar ? drawn_middle.md_Spacing : 0.0;
    // With s_middle = 15 and the same bar, a drawn spacing of 20 is short and changes only under
    // legal; 10 is closer than needed and changes only under maximum. Another bar size counts as
    // short at any spacing. The 1e-9 keeps rounding from passing for a difference.
    const bool short_middle = !same_bar || s_drawn > s_middle + 1e-9;
    if ((short_middle && legal) || (!short_middle && maximum && s_middle > s_drawn + 1e-9))
        mo_Stirrups[2] = CVORN_Stirrup(1, hoops.bar, s_middle);
    // Ties at the legs the hoops need (and wherever the tie rule asks).
    if (!layout_bars(start_cover(), hoops.legs[1] - 2, hoops.legs[0] - 2, &why)) {
        mo_End = end;
        mo_Side = side;
        // The hoops were replaced before the layout was tried, so a failed layout has to put them
        // back.
        for (int z = 0; z < 3; ++z) mo_Stirrups[z] = before[z];
        return refuse(why);
    }
    if (keep) mo_Stirrups[0] = mo_Stirrups[1];

    // What was recomputed, and whether the hoops drawn now serve.
    double ash[2] = {0.0, 0.0};
    column_Ash_s_RECT(demand.b, demand.h, demand.cover, demand.fc, demand.fyt, ash);
    // Rows are the confined and middle zones, columns the directions along width and depth. The
    // values come from the ties just placed, so this must follow the layout.
    const double have[2][2] = {{inq_Av_s(1, 0), inq_Av_s(1, 1)}, {inq_Av_s(2, 0), inq_Av_s(2, 1)}};
    // The confined zone must meet both shear and confinement, the middle zone shear alone. ash is
    // indexed the other way round from av_s, hence ash[1] beside av_s[0].
    const double need[2][2] = {{std::max(demand.av_s[0], ash[1]), std::max(demand.av_s[1], ash[0])},
                               {middle.av_s[0], middle.av_s[1]}};
    CString report;
    report.Format("圍束 %s -> %s, 中段 %s -> %s", before[1].inq_text().GetString(), mo_Stirrups[1].inq_text().GetString(),
                  before[2].inq_text().GetString(), mo_Stirrups[2].inq_text().GetString());
    if (keep) report.AppendFormat(", BC %s -> %s", before[0].inq_text().GetString(), mo_Stirrups[0].inq_text().GetString());
    CString short_of;
    const char* zones[2] = {"圍束", "中段"};
    const char* ways[2] = {"//寬", "//深"};
    for (int z = 0; z < 2; ++z)
        for (int k = 0; k < 2; ++k)
            if (have[z][k] + 1e-9 < need[z][k])
                short_of.AppendFormat("; %s%s Av/s=%.4lf < %.4lf", zones[z], ways[k], have[z][k], need[z][k]);
    if (mo_Stirrups[2].md_Spacing > limit + 1e-9)
        short_of.AppendFormat("; 中段 s=%.1lf > 間距上限 %.1lf", mo_Stirrups[2].md_Spacing, limit);
    if (!short_of.IsEmpty()) {
        report += short_of;
        if (!legal) report += " (2.9.2 未勾選: 中段未調整)";
        if (text) *text += "NG: " + report;
        // The new hoops stay in the drawing here; only the answer and the text tell that they do
        // not serve.
        return 0;
    }
    if (text) *text += report;
    return 1;
}

// ---- drawing ---------------------------------------------------------------

void CKT_DrawColumns_RECT::fill_picture(Rect_Section_Picture& in) const {
    in.B = mf_Width;
    in.H = mf_Depth;
    in.end = &mo_End;
    in.side = &mo_Side;
    in.hoops = mo_Stirrups;
    in.Lo = get_confined_length();
    CKT_DrawCtl_Column* ctl = inq_controller();
    const CKT_DrawColumns_Parameters& p = parameters_of(ctl);
    if (ctl) {
        // R turns standard lengths into the controller's unit: if one unit is 100 standard ones, R
        // is 0.01. A factor of zero or less falls back to 1.
        const double to_std = ctl->get_unit().to_std(1.0);
        in.R = to_std > 0.0 ? 1.0 / to_std : 1.0;
        in.unit_name = ctl->get_unit().get_name();
        const CTALM_Entity_Attribute& a = ctl->get_entity_attribute(COLUMN_TALM_ENTITY_Text_Stirrup_BC);
        in.w = a.mf_TextSize1;
        in.h = a.mf_TextSize2;
        in.align = a.ml_Placement;
    }
    const Base_Keys keys = base_keys(p);
    in.type_stirrup = keys.type_stirrup;
    in.diameter_scale = keys.diameter_scale;
    in.hoop_clear = keys.hoop_clear;
    in.tie_extent = p.md_Tie_Extent_1_End;
    in.section_position = p.ml_Section_Position;
    in.y_indent = p.md_Section_Position_Y_Indent;
    in.title_each_cell = p.mb_Stirrup_Title_At_Each_Cell;
    in.conf_len_in_cell = p.mb_Cell_H_Stirrup_Confined_Length;
    in.three_details = static_cast<int>(p.stirrup.mb_3Details);
    for (int k = 0; k < 3; ++k) {
        in.titles[k] = p.mo_Title_Stirrups[k];
        in.formats[k] = p.stirrup.mo_Formats[k];
    }
    in.title_conf_len = p.mo_Title_Conf_Len;
    // The locator finds the drawing's cell in the column table. Where none is set, or it does not
    // know this drawing, the section gets a cell of its own with the same table sizes.
    if (!column_cell_locator() || !column_cell_locator()(*this, in.cell)) {
        in.cell = column_cell_alone(mf_Width, mf_Depth, p.table_sizes(ctl));
    }
}

int CKT_DrawColumns_RECT::update_drawing() {
    empty();
    CKT_DrawCtl_Column* ctl = inq_controller();
    if (ctl) set_entity_attributes(&ctl->get_array_entity_attribute());
    // Also catches NaN. The attributes are already set and the note is the only result, which
    // still counts as done.
    if (!(mf_Width > 0.0f) || !(mf_Depth > 0.0f)) {
        CString note;
        note.Format("柱線 %s: 斷面尺寸為零, 不繪製", line_name().GetString());
        add_note(note);
        return 1;
    }
    Rect_Section_Picture in;
    fill_picture(in);
    // The cell's corner becomes the origin, which is why y[0] and x0 are subtracted from the
    // positions below.
    set_starting_point(in.cell.x0, in.cell.y[0]);
    // The callbacks hold this drawing and its controller and are used while the picture, a local,
    // is being drawn.
    in.bar_text = [this, ctl](double x, double y) { draw_bar_texts(ctl, parameters_of(ctl), x, y); };
    in.details = [this, ctl](double x, double y, CString& line, long zone, CString* suffix) {
        update_drawing_stirrup_3Details(ctl ? &ctl->get_entity_attribute(COLUMN_TALM_ENTITY_Text_Stirrup_BC) : nullptr, x,
                                        y, line, zone, suffix);
    };
    const int drawn = draw_rect_section(*this, in);
    // The audit's NG in the section row, clear of the section.
    const Column_Cell& c = in.cell;
    // Centre of the section in the row between y[1] (top) and y[2] (bottom). With y = 0, -10,
    // -110, H = 60 and an indent of 5, position 1 gives -10 - 5 - 30 = -45; other positions centre
    // it at -60.
    const double cy = in.section_position == 1 ? c.y[1] - in.y_indent - in.H / 2.0 - c.y[0]
                                               : (c.y[1] + c.y[2]) / 2.0 - c.y[0];
    // The free strips under and over the section, each from its lower to its upper edge. For the
    // centre at -60 they are -110 to -90 and -30 to -10.
    const double below[2] = {c.y[2] - c.y[0], cy - in.H / 2.0}, above[2] = {cy + in.H / 2.0, c.y[1] - c.y[0]};
    draw_audit((c.x1 - c.x0) / 2.0, c.x1 - c.x0, below, above);
    return drawn;
}

// Draws the hoop detail pictures of one zone with their counts, in the order hoops, side ties, end
// ties. Does nothing without a controller or with the setting off, so the picture may call it in
// either case.
void CKT_DrawColumns_RECT::update_drawing_stirrup_3Details(CTALM_Entity_Attribute* attribute, double x, double y,
                                                           CString& text, long zone, CString* suffix) {
    CKT_DrawCtl_Column* ctl = inq_controller();
    if (!ctl || !ctl->get_Parameters().stirrup.mb_3Details) return;
    long n = 0, n2 = 0, n3 = 0;
    stirrup_inq_num(zone, n, n2, n3);
    // Text size and placement for a caller that passes no attribute. update_drawing passes null
    // only without a controller, and that case has already returned.
    const double w = attribute ? attribute->mf_TextSize1 : 0.3, h = attribute ? attribute->mf_TextSize2 : 0.4;
    const long align = attribute ? attribute->ml_Placement : 2;
    column_draw_stirrup_details(*this, x, y, text, w, h, align, n, n2, n3, ctl->get_Parameters().stirrup.mo_Scale3d,
                                suffix);
}
