#pragma once
// The main bars of a rectangular column section as the drawings keep them:
// bundles along a face pair.
//
// CBundle_Rebar: one bundle, its bars (one bar size id of the active rebar
// table per bar, one to three bars) and its tie mark: 0 none, 1 a cross tie
// passes through it, 2 it is a corner of an inner closed hoop.
//
// CEdge_Rebar: the bundles of one face pair in order (bundle 0 and the last
// are the section's corners), and the number of cross ties of the pair.
//
// column_face_layout: the engineering of laying bars on a face (the
// perimeter rule, the clear spacing before bundling, the cross ties); see
// docs/engineering.md, "Column bars on drawings".
#include <map>
#include <vector>

#include "CString.h"
#include "EditOption.h"

class CArchive;
class CVORN_Ctl_CStdioFile;

class CBundle_Rebar {
public:
    bool operator==(const CBundle_Rebar& o) const = default;

    int is_empty() const { return mo_Bars.empty() ? 1 : 0; }
    void add_one(long size) { mo_Bars.push_back(size); }
    long inq_count() const { return static_cast<long>(mo_Bars.size()); }
    // Area of the bars, cm².
    double inq_area() const;

    std::vector<long> mo_Bars;
    long ml_Tie = 0;
};

class CEdge_Rebar {
public:
    bool operator==(const CEdge_Rebar& o) const = default;

    // count bundles of one bar of size each, no ties.
    void init_rebar(long size, long count);
    // Takes the other's bundles when they hold more bar area; the tie count
    // stays (callers take the larger themselves). 1 when this changed.
    int update_rebar(const CEdge_Rebar* other);
    // Lays the same bars into count bundles: the corners keep their own
    // bundles, the inner bars go into count - 2 bundles as evenly as they
    // can (the extra bars in pairs about the middle), at most three bars
    // each. 0 and nothing changed when count is below 2, the corners are
    // not single bundles, or the bars do not go into count bundles.
    int adjust_bundles(long count);
    // The editor's count of bundles: the corners keep their bundles, the
    // inner bars are laid again into count - 2 bundles as adjust_bundles
    // lays them; where the count grows past the inner bars, bars of the
    // size the inner bars use most (the corner bar's where there are none)
    // are added, one a new bundle; where the bundles cannot hold the bars
    // (three at most, none at all for a count of 2), the last inner bars
    // are left out. 0 and nothing changed when count is below 2 or the face
    // has no corner bars.
    int set_bundle_count(long count);
    // Takes the other's bars by mode (_EditOption): EDIT_LARGER and
    // EDIT_ENVELOPE when they hold more area by more than value (cm²),
    // EDIT_SMALLER when less by more than value, EDIT_REPLACE when they
    // differ at all (with ties, the tie marks and count too); with ties
    // also its tie marks and count. 1 when taken.
    int edit_items(const CEdge_Rebar& other, int ties, int mode, double value);
    // Same bundles (bar sizes, in order); with ties also the same tie marks
    // and tie count. 1 when equal.
    int is_equal(const CEdge_Rebar& other, int ties) const;
    void reset_data() { *this = CEdge_Rebar(); }

    long inq_bundles() const { return static_cast<long>(mo_Bundles.size()); }
    CBundle_Rebar* get_bundle(long i);
    const CBundle_Rebar* get_bundle(long i) const;
    // Bars counted by size, over the bundles from skip_first to
    // inq_bundles() - 1 - skip_last, each counted times factor; layer >= 0
    // counts only the layer-th bar of each bundle.
    void inq_rebars(std::map<long, long>& counts, long skip_first, long skip_last, long factor,
                    long layer = -1) const;
    // Largest bar size (-1 without bars); the smallest through smallest
    // (-1 without bars).
    long inq_rebar_max(long* smallest) const;
    // Most bars in one bundle.
    long inq_bundle_max_num() const;
    // Bundles with a non-zero tie mark.
    long inq_tie_used() const;
    long inq_ties() const { return ml_Ties; }
    void set_ties(long ties) { ml_Ties = ties; }

    // Stored form: int32 tie count, int32 bundle count, then per bundle
    // int32 tie mark, int32 bar count and the bar size ids (int32 each).
    void Serialize(CArchive& ar);

    // ---- text records ----
    // One line: the tie count, the bundle count, then one field per bundle:
    // its bar sizes joined by "+" ("#8", "#8+#8"), then "/1" or "/2" for a
    // tie mark. With header a comment line naming the fields comes first.
    void write_data(CVORN_Ctl_CStdioFile& file, int header) const;
    // Reads such a line; throws a text naming the field when it is not one.
    // This list changes only when the whole line reads.
    void read_talm(CVORN_Ctl_CStdioFile& file);

    std::vector<CBundle_Rebar> mo_Bundles;
    long ml_Ties = 0;
};

// Laying bars on one face (cm). length: the distance between the centres of
// the two corner bars of the face.
namespace column_face_layout {

// The least clear distance between bundles: max(1.5 d, 4 cm), d the
// diameter of one bar of the bundle's area (d √k for k bars of size d).
double clear_min(double d);
// Bundles for bars single bars on a face: bars when they keep the clear
// distance, else the most bundles (fewest bars in the fullest bundle, at
// most three) that do; 0 when none does. Corners stay single bars.
long bundles_for(long bars, double length, double db);
// Marks the inner bundles a cross tie holds: every corner and every other
// bar held, no two held bundles farther apart than hx_max (their centres);
// then more ties, from the left, until least inner bundles are held.
// Answers the number of ties (tie marks 1).
long lay_ties(CEdge_Rebar& edge, double length, double hx_max, long least);
// The largest distance between held bundles (the corners and the marked
// ones) of a face: hx.
double inq_hx(const CEdge_Rebar& edge, double length);

}  // namespace column_face_layout
