/*
 * Turns a curve parameter into its fraction of the interval: 5 in [2, 10] gives 0.375.
 */
#include "MKT_RangeU.h"

double MKT_RangeU::cal_inversion(double u) const {
    double len = m_u1 - m_u0;
    if (len == 0.0) return 0.0;
    return (u - m_u0) / len;
}
