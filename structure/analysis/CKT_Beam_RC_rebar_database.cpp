// An RC beam's rebar from the ETABS 9 and ETABS 2013 rebar databases.
#include <algorithm>

#include "CKT_Beam_RC.h"
#include "CKT_AdoDataBase.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "member_force_readers.h"

namespace {

// Reads one database row per station into the beam's locations and `mo_Extreme_Program`, scaled to
// model units. A failed query returns 0 before `init_rebars`, so the reset is skipped.
int read_database(CKT_Beam_RC& beam, const char* function, const char* name_field, const char* station_field) {
    static const char* const needed[] = {"AsTopCombo", "AsTop", "AsBotCombo", "AsBot", "VCombo", "VRebar",
                                         "TLngRebar", "TTrnCombo", "TTrnRebar", nullptr};
    CKT_AdoRecordSet rows;
    CKT_ForceFile* file = vorn::forces::rebar_rows(beam, true, function, name_field, station_field, needed, rows);
    if (!file) return 0;
    double L = 1.0, F = 1.0;
    vorn::forces::unit_scales(beam, L, F);
    const double f = CVORN_DesignCtl_BeamRC::get()->md_ETABS_Torsion_Factor;
    beam.init_rebars();
    const size_t n = static_cast<size_t>(rows.get_count());
    std::vector<double>& locs = *beam.get_Loc_array();
    // Both arrays get one entry per row, so index j means the same station in each.
    locs.assign(n, 0.0);
    beam.mo_Extreme_Program.assign(n, CKT_Beam_Section_Rebar_Extreme());
    using E = CKT_Beam_Section_Rebar_Extreme;
    using vorn::forces::governing;
    size_t j = 0;
    for (rows.MoveFirst(); !rows.IsEof(); rows.MoveNext(), ++j) {
        const long s = static_cast<long>(j);
        E& r = beam.mo_Extreme_Program[j];
        locs[j] = static_cast<double>(rows[station_field]) * L;
        governing(r.mo_ID[E::ID_AST], *file, rows["AsTopCombo"], s);
        // Areas scale by L twice, steel per length (`VRebar`, `TTrnRebar`) once: with L = 100,
        // 0.002 becomes 20 and 0.05 becomes 5.
        r.md_Ast = static_cast<double>(rows["AsTop"]) * L * L;
        governing(r.mo_ID[E::ID_ASB], *file, rows["AsBotCombo"], s);
        r.md_Asb = static_cast<double>(rows["AsBot"]) * L * L;
        governing(r.mo_ID[E::ID_AV_S], *file, rows["VCombo"], s);
        r.md_Av_s = static_cast<double>(rows["VRebar"]) * L;
        r.md_Al = static_cast<double>(rows["TLngRebar"]) * L * L;
        governing(r.mo_ID[E::ID_AT_S], *file, rows["TTrnCombo"], s);
        r.md_At_s = static_cast<double>(rows["TTrnRebar"]) * L;
        // Needs both scaled values set above. With shear 0.10, torsion 0.03 and f 0.5 the sum is
        // 0.10 + 2 × 0.03 × 0.5 = 0.13.
        r.md_Avtt_s = std::max(r.md_Avtt_s, r.md_Av_s + 2.0 * r.md_At_s * f);
    }
    // Runs after the loop because the locations must be filled first; a 0 here fails the whole
    // read.
    const int split = beam.cal_middle_loc_BE();
    rows.Close();
    return split ? 1 : 0;
}

}  // namespace

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam_RC::read_rebars_ETABS9() {
    // The union calls this for members whose rebar is still empty; one 0 leaves the union without
    // any.
    return read_database(*this, "CKT_Beam_RC::read_rebars_ETABS9", "BayID", "StnLoc");
}

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam_RC::read_rebars_ETABS2013() {
    // Differs from the ETABS 9 read only in the member and station column names.
    return read_database(*this, "CKT_Beam_RC::read_rebars_ETABS2013", "Label", "Station");
}
