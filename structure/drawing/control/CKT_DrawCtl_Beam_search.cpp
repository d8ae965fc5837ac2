// The beam drawing controller's searches for drawn spans and drawings.
//
// The index holds every span under the controller in span order (sheets in
// order, drawings in sheet order, spans in drawing order) with the serial it
// had, the position of each span, and for each story of a drawing's run and
// each model name the positions of the spans standing for that beam there.
// A search first checks the index's stamp (each drawing's serial and span
// count, in order) against the drawings as they are; a difference makes the
// index again. Spans are answered only while they live.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Model.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Group_Beam.h"
#include "CVORN_Diagnostics.h"

// Finds the drawn spans and drawings that stand for a beam, a group or a story, or that lie next
// to a given span. Searches by beam, by group or by a number of steps use the index from
// span_index(), while those by depth, story or name walk the drawings directly. The index works
// with positions in one common span order, so sorting positions gives drawing order and the
// largest position is the span drawn last. Stored pointers are checked by serial before they are
// answered.
struct CKT_DrawCtl_Beam::Span_Index {
    struct Span_Ref {
        CKT_DrawSpan* span;
        // Lets live() ask whether the span still exists without touching the stored pointer's
        // target.
        ULONGLONG serial;
        size_t drawing;  // index into drawings
    };
    struct Key_Hash {
        size_t operator()(const std::pair<const CKT_Floor*, std::string>& k) const {
            return std::hash<const void*>()(k.first) ^ (std::hash<std::string>()(k.second) * 31u);
        }
    };

    std::vector<std::pair<ULONGLONG, size_t>> stamp;  // per drawing: serial, span count
    std::vector<CKT_DrawBeams*> drawings;
    std::vector<Span_Ref> order;
    // The reverse of order: it leads from a span back to its position.
    std::unordered_map<const CKT_DrawSpan*, size_t> position;
    // Each list rises, because positions are added in span order. The searches rely on this when
    // they take back() as the last span and when they use binary_search.
    std::unordered_map<std::pair<const CKT_Floor*, std::string>, std::vector<size_t>, Key_Hash> by_floor_name;

    // The span at position i while it lives, else null.
    CKT_DrawSpan* live(size_t i) const {
        if (i >= order.size()) return nullptr;
        const Span_Ref& r = order[i];
        return CRecord::find_live(r.serial) == r.span ? r.span : nullptr;
    }
    const std::vector<size_t>* positions(const CKT_Floor* floor, const CString& name) const {
        const auto at = by_floor_name.find({floor, name.str()});
        return at == by_floor_name.end() ? nullptr : &at->second;
    }
};

namespace {

// The drawings' stamp: serial and span count of each, in order.
void make_stamp(const std::vector<CKT_DrawBeams*>& drawings, std::vector<std::pair<ULONGLONG, size_t>>& stamp) {
    stamp.clear();
    stamp.reserve(drawings.size());
    std::vector<CKT_DrawSpan*> spans;
    for (CKT_DrawBeams* d : drawings) {
        spans.clear();
        d->get_DrawSpans(spans);
        stamp.emplace_back(d->get_serial(), spans.size());
    }
}

// The story a beam lies on.
CKT_Floor* floor_of(CRecord* record) {
    return record ? static_cast<CKT_Floor*>(record->get_ancestor(RUNTIME_CLASS(CKT_Floor))) : nullptr;
}

// The union a beam is a member of, or null.
CKT_Beam_RC_Union* union_of(CKT_Beam_RC* beam) {
    return beam ? static_cast<CKT_Beam_RC_Union*>(beam->get_ancestor(RUNTIME_CLASS(CKT_Beam_RC_Union))) : nullptr;
}

}  // namespace

CKT_DrawCtl_Beam::~CKT_DrawCtl_Beam() = default;

// The delete stands where Span_Index is fully defined, so that its destructor runs.
void CKT_DrawCtl_Beam::Span_Index_Free::operator()(Span_Index* index) const { delete index; }

// The stamp sees only serials and span counts. A change that leaves both alone, such as another
// model name on a span, is not noticed until the index is dropped here.
void CKT_DrawCtl_Beam::drop_span_index() { mp_Span_Index.reset(); }

// Each call reads all drawings to compare stamps, even when the index is kept. The reference holds
// until the index is made again or dropped, so a search takes it once and does not store it.
CKT_DrawCtl_Beam::Span_Index& CKT_DrawCtl_Beam::span_index() {
    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    std::vector<std::pair<ULONGLONG, size_t>> stamp;
    make_stamp(drawings, stamp);
    if (mp_Span_Index && mp_Span_Index->stamp == stamp) return *mp_Span_Index;

    std::unique_ptr<Span_Index, Span_Index_Free> index(new Span_Index);
    index->stamp = std::move(stamp);
    index->drawings = drawings;
    std::vector<CKT_DrawSpan*> spans;
    std::vector<CKT_Floor*> floors;
    for (size_t d = 0; d < drawings.size(); ++d) {
        spans.clear();
        drawings[d]->get_DrawSpans(spans);
        floors.clear();
        drawings[d]->get_floors(floors);
        for (CKT_DrawSpan* span : spans) {
            const size_t at = index->order.size();
            index->order.push_back({span, span->get_serial(), d});
            index->position.emplace(span, at);
            const std::string name = span->get_model_name().str();
            // A span in a drawing that covers three stories is filed under three keys, each time
            // with the same position.
            for (CKT_Floor* floor : floors) index->by_floor_name[{floor, name}].push_back(at);
        }
    }
    mp_Span_Index = std::move(index);
    return *mp_Span_Index;
}

long CKT_DrawCtl_Beam::search_DrawSpan(std::vector<CKT_DrawSpan*>& out) {
    out.clear();
    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    for (CKT_DrawBeams* d : drawings) d->get_DrawSpans(out);
    return static_cast<long>(out.size());
}

long CKT_DrawCtl_Beam::search_DrawSpan(double low, double high, std::vector<CKT_DrawSpan*>& out) {
    std::vector<CKT_DrawSpan*> all;
    search_DrawSpan(all);
    out.clear();
    for (CKT_DrawSpan* span : all) {
        const double h = span->get_depth();
        // Both limits count: from 50 to 70 takes depths of exactly 50 and 70.
        if (low <= h && h <= high) out.push_back(span);
    }
    return static_cast<long>(out.size());
}

// Steps through the span order, forward for a positive step and back for a negative one, across
// the borders of drawings and sheets. Step 0 answers the span itself without looking it up.
CKT_DrawSpan* CKT_DrawCtl_Beam::search_DrawSpan(CKT_DrawSpan* span, long step) {
    if (step == 0) return span;
    if (!span) return nullptr;
    // The sibling within the span's own drawing first.
    if (step == 1 || step == -1) {
        CRecord* sibling = step == 1 ? span->get_next() : span->get_prev();
        // At the end of a drawing there is no sibling span, and the search goes on to the
        // neighbouring drawing through the index.
        if (auto* s = dynamic_cast<CKT_DrawSpan*>(sibling)) return s;
    }
    Span_Index& index = span_index();
    const auto at = index.position.find(span);
    if (at == index.position.end()) return nullptr;
    // Signed, so that going back too far shows as a negative number: position 2 with step -3 gives
    // -1 and answers null.
    const long target = static_cast<long>(at->second) + step;
    if (target < 0 || target >= static_cast<long>(index.order.size())) return nullptr;
    return index.live(static_cast<size_t>(target));
}

// Gives two separate results. The return value is the last span that stands for the beam itself or
// its union; out receives the spans of the beam's group on the story. Either can be empty while
// the other is not.
CKT_DrawSpan* CKT_DrawCtl_Beam::search_DrawSpan(CKT_Beam_RC* beam, std::vector<CKT_DrawSpan*>& out) {
    out.clear();
    if (!beam) return nullptr;
    CKT_Floor* floor = floor_of(beam);
    if (!floor) return nullptr;
    Span_Index& index = span_index();

    // The spans drawing the beam: by its own name, and through the union it
    // belongs to (the span then stands for the union).
    long last = -1;
    std::vector<size_t> through_union;
    if (const std::vector<size_t>* p = index.positions(floor, beam->get_name()))
        if (!p->empty()) last = std::max(last, static_cast<long>(p->back()));
    if (CKT_Beam_RC_Union* u = union_of(beam))
        if (floor->get_beam(u->get_name()) == u)
            if (const std::vector<size_t>* p = index.positions(floor, u->get_name()))
                if (!p->empty()) {
                    last = std::max(last, static_cast<long>(p->back()));
                    through_union = *p;
                }

    // The spans of the beam's group on the story: those standing for a beam
    // of the story that belongs to the very group.
    if (CKT_Group* group = beam->get_mpGroup()) {
        std::vector<CKT_Member_Line*> members;
        beam->get_group_members(members);
        std::vector<size_t> hits;
        std::vector<std::string> seen;
        for (CKT_Member_Line* m : members) {
            std::string name = m->get_name().str();
            if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
            seen.push_back(name);
            CKT_Beam* on_floor = floor->get_beam(m->get_name());
            // Members are matched by name on the beam's own story, so a member from another story
            // counts only when its namesake here belongs to the same group.
            if (!on_floor || on_floor->get_mpGroup() != group) continue;
            if (const std::vector<size_t>* p = index.positions(floor, m->get_name()))
                hits.insert(hits.end(), p->begin(), p->end());
        }
        // The hits were gathered member by member; sorting puts them in span order.
        std::sort(hits.begin(), hits.end());
        hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
        for (size_t i : hits)
            if (CKT_DrawSpan* s = index.live(i)) {
                // A group span that is also the one drawn for the beam's union is still answered,
                // but with a warning.
                if (std::binary_search(through_union.begin(), through_union.end(), i))
                    CVORN_Diagnostics::sink().report("NG:pBeam_Is_Union_Patial", CVORN_Diagnostics::kWarning);
                out.push_back(s);
            }
    }
    return last >= 0 ? index.live(static_cast<size_t>(last)) : nullptr;
}

// Answers at most one span per drawing, in drawing order. If the beam stands at positions 4 and 6
// in one drawing and at 9 in the next, out gets 6 and 9.
long CKT_DrawCtl_Beam::search_direct_DrawSpans(CKT_Beam_RC* beam, std::vector<CKT_DrawSpan*>& out) {
    out.clear();
    if (!beam) return 0;
    CKT_Floor* floor = floor_of(beam);
    if (!floor) return 0;
    Span_Index& index = span_index();
    // Per drawing, the last span of the beam's name or of its union.
    std::map<size_t, size_t> last_of_drawing;
    auto take = [&](const std::vector<size_t>* p) {
        if (!p) return;
        for (size_t i : *p) {
            // A new slot starts at 0, which is harmless because only the larger position is kept.
            size_t& slot = last_of_drawing[index.order[i].drawing];
            slot = std::max(slot, i);
        }
    };
    take(index.positions(floor, beam->get_name()));
    if (CKT_Beam_RC_Union* u = union_of(beam))
        if (floor->get_beam(u->get_name()) == u) take(index.positions(floor, u->get_name()));
    for (const auto& [drawing, i] : last_of_drawing)
        if (CKT_DrawSpan* s = index.live(i)) out.push_back(s);
    return static_cast<long>(out.size());
}

// Adds to out without clearing it and answers only the number added. A null floor takes every
// drawing; otherwise the story must lie within the drawing's range, both ends included.
long CKT_DrawCtl_Beam::search_related_DrawBeams(CKT_Floor* floor, std::vector<CKT_DrawBeams*>& out) {
    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    long added = 0;
    const long at = floor ? floor->get_fieldid() : -1;
    for (CKT_DrawBeams* d : drawings) {
        if (floor) {
            long first = -1, last = -1;
            if (!d->get_floor_range(first, last) || at < first || at > last) continue;
        }
        out.push_back(d);
        ++added;
    }
    return added;
}

long CKT_DrawCtl_Beam::search_related_DrawBeams(CKT_Group_Beam* group, std::vector<CRecord*>& out) {
    if (!group) return 0;
    std::vector<CKT_Member*> members;
    group->get_Items_Forward(members);
    // The first member's story is used for the whole group.
    CKT_Floor* floor = members.empty() ? floor_of(group) : floor_of(members.front());
    if (!floor) return 0;
    Span_Index& index = span_index();
    std::vector<size_t> drawings;
    for (CKT_Member* m : members) {
        CKT_Beam* on_floor = floor->get_beam(m->get_name());
        if (!on_floor || on_floor->get_mpGroup() != group) continue;
        if (const std::vector<size_t>* p = index.positions(floor, m->get_name()))
            for (size_t i : *p) drawings.push_back(index.order[i].drawing);
    }
    // Several members may lie in one drawing; sorting and removing repeats gives each drawing
    // once, in drawing order.
    std::sort(drawings.begin(), drawings.end());
    drawings.erase(std::unique(drawings.begin(), drawings.end()), drawings.end());
    long added = 0;
    for (size_t d : drawings) {
        CKT_DrawBeams* drawing = index.drawings[d];
        // stamp and drawings run in parallel, so the serial of drawing d stands in stamp[d].
        if (CRecord::find_live(index.stamp[d].first) != drawing) continue;
        out.push_back(drawing);
        ++added;
    }
    return added;
}

// out is not cleared here, and the answer is its full size.
long CKT_DrawCtl_Beam::search_related_DrawSpan(CKT_Floor* floor, std::vector<CKT_DrawSpan*>& out) {
    std::vector<CKT_DrawBeams*> drawings;
    search_related_DrawBeams(floor, drawings);
    for (CKT_DrawBeams* d : drawings) d->get_DrawSpans(out);
    return static_cast<long>(out.size());
}

// Takes spans of the story whose model name is the given one, or whose beam on the story belongs
// to a group of the given name. With a null floor only the name can match.
long CKT_DrawCtl_Beam::search_related_DrawSpan(CKT_Floor* floor, CString& name, CString& group,
                                               std::vector<CKT_DrawSpan*>& out) {
    out.clear();
    std::vector<CKT_DrawSpan*> spans;
    search_related_DrawSpan(floor, spans);
    for (CKT_DrawSpan* span : spans) {
        const CString& model = span->get_model_name();
        if (model == name) {
            out.push_back(span);
            continue;
        }
        CKT_Beam* beam = floor ? floor->get_beam(model) : nullptr;
        CKT_Group* g = beam ? beam->get_mpGroup() : nullptr;
        if (g && g->get_name() == group) out.push_back(span);
    }
    return static_cast<long>(out.size());
}

// For an end span without beams, finds the span it meets in the neighbouring drawing. That span
// must have no beams either, and lengths and supports must agree on both sides. Any failed test
// answers null.
CKT_DrawSpan* CKT_DrawCtl_Beam::search_DrawSpan_NoModel(CKT_DrawSpan* span, long dir) {
    if (!span || (dir != -1 && dir != 1)) return nullptr;
    CKT_DrawBeams* d1 = span->get_DrawBeams();
    if (!d1) return nullptr;
    const long n1 = d1->get_DrawSpans_Count();
    // The span must be the outermost on the side of dir, so that the next step leaves its drawing.
    if (n1 <= 0 || span != d1->get_DrawSpan(dir < 0 ? 0 : n1 - 1)) return nullptr;
    if (!span->inq_beam_RCs().empty()) return nullptr;
    CKT_DrawSpan* s = search_DrawSpan(span, dir);
    if (!s || !s->inq_beam_RCs().empty()) return nullptr;
    CKT_DrawBeams* d2 = s->get_DrawBeams();
    if (!d2) return nullptr;
    // Lengths may differ by up to 1.0: 600 and 601 agree, 600 and 601.5 do not. Written as not
    // greater, the test also passes when a length is not a number.
    auto near = [](double a, double b) { return !(std::fabs(a - b) > 1.0); };
    // The two branches make the same comparisons with the left and right drawings exchanged, so a
    // pair found in one direction fits in the other as well.
    if (dir < 0) {
        if (!near(s->get_Length_C2C(), d1->get_LSpan_Length())) return nullptr;
        if (!near(d2->get_RSpan_Length(), span->get_Length_C2C())) return nullptr;
        if (!d2->get_support_RD().is_equal(span->get_support_LD())) return nullptr;
    } else {
        if (!near(d1->get_RSpan_Length(), s->get_Length_C2C())) return nullptr;
        if (!near(span->get_Length_C2C(), d2->get_LSpan_Length())) return nullptr;
        if (!d1->get_support_RD().is_equal(s->get_support_LD())) return nullptr;
    }
    return s;
}
