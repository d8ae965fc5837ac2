#pragma once
// The limits on the longitudinal bars of a story's girders or beams: twelve
// integers, set together (set_data) or to the default of a girder (kind 0)
// or a beam (kind 1). The default sets no limit (all twelve 0); what each
// limit governs comes with the beam design work.
//
// Stored form: the kind, then the twelve limits, as int32.
#include <array>
#include <cstdint>
#include <vector>

class CArchive;

class CExtraRule_Beam {
public:
    enum { COUNT = 12 };

    void set_default(int kind);
    // 1 when exactly twelve values are given (they are taken), else 0 and
    // nothing changes.
    int set_data(const std::vector<long>& values);

    int get_kind() const { return ml_Kind; }
    const std::array<int32_t, COUNT>& get_data() const { return mo_Limits; }

    void Serialize(CArchive& ar);

private:
    int32_t ml_Kind = 0;
    std::array<int32_t, COUNT> mo_Limits{};
};
