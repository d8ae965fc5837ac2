// The bars of neighbouring spans made to agree: across supports, on short
// beams and on cantilevers, on small beams whose neighbours, anchors and
// cores are set by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CVORN_RebarTableCtl.h"
#include "design_runs_balance.h"

namespace {

// A plain record the balancing templates run on, with each property they ask about held as a field
// a test can set directly. Neighbour and group pointers do not own their beams, so all linked
// beams must stay alive in the same scope. The defaults give a free-standing 30 x 60 beam with
// rebar and no special status.
struct beam {
    explicit beam(const char* n = "") : name(n) {}
    std::string name;
    beam* left = nullptr;
    beam* right = nullptr;
    // Indexed by end: 0 is the left end, 1 the right, the same numbering the access uses for
    // neighbours.
    bool anchored[2] = {false, false};
    double b = 30, h = 60;
    bool has_rebar = true, is_short = false, cantilever = false, walled = false, in_union = false, refused = false;
    std::vector<beam*> group;  // empty: the beam alone
    CVORN_MemberRebar_BeamRC rebar;

    // n bars of size on the face of every core.
    void bars(int face, const char* size, long n) {
        // The three cores get the same bars, so a test that needs uneven cores calls this first
        // and then changes single cores. The area is computed last because it depends on the size
        // and count just set.
        for (auto& core : rebar.mo_Core) {
            core.mo_Group[face].ml_Size = REBAR_ID(size);
            core.mo_Group[face].set_count(n);
            core.cal_area(face);
        }
    }
    // Core 0 lies at the left end, 1 in the middle and 2 at the right end; face 0 is the top and 1
    // the bottom.
    long count(int core, int face) const { return rebar.mo_Core[core].mo_Group[face].inq_count(); }
    CString size(int core, int face) const { return REBAR_NAME(rebar.mo_Core[core].mo_Group[face].ml_Size); }
};

// Answers the balancing code's questions straight from the fields of the beam, so changing a field
// between two calls changes the next result. The yes and no lists stand for cantilever groups
// marked to be copied or to be kept.
struct access : Beam_Balance_Access<beam> {
    std::vector<beam*> yes, no;
    // Appends to the output without clearing it. A group that is not empty is returned as it
    // stands, so it has to list the beam itself if that beam is to take part.
    void group_members(beam* b, std::vector<beam*>& out) override {
        if (b->group.empty())
            out.push_back(b);
        else
            out.insert(out.end(), b->group.begin(), b->group.end());
    }
    bool walled(beam* b) override { return b->walled; }
    beam* neighbour(beam* b, int end) override { return end == 0 ? b->left : b->right; }
    bool anchored(beam* b, int end) override { return b->anchored[end]; }
    double width(beam* b) override { return b->b; }
    double depth(beam* b) override { return b->h; }
    // Returns a pointer into the beam's own rebar, so whatever the balancing writes shows up
    // directly in the counts the tests read. Null stands for a beam without rebar.
    CKT_Beam_Section_Rebar_Core* core_LMR(beam* b, int which) override {
        return b->has_rebar ? &b->rebar.mo_Core[which] : nullptr;
    }
    CKT_Beam_Section_Rebar_Core* cores_012(beam* b) override { return b->has_rebar ? b->rebar.mo_Core : nullptr; }
    CVORN_MemberRebar_BeamRC* member_rebar(beam* b) override { return b->has_rebar ? &b->rebar : nullptr; }
    bool is_short(beam* b) override { return b->is_short; }
    bool is_cantilever(beam* b) override { return b->cantilever; }
    bool in_union(beam* b) override { return b->in_union; }
    bool refused(beam* b) override { return b->refused; }
    void cantilever_groups(std::vector<beam*>& copy, std::vector<beam*>& keep) override {
        copy.insert(copy.end(), yes.begin(), yes.end());
        keep.insert(keep.end(), no.begin(), no.end());
    }
};

// Sets both directions, so the pair is found from either beam. The cores that meet at the support
// are then core 2 of the left beam and core 0 of the right one.
void link(beam& l, beam& r) {
    l.right = &r;
    r.left = &l;
}

TEST(BarBalancing, CoreFaceRunsThroughWithinTheCountLimit) {
    struct row {
        const char* why;
        long left, right, limit;
        bool through;
    } rows[] = {
        {"equal counts", 4, 4, 2, true},
        {"difference at the limit", 4, 6, 2, true},
        {"difference past the limit", 3, 6, 2, false},
        {"limit 0 never runs through", 4, 4, 0, false},
    };
    for (const row& r : rows) {
        beam a, b;
        a.bars(0, "#8", r.left);
        b.bars(0, "#8", r.right);
        EXPECT_EQ(balance_core_face(a.rebar.mo_Core[2], b.rebar.mo_Core[0], 0, r.limit), r.through ? 1 : 0) << r.why;
        // Both sides use #8 here, so the larger count is also the larger area and decides which
        // bars run through.
        const long larger = std::max(r.left, r.right);
        EXPECT_EQ(a.count(2, 0), r.through ? larger : r.left) << r.why;
        EXPECT_EQ(b.count(0, 0), r.through ? larger : r.right) << r.why;
        // Only the cores at the support change; areas follow the bars.
        EXPECT_EQ(a.count(0, 0), r.left) << r.why;
        EXPECT_NEAR(b.rebar.mo_Core[0].md_As_Top, b.count(0, 0) * REBAR_AREA(REBAR_ID("#8")), 1e-9) << r.why;
    }
    // The larger area wins also where the sizes differ: 3-#10 (24.43 cm²) over 4-#8 (20.27 cm²).
    beam a, b;
    // The counts differ by 1, within the limit of 2, so the choice falls to area. The side with
    // more bars loses: it ends with 3-#10 in place of 4-#8, taking size and count together.
    a.bars(0, "#8", 4);
    b.bars(0, "#10", 3);
    ASSERT_EQ(balance_core_face(a.rebar.mo_Core[2], b.rebar.mo_Core[0], 0, 2), 1);
    EXPECT_EQ(a.size(2, 0), "#10");
    EXPECT_EQ(a.count(2, 0), 3);
}

TEST(BarBalancing, PairsAcrossSupports) {
    struct row {
        const char* why;
        double width_limit;
        double b_right, h_right;
        bool anchored_left_end_of_right, anchored_right_end_of_left;
        long top, bottom;  // bars at the support on the right beam afterwards
        bool touched;
        bool refused_left = false, refused_right = false;
    } rows[] = {
        {"both faces run through", 5.0, 30, 62, false, false, 5, 3, true},
        {"depths apart past the tolerance: top only", 5.0, 30, 70, false, false, 5, 2, true},
        {"widths apart by the limit: neither", 5.0, 35, 60, false, false, 4, 2, true},
        {"width limit 0.1 or less: no width test", 0.1, 50, 60, false, false, 5, 3, true},
        {"anchored at the right beam's left end", 5.0, 30, 60, true, false, 4, 2, false},
        {"anchored at the left beam's right end", 5.0, 30, 60, false, true, 4, 2, false},
        // A girder refused before its design (Ln < 4d) or whose design
        // failed takes no bars from its neighbour, nor gives it its own.
        {"the right beam refused: takes nothing", 5.0, 30, 60, false, false, 4, 2, false, false, true},
        {"the left beam refused: gives nothing", 5.0, 30, 60, false, false, 4, 2, false, true, false},
    };
    // The left beam starts with 5 top and 3 bottom bars, the right one with 4 and 2. A face that
    // runs through therefore shows 5 or 3 on the right beam, and a face left alone shows 4 or 2.
    for (const row& r : rows) {
        beam l{"B1"}, m{"B2"};
        link(l, m);
        l.bars(0, "#8", 5);
        l.bars(1, "#8", 3);
        m.bars(0, "#8", 4);
        m.bars(1, "#8", 2);
        // The left beam keeps its 30 x 60, so a row's width and depth act as differences: 35 is 5
        // apart, which already reaches the limit of 5, while a depth of 62 is 2 apart and 70 is
        // 10.
        m.b = r.b_right;
        m.h = r.h_right;
        m.anchored[0] = r.anchored_left_end_of_right;
        l.anchored[1] = r.anchored_right_end_of_left;
        l.refused = r.refused_left;
        m.refused = r.refused_right;
        Beam_Balance_Settings s;
        s.md_Width_Limit = r.width_limit;
        access a;
        // The touched list starts with the right beam in it on purpose. No row expects that beam
        // afterwards, so the call must discard old contents as well as add new ones.
        std::vector<beam*> beams{&m}, touched{&m};
        balance_longitude_rebar(beams, touched, a, s);
        EXPECT_EQ(m.count(0, 0), r.top) << r.why;
        EXPECT_EQ(m.count(0, 1), r.bottom) << r.why;
        EXPECT_EQ(m.count(2, 0), 4) << r.why;  // the far end keeps its bars
        // B1 is not in the list: it is touched whenever the pair is free.
        EXPECT_EQ(touched, r.touched ? std::vector<beam*>{&l} : std::vector<beam*>{}) << r.why;
    }
}

TEST(BarBalancing, GroupMembersWalledBeamsAndTouchedOrder) {
    // A run B1 - B2 - B3 - B4; B2's group holds B2 and B3; B4 is walled.
    beam b1{"B1"}, b2{"B2"}, b3{"B3"}, b4{"B4"};
    link(b1, b2);
    link(b2, b3);
    link(b3, b4);
    // Every beam gets 3 bars first; the two outer beams are then overwritten with 4 and 5, so each
    // outer support has a difference that would show if its pair were balanced.
    for (beam* b : {&b1, &b2, &b3, &b4}) b->bars(0, "#8", 3);
    b1.bars(0, "#8", 4);
    b4.bars(0, "#8", 5);
    b4.walled = true;
    b2.group = {&b2, &b3};
    access a;
    Beam_Balance_Settings s;
    std::vector<beam*> beams{&b2}, touched;
    balance_longitude_rebar(beams, touched, a, s);
    // Pairs B1-B2, B2-B3 (B3-B4 left out: B4 is walled); B3 is touched.
    EXPECT_EQ(touched, (std::vector<beam*>{&b1, &b3}));
    // B2 takes 4 bars from B1 at its left support only. Its right end meets B3 with 3 bars on both
    // sides, and B3's right end stays at 3 although B4 has 5.
    EXPECT_EQ(b2.count(0, 0), 4);
    EXPECT_EQ(b2.count(2, 0), 3);
    EXPECT_EQ(b3.count(0, 0), 3);
    EXPECT_EQ(b3.count(2, 0), 3);
    EXPECT_EQ(b4.count(0, 0), 5);
    // A walled member makes no pair at all.
    b2.walled = true;
    // The touched list still holds B1 and B3 from the first call, so finding it empty also shows
    // that it is reset. B3 is not walled itself, yet its group yields no pair.
    balance_longitude_rebar(beams, touched, a, s);
    EXPECT_TRUE(touched.empty());
    // A second pair with the same left beam replaces its right beam: one pair.
    b2.walled = false;
    beam other{"B9"};
    other.bars(0, "#8", 3);
    b2.group = {&b2};
    b3.left = &b2;
    std::vector<beam*> two{&b3, &other};
    // Set one way only: linking both ways would replace B2's right neighbour, which has to remain
    // B3. Both listed beams now name B2 as their left neighbour, and B2 must be reported once.
    other.left = &b2;
    balance_longitude_rebar(two, touched, a, s);
    EXPECT_EQ(touched, (std::vector<beam*>{&b2}));
}

TEST(BarBalancing, ShortBeamsCarryTheirLargestBarsThrough) {
    for (int on : {1, 0}) {
        beam b{"B1"};
        b.is_short = true;
        b.bars(0, "#8", 3);
        b.bars(1, "#8", 2);
        // The largest bars sit in different cores for each face: the top is 3, 5, 3 and the bottom
        // 2, 2, 4. With the setting on they become 5 and 4 throughout; with it off the uneven
        // counts must survive.
        b.rebar.mo_Core[1].mo_Group[0].set_count(5);
        b.rebar.mo_Core[2].mo_Group[1].set_count(4);
        // Marks the stirrups of one core, so that copying a whole core instead of its bars would
        // be noticed.
        b.rebar.mo_Core[0].mo_Stirrup.ml_Num = 3;
        beam other{"B2"};
        other.bars(0, "#8", 3);
        other.rebar.mo_Core[1].mo_Group[0].set_count(5);
        access a;
        Beam_Balance_Settings s;
        s.mb_Short_Straight = on;
        beam_use_equal_if_short(std::vector<beam*>{&b, &other}, a, s);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(b.count(k, 0), on ? 5 : (k == 1 ? 5 : 3)) << on << k;
            EXPECT_EQ(b.count(k, 1), on ? 4 : (k == 2 ? 4 : 2)) << on << k;
        }
        EXPECT_EQ(b.rebar.mo_Core[0].mo_Stirrup.ml_Num, 3);
        EXPECT_NE(b.rebar.mo_Core[1].mo_Stirrup.ml_Num, 3) << "stirrups are not the bars";
        EXPECT_EQ(other.count(0, 0), 3) << "not short";
    }
}

TEST(BarBalancing, CantileversTakeTheBarsOfTheSpanTheyContinue) {
    struct row {
        const char* why;
        int main_span;        // the cantilever-as-main-span setting
        bool in_yes, in_no, cantilever, neighbour, left_side, in_union;
        bool copied;
    } rows[] = {
        {"setting on: a cantilever copies its left neighbour", 1, false, false, true, true, true, false, true},
        {"its right neighbour when it has no left one", 1, false, false, true, true, false, false, true},
        {"setting off: kept", 0, false, false, true, true, true, false, false},
        {"a group marked no keeps its bars", 1, false, true, true, true, true, false, false},
        {"a group marked yes is copied even if no cantilever", 0, true, false, false, true, true, false, true},
        {"no RC neighbour: kept", 1, false, false, true, false, true, false, false},
        {"a union's member is left to its union", 1, false, false, true, true, true, true, false},
    };
    for (const row& r : rows) {
        beam span{"B1"}, c{"C1"};
        span.bars(0, "#10", 6);
        // The span's two ends are made unequal, 2 bars far from the cantilever and 6 next to it,
        // so a copy from the wrong end would give 2.
        span.rebar.mo_Core[0].mo_Group[0].set_count(2);  // the far end: not the source
        span.rebar.mo_Core[2].mo_Group[0].set_count(6);
        span.rebar.ml_Torsion_Size = REBAR_ID("#5");
        span.rebar.ml_Torsion_Num = 2;
        c.bars(0, "#8", 3);
        c.cantilever = r.cantilever;
        c.in_union = r.in_union;
        if (r.neighbour) {
            if (r.left_side) {
                c.left = &span;
            } else {
                // With the cantilever on the left of the span, the near end is core 0, so the
                // counts 2 and 6 change places.
                c.right = &span;
                span.rebar.mo_Core[2].mo_Group[0].set_count(2);
                span.rebar.mo_Core[0].mo_Group[0].set_count(6);
            }
        }
        access a;
        if (r.in_yes) a.yes.push_back(&c);
        if (r.in_no) a.no.push_back(&c);
        Beam_Balance_Settings s;
        s.mb_Cantilever_As_Main = r.main_span;
        std::vector<beam*> beams{&c};
        balance_longitude_rebar_Cantilevel_Copy(beams, a, s);
        for (int k = 0; k < 3; ++k) {
            // All three cores of the cantilever take the bars from the span's near end, size as
            // well as count, so 3-#8 becomes 6-#10 along its whole length.
            EXPECT_EQ(c.count(k, 0), r.copied ? 6 : 3) << r.why;
            EXPECT_EQ(c.size(k, 0), r.copied ? "#10" : "#8") << r.why;
        }
        EXPECT_EQ(c.rebar.ml_Torsion_Num, r.copied ? 2 : 0) << r.why;
        // A copied beam is appended, also when it is in the list already.
        EXPECT_EQ(beams.size(), r.copied ? 2u : 1u) << r.why;
    }
}

}  // namespace
