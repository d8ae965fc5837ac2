#pragma once
// The circular drawn column section: diameter, the main bars as bundles in
// order around one ring, the required shear steel of the two local axes and
// the hoops of the three zones ([0] beam-column joint, [1] confined end
// zone, [2] middle zone).
//
// Bundle i stands at angle i 2π / N on the ring (N bundles). The ring lies
// inside the hoop: f = D/2 - clear - (t + 4), t the largest hoop's bar
// diameter, 4 cm cover; a single bar sits at radius f - db/2, the two bars
// of a pair side by side at f' = f - db/2 (angles ± (db/2) / f'), a third
// bar inside them at f' - (db/2) √3.
//
// Binary form, after the base's: diameter, Av/s 2, Av/s 3 (float32 each),
// the three hoops in zone order, the bundle count (int32) and each bundle.
#include <map>
#include <vector>

#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_CIRC_bundle.h"
#include "CString.h"
#include "CVORN_Stirrup.h"

class CKT_DrawCtl_Column;
class CMemRebar_Column_CIRC;
class CVORN_Capacity_Table_CIRC;

class CKT_DrawColumns_CIRC : public CKT_DrawColumns {
    DECLARE_SERIAL(CKT_DrawColumns_CIRC)

public:
    CKT_DrawColumns_CIRC();
    ~CKT_DrawColumns_CIRC() override = default;
    CKT_DrawColumns_CIRC& operator=(const CKT_DrawColumns_CIRC& other);

    // ---- record --------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void copy(CRecord* other) override;
    // The record text of the drawing (class, name, floors, shape, material,
    // radius, bars bundle by bundle, hoops), appended to out.
    void list_2_string(CString& out) override;

    // ---- data ----------------------------------------------------------------
    // Diameter, required area and both Av/s to 0, no bundles, no hoops; the
    // confined length stays.
    void reset_data() override;
    // The base's, then the diameter of the first member's circular section.
    void init_data(CKT_Floor* start, short count, const char* name) override;
    void edit_items(CRecord* from, _EditOption::mode mode, double value, int dims, int confined, int bars, int hoops,
                    int ties) override;
    int is_equal(CKT_DrawColumns* other, int dims, int confined, int bars, int hoops, int ties) override;

    double get_diameter() const { return mf_Diameter; }
    // d >= 0: set, 1; else 0.
    int set_dimension(double d);
    // One token, 0 or more: the diameter, 1; else 0.
    int set_dimension(const char* sep, CString text) override;
    // "CIRC %.0f".
    CString get_dimension() override;
    // "CIR %.0f" when sep holds an x (either case), else sep and "%.0f".
    void get_dimension(const char* sep, CString& out) override;
    double get_dimension_w() override { return mf_Diameter; }
    double get_dimension_h() override { return mf_Diameter; }
    double inq_section_area() override;
    void inq_rebars(std::map<long, long>& out) override;
    void inq_rebars(std::map<long, long>& out, long layer) override;
    long inq_bundle_max_num() override;
    long inq_max_rebar(long* smallest) override;
    long inq_max_stirrup(long* other) override;
    void get_rebar_MS(std::vector<long>& main, std::vector<long>& hoops) override;
    void get_info(const char* sep, double* required, const char* tail, CString& out) override;
    // flags 1: the bars hold more than 0.01 cm²; any other flag shows
    // "NG: %s" with the class name and answers 1.
    int is_ready_rebar(unsigned long flags) override;
    // Hoop multiplicity of the zone; no cross ties.
    void stirrup_inq_num(long zone, long& n, long& nSideTies, long& nEndTies) override;

    // ---- bundles -------------------------------------------------------------
    long inq_bundles() const { return static_cast<long>(mo_Bundles.size()); }
    std::vector<CBundleX_Rebar>& get_bundles() { return mo_Bundles; }
    const std::vector<CBundleX_Rebar>& get_bundles() const { return mo_Bundles; }
    // Null (and "init_1_bundle" reported) outside the list.
    CBundleX_Rebar* get_bundle(long i);
    void get_bundle(long i, std::vector<long>& sizes);
    void init_1_bundle(long i, std::vector<long>& sizes);
    // n bundles of the listed sizes each; init_rebar2 keeps the first
    // bundles and gives only the added ones that content.
    void init_rebar(long n, std::vector<long>& sizes);
    void init_rebar2(long n, std::vector<long>& sizes);
    // n bundles of one bar of size.
    void init_rebar(long n, long size) override;
    CVORN_Stirrup& get_stirrup(long zone) { return mo_Stirrups[zone < 0 || zone > 2 ? 2 : zone]; }
    const CVORN_Stirrup& get_stirrup(long zone) const { return mo_Stirrups[zone < 0 || zone > 2 ? 2 : zone]; }
    float get_Av_s(int which) const { return which == 0 ? mf_Av_s_2 : mf_Av_s_3; }
    void set_Av_s(float av_s_2, float av_s_3) {
        mf_Av_s_2 = av_s_2;
        mf_Av_s_3 = av_s_3;
    }

    // ---- design results ------------------------------------------------------
    // One member's result: its bars when they hold more area, the larger
    // required area and Av/s, each hoop raised to the result's. 1.
    int update_rebar(CMemRebar_Column_CIRC& rebar);
    // From the members' design results when they changed: 1, else 0.
    int update_rebar() override;
    // When the ring cannot hold the bars one by one at the clear distance,
    // lays them into the most bundle positions the ring has and hands the
    // surplus bars out (bundles 0, 2, 4, ..., then 1, 3, 5, ...), at most
    // three bars a bundle. Bars that three a bundle still cannot hold stay
    // as they were and the note names the column. 1 when the bars changed.
    int use_bundles_if_too_close();
    // The bar positions on the ring (see the top of this file).
    void cal_bundle_position(double clear) override;
    // The ring radius f (before the bars' own half diameter).
    double inq_ring_radius(double clear) const;

    // ---- drawing -------------------------------------------------------------
    int update_drawing() override;
    void update_drawing_stirrup_3Details(CTALM_Entity_Attribute* attribute, double x, double y, CString& text,
                                         long zone, CString* suffix) override;
    void create_all_bundles(int mode, std::vector<CBundlePos>& out) override;
    int inq_any_bundle(int mode, CBundlePos& out) override;
    int op_bundle_$copy(CBundlePos& at) override;
    int op_bundle_$delete(CBundlePos& at) override;

    // ---- text records --------------------------------------------------------
    int write_data_STD(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int titles) override;
    int write_data_QOP(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int titles) override;
    int write_data_QOP_ES(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int titles) override;
    // Throw a CString on a record that does not hold the drawing.
    int read_talm_STD(CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields, CKT_Model* building) override;
    int read_talm_QOP(CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields, CKT_Model* building) override;
    int read_talm_QOP_ES(CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields, CKT_Model* building) override;

    // ---- quantities and capacity --------------------------------------------
    // The main-bar records of one storey (appended to out, owned by the
    // caller). below: the drawing of the column below (its bars lap into
    // this storey), or null; c2c, net: the storey's centre-to-centre and
    // clear lengths; beam_depth: the deepest beam at the joint.
    void material_calculate(double fc, double fy, double fys, CVORN_Ctl_Material_Column& settings,
                            CKT_DrawColumns* below, double c2c, double net, double beam_depth,
                            std::vector<CVORN_RebarUse*>& out) override;
    // Hoop sets in one storey.
    long material_cal_stirrup_count(double c2c, double net) override;
    // The capacity table of the section as drawn (owned by the caller), null
    // when the section has no bar ring: a spiral column's (φ 0.75, 0.85 Po)
    // only when spiral_column() holds, else a tied one's.
    CVORN_Capacity_Table_CIRC* PM_Surface_create(double fc, double fy, double cover, long n);
    // A spiral column (ACI 318-11 10.3.6.1, 9.3.2.2): the design settings
    // set circles to spirals and the hoops of the confined and middle zones
    // are a spiral over the whole height: clear pitch 2.5 to 7.5 cm
    // (7.10.4.3) and ρs = 4 Ab / (Dc s) at least 0.45 (Ag/Ach - 1) fc'/fyt
    // (10.9.3), Dc to the spiral's outside (the members' fc' and fyt, the
    // start story's column cover). why, when given, says which and why not.
    bool spiral_column(CString* why = nullptr) const;
    // The hoop check of the drawn circle (柱圖剪力筋核算), as the design:
    // the confined zone's ρs = 4 Ab/(Dc s) against max(0.45 (Ag/Ach − 1),
    // 0.12) fc'/fyt (21.6.4.4(a)) and its two legs' Av/s against the shear
    // on the resultant; the middle zone's Av/s against the design's middle
    // zone and its spacing limit (column_middle_limit with d = 0.8 D; d/4
    // where the design's Vs asks it, in both zones); spiral or tied as
    // spiral_column says. 1 when every check passes; a design that failed
    // fails it with the reason.
    int check_shear(CString& summary, CString& detail) override;
    // What the hoop check (check_shear) asks and what the drawn hoops give,
    // worked out once for the check and the editor's rows: the confined
    // zone's ρs against its least (core false when the circle has no core
    // inside its cover or no fyt), the larger of the two directions' Av/s,
    // and the middle zone's Av/s (the design's middle zone when the members
    // have one, else the confined zone's).
    struct Hoop_Needs {
        bool core = false;
        double dc = 0.0;
        double rho = 0.0, rho_need = 0.0;
        double need_confined = 0.0, need_middle = 0.0;
    };
    Hoop_Needs hoop_needs() const;
    void cal_PM_curve(int which, double fc, double fy, double cover, double unused, long n,
                      std::vector<MKT_Vector2d>* mp, std::vector<MKT_Vector3d>* points) override;

private:
    // The first member's circular section diameter: 1 when it has one.
    int first_member_diameter(double& d) const;
    void copy_circ(const CKT_DrawColumns_CIRC& other);

    float mf_Diameter = 0.0f;
    std::vector<CBundleX_Rebar> mo_Bundles;
    float mf_Av_s_2 = 0.0f;
    float mf_Av_s_3 = 0.0f;
    CVORN_Stirrup mo_Stirrups[3];
};
