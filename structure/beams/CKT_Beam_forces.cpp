// A beam reads its member forces from the analysis program's text files:
// the ETABS 6 force output (stations END-I, 1/4-PT, 1/2-PT, 3/4-PT, END-J)
// and the S3D exchange file.
#include <vector>

#include "CKT_Beam.h"
#include "CKT_ForceFile_ETABS6.h"
#include "CKT_ForceFile_QUBEX.h"
#include "KT_CStdioFile_locate.h"
#include "member_force_readers.h"
#include "string_helpers.h"

namespace {

const char* const STATION_WORDS[5] = {"END-I", "1/4-PT", "1/2-PT", "3/4-PT", "END-J"};

}  // namespace

// Walks the load cases in file order and the five stations within each, writing one scaled record
// per station. On failure it returns 0 with loads still 0, but records filled before that point
// are not undone here.
int CKT_Beam::Read_Etabs6_Forces(long file, long& loads, CString& message) {
    loads = 0;
    CKT_ForceFile_ETABS6* force_file = nullptr;
    CStdioFile* block = vorn::forces::etabs6_block(*this, file, force_file, message);
    if (!block) return 0;
    std::vector<double>& locs = *get_Loc_array();
    if (locs.empty()) {
        // A beam without stations gets five evenly spaced ones: a length of 8 gives 0, 2, 4, 6 and
        // 8. The zones are then split from them, and a split of 0 ends the read.
        const double quarter = inq_c2c_length() / 4.0;
        double x = 0.0;
        for (int j = 0; j < 5; ++j, x += quarter) locs.push_back(x);
        const int split = cal_middle_loc_BE();
        if (!split) return split;
    }
    if (locs.size() != 5) {
        message.AppendFormat("NG: %s has %zu stations; the ETABS 6 force output gives 5", who_am_I().GetString(),
                             locs.size());
        return 0;
    }
    // Runs for file 0 only, since repeating it for a later file would touch records already read.
    if (file == 0) init_forces();

    double L = 1.0, F = 1.0;
    vorn::forces::unit_scales(*this, L, F);
    CStdioFile& text = *block;
    const long basic_count = force_file->get_basic_load_count();
    std::vector<CString> fields;
    auto fail = [&](long station, const char* what) {
        return vorn::forces::etabs6_fail(*this, *force_file, STATION_WORDS[station], what, message);
    };
    for (long d = 0; d < force_file->get_load_case_count(); ++d) {
        const long k = force_file->inq_load_case_basic(d);
        if (k >= basic_count) return fail(0, "load case of no basic load");
        double torsion = 0.0;
        for (long j = 0; j < 5; ++j) {
            if (!KT_CStdioFile_locate_n_fields_after(text, STATION_WORDS[j], fields))
                return fail(j, "the station line is missing");
            // A case with no basic load stores nothing, yet its station lines are located first so
            // that the search moves on to the next case.
            if (k < 0) continue;
            // Only the END-I line must carry six fields, because torsion is the sixth; the other
            // stations need just moment and shear.
            if (fields.size() < 2 || (j == 0 && fields.size() < 6))
                return fail(j, j == 0 ? "6 fields expected after the station" : "2 fields expected after the station");
            double values[6] = {0, 0, 0, 0, 0, 0};
            for (size_t f = 0; f < (j == 0 ? 6u : 2u); ++f) {
                if (!text_to_double(fields[f].view(), values[f])) return fail(j, "a field is no number");
            }
            // Torsion is read once at END-I and repeated in the records of all five stations of
            // the case.
            if (j == 0) torsion = values[5] * L * F;
            CVORN_Force* record = get_basic_force(file, k, j);
            if (!record) return fail(j, "no force record");
            vorn::forces::stamp(*record, file, k, j);
            record->md_M3 = values[0] * L * F;
            record->md_V2 = values[1] * F;
            record->md_T = torsion;
        }
    }
    loads = basic_count;
    return 1;
}

int CKT_Beam::Read_QUBEX_Forces(long file, long& loads, CString& message) {
    loads = 0;
    // The cast gives null for a file of another type as well as for none, so both end in the same
    // message.
    auto* force_file = dynamic_cast<CKT_ForceFile_QUBEX*>(inq_ForceFile(file));
    if (!force_file || !force_file->forcefile_is_ready()) {
        message.AppendFormat("NG: %s: the S3D file is not open", who_am_I().GetString());
        return 0;
    }
    vorn::forces::read_qubex(*this, *force_file, file, true);
    if (!cal_middle_loc_BE()) {
        CString text;
        text.Format("內力位置異常: [BEAM FORCES.%s]\n beam=%s", vorn::forces::story_name(*this).GetString(),
                    get_name().GetString());
        // This failure leaves as a thrown CString, not as a return of 0, so a caller must handle
        // both.
        throw text;
    }
    loads = force_file->get_basic_load_count();
    return 1;
}

int CKT_Beam::Read_Etabs8_Forces(long file, long& loads, CString& message) {
    return vorn::forces::read_etabs8(*this, file, loads, message, true);
}

int CKT_Beam::read_forces_ETABS8(long file, CKT_AdoRecordSet& rows, double forceScale, double momentScale, long& loads,
                              CString& message) {
    return vorn::forces::read_etabs8_rows(*this, file, rows, forceScale, momentScale, loads, message, true);
}
