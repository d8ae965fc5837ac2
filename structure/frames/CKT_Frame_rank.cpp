// A frame line's order by the names of its beams, and the table that lets the
// rebar output write each beam group once per floor group.
#include <limits>

#include "CKT_Beam.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Group_Beam.h"
#include "CVORN_FloorGroup.h"

namespace {

constexpr long kNoRank = std::numeric_limits<int32_t>::max();

struct FrameRank {
    long rank = kNoRank;
    long number = kNoRank;
};

FrameRank rank_of(CKT_Frame* frame, long by_name) {
    FrameRank r;
    long first = -1, last = -1;
    frame->get_floor_range(first, last);
    frame->rank_1_beam_name(by_name, first, last, r.rank, r.number);
    return r;
}

// The better rank first, then the smaller number.
int rank_is_less(const FrameRank& a, const FrameRank& b) {
    if (a.rank != b.rank) return a.rank < b.rank ? 1 : 0;
    return a.number < b.number ? 1 : 0;
}

}  // namespace

int CKT_Frame::compare_by_beam_GroupName(CKT_Frame* a, CKT_Frame* b) {
    if (!a || !b) return 0;
    const FrameRank ra = rank_of(a, 0), rb = rank_of(b, 0);
    if (ra.rank == kNoRank) {
        if (rb.rank != kNoRank) return 0;
        // Neither holds a rankable group name: their beam names decide.
        return rank_is_less(rank_of(a, 1), rank_of(b, 1));
    }
    if (rb.rank == kNoRank) return 1;
    return rank_is_less(ra, rb);
}

int CKT_Frame::register_beam_at_map(Rebar_Group_Table& table, CKT_Floor* story, CKT_Group_Beam* group,
                                    CKT_Beam* beam) {
    if (!story || !group) return 0;
    long g1 = -1, g2 = -1;
    story->floorgroup_get_id(RUNTIME_CLASS(CKT_Beam), g1, g2);
    const long in = group->hitest_member(1, beam) >= 0 ? 1 : 0;
    CString key;
    key.Format("%s %ld %ld %ld", group->get_name().GetString(), g1, g2, in);
    return table.emplace(key, beam).second ? 1 : 0;
}
