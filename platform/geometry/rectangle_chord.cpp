#include "rectangle_chord.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "segment_geometry.h"

double rectangle_chord(const MKT_Vector3d& u, const MKT_Vector3d& w, const MKT_Vector3d& axis) {
    const MKT_Vector3d corners[4] = {MKT_Vector3d(), u, u + w, w};
    const MKT_Vector3d centre = (u + w) * 0.5;
    MKT_Vector3d d(axis.x, axis.y, 0.0);
    const MKT_Vector3d a0 = centre - d * 1000.0, a1 = centre + d * 1000.0;
    MKT_Vector3d hits[2];
    int found = 0;
    for (int k = 0; k < 4 && found < 2; ++k) {
        double ta = 0.0, tb = 0.0;
        if (!line_seg_cross2(a0, a1, corners[k], corners[(k + 1) % 4], 0.0, ta, tb)) continue;
        if (ta < 0.0 || ta > 1.0) continue;
        hits[found++] = a0 + (a1 - a0) * ta;
        ++k;  // the next edge shares the corner just hit
    }
    if (found < 2) {
        const MKT_Vector3d diagonal = u + w;
        return std::hypot(diagonal.x, diagonal.y);
    }
    return std::hypot(hits[1].x - hits[0].x, hits[1].y - hits[0].y);
}

namespace {

// The bits the chord is worked out from: all of u and w (their z goes into
// the sums, though not into the answer) and the axis's x and y.
struct Chord_Key {
    uint64_t bits[8];
    bool operator==(const Chord_Key&) const = default;
};

Chord_Key chord_key(const MKT_Vector3d& u, const MKT_Vector3d& w, const MKT_Vector3d& axis) {
    return Chord_Key{{std::bit_cast<uint64_t>(u.x), std::bit_cast<uint64_t>(u.y), std::bit_cast<uint64_t>(u.z),
                      std::bit_cast<uint64_t>(w.x), std::bit_cast<uint64_t>(w.y), std::bit_cast<uint64_t>(w.z),
                      std::bit_cast<uint64_t>(axis.x), std::bit_cast<uint64_t>(axis.y)}};
}

struct Chord_Slot {
    Chord_Key key{};
    double chord = 0.0;
    bool used = false;
};

}  // namespace

double rectangle_chord_kept(const MKT_Vector3d& u, const MKT_Vector3d& w, const MKT_Vector3d& axis) {
    // One slot for each key's hash; a slot holding another key is worked out
    // afresh and taken over.
    constexpr size_t kSlots = 64;
    thread_local Chord_Slot slots[kSlots];
    const Chord_Key key = chord_key(u, w, axis);
    uint64_t h = 0;
    for (uint64_t b : key.bits) h = (h ^ b) * 0x9E3779B97F4A7C15ULL;
    Chord_Slot& slot = slots[static_cast<size_t>(h >> 58) & (kSlots - 1)];
    if (slot.used && slot.key == key) return slot.chord;
    const double chord = rectangle_chord(u, w, axis);
    slot = Chord_Slot{key, chord, true};
    return chord;
}
