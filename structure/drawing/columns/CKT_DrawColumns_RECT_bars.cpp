/*
 * Holds the bars of one face as an ordered list of bundles between two corner bundles, and
 * compares, counts, stores and relays them. Relaying flattens the inner bundles into one list of
 * bars and deals that list out again between the unchanged corners. The new inner bundles start
 * with tie mark 0, so ties are laid after the bundles. The layout functions at the end work the
 * same way round: one finds how many bundles fit, the next marks ties on a face already laid, the
 * last measures the result.
 */
#include "CKT_DrawColumns_RECT_bars.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "CArchive.h"
#include "CVORN_RebarTableCtl.h"

double CBundle_Rebar::inq_area() const {
    double area = 0.0;
    for (long size : mo_Bars) area += REBAR_AREA(size);
    return area;
}

namespace {

double edge_area(const CEdge_Rebar& edge) {
    double area = 0.0;
    for (const CBundle_Rebar& b : edge.mo_Bundles) area += b.inq_area();
    return area;
}

}  // namespace

void CEdge_Rebar::init_rebar(long size, long count) {
    // A negative count becomes 0, as the cast to size_t would otherwise turn it into a huge size.
    mo_Bundles.assign(static_cast<size_t>(std::max<long>(count, 0)), CBundle_Rebar());
    for (CBundle_Rebar& b : mo_Bundles) b.add_one(size);
    ml_Ties = 0;
}

int CEdge_Rebar::update_rebar(const CEdge_Rebar* other) {
    // The 1e-9 keeps two equal areas, summed in a different order, from passing as a larger one.
    if (!other || edge_area(*other) <= edge_area(*this) + 1e-9) return 0;
    // The tie marks come along inside the bundles; only ml_Ties stays.
    mo_Bundles = other->mo_Bundles;
    return 1;
}

namespace {

// The bars of the inner bundles of a face, in order.
std::vector<long> inner_bars(const std::vector<CBundle_Rebar>& bundles) {
    std::vector<long> inner;
    // Written as i + 1 < size() because size() - 1 would wrap on an empty face. Two bundles or
    // fewer give an empty list.
    for (size_t i = 1; i + 1 < bundles.size(); ++i)
        for (long size : bundles[i].mo_Bars) inner.push_back(size);
    return inner;
}

// The corners and the inner bars in slots bundles, the extra bars in pairs
// about the middle of the face (the middle bundle first when both are odd),
// so that the face reads the same from either end as far as the count
// allows. The bars must fit: one to three a bundle.
std::vector<CBundle_Rebar> laid_face(const CBundle_Rebar& first, const std::vector<long>& inner, long slots,
                                     const CBundle_Rebar& last) {
    const long bars = static_cast<long>(inner.size());
    // Each slot first gets the whole quotient, and the remainder is spread below. 8 bars in 5
    // slots: one each and 3 extra, the middle takes one and slots 1 and 3 the others, giving 1 2 2
    // 2 1.
    std::vector<long> per(static_cast<size_t>(slots), slots ? bars / slots : 0);
    long extra = slots ? bars % slots : 0;
    if (slots % 2 == 1 && extra % 2 == 1) {
        ++per[static_cast<size_t>(slots / 2)];
        --extra;
    }
    for (long left = slots / 2 - 1; extra > 0 && left >= 0; --left) {
        const long right = slots - 1 - left;
        ++per[static_cast<size_t>(left)];
        --extra;
        if (extra > 0 && right != left) {
            ++per[static_cast<size_t>(right)];
            --extra;
        }
    }
    std::vector<CBundle_Rebar> out;
    out.push_back(first);
    size_t next = 0;
    for (long i = 0; i < slots; ++i) {
        CBundle_Rebar b;
        // The counts in per add up to the inner bars, so next stops exactly at the end of inner
        // and the bars keep their order along the face.
        for (long k = 0; k < per[static_cast<size_t>(i)]; ++k) b.add_one(inner[next++]);
        out.push_back(b);
    }
    out.push_back(last);
    return out;
}

}  // namespace

int CEdge_Rebar::adjust_bundles(long count) {
    const long n = inq_bundles();
    if (count < 2 || n < 2) return 0;
    if (mo_Bundles.front().inq_count() != 1 || mo_Bundles.back().inq_count() != 1) return 0;
    const std::vector<long> inner = inner_bars(mo_Bundles);
    const long slots = count - 2;
    const long bars = static_cast<long>(inner.size());
    // The fullest bundle is the quotient rounded up: 10 bars in 3 slots give 12 / 3 = 4 and are
    // refused, 9 give 11 / 3 = 3 and go in. Testing slots == 0 first avoids a division by zero.
    if (slots == 0 ? bars > 0 : (bars + slots - 1) / slots > 3) return 0;
    if (slots > bars) return 0;  // an empty bundle is no bundle
    // The corners are passed as references into the list being replaced; they stay valid because
    // laid_face fills its own vector, assigned only after it returns.
    mo_Bundles = laid_face(mo_Bundles.front(), inner, slots, mo_Bundles.back());
    return 1;
}

int CEdge_Rebar::set_bundle_count(long count) {
    const long n = inq_bundles();
    // Corners may hold several bars here, but not none: the front corner's first bar is read below
    // as the default size.
    if (count < 2 || n < 2 || mo_Bundles.front().is_empty() || mo_Bundles.back().is_empty()) return 0;
    std::vector<long> inner = inner_bars(mo_Bundles);
    const long slots = count - 2;
    // New bars are of the size the inner bars use most (the corner bar's
    // where there are none); where the bundles cannot hold the bars, the
    // last bars of the face go first.
    std::map<long, long> used;
    for (long size : inner) ++used[size];
    long size = mo_Bundles.front().mo_Bars.front();
    long most = 0;
    // The map runs in ascending size id and the test is strict, so of two equally used sizes the
    // smaller id wins.
    for (const auto& [s, k] : used)
        if (k > most) most = k, size = s;
    // These two steps bring the bars between slots and 3 * slots, as laid_face needs. For a count
    // of 5 (3 slots), 2 inner bars grow to 3 and 11 are cut to 9.
    if (static_cast<long>(inner.size()) < slots) inner.resize(static_cast<size_t>(slots), size);
    if (static_cast<long>(inner.size()) > 3 * slots) inner.resize(static_cast<size_t>(3 * slots));
    mo_Bundles = laid_face(mo_Bundles.front(), inner, slots, mo_Bundles.back());
    return 1;
}

int CEdge_Rebar::edit_items(const CEdge_Rebar& other, int ties, int mode, double value) {
    const double mine = edge_area(*this), theirs = edge_area(other);
    // Every mode other than EDIT_REPLACE and EDIT_SMALLER is treated as larger; value plays no
    // part in a replacement.
    const bool take = mode == _EditOption::EDIT_REPLACE
                          ? !is_equal(other, ties)
                          : (mode == _EditOption::EDIT_SMALLER ? theirs < mine - value : theirs > mine + value);
    if (!take) return 0;
    const long keep_ties = ml_Ties;
    // The marks are saved before the bundles are overwritten, then put back by position; bundles
    // beyond the old count get 0.
    std::vector<long> marks;
    for (const CBundle_Rebar& b : mo_Bundles) marks.push_back(b.ml_Tie);
    mo_Bundles = other.mo_Bundles;
    if (ties) {
        ml_Ties = other.ml_Ties;
    } else {
        ml_Ties = keep_ties;
        for (size_t i = 0; i < mo_Bundles.size(); ++i) mo_Bundles[i].ml_Tie = i < marks.size() ? marks[i] : 0;
    }
    return 1;
}

int CEdge_Rebar::is_equal(const CEdge_Rebar& other, int ties) const {
    if (mo_Bundles.size() != other.mo_Bundles.size()) return 0;
    for (size_t i = 0; i < mo_Bundles.size(); ++i) {
        // The order within a bundle counts too: the same two sizes swapped are not equal.
        if (mo_Bundles[i].mo_Bars != other.mo_Bundles[i].mo_Bars) return 0;
        if (ties && mo_Bundles[i].ml_Tie != other.mo_Bundles[i].ml_Tie) return 0;
    }
    return ties && ml_Ties != other.ml_Ties ? 0 : 1;
}

CBundle_Rebar* CEdge_Rebar::get_bundle(long i) {
    return i >= 0 && i < inq_bundles() ? &mo_Bundles[static_cast<size_t>(i)] : nullptr;
}

const CBundle_Rebar* CEdge_Rebar::get_bundle(long i) const {
    return i >= 0 && i < inq_bundles() ? &mo_Bundles[static_cast<size_t>(i)] : nullptr;
}

void CEdge_Rebar::inq_rebars(std::map<long, long>& counts, long skip_first, long skip_last, long factor,
                             long layer) const {
    // The skips must not be negative, since i is used as an index; skips that cover the whole face
    // count nothing.
    for (long i = skip_first; i < inq_bundles() - skip_last; ++i) {
        const std::vector<long>& bars = mo_Bundles[static_cast<size_t>(i)].mo_Bars;
        for (size_t k = 0; k < bars.size(); ++k)
            if (layer < 0 || static_cast<long>(k) == layer) counts[bars[k]] += factor;
    }
}

long CEdge_Rebar::inq_rebar_max(long* smallest) const {
    long largest = -1, least = -1;
    for (const CBundle_Rebar& b : mo_Bundles)
        for (long size : b.mo_Bars) {
            largest = std::max(largest, size);
            // Least needs its own test for the first bar, as min with the starting -1 would stay
            // -1.
            least = least < 0 ? size : std::min(least, size);
        }
    if (smallest) *smallest = least;
    return largest;
}

long CEdge_Rebar::inq_bundle_max_num() const {
    long most = 0;
    for (const CBundle_Rebar& b : mo_Bundles) most = std::max(most, b.inq_count());
    return most;
}

long CEdge_Rebar::inq_tie_used() const {
    long used = 0;
    for (const CBundle_Rebar& b : mo_Bundles) used += b.ml_Tie != 0 ? 1 : 0;
    return used;
}

void CEdge_Rebar::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(ml_Ties) << static_cast<int32_t>(mo_Bundles.size());
        for (const CBundle_Rebar& b : mo_Bundles) {
            ar << static_cast<int32_t>(b.ml_Tie) << static_cast<int32_t>(b.mo_Bars.size());
            for (long size : b.mo_Bars) ar << static_cast<int32_t>(size);
        }
        return;
    }
    int32_t ties = 0, count = 0;
    ar >> ties >> count;
    if (count < 0) throw CString("CEdge_Rebar: 束數錯誤");
    // 8 bytes is the least a bundle takes (mark and bar count, int32 each), 4 below is one size
    // id. The count is checked before the vector is sized by it.
    ar.check_count(static_cast<ULONGLONG>(count), 8, "bundles");
    std::vector<CBundle_Rebar> bundles(static_cast<size_t>(count));
    for (CBundle_Rebar& b : bundles) {
        int32_t mark = 0, bars = 0;
        ar >> mark >> bars;
        if (bars < 0) throw CString("CEdge_Rebar: 根數錯誤");
        ar.check_count(static_cast<ULONGLONG>(bars), 4, "bars");
        b.ml_Tie = mark;
        for (int32_t k = 0; k < bars; ++k) {
            int32_t size = 0;
            ar >> size;
            b.mo_Bars.push_back(size);
        }
    }
    // Members change only once the whole record has been read, so a throw above leaves the edge as
    // it was.
    ml_Ties = ties;
    mo_Bundles = std::move(bundles);
}

namespace column_face_layout {

double clear_min(double d) { return std::max(1.5 * d, 4.0); }

long bundles_for(long bars, double length, double db) {
    // Written as negated comparisons so that a NaN is refused as well.
    if (bars < 2 || !(length > 0.0) || !(db > 0.0)) return 0;
    // Tries the most bundles first. 8 bars of 2.5 cm on 40 cm: 8 bundles leave 5.71 - 2.5 = 3.21 <
    // 4; 7 and 6 need pairs (d = 3.54, clear 5.30) and leave too little; 5 leave 10 - 3.54 = 6.46,
    // so 5 is returned.
    for (long m = bars; m >= 2; --m) {
        const long inner = bars - 2, slots = m - 2;
        if (slots == 0 && inner > 0) break;
        const long fullest = slots ? (inner + slots - 1) / slots : 1;
        // The fullest bundle only grows as m falls, so no smaller m can pass.
        if (fullest > 3) break;
        const double d = db * std::sqrt(static_cast<double>(std::max<long>(fullest, 1)));
        const double pitch = length / static_cast<double>(m - 1);
        if (pitch - d >= clear_min(d) - 1e-9) return m;
    }
    return 0;
}

long lay_ties(CEdge_Rebar& edge, double length, double hx_max, long least) {
    const long n = edge.inq_bundles();
    for (CBundle_Rebar& b : edge.mo_Bundles) b.ml_Tie = 0;
    long ties = 0;
    if (n >= 3) {
        const double pitch = length / static_cast<double>(n - 1);
        long last = 0;
        for (long i = 1; i + 1 < n; ++i) {
            // Looks one bundle ahead: if i is passed over, the next held one is i + 1 at the
            // earliest. With 7 bundles at 20 cm, hx_max 45 ties bundles 2 and 4; hx_max 35 ties
            // all five inner ones.
            if (i - last >= 2 || static_cast<double>(i + 1 - last) * pitch > hx_max + 1e-9) {
                edge.mo_Bundles[static_cast<size_t>(i)].ml_Tie = 1;
                last = i;
                ++ties;
            }
        }
        // Ends with fewer than least ties when the inner bundles run out.
        for (long i = 1; i + 1 < n && ties < least; ++i) {
            if (edge.mo_Bundles[static_cast<size_t>(i)].ml_Tie) continue;
            edge.mo_Bundles[static_cast<size_t>(i)].ml_Tie = 1;
            ++ties;
        }
    }
    edge.set_ties(ties);
    return ties;
}

double inq_hx(const CEdge_Rebar& edge, double length) {
    const long n = edge.inq_bundles();
    if (n < 2) return 0.0;
    const double pitch = length / static_cast<double>(n - 1);
    double hx = 0.0;
    long last = 0;
    for (long i = 1; i < n; ++i) {
        // The last corner counts as held whatever its mark, and so does an inner bundle with any
        // non-zero mark. Marks on 2 and 4 of 7 bundles at 20 cm give 40.
        if (i + 1 < n && edge.mo_Bundles[static_cast<size_t>(i)].ml_Tie == 0) continue;
        hx = std::max(hx, static_cast<double>(i - last) * pitch);
        last = i;
    }
    return hx;
}

}  // namespace column_face_layout
