#pragma once
// One beam end in the story-shear check. Moments in kgf-cm, areas in cm2,
// depth in cm.
class CVORN_Ctl_UShear;

class CVORN_UShear_BEnd {
public:
    CVORN_UShear_BEnd() { init(); }
    void init();

    // The factored gravity moment: the three gravity moments with the
    // factors of the settings' dead, live and third load.
    double cal_vertical_M(const CVORN_Ctl_UShear& ctl) const;

    double md_Ast;        // top bars
    double md_Asb;        // bottom bars
    double md_D;          // effective depth
    double md_M_Dead;
    double md_M_Live;
    double md_M_Live2;
    double md_M_Seismic;  // seismic load of the current direction
    double md_Mp;         // signed plastic moment in the current push
};
