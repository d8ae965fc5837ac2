/*
 * Fills, for one concrete material, a table of the yield strengths its bars are used with, and
 * prints it as text. The constructor ties the view to a source material and its building;
 * get_source and get_spBuilding look both up again by serial number at each use. get_RebarTable
 * finds the source's members through get_MaterialMap, reads the bar ids of their drawings and
 * keeps the result in mo_RebarTable. list_2_string first checks that the source has members and
 * then prints that table.
 */
#include "CKT_Material_RC.h"

#include <memory>

#include "CKT_Beam_RC.h"
#include "CKT_Model.h"
#include "model_of.h"
#include "CKT_Column_RC.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CVORN_Error.h"
#include "CVORN_RebarTableCtl.h"

IMPLEMENT_SERIAL(CKT_Material_RC, CKT_Material, 0)

namespace {

constexpr const char* kFunction = "CKT_Material_RC::get_RebarTable";

// Sets one strength of an entry; a different strength already there means
// the bar size is used with two strengths.
void check_and_set(double& slot, double value, const char* text) {
    // Zero means no strength has been set yet, so the first value goes in silently. With 4200 in
    // the slot, another 4200 passes, while 2800 is reported and still replaces it.
    if (slot != 0.0 && slot != value) CVORN_Error::report(kFunction, __LINE__, text);
    slot = value;
}

}  // namespace

CKT_Material_RC::CKT_Material_RC(CKT_Material* m) {
    // A null material leaves both serials 0 and the source null, the same state as a default-made
    // view.
    if (!m) return;
    CKT_Material::operator=(*m);
    mp_Source = m;
    mu_Source_Serial = m->get_serial();
    CRecord* building = dynamic_cast<CKT_Model*>(m) ? m : static_cast<CRecord*>(model_of(m));
    mu_Building_Serial = building ? building->get_serial() : 0;
}

CKT_Material_RC& CKT_Material_RC::operator=(const CKT_Material_RC& other) {
    // Besides the values, the copy takes the source pointer together with its serial; get_source
    // needs the two to match.
    if (this == &other) return *this;
    CKT_Material::operator=(other);
    mo_RebarTable = other.mo_RebarTable;
    mp_Source = other.mp_Source;
    mu_Source_Serial = other.mu_Source_Serial;
    mu_Building_Serial = other.mu_Building_Serial;
    return *this;
}

void CKT_Material_RC::copy(CKT_Material_RC* other) {
    if (!other || other == this) return;
    CKT_Material::operator=(*other);
    mo_RebarTable = other->mo_RebarTable;
}

CKT_Material* CKT_Material_RC::get_source() const {
    // The kept pointer is only compared with the live record of that serial and never followed
    // first, as its material may already be deleted.
    if (!mp_Source || CRecord::find_live(mu_Source_Serial) != mp_Source) return nullptr;
    return mp_Source;
}

CKT_Model* CKT_Material_RC::get_spBuilding() const {
    if (!mu_Building_Serial) return nullptr;
    return dynamic_cast<CKT_Model*>(CRecord::find_live(mu_Building_Serial));
}

std::map<CKT_Material*, std::vector<CKT_Member_Line*>> CKT_Material_RC::get_MaterialMap() const {
    std::map<CKT_Material*, std::vector<CKT_Member_Line*>> table;
    CKT_Model* building = get_spBuilding();
    if (!building) return table;
    for (CKT_Floor* story : building->get_Floors().get_list()) {
        // A member whose material is null is filed under the null key, so callers must rule out a
        // null source before searching the map.
        for (CKT_Beam* beam : story->get_Beams().get_list()) table[beam->get_material()].push_back(beam);
        for (CKT_Column* column : story->get_Columns().get_list()) table[column->get_material()].push_back(column);
    }
    return table;
}

CKT_Material_RC::CRebarTable CKT_Material_RC::get_RebarTable() {
    // An empty map stands for "not built yet", so a build that yields no entries is repeated at
    // the next call.
    if (!mo_RebarTable.empty()) return mo_RebarTable;
    // Both strengths come from this view's own copy of the material values; the source serves only
    // to find the members.
    const double fy_main = get_fy();
    const double fy_stirrup = get_fys();
    CRebarTable table;
    const CVORN_RebarTable* bars = CVORN_RebarTableCtl::get()->get_active_table();
    // Entering every bar of the active table first makes unused sizes appear too, with both
    // strengths left at 0.
    for (long i = 0; i < bars->get_count(); ++i) table[static_cast<int>(i)].name = bars->get_bar(i)->name;

    CKT_Material* source = get_source();
    const auto members = get_MaterialMap();
    const auto found = source ? members.find(source) : members.end();
    if (found != members.end()) {
        std::vector<long> main, stirrups;
        // Each column's drawing comes from one walk over the column drawings.
        std::unique_ptr<DrawColumns_Lookup_Scope> lookup;
        // The scope object must live until the member loop ends, because each column asks for its
        // drawing there.
        if (CKT_Model* building = get_spBuilding()) lookup = std::make_unique<DrawColumns_Lookup_Scope>(*building);
        for (CKT_Member_Line* member : found->second) {
            // A member that is neither an RC beam nor an RC column fails both casts and adds
            // nothing; so does one without a drawing.
            if (auto* beam = dynamic_cast<CKT_Beam_RC*>(member)) {
                CKT_DrawSpan* span = beam->get_DrawSpan_front();
                if (!span) continue;
                CKT_Drawing_Part::get().DrawSpan_rebar_MS(*span, main, stirrups);
                // Main bars go in before stirrups. If one size serves as both, with fy 4200 and
                // fys 2800, the slot goes from 0 to 4200, then is reported and becomes 2800; the
                // next such beam's main bars report it again and set 4200.
                for (long id : main) check_and_set(table[static_cast<int>(id)].fy_beam, fy_main, "NGS: mId, Fy_Beam");
                for (long id : stirrups)
                    check_and_set(table[static_cast<int>(id)].fy_beam, fy_stirrup, "NGS: sId, Fy_Beam");
            } else if (auto* column = dynamic_cast<CKT_Column_RC*>(member)) {
                CKT_DrawColumns* drawing = column->get_plot();
                if (!drawing) continue;
                CKT_Drawing_Part::get().DrawColumns_rebar_MS(*drawing, main, stirrups);
                for (long id : main)
                    check_and_set(table[static_cast<int>(id)].fy_column, fy_main, "NGS: mId, Fy_Column");
                for (long id : stirrups)
                    check_and_set(table[static_cast<int>(id)].fy_column, fy_stirrup, "NGS: sId, Fy_Column");
            }
        }
    }
    mo_RebarTable = table;
    return table;
}

void CKT_Material_RC::list_2_string(CString& out) {
    CKT_Material* source = get_source();
    if (!source) return;
    const auto members = get_MaterialMap();
    const auto found = members.find(source);
    // Leaving before get_RebarTable means an unused material neither prints nor builds its table.
    if (found == members.end() || found->second.empty()) return;
    const CRebarTable table = get_RebarTable();
    out.AppendFormat("class= %s;\n", GetRuntimeClass()->m_lpszClassName);
    out.AppendFormat("name= %s;\n", get_name_output().GetString());
    out.AppendFormat("Weight= %.8lf;\n", get_Weight());
    out.AppendFormat("ConcFc= %.3lf;\n", get_fc());
    out += "\n";
    // The count written here equals the number of rows below, which follow in rising bar id
    // because the table is an ordered map.
    out.AppendFormat("line.fy=%ld;\n", static_cast<long>(table.size()));
    out += "   Rebar     beam        column       slab       wall;\n";
    out += CString(std::string(60, '-').c_str());
    out += ";\n";
    for (const auto& [id, entry] : table)
        out.AppendFormat("%8s= %10.3lf %10.3lf %10.3lf %10.3lf;\n", entry.name.GetString(), entry.fy_beam,
                         entry.fy_column, entry.fy_column, entry.fy_column);
    out += "\n";
}
