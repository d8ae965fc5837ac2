#pragma once
// One set of internal forces of a line member at one station: the header
// says where it comes from (kind, force file, load, station), then the six
// components in model units: P, V2, V3 (kgf), T, M2, M3 (kgf·cm).
//
// Kinds: 0 read from a force file (a basic load), 1 computed combination.
//
// Stored form (72 bytes): int32 kind, file, load, station; one 8-byte field
// (md_Reserved, kept as it was read); then P, V2, V3, T, M2, M3 as doubles.
#include <cstdint>

class CArchive;

class CVORN_Force {
public:
    CVORN_Force() = default;

    // Clears the header, the reserved field and the six components.
    void init();
    // Copies the given record.
    void update(const CVORN_Force& other) { *this = other; }
    // Adds factor times each of the six components of other to the same
    // component of this record (the header stays).
    void add(double factor, const CVORN_Force& other);
    // The six components by index: 0 P, 1 V2, 2 V3, 3 T, 4 M2, 5 M3.
    double& component(int i);
    double component(int i) const;

    void Serialize(CArchive& ar);

    int32_t ml_Type = 0;
    int32_t ml_File = 0;
    int32_t ml_Load = 0;
    int32_t ml_Loc = 0;
    double md_Reserved = 0.0;
    double md_P = 0.0;
    double md_V2 = 0.0;
    double md_V3 = 0.0;
    double md_T = 0.0;
    double md_M2 = 0.0;
    double md_M3 = 0.0;
};
