#pragma once
// A reinforced-concrete beam: the beam with everything of its RC design.
//
// Covers: top, bottom, left and right clear covers to the stirrups (cm), 4
// each in a new beam.
//
// Rebar: the beam owns its rebar record (three cores left, middle, right);
// it is made with the beam and deleted with it.
//
// Design state: the section design of every force station under every
// combination of every force file (mo_Rebar_ByForce), its extremes per
// station and per section, the minimum steel, the failure counts and the
// ductile design's results; the rebar the analysis program's design gave.
// The by-combination record of force file f, combination c and station k
// has index n * (combinations of files 0 .. f-1) + c * n + k, n the number
// of stations.
//
// Drawn spans: "配筋", a field child of the beam, holds links to the spans
// of the beam drawings that show this beam alone, in the order they were
// linked; the spans link themselves (add_record). The links are owned, the
// spans are not.
//
// Stored form (after the beam part): the four covers as doubles; then the
// stirrup layout byte, the six failure counts (int32), the two seismic
// shears, the ductile message and a reserved text, the rebar record, the
// span links, the analysis program's rebar per station and per section,
// the extremes per station, the by-combination records (always written with
// count 0: they are not kept with the model), the section extremes and those
// before the ductile design, the minimum steel, the ductile flags and
// values and 16 reserved bytes. Files of this program's versions 2026.12.12.1
// and 2026.12.12.2 carry the covers only; older files carry the whole form,
// the span links from 2017.4.2 on (4 unused bytes in their place up to
// 2017.3.24) and the per-section analysis rebar from 2017.3.15 on. Files of
// version 2026.12.12.5 and later go on with the last design's block
// (CKT_Beam_RC_design_archive.cpp): the summary and the by-combination and
// seismic shear records, so that a reopened beam reports its design as it
// was; a beam of an older file has no last design. From version 2026.12.12.8
// on the block is packed (design_archive.h): a reopened beam keeps it packed
// until its design is asked for, and a beam whose design was saved keeps it
// packed after the save.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Beam.h"
#include "CRecordP.h"
#include "CRecords.h"
#include "CKT_String.h"
#include "CKT_Beam_Section_Rebar.h"
#include "span_link_list.h"
#include "std_function.h"
#include "time_history_walk.h"

class CKT_DrawSpan;
class CKT_Parameter_RC_Beam;
class CVORN_Material_Properties;
class CVORN_MemberRebar_BeamRC;
class CKT_Beam_Section_Rebar_Core;
class CVORN_RebarUse;
class CKT_Draw;
class CKT_Frame;
class CVORN_Ctl_UShear;
class CVORN_UShear_BEnd;
class CVORN_Check_BCShear_BEnd;
class CVORN_Ctl_Check_BCShear;
class CDuctile_Beam;
class CVORN_Ctl_Ductile;
namespace vorn::design_archive {
struct Packed;
}  // namespace vorn::design_archive
namespace vorn::beam_design {
struct BeamDesign;
struct BeamDesignSummary;
struct BeamDesignInput;
}  // namespace vorn::beam_design

class CKT_Beam_RC : public CKT_Beam {
    DECLARE_SERIAL(CKT_Beam_RC)

public:
    // The beam part, the defaults, the "配筋" field child and a new rebar
    // record.
    CKT_Beam_RC();
    // Tells the spans the beam goes, then deletes the rebar record.
    ~CKT_Beam_RC() override;
    CKT_Beam_RC(const CKT_Beam_RC&) = delete;
    // The beam part, then the design state and a copy of the last design;
    // the rebar record's content is copied into this beam's own record; the
    // span links are not copied.
    CKT_Beam_RC& operator=(const CKT_Beam_RC& other);
    // The member line's design state (the bars into this beam's own rebar
    // record), then the design state and the last design.
    void copy_design_state(const CKT_Member_Line& other) override;

    // ---- story shear (CKT_Beam_story_shear.cpp) ----------------------------------------
    // Probable moments of both ends from the drawn span's end cores: the
    // end met first along push positive (bottom bars in tension), the other
    // negative times "beam.T_factor". Without drawn span or bars throws the
    // beam's who_am_I followed by "無繪圖梁" or "無配筋資料", unless the
    // settings allow empty members (then nothing is computed).
    void UShear_calculate(CKT_Frame* frame, MKT_Vector3d& push, MKT_Vector3d& u, CVORN_Ctl_UShear& ctl) override;
    // The section's b and h and the record of the beam's left (0) or right
    // (1) end along u; rec untouched for another end or without a record.
    void UShear_get_1_end(long end, CKT_Frame* frame, MKT_Vector3d& push, MKT_Vector3d& u, double& b, double& h,
                          CVORN_UShear_BEnd*& rec);
    // The beam's two lines of end values in the settings' report file.
    void UShear_output(CKT_Frame* frame, MKT_Vector3d& push, MKT_Vector3d& u, CVORN_Ctl_UShear& ctl) override;

    // ---- joint shear (CKT_Beam_joint_shear.cpp) -------------------------------------
    // Probable moments of both ends, positive and without T-beam factor,
    // once per record: the left end (along the frame's U) from the drawn
    // span's left core, the right end from its right core; the bars in
    // tension follow "ml_Direction_ID" (1: bottom at the left end, top at
    // the right end). Each end's worked text goes to its record. Throws the
    // beam's who_am_I followed by "無繪圖梁" or "無配筋資料".
    void Check_BCShear_calculate(CKT_Frame* frame, CVORN_Ctl_Check_BCShear& ctl) override;
    // As UShear_get_1_end, along the frame's U.
    void Check_BCShear_get_1_end(long end, CKT_Frame* frame, double& b, double& h, CVORN_Check_BCShear_BEnd*& rec);
    // The beam's two lines of end values appended to out; " (-)" marks a
    // beam running against the frame.
    void Check_BCShear_output(CKT_Frame* frame, CVORN_Ctl_Check_BCShear& ctl, CString& out);

    // ---- column ductility ----
    // The probable moments of both ends from the drawn span's end cores (the
    // I end takes the left core when the beam runs with its frame, the right
    // one otherwise): case 0 the bottom bars in tension, case 1 the top bars
    // times the T-beam factor; ψ "beam.fai_Mu", α "beam.factor_fy". A beam
    // without a drawn span, usable bars or section keeps rec as it is.
    void Ductile_calculate(CDuctile_Beam& rec, CVORN_Ctl_Ductile& ctl);
    // The worked text of one end's probable moment (end 0 I, 1 J) under a
    // sway (1: the frame-left end's bottom bars and the frame-right end's top
    // bars in tension), each line starting with indent; "無繪圖梁" or
    // "無配筋資料" instead when the bars are missing.
    void Ductile_calculate_Mp_output(long end, long sway, CVORN_Ctl_Ductile& ctl, CString& out,
                                     const CString& indent);
    // (cal_mp, the four strengths of the design report, is with the force
    // inquiries.)

    // ---- time-history member check (CKT_Beam_RC_time_history.cpp) ----
    // The capacities of both ends from the drawn span's end cores (the I end
    // takes the left core when the beam runs with its frame, the right one
    // otherwise), ψ 0.9, α 1.0: mp_pos with the bottom bars in tension,
    // mp_neg the top bars' strength negated. Throws the beam's who_am_I
    // followed by "無繪圖梁" or "無配筋資料".
    void TimeHistory_check_member_step0(vorn::time_history::End& i_end, vorn::time_history::End& j_end);
    // The stations of the first and last force station and the M3 of the
    // dead and live basic loads (by name, force file 0) there. Throws "NG: no
    // force, fail to access DL and LL" or "NG: no force for <name>".
    void TimeHistory_check_member_step1(const CString& dead, const CString& live, vorn::time_history::End& i_end,
                                        vorn::time_history::End& j_end);
    // Steps 0 and 1, then the walk over the beam's rows of a story result
    // table (database order); the points found become the beam's status.
    vorn::time_history::Walk_Result TimeHistory_check_member(const CString& dead, const CString& live,
                                                             const vorn::time_history::Walk& walk,
                                                             const std::vector<vorn::time_history::Row>& rows);

    // Top, bottom, left, right.
    double* get_cover_TBLR() { return md_Cover_TBLR; }
    void set_cover_TBLR(double top, double bottom, double left, double right) {
        md_Cover_TBLR[0] = top;
        md_Cover_TBLR[1] = bottom;
        md_Cover_TBLR[2] = left;
        md_Cover_TBLR[3] = right;
    }
    // A drawn span links itself to the beam: 1; any other record: 0.
    int add_record(CRecord* record) override;
    // The beam's handling first; then code 1: for the beam itself every
    // link is told, for another record its first link is deleted.
    long record_notify1(long code, CRecord* r) override;
    // "CKT_Beam_RC": the beam; "CKT_DrawSpan": its first drawn span;
    // "CKT_DrawBeams": the drawing that holds that span; else none.
    CRecord* broker_obj(const char* class_name) override;
    // Kind 0: the analysis program's rebar is there; kind 4: the beam has a
    // drawn span; any other kind 0.
    int inq_rebars_ready(long kind) override;
    // Empties out, then appends every linked span, in link order.
    void get_DrawSpans_Exclusive(std::vector<CKT_DrawSpan*>& out);
    // The span of the first link; null when the beam has none.
    CKT_DrawSpan* get_DrawSpan_front() const;
    CRecords<CRecordP*>& get_DrawSpan_links() { return mo_DrawSpans; }

    double inq_net_length() override { return CKT_Beam::inq_net_length(); }

    // ---- design state (CKT_Beam_RC_design_state.cpp) ------------------------------
    // Stores the design method and sets the six failure counts to 0.
    void begin_design(long method) override;
    // Resets the section extremes and those before the ductile design; with
    // the control's stirrup design on, clears the four Vc = 0 flags; then
    // resets the rebar record.
    void init_rebars() override;
    // Sizes the by-combination records to stations x combinations of all
    // force files and the station extremes to the stations, all reset.
    void init_rebars_byforce();
    void clear_rebars_byforce();
    // The by-combination record of force file, combination and station; for
    // an empty table or a combination or station out of range the message
    // box "overflow:: get_pRebar_byforce" and null.
    CKT_Beam_Section_Rebar* get_pRebar_byforce(long file, long combination, long station);
    // Core i (0, 1, 2) of the rebar record; _LMR as the frame sees them
    // (core 2 - i when the beam's I end is not its left end). Null for i out
    // of 0 .. 2.
    CKT_Beam_Section_Rebar_Core* get_rebar_design_012(long i);
    CKT_Beam_Section_Rebar_Core* get_rebar_design_LMR(long i);
    CVORN_MemberRebar_BeamRC* get_rebar() const { return get_MemberRebar(); }
    // 1 when the analysis program's rebar is there or the rebar record is
    // not empty.
    int is_designed() override;
    // The net length is below the design control's short-beam length.
    int is_short() override;
    // The stations into left, middle and right zones of the top bars and of
    // the bottom bars by the design control's zone fractions of the c-c
    // length; see the member's message for a station count of 0 or above
    // 255 (0, nothing stored) and for an empty zone (counts stored).
    int cal_middle_loc_BE() override;
    // ---- force inquiries by zone (CKT_Beam_force_inquiries.cpp) ---------------
    // The stirrup zone layout (0 three zones, 2 wall from the left support,
    // 3 wall to the right support, 4 wall over the whole span), kept in
    // mb_Stirrup_Type, with the zone bounds (0, end of the left zone, start
    // of the right zone, length). A beam the design cannot read: type 0.
    long cal_stirrup_type(double bounds[4]);
    // First and last station (-1 none) of the left, middle and right
    // stirrup zones for the bounds and type of cal_stirrup_type.
    void get_loc_BE_Shear(const double bounds[4], long& left1, long& left2, long& mid1, long& mid2, long& right1,
                          long& right2);
    // The largest |V2| of one basic load of force file 0 in each stirrup zone.
    void inq_3_shear_BasicLoad(long load, double* v);
    // The most negative combined M3 per top zone, the largest per bottom
    // zone and the largest |V2| per stirrup zone over every combination of
    // every force file (the forces read first); 0 with the reader's text
    // when the forces or the zones cannot be had.
    int inq_forces(double* top, double* bottom, double* shear, CString& message);
    // The governing signed moment (by the top zones when negative, the
    // bottom zones otherwise), |V2| with their cases, and the largest
    // torsion. Ties keep the first file, combination and station.
    int inq_forces2(double* moment, CVORN_ForceID* momentId, double* shear, CVORN_ForceID* shearId, double& torsion,
                    CString& message);
    // The stirrup zone of a station: 0 left, 1 middle, 2 right.
    long inq_loc_shear(long& station);
    // The strengths (kgf-cm, not negated, no T-beam factor) of the first and
    // second core of the beam's first drawn span with strength factor psi and
    // fy factor alpha: bottom bars in tension (mp1, mp2), top bars in tension
    // (mn1, mn2), each bar layer at its depth (vorn::beam_ends::core_moment).
    // The first core is the span's left one unless the beam runs against its
    // group's string. All 0 without a drawn span.
    void cal_mp(double psi, double alpha, double& mp1, double& mp2, double& mn1, double& mn2);
    // The failure text of one station: kind "shear" or "torsion", the
    // combination of force file f, the station and its Vu, Tu, Mu.
    void set_error_message(const char* kind, CString& out, long file, long combination, long station);
    // Least and largest longitudinal steel of the section (cm²) with d =
    // h - d'top: As,min by beam_RC_cal_As_min, As,max by
    // min((fc' + 100) / (4 fy), 0.025) b d. The flag has no effect.
    void inq_longitude_AsMin_AsMax(long flag, double& as_min, double& as_max);
    // Bars of the top and of the bottom size that fit in one layer.
    void longitude_cal_max_num_per_Layer(long& top, long& bottom);
    // 1 when the group's anchorage text anchors side 0 (left) or 1 (right).
    int is_anchored_LR(long side);
    // The NG file's verdict: a design from forces by its outcome ("NG= " and its reason), else the
    // analysis program's rebar against threshold ("NG= " and the missing kinds); 1 when it passes.
    int validate_data_rebar(double threshold, const char* ignored, CString& message) override;
    // The beam's check, then the bars of its first drawn span against the
    // areas its sections require: a line per section and face whose bars,
    // with the design control's rounding allowance of one bar, fall short.
    int validate_data(double, const char*, CString& report) override;
    // Empties the list of rebar uses (the drawings give them; the caller
    // owns the entries, which are neither freed nor filled here).
    void material_calculate(std::vector<CVORN_RebarUse*>& uses);

    // ---- beams along walls (CKT_Beam_RC_walled.cpp) -----------------------------
    // 1 when the beam runs along a wall: among the walls standing on the
    // beam, or else among those under it (wall_search in frame order), there
    // is exactly one, at least 0.9 of the net length long. With check_ends a
    // beam with a column below both ends, or below neither, is not walled.
    int WalledBeam_is(int check_ends);
    // A walled beam with a column at exactly one end, on a story whose girder
    // parameters consider walls, that is shorter than the development length
    // of its neighbour's top bars (plus the parameters' tolerance) takes the
    // neighbour's bars: the neighbour is the RC beam across the end without
    // the column, its section at the shared end; each of the beam's three
    // sections gets at least its top and bottom bars. 1 when the beam is such
    // a beam (also when its bars were enough), else 0.
    int WalledBeam_adjust();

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
    // The rebar texts of the display options' rebar type (nothing without a
    // frame): 0 the analysis program's rebar at the stations (the first two
    // moved 10 apart; in a chain, a station within 1 of the one before moves
    // 10 on), 1 that rebar of the three sections at 0.166 L, L / 2 and
    // L - 0.166 L, 2 the station extremes at the stations, 3 nothing, 4 the
    // bars of the first drawn span at the two ends and the middle.
    void disp_rebar(const std::function<void(void*)>& callback) override;
    // One row of texts per record at its distance from end I, across the
    // beam; the row of titles beyond end J when the options ask for it.
    // Records beyond the positions are not shown.
    void disp_rebar_by_section(const std::vector<double>& positions,
                               const std::vector<CKT_Beam_Section_Rebar_Extreme>& extremes,
                               const std::function<void(void*)>& callback);
    // A span gets the rebar a drawing of this beam shows: that of the first
    // linked span (reversed for a beam in its group's reverse string; a
    // beam without group is reported), else the beam's own rebar, reversed
    // when the beam runs against its frame. Always 1.
    int get_DrawSpan_data(CKT_DrawSpan& span);
    // Of the left, middle and right sections: the beam's own top and bottom
    // areas and Avtt/s, and the drawn span's bar and stirrup texts; all 0
    // and empty without a drawn span.
    void inq_rebar_DrawSpan(double top[3], double bottom[3], double stir[3], CString topText[3],
                            CString bottomText[3], CString stirText[3]);
    // Into a beam elevation drawn from (x0, y0) at scale: the section of the
    // largest RC beam framing into each middle joint, hanging below the top
    // line (diagonals when cross is set).
    virtual void draw_beam_section_along_girder(int cross, double x0, double y0, double scale, CKT_Draw* draw);
    // The columns standing on the beam's middle joints (a column above, none
    // below): their two faces rising from the top line and a break mark, by
    // the beam drawing controller's parameters.
    virtual void draw_Supported_Column_InBetween(int flag, double x0, double y0, double scale, CKT_Draw* draw);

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
    // ---- design from the forces (CKT_Beam_RC_design.cpp) -------------------------
    // Method 1 non-ductile, 2 ductile (girders only; another beam is not
    // designed: 0, nothing changed), both from the forces of every force
    // file (read first); 3 from the analysis program's rebar, amplified by
    // the story (a copy: the rebar read stays as read). 1 when designed; else 0 with the reason in text (a beam
    // that cannot be designed is reported, never thrown at the caller).
    int design(long method, CString& text) override;
    // The values the design takes from the beam, its story and its forces
    // (every flagged combination of every force file); 0 with the reason.
    // Without forces only the beam's own values (method 3).
    int design_input(vorn::beam_design::BeamDesignInput& in, CString& text, bool forces = true);
    // The effective depth the beam reports: h less the bottom cover, the
    // stirrup and half a main bar of the story's girder or beam record
    // (its top bar size). 0 without a section.
    double get_d();
    // Method 3 (see design).
    int design_by_program(CString& text);
    // The ductile girder rules of 土木401-100 15.4.2.2 on the bars the beam
    // holds, by the active design control: 6.3.1 the end rule and every face
    // at least a quarter of the most bars; 6.3.2 the middle top bars at least
    // a third of the larger end's top bars. A bar count raised sets its
    // section's adjusted flag. Nothing for a beam that is not a girder or
    // with the setting off; the one-third rule answers 1 when it ran, else 0.
    void ductile_main_15_4_2_2();
    int ductile_main_TopM_TopLR_3();
    // The hinge zones of a ductile girder follow the bars it ended with:
    // when a step after its design (the bars of neighbouring spans made to
    // agree, a short beam's or a walled beam's bars, a cantilever's copy,
    // a rule run again on its own bars) left its bars other than those its
    // hoops were designed for, its probable moments, seismic shear and
    // hoops are designed again from the final bars (ductile_design with
    // them; the bars stay). 1 designed again; 0 nothing to do (not a
    // ductile design, a failed one, or the bars are those it was designed
    // for); -1 the design failed on the final bars (the section cannot hold
    // them): the beam's design is NG with the reason, also in text.
    int design_hinge_zones_again(CString& text);
    // The bars the beam holds checked again after a step that changed them
    // (step names it): each section with every layer at its own depth
    // against its own Mu, εt ≥ 0.004 (vorn::beam_design::check_stored_bars,
    // on the forces of its last design from the forces). A face short of
    // it takes bars (compression bars while εt < 0.005, else tension bars)
    // where the section can hold them; otherwise the beam's design is NG:
    // the reason (step, section, face, bars, φMn, Mu) goes to its design's
    // message, its status (the NG file) and text. 2 bars were added, 1 the
    // bars hold, 0 nothing to check (no design from the forces, a failed
    // one, or the bars are those the design checked), -1 NG.
    int check_bars_again(const char* step, CString& text);
    // The same check of bars a drawing gives the beam (cores in the beam's
    // own direction: 0 its left end): a face short takes bars in cores, or
    // the beam's design is NG as above. 0 also for the bars the design
    // checked itself, and with unless_own for the beam's own bars.
    int check_given_bars(CKT_Beam_Section_Rebar_Core cores[3], const char* step, CString& text, bool unless_own);
    // Keeps a design in the beam's record: the by-combination records, the
    // extremes, failure counts, ductile values and (when ok) the bars.
    void store_design(const vorn::beam_design::BeamDesign& design, int ok);
    // The last design of the beam (null before one), without what the
    // beam's record keeps: its by-combination records, station extremes,
    // section extremes and seismic shear records are in mo_Rebar_ByForce,
    // mo_Extreme_Stations, mo_Extreme_LMR, mo_Extreme_Before_Ductile,
    // mo_Rebar_Vp_CCW/CW and mo_Vp_CCW/CW (whole_design puts them back).
    const vorn::beam_design::BeamDesignSummary* inq_design() const;
    // The last design whole, as the design left it: the kept summary with
    // the records taken back from the beam's record. 0 before a design.
    int whole_design(vorn::beam_design::BeamDesign& out);
    // The calculation report of the last design ("<story> <beam>" its
    // title), by the active design control's report options: appended to
    // text, or written to file. 1 when written; 0 for a null file, a beam
    // the options leave out, or a failed design (reported with its reason).
    int output_report(CString& text);
    int output_report(std::string& text);
    int output_to_file(FILE* file);

    // ---- design of picked beams ----
    // What a design of picked beams gives each beam in place of its own:
    // the front beam's materials and the bar sizes of the command.
    struct Picked_Design {
        double fc = 0, fy = 0, fys = 0, fyl = 0, Es = 2.04e6, ecu = 0.003;
        long top = -1, bottom = -1, stirrup = -1, waist = -1;
    };
    // design(method, text) with the materials and bar sizes of with; method
    // 2 designs a girder ductile and any other beam non-ductile.
    int design_picked(long method, const Picked_Design& with, CString& text);
    // The design input takes the picked materials and bar sizes while a
    // design_picked of this beam runs (else nothing changes).
    void apply_picked_design(vorn::beam_design::BeamDesignInput& in,
                             const CVORN_Material_Properties& story_material) const;
    // ---- end of design of picked beams ----


    // ---- the design state, in the order of the stored form's fields ----------
    BYTE mb_Stirrup_Type = 0;
    std::vector<CKT_Beam_Section_Rebar_Extreme> mo_Extreme_Program_LMR;
    std::vector<CKT_Beam_Section_Rebar_Extreme> mo_Extreme_Stations;
    std::vector<CKT_Beam_Section_Rebar> mo_Rebar_ByForce;
    std::vector<CKT_Beam_Section_Rebar> mo_Rebar_Vp_CCW;
    std::vector<CKT_Beam_Section_Rebar> mo_Rebar_Vp_CW;
    CKT_Beam_Section_Rebar_Extreme mo_Extreme_LMR[3];
    CKT_Beam_Section_Rebar_Extreme mo_Extreme_Before_Ductile[3];
    double md_As_Min[3] = {0.0, 0.0, 0.0};
    int32_t ml_Fail_Moment = 0;
    int32_t ml_Fail_Shear = 0;
    int32_t ml_Fail_Torsion = 0;
    int32_t ml_Ductile_Fail_Moment = 0;
    int32_t ml_Ductile_Fail_Shear = 0;
    int32_t ml_Ductile_Fail_Torsion = 0;
    BYTE mb_Ductile_Adjusted_Top[3] = {0, 0, 0};
    BYTE mb_Ductile_Adjusted_Bot[3] = {0, 0, 0};
    BYTE mb_Vc0_CCW_I = 0;
    BYTE mb_Vc0_CCW_J = 0;
    BYTE mb_Vc0_CW_I = 0;
    BYTE mb_Vc0_CW_J = 0;
    double md_Mpr1_CW = 0.0;
    double md_Mpr2_CW = 0.0;
    double md_Mpr1_CCW = 0.0;
    double md_Mpr2_CCW = 0.0;
    double md_Shear_Seismic_CCW = 0.0;
    double md_Shear_Seismic_CW = 0.0;
    double md_Vw_I = 0.0;
    double md_Vw_J = 0.0;
    BYTE md_Reserved_16[16] = {};
    double md_Vu_CCW_I = 0.0;
    double md_Vu_CCW_J = 0.0;
    double md_Vu_CW_I = 0.0;
    double md_Vu_CW_J = 0.0;
    std::vector<double> mo_Vp_CCW;
    std::vector<double> mo_Vp_CW;
    CString mo_Ductile_Message;
    CString mo_Reserved_Text;

    // Packs the last design (see the head of this file) and lets go of its
    // records in memory; they come back when the design is asked for.
    // Nothing to do without a design or when it is packed already.
    void pack_kept_design();
    // Whether the last design is packed.
    bool is_design_packed() const { return mp_Packed != nullptr; }

private:
    // The last design, less what the record keeps (see inq_design). Each
    // beam has its own: a copied beam gets a copy.
    std::shared_ptr<vorn::beam_design::BeamDesignSummary> mp_Design;
    // The last design packed, with mo_Rebar_ByForce, mo_Rebar_Vp_CCW/CW and
    // mo_Vp_CCW/CW (then empty, and mp_Design null): null once unpacked.
    // Never changed in place, so copies of the beam share it.
    std::shared_ptr<const vorn::design_archive::Packed> mp_Packed;
    // The packed design's method when the beam packed it (-1 when read
    // from a file): what tells without unpacking that it is not ductile.
    int32_t ml_Packed_Method = -1;
    // whole_design from the kept summary and records given.
    int whole_design(vorn::beam_design::BeamDesign& out, const vorn::beam_design::BeamDesignSummary& kept,
                     const std::vector<CKT_Beam_Section_Rebar>& by_force,
                     const std::vector<CKT_Beam_Section_Rebar>& rebar_vp_ccw,
                     const std::vector<CKT_Beam_Section_Rebar>& rebar_vp_cw, const std::vector<double>& vp_ccw,
                     const std::vector<double>& vp_cw);
    // Brings a packed design back into mp_Design and the records; a
    // design that cannot be read back (a damaged file passed its check) is
    // reported and the beam keeps no last design.
    void unpack_kept_design();
    // What design_picked gives the design it runs, while it runs (null
    // otherwise; never copied with the beam).
    const Picked_Design* mp_Picked = nullptr;
    // Keeps result as the last design, after store_design: drops its
    // copies of what the record now holds (result is left without them).
    void keep_last_design(vorn::beam_design::BeamDesign& result);
    // Stores the design, keeps it as the last one and ends the design:
    // ok, or 0 with its message in text.
    int keep_design(vorn::beam_design::BeamDesign& result, int ok, CString& text);
    // The stored form after the covers (see the head of this file).
    void Serialize_design(CArchive& ar);
    // Whether the file written or read keeps the last design
    // (CKT_Beam_RC_design_archive.cpp), and that block.
    static bool keeps_design(const CArchive& ar);
    static bool packs_design(const CArchive& ar);
    void Serialize_kept_design(CArchive& ar);
    void disp_rebar_DrawSpan(CKT_Frame* frame, const std::function<void(void*)>& callback);
    void copy_design(const CKT_Beam_RC& other);

    double md_Cover_TBLR[4] = {4.0, 4.0, 4.0, 4.0};
    Span_Link_List mo_DrawSpans;
};
