// A column reads its member forces from the analysis program's text files:
// the ETABS 6 force output (a TOP line of six values, M3 V2 M2 V3 P T, then
// a BOTTOM line of M3 and M2) and the S3D exchange file.
#include <cmath>
#include <vector>

#include "CKT_Column.h"
#include "CKT_ForceFile_ETABS6.h"
#include "CKT_ForceFile_QUBEX.h"
#include "KT_CStdioFile_locate.h"
#include "etabs6_force_reader.h"
#include "member_force_readers.h"
#include "string_helpers.h"

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Column::Read_Etabs6_Forces(long file, long& loads, CString& message) {
    auto lay_stations = [&] {
        *get_Loc_array() = {0.0, inq_c2c_length()};
        return 1;
    };
    std::vector<CString> fields;
    auto read_case = [&](long k, const vorn::forces::Etabs6Station& station, double L, double F,
                         const vorn::forces::Etabs6Fail& fail) {
        if (!station("TOP", true, fields)) return 0;
        double top[6] = {0, 0, 0, 0, 0, 0};
        if (k >= 0) {
            if (fields.size() != 6) return fail("TOP", "6 fields expected after the station");
            for (size_t f = 0; f < 6; ++f)
                if (!text_to_double(fields[f].view(), top[f])) return fail("TOP", "a field is no number");
            for (size_t f = 0; f < 6; ++f)
                if (!std::isfinite(top[f] * L * F)) return fail("TOP", "a value is too large in the model's units (kgf, cm)");
        }
        if (!station("BOTTOM", false, fields)) return 0;
        if (k < 0) return 1;
        double bottom[2] = {0, 0};
        if (fields.size() != 2) return fail("BOTTOM", "2 fields expected after the station");
        for (size_t f = 0; f < 2; ++f)
            if (!text_to_double(fields[f].view(), bottom[f])) return fail("BOTTOM", "a field is no number");
        for (size_t f = 0; f < 2; ++f)
            if (!std::isfinite(bottom[f] * L * F))
                return fail("BOTTOM", "a value is too large in the model's units (kgf, cm)");
        CVORN_Force* at_top = get_basic_force(file, k, 1);
        CVORN_Force* at_bottom = get_basic_force(file, k, 0);
        if (!at_top || !at_bottom) return fail("TOP", "no force record");
        vorn::forces::stamp(*at_top, file, k, 1);
        at_top->md_M3 = top[0] * L * F;
        at_top->md_V2 = top[1] * F;
        at_top->md_M2 = top[2] * L * F;
        at_top->md_V3 = top[3] * F;
        at_top->md_P = top[4] * F;
        at_top->md_T = top[5] * L * F;
        vorn::forces::stamp(*at_bottom, file, k, 0);
        at_bottom->md_M3 = bottom[0] * L * F;
        at_bottom->md_M2 = bottom[1] * L * F;
        at_bottom->md_P = at_top->md_P;
        at_bottom->md_V2 = at_top->md_V2;
        at_bottom->md_V3 = at_top->md_V3;
        at_bottom->md_T = at_top->md_T;
        return 1;
    };
    return vorn::forces::read_etabs6(*this, file, loads, message, 2, "TOP", lay_stations, read_case);
}

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Column::Read_QUBEX_Forces(long file, long& loads, CString& message) {
    loads = 0;
    auto* force_file = dynamic_cast<CKT_ForceFile_QUBEX*>(inq_ForceFile(file));
    if (!force_file || !force_file->forcefile_is_ready()) {
        message.AppendFormat("NG: %s: the S3D file is not open", who_am_I().GetString());
        return 0;
    }
    vorn::forces::read_qubex(*this, *force_file, file, false);
    loads = force_file->get_basic_load_count();
    return 1;
}

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Column::Read_Etabs8_Forces(long file, long& loads, CString& message) {
    return vorn::forces::read_etabs8(*this, file, loads, message, false);
}
