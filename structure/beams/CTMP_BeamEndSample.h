#pragma once
// A working record of the story-shear reading: the moments of a beam end at
// a location between two stations (the column face), interpolated linearly
// from the moments at the stations around it.
#include <vector>

#include "CVORN_UShear_BEnd.h"

class CTMP_BeamEndSample {
public:
    CTMP_BeamEndSample();

    // Finds the stations around md_Loc_Sample (cm from end I) in the station
    // locations (ascending): ml_Station_Lo is the last station below it (0
    // when none), ml_Station_Hi the first at or above it (the last when
    // none). 1 when the two are the same station (weights 1 and 0); 2 when
    // it lies between them, with the weights of linear interpolation. An
    // empty list locates nothing: both indices 0, weights 1 and 0, answer 0.
    int locate(const std::vector<double>& stations);
    // The four moments (dead, live, second live, seismic) of `end`: mo_End_Lo
    // and mo_End_Hi weighted when the sample lies between two stations, else
    // mo_End_Lo's. The end's other values are left alone.
    void interpolate(CVORN_UShear_BEnd& end) const;

    double md_Width_Support = 0.0;  // cm
    double md_Loc_Sample = 0.0;     // cm from end I
    int ml_Station_Lo = 0;
    int ml_Station_Hi = 0;
    double md_Weight_Lo = 1.0;
    double md_Weight_Hi = 0.0;
    CVORN_UShear_BEnd mo_End_Lo;
    CVORN_UShear_BEnd mo_End_Hi;
};
