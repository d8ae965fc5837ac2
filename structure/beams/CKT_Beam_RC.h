#pragma once
// A reinforced-concrete beam. Its design and rebar come with the beam work;
// here are its clear covers and its links to the drawn spans that show it.
//
// Covers: top, bottom, left and right clear covers to the stirrups (cm), 4
// each in a new beam.
//
// Drawn spans: the spans of the beam drawings that show this beam alone, in
// the order they were linked; the drawing controller links them. They are
// references, not owned.
//
// Stored form (after the beam part): the four covers as doubles. The span
// links are rebuilt from the drawings, not stored.
#include <vector>

#include "CKT_Beam.h"
#include "CKT_String.h"
#include "CKT_Beam_Section_Rebar.h"

class CKT_DrawSpan;
class CKT_Parameter_RC_Beam;

class CKT_Beam_RC : public CKT_Beam {
    DECLARE_SERIAL(CKT_Beam_RC)

public:
    CKT_Beam_RC() = default;
    ~CKT_Beam_RC() override = default;
    // The beam part, then the covers and the span links.
    CKT_Beam_RC& operator=(const CKT_Beam_RC& other);

    // Top, bottom, left, right.
    double* get_cover_TBLR() { return md_Cover_TBLR; }
    void set_cover_TBLR(double top, double bottom, double left, double right) {
        md_Cover_TBLR[0] = top;
        md_Cover_TBLR[1] = bottom;
        md_Cover_TBLR[2] = left;
        md_Cover_TBLR[3] = right;
    }
    // A drawn span links itself to the beam (once): 1; any other record: 0.
    int add_record(CRecord* record) override;
    // Code 1: a linked span that goes is unlinked; then the beam's own
    // handling.
    long record_notify1(long code, CRecord* r) override;
    // "CKT_Beam_RC": the beam; "CKT_DrawSpan": its first drawn span;
    // "CKT_DrawBeams": the drawing that holds that span; else none.
    CRecord* broker_obj(const char* class_name) override;
    // Kind 4: the beam has a drawn span. The analysis program's rebar
    // (kind 0) is not kept by this record yet: 0, as for other kinds.
    int inq_rebars_ready(long kind) override;
    std::vector<CKT_DrawSpan*>& get_DrawSpans_Exclusive() { return mo_DrawSpans; }
    // The first linked span; null when the beam has none.
    CKT_DrawSpan* get_DrawSpan_front() const { return mo_DrawSpans.empty() ? nullptr : mo_DrawSpans.front(); }

    double inq_net_length() override { return CKT_Beam::inq_net_length(); }

    // ---- what the beam groups ask of an RC beam -------------------------------
    // Gathers the analysis program's per-station rebar into the left, middle
    // and right section records, once. Comes with the beam work: until then
    // reported ("not built").
    virtual void analyzing_program_cal_section_extreme();
    // Of section record `section` (0 left, 1 middle, 2 right) of those: the
    // top and bottom longitudinal areas (cm²), the shear rebar Av/s (cm²/cm)
    // and the torsion longitudinal area Al (cm²); 1 when the record is there.
    // Comes with the beam work: until then reported ("not built"), 0 and
    // every value 0.
    virtual int inq_extreme_program(long section, double& as_top, double& as_bottom, double& av_s, double& al);

    // ---- design data (CKT_Beam_RC_display.cpp) ----------------------------------
    // The story's design parameters that this beam takes: the girder record
    // for a girder, for a beam drawn as a girder, and (while girders go by
    // label) for a beam whose group name begins with a letter of one of the
    // labels; the beam record otherwise. Outside a story out is left alone.
    void get_design_parameter(CKT_Parameter_RC_Beam& out);

    // ---- display (CKT_Beam_RC_display.cpp) --------------------------------------
    // The two end-moment reduction factors ("%u", "0" for none) at the left
    // and right ends, inset along the frame's U axis by the display options'
    // end-text offset; nothing without a frame. With a callback it gets the
    // text record instead of the text being drawn.
    void disp_reduce_End_Moment_Factor(void (*callback)(void*)) override;
    // The text record through which the beam shows its texts (width 9,
    // height 12 until the plane-drawing table sets them).
    static CKT_String mo_String_Rebar;

    // Concrete volume (cm³): the section area, less the slab overlaps the
    // switches ask for, times the mean length of the two plan outlines;
    // appends "L x A= ..." (m, m², m³). A beam without outlines counts 0.
    double cal_volume(CVORN_Ctl_Material_Volume& ctl, CString& text) override;

    // ---- menu (CKT_Beam_RC_display.cpp) ----------------------------------------
    // The RC beam's context menu as data; answers its index in its list
    // plus 1.
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    // "xxx" does nothing; the rest goes to the beam.
    long Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) override;

    void Serialize(CArchive& ar) override;

    // ---- the analysis program's rebar from its rebar database (CKT_Beam_RC_rebar_database.cpp) ----
    // One record per station, as the analysis program's design gave it:
    // Ast, Asb, Av/s, At/s, Avtt/s, Al and the governing combinations.
    std::vector<CKT_Beam_Section_Rebar_Extreme> mo_Extreme_Program;
    // The beam's rows of the first force file's beam summary table (ETABS 9:
    // by story and BayID, ordered by StnLoc; ETABS 2013: by story and Label,
    // ordered by Station) become its stations and records, scaled by the
    // building's length scale. 0, reported, when the table is unknown, the
    // query fails or it finds no rows (the beam then has no analysis rebar).
    int read_rebars_ETABS9() override;
    int read_rebars_ETABS2013() override;

    // ---- the analysis program's rebar from its text outputs (CKT_Beam_RC_rebar_text.cpp) ----
    // CONKER design output (ETABS 6): five stations (0, L/4, L/2, 3L/4, L of
    // the centre-to-centre length, made only when the beam has none); from
    // each force file's block the larger Ast, Asb and Avtt/s (/100) with the
    // combination numbered in the line; a value marked "CHK#" is never
    // taken. Throws "欄位不足: <file>" for a short block and a text naming
    // file and line for a field that is no number; the beam then keeps its
    // records.
    int read_rebars_ETABS6() override;
    // S3D file: section "BEAM REBAR.<story>", keys "<beam>.<i>" of
    // "<loc> <combo Ast> <combo Asb> <combo Avtt/s> <Ast> <Asb> <Avtt/s>";
    // stations times L, Avtt/s /100, failed values 0, unknown combinations
    // kind 3. Throws the S3D texts and "配筋位置異常: ..." for a failed
    // zone split.
    int read_rebars_QUBEX() override;
    // ETABS 7 / 8 text design output: stations from the beam's block (times
    // L), the records from its flexural block (and for ETABS 8 its torsion
    // block, At/s joined into Avtt/s by the torsion factor). An ETABS 8 beam
    // with forces takes the records only when the output's stations are its
    // force stations, and otherwise keeps what it had (1). 0, reported, for
    // a failed zone split or an unreadable block.
    int read_rebars_ETABS7() override;
    int read_rebars_ETABS8() override;

private:
    double md_Cover_TBLR[4] = {4.0, 4.0, 4.0, 4.0};
    std::vector<CKT_DrawSpan*> mo_DrawSpans;
};
