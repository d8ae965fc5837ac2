/*
 * Out-of-line parts of a plane vector; unitize and distance both rest on the hypot taken in
 * length.
 */
#include "MKT_Vector2d.h"

#include <cmath>
#include <stdexcept>
#include <string>

double& MKT_Vector2d::operator[](int i) {
    switch (i) {
    case 0: return x;
    case 1: return y;
    }
    throw std::out_of_range("MKT_Vector2d: coordinate index " + std::to_string(i));
}

// The cast lets both forms share one index check; the reference is only read, so the const vector
// stays unchanged.
double MKT_Vector2d::operator[](int i) const { return const_cast<MKT_Vector2d&>(*this)[i]; }

double MKT_Vector2d::length() const { return std::hypot(x, y); }

int MKT_Vector2d::unitize() {
    double len = length();
    if (len <= kZeroLength) return 0;
    *this /= len;
    return 1;
}

double MKT_Vector2d::distance(const MKT_Vector2d& p) const { return (*this - p).length(); }
