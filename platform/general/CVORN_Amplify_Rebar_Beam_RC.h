#pragma once
// The per-story amplification of the designed beam rebar: ten factors, for
// the top bars at the left, middle and right sections, the bottom bars at
// the three, the stirrups at the three and the torsion bars. 1 (no
// amplification) by default.
//
// Stored form: the ten factors as doubles.
#include <array>
#include <cstddef>

class CArchive;

class CVORN_Amplify_Rebar_Beam_RC {
public:
    enum { COUNT = 10 };

    CVORN_Amplify_Rebar_Beam_RC() { reset(); }

    // Factor i, 1 for an i outside the set.
    double get(int i) const { return i >= 0 && i < COUNT ? mo_Factors[static_cast<std::size_t>(i)] : 1.0; }
    // Ignored for an i outside the set.
    void set(int i, double factor);
    // Every factor back to 1.
    void reset() { mo_Factors.fill(1.0); }

    void Serialize(CArchive& ar);

private:
    std::array<double, COUNT> mo_Factors{};
};
