#include "CMemRebar_Column.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "CArchive.h"
#include "CKT_Database_Channel.h"
#include "CKT_Frame_Section.h"
#include "CKT_Material.h"
#include "CKT_Parameter_RC_Column.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Version.h"
#include "design_archive.h"

IMPLEMENT_SERIAL(CMemRebar_Column, CRecord, 0)
IMPLEMENT_SERIAL(CMemRebar_Column_RECT, CMemRebar_Column, 0)
IMPLEMENT_SERIAL(CMemRebar_Column_CIRC, CMemRebar_Column, 0)

void CMemRebar_Column::init() {
    md_As_Required = 0.0;
    md_Av_s_Required[0] = md_Av_s_Required[1] = 0.0;
    ml_Bar = -1;
    ml_Bars_Edge[0] = ml_Bars_Edge[1] = 0;
    for (int z = 0; z < 3; ++z) {
        mo_Stirrup_Text[z].Empty();
        md_Stirrup_Spacing[z] = 0.0;
        md_Av_s_Used[z][0] = md_Av_s_Used[z][1] = 0.0;
    }
    mo_Extreme.init();
    mo_ForceID = CVORN_ForceID();
}

CString CMemRebar_Column::inq_rebars_string(const char*, const char*) const { return CString(); }

double CMemRebar_Column::inq_rebars_area() const { return 0.0; }

double CMemRebar_Column::inq_Av_s_used(long zone, long direction) const {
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
    return 2 * (ml_Bars_Edge[0] + ml_Bars_Edge[1]) - 4;
}

CString CMemRebar_Column_RECT::inq_rebars_string(const char* sep, const char* join) const {
    const long count = inq_bar_count();
    if (count == 0) return CString();
    const CString bar = REBAR_NAME(ml_Bar);
    CString text;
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

int CMemRebar_Column::is_empty() { return md_As_Required <= 0.0 && inq_rebars_area() <= 0.0 ? 1 : 0; }

void CMemRebar_Column::update_criticals(std::vector<CKT_SectionRebar_Column>& sections, int main, int shear) {
    if (sections.empty()) throw CString("NG: 無斷面配筋資料");
    for (int item = 0; item < 3; ++item) {
        const bool selected = item == CKT_SectionRebar_Column::ITEM_LONGITUDINAL ? main : shear;
        if (!selected) continue;
        CKT_SectionRebar_Column* best = nullptr;
        for (CKT_SectionRebar_Column& s : sections) {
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
            md_Av_s_Required[item - 1] = b.value(item);
        }
    }
}

void CMemRebar_Column::design_details(CKT_Frame_Section*, CVORN_ETABS6_Redefinition*, CKT_Material*,
                                      CKT_Parameter_RC_Column* parameters, int, double, CString& note) {
    design_ties(parameters, note);
}

bool CMemRebar_Column::start_details(CKT_Frame_Section* section, CKT_Parameter_RC_Column* parameters,
                                     CString& note) {
    ml_Bar = parameters ? parameters->get_Rebar(0) : -1;
    ml_Bars_Edge[0] = ml_Bars_Edge[1] = 0;
    design_ties(parameters, note);
    return section && REBAR_AREA(ml_Bar) > 0.0;
}

void CMemRebar_Column::design_ties(CKT_Parameter_RC_Column* parameters, CString& note) {
    if (!parameters) return;
    for (int z = 0; z < 3; ++z) {
        const long tie = parameters->get_Stirrup(z);
        const double s = parameters->get_Spacing(z);
        md_Stirrup_Spacing[z] = s;
        mo_Stirrup_Text[z].Format("%s@%g", REBAR_NAME(tie).GetString(), s);
        const double av_s = s > 0.0 ? 2.0 * REBAR_AREA(tie) / s : 0.0;
        set_Av_s_used(z, 0, av_s);
        set_Av_s_used(z, 1, av_s);
    }
    // The confined zone carries the design shear (ACI 318-11 21.6.4).
    for (int d = 0; d < 2; ++d) {
        if (md_Av_s_Required[d] <= inq_Av_s_used(ZONE_CONFINED, d) + 1e-12) continue;
        note.AppendFormat("%s箍筋不足: Av/s 需 %.4lf > %.4lf cm2/cm", note.IsEmpty() ? "" : ", ", md_Av_s_Required[d],
                          inq_Av_s_used(ZONE_CONFINED, d));
    }
}

namespace {

// Legs of the hoop and its crossties across one face of n bars: the hoop's
// two at the corners, plus a crosstie at every inner bar (tie principle 1)
// or at every other one (2).
long tie_legs(long n) {
    const long principle = CVORN_DesignCtl_Column_RC::get()->ml_Tie_Principle;
    if (n <= 2 || principle == 0) return 2;
    return principle == 1 ? n : 2 + (n - 2) / 2;
}

void note_add(CString& note, const CString& text) { note += (note.IsEmpty() ? "" : ", ") + text; }

}  // namespace

void CMemRebar_Column::check_confinement_RECT(CKT_Material* material, double b, double h, double cover, long tie,
                                              CString& note) const {
    const double s = md_Stirrup_Spacing[ZONE_CONFINED];
    if (!material || !(material->get_fys() > 0.0) || !(s > 0.0)) return;
    const double bc[2] = {b - 2.0 * cover, h - 2.0 * cover};
    if (!(bc[0] > 0.0) || !(bc[1] > 0.0)) return;
    // ACI 318-11 21.6.4.4(b): Ash/s >= max(0.3 (Ag/Ach - 1), 0.09) fc'/fyt bc,
    // bc and Ach to the outside of the hoops.
    const double k = std::max(0.3 * (b * h / (bc[0] * bc[1]) - 1.0), 0.09) * material->get_fc() / material->get_fys();
    const long legs[2] = {tie_legs(ml_Bars_Edge[0]), tie_legs(ml_Bars_Edge[1])};
    const char* names[2] = {"b", "h"};
    for (int d = 0; d < 2; ++d) {
        const double need = k * bc[d], have = static_cast<double>(legs[d]) * REBAR_AREA(tie) / s;
        if (have + 1e-12 >= need) continue;
        CString text;
        text.Format("圍束箍筋不足(%s向): Ash/s 需 %.4lf > %.4lf cm2/cm", names[d], need, have);
        note_add(note, text);
    }
}

void CMemRebar_Column::check_confinement_CIRC(CKT_Material* material, double d, double cover, long tie, int spiral,
                                              CString& note) const {
    const double s = md_Stirrup_Spacing[ZONE_CONFINED];
    const double dc = d - 2.0 * cover;
    if (!material || !(material->get_fys() > 0.0) || !(s > 0.0) || !(dc > 0.0)) return;
    const double ratio = d * d / (dc * dc), fc_fyt = material->get_fc() / material->get_fys();
    CString text;
    if (spiral) {
        // ACI 318-11 21.6.4.4(a) and 10.9.3: ρs >= max(0.45 (Ag/Ach - 1),
        // 0.12) fc'/fyt with ρs = 4 Asp / (Dc s).
        const double need = std::max(0.45 * (ratio - 1.0), 0.12) * fc_fyt;
        const double have = 4.0 * REBAR_AREA(tie) / (dc * s);
        if (have + 1e-12 >= need) return;
        text.Format("螺箍筋不足: ρs 需 %.5lf > %.5lf", need, have);
    } else {
        const double need = std::max(0.3 * (ratio - 1.0), 0.09) * fc_fyt * dc;
        const double have = 2.0 * REBAR_AREA(tie) / s;
        if (have + 1e-12 >= need) return;
        text.Format("圍束箍筋不足: Ash/s 需 %.4lf > %.4lf cm2/cm", need, have);
    }
    note_add(note, text);
}

void CMemRebar_Column_RECT::design_details(CKT_Frame_Section* section, CVORN_ETABS6_Redefinition*, CKT_Material* material,
                                           CKT_Parameter_RC_Column* parameters, int, double cover, CString& note) {
    if (!start_details(section, parameters, note)) return;
    const double b = section->get_Width(), h = section->get_Depth();
    const double db = REBAR_DIAMETER(ml_Bar), dt = parameters ? REBAR_DIAMETER(parameters->get_Stirrup(1)) : 0.0;
    const double f = 2.0 * (cover + dt + 0.5 * db);
    const long n = std::max<long>(static_cast<long>(std::ceil(md_As_Required / REBAR_AREA(ml_Bar) - 1e-9)), 4);
    long nx = 0, ny = 0;
    if (b - f <= 0.0 || h - f <= 0.0 ||
        !CVORN_Capacity_Control::arrange_RECT(b - f, h - f, db, std::fabs(b - h) < 1e-9, n, nx, ny)) {
        note.AppendFormat("%s主筋排不下: %ld 支 %s", note.IsEmpty() ? "" : ", ", n, REBAR_NAME(ml_Bar).GetString());
        return;
    }
    ml_Bars_Edge[0] = nx;
    ml_Bars_Edge[1] = ny;
    check_confinement_RECT(material, b, h, cover, parameters->get_Stirrup(ZONE_CONFINED), note);
}

void CMemRebar_Column_CIRC::design_details(CKT_Frame_Section* section, CVORN_ETABS6_Redefinition*, CKT_Material* material,
                                           CKT_Parameter_RC_Column* parameters, int, double cover, CString& note) {
    if (!start_details(section, parameters, note)) return;
    CVORN_DesignCtl_Column_RC* ctl = CVORN_DesignCtl_Column_RC::get();
    const double d = section->get_Width();
    const double db = REBAR_DIAMETER(ml_Bar), dt = parameters ? REBAR_DIAMETER(parameters->get_Stirrup(1)) : 0.0;
    const long least = ctl->ml_Circle_Hoop_Kind == 1 ? ctl->ml_Min_Bars_Circle_Spiral : ctl->ml_Min_Bars_Circle_Hoop;
    const long n = std::max(least, static_cast<long>(std::ceil(md_As_Required / REBAR_AREA(ml_Bar) - 1e-9)));
    const double circle = d - 2.0 * (cover + dt + 0.5 * db);
    if (circle <= 0.0 || n > CVORN_Capacity_Control::max_bars_CIRC(circle, db)) {
        note.AppendFormat("%s主筋排不下: %ld 支 %s", note.IsEmpty() ? "" : ", ", n, REBAR_NAME(ml_Bar).GetString());
        return;
    }
    ml_Bars_Edge[0] = n;
    check_confinement_CIRC(material, d, cover, parameters->get_Stirrup(ZONE_CONFINED), ctl->ml_Circle_Hoop_Kind == 1,
                           note);
}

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
    if (ar.IsStoring()) {
        CVORN_Version written;
        written.GetVersionInfo("KTDLL_Structure", "FileVersion");
        return written >= first;
    }
    return CKT_Database_Channel::mo_FileVersioni >= first;
}

vorn::design_archive::Fields CMemRebar_Column::added_fields() {
    // Layout 1 carries nothing yet. A value the design adds to the record
    // goes here, under `if (layout >= N)` with N = kAdded_Layout + 1, which
    // becomes kAdded_Layout; older files leave it at its default.
    return [this](CArchive& ar, int32_t layout) {
        (void)this;
        (void)ar;
        (void)layout;
    };
}
