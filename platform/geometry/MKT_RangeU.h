#pragma once
// A parameter interval [u0, u1] of a curve. evaluate maps a fraction of the
// interval to a parameter; cal_inversion maps a parameter back to its
// fraction.
class MKT_RangeU {
public:
    MKT_RangeU() = default;
    MKT_RangeU(double u0, double u1) : m_u0(u0), m_u1(u1) {}

    void set(double u0, double u1) { m_u0 = u0; m_u1 = u1; }
    double get_u0() const { return m_u0; }
    double get_u1() const { return m_u1; }
    double length() const { return m_u1 - m_u0; }

    // u0 + t (u1 - u0): 0 gives u0, 1 gives u1, 0.5 the middle.
    double evaluate(double t) const { return m_u0 + t * (m_u1 - m_u0); }
    // (u - u0) / (u1 - u0); values outside the interval give fractions below
    // 0 or above 1. A zero-length interval has no fractions and answers 0.
    double cal_inversion(double u) const;

private:
    double m_u0 = 0.0;
    double m_u1 = 0.0;
};
