#pragma once
// One end of an RC beam in the time-history member check: its force
// station, the bars of its core, its gravity moments and its moment
// capacities. Two are made for each beam checked and dropped afterwards.
class CVORN_TimeHistory_BEnd {
public:
    double md_Loc = 0.0;     // the end's force station, cm from end I
    double md_As_Top = 0.0;  // top bars of the end's core, cm2
    double md_As_Bot = 0.0;  // bottom bars, cm2
    double md_M_Dead = 0.0;  // M3 of the dead load at the station, kgf-cm
    double md_M_Live = 0.0;  // M3 of the live load, kgf-cm
    double md_Mp_Pos = 0.0;  // positive capacity (bottom bars in tension), kgf-cm
    double md_Mp_Neg = 0.0;  // negative capacity (top bars in tension), kgf-cm, negated
};
