#pragma once
// The beam grouping settings, one for the process: the name prefixes and
// start numbers of girder and beam groups per direction (0 X, 1 Y), the
// steps within which beams count as alike, and the tolerance with which beam
// ends meet in a continuous string. Kept in the profile section
// "CKT_Group_BeamCtl"; the structure library loads them at start-up and
// saves them at close.
//
// Units: lengths cm, main and torsion bar areas cm², shear bars cm²/cm.
#include <vector>

#include "CString.h"

class CArchive;
class CKT_Beam;
class CKT_Group_Beam;
class CVORN_DLGx;

class CKT_Group_BeamCtl {
public:
    CKT_Group_BeamCtl() = default;

    // The process's settings, made with the defaults on first use.
    static CKT_Group_BeamCtl* get();

    // Nothing of the settings goes into a model file.
    void Serialize(CArchive& ar);
    // 0 reads every setting from the profile (defaults where missing); any
    // other mode writes them.
    void profile_io(long mode);
    // One dialog row per setting; answers the number of rows.
    long edit_ui(CVORN_DLGx* dlg);

    // Gathers the beams (RC beams only) into new groups of the first beam's
    // story: each beam joins the first group made so far that takes it
    // (CKT_Group_Beam::try_add_one), else a new group. Girder groups are
    // named first, with the girder prefix and start number of direction
    // (0 X, 1 Y), then the other groups with the beam prefix and start
    // number, raised past any name the story already gives a beam group;
    // the number is zero-padded to the digits setting. The groups go
    // into the story and, in that order, into out (emptied first).
    void make_groups(long direction, std::vector<CKT_Beam*>& beams, std::vector<CKT_Group_Beam*>& out);
    // Cuts the beams, in the order given, into continuous strings and
    // appends them to strings (not emptied first). A beam continues the open
    // string when it is an RC beam, no column and no deeper girder stands
    // between it and the string's last beam, and the gap between their ends
    // is below 3 times the joint tolerance.
    void try_connect_beams(std::vector<CKT_Beam*>& beams, std::vector<std::vector<CKT_Beam*>>& strings);

    // The name of group number `number` with that prefix: the number
    // zero-padded to at least m_Number_Digit digits.
    CString make_name(const CString& prefix, long number) const;

    // Key paths of the profile; the fields are named after them.
    struct {
        CString mo_GirderXY[2] = {"GX", "GY"};
        long ml_GirderStart[2] = {1, 1};
        CString mo_BeamXY[2] = {"bX", "bY"};
        long ml_BeamStart[2] = {1, 1};
    } prefix;
    struct Steps {
        double m_As = 2.5;
        double m_Av_s = 0.02;
        double m_Al = 2.5;
    };
    struct {
        struct {
            int m_Length_Enable = 1;
            double m_Length = 50.0;
            double m_BD = 0.5;
        } geometry;
        struct {
            Steps rebar;
        } girder, beam;
    } step;
    struct {
        int m_Number_Digit = 2;
    } name;
    double md_Tol_VeryClose = 1.0;
};
