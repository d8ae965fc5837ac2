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
#include <memory>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_String.h"
#include "CKT_Beam_Section_Rebar.h"

class CKT_DrawSpan;
class CKT_Parameter_RC_Beam;
namespace vorn::beam_design {
struct BeamDesign;
struct BeamDesignInput;
}  // namespace vorn::beam_design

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

    // ---- design from the forces (CKT_Beam_RC_design.cpp) -------------------------
    // Method 1 non-ductile, 2 ductile (girders only; another beam is not
    // designed: 0, nothing changed). The forces of every force file are
    // read first. 1 when designed; else 0 with the reason in text (a beam
    // that cannot be designed is reported, never thrown at the caller).
    int design(long method, CString& text) override;
    // The values the design takes from the beam, its story and its forces
    // (every flagged combination of every force file); 0 with the reason.
    int design_input(vorn::beam_design::BeamDesignInput& in, CString& text);
    // The last design of the beam (null before one).
    const vorn::beam_design::BeamDesign* inq_design() const { return mp_Design.get(); }

private:
    std::shared_ptr<vorn::beam_design::BeamDesign> mp_Design;
    double md_Cover_TBLR[4] = {4.0, 4.0, 4.0, 4.0};
    std::vector<CKT_DrawSpan*> mo_DrawSpans;
};
