// The chord of a column's plan rectangle along a beam: hand-worked widths,
// and the kept answers equal to those worked out afresh, to the bit.
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "rectangle_chord.h"

namespace {

MKT_Vector3d turned(double x, double y, double degrees) {
    const double a = degrees * M_PI / 180.0;
    return MKT_Vector3d(x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a), 0.0);
}

TEST(RectangleChord, HandWorkedWidths) {
    const double r = std::sqrt(0.5);
    const struct {
        MKT_Vector3d u, w, axis;
        double chord;
    } cases[] = {
        // 40 wide along x, 60 deep along y.
        {{40, 0, 0}, {0, 60, 0}, {1, 0, 0}, 40.0},
        {{40, 0, 0}, {0, 60, 0}, {0, 1, 0}, 60.0},
        {{40, 0, 0}, {0, 60, 0}, {-1, 0, 0}, 40.0},
        // At 45 degrees the line from the centre (20, 30) meets x = 40 at
        // y = 50: half the chord is 20 sqrt 2.
        {{40, 0, 0}, {0, 60, 0}, {r, r, 0}, 40.0 * std::sqrt(2.0)},
        // A square's diagonal passes its corners.
        {{40, 0, 0}, {0, 40, 0}, {r, r, 0}, 40.0 * std::sqrt(2.0)},
        // The axis's z is not looked at.
        {{40, 0, 0}, {0, 60, 0}, {0, 1, 7}, 60.0},
        // A rectangle of no size, and an axis of no plan length: the diagonal.
        {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0.0},
        {{30, 0, 0}, {0, 40, 0}, {0, 0, 1}, 50.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(rectangle_chord(c.u, c.w, c.axis), c.chord, 1e-9)
            << c.u.x << "," << c.u.y << " " << c.w.x << "," << c.w.y << " along " << c.axis.x << "," << c.axis.y;
        EXPECT_NEAR(rectangle_chord_kept(c.u, c.w, c.axis), c.chord, 1e-9);
    }
    // A rectangle turned with its beam: the chord is its side.
    for (double degrees : {0.0, 17.0, 30.0, 121.0, 300.0}) {
        const MKT_Vector3d u = turned(40, 0, degrees), w = turned(0, 60, degrees);
        EXPECT_NEAR(rectangle_chord(u, w, turned(1, 0, degrees)), 40.0, 1e-9) << degrees;
        EXPECT_NEAR(rectangle_chord(u, w, turned(0, 1, degrees)), 60.0, 1e-9) << degrees;
    }
}

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

// More keys than the thread keeps, asked in rounds in changing order, keys
// a single component apart among them (a memo that left one out of its key
// answers the neighbour's chord): every answer is the fresh one's bits.
TEST(RectangleChord, KeptAnswersAreTheFreshOnesToTheBit) {
    struct Key {
        MKT_Vector3d u, w, axis;
    };
    std::vector<Key> keys;
    for (int section = 0; section < 6; ++section)
        for (int turn = 0; turn < 5; ++turn) {
            const double degrees = 13.0 * turn;
            const MKT_Vector3d u = turned(30.0 + 10.0 * section, 0, degrees), w = turned(0, 50.0 + 7.0 * section, degrees);
            for (double axis_degrees : {0.0, 90.0, 33.0}) {
                const MKT_Vector3d axis = turned(1, 0, axis_degrees);
                keys.push_back({u, w, axis});
                keys.push_back({u, w, MKT_Vector3d(axis.x, std::nextafter(axis.y, 2.0), 0.0)});
                keys.push_back({u, MKT_Vector3d(w.x + 1.0, w.y, w.z), axis});
                keys.push_back({MKT_Vector3d(u.x, u.y + 0.5, u.z), w, axis});
            }
        }
    // Signed zeros and a NaN are keys of their own bits.
    keys.push_back({{40, 0, 0}, {0, 60, 0}, {0.0, 1, 0}});
    keys.push_back({{40, 0, 0}, {0, 60, 0}, {-0.0, 1, 0}});
    keys.push_back({{40, 0, 0}, {0, 60, 0}, {std::nan(""), 1, 0}});
    keys.push_back({{40, -0.0, 0}, {0, 60, 0}, {1, 0, 0}});
    std::vector<uint64_t> fresh;
    for (const Key& k : keys) fresh.push_back(bits(rectangle_chord(k.u, k.w, k.axis)));
    for (int round = 0; round < 4; ++round)
        for (size_t n = 0; n < keys.size(); ++n) {
            // Forward, backward, and strided through the table.
            const size_t k = round == 1 ? keys.size() - 1 - n : round >= 2 ? (n * 37 + round) % keys.size() : n;
            EXPECT_EQ(bits(rectangle_chord_kept(keys[k].u, keys[k].w, keys[k].axis)), fresh[k]) << "key " << k;
        }
}

}  // namespace
