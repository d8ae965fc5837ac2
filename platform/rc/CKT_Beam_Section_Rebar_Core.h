#pragma once
// The bars provided at one section of a beam (left, middle or right): a top
// and a bottom bar group and the stirrups, with the steel areas the bars
// carry and the transverse steel the design asked for.
//
// A bar group is a bar size (an id of the active rebar table, -1 none) and
// the bar counts of up to five layers, the outer layer first; an inner layer
// may hold bars of a size of its own (an inner layer of smaller bars), else
// its bars are the group's size. Its texts: a layer "4-#8"; the summary
// joins the layers ("4-#8,2-#6").
//
// Stored form: int32 version; per group int32 size and five int32 counts
// (version 2: then five int32 layer sizes, -1 the group's); the stirrup;
// the areas top and bottom, the required Av/s, At/s and Avtt/s as doubles.
// A core whose layers all hold the group's size is written in version 1,
// the form files written before layer sizes hold; both versions read.
#include "CString.h"
#include "CVORN_Stirrup.h"

class CArchive;

struct CKT_Beam_Rebar_Group {
    static constexpr int kLayers = 5;

    // Alike: the group's size, the counts and each layer's size.
    bool operator==(const CKT_Beam_Rebar_Group& o) const;

    long inq_count() const;
    // The sum over the layers of bars × the layer's bar area, cm²: the one
    // area of a face at a place every user takes.
    double inq_area() const;
    // Puts n bars in the outer layer (the others emptied, the layers' own
    // sizes dropped).
    void set_count(long n);
    // The size of layer k: its own where it has one, else the group's (-1
    // for a layer outside 0 .. kLayers - 1).
    long size_of(int k) const;
    // Gives layer k the size (layer 0 sets the group's size; an inner layer
    // of the group's size keeps none of its own).
    void set_size_of(int k, long size);
    // The layers with bars hold more than one size.
    bool has_layer_sizes() const;
    // Every layer takes the group's size again.
    void clear_layer_sizes();

    long ml_Size = -1;
    long ml_Num[kLayers] = {0, 0, 0, 0, 0};
    // Inner layers' own sizes, -1 where a layer holds the group's size
    // (entry 0 unused: the outer layer's size is ml_Size).
    long ml_Size_Layer[kLayers] = {-1, -1, -1, -1, -1};
};

class CKT_Beam_Section_Rebar_Core {
public:
    enum Group : int { TOP = 0, BOTTOM = 1, STIRRUP = 2 };

    CKT_Beam_Section_Rebar_Core() = default;
    CKT_Beam_Section_Rebar_Core(const CKT_Beam_Section_Rebar_Core&) = default;
    CKT_Beam_Section_Rebar_Core& operator=(const CKT_Beam_Section_Rebar_Core&) = default;
    virtual ~CKT_Beam_Section_Rebar_Core() = default;

    virtual void reset();
    virtual void Serialize(CArchive& ar);

    // Bar counts from required areas, through the active design control's
    // cal_rebar_count (round up past its threshold) and no fewer than its
    // least outer-layer count (also for an area of 0); a size the rebar
    // table does not hold gives no bars. The core keeps Ast and Asb as the
    // areas it asks for (md_As_Top / md_As_Bot), whatever the bars carry.
    void cal_longitude_num(long size_top, double Ast, long size_bottom, double Asb);
    // Spreads the bars of group 0 (top) or 1 (bottom) over layers of at most
    // per_layer bars, outer layer first; 0 when per_layer is below 1 or the
    // bars need more than five layers (nothing changes then).
    int cal_longitude_rebar_multi_layerTB(int group, long per_layer);
    // Raises the top bars to at least the bottom bars (count and size); the
    // areas asked for stay.
    void cal_longitude_Top_GE_Btm();
    // Makes n consecutive cores from first equal to their largest: what 0
    // bars (each of top and bottom: the group with the most area) or 1
    // stirrups (the most steel per cm).
    static void set_equal_max(int what, int n, CKT_Beam_Section_Rebar_Core* first);
    // Raises group 0 top, 1 bottom or 2 stirrups of this core to at least the
    // other core's.
    void update_critical1(int group, const CKT_Beam_Section_Rebar_Core& other);
    // Makes the group of both cores alike: both take the larger.
    void update_critical2(int group, CKT_Beam_Section_Rebar_Core& other);
    // The story's bar count limits: least and most top bars, least and most
    // bottom bars; 0 sets no limit. Counts go to the outer layer; the areas
    // asked for stay.
    void Beam_Limit_Longitude_Rebar_adjust(long top_least, long top_most, long bottom_least, long bottom_most);
    // The stirrup of bar size with the spacing s rounded down to a whole cm
    // (at least 1 cm); end_spacing, when given, is a further limit. When the
    // spacing would be below 10 cm with one hoop, hoops are added (each
    // doubles the area) up to the design control's stirrup count limit.
    // hoops_least is the least hoop count. 0 when s is not positive or the
    // size unknown (the stirrup then stays as it was).
    int cal_stirrup_from_distance(long size, int flag, double s, const double* end_spacing, long hoops_least);
    void change_stirrup(long size, long hoops);
    // Areas of group 0 or 1, or both into top and bottom; also kept in the
    // core's carried areas.
    double cal_area(int group);
    void cal_area(double& top, double& bottom);
    // Centroids of the top bars from the top face, of the bottom bars from
    // the bottom face: cover (to the stirrup) + stirrup + half a bar for the
    // outer layer, each inner layer a bar plus 2.5 cm further (own sizes: half
    // of each bar, weighed by area); offsets add to the covers. A group
    // without bars answers its outer layer's centre.
    void cal_rebar_center(double h, double cover_top, double cover_bottom, double& c_top, double& c_bottom,
                          double offset_top = 0.0, double offset_bottom = 0.0) const;
    // The distance of layer k of group 0 (top, from the top face) or 1
    // (bottom, from the bottom face) from its face, by the rule above.
    double layer_centre(int group, int k, double cover) const;
    // 1 when the groups (what 0: bars; 1: bars and stirrups) are alike.
    int is_equal(const CKT_Beam_Section_Rebar_Core& other, int what) const;
    // The layers of the top (to top) and bottom (to bottom) bars, one text
    // per layer, joined by separator, each after prefix; flag 1 adds the
    // area " (As=%.2lf)". The reference core is kept for callers that
    // compare; the text does not depend on it.
    void inq_text_rebar_more(const char* separator, const char* prefix, int flag, CString* top, CString* bottom,
                             const CKT_Beam_Section_Rebar_Core* reference) const;
    CString inq_text_rebar_summary(int group, const char* separator, const char* dash) const;

    CKT_Beam_Rebar_Group mo_Group[2];
    CVORN_Stirrup mo_Stirrup;
    double md_As_Top = 0.0;
    double md_As_Bot = 0.0;
    double md_Av_s = 0.0;
    double md_At_s = 0.0;
    double md_Avtt_s = 0.0;
};
