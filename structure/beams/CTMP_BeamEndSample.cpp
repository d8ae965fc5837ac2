/*
 * Brackets a sample location between two stations of a beam and blends the end moments of those
 * stations linearly. locate has to run first, because interpolate uses the indices and weights it
 * leaves behind. Neither of them fills mo_End_Lo and mo_End_Hi, so the caller loads these for the
 * located stations in between.
 */
#include "CTMP_BeamEndSample.h"

#include <cstddef>

CTMP_BeamEndSample::CTMP_BeamEndSample() {
    mo_End_Lo.init();
    mo_End_Hi.init();
}

int CTMP_BeamEndSample::locate(const std::vector<double>& s) {
    ml_Station_Lo = 0;
    md_Weight_Lo = 1.0;
    md_Weight_Hi = 0.0;
    if (s.empty()) {
        ml_Station_Hi = 0;
        return 0;
    }
    const int n = static_cast<int>(s.size());
    ml_Station_Hi = n - 1;
    for (int i = 0; i < n; ++i) {
        if (s[static_cast<size_t>(i)] >= md_Loc_Sample) {
            ml_Station_Hi = i;
            break;
        }
        ml_Station_Lo = i;
    }
    // True for a sample at or before the first station, or past the last one.
    if (ml_Station_Lo == ml_Station_Hi) return 1;
    // s[lo] < x <= s[hi]: the two stations are apart.
    const double lo = s[static_cast<size_t>(ml_Station_Lo)], hi = s[static_cast<size_t>(ml_Station_Hi)];
    // Stations 0, 50, 100 with a sample at 60 give indices 1 and 2, and weights (100 - 60) / 50 =
    // 0.8 and 0.2.
    md_Weight_Lo = (hi - md_Loc_Sample) / (hi - lo);
    md_Weight_Hi = 1.0 - md_Weight_Lo;
    return 2;
}

void CTMP_BeamEndSample::interpolate(CVORN_UShear_BEnd& end) const {
    double CVORN_UShear_BEnd::*const moments[4] = {&CVORN_UShear_BEnd::md_M_Dead, &CVORN_UShear_BEnd::md_M_Live,
                                                   &CVORN_UShear_BEnd::md_M_Live2, &CVORN_UShear_BEnd::md_M_Seismic};
    for (double CVORN_UShear_BEnd::*m : moments)
        end.*m = ml_Station_Lo < ml_Station_Hi ? mo_End_Lo.*m * md_Weight_Lo + mo_End_Hi.*m * md_Weight_Hi
                                               : mo_End_Lo.*m;
}
