// The span's longitudinal bars read and laid by face, position and layer:
// one layer at the three positions, totals, the sizes in use, equality
// patterns of the left, middle and right groups, texts of layer ranges and
// the writers that lay a count into layers.
#include <algorithm>
#include <cstdlib>

#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_Error.h"
#include "CVORN_Material_Properties.h"
#include "CVORN_RebarTableCtl.h"

namespace {

// Face 0 is the top and face 1 the bottom, as the array form of get_rebar reads them. Callers test
// the face before indexing mo_Group, since nothing else bounds the index.
bool valid_face(int face) { return face == 0 || face == 1; }
// Positions 0, 1 and 2 are left, middle and right, the order of L, M and R throughout.
bool valid_position(int position) { return position >= 0 && position <= 2; }

// Layers of a group: up to its last layer with bars.
int layers_of(const CKT_Beam_Rebar_Group& g) {
    // The search runs from the last layer down, so an empty layer under a filled one still counts:
    // counts of 4, 0, 2 give 3 layers, not 2.
    for (int k = CKT_Beam_Rebar_Group::kLayers - 1; k >= 0; --k)
        if (g.ml_Num[k] > 0) return k + 1;
    return 0;
}

// The layer's size and count; size -1 and count 0 when absent.
bool layer_at(const CKT_Beam_Rebar_Group& g, int layer, long& size, long& count) {
    // The bound is the last filled layer, so an empty layer between filled ones is still found: it
    // returns true with its size and count 0.
    if (layer < 0 || layer >= layers_of(g)) {
        size = -1;
        count = 0;
        return false;
    }
    size = g.size_of(layer);
    count = g.ml_Num[layer];
    return true;
}

// One bit for each position with bars: 4 left, 2 middle, 1 right. Counts of 3, 0, 2 give 5, and 0
// means that no position has bars.
long pattern_code(long L, long M, long R) { return (L > 0 ? 4 : 0) + (M > 0 ? 2 : 0) + (R > 0 ? 1 : 0); }

// Negative ids stand for no size and are dropped. The list keeps the order of first sight and is
// not sorted.
void add_distinct(std::vector<long>& list, long id) {
    if (id >= 0 && std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

// Counts per size as "%d%s%s" in ascending size order, one blank between.
int counts_text(const std::map<long, long>& counts, const char* prefix, CString& text) {
    long sum = 0;
    for (const auto& [size, count] : counts) sum += count;
    // Without bars the text is "0" rather than blank, and the 0 returned tells the caller so.
    if (sum <= 0) {
        text = "0";
        return 0;
    }
    text.Empty();
    for (const auto& [size, count] : counts) {
        // A size can be in the map with count 0, because callers add empty layers too; it must not
        // leave a "0" entry or an extra blank.
        if (count == 0) continue;
        if (!text.IsEmpty()) text += " ";
        text.AppendFormat("%d%s%s", static_cast<int>(count), prefix ? prefix : "", REBAR_NAME(size).GetString());
    }
    return 1;
}

// Lays total bars in layers of at most per_layer, no more than limit layers
// (more bars a layer when the limit asks for it) and kLayers at most; 0 and
// nothing changed when they do not fit.
int lay_in_layers(CKT_Beam_Rebar_Group& g, long size, long total, long per_layer, long limit) {
    // This keeps the division below from dividing by zero. A total of 0 is accepted: it needs no
    // layers, so the group is emptied but still takes the size.
    if (per_layer < 1 || total < 0) return 0;
    // Rounds up: 7 bars at 3 a layer give (7 + 2) / 3 = 3 layers.
    long layers = (total + per_layer - 1) / per_layer;
    // A limit below 1 means no limit. Otherwise the bars are packed tighter than per_layer: 7 bars
    // at 3 a layer with limit 2 become (7 + 1) / 2 = 4 a layer, laid as 4 and 3.
    if (limit >= 1 && layers > limit) {
        per_layer = (total + limit - 1) / limit;
        layers = limit;
    }
    // This must stay ahead of the first write to the group, so that a refusal leaves it unchanged.
    if (layers > CKT_Beam_Rebar_Group::kLayers) return 0;
    g.ml_Size = size;
    g.clear_layer_sizes();
    long rest = total;
    // Runs over every layer, not just those needed, so layers left from an earlier, deeper
    // arrangement are set to 0.
    for (long& n : g.ml_Num) {
        n = std::min(rest, per_layer);
        rest -= n;
    }
    return 1;
}

}  // namespace

// ---- one layer ---------------------------------------------------------------------------

std::vector<CTeam_Rebar> CKT_DrawSpan::get_rebars(int face, int position) const {
    std::vector<CTeam_Rebar> out;
    if (!valid_face(face) || !valid_position(position)) return out;
    const CKT_Beam_Rebar_Group& g = mo_Rebar.mo_Core[position].mo_Group[face];
    // Empty layers between filled ones are kept with count 0, so an entry's index is its layer
    // number. The text methods and inq_rebars rely on this.
    for (int k = 0; k < layers_of(g); ++k) out.push_back({g.size_of(k), g.ml_Num[k]});
    return out;
}

long CKT_DrawSpan::get_rebars(int face, int layer, long& size, long& L, long& M, long& R) const {
    long sizes[3] = {-1, -1, -1};
    long counts[3] = {0, 0, 0};
    if (valid_face(face))
        for (int p = 0; p < 3; ++p) layer_at(mo_Rebar.mo_Core[p].mo_Group[face], layer, sizes[p], counts[p]);
    // One size answers for three positions: the first from the left where the layer exists. Sizes
    // that differ at the other positions are not reported here; the overload with sizeL, sizeM and
    // sizeR gives each one.
    size = sizes[0] >= 0 ? sizes[0] : sizes[1] >= 0 ? sizes[1] : sizes[2];
    L = counts[0];
    M = counts[1];
    R = counts[2];
    return pattern_code(L, M, R);
}

// Gives -1 when the layer exists at no position or the face is invalid.
long CKT_DrawSpan::get_rebar_id(int face, int layer) const {
    long size = -1, L = 0, M = 0, R = 0;
    get_rebars(face, layer, size, L, M, R);
    return size;
}

long CKT_DrawSpan::get_rebar(int face, int layer, int position) const {
    long size = -1, count = 0;
    if (valid_face(face) && valid_position(position))
        layer_at(mo_Rebar.mo_Core[position].mo_Group[face], layer, size, count);
    return count;
}

long CKT_DrawSpan::get_rebars_LMR(int face, int layer) const {
    long size = -1, L = 0, M = 0, R = 0;
    return get_rebars(face, layer, size, L, M, R);
}

// The deepest of the three positions decides, so the layer may be absent at the others.
long CKT_DrawSpan::inq_layers(int face) const {
    if (!valid_face(face)) return 0;
    int layers = 0;
    for (int p = 0; p < 3; ++p) layers = std::max(layers, layers_of(mo_Rebar.mo_Core[p].mo_Group[face]));
    return layers;
}

long CKT_DrawSpan::get_rebars_LMR(int face, int layer, long& sizeL, long& countL, long& sizeM, long& countM,
                                  long& sizeR, long& countR) const {
    long* sizes[3] = {&sizeL, &sizeM, &sizeR};
    long* counts[3] = {&countL, &countM, &countR};
    for (int p = 0; p < 3; ++p) {
        *sizes[p] = -1;
        *counts[p] = 0;
        if (valid_face(face)) layer_at(mo_Rebar.mo_Core[p].mo_Group[face], layer, *sizes[p], *counts[p]);
    }
    return pattern_code(countL, countM, countR);
}

// Only counts are compared, so equal counts of different sizes are still the same. A layer absent
// at all three positions gives 0, 0, 0 and also returns 1.
int CKT_DrawSpan::has_same_rebar_LMR(int face, int layer) const {
    long size = -1, L = 0, M = 0, R = 0;
    get_rebars(face, layer, size, L, M, R);
    return L == M && M == R ? 1 : 0;
}

long CKT_DrawSpan::inq_rebars_ABC(int face, int layer) const {
    long size = -1, L = 0, M = 0, R = 0;
    get_rebars(face, layer, size, L, M, R);
    // Full equality has to be tested first, since it would also satisfy each pair test below.
    // Counts of 4, 4, 2 give 11, counts of 3, 5, 3 give 13, and three different counts give 14.
    if (L == M && M == R) return 10;
    if (L == M) return 11;
    if (M == R) return 12;
    if (L == R) return 13;
    return 14;
}

// ---- totals and maps ----------------------------------------------------------------------

long CKT_DrawSpan::get_rebar6(int face, int position) const {
    if (!valid_face(face) || !valid_position(position)) return 0;
    return mo_Rebar.mo_Core[position].mo_Group[face].inq_count();
}

// Each array may be null when the caller does not want it. The stirrup pointers lead into this
// span's own data, so they must not outlive the span and they show later changes to it.
void CKT_DrawSpan::get_rebar(long top[3], long bottom[3], const CVORN_Stirrup* stirrups[3]) const {
    for (int p = 0; p < 3; ++p) {
        if (top) top[p] = get_rebar6(0, p);
        if (bottom) bottom[p] = get_rebar6(1, p);
        if (stirrups) stirrups[p] = &mo_Rebar.mo_Core[p].mo_Stirrup;
    }
}

void CKT_DrawSpan::get_rebars_LMR(int face, std::map<long, long>& L, std::map<long, long>& M,
                                  std::map<long, long>& R) const {
    std::map<long, long>* maps[3] = {&L, &M, &R};
    for (int p = 0; p < 3; ++p) {
        maps[p]->clear();
        // Layers of one size are summed: 3 bars in the first layer and 2 of the same size in the
        // second give one entry of 5.
        for (const CTeam_Rebar& entry : get_rebars(face, p))
            if (!entry.is_empty()) (*maps[p])[entry.ml_Size] += entry.ml_Num;
    }
}

void CKT_DrawSpan::inq_rebars(int face, long mode, std::vector<long>& sizes, std::vector<long>& L,
                              std::vector<long>& M, std::vector<long>& R) const {
    size_t layers = 0;
    // The face is tested in the loop condition, so an invalid one leaves layers at 0 and mo_Group
    // is never indexed with it.
    for (int p = 0; p < 3 && valid_face(face); ++p)
        layers = std::max(layers, static_cast<size_t>(layers_of(mo_Rebar.mo_Core[p].mo_Group[face])));
    sizes.resize(layers, -1);
    std::vector<long>* lists[3] = {&L, &M, &R};
    for (std::vector<long>* list : lists) list->resize(layers, 0);
    for (int p = 0; p < 3; ++p) {
        const std::vector<CTeam_Rebar> entries = get_rebars(face, p);
        for (size_t k = 0; k < entries.size() && k < layers; ++k) {
            if (entries[k].ml_Num == 0) continue;
            // Positions run left to right, so where sizes differ the rightmost position with bars
            // in the layer sets the size, unlike get_rebars, which takes the leftmost.
            sizes[k] = entries[k].ml_Size;
            (*lists[p])[k] = entries[k].ml_Num;
        }
    }
    // Mode -1 gives the span seen from the other side. The swap comes last, so sizes are still
    // chosen in the unswapped order.
    if (mode == -1) std::swap(L, R);
}

// ---- sizes in use --------------------------------------------------------------------------

int CKT_DrawSpan::get_rebar_MS(long& main, long& stirrup) const {
    // The largest size id wins for both values, and -1 stays where none was found. The result is 1
    // only if both a main and a stirrup size exist.
    main = -1;
    stirrup = -1;
    for (int p = 0; p < 3; ++p) {
        for (int face = 0; face < 2; ++face)
            for (const CTeam_Rebar& entry : get_rebars(face, p))
                if (!entry.is_empty()) main = std::max(main, entry.ml_Size);
        stirrup = std::max(stirrup, mo_Rebar.mo_Core[p].mo_Stirrup.ml_Size);
    }
    return main == -1 || stirrup == -1 ? 0 : 1;
}

void CKT_DrawSpan::get_rebar_MS(std::vector<long>& main, std::vector<long>& stirrups) {
    main.clear();
    stirrups.clear();
    for (const CKT_Beam_Section_Rebar_Core& core : mo_Rebar.mo_Core) add_distinct(stirrups, core.mo_Stirrup.ml_Size);
    // Sizes are listed in the order met: left, middle, right, and the top face before the bottom
    // at each position.
    for (int p = 0; p < 3; ++p)
        for (int face = 0; face < 2; ++face)
            for (const CTeam_Rebar& entry : get_rebars(face, p)) add_distinct(main, entry.ml_Size);
}

void CKT_DrawSpan::get_rebar_MTS(std::vector<long>& main, std::vector<long>& side, std::vector<long>& stirrups) const {
    main.clear();
    side.clear();
    stirrups.clear();
    for (int p = 0; p < 3; ++p) {
        const CVORN_Stirrup& stirrup = mo_Rebar.mo_Core[p].mo_Stirrup;
        if (stirrup.is_empty()) continue;
        add_distinct(stirrups, stirrup.ml_Size);
        for (int face = 0; face < 2; ++face)
            for (const CTeam_Rebar& entry : get_rebars(face, p))
                if (!entry.is_empty()) add_distinct(main, entry.ml_Size);
    }
    // Torsion bars are held once for the whole span, not by position, so they are read outside the
    // loop, and only when their count is above 0.
    if (mo_Rebar.ml_Torsion_Num > 0) add_distinct(side, mo_Rebar.ml_Torsion_Size);
}

// ---- texts of a layer range --------------------------------------------------------------

int CKT_DrawSpan::get_rebar(int face, int layer, int position, const char* prefix, CString& text) const {
    // Layer -1 joins all layers, with equal sizes summed. A layer beyond the last matches nothing,
    // so the map stays empty and the text is "0" with result 0.
    std::map<long, long> counts;
    const std::vector<CTeam_Rebar> entries = get_rebars(face, position);
    for (size_t k = 0; k < entries.size(); ++k)
        if (layer == -1 || static_cast<size_t>(layer) == k) counts[entries[k].ml_Size] += entries[k].ml_Num;
    return counts_text(counts, prefix, text);
}

int CKT_DrawSpan::get_rebar_BE(int face, int begin, int end, int position, const char* prefix,
                               CString& text) const {
    const std::vector<CTeam_Rebar> entries = get_rebars(face, position);
    // Tested before the range, so a position without bars, or an invalid face or position, gives
    // "0" without an error report.
    if (entries.empty()) {
        text = "0";
        return 0;
    }
    if (begin < 0 || end < begin) {
        CVORN_Error::report("CKT_DrawSpan::get_rebar_BE", __LINE__, "NGS");
        // Both bad ranges are reported, but only a reversed one gives up. A negative begin goes on
        // from 0, so -1 to 1 reads layers 0 and 1.
        if (end < begin) {
            text = "0";
            return 0;
        }
        begin = 0;
    }
    std::map<long, long> counts;
    // The end layer is included, and an end past the last layer is cut to the layers there are.
    for (int k = begin; k <= end && k < static_cast<int>(entries.size()); ++k)
        counts[entries[k].ml_Size] += entries[k].ml_Num;
    return counts_text(counts, prefix, text);
}

// ---- writers --------------------------------------------------------------------------------

int CKT_DrawSpan::set_rebars(int face, int layer, long size, long L, long M, long R) {
    if (!valid_face(face) || layer < 0 || layer >= kLayers) return 0;
    const long counts[3] = {L, M, R};
    for (int p = 0; p < 3; ++p) {
        CKT_Beam_Rebar_Group& g = mo_Rebar.mo_Core[p].mo_Group[face];
        // Has to be read before the count is written, because afterwards a group that was empty
        // can no longer be told from one that had bars.
        const bool was_empty = layers_of(g) == 0;
        g.ml_Num[layer] = std::max(0L, counts[p]);
        // The layer takes the size; a group that is or was empty takes it
        // for all its layers.
        if (was_empty || layers_of(g) == 0) {
            g.ml_Size = size;
            g.clear_layer_sizes();
        } else if (counts[p] > 0) {
            // Reached only when the group had bars and still has some, so the size is set for this
            // layer alone and the other layers keep theirs. A count of 0 leaves the sizes as they
            // were.
            g.set_size_of(layer, size);
        }
    }
    return 1;
}

int CKT_DrawSpan::set_rebar6(int face, int position, long size, long total, long per_layer) {
    if (!valid_face(face) || !valid_position(position)) return 0;
    // Limit 0 switches off the tighter packing, so a total needing more than kLayers layers at
    // per_layer is refused with 0 and the group stays as it was.
    return lay_in_layers(mo_Rebar.mo_Core[position].mo_Group[face], size, std::max(0L, total), per_layer, 0);
}

// Lays the bars of one face again at all three positions, with the layer capacity worked out from
// the beam width. It needs a single bar size on the whole face and returns 0 without changes if
// there is none or a position does not fit.
int CKT_DrawSpan::adjust_rebar_by_layer(int face) {
    if (!valid_face(face)) return 0;
    long size = -1;
    for (int p = 0; p < 3; ++p) {
        const CKT_Beam_Rebar_Group& g = mo_Rebar.mo_Core[p].mo_Group[face];
        // Positions without bars have no say in the common size.
        if (g.inq_count() <= 0) continue;
        if (g.has_layer_sizes() || (size >= 0 && g.ml_Size != size)) return 0;
        size = g.ml_Size;
    }
    if (size < 0) return 0;
    CVORN_DesignCtl_BeamRC* control = CVORN_DesignCtl_BeamRC::get();
    CKT_DrawBeams* drawing = get_DrawBeams();
    // Without a drawing or a start floor, a default material is used, so the capacity can still be
    // worked out.
    CKT_Floor* start = drawing ? drawing->get_floor_start() : nullptr;
    const CVORN_Material_Properties material = start ? start->get_Material_Properties() : CVORN_Material_Properties();
    // One capacity serves all three positions, and it is taken with the stirrup size of the left
    // one.
    const long per_layer = control->cal_max_count_longitude_rebar_each_Layer(
        md_Width, material, mo_Rebar.mo_Core[0].mo_Stirrup.ml_Size, size);
    const long limit = control->ml_Max_Layers[face];
    // Every position must fit before any changes.
    CVORN_MemberRebar_BeamRC laid;
    laid.copy_rebar(mo_Rebar);
    for (CKT_Beam_Section_Rebar_Core& core : laid.mo_Core) {
        CKT_Beam_Rebar_Group& g = core.mo_Group[face];
        // Empty groups are passed over; laying 0 bars would still give them the new size. A return
        // from here drops the copy and leaves mo_Rebar as it was.
        if (g.inq_count() > 0 && !lay_in_layers(g, size, g.inq_count(), per_layer, limit)) return 0;
    }
    laid.set_rebar_layers_equal(face);
    mo_Rebar.copy_rebar(laid);
    return 1;
}

// ---- other queries --------------------------------------------------------------------------

int CKT_DrawSpan::is_ready_rebar(long kind) const {
    // Kinds 1, 2 and 8 are matched exactly. One position with bars is enough for kind 1, and one
    // with stirrups for kind 2.
    if (kind == 1) {
        for (const CKT_Beam_Section_Rebar_Core& c : mo_Rebar.mo_Core)
            if (c.mo_Group[0].inq_count() > 0 || c.mo_Group[1].inq_count() > 0) return 1;
        return 0;
    }
    if (kind == 2) {
        for (const CKT_Beam_Section_Rebar_Core& c : mo_Rebar.mo_Core)
            if (!c.mo_Stirrup.is_empty()) return 1;
        return 0;
    }
    // Fails if any group has more bars outside its first layer than in it: 4 and 3 pass, while 3,
    // 2, 2 fail because 4 is more than 3. Empty groups pass.
    if (kind == 8) {
        for (const CKT_Beam_Section_Rebar_Core& c : mo_Rebar.mo_Core)
            for (const CKT_Beam_Rebar_Group& g : c.mo_Group)
                if (g.inq_count() - g.ml_Num[0] > g.ml_Num[0]) return 0;
        return 1;
    }
    // Torsion is a bit test, unlike the kinds above, so 5 or 6 also ends here and is answered for
    // torsion alone.
    return (kind & 4) && mo_Rebar.ml_Torsion_Num > 0 && mo_Rebar.ml_Torsion_Size >= 0 ? 1 : 0;
}

CString CKT_DrawSpan::TableMOLP_inq_beam_type() const {
    std::vector<CKT_Beam_RC*> beams;
    get_Beam_RCs(beams);
    if (beams.empty()) return "?";
    // Only the first beam is asked whether the span is a girder.
    if (!beams.front()->is_girder()) return "C";
    const double middle = mo_Rebar.mo_Core[1].mo_Group[1].inq_area();
    // The middle bottom area must be strictly larger than at both ends for "B"; a tie with either
    // end gives "A".
    return middle > mo_Rebar.mo_Core[0].mo_Group[1].inq_area() && middle > mo_Rebar.mo_Core[2].mo_Group[1].inq_area()
               ? "B"
               : "A";
}
