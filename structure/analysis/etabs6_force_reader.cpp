/*
 * Reads one member's forces from the ETABS 6 text output, going forward through the file line by
 * line. read_etabs6 finds the member's block, settles its stations and then runs the file's load
 * cases in order, handing read_case a closure that fetches one station line at a time. That
 * closure shares the file position, the line buffer and the case number with the loop, so stations
 * must be asked for in the order the file prints them. Refusals within the loop go through
 * etabs6_fail, which drops the member's forces and gives the 0 that ends the read.
 */
#include "etabs6_force_reader.h"

#include <cstring>
#include <string>
#include <vector>

#include "CKT_ForceFile_ETABS6.h"
#include "CKT_Member_Line.h"
#include "CStdioFile.h"
#include "KT_CStdioFile_locate.h"
#include "member_force_readers.h"

namespace vorn::forces {

namespace {

// Tokens are compared whole with these words. A station word absent from this list would make its
// line look like a page head and be passed over.
const char* const STATION_WORDS[] = {"END-I", "1/4-PT", "1/2-PT", "3/4-PT", "END-J", "TOP", "BOTTOM"};

bool is_station_word(const CString& token) {
    for (const char* w : STATION_WORDS)
        if (token == w) return true;
    return false;
}

// Digits only: "12" passes, while "-1", "1." and an empty token do not.
bool is_case_number(const CString& token) {
    if (token.IsEmpty()) return false;
    for (char c : token.view())
        if (c < '0' || c > '9') return false;
    return true;
}

// The index of "CASE" in a case's first line ("<member> CASE <n> <word>
// ..."), -1 for any other line.
long case_token(const std::vector<CString>& tokens) {
    // Starting at 1 leaves at least one token for the member's name, and the bound keeps the
    // number and the word after CASE in range. "B 12 CASE 3 END-I 0.5" gives 2.
    for (size_t i = 1; i + 2 < tokens.size(); ++i)
        if (tokens[i] == "CASE" && is_case_number(tokens[i + 1]) && is_station_word(tokens[i + 2]))
            return static_cast<long>(i);
    return -1;
}

}  // namespace

int read_etabs6(CKT_Member_Line& member, long file, long& loads, CString& message, size_t stations,
                const char* first_word, const std::function<int()>& lay_stations,
                const std::function<int(long basic, const Etabs6Station& station, double length, double force,
                                        const Etabs6Fail& fail)>& read_case) {
    loads = 0;
    CKT_ForceFile_ETABS6* force_file = nullptr;
    CStdioFile* block = etabs6_block(member, file, force_file, message);
    if (!block) return 0;
    std::vector<double>& locs = *member.get_Loc_array();
    if (locs.empty()) {
        const int laid = lay_stations();
        if (!laid) return laid;
    }
    // Checked after laying too, so read_case can count on exactly this many stations.
    if (locs.size() != stations) {
        message.AppendFormat("NG: %s has %zu stations; the ETABS 6 force output gives %zu",
                             member.who_am_I().GetString(), locs.size(), stations);
        return 0;
    }
    // Later files add to the table that file 0 cleared; clearing again would lose the earlier
    // files' forces.
    if (file == 0) member.init_forces();

    double L = 1.0, F = 1.0;
    unit_scales(member, L, F);
    const long basic_count = force_file->get_basic_load_count();
    const Etabs6Fail fail = [&](const char* word, const char* what) {
        return etabs6_fail(member, *force_file, word, what, message);
    };
    // Captured by reference: station compares each case line with the number the loop below has
    // set last.
    long case_number = 0;
    CString line;
    std::vector<CString> tokens;
    const Etabs6Station station = [&](const char* word, bool first, std::vector<CString>& fields) {
        for (;;) {
            if (!block->ReadString(line)) return fail(word, "the station line is missing: the file ends");
            KT_split_blank_fields(line.view(), tokens);
            if (tokens.empty()) continue;
            if (line.Find("FORCES AT LEVEL") >= 0)
                return fail(word, "the station line is missing: the story's block ends here");
            const long at = case_token(tokens);
            if (at >= 0) {
                std::string name;
                // A name of several words was split at its blanks, so it is joined again before it
                // is compared with the member's.
                for (long i = 0; i < at; ++i) name += (i ? " " : "") + tokens[static_cast<size_t>(i)].str();
                const bool ours = name == member.get_name().str() &&
                                  tokens[static_cast<size_t>(at) + 1] == CString(std::to_string(case_number)) &&
                                  tokens[static_cast<size_t>(at) + 2] == word;
                if (first && ours) {
                    // Skips CASE, the number and the word: in "B1 CASE 2 END-I 0.5 1.2" at is 1
                    // and the fields begin at token 4, "0.5".
                    fields.assign(tokens.begin() + at + 3, tokens.end());
                    return 1;
                }
                if (first) return fail(word, "the station line is missing: another member's or case's line is here");
                return fail(word, "the station line is missing: the next load case begins here");
            }
            if (is_station_word(tokens[0])) {
                // A bare station line cannot open a case, since it names neither member nor case.
                if (first || tokens[0] != word)
                    return fail(word, "the station line is missing: another station's line is here");
                fields.assign(tokens.begin() + 1, tokens.end());
                return 1;
            }
            // Other lines (page heads, titles) are passed over.
        }
    };
    for (long d = 0; d < force_file->get_load_case_count(); ++d) {
        const long k = force_file->inq_load_case_basic(d);
        if (k >= basic_count) return fail(first_word, "load case of no basic load");
        // The file numbers its cases from 1, the loop from 0.
        case_number = d + 1;
        if (!read_case(k, station, L, F, fail)) return 0;
    }
    loads = basic_count;
    return 1;
}

}  // namespace vorn::forces
