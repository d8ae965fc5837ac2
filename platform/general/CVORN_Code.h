#pragma once
// The design code in force, one for the process: its name is printed at the
// head of the design reports. The code this program designs by is
// 土木401-100, which follows ACI 318-11 in kgf and cm.
#include "CString.h"

class CVORN_DLGx;

class CVORN_Code {
public:
    static CVORN_Code* get();

    const CString& get_name() const { return mo_Name; }
    void set_name(const char* name) { mo_Name = name; }

    // Development lengths of a main bar (an id of the active rebar table),
    // straight bars in tension, ACI 318-11 12.2.2 with ψe = λ = 1, cm:
    //   ld  = k fy db / √fc', k = 0.15 for #6 and smaller, 0.19 above, the
    //         bars confined by at least the least stirrups and spaced at
    //         least db apart (bottom bars);
    //   ldt = 1.3 ld, top bars (ψt = 1.3);
    //   ldb = k fy db / √fc' with k = 0.23 and 0.28, the bar not so confined;
    // each at least 30 cm. fys is checked with the others but takes no part
    // in these equations. 0 (the three set to 0) for an unknown bar or an
    // fc', fy or fys that is not positive.
    int cal_develop_length(long bar, double fy, double fc, double fys, double& ldb, double& ldt, double& ld) const;
    // A development or lap length as it is given to the engineer: rounded up
    // to the whole centimetre (never shorter than the length asked for;
    // 72.3 is 73, 72.0 stays 72). The lap labels and the code calculator
    // round through it.
    static double round_up_length(double cm);

    // Lengths the quantity take-off counts (cm; 0 for an unknown bar or a
    // strength that is not positive):
    // - end length of a column bar that stops in the beam above: the tail of
    //   a standard 90-degree hook, 12 db (ACI 318-11 7.1.2);
    double inq_anchor_length(long bar) const;
    // - dowel lengths of a bar that stops at the top of its storey: ldc, the
    //   compression development length max(0.075 fy db / √fc', 0.0043 fy db)
    //   and at least 20 cm (12.3.2), and ld in tension (as above); answers 1,
    //   0 with both 0 for bad input;
    int inq_dowel_length(long bar, double fy, double fc, double fys, double& ldc, double& ld) const;
    // - lap splice length, class B: 1.3 ld (12.15.1), ld as above;
    double inq_splice_length(long bar, double fy, double fc, double fys) const;
    // - the bend of a stirrup's 135-degree hook: answers the bend radius at
    //   the bar's centre line times factor, from the least inside bend
    //   diameter of 7.2.2 (4 db up to #5, 6 db up to #8, 8 db above) plus
    //   db; e receives the hook's straight extension max(6 db, 7.5 cm)
    //   (21.1, seismic hook).
    double inq_radius_stirrup_135(long bar, double factor, double& e) const;

    // The rows of the strength-reduction factors, and of the development
    // length clause (the factors it uses, shown as text).
    long edit_ui_beam_fai(CVORN_DLGx* dlg);
    long edit_ui_c5_3_4_2(CVORN_DLGx* dlg);
    // Notices of its own rows: none need more than the value stored, so it
    // answers 0.
    long OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item);
    // 0 reads the factors from the profile section "CVORN_Code", 1 writes them.
    void profile_io(long io);

    // Strength-reduction factors (ACI 318-11 9.3.2).
    double md_Phi_Flexure = 0.9;
    double md_Phi_Shear = 0.75;
    double md_Phi_Torsion = 0.75;

private:
    CVORN_Code() = default;

    CString mo_Name = "土木401-100";
};
