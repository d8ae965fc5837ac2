// A beam reads its member forces from the analysis program's text files:
// the ETABS 6 force output (stations END-I, 1/4-PT, 1/2-PT, 3/4-PT, END-J)
// and the S3D exchange file.
#include <cmath>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_ForceFile_ETABS6.h"
#include "CKT_ForceFile_QUBEX.h"
#include "KT_CStdioFile_locate.h"
#include "etabs6_force_reader.h"
#include "member_force_readers.h"
#include "string_helpers.h"

namespace {

const char* const STATION_WORDS[5] = {"END-I", "1/4-PT", "1/2-PT", "3/4-PT", "END-J"};

}  // namespace

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam::Read_Etabs6_Forces(long file, long& loads, CString& message) {
    auto lay_stations = [&] {
        std::vector<double>& locs = *get_Loc_array();
        const double quarter = inq_c2c_length() / 4.0;
        double x = 0.0;
        for (int j = 0; j < 5; ++j, x += quarter) locs.push_back(x);
        return cal_middle_loc_BE();
    };
    std::vector<CString> fields;
    auto read_case = [&](long k, const vorn::forces::Etabs6Station& station, double L, double F,
                         const vorn::forces::Etabs6Fail& fail) {
        double torsion = 0.0;
        for (long j = 0; j < 5; ++j) {
            const char* word = STATION_WORDS[j];
            if (!station(word, j == 0, fields)) return 0;
            if (k < 0) continue;
            if (fields.size() < 2 || (j == 0 && fields.size() < 6))
                return fail(word, j == 0 ? "6 fields expected after the station" : "2 fields expected after the station");
            double values[6] = {0, 0, 0, 0, 0, 0};
            for (size_t f = 0; f < (j == 0 ? 6u : 2u); ++f) {
                if (!text_to_double(fields[f].view(), values[f])) return fail(word, "a field is no number");
            }
            if (j == 0) torsion = values[5] * L * F;
            const double m3 = values[0] * L * F, v2 = values[1] * F;
            if (!std::isfinite(m3) || !std::isfinite(v2) || !std::isfinite(torsion))
                return fail(word, "a value is too large in the model's units (kgf, cm)");
            CVORN_Force* record = get_basic_force(file, k, j);
            if (!record) return fail(word, "no force record");
            vorn::forces::stamp(*record, file, k, j);
            record->md_M3 = m3;
            record->md_V2 = v2;
            record->md_T = torsion;
        }
        return 1;
    };
    return vorn::forces::read_etabs6(*this, file, loads, message, 5, STATION_WORDS[0], lay_stations, read_case);
}

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam::Read_QUBEX_Forces(long file, long& loads, CString& message) {
    loads = 0;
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
        throw text;
    }
    loads = force_file->get_basic_load_count();
    return 1;
}

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam::Read_Etabs8_Forces(long file, long& loads, CString& message) {
    return vorn::forces::read_etabs8(*this, file, loads, message, true);
}
