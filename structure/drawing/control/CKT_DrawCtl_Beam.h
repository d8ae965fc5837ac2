#pragma once
// The building's beam drawing controller ("梁配筋圖"): the root of the beam
// drawing sheets. The building creates it, keeps it among its tree children
// and deletes it. The sheets, drawing parameters and their profile settings
// come with the drawing work; until then the controller is a named record
// whose children (its sheets) it stores and drops.
//
// The ordering of beam runs on the sheets reads four settings of it: whether
// girders and whether other beams count (both on by default; both off counts
// every beam as both on do), the characters that keep a name out of the
// ranking ("cC" by default), and the name prefixes in rank order ("B, G, b,
// FB, FG, fb, Fg" by default).
#include <vector>

#include "CKT_DrawBeams_Parameters.h"
#include "CKT_Structure.h"
#include "CString.h"

class CKT_DrawCtl_Beam : public CKT_Structure {
    DECLARE_SERIAL(CKT_DrawCtl_Beam)

public:
    CKT_DrawCtl_Beam();
    ~CKT_DrawCtl_Beam() override = default;

    int get_Rank_Girders() const { return ml_Rank_Girders; }
    int get_Rank_Beams() const { return ml_Rank_Beams; }
    void set_Rank_Girders(int on) { ml_Rank_Girders = on; }
    void set_Rank_Beams(int on) { ml_Rank_Beams = on; }
    const CString& get_Rank_Excluded() const { return mo_Rank_Excluded; }
    void set_Rank_Excluded(const char* characters) { mo_Rank_Excluded = characters; }
    std::vector<CString>& get_Rank_Prefixes() { return mo_Rank_Prefixes; }

    // The ranking settings in the profile section "DrawBeams Parameters":
    // "scope.m_Girder", "scope.m_Beam", "mo_Ordering_Ignored_Head_Characters"
    // and "mo_Ordering_Table_Ascending_Header" (the prefixes joined by ", ").
    // Mode 0 loads (missing keys take the defaults), 1 saves. 1, or 0 when a
    // save failed.
    long profile_io(long mode) override;
    // The prefixes from a text "B, G, b": split at ", ", empty entries left out.
    static std::vector<CString> split_Rank_Prefixes(const char* text);

    // The drawing parameters of the beam drawings.
    CKT_DrawBeams_Parameters& get_Parameters() { return mo_Parameters; }
    // ---- what the beam design runs read and set (not stored) ----
    // Updating a drawn span after a design first clears its bars (1), or
    // keeps bars larger than the design's (0); the design commands set it
    // for their run and set it back to 1 when they end.
    int mb_Rebar_Reset = 1;
    // Updating recomputes the spans' geometric boundaries, and the bars of
    // the drawn groups.
    int mb_ReCompute_Boundary = 1;
    int mb_ReCompute_Group_Rebar = 1;
    // Bottom bars of neighbouring spans run through when the depths differ by
    // no more than this (cm).
    double md_Tol_Level = 3.0;

private:
    int ml_Rank_Girders = 1;
    int ml_Rank_Beams = 1;
    CString mo_Rank_Excluded{"cC"};
    std::vector<CString> mo_Rank_Prefixes{"B", "G", "b", "FB", "FG", "fb", "Fg"};
    CKT_DrawBeams_Parameters mo_Parameters;
};
