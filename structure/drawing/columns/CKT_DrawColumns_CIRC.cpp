/*
 * Keeps and lays out the section of a circular column: a diameter, three zones of hoops and a ring
 * of bar bundles. The no-argument update_rebar takes sizes from the members, merges their design
 * results into the largest demand, and then regroups the bars when single ones do not fit the
 * ring. cal_bundle_position later turns the ring into bar coordinates; it reads the diameter and
 * hoop sizes, so it has to run again after either changes. The order of mo_Bundles matters
 * throughout, since a bundle's index fixes its angle.
 */
#include "CKT_DrawColumns_CIRC.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "CArchive.h"
#include "CKT_Brace_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns_RECT_texts.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Group_Column.h"
#include "CKT_Parameter_RC_Column.h"
#include "CMemRebar_Column.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_RebarTableCtl.h"
#include "string_helpers.h"

IMPLEMENT_SERIAL(CKT_DrawColumns_CIRC, CKT_DrawColumns, 0)

namespace {

// Cover from the hoop's outside to the concrete face (cm).
constexpr double kHoopCover = 4.0;
// Most bars one bundle takes.
constexpr long kBundleMost = 3;

void report(const CString& text) { CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kError); }

}  // namespace

// Inside the constructor the virtual call resolves to this class's own reset_data, so a new
// drawing starts with zero sizes, no bundles and reset hoops.
CKT_DrawColumns_CIRC::CKT_DrawColumns_CIRC() { reset_data(); }

CKT_DrawColumns_CIRC& CKT_DrawColumns_CIRC::operator=(const CKT_DrawColumns_CIRC& other) {
    if (this == &other) return *this;
    CKT_DrawColumns::operator=(other);
    copy_circ(other);
    return *this;
}

// Copies the circular part only; operator= and copy both run the base's copy first.
void CKT_DrawColumns_CIRC::copy_circ(const CKT_DrawColumns_CIRC& other) {
    mf_Diameter = other.mf_Diameter;
    mo_Bundles = other.mo_Bundles;
    mf_Av_s_2 = other.mf_Av_s_2;
    mf_Av_s_3 = other.mf_Av_s_3;
    for (int z = 0; z < 3; ++z) mo_Stirrups[z] = other.mo_Stirrups[z];
}

// Field order is the file format: diameter, the two Av/s values, three hoops, bundle count,
// bundles. Storing and loading must change together.
void CKT_DrawColumns_CIRC::Serialize(CArchive& ar) {
    CKT_DrawColumns::Serialize(ar);
    if (ar.IsStoring()) {
        ar << mf_Diameter << mf_Av_s_2 << mf_Av_s_3;
        for (CVORN_Stirrup& hoop : mo_Stirrups) hoop.Serialize(ar);
        ar << static_cast<int32_t>(mo_Bundles.size());
        for (CBundleX_Rebar& b : mo_Bundles) b.Serialize(ar);
        return;
    }
    // Everything is read into locals and assigned at the end, so an exception halfway leaves the
    // circular fields as they were, although the base part has already been loaded.
    float d = 0.0f, a2 = 0.0f, a3 = 0.0f;
    ar >> d >> a2 >> a3;
    CVORN_Stirrup hoops[3];
    for (CVORN_Stirrup& hoop : hoops) hoop.Serialize(ar);
    int32_t count = 0;
    ar >> count;
    // The count is checked before it sizes the vector; a negative one cast to size_t would ask for
    // an enormous allocation.
    if (count < 0) throw CString("CKT_DrawColumns_CIRC: 束數錯誤");
    ar.check_count(static_cast<ULONGLONG>(count), 4, "bundles");
    std::vector<CBundleX_Rebar> bundles(static_cast<size_t>(count));
    for (CBundleX_Rebar& b : bundles) b.Serialize(ar);
    mf_Diameter = d;
    mf_Av_s_2 = a2;
    mf_Av_s_3 = a3;
    for (int z = 0; z < 3; ++z) mo_Stirrups[z] = hoops[z];
    mo_Bundles = std::move(bundles);
}

void CKT_DrawColumns_CIRC::copy(CRecord* other) {
    CKT_DrawColumns::copy(other);
    // Another kind of drawing hands over only what the base copies; its section cannot be
    // expressed as a ring.
    if (auto* circ = dynamic_cast<CKT_DrawColumns_CIRC*>(other); circ && circ != this) copy_circ(*circ);
}

// ---- data ------------------------------------------------------------------

void CKT_DrawColumns_CIRC::reset_data() {
    // The confined length, start story and name are left alone, so the drawing still finds its
    // members after a reset.
    mf_Diameter = 0.0f;
    set_required_area(0.0f);
    mf_Av_s_2 = mf_Av_s_3 = 0.0f;
    mo_Bundles.clear();
    for (CVORN_Stirrup& hoop : mo_Stirrups) hoop.reset();
}

// Takes the first member as representative of the whole run. Answers 0 and leaves d untouched when
// there is no member or its section is not a circle, so callers keep the diameter they had.
int CKT_DrawColumns_CIRC::first_member_diameter(double& d) const {
    std::vector<CKT_Member_Line*> members;
    if (get_members(members) == 0) return 0;
    auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(members.front()->get_pFrame_Section());
    if (!circle) return 0;
    d = 2.0 * circle->get_radius();
    return 1;
}

void CKT_DrawColumns_CIRC::init_data(CKT_Floor* start, short count, const char* name) {
    CKT_DrawColumns::init_data(start, count, name);
    double d = 0.0;
    if (first_member_diameter(d) && d >= 0.0) mf_Diameter = static_cast<float>(d);
}

// Only the hoops obey the mode; diameter, confined length and bars are simply replaced. The value
// and the ties flag have no effect on a circular section.
void CKT_DrawColumns_CIRC::edit_items(CRecord* from, _EditOption::mode mode, double, int dims, int confined,
                                      int bars, int hoops, int) {
    auto* other = dynamic_cast<CKT_DrawColumns_CIRC*>(from);
    if (!other || other == this) return;
    if (dims) mf_Diameter = other->mf_Diameter;
    if (confined) set_confined_length(other->get_confined_length());
    if (bars) mo_Bundles = other->mo_Bundles;
    if (hoops)
        for (int z = 0; z < 3; ++z) mo_Stirrups[z].update_critical3(other->mo_Stirrups[z], mode, 1e-6);
}

int CKT_DrawColumns_CIRC::is_equal(CKT_DrawColumns* other_drawing, int dims, int confined, int bars, int hoops,
                                   int) {
    auto* other = dynamic_cast<CKT_DrawColumns_CIRC*>(other_drawing);
    if (!other) return 0;
    // Lengths match within half a centimetre: 60 and 60.5 are equal, 60 and 60.6 are not.
    const auto close = [](double a, double b) { return std::fabs(a - b) <= 0.5 + 1e-6; };
    if (dims && !close(mf_Diameter, other->mf_Diameter)) return 0;
    if (confined && !close(get_confined_length(), other->get_confined_length())) return 0;
    if (bars) {
        if (mo_Bundles.size() != other->mo_Bundles.size()) return 0;
        // Bundles are compared index by index, so the same bundles in another order around the
        // ring count as different.
        for (size_t k = 0; k < mo_Bundles.size(); ++k)
            if (!mo_Bundles[k].is_equal(other->mo_Bundles[k])) return 0;
    }
    if (hoops)
        for (int z = 0; z < 3; ++z)
            if (!mo_Stirrups[z].is_equal(other->mo_Stirrups[z])) return 0;
    return 1;
}

int CKT_DrawColumns_CIRC::set_dimension(double d) {
    // Written as a negated comparison so that NaN is refused too; zero is accepted.
    if (!(d >= 0.0) || !std::isfinite(d)) return 0;
    mf_Diameter = static_cast<float>(d);
    return 1;
}

int CKT_DrawColumns_CIRC::set_dimension(const char* sep, CString text) {
    const std::vector<std::string> tokens = dimension_tokens(sep, text);
    // A circle has one size, so a text such as "60x80" split at "x" is refused and the diameter
    // stays.
    if (tokens.size() != 1) return 0;
    double value = 0.0;
    if (!text_to_double(tokens[0], value)) return 0;
    return set_dimension(value);
}

CString CKT_DrawColumns_CIRC::get_dimension() {
    CString text;
    text.Format("CIRC %.0f", static_cast<double>(mf_Diameter));
    return text;
}

// An "x" of either case in sep, the separator of a rectangle's sizes, gives "CIR 60" for a
// diameter of 60. Any other sep becomes a prefix: "D" gives "D60", and null gives "60".
void CKT_DrawColumns_CIRC::get_dimension(const char* sep, CString& out) {
    CString s = sep ? sep : "";
    s.MakeLower();
    if (s.Find("x") >= 0)
        out.Format("CIR %.0f", static_cast<double>(mf_Diameter));
    else
        out.Format("%s%.0f", sep ? sep : "", static_cast<double>(mf_Diameter));
}

double CKT_DrawColumns_CIRC::inq_section_area() {
    const double d = mf_Diameter;
    return M_PI * d * d / 4.0;
}

// Adds to the counts already in out, so the caller passes an empty map to get this section alone.
void CKT_DrawColumns_CIRC::inq_rebars(std::map<long, long>& out) {
    for (const CBundleX_Rebar& b : mo_Bundles)
        for (const CBundleX_Rebar::Bar& bar : b.mo_Bars) ++out[bar.size];
}

// A layer is the bar's index within its bundle. With 8 pairs and 4 single bars, layer 0 counts 12
// bars and layer 1 counts 8. This one also adds to out without clearing it.
void CKT_DrawColumns_CIRC::inq_rebars(std::map<long, long>& out, long layer) {
    if (layer < 0) return;
    for (const CBundleX_Rebar& b : mo_Bundles)
        if (b.inq_count() > layer) ++out[b.mo_Bars[static_cast<size_t>(layer)].size];
}

long CKT_DrawColumns_CIRC::inq_bundle_max_num() {
    long most = 0;
    for (const CBundleX_Rebar& b : mo_Bundles) most = std::max(most, b.inq_count());
    return most;
}

long CKT_DrawColumns_CIRC::inq_max_rebar(long* smallest) {
    long largest = -1, least = -1;
    for (const CBundleX_Rebar& b : mo_Bundles)
        for (const CBundleX_Rebar::Bar& bar : b.mo_Bars) {
            largest = std::max(largest, bar.size);
            // A negative least means no bar has been met yet; without that test min would keep -1
            // forever. With no bars both answers stay -1.
            least = least < 0 ? bar.size : std::min(least, bar.size);
        }
    if (smallest) *smallest = least;
    return largest;
}

long CKT_DrawColumns_CIRC::inq_max_stirrup(long* other) { return largest_hoop(mo_Stirrups, other); }

// As the rectangular drawing: the callers index the rebar table with every
// entry, so a zone without hoops (size -1) gives none.
void CKT_DrawColumns_CIRC::get_rebar_MS(std::vector<long>& main, std::vector<long>& hoops) {
    main.clear();
    hoops.clear();
    for (const CBundleX_Rebar& b : mo_Bundles)
        for (const CBundleX_Rebar::Bar& bar : b.mo_Bars)
            if (std::find(main.begin(), main.end(), bar.size) == main.end()) main.push_back(bar.size);
    hoop_sizes(mo_Stirrups, hoops);
}

void CKT_DrawColumns_CIRC::get_info(const char* sep, double* required, const char* tail, CString& out) {
    info_line(sep, required, tail, mo_Stirrups, out);
}

int CKT_DrawColumns_CIRC::is_ready_rebar(unsigned long flags) { return is_ready_bars(flags); }

// A circular section reports no side or end ties, and a zone outside 0 to 2 gives three zeros.
void CKT_DrawColumns_CIRC::stirrup_inq_num(long zone, long& n, long& nSideTies, long& nEndTies) {
    n = nSideTies = nEndTies = 0;
    if (zone < 0 || zone > 2) return;
    n = mo_Stirrups[zone].ml_Num;
}

// ---- bundles ---------------------------------------------------------------

CBundleX_Rebar* CKT_DrawColumns_CIRC::get_bundle(long i) {
    if (i < 0 || i >= inq_bundles()) {
        report("init_1_bundle");
        return nullptr;
    }
    return &mo_Bundles[static_cast<size_t>(i)];
}

void CKT_DrawColumns_CIRC::get_bundle(long i, std::vector<long>& sizes) {
    sizes.clear();
    if (CBundleX_Rebar* b = get_bundle(i))
        for (const CBundleX_Rebar::Bar& bar : b->mo_Bars) sizes.push_back(bar.size);
}

void CKT_DrawColumns_CIRC::init_1_bundle(long i, std::vector<long>& sizes) {
    if (CBundleX_Rebar* b = get_bundle(i)) b->set_sizes(sizes);
}

// Discards the whole ring and builds n equal bundles, each holding the given sizes; a negative n
// empties it.
void CKT_DrawColumns_CIRC::init_rebar(long n, std::vector<long>& sizes) {
    mo_Bundles.assign(static_cast<size_t>(std::max(n, 0L)), CBundleX_Rebar());
    for (CBundleX_Rebar& b : mo_Bundles) b.set_sizes(sizes);
}

// Unlike init_rebar, keeps the bundles that remain. Going from 8 to 10 fills only indices 8 and 9;
// going down drops the last ones.
void CKT_DrawColumns_CIRC::init_rebar2(long n, std::vector<long>& sizes) {
    const size_t old = mo_Bundles.size();
    mo_Bundles.resize(static_cast<size_t>(std::max(n, 0L)));
    for (size_t k = old; k < mo_Bundles.size(); ++k) mo_Bundles[k].set_sizes(sizes);
}

void CKT_DrawColumns_CIRC::init_rebar(long n, long size) {
    std::vector<long> one{size};
    init_rebar(n, one);
}

// ---- design results --------------------------------------------------------

int CKT_DrawColumns_CIRC::update_rebar(CMemRebar_Column_CIRC& rebar) {
    const long count = rebar.ml_Bars_Edge[0];
    // Bars are replaced only by a design with more steel: results of 40 and 50 cm² leave the 50,
    // whichever comes first. A design without bars, or with a size of no area, cannot wipe the
    // ring.
    if (inq_rebars_area() < rebar.inq_rebars_area() && count > 0 && REBAR_AREA(rebar.ml_Bar) > 0.0)
        init_rebar(count, rebar.ml_Bar);
    set_required_area(std::max(get_required_area(), static_cast<float>(rebar.md_As_Required)));
    mf_Av_s_2 = std::max(mf_Av_s_2, static_cast<float>(rebar.md_Av_s_Required[0]));
    mf_Av_s_3 = std::max(mf_Av_s_3, static_cast<float>(rebar.md_Av_s_Required[1]));
    for (int z = 0; z < 3; ++z) mo_Stirrups[z].update(design_hoop(rebar, z));
    return 1;
}

// The start step normally clears the data, so sizes are fetched again before the designs are
// merged. When the controller keeps the data, the old bars take part in the comparison and can
// only be replaced by a larger area.
int CKT_DrawColumns_CIRC::update_rebar() {
    Design_Members design;
    if (!update_rebar_start(design)) return 0;
    std::vector<CKT_Member_Line*> members;
    get_members(members);
    if (!members.empty()) {
        double d = 0.0;
        if (first_member_diameter(d) && d >= 0.0) mf_Diameter = static_cast<float>(d);
        set_confined_length(static_cast<float>(members.front()->cal_confined_length()));
    }
    // The start story's hoop sizes go in before the design hoops are merged on top of them.
    if (CKT_Floor* start = get_floor_start())
        if (CKT_Parameter_RC_Column* p = start->get_mpParameter_RC_Column())
            for (int z = 0; z < 3; ++z) mo_Stirrups[z].set_rebar_size(p->get_Stirrup(z));

    long taken = 0;
    // Answering false for a result of another kind, or an empty one, is what puts that member into
    // the note.
    const CString note = take_design_results(design, [this](CMemRebar_Column* rebar) {
        auto* circ = dynamic_cast<CMemRebar_Column_CIRC*>(rebar);
        if (!circ || circ->is_empty()) return false;
        update_rebar(*circ);
        return true;
    }, taken);
    if (!note.IsEmpty()) add_note(note);
    // Has to come last: how many bars fit depends on the final bars, diameter and hoop sizes.
    use_bundles_if_too_close();
    return 1;
}

// Radius of the circle that the outer faces of the main bars touch. The thickest hoop of the three
// zones is deducted, so one ring serves them all. Diameter 60, clear 0 and a 1.3 cm hoop give 30 -
// 0 - (1.3 + 4) = 24.7. A small diameter can make it negative.
double CKT_DrawColumns_CIRC::inq_ring_radius(double clear) const {
    long largest = -1;
    for (const CVORN_Stirrup& hoop : mo_Stirrups) largest = std::max(largest, hoop.ml_Size);
    const double t = largest >= 0 ? REBAR_DIAMETER(largest) : 0.0;
    return static_cast<double>(mf_Diameter) / 2.0 - clear - (t + kHoopCover);
}

// Regroups the bars into bundles when the ring has more positions than fit. Answers 1 only when it
// rebuilt the ring; the bar count and size are kept.
int CKT_DrawColumns_CIRC::use_bundles_if_too_close() {
    if (!is_ready_rebar(1)) return 0;
    const double before = inq_rebars_area();
    std::map<long, long> counts;
    inq_rebars(counts);
    // The rebuild lays one size throughout, so mixed sizes are reported and left as they are.
    if (counts.size() != 1) {
        report("NGS:必需為同號且單根配置");
        return 0;
    }
    const long size = counts.begin()->first;
    const long n = counts.begin()->second;
    const double db = REBAR_DIAMETER(size);
    const double clear = parameters_of(inq_controller()).md_Rebar_Hoop_Clear_Distance;
    // The circle through the centres of single bars on the ring.
    const double bar_circle = 2.0 * (inq_ring_radius(clear) - db / 2.0);
    long least = 0, most = 0;
    CVORN_DesignCtl_Column_RC::get()->cal_min_rebar_count_CIRC(bar_circle, db, least, most);
    // Bundles are compared, not bars, so a ring already bundled tightly enough is not rebuilt.
    if (inq_bundles() <= most) return 0;
    if (most < 1 || n > kBundleMost * most) {
        // Bundles of more than three bars cannot be laid out: the bars stay
        // as they are and the column is named.
        CString note;
        note.Format("NGS: 柱線 %s: %ld 支 %s 排不下圓柱主筋圈 (至多 %ld 束, 每束至多 %ld 支)", get_name().GetString(), n,
                    REBAR_NAME(size).GetString(), std::max(most, 0L), kBundleMost);
        add_note(note);
        report(note);
        return 0;
    }
    // Each position gets one bar first, then the rest go to even positions before odd ones, to
    // spread them. With 20 bars and 12 positions, 8 are left: six go to 0, 2, 4, 6, 8, 10 and two
    // to 1 and 3. A further round adds third bars if needed.
    init_rebar(most, size);
    long left = n - most;
    // A round that places nothing ends the loop, so it cannot spin when every bundle is full.
    for (long placed = 1; left > 0 && placed > 0;) {
        placed = 0;
        for (long start : {0L, 1L})
            for (long i = start; i < most && left > 0; i += 2) {
                CBundleX_Rebar& b = mo_Bundles[static_cast<size_t>(i)];
                if (b.inq_count() >= kBundleMost) continue;
                b.add_one(size);
                --left;
                ++placed;
            }
    }
    const double after = inq_rebars_area();
    if (std::fabs(after - before) > 0.01) {
        CString text;
        text.Format("NGS: 調整前後area 不相等\ncolumn = %s\n調整前 area = %.3lf\n調整後 area = %.3lf\n",
                    get_name().GetString(), before, after);
        report(text);
    }
    return 1;
}

// Writes bar centres relative to the section's centre. Bundle 0 lies on the positive x axis and
// the others follow at equal angles; an empty bundle still takes up its angle.
void CKT_DrawColumns_CIRC::cal_bundle_position(double clear) {
    const size_t count = mo_Bundles.size();
    if (count == 0) return;
    const double f = inq_ring_radius(clear);
    for (size_t i = 0; i < count; ++i) {
        CBundleX_Rebar& b = mo_Bundles[i];
        const double theta = static_cast<double>(i) * 2.0 * M_PI / static_cast<double>(count);
        const auto place = [](CBundleX_Rebar::Bar& bar, double r, double a) {
            bar.x = static_cast<float>(r * std::cos(a));
            bar.y = static_cast<float>(r * std::sin(a));
        };
        const long bars = b.inq_count();
        if (bars == 0) continue;
        if (bars == 1) {
            place(b.mo_Bars[0], f - REBAR_DIAMETER(b.mo_Bars[0].size) / 2.0, theta);
            continue;
        }
        // No layout exists for more than three bars, so such a bundle is reported and its bars
        // keep their previous coordinates.
        if (bars > kBundleMost) {
            report("cal_bundle_position");
            continue;
        }
        std::vector<long> order;
        b.inq_sorted_rebar(0, order);
        const double db = REBAR_DIAMETER(b.mo_Bars[static_cast<size_t>(order[0])].size);
        const double f1 = f - db / 2.0;
        // Half a bar diameter expressed as an angle, so the pair touches along the arc: db 2 and
        // f1 25 give 0.04 radians either side, an arc of 2 between centres. The test avoids
        // dividing by zero on a section too small for a ring.
        const double delta = f1 > 0.0 ? (db / 2.0) / f1 : 0.0;
        place(b.mo_Bars[static_cast<size_t>(order[0])], f1, theta - delta);
        place(b.mo_Bars[static_cast<size_t>(order[1])], f1, theta + delta);
        // The third bar sits inward by the height of an equilateral triangle of side db, so it
        // nestles against the pair.
        if (bars == 3) place(b.mo_Bars[static_cast<size_t>(order[2])], f1 - db / 2.0 * std::sqrt(3.0), theta);
    }
}
