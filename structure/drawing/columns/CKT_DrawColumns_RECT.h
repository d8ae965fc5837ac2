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
// Binary form, after the base's: width, depth, Av/s 22, Av/s 33 (float32
// each), the three hoops in zone order, the end bars, the side bars.
#include <map>
#include <vector>

#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_RECT_bars.h"
#include "CString.h"
#include "CVORN_Stirrup.h"

class CKT_DrawCtl_Column;
class CMemRebar_Column_RECT;
struct Rect_Section_Picture;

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
    int redesign_tie_confined(int keep, int a, int b, CString* text) override;
    // The section in its table cell (or, outside a table, in a cell of the
    // parameters' row heights): 1.
    int update_drawing() override;
    void update_drawing_stirrup_3Details(CTALM_Entity_Attribute* attribute, double x, double y, CString& text,
                                         long zone, CString* suffix) override;

    // What the last update could not take or draw (no design result, a
    // section of no size, bars no face holds), naming the column line; ""
    // when all went well. Not stored.
    const CString& inq_update_note() const { return mo_Note; }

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

private:
    CKT_DrawCtl_Column* inq_controller() const;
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
    CString mo_Note;
};
