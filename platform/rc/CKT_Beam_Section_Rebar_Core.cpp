/*
 * Turns required steel areas into bar counts and layers, and required spacings into stirrups, then
 * evens out, limits, measures, prints and stores the result. cal_longitude_num sets the size and
 * puts the bars in the outer layer, and cal_longitude_rebar_multi_layerTB spreads them inwards; a
 * later set_count puts them back in one layer, so spreading belongs after the steps that change
 * counts. The areas asked for are kept beside the bars and are raised separately from them. Bar
 * areas, diameters and names come from the rebar table through the size id, and limits from the
 * active design control.
 */
#include "CKT_Beam_Section_Rebar_Core.h"

#include <algorithm>
#include <cmath>

#include "CArchive.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_RebarTableCtl.h"

namespace {

// Version 1: one size a group; version 2 adds each layer's size.
constexpr int32_t kVersion = 1;
constexpr int32_t kVersionLayerSizes = 2;
// Clear distance between layers of main bars (ACI 318-11 7.6.2: 2.5 cm).
constexpr double kLayerClear = 2.5;
// Below this spacing a single hoop is doubled up.
constexpr double kLeastSpacingOneHoop = 10.0;

// Looks at empty layers too, unlike has_layer_sizes, so that a size given to a layer that holds no
// bars yet also calls for version 2 and survives storing and loading.
bool has_own_sizes(const CKT_Beam_Rebar_Group& g) {
    for (int k = 1; k < CKT_Beam_Rebar_Group::kLayers; ++k)
        if (g.size_of(k) != g.ml_Size) return true;
    return false;
}

void serialize_group(CArchive& ar, CKT_Beam_Rebar_Group& g, int32_t version) {
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(g.ml_Size);
        for (long n : g.ml_Num) ar << static_cast<int32_t>(n);
        if (version >= kVersionLayerSizes)
            for (int k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k)
                ar << static_cast<int32_t>(k == 0 || g.size_of(k) == g.ml_Size ? -1 : g.size_of(k));
        return;
    }
    int32_t v = 0;
    ar >> v;
    g.ml_Size = v;
    for (long& n : g.ml_Num) {
        ar >> v;
        if (v < 0) throw CString("CKT_Beam_Section_Rebar_Core: negative bar count");
        n = v;
    }
    // Sizes left from before the load are dropped here, for version 1 as well, which holds none.
    // ml_Size is already read by now, as set_size_of compares against it. The entry of layer 0 is
    // read only to keep the stream in step.
    g.clear_layer_sizes();
    if (version < kVersionLayerSizes) return;
    for (int k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k) {
        ar >> v;
        if (v < -1) throw CString("CKT_Beam_Section_Rebar_Core: bad layer size");
        if (k > 0 && v >= 0) g.set_size_of(k, v);
    }
}

}  // namespace

long CKT_Beam_Rebar_Group::inq_count() const {
    long n = 0;
    for (long k : ml_Num) n += k;
    return n;
}

double CKT_Beam_Rebar_Group::inq_area() const {
    if (!has_layer_sizes()) return inq_count() * REBAR_AREA(ml_Size);
    double area = 0.0;
    for (int k = 0; k < kLayers; ++k)
        if (ml_Num[k] > 0) area += ml_Num[k] * REBAR_AREA(size_of(k));
    return area;
}

void CKT_Beam_Rebar_Group::set_count(long n) {
    std::fill(std::begin(ml_Num), std::end(ml_Num), 0L);
    ml_Num[0] = std::max(0L, n);
    clear_layer_sizes();
}

long CKT_Beam_Rebar_Group::size_of(int k) const {
    if (k < 0 || k >= kLayers) return -1;
    return k > 0 && ml_Size_Layer[k] >= 0 ? ml_Size_Layer[k] : ml_Size;
}

// An own size equal to the group's is stored as -1, so such a layer follows later changes of the
// group's size. Example: group size 8 with own sizes -1, 6, -1, -1 in layers 1 to 4. Setting layer
// 0 to 6 first fixes them as 8, 6, 8, 8, then turns the 6 into -1, and each inner layer still
// shows the size it had.
void CKT_Beam_Rebar_Group::set_size_of(int k, long size) {
    if (k < 0 || k >= kLayers) return;
    if (k == 0) {
        // The inner layers keep the sizes they show.
        for (int j = 1; j < kLayers; ++j)
            if (ml_Size_Layer[j] < 0) ml_Size_Layer[j] = ml_Size;
        ml_Size = size;
        for (int j = 1; j < kLayers; ++j)
            if (ml_Size_Layer[j] == ml_Size) ml_Size_Layer[j] = -1;
        return;
    }
    ml_Size_Layer[k] = size == ml_Size ? -1 : size;
}

bool CKT_Beam_Rebar_Group::has_layer_sizes() const {
    for (int k = 1; k < kLayers; ++k)
        if (ml_Num[k] > 0 && size_of(k) != ml_Size) return true;
    return false;
}

void CKT_Beam_Rebar_Group::clear_layer_sizes() { std::fill(std::begin(ml_Size_Layer), std::end(ml_Size_Layer), -1L); }

// Compares the sizes the layers show, not the raw entries, so an own size that equals the group's
// is the same as -1. Sizes of empty layers count too.
bool CKT_Beam_Rebar_Group::operator==(const CKT_Beam_Rebar_Group& o) const {
    if (ml_Size != o.ml_Size) return false;
    for (int k = 0; k < kLayers; ++k)
        if (ml_Num[k] != o.ml_Num[k] || size_of(k) != o.size_of(k)) return false;
    return true;
}

void CKT_Beam_Section_Rebar_Core::reset() { *this = CKT_Beam_Section_Rebar_Core(); }

void CKT_Beam_Section_Rebar_Core::Serialize(CArchive& ar) {
    int32_t version = kVersion;
    if (ar.IsStoring()) {
        // One layer with its own size in either group puts both groups in the version 2 form,
        // since the version is written once, ahead of them.
        if (has_own_sizes(mo_Group[TOP]) || has_own_sizes(mo_Group[BOTTOM])) version = kVersionLayerSizes;
        ar << version;
    } else {
        ar >> version;
        if (version != kVersion && version != kVersionLayerSizes)
            throw CString("CKT_Beam_Section_Rebar_Core: unknown version");
    }
    serialize_group(ar, mo_Group[TOP], version);
    serialize_group(ar, mo_Group[BOTTOM], version);
    mo_Stirrup.Serialize(ar);
    if (ar.IsStoring())
        ar << md_As_Top << md_As_Bot << md_Av_s << md_At_s << md_Avtt_s;
    else
        ar >> md_As_Top >> md_As_Bot >> md_Av_s >> md_At_s >> md_Avtt_s;
}

void CKT_Beam_Section_Rebar_Core::cal_longitude_num(long size_top, double Ast, long size_bottom, double Asb) {
    const long least = std::max(0L, CVORN_DesignCtl_BeamRC::get()->ml_Least_Outer);
    auto count = [least](long size, double area) {
        const double bar = REBAR_AREA(size);
        // The least count applies only to a size with a positive bar area. With a least of 2, an
        // area that needs 1 bar gives 2 and one that needs 3 gives 3.
        return bar > 0.0 ? std::max(least, CVORN_DesignCtl::cal_rebar_count(area, bar)) : 0L;
    };
    mo_Group[TOP].ml_Size = size_top;
    mo_Group[TOP].set_count(count(size_top, Ast));
    mo_Group[BOTTOM].ml_Size = size_bottom;
    mo_Group[BOTTOM].set_count(count(size_bottom, Asb));
    // The section keeps the areas it asks for, not those of the bars.
    md_As_Top = std::max(0.0, Ast);
    md_As_Bot = std::max(0.0, Asb);
}

int CKT_Beam_Section_Rebar_Core::cal_longitude_rebar_multi_layerTB(int group, long per_layer) {
    if (group < 0 || group > 1 || per_layer < 1) return 0;
    CKT_Beam_Rebar_Group& g = mo_Group[group];
    // Bars of two sizes are not spread again: each layer keeps its own.
    if (g.has_layer_sizes()) return 0;
    long n = g.inq_count();
    if (n > per_layer * CKT_Beam_Rebar_Group::kLayers) return 0;
    // Fills from the outer layer inwards and writes all five counts, so an earlier spread leaves
    // nothing behind. 7 bars at 3 a layer become 3, 3, 1, 0, 0; 16 bars would exceed the 15 places
    // and were turned away above.
    for (long& k : g.ml_Num) {
        k = std::min(n, per_layer);
        n -= k;
    }
    return 1;
}

void CKT_Beam_Section_Rebar_Core::cal_longitude_Top_GE_Btm() {
    CKT_Beam_Rebar_Group& top = mo_Group[TOP];
    const CKT_Beam_Rebar_Group& bottom = mo_Group[BOTTOM];
    if (top.inq_area() >= bottom.inq_area()) return;
    // Sizes are compared by table id, and an unset top size (-1) takes the bottom's.
    if (top.ml_Size < bottom.ml_Size || top.ml_Size < 0) top.ml_Size = bottom.ml_Size;
    const double bar = REBAR_AREA(top.ml_Size);
    if (bar > 0.0) {
        // The small deduction keeps rounding noise from adding a bar: a quotient of 5.0000000001
        // gives 5, not 6. When the larger size alone already meets the need, the count and its
        // layers stay.
        const long need = static_cast<long>(std::ceil(bottom.inq_area() / bar - 1e-9));
        if (need > top.inq_count()) top.set_count(need);
    }
}

void CKT_Beam_Section_Rebar_Core::set_equal_max(int what, int n, CKT_Beam_Section_Rebar_Core* first) {
    if (!first || n < 2) return;
    if (what == 0) {
        for (int g = 0; g < 2; ++g) {
            int best = 0;
            double required = 0.0;
            for (int i = 0; i < n; ++i) {
                // Only a strictly larger area replaces the best, so the first of equal groups
                // wins. The largest area asked for is sought separately and may come from another
                // section.
                if (first[i].mo_Group[g].inq_area() > first[best].mo_Group[g].inq_area()) best = i;
                required = std::max(required, g == TOP ? first[i].md_As_Top : first[i].md_As_Bot);
            }
            // The bars alike; each section asked for the most any of them
            // asked for.
            for (int i = 0; i < n; ++i) {
                first[i].mo_Group[g] = first[best].mo_Group[g];
                (g == TOP ? first[i].md_As_Top : first[i].md_As_Bot) = required;
            }
        }
        return;
    }
    // Reached for any value of what other than 0. The best is gathered in a copy before any
    // section is written.
    CVORN_Stirrup best = first[0].mo_Stirrup;
    for (int i = 1; i < n; ++i) best.update(first[i].mo_Stirrup);
    for (int i = 0; i < n; ++i) first[i].mo_Stirrup = best;
}

void CKT_Beam_Section_Rebar_Core::update_critical1(int group, const CKT_Beam_Section_Rebar_Core& other) {
    if (group == STIRRUP) {
        mo_Stirrup.update(other.mo_Stirrup);
        return;
    }
    if (group < 0 || group > 1) return;
    // On equal areas this core keeps its own bars. The area asked for is raised independently
    // below: bars of 20 asking 18, against bars of 19 asking 19.5, end as bars of 20 asking 19.5.
    if (other.mo_Group[group].inq_area() > mo_Group[group].inq_area()) mo_Group[group] = other.mo_Group[group];
    // The area the section asks for: the larger of the two.
    double& required = group == TOP ? md_As_Top : md_As_Bot;
    required = std::max(required, group == TOP ? other.md_As_Top : other.md_As_Bot);
}

void CKT_Beam_Section_Rebar_Core::update_critical2(int group, CKT_Beam_Section_Rebar_Core& other) {
    // This core must take the larger values first; the other then compares itself with the result.
    update_critical1(group, other);
    other.update_critical1(group, *this);
}

void CKT_Beam_Section_Rebar_Core::Beam_Limit_Longitude_Rebar_adjust(long top_least, long top_most, long bottom_least,
                                                                    long bottom_most) {
    auto adjust = [this](int g, long least, long most) {
        long n = mo_Group[g].inq_count();
        const long before = n;
        if (least > 0 && n < least) n = least;
        // The upper limit comes last and wins over a larger lower one: 3 bars with least 6 and
        // most 4 go to 6, then 4. A count that ends unchanged skips set_count and so keeps its
        // layers.
        if (most > 0 && n > most) n = most;
        if (n != before) mo_Group[g].set_count(n);
    };
    adjust(TOP, top_least, top_most);
    adjust(BOTTOM, bottom_least, bottom_most);
}

int CKT_Beam_Section_Rebar_Core::cal_stirrup_from_distance(long size, int, double s, const double* end_spacing,
                                                           long hoops_least) {
    const double bar = REBAR_AREA(size);
    if (!(bar > 0.0) || !std::isfinite(s) || !(s > 0.0)) return 0;
    const CVORN_DesignCtl_BeamRC* ctl = CVORN_DesignCtl_BeamRC::get();
    // At least 1, so that the clamp below has a valid range whatever the control holds.
    const long limit = std::max(1L, ctl->ml_Stirrup_Count_Limit);
    long hoops = std::clamp(hoops_least, 1L, limit);
    double spacing = s;
    if (end_spacing && *end_spacing > 0.0) spacing = std::min(spacing, *end_spacing);
    // The spacing s serves one hoop; more hoops allow proportionally more.
    double per_hoop = spacing;
    while (per_hoop * hoops < kLeastSpacingOneHoop && hoops < limit) ++hoops;
    double use = per_hoop * hoops;
    if (end_spacing && *end_spacing > 0.0) use = std::min(use, *end_spacing);
    // The small addition keeps a 15 that was computed as 14.9999999999 from dropping to 14.
    use = std::max(1.0, std::floor(use + 1e-9));
    mo_Stirrup = CVORN_Stirrup(hoops, size, use);
    return 1;
}

// Changes the size and the hoop count only; the spacing is not worked out again, so the steel per
// cm changes with them.
void CKT_Beam_Section_Rebar_Core::change_stirrup(long size, long hoops) {
    mo_Stirrup.ml_Size = size;
    mo_Stirrup.ml_Num = std::max(1L, hoops);
}

// Overwrites the area asked for with the area the bars carry. From then on update_critical1 and
// set_equal_max compare the carried area in its place, so call it only once the required area is
// no longer needed.
double CKT_Beam_Section_Rebar_Core::cal_area(int group) {
    if (group < 0 || group > 1) return 0.0;
    const double area = mo_Group[group].inq_area();
    (group == TOP ? md_As_Top : md_As_Bot) = area;
    return area;
}

void CKT_Beam_Section_Rebar_Core::cal_area(double& top, double& bottom) {
    top = cal_area(TOP);
    bottom = cal_area(BOTTOM);
}

double CKT_Beam_Section_Rebar_Core::layer_centre(int group, int k, double cover) const {
    const CKT_Beam_Rebar_Group& g = mo_Group[group == TOP ? TOP : BOTTOM];
    const double db = REBAR_DIAMETER(g.ml_Size);
    const double outer = cover + REBAR_DIAMETER(mo_Stirrup.ml_Size) + db / 2.0;
    bool own = false;
    // Only the layers up to k matter, as bars further in do not move this one. With cover 4,
    // stirrup 1 and bars of 2.5, the outer layer lies at 6.25 and a like layer 1 at 11.25; a layer
    // 1 of 1.9 bars lies at 6.25 + 1.25 + 2.5 + 0.95 = 10.95.
    for (int j = 1; j <= k && j < CKT_Beam_Rebar_Group::kLayers; ++j) own = own || g.size_of(j) != g.ml_Size;
    if (!own) return outer + k * (db + kLayerClear);
    // Layers of their own sizes: each half a bar of the layer before, the
    // clear distance and half a bar of its own further in.
    double centre = outer;
    for (int j = 1; j <= k && j < CKT_Beam_Rebar_Group::kLayers; ++j)
        centre += REBAR_DIAMETER(g.size_of(j - 1)) / 2.0 + kLayerClear + REBAR_DIAMETER(g.size_of(j)) / 2.0;
    return centre;
}

void CKT_Beam_Section_Rebar_Core::cal_rebar_center(double, double cover_top, double cover_bottom, double& c_top,
                                                   double& c_bottom, double offset_top, double offset_bottom) const {
    auto centre = [this](int group, double cover) {
        const CKT_Beam_Rebar_Group& g = mo_Group[group];
        if (g.has_layer_sizes()) {
            // Layers of their own sizes: the centroid of their areas.
            double moment = 0.0, area = 0.0;
            for (int k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k) {
                const double a = g.ml_Num[k] * REBAR_AREA(g.size_of(k));
                moment += a * layer_centre(group, k, cover);
                area += a;
            }
            if (area > 0.0) return moment / area;
        }
        // Bars of one size weigh alike, so counts stand in for areas: 4 bars at 6.25 and 2 at
        // 11.25 give 47.5 / 6, about 7.92. Also reached when own sizes add up to no area, which
        // avoids a division by 0.
        double moment = 0.0;
        long n = 0;
        for (int k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k) {
            moment += g.ml_Num[k] * layer_centre(group, k, cover);
            n += g.ml_Num[k];
        }
        return n > 0 ? moment / n : layer_centre(group, 0, cover);
    };
    c_top = centre(TOP, cover_top + offset_top);
    c_bottom = centre(BOTTOM, cover_bottom + offset_bottom);
}

int CKT_Beam_Section_Rebar_Core::is_equal(const CKT_Beam_Section_Rebar_Core& other, int what) const {
    if (!(mo_Group[TOP] == other.mo_Group[TOP]) || !(mo_Group[BOTTOM] == other.mo_Group[BOTTOM])) return 0;
    // Only a what of 1 brings in the stirrups. The areas asked for are not compared, so cores with
    // the same bars but different demands are alike.
    if (what == 1 && !(mo_Stirrup == other.mo_Stirrup)) return 0;
    return 1;
}

void CKT_Beam_Section_Rebar_Core::inq_text_rebar_more(const char* separator, const char* prefix, int flag,
                                                      CString* top, CString* bottom,
                                                      const CKT_Beam_Section_Rebar_Core*) const {
    // Appends to the caller's text without clearing it. The flag first, not an empty text, decides
    // on the separator, so text already there gets none before the first layer. A group without
    // bars adds nothing, not even the area.
    auto text = [&](const CKT_Beam_Rebar_Group& g, CString& out) {
        bool first = true;
        for (int k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k) {
            const long n = g.ml_Num[k];
            if (n <= 0) continue;
            if (!first) out += separator ? separator : "";
            first = false;
            out.AppendFormat("%s%ld-%s", prefix ? prefix : "", n, REBAR_NAME(g.size_of(k)).GetString());
        }
        if (flag == 1 && !first) out.AppendFormat(" (As=%.2lf)", g.inq_area());
    };
    if (top) text(mo_Group[TOP], *top);
    if (bottom) text(mo_Group[BOTTOM], *bottom);
}

CString CKT_Beam_Section_Rebar_Core::inq_text_rebar_summary(int group, const char* separator,
                                                            const char* dash) const {
    CString out;
    if (group < 0 || group > 1) return out;
    const CKT_Beam_Rebar_Group& g = mo_Group[group];
    for (int k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k) {
        const long n = g.ml_Num[k];
        if (n <= 0) continue;
        // The text starts empty here, so anything in it means a layer was already written; skipped
        // empty layers thus leave no stray separator.
        if (!out.IsEmpty()) out += separator ? separator : "";
        out.AppendFormat("%ld%s%s", n, dash ? dash : "", REBAR_NAME(g.size_of(k)).GetString());
    }
    return out;
}
