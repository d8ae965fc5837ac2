#pragma once
// One drawn span of a continuous-beam drawing (CKT_DrawBeams): the section
// and lengths of the span, the support under its left end, the walls on and
// under it, its bars, the anchorage flags of its two ends, the cut-off
// places the elevation drawing finds, reference planes and an outline for
// the second nesting method. Lengths in cm.
//
// Model: a span stands, on each story of its drawing, for the beam of its
// model name ("nil" in a new span). Floors, drawing and building are found
// by walking up the parent chain: the drawing is the first CKT_DrawBeams
// above the span. The RC beams it draws are listed (not owned, each with its
// serial, so that a beam that went is never reached); each of them keeps a
// link back to the span. Setting the list moves the links; a span that goes
// takes its links with it.
//
// Bars: three section cores (left, middle, right) and the side bars, in a
// rebar record that is the span's field named "配筋".
//
// Stored form, after the record part:
//   model name; width, depth, centre-to-centre length, height difference,
//   upper-left column width (4-byte floats); the seven reference planes
//   (files of 2017.2.25.1 and later); the related RC beams as a pointer
//   list (files of 2017.4.2.1 and later); the left support; the walls on
//   and under the beam (float lists); the rebar record; the two end flags.
// Files older than the drawing tree's own form keep the record part only.
#include <map>
#include <vector>

#include "CKT_Nesting2_Span.h"
#include "CKT_Structure.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_Support.h"
#include "MKT_ReferencePlane.h"
#include "std_unique_ptr.h"

class CKT_Beam;
class CKT_Beam_RC;
class CRebarRule;
class CRBD_Manager;
class CVORN_MenuItem;
class MKT_RangeUVW;

// One layer of one face at one position of a drawn span: bar size id (-1
// none) and bar count (0 an empty layer).
struct CTeam_Rebar {
    long ml_Size = -1;
    long ml_Num = 0;
    bool is_empty() const { return ml_Num <= 0; }
    bool operator==(const CTeam_Rebar& o) const = default;
    // ---- text form (CTeam_Rebar_text.cpp) ----
    // "n#s": n bars (0 to 255) of the active table's bar s; "0#s" and "0"
    // for none (size -1, count 0). Blanks around the text are passed over.
    // 1 when taken; 0 for anything else, the value unchanged.
    int init_data(const char* text);
    // "%ld%s%s" of count, prefix and bar name; "0" without bars. flag is
    // kept for callers (the bar name is always written).
    CString inq_text0(const char* prefix, int flag) const;
};

class CKT_Model;
class CKT_DrawBeams;
class CKT_DrawBeams_Layout;
class CKT_DrawCtl_Beam;
class CTMP_Support;
class CKT_Floor;
class CKT_Group_Beam;
class CVORN_Ctl_CStdioFile;
class CVORN_Version;

class CKT_DrawSpan : public CKT_Structure {
    DECLARE_SERIAL(CKT_DrawSpan)

public:
    CKT_DrawSpan();
    ~CKT_DrawSpan() override;

    // ---- stored form ----------------------------------------------------------
    void Serialize(CArchive& ar) override;
    // The form a file of that version holds: its planes from 2017.2.25.1, its
    // related beams from 2017.4.2.1.
    static bool has_planes(const CVORN_Version& file_version);
    static bool has_beam_list(const CVORN_Version& file_version);

    // ---- copying ----------------------------------------------------------------
    // The record part, model name, the five sizes, left support, rebar with
    // its inner stirrup and tie sets, and end flags (not the related beams,
    // walls, cut places, planes, outline).
    void copy(CRecord* other) override;
    void copy_rebar(CKT_DrawSpan* other) { if (other) mo_Rebar.copy_rebar(other->mo_Rebar); }
    void set_rebar(const CVORN_MemberRebar_BeamRC& rebar) { mo_Rebar.copy_rebar(rebar); }
    CVORN_MemberRebar_BeamRC& get_rebar() { return mo_Rebar; }
    const CVORN_MemberRebar_BeamRC& get_rebar() const { return mo_Rebar; }
    void reset_rebar() { mo_Rebar.reset_data(); }

    // ---- model links ------------------------------------------------------------
    const CString& get_model_name() const { return mo_Model_Name; }
    void get_model_name(CString& out) const { out = mo_Model_Name; }
    void set_model_name(const char* name) { mo_Model_Name = name ? name : ""; }
    // The related RC beams, in order (those that still live).
    std::vector<CKT_Beam_RC*> inq_beam_RCs() const;
    // Replaces the list: the beams of the old list drop their link to the
    // span, each beam of the new one links it.
    void set_Beam_RCs(const std::vector<CKT_Beam_RC*>& beams);
    // Takes a beam that links the span into the list (once); after a file
    // read, in the order the file lists the span's beams.
    void add_Beam_RC(CKT_Beam_RC* beam);
    // The same for several beams at once, in their order.
    void add_Beam_RCs(const std::vector<CKT_Beam_RC*>& beams);
    // Code 1: record r goes away; a listed beam is dropped from the list.
    // ---- context menu, notifications, highlight and extent ----
    // The drawing's menu (for the drawing: the manager's objects become the
    // drawing), then the span's name and the entry of its inner ties and
    // hoops (grey but in the three-section format). Answers 0.
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    // "go梁跨" from the span goes to the span's own beam (the drawing's
    // entry would take its first span's).
    long Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) override;
    // "CKT_Beam_RC": the beam the span draws (the one its drawing marks
    // first, else the last of its beams); "CKT_DrawSpan": itself;
    // "CKT_DrawBeams": its drawing. Null otherwise.
    CRecord* broker_obj(const char* class_name) override;
    // Shows the span's primitives in its drawing with the attribute (index);
    // answers how many, 0 outside a drawing.
    long Highlight_init(long attribute);
    // The box of the span's primitives where the views show them (from the
    // drawing's starting point, on its sheet); outside a drawing an internal
    // error and 0.
    int inq_bounding_box(MKT_RangeUVW& box) override;
    // ---- end of context menu, notifications, highlight and extent ----
    long record_notify1(long code, CRecord* r) override;
    // Beams and the left support's record that went (the support keeps its
    // kind and sizes: they are drawn).
    long release_links(const gone_records& gone) override;
    // The beams the drawing's floors give for the model name: on each floor
    // of the run that has such a beam, its group's members (the beam alone
    // without a group). Empties out first.
    void get_Beam_RCs(std::vector<CKT_Beam_RC*>& out) const;
    // The first RC beam of the model name on the run's floors, else null.
    CKT_Beam_RC* get_beam_RC() const;
    // The beam groups of the model name's beam on the run's floors (where it
    // has one); answers how many were appended (out emptied first).
    long get_members(std::vector<CKT_Group_Beam*>& out) const;
    // On the start floor, the model name's beam's source kind (0 single, 1
    // union); 2 without a start floor or such a beam.
    long inq_source() const;
    // get_Beam_RCs finds at least one beam.
    int is_from_model() const;
    // The neighbour on side 0 (left) or 1 (right): the span before or after
    // in the drawing, else the first drawn span of a related beam's
    // neighbouring RC beam on that side; null when none.
    CKT_DrawSpan* get_DrawSpan_LR(int side) const;

    // ---- place in the tree ------------------------------------------------------
    CKT_DrawBeams* get_DrawBeams() const;
    CKT_Model* get_building() const;
    long get_floors(std::vector<CKT_Floor*>& out) const;
    CString get_name_FloorGroup() const;
    // A span drawn from its model beam takes the name the model gives it:
    // the floor group's label, then its draw name; a span the model does
    // not hold keeps its own. True when the name changed.
    bool refresh_name();
    // The model name's beam on the start floor: its group's name, or its own
    // name as "<%s>"; without one the span's record name. flag adds
    // "(%.0fx%.0f)" with width and depth in the beam drawing unit.
    CString get_draw_name(int flag) const;
    // The start floor's beam's group name, else empty.
    CString get_group_name() const;

    // ---- sizes ------------------------------------------------------------------
    void get_dimension(double& width, double& depth) const {
        width = md_Width;
        depth = md_Depth;
    }
    // "%.0f%s%.0f" of width, separator, depth.
    void get_dimension(const char* separator, CString& text) const;
    void set_dimension(double width, double depth) {
        md_Width = static_cast<float>(width);
        md_Depth = static_cast<float>(depth);
    }
    // Exactly two items split at any delimiter character, both above 0:
    // width and depth, 1; anything else changes nothing, 0.
    int set_dimension(const char* delimiters, const char* text);
    double get_width() const { return md_Width; }
    double get_depth() const { return md_Depth; }
    double get_Length_C2C() const { return md_Length_C2C; }
    void set_Length_C2C(double length) { md_Length_C2C = static_cast<float>(length); }
    double get_relative_height() const { return md_Relative_Height; }
    void set_relative_height(double height) { md_Relative_Height = static_cast<float>(height); }
    double get_UpColumn_Width_L() const { return md_UpColumn_Width_L; }
    void set_UpColumn_Width_L(double width) { md_UpColumn_Width_L = static_cast<float>(width); }
    CVORN_Support& get_support_LD() { return mo_Support_LD; }
    const CVORN_Support& get_support_LD() const { return mo_Support_LD; }
    // Walls on (top) and under (bottom) the beam: pairs start x, end x from
    // the left support's centre line.
    std::vector<float>& get_walls_top() { return mo_Walls_Top; }
    std::vector<float>& get_walls_btm() { return mo_Walls_Btm; }
    const std::vector<float>& get_walls_top() const { return mo_Walls_Top; }
    const std::vector<float>& get_walls_btm() const { return mo_Walls_Btm; }
    // The drawing's clear length of the span, or the centre-to-centre length
    // outside a drawing.
    double inq_net_length() const;

    // ---- ends -------------------------------------------------------------------
    // End 0 left, 1 right; 1 means anchored.
    int get_rebar_end(int end) const { return end == 0 || end == 1 ? mb_Rebar_End[end] : 0; }
    void set_rebar_end(int end, int value) {
        if (end == 0 || end == 1) mb_Rebar_End[end] = static_cast<unsigned char>(value);
    }
    // Cut-off places of the elevation drawing (drawing coordinates, not
    // stored): top left, bottom left, top right, bottom right.
    double md_Cut_TL = 0.0, md_Cut_BL = 0.0, md_Cut_TR = 0.0, md_Cut_BR = 0.0;

    // ---- tests ------------------------------------------------------------------
    // 1 for a girder: a column under the left or right end, no drawing, or a
    // span of the bottom floor with a column above either end.
    int is_girder() const;
    // 0 girder, 1 beam.
    int inq_beam_type() const { return is_girder() ? 0 : 1; }
    int is_top_span() const;
    int is_bottom_span() const;
    // Modes 0 and 2 compare sizes (0.5 cm), supports (and the right ends of
    // two last spans), the three cores and the side bars; any other mode: 1.
    int is_equal(CKT_DrawSpan* other, int mode) const;
    // Kind 1: 1 when any layer of either face at any position has bars.
    // Kind 2: 1 when any of the three stirrups is not empty. Kind 8: 1 unless
    // at some position and face the inner layers together hold more bars
    // than the outer one. Other kinds: 1 when the kind has bit 4 and the side
    // bars are not empty, else 0.
    int is_ready_rebar(long kind) const;

    // ---- bars by face, position and layer ----------------------------------------
    // Face 0 top, 1 bottom; position 0 left, 1 middle, 2 right; layer 0 the
    // outer layer. The rebar record holds per face and position up to
    // kLayers layers, each a count and a bar size (an inner layer may hold
    // smaller bars than the outer one): a position's layer list runs up to
    // its last layer with bars, each entry of its layer's size. An absent
    // layer reads as count 0 and size -1.
    static constexpr int kLayers = CKT_Beam_Rebar_Group::kLayers;
    // Pattern code of a layer: 4 with bars at L, + 2 at M, + 1 at R.
    // Equality code (inq_rebars_ABC) of the counts L, M, R: 10 all equal, 11
    // L = M != R, 12 L != M = R, 13 L = R != M, 14 all differ.
    std::vector<CTeam_Rebar> get_rebars(int face, int position) const;
    // The layer's size (L's when present, else M's, else R's, else -1) and
    // its counts; answers the pattern code.
    long get_rebars(int face, int layer, long& size, long& L, long& M, long& R) const;
    long get_rebar_id(int face, int layer) const;
    long get_rebar(int face, int layer, int position) const;
    long get_rebars_LMR(int face, int layer) const;
    // The layers of the face at its fullest over left, middle and right:
    // one past the deepest layer with bars anywhere, 0 for none.
    long inq_layers(int face) const;
    long get_rebars_LMR(int face, int layer, long& sizeL, long& countL, long& sizeM, long& countM, long& sizeR,
                        long& countR) const;
    int has_same_rebar_LMR(int face, int layer) const;
    long inq_rebars_ABC(int face, int layer) const;
    // Sum of the counts of all layers at the position.
    long get_rebar6(int face, int position) const;
    // Per position the total top and bottom counts and the stirrup.
    void get_rebar(long top[3], long bottom[3], const CVORN_Stirrup* stirrups[3]) const;
    // Per position: bar size id -> count summed over its layers with bars.
    void get_rebars_LMR(int face, std::map<long, long>& L, std::map<long, long>& M, std::map<long, long>& R) const;
    // The four lists brought to the face's layer count (sizes -1, counts
    // 0 when new); each layer with bars at a position gives the layer's size
    // and that position's count. mode -1 reads the span right to left (L and
    // R exchanged).
    void inq_rebars(int face, long mode, std::vector<long>& sizes, std::vector<long>& L, std::vector<long>& M,
                    std::vector<long>& R) const;
    // The largest main-bar size id over both faces and the largest stirrup
    // size id; 0 when either is still -1, else 1.
    int get_rebar_MS(long& main, long& stirrup) const;
    // The distinct size ids in order of first appearance: stirrups L, M, R,
    // then the layers position by position, top before bottom.
    virtual void get_rebar_MS(std::vector<long>& main, std::vector<long>& stirrups);
    // Distinct sizes of groups with bars only: per position with a stirrup,
    // the stirrup size and that position's layer sizes; side, the side bars'
    // size when there are side bars.
    void get_rebar_MTS(std::vector<long>& main, std::vector<long>& side, std::vector<long>& stirrups) const;
    // Text of one layer (layer -1: all layers) at a position: counts summed
    // per size, "%d%s%s" (count, prefix, bar name) in ascending size order,
    // one blank between: 1; "0" and 0 when there are no bars.
    int get_rebar(int face, int layer, int position, const char* prefix, CString& text) const;
    // The same for layers begin to end; a negative or reversed range is an
    // internal error and gives "0" and 0.
    int get_rebar_BE(int face, int begin, int end, int position, const char* prefix, CString& text) const;
    // Lays size with counts L, M, R into layer `layer` of the three
    // positions: where the layer gets bars it takes the size (the other
    // layers keep theirs; a face that was empty takes it throughout). 0
    // (nothing changes) for a layer outside 0 .. kLayers - 1 or a bad face.
    int set_rebars(int face, int layer, long size, long L, long M, long R);
    // Lays total bars of size at the position, per_layer a layer, the last
    // layer the rest; the other layers emptied. 0 (nothing changes) when
    // per_layer is below 1 or the bars need more than kLayers layers.
    int set_rebar6(int face, int position, long size, long total, long per_layer);
    // Re-lays a face using one bar size in layers by the beam's per-layer
    // maximum and the design control's layer limit; 0 when the positions or
    // the layers of one position use more than one size (or none).
    int adjust_rebar_by_layer(int face);
    // The table format's beam type: "?" without an RC beam, "C" when the
    // first is not a girder, "B" when the middle bottom area exceeds both
    // end bottom areas, else "A".
    CString TableMOLP_inq_beam_type() const;

    // ---- bar and stirrup texts ---------------------------------------------------
    // Appends layers first to last (at most the last layer any position has)
    // of a face: per layer the bar name and the counts L, M, R, each after
    // separator; layers separated by separator ("#8, 4, 4, 4").
    void inq_rebar3_text(int face, int first, int last, const char* separator, CString& text) const;
    // Sets layers of a face from first on from a text. Kind 3: three items
    // a layer, a bar group text per position ("4#8", "4-#8", "0"); kind 4:
    // four items a layer, bar name and counts L, M, R ("#8, 4, 3, 4"; "#8, 4"
    // for the same count at all three). An inner-layer text (first above 0)
    // replaces all inner layers; an outer-layer text must give one layer.
    // Each layer has one size at each position (an inner layer may be of
    // another size than the outer one). A size not in the active rebar
    // table, a count above 255, two sizes in one layer at one position (kind
    // 3), more than kLayers layers or a malformed text is refused with a box
    // naming the field and the rule and changes nothing; with the design
    // control's edit check, bars short of the required area are asked about
    // first. 1 when taken, 0 when refused or declined; other kinds: 1.
    int init_rebar3(int face, int first, int kind, const char* text);
    // Sets one layer of one position from a bar group text: 1, 0 (nothing
    // changes) when it does not read.
    int init_rebar(int face, int layer, int position, const char* text);
    // The left stirrup's text, then the middle and right after separator:
    // kind 1 their spacings alone, kind 3 their texts.
    CString inq_text_stirrup(int kind, const char* separator) const;
    // Sets the three stirrups: no item clears them; one item sets all
    // three; three items (left, middle, right; a middle or right item
    // without "@" is a spacing of the left stirrup's bar and sets) or six
    // (then the numbers of sets of L, M, R, kept within 1 to 3), checked
    // against the floor's spacing limits and the required amounts and asked
    // about when short. 1 when taken, 0 otherwise (nothing changes).
    int init_stirrup3(const char* text);

    // ---- update from the model --------------------------------------------------
    // After model changes: nothing for a span not from the model or whose
    // members did not change; the boundary when the controller asks for it;
    // the bars when it asks for them (then 1 when the bars changed).
    long update() override;
    // 1 when a model beam or beam group of the span is among the
    // controller's changed members.
    int member_is_changed() const;
    // Size, supports, neighbours, upper columns and walls from the start
    // floor's beam of the model name; 0 when there is none.
    int update_boundary();
    // The bars as the envelope of the model beams (or their groups) over the
    // drawing's floors; with the controller's reset switch the old bars go
    // first, but only once every related beam is ready (designed): a span
    // whose beams are not all ready keeps its bars and answers 0. A girder's
    // end top steel is kept no less than its end bottom steel when the
    // design control asks for it. The bars are then checked on each beam
    // they serve (check_bars_on_beams; what it said goes to the
    // controller's bar checks). 1 when the bars changed (mark 1 set).
    int update_rebar();
    // A girder's ends keep top steel no less than bottom steel (bars in the
    // span's direction), when the design control asks for it: a raised end
    // takes at least the bottom's area in the top's own bar size (a size
    // someone chose; the bottom's only where the top has none or would need
    // more layers than allowed), laid out by the bars a layer of the span's
    // first beam takes. 1 when an end was raised.
    int girder_ends_top_at_least_bottom(CVORN_MemberRebar_BeamRC& bars) const;
    // The beams the span's bars serve, each with whether it runs against
    // the span (its left end at the span's right end): with own the model
    // name's beam of each floor, else their groups' members too (as
    // get_Beam_RCs). Empties out first.
    void get_Beam_RCs_directed(std::vector<std::pair<CKT_Beam_RC*, bool>>& out, bool own) const;
    // The bars (in the span's direction) checked on each beam's own design
    // after the step named (CKT_Beam_RC::check_given_bars: each layer at its
    // own depth against the beam's own Mu at each section, εt >= 0.004): a
    // section short takes bars in bars; a beam they cannot keep safe is NG
    // with the reason. lines gets one line for each beam bars were added
    // for or that is NG. Answers how many beams are NG.
    long check_bars_on_beams(CVORN_MemberRebar_BeamRC& bars, const std::vector<std::pair<CKT_Beam_RC*, bool>>& beams,
                             const char* step, CString& lines) const;
    // Makes the span the envelope of another span's bars; 1 when it changed.
    int update_critical0(CKT_DrawSpan* other);
    // Cut-off lengths (cm, from the support faces) of the top (negative) and
    // bottom (positive) bars at the left and right end, by the drawing
    // parameters' rules for girders or beams, of the outer layer (inner 0)
    // or the inner layers (inner 1). Top lengths are at least
    // md_Min_Neg_Ld_Factor x Ld (Ld of the end's first top bar size and the
    // model beam's material) and rounded up to the round-off step; bottom
    // lengths are rounded down. The list text, the quantities and the
    // elevation drawing all take their cut-offs from here.
    void cal_cutting_position(double& left_neg, double& left_pos, double& right_neg, double& right_pos,
                              int inner = 0) const;
    // The clear lengths of the neighbouring spans left and right (0 without
    // one): the model beam's RC neighbour, else the neighbouring drawn span.
    void inq_neighbour_net_lengths(double& left, double& right) const;
    // Whether bars are cut at the ends: face 0 top, 1 bottom, 2 both; fewer
    // (left, right): an end has fewer bars than the middle in some layer;
    // more: an end has more.
    void inq_rebar_cuting(int face, int fewer[2], int more[2]) const;
    // The span's list text (key=value lines: class, name, floors, section,
    // bars, cut lengths, stirrups, side bars).
    void list_2_string(CString& out) override;

    // ---- planes and outline ------------------------------------------------------
    MKT_ReferencePlane& LCS_get_longitudial(int a, int b) { return mo_LCS_Longitudial[(2 * a + b) & 3]; }
    void LCS_set_longitudial(int a, int b, const MKT_ReferencePlane& plane) {
        mo_LCS_Longitudial[(2 * a + b) & 3] = plane;
    }
    MKT_ReferencePlane& LCS_get_cross(int i) { return mo_LCS_Cross[i < 0 || i > 2 ? 0 : i]; }
    void LCS_set_cross(int i, const MKT_ReferencePlane& plane) {
        if (i >= 0 && i <= 2) mo_LCS_Cross[i] = plane;
    }
    CKT_Nesting2_Span* get_Nesting2() const { return mp_Nesting2.get(); }
    void Nesting2_prepare(const std::vector<MKT_Vector3d>& upper, const std::vector<MKT_Vector3d>& lower);

    // ---- stirrup zones ----
    // The stirrups of the span in the continuous elevation, drawn into its
    // drawing between its working supports S_L and S_R (their faces: the
    // right face of S_L's support below, the left face of S_R's). a and b:
    // the first stirrup's distance from the left and the right face.
    //
    // The end-zone length: the start story's girder or beam parameters'
    // rule for the span's depth and clear length (girder max(2 h, 0.25 Ln),
    // beam 0.25 Ln by default); 0.25 Ln without a start story.
    double cal_stirrup_EndLen() const;
    // The three stirrup zones over the clear length Ln with the first
    // stirrups a and b from the faces and end zones of cal_stirrup_EndLen():
    // cal_stirrup_LMR's counts, zone lengths and positions (its answer). The
    // elevation, the take-off and the span's list text all count with it.
    int cal_stirrup_zones_LMR(double a, double b, double Ln, long counts[3], double lengths[3], double p[4]) const;
    // The layout: 0 three zones; with the design control's wall switch on
    // and exactly one wall under (else on) the span, 2 a wall from the left
    // support (length: its end less the wall offset, from the left face), 3
    // a wall to the right support (its start plus the offset), 4 a wall
    // over the span (length: the clear length).
    long cal_stirrup_type(const CTMP_Support& S_L, const CTMP_Support& S_R, CKT_DrawCtl_Beam* control,
                          double& length) const;
    // Draws the layout cal_stirrup_type gives, in the pass of the drawing's
    // layout (whose working state says where the zone texts go and learns
    // when they found no room). A zone whose stirrup is empty (no bar, no
    // set, spacing 0) and a wall zone that does not lie inside the span are
    // left out (the wall zone: three zones instead) and reported with the
    // span.
    void draw_stirrup(CKT_DrawBeams_Layout& layout, double a, double b, const CTMP_Support& S_L,
                      const CTMP_Support& S_R, CKT_DrawCtl_Beam* control);
    // Three zones (end zones by cal_stirrup_EndLen), shown as one when the
    // three stirrups are equal and the span is short or the parameters ask.
    void draw_stirrup_LMR(CKT_DrawBeams_Layout& layout, double a, double b, const CTMP_Support& S_L,
                          const CTMP_Support& S_R, CKT_DrawCtl_Beam* control);
    // Two zones meeting `length` from the left face.
    void draw_stirrup_LR(CKT_DrawBeams_Layout& layout, double a, double b, const CTMP_Support& S_L,
                         const CTMP_Support& S_R, CKT_DrawCtl_Beam* control, int from_left, double length);
    // One zone over the span with the left stirrup.
    void draw_stirrup_L(CKT_DrawBeams_Layout& layout, double a, double b, const CTMP_Support& S_L,
                        const CTMP_Support& S_R, CKT_DrawCtl_Beam* control);
    // ---- end of stirrup zones ----

    // ---- span checks and rebar rules ----
    // The span's bars and stirrups against the requirements of its rebar
    // record (required top and bottom areas, Av/s per section) and its
    // floor's stirrup spacing limits: main bars (switch main, tolerance
    // tol_main in cm²), stirrup amounts (amount, tol_amount in cm²/cm) and
    // spacings (spacing, tol_spacing in cm). The NG lines, numbered, with a
    // head naming sheet, drawing and span, are appended to report only when
    // there is at least one; answers their number. The stirrup checks need
    // a floor above the span's first related RC beam.
    long validate(CString& report, int main, int amount, int spacing, double tol_main, double tol_amount,
                  double tol_spacing);
    // 1 when the span breaks the rule (an inactive rule: 0); only the deep
    // beam rule writes into report, each line after prefix. A rule class the
    // span does not know is an internal error and not broken.
    int RebarRule_compare(const CRebarRule* rule, const char* prefix, CString& report);
    // Changes the span's bars so that it keeps the rule: 1 when a count
    // changed. The deep beam rule and unknown classes are internal errors;
    // the bar-size rule only says how to mend it.
    int RebarRule_edit(const CRebarRule* rule);
    // Modes 0 and 2: 1 when this span has more somewhere than other: with
    // main, a section's top or bottom bars of more area; with stirrup, a
    // stirrup of more Av/s; with side, side bars of more area. Other modes: 1.
    int is_greater(const CKT_DrawSpan* other, long mode, int main, int stirrup, int side) const;
    // The span before (side 0) or after (side 1) in its own drawing, else null.
    CKT_DrawSpan* get_DrawSpan_in_drawing(int side) const;
    // ---- end of span checks and rebar rules ----

    // ---- text model file ----
    // The span line (name in quotes, model name or "nil", sizes, left
    // support, upper column width), the six rebar lines and the two wall
    // lines; flag adds the explanatory comments. 1.
    int write_data(CVORN_Ctl_CStdioFile& file, int flag);
    // Reads those lines into the span: 1. Throws a text naming the line when
    // a line does not read or a value is out of range (the span unchanged).
    int read_talm(CVORN_Ctl_CStdioFile& file) override;
    // ---- end of text model file ----

private:
    struct Beam_Link {
        CKT_Beam_RC* beam;
        ULONGLONG serial;
    };
    // The beam of a link while it lives, else null.
    static CKT_Beam_RC* live(const Beam_Link& link);
    // The beam of the model name on the start floor, else null.
    CKT_Beam* start_floor_beam() const;

    CString mo_Model_Name = "nil";
    std::vector<Beam_Link> mo_Beam_RCs;
    float md_Width = 66.6f;
    float md_Depth = 88.8f;
    float md_Length_C2C = 88.8f;
    float md_Relative_Height = 0.0f;
    float md_UpColumn_Width_L = 99.9f;
    CVORN_Support mo_Support_LD;
    std::vector<float> mo_Walls_Top;
    std::vector<float> mo_Walls_Btm;
    CVORN_MemberRebar_BeamRC mo_Rebar;
    unsigned char mb_Rebar_End[2] = {0, 0};
    MKT_ReferencePlane mo_LCS_Longitudial[4];
    MKT_ReferencePlane mo_LCS_Cross[3];
    std::unique_ptr<CKT_Nesting2_Span> mp_Nesting2;
    // The related beams as the file read lists them (their order), until
    // the list is set again. Compared, never followed.
    std::vector<CKT_Beam_RC*> mo_Beam_RCs_read;
};
