/*
 * Walks one member's block of an ETABS 6 force file load case by load case, after settling the
 * stations and unit scales that the caller's read_case relies on.
 */
#include "etabs6_force_reader.h"

#include <vector>

#include "CKT_ForceFile_ETABS6.h"
#include "CKT_Member_Line.h"
#include "member_force_readers.h"

namespace vorn::forces {

int read_etabs6(CKT_Member_Line& member, long file, long& loads, CString& message, size_t stations,
                const char* first_word, const std::function<int()>& lay_stations,
                const std::function<int(long basic, CStdioFile& text, double length, double force,
                                        const Etabs6Fail& fail)>& read_case) {
    // Stays 0 on every failure; the count is set only after the last case is read.
    loads = 0;
    CKT_ForceFile_ETABS6* force_file = nullptr;
    CStdioFile* block = etabs6_block(member, file, force_file, message);
    if (!block) return 0;
    std::vector<double>& locs = *member.get_Loc_array();
    if (locs.empty()) {
        const int laid = lay_stations();
        if (!laid) return laid;
    }
    // Checked after the laying as well, so lay_stations must produce exactly `stations` of them.
    if (locs.size() != stations) {
        message.AppendFormat("NG: %s has %zu stations; the ETABS 6 force output gives %zu",
                             member.who_am_I().GetString(), locs.size(), stations);
        return 0;
    }
    // Only file 0 clears, so it has to be read before the others or their forces are lost.
    if (file == 0) member.init_forces();

    double L = 1.0, F = 1.0;
    unit_scales(member, L, F);
    const long basic_count = force_file->get_basic_load_count();
    const Etabs6Fail fail = [&](const char* word, const char* what) {
        return etabs6_fail(member, *force_file, word, what, message);
    };
    for (long d = 0; d < force_file->get_load_case_count(); ++d) {
        // A k of -1 passes the test below and still reaches read_case, which must consume its
        // lines to leave the stream at the next case.
        const long k = force_file->inq_load_case_basic(d);
        if (k >= basic_count) return fail(first_word, "load case of no basic load");
        if (!read_case(k, *block, L, F, fail)) return 0;
    }
    loads = basic_count;
    return 1;
}

}  // namespace vorn::forces
