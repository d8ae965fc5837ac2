#pragma once
// The building's beam drawing controller ("梁配筋圖"): the root of the beam
// drawing sheets (CKT_DrawSheet_Beam, each holding continuous-beam drawings
// of drawn spans). The building creates it, keeps it among its tree
// children and deletes it. The layout of the sheets, the drawing parameters
// and their profile settings come with the drawing work.
//
// Drawn spans and RC beams point at each other: a span lists the RC beams
// it draws, each of those beams keeps a link to the span ("配筋").
// relate_DrawSpan_2_BeamRC rebuilds both sides from the spans' model names.
//
// The ordering of beam runs on the sheets reads four settings of it: whether
// girders and whether other beams count (both on by default; both off counts
// every beam as both on do), the characters that keep a name out of the
// ranking ("cC" by default), and the name prefixes in rank order ("B, G, b,
// FB, FG, fb, Fg" by default).
#include <vector>

#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawCtl.h"
#include "CString.h"

class CKT_DrawBeams;
class CVORN_Ctl_CStdioFile;

class CKT_DrawCtl_Beam : public CKT_DrawCtl {
    DECLARE_SERIAL(CKT_DrawCtl_Beam)

public:
    CKT_DrawCtl_Beam();
    ~CKT_DrawCtl_Beam() override = default;

    // Updates every beam sheet under the recompute switches: 1.
    long update() override;
    // Empties the drawn-span links of every RC beam of every story of the
    // building, then links every span of every drawing under the controller
    // to its RC beams again.
    void relate_DrawSpan_2_BeamRC();
    // After a binary model file is read: each drawn span takes back the RC
    // beams whose links name it (a span's own list is not stored).
    void restore_DrawSpan_links();
    // Every continuous-beam drawing under the controller, sheet by sheet.
    void get_DrawBeams(std::vector<CKT_DrawBeams*>& out) const;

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
    // Bottom bars of neighbouring spans run through when the depths differ by
    // no more than this (cm).
    double md_Tol_Level = 3.0;

    // ---- text model file ----
    // The block DRAWING_FLOORS_BEAMS: the controller's lines (sheets per row;
    // scale 1.0, sheet width and height), then every beam sheet, the first
    // with its explanatory comments. 1.
    int write_data(CVORN_Ctl_CStdioFile& file, int flag);
    // Reads the block: the sheets per row (a count below 1 is taken as 1 and
    // said in notes), the sheet size, then every sheet that follows, each
    // added and placed on the sheet grid. Throws a text naming the line when
    // a line does not read; the sheets read before stay. 1.
    int read_talm(CVORN_Ctl_CStdioFile& file) override;
    int read_talm(CVORN_Ctl_CStdioFile& file, CString& notes);
    // ---- end of text model file ----

private:
    int ml_Rank_Girders = 1;
    int ml_Rank_Beams = 1;
    CString mo_Rank_Excluded{"cC"};
    std::vector<CString> mo_Rank_Prefixes{"B", "G", "b", "FB", "FG", "fb", "Fg"};
    CKT_DrawBeams_Parameters mo_Parameters;
};
