#pragma once
// The material block of a story: ten values (kgf/cm² and cm), in this order:
// 0 concrete strength fc', 1 main-bar yield fy, 2 stirrup yield fys,
// 3 waist-bar yield fyl, 4 beam top clear cover, 5 beam bottom clear cover,
// 6 beam left clear cover, 7 beam right clear cover, 8 column clear cover,
// 9 nominal aggregate size. The covers are clear covers to the stirrups or
// ties.
//
// A new block holds fc' 280, fy 4200, fys and fyl 2800, 4 cm on every cover
// (the least cover of cast-in-place beams and columns inside a building,
// ACI 318-11 7.7.1) and 2.5 cm aggregate; the story's material and the model
// files set them.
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
        COVER_LEFT = 6,
        COVER_RIGHT = 7,
        COVER_COLUMN = 8,
        AGGREGATE = 9,
        COUNT = 10,
    };

    bool operator==(const CVORN_Material_Properties&) const = default;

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
    std::array<double, COUNT> mo_Values{280.0, 4200.0, 2800.0, 2800.0, 4.0, 4.0, 4.0, 4.0, 4.0, 2.5};
};
