#pragma once
// The rectangular drawn column section: width B (x) and depth H (y), the
// main bars in bundles along the two face pairs, the required shear steel
// and the hoops of the three zones.
//
// End bars: the bundles along the width, bundle 0 the left corner and the
// last the right corner, each drawn on the bottom and the top face. Side
// bars: the bundles along the depth; their first and last repeat the
// corners and are not drawn, the others are drawn on the left and the right
// face. Each list holds at least two bundles once it holds bars; the
// section carries 2 nEnd + 2 nSide - 4 bundles.
//
// Hoops: [0] the beam-column joint, [1] the confined (end) zone, [2] the
// middle zone.
//
// Required shear steel: "Av/s 22" along the drawn width B (carried by the
// legs ∥ B), "Av/s 33" along the drawn depth H. A member's V2 runs along its
// section's depth D, V3 along its width (Column_Axes).
//
// Binary form, after the base's: width, depth, Av/s 22, Av/s 33 (float32
// each), the three hoops in zone order, the end bars, the side bars.
#include <map>
#include <vector>

#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_RECT_bars.h"
#include "CKT_Rebar_Tie.h"
#include "CMatrix.h"
#include "CString.h"
#include "CVORN_Stirrup.h"

class CKT_DrawCtl_Column;
class CMemRebar_Column_RECT;
class CVORN_Capacity_Table_RECT;
struct Column_Bar;
struct Rect_Section_Picture;

// A bar of the section exchange text: size id and place (cm) from the
// section centre.
struct CRebarPt {
    long ml_Size = 0;
    float mf_X = 0.0f;
    float mf_Y = 0.0f;
};

class CKT_DrawColumns_RECT : public CKT_DrawColumns {
    DECLARE_SERIAL(CKT_DrawColumns_RECT)

public:
    CKT_DrawColumns_RECT();
    ~CKT_DrawColumns_RECT() override = default;
    CKT_DrawColumns_RECT& operator=(const CKT_DrawColumns_RECT& other);

    // ---- record --------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    // The base's copy, then sizes, both bundle lists, both Av/s and hoops.
    void copy(CRecord* other) override;
    // Appends the section exchange block ("class=CVORN_MemberBlock_Column;"
    // ...): name, floors, material, size, bars with their places, hoop
    // texts, the hoops for QM and the cross ties.
    void list_2_string(CString& out) override;

    // ---- data ----------------------------------------------------------------
    // Clears both bundle lists, the sizes, the required area, both Av/s
    // and the hoops.
    void reset_data() override;
    // The base's, then width and depth from the first member's rectangular
    // section (exchanged when the member draws its section turned), set
    // only when both are 0 or more.
    void init_data(CKT_Floor* start, short count, const char* name) override;
    // dims: width and depth; confined: the confined length; bars: both lists
    // (CEdge_Rebar::edit_items with ties and value); hoops: each zone's
    // update_critical3 with mode. From another rectangular drawing only.
    void edit_items(CRecord* from, _EditOption::mode mode, double value, int dims, int confined, int bars, int hoops,
                    int ties) override;
    // 0 unless other is rectangular and, as chosen, the sizes within 0.5 cm,
    // the confined lengths within 0.5 cm, the same bars, the same hoops, the
    // same tie counts; else 1.
    int is_equal(CKT_DrawColumns* other, int dims, int confined, int bars, int hoops, int ties) override;

    double get_dimension_w() override { return mf_Width; }
    double get_dimension_h() override { return mf_Depth; }
    double inq_section_area() override;
    // flags 1: 1 when the bars hold more than 0.01 cm²; any other flag
    // shows "NG: %s" with the class name and answers 1.
    int is_ready_rebar(unsigned long flags) override;
    // "RECT %.0fx%.0f".
    CString get_dimension() override;
    // "%.0f<sep>%.0f".
    void get_dimension(const char* sep, CString& out) override;
    // Both sizes when both are 0 or more: 1; else 0.
    int set_dimension(double w, double h);
    // Two tokens of text split at any of delimiters, both 0 or more: 1.
    int set_dimension(const char* delimiters, CString text) override;
    // The base's info line, then the three hoop texts when the joint hoop
    // is not empty.
    void get_info(const char* sep, double* required, const char* tail, CString& out) override;
    // Empties both lists, then the distinct main bar sizes of the bundles
    // (end bars first) and the size of each hoop that is not empty.
    void get_rebar_MS(std::vector<long>& main, std::vector<long>& hoops) override;
    void inq_rebars(std::map<long, long>& out) override;
    void inq_rebars(std::map<long, long>& out, long layer) override;
    long inq_max_rebar(long* smallest) override;
    long inq_max_stirrup(long* other) override;
    long inq_bundle_max_num() override;
    // n the zone's hoop multiplicity; n times the side bars' and the end
    // bars' tie counts.
    void stirrup_inq_num(long zone, long& n, long& nSideTies, long& nEndTies) override;
    // The zone hoop's Av/s plus one bar of its size per marked inner bundle
    // of the end bars (endBars non-zero) or side bars, over its spacing.
    double inq_Av_s(long zone, long endBars);
    // The shear steel of the drawing, provided against asked, by the values
    // it keeps per drawn face (face 0 the first Av/s value, along the drawn
    // width, carried with the ties of the side bars; face 1 the second, along
    // the drawn depth, with the ties of the end bars) and zone (0 confined,
    // 1 middle): the confined zone asks the drawing's Av/s, the middle zone
    // the members' middle-zone need (their design's, else the drawing's
    // Av/s). The shear check and the rebar editor pair them here alone.
    // confined[face] is what the confined zone's hoops must reach: the
    // larger of its Av/s and the confinement steel Ash/s of (21-4) and
    // (21-5) across that face's hoop (the shear check's Ash).
    struct Shear_Steel {
        double have[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
        double need[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
        double confined[2] = {0.0, 0.0};
        // Whether the members have a design (the middle need is its).
        bool designed = false;
    };
    Shear_Steel shear_steel();
    // The face (of Shear_Steel) whose values carry a design plane's shear
    // (0: V2, 1: V3), as the first member's section stands in the drawing.
    int face_of_plane(int plane) const;
    // The hoop legs' spacing across the section (hx, ACI 318-11 21.6.4.2):
    // along each face the largest centre distance between bars a hoop
    // corner or a cross tie holds (face 0 the end bars along the width, 1 the
    // side bars along the depth), against the design parameters' "4.1 繫筋最大
    // 心距" (the limit the ties are laid to). The one text the editor's row
    // and the sheet check show ("寬向 20.3, 深向 40.7 > 35 ...NG"); ok false
    // when a face is beyond the limit.
    CString hx_check(bool& ok);

    // ---- bars ----------------------------------------------------------------
    // total bars of size on the faces: nEnd along the width and nSide along
    // the depth (corners counted in both). Throws "NG: 總根數不足, ..." when
    // total is below 2 nEnd + 2 nSide - 4; above it the counts are chosen
    // again for the section (cover: to the hoops' outside). Crowded faces
    // take bundles; the cross ties are laid. Throws a text naming the
    // column line when no face layout holds the bars. The bars stay as they
    // were when it throws.
    void init_rebar(long total, long nEnd, long nSide, long size, double cover);
    void init_rebar(long total, long size, double cover);
    // The base's form: total bars of size with the start story's cover.
    void init_rebar(long total, long size) override;
    // Takes in one member's design result (the larger of each value); axis
    // non-zero: the member's section is turned.
    void update_rebar(long axis, CMemRebar_Column_RECT& rebar);
    // From the members' design results when they changed: 1, else 0.
    int update_rebar() override;
    // Recomputes the hoops of the confined and middle zones from the bars
    // drawn and the members' shear by the design's rules
    // (column_design_zones_RECT): the confined zone's hoop and spacing and
    // the ties at the legs it needs; the middle zone's spacing where it falls
    // short or exceeds its limit (legal, 2.9.2) or where a larger one serves
    // (maximum, 2.9.3); the joint's hoops as the confined zone's with keep
    // (2.9.1). 1 with what changed in text; 0 with the reason ("NG: ...")
    // when nothing could be recomputed or the hoops drawn still fall short.
    int redesign_tie_confined(int keep, int legal, int maximum, CString* text) override;
    // The section in its table cell (or, outside a table, in a cell of the
    // parameters' row heights): 1.
    int update_drawing() override;
    void update_drawing_stirrup_3Details(CTALM_Entity_Attribute* attribute, double x, double y, CString& text,
                                         long zone, CString* suffix) override;

    // The lists, sizes, shear steel and hoops.
    CEdge_Rebar& get_end_bars() { return mo_End; }
    CEdge_Rebar& get_side_bars() { return mo_Side; }
    const CEdge_Rebar& get_end_bars() const { return mo_End; }
    const CEdge_Rebar& get_side_bars() const { return mo_Side; }
    CVORN_Stirrup& get_stirrup(long zone) { return mo_Stirrups[zone < 0 || zone > 2 ? 2 : zone]; }
    float get_Av_s(int which) const { return which == 0 ? mf_Av_s_22 : mf_Av_s_33; }
    void set_Av_s(float av_s_22, float av_s_33) {
        mf_Av_s_22 = av_s_22;
        mf_Av_s_33 = av_s_33;
    }

    // The core lengths of the two face pairs (between the corner bar
    // centres): B or H less twice (cover + hoop diameter + bar diameter / 2).
    static double face_length(double size, double cover, double hoop_diameter, double bar_diameter);
    // Re-lays bundles and ties of both lists for the section (see
    // column_face_layout): crowded faces take bundles, then the ties; least
    // ties per pair from the design (legs less the hoop's two). 0 with the
    // text when a face cannot hold its bars.
    int layout_bars(double cover, long least_end_ties, long least_side_ties, CString* why);

    // ---- section exchange text ----
    // The drawn bundles as bar points relative to the section centre,
    // numbered counterclockwise from the bottom-left corner: the bottom row
    // left to right, the right column bottom up, the top row right to left,
    // the left column top down; and the cross ties as pairs of those
    // numbers, every second one written reversed. Both lists are emptied
    // first.
    void inq_bundle_coordination(std::vector<std::vector<CRebarPt>>& bundles, std::vector<CKT_Rebar_Tie>& ties);
    // Appends the hoops as placed rectangles for the sibling program QM:
    // the outer hoop, then an inner hoop per pair of bundles marked 2.
    void export_hoops_2_QM(CString& text);

    // ---- bundle editing, crowded bars, confinement check and P-M curve ----
    // The drawing's place as format's two texts: in a column table its row's
    // floor group and its column line; else its start story and name; else
    // "? FL ? Line".
    static CString name_location(CKT_DrawColumns& drawing, const char* format);
    // Addresses (CBundlePos kind 3): faces 0 bottom and 2 top address the end
    // bars, 1 left and 3 right the side bars; the index is the bundle's in
    // that list. A copy of the first end-bar bundle (empty without one) and
    // of the addressed one (empty for an address not ready or not a face).
    CBundle_Rebar inq_rebar_1_corner();
    CBundle_Rebar inq_rebar(const CBundlePos& at);
    // Both lists' first and last bundles become the corner (a list of none
    // gets two, of one gets one more).
    void set_rebar_corner(const CBundle_Rebar& corner);
    // The addressed bundle takes bundle's bars and keeps its cross tie; or
    // takes the tie mark (1 tied, 0 not) and both lists' ties are laid again
    // within limit (cm).
    void set_rebar_inner(const CBundlePos& at, const CBundle_Rebar& bundle);
    void set_rebar_inner(const CBundlePos& at, int tied, long limit);
    // Every inner bundle of the end (side) bars takes bundle's bars, each
    // keeping its cross tie; nothing for fewer than three bundles.
    void set_rebar_inner_end(const CBundlePos& at, const CBundle_Rebar& bundle);
    void set_rebar_inner_side(const CBundlePos& at, const CBundle_Rebar& bundle);
    // A copy of the addressed bundle before it / the bundle removed, then the
    // ties of its list laid again (design control's tie spacing): 1; 0 for
    // an address not ready (copy: nor a face).
    int op_bundle_$copy(CBundlePos& at) override;
    int op_bundle_$delete(CBundlePos& at) override;
    // The bundles per end face and per side face (CEdge_Rebar::
    // set_bundle_count of both lists) when either count is 2 or more: 1 when
    // both took it (else 0 and nothing changed).
    // Each face keeps its count of cross ties, spread over its new inner
    // bundles; where a face has fewer inner bundles than ties, note (when
    // given) says which face lost how many, else it is emptied.
    int op_bundle_$EndNum_SideNum(long nEnd, long nSide, CString* note = nullptr);
    // The first inner side bundle, else the first inner end bundle (all: the
    // side list's first), with its centre: 1; 0 and kind 0 when none.
    int inq_any_bundle(int all, CBundlePos& out) override;
    // One address per drawn bundle (the end bars' corners only with all):
    // end bars top then bottom, then side bars left then right, each with
    // its centre in world coordinates.
    void create_all_bundles(int all, std::vector<CBundlePos>& out) override;
    // The centre where the section picture draws the addressed bundle's
    // first bar, in world coordinates (also into at).
    MKT_Vector3d inq_bundle_center(CBundlePos& at);

    // Faces holding more single bars than the clear spacing allows give
    // their surplus to bundles of two or three (the design control's most
    // bars in a corner and in another bundle): the corners first, then
    // inner bundles from both ends of a face toward its middle, then the
    // other face pair; the bar area stays. A face whose surplus does not go
    // keeps its bars and is reported, naming the column; so are bars of
    // more than one size (nothing changes). 1 when a face was regrouped.
    int use_bundles_if_too_close();
    // The single bars a face holds between corner bars clear apart (cm) with
    // the least clear distance between them; at least the two corners.
    static long allowed_bundles(double clear, double db);

    // The confinement demands per unit spacing (cm²/cm), ACI 318-11 (21-4)
    // and (21-5), 土木401-100 (15-3) and (15-4): Ash = 0.3 hc fc'/fyh (Ag/Ach
    // - 1) and 0.09 hc fc'/fyh, "//y" with hc across the width, "//x" across
    // the depth (hc = bc = B or H - 2 cover, to the outside of the hoops as
    // Ach and the design).
    void shear_cal_15_3(double& a3y, double& a4y, double& a3x, double& a4x);
    // The confined zone in both directions against the larger of those
    // demands and the analysis Av/s; the middle zone against the middle
    // zone's shear Av/s of the members' designs (the drawing's Av/s without
    // one) and the spacing limit (column_middle_limit), no confinement
    // steel; a member whose design failed fails the drawing with its
    // reason. The report texts appended (summary lines, detail); 1 when
    // every zone provides at least its demand, else 0.
    int check_shear(CString& summary, CString& detail) override;
    // The capacity table of the section as drawn (the caller's): bar
    // centres on the rectangle B - g by H - g, g = 2 (largest hoop diameter
    // + cover + largest bar diameter / 2), each bundle's area at its centre;
    // points neutral-axis depths for each compression direction of angles
    // (radians from the width axis). The capacity control's precisions are
    // handed on.
    CVORN_Capacity_Table_RECT* PM_Surface_create(double fc, double fy, double cover, long points,
                                                 const std::vector<double>& angles);
    // The same on a b x h section (a member's), the end bars along h when
    // turned (the drawing stands for the section turned).
    CVORN_Capacity_Table_RECT* PM_Surface_create(double b, double h, double fc, double fy, double cover, long points,
                                                 const std::vector<double>& angles, int turned);
    // The P-M curve at angle (compression direction, radians from the width
    // axis; 0 bends about the depth axis): curve 0 nominal, other design (φ)
    // strengths; points as (Mx, My, P) kgf-cm and kgf, compression positive,
    // from pure compression (capped at 0.80 Po) to pure tension; pm as
    // (resultant moment, P). Either may be null.
    void cal_PM_curve(int curve, double fc, double fy, double cover, double angle, long points,
                      std::vector<MKT_Vector2d>* pm, std::vector<MKT_Vector3d>* points3d) override;
    // The bars of a b x h section for a capacity table: the end bars along
    // b (along h when turned), the side bars' inner bundles along the other
    // faces, on a bar-centre rectangle g inside the section.
    static std::vector<Column_Bar> capacity_bars(double b, double h, double g, const CEdge_Rebar& end,
                                                 const CEdge_Rebar& side, int turned);
    // ---- quantities ----
    // The rebar use of one storey for the take-off: main bars (by the splice
    // type of settings, lapping with or anchoring past the bars of the
    // drawing of the column below, lower), hoops, cross ties and inner hoops
    // with the storey's hoop count. Appends to uses (the caller owns the
    // records). storey: centre-to-centre length, clear: net length, beam:
    // depth of the deepest beam at the column's bottom joint (cm). A storey
    // that is not a positive length adds nothing.
    void material_calculate(double fc, double fy, double fyh, CVORN_Ctl_Material_Column& settings,
                            CKT_DrawColumns* lower, double storey, double clear, double beam,
                            std::vector<CVORN_RebarUse*>& uses) override;
    // Hoop sets in one storey: the joint zone (storey - clear), the two
    // confined zones of the confined length and the middle zone, each zone
    // times its hoop multiplicity; an empty zone counts none.
    long material_cal_stirrup_count(double storey, double clear) override;

    // ---- text records ----
    // The column table records: 0 STD keeps everything, 1 QOP and 2 QOP_ES
    // one line of totals and counts (bundles rebuilt on reading). names: the
    // table's floor-group labels by row; header: the column heads first, as
    // comments. Readers take the tokens of the record's first line; they
    // throw a text and leave the drawing as it was when a line does not read.
    int write_data_STD(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int header) override;
    int write_data_QOP(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int header) override;
    int write_data_QOP_ES(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int header) override;
    int read_talm_STD(CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields, CKT_Model* building) override;
    int read_talm_QOP(CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields, CKT_Model* building) override;
    int read_talm_QOP_ES(CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields, CKT_Model* building) override;

private:
    // ---- confinement check: inputs ----
    // B, H; the start story's column cover (else the building's first
    // story's, else 4 cm); fc' and fyh of the first member's material, else
    // the story's concrete and stirrup steel; the confined hoop's diameter.
    struct Shear_Inputs {
        double B = 0.0, H = 0.0, cover = 4.0, fc = 280.0, fyh = 2800.0, db = 0.0;
    };
    Shear_Inputs shear_inputs();
    static void shear_cal_15_3(const Shear_Inputs& in, double& a3y, double& a4y, double& a3x, double& a4x);
    // Raises the drawing's Av/s of each axis (av_22, av_33) to a design's
    // Av/s of each design direction (0: V2, 1: V3), the member's section
    // turned by axis as the drawing stands for it.
    static void raise_Av_s(long axis, const double by_plane[2], float& av_22, float& av_33);

    // ---- bundle editing: helpers ----
    struct Bundle_Frame {
        double cx = 0.0, cy = 0.0, bx = 0.0, by = 0.0, inset = 0.0, x0 = 0.0, y0 = 0.0;
        CMatrix transform;
    };
    Bundle_Frame bundle_frame();
    MKT_Vector3d bundle_point(const Bundle_Frame& frame, long face, long index) const;
    CEdge_Rebar* edge_of(const CBundlePos& at);
    CBundle_Rebar* bundle_of(const CBundlePos& at);
    static long tie_limit();
    void set_tie_phase3(CEdge_Rebar& edge, long limit);

    // The first member's rectangular section (width, depth, turned
    // exchanged): 1 when it has one.
    int first_member_size(double& w, double& h) const;
    double start_cover() const;
    void fill_picture(Rect_Section_Picture& picture) const;
    void copy_rect(const CKT_DrawColumns_RECT& other);
    CString line_name() const;

    float mf_Width = 0.0f;
    float mf_Depth = 0.0f;
    CEdge_Rebar mo_End;
    CEdge_Rebar mo_Side;
    float mf_Av_s_22 = 0.0f;
    float mf_Av_s_33 = 0.0f;
    CVORN_Stirrup mo_Stirrups[3];
};
