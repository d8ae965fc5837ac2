#pragma once
// The reinforcement of a column or brace: the steel the design requires
// (longitudinal area, cm²; shear steel Av/s of the two local directions,
// cm²/cm), the main bars provided, the hoops of the three zones (beam-column
// joint, confined end zone, middle) and the whole column's envelope of the
// section rebar with the load case that governs the main bars.
//
// The kinds lay the main bars out: a rectangle has bars along its two edges
// (CMemRebar_Column_RECT), a circle bars around it (CMemRebar_Column_CIRC).
// The design that fills the values belongs to the column design; this
// record keeps and reports them.
#include <vector>

#include "CKT_SectionRebar_Column.h"
#include "CRecord.h"
#include "CString.h"
#include "CVORN_ForceID.h"
#include "column_shear.h"
#include "design_archive.h"

class CKT_ForceFile;
class CKT_Frame_Section;
class CKT_Material;
class CKT_Parameter_RC_Column;
class CVORN_ETABS6_Redefinition;

// What the last design from forces worked out beyond the steel itself, for
// its report: the shear of each direction (0: V2 along h, 1: V3 along b),
// the check of the chosen bars against every force, and the hoops of the
// confined length. Stored with the record (files of 2026.12.12.5 on).
struct Column_Design_Checks {
    bool shear = false;            // the shear below was worked out from forces
    bool ductile = false;          // capacity shear from the probable moments
    bool vc_zero = false;          // Vc taken as 0 over the confined length (21.6.5.2)
    double bw[2] = {0, 0}, d[2] = {0, 0};
    Column_Shear_Need need[2];     // the governing force's shear (confined zone)
    CVORN_ForceID id[2];
    double Mpr[2] = {0, 0}, Ve[2] = {0, 0}, Ln = 0.0;
    double av_s_middle[2] = {0, 0};  // shear steel of the middle zone
    bool layout = false;           // the bars were checked against every force
    double ratio = 0.0;            // largest capacity ratio of the bars chosen
    CVORN_ForceID ratio_id;
    double ratio_location = 0.0;   // station of that force, cm
    long first_count = 0;          // bars of the first layout when it failed
    double first_ratio = 0.0;
    CString first_reason;          // why it failed
    bool hoops = false;            // the hoops below were designed
    Column_Hoops hoop;
    double middle_limit = 0.0;     // spacing limit of the middle zone, cm
    bool spiral = false;           // designed as a spiral column, spiral over the whole height
    // Files of layout 2 on:
    double vs_middle[2] = {0, 0};  // the middle zone's largest Vs (kgf), for its spacing limit (11.4.5.3)
    CString tied_reason;           // why a column set to spirals was designed as tied
};

class CMemRebar_Column : public CRecord {
    DECLARE_SERIAL(CMemRebar_Column)

public:
    // The hoop zones.
    enum Zone : int { ZONE_BC = 0, ZONE_CONFINED = 1, ZONE_MIDDLE = 2 };

    CMemRebar_Column() = default;
    ~CMemRebar_Column() override = default;

    // Clears what a design left: required and provided steel, hoops and the
    // envelope.
    virtual void init();
    // The record part and every value below (a record of either shape
    // takes the other's values; the shapes add none).
    void copy(CRecord* other) override;
    // 1 while neither steel is required nor bars are provided.
    virtual int is_empty();
    // Takes the governing values of the section list: with main set the
    // largest main steel area and its case, with shear set the largest shear
    // steel of each direction. Throws a CString when the list is empty or a
    // selected value of it failed the analysis program's check.
    virtual void update_criticals(std::vector<CKT_SectionRebar_Column>& sections, int main, int shear);
    // Arranges the main bars for the required area (the parameters' first bar
    // size) and designs the hoops of the three zones (design_hoops); appends
    // a note, and keeps it as the failure, when the bars do not fit or no
    // allowed hoop serves. An ETABS6 redefinition record is not read here.
    virtual void design_details(CKT_Frame_Section* section, CVORN_ETABS6_Redefinition* redefinition,
                                CKT_Material* material, CKT_Parameter_RC_Column* parameters, int, double cover,
                                CString& note);
    // The hoops for the bars in place: the confined length's (and the
    // joint's) size, legs and spacing that meet Ash and the required Av/s
    // (the parameters' confined-zone size up to ml_Hoop_Size_Increment sizes
    // larger, the preferred spacings of the design settings), and the
    // middle zone's spacing with the same hoops. False with the reason when
    // none serves; the zones then keep the parameters' hoops.
    virtual bool design_hoops(CKT_Frame_Section* section, CKT_Material* material, CKT_Parameter_RC_Column* parameters,
                              double cover, CString& why);
    // The hoop sizes (confined_size and as many larger as the design
    // settings allow), the preferred spacings, hx and the closest spacing
    // of the design settings.
    static void hoop_settings(long confined_size, Column_Hoop_Demand& demand);
    // The legs a face of n bars asks by the tie rule of the design settings
    // (a crosstie at every bar, or every other), the hoop's two included.
    static long least_legs(long n);
    // The record part, then the values above, then (files of 2026.12.12.5
    // on) the block of added values.
    void Serialize(CArchive& ar) override;
    // The main bars as text: "<count><sep>#<bar>"; the rectangle writes its
    // corner bars and the others apart, joined by join ("4-#8+8-#8").
    virtual CString inq_rebars_string(const char* sep, const char* join) const;
    // The area of the main bars provided, cm².
    virtual double inq_rebars_area() const;
    // Av/s of the hoops provided in a zone for direction 0 (V2) or 1 (V3),
    // the legs that carry that shear (cm²/cm);
    // 0 for a zone or direction outside the record.
    double inq_Av_s_used(long zone, long direction) const;
    void set_Av_s_used(long zone, long direction, double value);
    // The shear steel the middle zone needs in direction 0 or 1 (cm²/cm):
    // the middle zone's own from forces when the last design worked the
    // shear out, else the required Av/s. No confinement steel: outside the
    // confined length the hoops carry the shear within the middle zone's
    // spacing limit (column_middle_limit).
    double inq_Av_s_middle_required(long direction) const;
    // The whole column's envelope row for the report.
    void convert_data(CString& out, const std::vector<CKT_ForceFile*>& files) const;

    double md_As_Required = 0.0;
    double md_Av_s_Required[2] = {0.0, 0.0};
    // Bar size id of the main bars (active rebar table).
    long ml_Bar = -1;
    // Bars along the two edges of a rectangle, counting the corners; the
    // circle uses the first as its bar count.
    long ml_Bars_Edge[2] = {0, 0};
    // Hoop texts and spacings (cm) of the three zones.
    CString mo_Stirrup_Text[3];
    double md_Stirrup_Spacing[3] = {0.0, 0.0, 0.0};
    // Envelope of the section rebar over the stations.
    CKT_SectionRebar_Column mo_Extreme;
    // The case that governs the main bars.
    CVORN_ForceID mo_ForceID;
    // The last design's checks and why it failed, if it did.
    Column_Design_Checks mo_Checks;
    CString mo_Failure;

protected:
    // The main bar size from the parameters, no bars yet, the ties; false
    // when there is no section or bar size to arrange bars for.
    bool start_details(CKT_Frame_Section* section, CKT_Parameter_RC_Column* parameters, CString& note);
    // The ties of the three zones as the parameters give them, two legs
    // each way.
    void design_ties(CKT_Parameter_RC_Column* parameters);
    // The demand of the hoops: sizes, spacings, the required Av/s.
    void hoop_demand(CKT_Material* material, CKT_Parameter_RC_Column* parameters, double cover,
                     Column_Hoop_Demand& demand) const;
    // The zones from designed hoops; limit is the middle zone's spacing
    // limit. With spiral (the demand of a spiral column) the middle zone's
    // pitch stays a spiral's (column_middle_spacing_spiral).
    void set_hoops(const Column_Hoops& hoops, double limit, const Column_Hoop_Demand* spiral = nullptr);
    // The zones from designed hoops and the middle zone's spacing.
    void apply_hoops(const Column_Hoops& hoops, double s_middle, double limit);
    // A failure kept and noted.
    void fail_details(const CString& why, CString& note);

private:
    double md_Av_s_Used[3][2] = {{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}};

    // Files of version 2026.12.12.5 and later carry, after the values above,
    // a block of the values added to the record since (design_archive.h).
    static constexpr int32_t kAdded_Layout = 2;
    static bool keeps_added_fields(const CArchive& ar);
    vorn::design_archive::Fields added_fields();
};

class CMemRebar_Column_RECT : public CMemRebar_Column {
    DECLARE_SERIAL(CMemRebar_Column_RECT)

public:
    CMemRebar_Column_RECT() = default;
    ~CMemRebar_Column_RECT() override = default;

    // 2 (n1 + n2) - 4 bars for n1 and n2 along the edges; none below 2 each.
    long inq_bar_count() const;
    CString inq_rebars_string(const char* sep, const char* join) const override;
    double inq_rebars_area() const override;
    void design_details(CKT_Frame_Section* section, CVORN_ETABS6_Redefinition* redefinition, CKT_Material* material,
                        CKT_Parameter_RC_Column* parameters, int, double cover, CString& note) override;
    bool design_hoops(CKT_Frame_Section* section, CKT_Material* material, CKT_Parameter_RC_Column* parameters,
                      double cover, CString& why) override;
};

class CMemRebar_Column_CIRC : public CMemRebar_Column {
    DECLARE_SERIAL(CMemRebar_Column_CIRC)

public:
    CMemRebar_Column_CIRC() = default;
    ~CMemRebar_Column_CIRC() override = default;

    CString inq_rebars_string(const char* sep, const char* join) const override;
    double inq_rebars_area() const override;
    void design_details(CKT_Frame_Section* section, CVORN_ETABS6_Redefinition* redefinition, CKT_Material* material,
                        CKT_Parameter_RC_Column* parameters, int, double cover, CString& note) override;
    bool design_hoops(CKT_Frame_Section* section, CKT_Material* material, CKT_Parameter_RC_Column* parameters,
                      double cover, CString& why) override;
};
