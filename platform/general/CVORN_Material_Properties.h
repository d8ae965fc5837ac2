#pragma once
// The material block of a story: ten values, of which these are named (kgf/cm²
// and cm): 0 concrete strength fc', 1 main-bar yield fy, 2 stirrup yield fys,
// 3 waist-bar yield fyl, 4 beam top clear cover, 5 beam bottom clear cover,
// 8 column clear cover. All are 0 until the model or the story's material
// gives them.
//
// Stored form: the ten values as doubles.
#include <array>
#include <cstddef>

class CArchive;

class CVORN_Material_Properties {
public:
    enum {
        FC = 0,
        FY = 1,
        FYS = 2,
        FYL = 3,
        COVER_TOP = 4,
        COVER_BOTTOM = 5,
        COVER_COLUMN = 8,
        COUNT = 10,
    };

    // Value i, 0 for an i outside the block.
    double get(int i) const { return i >= 0 && i < COUNT ? mo_Values[static_cast<std::size_t>(i)] : 0.0; }
    // Ignored for an i outside the block.
    void set(int i, double value);

    double get_fc() const { return get(FC); }
    double get_fy() const { return get(FY); }
    double get_fys() const { return get(FYS); }
    double get_fyl() const { return get(FYL); }

    void Serialize(CArchive& ar);

private:
    std::array<double, COUNT> mo_Values{};
};
