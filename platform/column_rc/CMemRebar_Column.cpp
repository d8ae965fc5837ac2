/*
 * Holds the designed reinforcement of one column: it takes the governing steel from the column's
 * sections, chooses main bars and hoops for it, and stores or loads the result. update_criticals
 * comes before the design, since the required values it stores decide the bar count in
 * design_details and the shear demand in design_hoops. design_details clears the old bars through
 * start_details, sets ml_Bars_Edge and then calls design_hoops, which reads them. Checks and the
 * reason of a failure gather in mo_Checks and mo_Failure, which the archive carries in a versioned
 * block at its end.
 */
#include "CMemRebar_Column.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "CArchive.h"
#include "CKT_Database_Channel.h"
#include "CKT_Frame_Section.h"
#include "CKT_Material.h"
#include "CKT_Parameter_RC_Column.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Version.h"
#include "column_axes.h"
#include "design_archive.h"

// The schema number stays 0 for all three classes; which fields an archive holds is told by the
// file version and the layout number of the added block instead.
IMPLEMENT_SERIAL(CMemRebar_Column, CRecord, 0)
IMPLEMENT_SERIAL(CMemRebar_Column_RECT, CMemRebar_Column, 0)
IMPLEMENT_SERIAL(CMemRebar_Column_CIRC, CMemRebar_Column, 0)

void CMemRebar_Column::copy(CRecord* other) {
    auto* from = dynamic_cast<CMemRebar_Column*>(other);
    // A null pointer, a record of another kind or the record itself leaves everything as it was,
    // the CRecord part included.
    if (!from || from == this) return;
    CRecord::copy(other);
    md_As_Required = from->md_As_Required;
    std::copy(std::begin(from->md_Av_s_Required), std::end(from->md_Av_s_Required), md_Av_s_Required);
    ml_Bar = from->ml_Bar;
    std::copy(std::begin(from->ml_Bars_Edge), std::end(from->ml_Bars_Edge), ml_Bars_Edge);
    std::copy(std::begin(from->mo_Stirrup_Text), std::end(from->mo_Stirrup_Text), mo_Stirrup_Text);
    std::copy(std::begin(from->md_Stirrup_Spacing), std::end(from->md_Stirrup_Spacing), md_Stirrup_Spacing);
    mo_Extreme = from->mo_Extreme;
    mo_ForceID = from->mo_ForceID;
    mo_Checks = from->mo_Checks;
    mo_Failure = from->mo_Failure;
    // The three zones of two directions lie in one run of six doubles, so a single copy from the
    // first element covers the table. The 6 must follow if a zone or direction is added.
    std::copy(&from->md_Av_s_Used[0][0], &from->md_Av_s_Used[0][0] + 6, &md_Av_s_Used[0][0]);
}

void CMemRebar_Column::init() {
    md_As_Required = 0.0;
    md_Av_s_Required[0] = md_Av_s_Required[1] = 0.0;
    // -1 stands for no bar size chosen, the same value start_details uses when it gets no
    // parameters.
    ml_Bar = -1;
    ml_Bars_Edge[0] = ml_Bars_Edge[1] = 0;
    for (int z = 0; z < 3; ++z) {
        mo_Stirrup_Text[z].Empty();
        md_Stirrup_Spacing[z] = 0.0;
        md_Av_s_Used[z][0] = md_Av_s_Used[z][1] = 0.0;
    }
    mo_Extreme.init();
    mo_ForceID = CVORN_ForceID();
    mo_Checks = Column_Design_Checks();
    mo_Failure.Empty();
}

CString CMemRebar_Column::inq_rebars_string(const char*, const char*) const { return CString(); }

double CMemRebar_Column::inq_rebars_area() const { return 0.0; }

double CMemRebar_Column::inq_Av_s_used(long zone, long direction) const {
    // An index out of range reads as 0 here and is ignored by the setter below, so callers get no
    // sign of a wrong zone or direction.
    if (zone < 0 || zone > 2 || direction < 0 || direction > 1) return 0.0;
    return md_Av_s_Used[zone][direction];
}

void CMemRebar_Column::set_Av_s_used(long zone, long direction, double value) {
    if (zone < 0 || zone > 2 || direction < 0 || direction > 1) return;
    md_Av_s_Used[zone][direction] = value;
}

void CMemRebar_Column::convert_data(CString& out, const std::vector<CKT_ForceFile*>& files) const {
    mo_Extreme.convert_data(out, "", files);
}

long CMemRebar_Column_RECT::inq_bar_count() const {
    if (ml_Bars_Edge[0] < 2 || ml_Bars_Edge[1] < 2) return 0;
    // Each corner bar belongs to two faces and would be counted twice, hence the 4 taken off: 4
    // bars along one face and 3 along the other make 2 * 7 - 4 = 10. A face with fewer than 2 bars
    // has no corners, so the arrangement counts as none.
    return 2 * (ml_Bars_Edge[0] + ml_Bars_Edge[1]) - 4;
}

CString CMemRebar_Column_RECT::inq_rebars_string(const char* sep, const char* join) const {
    const long count = inq_bar_count();
    if (count == 0) return CString();
    const CString bar = REBAR_NAME(ml_Bar);
    CString text;
    // The four corner bars are written first and the rest as a second group: 10 bars give "4" and
    // "6", each with the bar name, parted by join. With exactly 4 bars the second group is left
    // out.
    text.Format("4%s%s", sep, bar.GetString());
    if (count > 4) text.AppendFormat("%s%ld%s%s", join, count - 4, sep, bar.GetString());
    return text;
}

double CMemRebar_Column_RECT::inq_rebars_area() const { return inq_bar_count() * REBAR_AREA(ml_Bar); }

CString CMemRebar_Column_CIRC::inq_rebars_string(const char* sep, const char*) const {
    if (ml_Bars_Edge[0] <= 0) return CString();
    CString text;
    text.Format("%ld%s%s", ml_Bars_Edge[0], sep, REBAR_NAME(ml_Bar).GetString());
    return text;
}

double CMemRebar_Column_CIRC::inq_rebars_area() const {
    return ml_Bars_Edge[0] > 0 ? ml_Bars_Edge[0] * REBAR_AREA(ml_Bar) : 0.0;
}

// A column counts as empty only when it has neither required steel nor placed bars, so one whose
// bars could not be arranged still shows as filled while it needs steel.
int CMemRebar_Column::is_empty() { return md_As_Required <= 0.0 && inq_rebars_area() <= 0.0 ? 1 : 0; }

// Finds for each chosen item the section with the largest value and copies value and case into
// mo_Extreme. An item switched off by main or shear keeps its former result. Items are stored one
// after the other, so when a shear check throws, the longitudinal result of the same call is
// already in place.
void CMemRebar_Column::update_criticals(std::vector<CKT_SectionRebar_Column>& sections, int main, int shear) {
    if (sections.empty()) throw CString("NG: 無斷面配筋資料");
    for (int item = 0; item < 3; ++item) {
        const bool selected = item == CKT_SectionRebar_Column::ITEM_LONGITUDINAL ? main : shear;
        if (!selected) continue;
        CKT_SectionRebar_Column* best = nullptr;
        for (CKT_SectionRebar_Column& s : sections) {
            // The check comes before the comparison and covers every section, so one failed
            // section stops the item even when another section has the larger value.
            if (s.ml_Check[item] == -1)
                throw CString(item == CKT_SectionRebar_Column::ITEM_LONGITUDINAL ? "NG: 分析程式主筋量NG"
                                                                                 : "NG: 分析程式剪力筋量NG");
            // Ties keep the earlier section.
            if (!best || s.value(item) > best->value(item)) best = &s;
        }
        CKT_SectionRebar_Column& b = *best;
        mo_Extreme.value(item) = b.value(item);
        mo_Extreme.mo_ID[item] = b.mo_ID[item];
        if (item == CKT_SectionRebar_Column::ITEM_LONGITUDINAL) {
            md_As_Required = b.value(item);
            mo_ForceID = b.mo_ID[item];
        } else {
            // Items 1 and 2 are the shear directions and go to indexes 0 and 1. Their cases are
            // kept in mo_Extreme alone, since mo_ForceID belongs to the longitudinal steel.
            md_Av_s_Required[item - 1] = b.value(item);
        }
    }
}

void CMemRebar_Column::design_details(CKT_Frame_Section*, CVORN_ETABS6_Redefinition*, CKT_Material*,
                                      CKT_Parameter_RC_Column* parameters, int, double, CString&) {
    design_ties(parameters);
}

bool CMemRebar_Column::design_hoops(CKT_Frame_Section*, CKT_Material*, CKT_Parameter_RC_Column*, double,
                                    CString& why) {
    why = "NG: 僅矩形及圓形斷面可配置箍筋";
    return false;
}

// Clears what an earlier design left, so that a design failing further on shows no old bars or
// hoops. The ties of the parameters are laid as a starting state, which apply_hoops overwrites
// once hoops are found. The other checks in mo_Checks are kept, because the hoop design reads its
// shear and ductile values from there. False means that there is no section or no bar with an
// area.
bool CMemRebar_Column::start_details(CKT_Frame_Section* section, CKT_Parameter_RC_Column* parameters, CString&) {
    ml_Bar = parameters ? parameters->get_Rebar(0) : -1;
    ml_Bars_Edge[0] = ml_Bars_Edge[1] = 0;
    mo_Failure.Empty();
    mo_Checks.hoops = false;
    mo_Checks.hoop = Column_Hoops();
    design_ties(parameters);
    return section && REBAR_AREA(ml_Bar) > 0.0;
}

void CMemRebar_Column::design_ties(CKT_Parameter_RC_Column* parameters) {
    if (!parameters) return;
    for (int z = 0; z < 3; ++z) {
        const long tie = parameters->get_Stirrup(z);
        const double s = parameters->get_Spacing(z);
        md_Stirrup_Spacing[z] = s;
        mo_Stirrup_Text[z].Format("%s@%g", REBAR_NAME(tie).GetString(), s);
        // Two legs are counted in both directions: a tie of 1.27 cm² at 10 cm gives 2 * 1.27 / 10
        // = 0.254. A spacing of 0 gives 0 instead of a division by zero.
        const double av_s = s > 0.0 ? 2.0 * REBAR_AREA(tie) / s : 0.0;
        set_Av_s_used(z, 0, av_s);
        set_Av_s_used(z, 1, av_s);
    }
}

namespace {

// Legs of the hoop and its crossties across one face of n bars: the hoop's
// two at the corners, plus a crosstie at every inner bar (tie principle 1)
// or at every other one (2).
long tie_legs(long n) {
    const long principle = CVORN_DesignCtl_Column_RC::get()->ml_Tie_Principle;
    // For a face of 5 bars principle 1 gives 5 legs and principle 2 gives 2 + 3 / 2 = 3, by
    // integer division. A face of 3 bars under principle 2 keeps 2 legs, its one inner bar untied.
    if (n <= 2 || principle == 0) return 2;
    return principle == 1 ? n : 2 + (n - 2) / 2;
}

void note_add(CString& note, const CString& text) { note += (note.IsEmpty() ? "" : ", ") + text; }

// The closest hoops that can be placed, cm.
constexpr double kHoop_Spacing_Least = 5.0;

}  // namespace

namespace {

// The hoop legs (0: ∥ b, 1: ∥ h) that carry the shear of plane j (0: V2,
// 1: V3) of Column_Axes.
int legs_of(int j) { return Column_Axes::shear_along_b(j) ? 0 : 1; }

}  // namespace

// mo_Failure keeps the first reason since start_details emptied it, while note collects each one,
// parted by commas.
void CMemRebar_Column::fail_details(const CString& why, CString& note) {
    if (mo_Failure.IsEmpty()) mo_Failure = why;
    note_add(note, why);
}

void CMemRebar_Column::hoop_settings(long first, Column_Hoop_Demand& demand) {
    CVORN_DesignCtl_Column_RC* ctl = CVORN_DesignCtl_Column_RC::get();
    demand.sizes.clear();
    // The first size is tried even when the increment is negative, and sizes without an area are
    // left out: first 4 with an increment of 2 offers 4, 5 and 6, as far as these exist.
    for (long k = 0; k <= std::max<long>(ctl->ml_Hoop_Size_Increment, 0); ++k)
        if (REBAR_AREA(first + k) > 0.0) demand.sizes.push_back(first + k);
    demand.spacings = ctl->mo_Preferred_Spacings;
    demand.hx_max = ctl->md_Tie_Spacing_Max;
    demand.s_min = kHoop_Spacing_Least;
}

long CMemRebar_Column::least_legs(long n) { return tie_legs(n); }

// Fills the part of the demand that both section shapes share. The caller still has to give the
// section size and the bars per face, and may replace av_s afterwards, as the circular design
// does.
void CMemRebar_Column::hoop_demand(CKT_Material* material, CKT_Parameter_RC_Column* parameters, double cover,
                                   Column_Hoop_Demand& demand) const {
    demand.cover = cover;
    demand.fc = material ? material->get_fc() : 0.0;
    demand.fyt = material ? material->get_fys() : 0.0;
    demand.db = REBAR_DIAMETER(ml_Bar);
    // Required steel per plane (V2, V3) onto the legs that carry it.
    for (int j = 0; j < 2; ++j) demand.av_s[legs_of(j)] = md_Av_s_Required[j];
    // The story's confined-zone hoop, and as many sizes above it as the
    // settings allow.
    hoop_settings(parameters ? parameters->get_Stirrup(ZONE_CONFINED) : -1, demand);
    // The confined zone's shear spacing limit (11.4.5.1, 11.4.5.3) from the
    // shear the design worked out.
    if (mo_Checks.shear)
        for (int j = 0; j < 2; ++j)
            demand.s_shear = std::min(demand.s_shear, column_shear_spacing_limit(demand.fc, mo_Checks.bw[j],
                                                                                 mo_Checks.d[j], mo_Checks.need[j].Vs));
}

double CMemRebar_Column::inq_Av_s_middle_required(long direction) const {
    if (direction < 0 || direction > 1) return 0.0;
    // Without a shear design there is no separate need for the middle zone, so the need of the
    // whole column is used there as well.
    return mo_Checks.shear ? mo_Checks.av_s_middle[direction] : md_Av_s_Required[direction];
}

// Lays hoops whose confined spacing is already chosen and works out the middle spacing for them. A
// spiral is told by a demand passed in spiral, whose core diameter is b less the cover on both
// sides: 60 with a cover of 4 gives 52. A null pointer means ties.
void CMemRebar_Column::set_hoops(const Column_Hoops& hoops, double limit, const Column_Hoop_Demand* spiral) {
    const double ab = REBAR_AREA(hoops.bar);
    // The middle zone's need per plane, put on the legs that carry it.
    double middle[2] = {0.0, 0.0};
    for (int j = 0; j < 2; ++j) middle[legs_of(j)] = inq_Av_s_middle_required(j);
    const std::vector<double>& spacings = CVORN_DesignCtl_Column_RC::get()->mo_Preferred_Spacings;
    // A spiral runs the whole height: its middle pitch stays a spiral.
    const double s_middle =
        spiral ? column_middle_spacing_spiral(hoops, ab, REBAR_DIAMETER(hoops.bar), spiral->b - 2.0 * spiral->cover,
                                              spiral->rho_spiral, middle, limit, spacings)
               : column_middle_spacing(hoops, ab, middle, limit, spacings);
    apply_hoops(hoops, s_middle, limit);
}

void CMemRebar_Column::apply_hoops(const Column_Hoops& hoops, double s_middle, double limit) {
    const double ab = REBAR_AREA(hoops.bar);
    // Zones 0 and 1 share the confined spacing and only zone 2 gets its own. Both spacings must be
    // above zero, since they divide below.
    const double spacing[3] = {hoops.s, hoops.s, s_middle};
    for (int z = 0; z < 3; ++z) {
        md_Stirrup_Spacing[z] = spacing[z];
        mo_Stirrup_Text[z].Format("%s@%g", REBAR_NAME(hoops.bar).GetString(), spacing[z]);
        // The steel is stored by plane again, so the legs are looked up through legs_of: 4 legs of
        // 1.27 cm² at 10 cm give 0.508 for the plane they carry.
        for (int j = 0; j < 2; ++j) set_Av_s_used(z, j, static_cast<double>(hoops.legs[legs_of(j)]) * ab / spacing[z]);
    }
    mo_Checks.hoops = true;
    mo_Checks.hoop = hoops;
    mo_Checks.middle_limit = limit;
}

namespace {

// The middle zone's spacing limit of the design (column_middle_limit), d/4
// in a direction whose middle-zone Vs exceeds 1.06 √fc' bw d (11.4.5.3).
double middle_limit(const Column_Design_Checks& checks, double fc, double db, double dt, double least_size) {
    // Without a shear design neither direction is held to d/4, and the limit rests on the other
    // inputs alone.
    bool quarter[2] = {false, false};
    if (checks.shear)
        for (int j = 0; j < 2; ++j)
            quarter[j] = column_shear_halves_spacing(fc, checks.bw[j], checks.d[j], checks.vs_middle[j]);
    return column_middle_limit(checks.ductile, db, dt, least_size, checks.d, quarter);
}

}  // namespace

// Designs the hoops for the bars now in ml_Bars_Edge, which must be set before the call. The
// record is touched only by apply_hoops at the end, so a failure leaves bars and ties as they were
// and design_details can try again with more bars.
bool CMemRebar_Column_RECT::design_hoops(CKT_Frame_Section* section, CKT_Material* material,
                                         CKT_Parameter_RC_Column* parameters, double cover, CString& why) {
    if (!section || !material || !(material->get_fys() > 0.0)) {
        why = "NG: 無材料 fyt, 無法配置箍筋";
        return false;
    }
    Column_Hoop_Demand demand;
    hoop_demand(material, parameters, cover, demand);
    demand.b = section->get_Width();
    demand.h = section->get_Depth();
    demand.nx = ml_Bars_Edge[0];
    demand.ny = ml_Bars_Edge[1];
    // Legs ∥ b stand on the faces along h (ny bars), legs ∥ h on those
    // along b.
    demand.least_legs[0] = tie_legs(demand.ny);
    demand.least_legs[1] = tie_legs(demand.nx);
    // The middle zone's need per plane on the legs that carry it, and its
    // spacing limit's inputs.
    Column_Middle_Demand middle;
    middle.ductile = mo_Checks.ductile;
    for (int j = 0; j < 2; ++j) {
        middle.av_s[legs_of(j)] = inq_Av_s_middle_required(j);
        middle.d[j] = mo_Checks.d[j];
        middle.quarter[j] = mo_Checks.shear && column_shear_halves_spacing(demand.fc, mo_Checks.bw[j], mo_Checks.d[j],
                                                                            mo_Checks.vs_middle[j]);
    }
    Column_Hoops hoops;
    double s_middle = 0.0, limit = 0.0;
    // Both zones are solved in one call, so the hoop and the two spacings come out together; the
    // circular design instead chooses its hoop first and fits the middle zone to it.
    if (!column_design_zones_RECT(demand, middle, hoops, s_middle, limit, why)) return false;
    apply_hoops(hoops, s_middle, limit);
    return true;
}

bool CMemRebar_Column_CIRC::design_hoops(CKT_Frame_Section* section, CKT_Material* material,
                                         CKT_Parameter_RC_Column* parameters, double cover, CString& why) {
    if (!section || !material || !(material->get_fys() > 0.0)) {
        why = "NG: 無材料 fyt, 無法配置箍筋";
        return false;
    }
    Column_Hoop_Demand demand;
    hoop_demand(material, parameters, cover, demand);
    demand.b = demand.h = section->get_Width();
    demand.nx = demand.ny = ml_Bars_Edge[0];
    // This has to follow hoop_demand, which writes av_s for each direction. A circular hoop serves
    // both directions alike, so each is given the larger need: 0.10 and 0.16 become 0.16 twice.
    demand.av_s[0] = demand.av_s[1] = std::max(md_Av_s_Required[0], md_Av_s_Required[1]);
    // A column set to spirals is a spiral column only with a spiral over
    // its whole height (7.10.4.3 clear pitch, 10.9.3 ratio); where none can
    // be laid it is designed with circular hoops, as tied, and says why.
    mo_Checks.spiral = false;
    mo_Checks.tied_reason.Empty();
    Column_Hoops hoops;
    if (CVORN_DesignCtl_Column_RC::get()->ml_Circle_Hoop_Kind == 1) {
        CString no_spiral;
        // The order matters: column_rho_spiral fills demand.rho_spiral, which the spiral design
        // and the pitch check below both read.
        if (column_rho_spiral(demand.b, demand.cover, demand.fc, demand.fyt, demand.rho_spiral) &&
            column_design_hoops_CIRC(demand, true, hoops, no_spiral)) {
            const double limit = middle_limit(mo_Checks, demand.fc, demand.db, REBAR_DIAMETER(hoops.bar), demand.b);
            set_hoops(hoops, limit, &demand);
            CString off;
            const double dt = REBAR_DIAMETER(hoops.bar), dc = demand.b - 2.0 * demand.cover;
            // The middle pitch exists only after set_hoops, so it is checked here and not with the
            // confined zone. When it does not pass, the reason is kept and the column goes on to
            // the tied design, whose hoops replace the spiral's.
            if (column_spiral_pitch_ok(md_Stirrup_Spacing[ZONE_MIDDLE], dt, REBAR_AREA(hoops.bar), dc,
                                       demand.rho_spiral, &off)) {
                mo_Checks.spiral = true;
                return true;
            }
            no_spiral = "中段" + off;
        }
        mo_Checks.tied_reason = no_spiral;
    }
    if (!column_design_hoops_CIRC(demand, false, hoops, why)) return false;
    set_hoops(hoops, middle_limit(mo_Checks, demand.fc, demand.db, REBAR_DIAMETER(hoops.bar), demand.b));
    return true;
}

void CMemRebar_Column_RECT::design_details(CKT_Frame_Section* section, CVORN_ETABS6_Redefinition*, CKT_Material* material,
                                           CKT_Parameter_RC_Column* parameters, int, double cover, CString& note) {
    if (!start_details(section, parameters, note)) {
        fail_details("NG: 無斷面或主筋號數", note);
        return;
    }
    const double b = section->get_Width(), h = section->get_Depth();
    const double db = REBAR_DIAMETER(ml_Bar), dt = parameters ? REBAR_DIAMETER(parameters->get_Stirrup(1)) : 0.0;
    // Twice the distance from the face to a corner bar's centre, so b - f and h - f are the
    // lengths between corner bars. A cover of 4, a tie of 1.27 and a bar of 2.54 give f = 13.08,
    // which leaves 46.92 of a width of 60.
    const double f = 2.0 * (cover + dt + 0.5 * db);
    // The count is rounded up, with 1e-9 taken off first so that a ratio such as 5.0000000001 from
    // rounding stays 5. Four is the least, one bar for each corner.
    const long n = std::max<long>(static_cast<long>(std::ceil(md_As_Required / REBAR_AREA(ml_Bar) - 1e-9)), 4);
    long nx = 0, ny = 0;
    // The lengths are tested first, so arrange_RECT never gets one that is zero or negative. Its
    // fourth argument tells it that the section is square.
    if (b - f <= 0.0 || h - f <= 0.0 ||
        !CVORN_Capacity_Control::arrange_RECT(b - f, h - f, db, std::fabs(b - h) < 1e-9, n, nx, ny)) {
        CString why;
        why.Format("主筋排不下: %ld 支 %s", n, REBAR_NAME(ml_Bar).GetString());
        fail_details(why, note);
        return;
    }
    ml_Bars_Edge[0] = nx;
    ml_Bars_Edge[1] = ny;
    // Hoops that cannot serve with these bars (legs too far apart, too few
    // of them) may with more: bars are added while they fit.
    CString first;
    const double end = CVORN_Capacity_Control::get_control().md_Ratio_End;
    for (;;) {
        CString why;
        if (design_hoops(section, material, parameters, cover, why)) return;
        const long count = inq_bar_count();
        if (first.IsEmpty()) {
            // The reason reported is the one met with the starting bars, not that of the last try.
            // first_count and first_reason are written only while first_count is 0, so an entry
            // made before this design stays.
            first = why;
            if (mo_Checks.first_count == 0) {
                mo_Checks.first_count = count;
                mo_Checks.first_reason = ": " + why;
            }
        }
        // One bar more than now is asked for, and the new nx and ny stay a trial until they fit
        // and their steel ratio is within the end value. In a 50 by 50 section, 16 bars of 5 cm²
        // make 80 / 2500 = 0.032.
        if (!CVORN_Capacity_Control::arrange_RECT(b - f, h - f, db, std::fabs(b - h) < 1e-9, count + 1, nx, ny) ||
            static_cast<double>(2 * nx + 2 * ny - 4) * REBAR_AREA(ml_Bar) / (b * h) > end + 1e-12) {
            // With no bars left the count and area read as 0, so the report cannot show an
            // arrangement whose hoops failed.
            ml_Bars_Edge[0] = ml_Bars_Edge[1] = 0;
            fail_details(first, note);
            return;
        }
        ml_Bars_Edge[0] = nx;
        ml_Bars_Edge[1] = ny;
    }
}

void CMemRebar_Column_CIRC::design_details(CKT_Frame_Section* section, CVORN_ETABS6_Redefinition*, CKT_Material* material,
                                           CKT_Parameter_RC_Column* parameters, int, double cover, CString& note) {
    if (!start_details(section, parameters, note)) {
        fail_details("NG: 無斷面或主筋號數", note);
        return;
    }
    CVORN_DesignCtl_Column_RC* ctl = CVORN_DesignCtl_Column_RC::get();
    const double d = section->get_Width();
    // Written as a negation so that a diameter that is not a number fails here too.
    if (!(d > 0.0)) {
        CString why;
        why.Format("NG: 圓形斷面直徑 D=%g <= 0, 無法配筋", d);
        fail_details(why, note);
        return;
    }
    const double db = REBAR_DIAMETER(ml_Bar), dt = parameters ? REBAR_DIAMETER(parameters->get_Stirrup(1)) : 0.0;
    const long least = ctl->ml_Circle_Hoop_Kind == 1 ? ctl->ml_Min_Bars_Circle_Spiral : ctl->ml_Min_Bars_Circle_Hoop;
    // The least count depends on the hoop kind that was set, even if the spiral later gives way to
    // ties; the small term works as in the rectangular design.
    const long n = std::max(least, static_cast<long>(std::ceil(md_As_Required / REBAR_AREA(ml_Bar) - 1e-9)));
    const double circle = d - 2.0 * (cover + dt + 0.5 * db);
    // circle is the diameter through the bar centres. It is tested before max_bars_CIRC is asked,
    // so that call only sees a positive one.
    if (circle <= 0.0 || n > CVORN_Capacity_Control::max_bars_CIRC(circle, db)) {
        CString why;
        why.Format("主筋排不下: %ld 支 %s", n, REBAR_NAME(ml_Bar).GetString());
        fail_details(why, note);
        return;
    }
    ml_Bars_Edge[0] = n;
    CString why;
    // There is one try only: bars are not added for the sake of the hoops, and a failure is noted
    // while the n bars stay in the record.
    if (!design_hoops(section, material, parameters, cover, why)) fail_details(why, note);
}

// Loading must read in exactly the order of storing, since the values carry no tags. Integers pass
// through int32_t, so their size in the file does not depend on the size of long. New values
// belong in the added block at the end; one put in between would shift all that follows in
// existing files.
void CMemRebar_Column::Serialize(CArchive& ar) {
    CRecord::Serialize(ar);
    if (ar.IsStoring()) {
        ar << md_As_Required << md_Av_s_Required[0] << md_Av_s_Required[1] << static_cast<int32_t>(ml_Bar)
           << static_cast<int32_t>(ml_Bars_Edge[0]) << static_cast<int32_t>(ml_Bars_Edge[1]);
        for (int z = 0; z < 3; ++z)
            ar << mo_Stirrup_Text[z] << md_Stirrup_Spacing[z] << md_Av_s_Used[z][0] << md_Av_s_Used[z][1];
        mo_Extreme.Serialize(ar);
        ar << static_cast<int32_t>(mo_ForceID.ml_Type) << static_cast<int32_t>(mo_ForceID.ml_File)
           << static_cast<int32_t>(mo_ForceID.ml_Load) << static_cast<int32_t>(mo_ForceID.ml_Loc);
        if (keeps_added_fields(ar)) vorn::design_archive::store_block(ar, kAdded_Layout, true, added_fields());
        return;
    }
    int32_t bar = 0, e0 = 0, e1 = 0;
    ar >> md_As_Required >> md_Av_s_Required[0] >> md_Av_s_Required[1] >> bar >> e0 >> e1;
    ml_Bar = bar;
    ml_Bars_Edge[0] = e0;
    ml_Bars_Edge[1] = e1;
    for (int z = 0; z < 3; ++z)
        ar >> mo_Stirrup_Text[z] >> md_Stirrup_Spacing[z] >> md_Av_s_Used[z][0] >> md_Av_s_Used[z][1];
    mo_Extreme.Serialize(ar);
    int32_t id[4] = {};
    for (int32_t& v : id) ar >> v;
    mo_ForceID.set(id[0], id[1], id[2], id[3]);
    if (keeps_added_fields(ar)) vorn::design_archive::load_block(ar, kAdded_Layout, added_fields());
}

bool CMemRebar_Column::keeps_added_fields(const CArchive& ar) {
    // Files of this version and later carry the block of added fields.
    static const CVORN_Version first(2026, 12, 12, 5);
    // When storing, the program's own version decides, and when loading, the version of the file.
    // Both are held against the same first version, so a file has the block exactly when its
    // reader looks for it.
    if (ar.IsStoring()) {
        CVORN_Version written;
        written.GetVersionInfo("KTDLL_Structure", "FileVersion");
        return written >= first;
    }
    return CKT_Database_Channel::FileVersioni(ar) >= first;
}

namespace {

using vorn::design_archive::io;

// The size checks fail to compile until a new field of these values is
// archived below.
static_assert(sizeof(Column_Shear_Need) == 48, "Column_Shear_Need changed: archive its new fields");
static_assert(sizeof(Column_Hoops) == 88, "Column_Hoops changed: archive its new fields");
static_assert(sizeof(Column_Design_Checks) == 520, "Column_Design_Checks changed: archive its new fields");

// The io helpers serve both directions, as the same function is handed to store_block and
// load_block. The order of their calls is therefore the file layout and must not change.
void io_force(CArchive& ar, CVORN_ForceID& id) {
    io(ar, id.ml_Type);
    io(ar, id.ml_File);
    io(ar, id.ml_Load);
    io(ar, id.ml_Loc);
}

void io_need(CArchive& ar, Column_Shear_Need& n) {
    io(ar, n.Vu);
    io(ar, n.Nu);
    io(ar, n.Vc);
    io(ar, n.Vs);
    io(ar, n.av_s);
    io(ar, n.over);
}

void io_hoops(CArchive& ar, Column_Hoops& h) {
    io(ar, h.bar);
    io(ar, h.legs);
    io(ar, h.s);
    io(ar, h.so);
    io(ar, h.hx);
    io(ar, h.ash_s);
    io(ar, h.have);
    io(ar, h.rho_s);
}

}  // namespace

// The function returned holds a pointer to this record and must be used while the record lives;
// Serialize passes it on at once.
vorn::design_archive::Fields CMemRebar_Column::added_fields() {
    // Layout 1: the last design's checks and its failure, which the column
    // report prints. Layout 2: the middle zone's Vs and why a column set to
    // spirals was designed as tied. A value the design adds to the record goes at the end,
    // under `if (layout >= N)` with N = kAdded_Layout + 1, which becomes
    // kAdded_Layout; older files leave it at its default.
    return [this](CArchive& ar, int32_t layout) {
        Column_Design_Checks& c = mo_Checks;
        io(ar, c.shear);
        io(ar, c.ductile);
        io(ar, c.vc_zero);
        io(ar, c.bw);
        io(ar, c.d);
        for (Column_Shear_Need& n : c.need) io_need(ar, n);
        for (CVORN_ForceID& id : c.id) io_force(ar, id);
        io(ar, c.Mpr);
        io(ar, c.Ve);
        io(ar, c.Ln);
        io(ar, c.av_s_middle);
        io(ar, c.layout);
        io(ar, c.ratio);
        io_force(ar, c.ratio_id);
        io(ar, c.ratio_location);
        io(ar, c.first_count);
        io(ar, c.first_ratio);
        io(ar, c.first_reason);
        io(ar, c.hoops);
        io_hoops(ar, c.hoop);
        io(ar, c.middle_limit);
        io(ar, c.spiral);
        io(ar, mo_Failure);
        // A block of layout 1 ends before these two values, and reading them regardless would run
        // past its content.
        if (layout >= 2) {
            io(ar, c.vs_middle);
            io(ar, c.tied_reason);
        }
    };
}
