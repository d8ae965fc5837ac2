#pragma once
// The limits on the number of longitudinal bars of a story's girders (kind
// 0) or other beams (kind 1): twelve bar counts, for the top and the bottom
// bars at the left end, middle and right end, each as a least and a most
// count: top least L M R, bottom least L M R, top most L M R, bottom most
// L M R. A count of 0 sets no limit, and the default of both kinds is no
// limit at all.
//
// Text form (write_data): the twelve counts as decimal integers joined by
// ", ", which the model files' readers split at blanks, commas and tabs.
//
// Stored form: the kind, then the twelve counts, as int32.
#include <array>
#include <cstdint>
#include <vector>

#include "CString.h"

class CArchive;

class CExtraRule_Beam {
public:
    enum { COUNT = 12 };
    enum { KIND_GIRDER = 0, KIND_BEAM = 1 };

    bool operator==(const CExtraRule_Beam& o) const = default;

    // The default of a girder (kind 0) or another beam (kind 1).
    void set_default(int kind);
    // 1 when exactly twelve values are given (they are taken), else 0 and
    // nothing changes.
    int set_data(const std::vector<long>& values);
    // Appends the text form.
    void write_data(CString& out) const;
    // Reads the text form: exactly twelve integers set the rule (1); any
    // other text sets the default of default_kind (0).
    int read_data(const char* text, int default_kind);

    int get_kind() const { return ml_Kind; }
    const std::array<int32_t, COUNT>& get_data() const { return mo_Limits; }

    void Serialize(CArchive& ar);

private:
    int32_t ml_Kind = KIND_GIRDER;
    std::array<int32_t, COUNT> mo_Limits{};
};
