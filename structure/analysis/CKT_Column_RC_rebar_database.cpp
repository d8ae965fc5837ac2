// An RC column's rebar from the ETABS 9 and ETABS 2013 rebar databases.
#include "CKT_AdoDataBase.h"
#include "CKT_Column_RC.h"
#include "CKT_SectionRebar_Column.h"
#include "member_force_readers.h"

namespace {

// The column summary's fields: the longitudinal area and the shear steel
// per length of the major (2-2) and minor (3-3) directions, each with its
// governing combination.
const char* const FIELDS[] = {"PMMCombo", "PMMArea", "VMajCombo", "AVMajor", "VMinCombo", "AVMinor", nullptr};

int read_database(CKT_Column_RC& column, const char* function, const char* name_field, const char* station_field) {
    CKT_AdoRecordSet rows;
    CKT_ForceFile* file = vorn::forces::rebar_rows(column, false, function, name_field, station_field, FIELDS, rows);
    if (!file) return 0;
    double L = 1.0, F = 1.0;
    vorn::forces::unit_scales(column, L, F);
    const size_t n = static_cast<size_t>(rows.get_count());
    std::vector<double> locs(n, 0.0);
    std::vector<CKT_SectionRebar_Column> sections(n);
    size_t j = 0;
    for (rows.MoveFirst(); !rows.IsEof(); rows.MoveNext(), ++j) {
        const long s = static_cast<long>(j);
        CKT_SectionRebar_Column& r = sections[j];
        locs[j] = static_cast<double>(rows[station_field]) * L;
        for (int item = 0; item < 3; ++item) {
            vorn::forces::governing(r.mo_ID[item], *file, rows[FIELDS[2 * item]], s);
            r.value(item) = static_cast<double>(rows[FIELDS[2 * item + 1]]) * (item == 0 ? L * L : L);
        }
    }
    rows.Close();
    *column.get_Loc_array() = std::move(locs);
    column.get_SectionRebar_A() = std::move(sections);
    return 1;
}

}  // namespace

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Column_RC::read_rebars_ETABS9() {
    return read_database(*this, "CKT_Column_RC::read_rebars_ETABS9", "ColLine", "StnLoc");
}

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Column_RC::read_rebars_ETABS2013() {
    return read_database(*this, "CKT_Column_RC::read_rebars_ETABS2013", "Label", "Station");
}
