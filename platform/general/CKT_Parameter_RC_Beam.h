#pragma once
// RC design parameters of a story's girders or of its other beams: the
// prefix code of their names; the bar sizes of the main bars (rebar 1 the
// top bars, rebar 2 the bottom bars, rebar 3 a third size), of the stirrups
// and of the waist (side) bars ("Tor"); the stirrup spacing limits at the two
// ends ("上限LR") and in the middle ("上限M") in cm; the stirrup end zones;
// the limits on the number of longitudinal bars.
//
// A new record holds #7 main bars, #4 stirrups and #4 waist bars, spacing
// limits 20 cm at the ends and 15 cm in the middle, end zones of 0 × depth
// and 0.25 × clear span, and the beam bar limits (kind 1). The story and
// the model-wide defaults set the girder values over it.
//
// Stored form: the prefix code; rebar 1, 2, 3, stirrup and waist bar as
// int32; the end and the middle spacing limit as doubles; the end zones;
// the bar limits; from model files of version 2026.12.12.3 on the
// walled-beam settings (files before keep the defaults: off, 0 cm).
#include "CExtraRule_Beam.h"
#include "CKT_Parameter_RC.h"
#include "CStirrup_Beam.h"
#include "CWalledBeam.h"

class CVORN_DLGx;

class CKT_Parameter_RC_Beam : public CKT_Parameter_RC {
public:
    CKT_Parameter_RC_Beam();
    CKT_Parameter_RC_Beam(const CKT_Parameter_RC_Beam&) = default;
    CKT_Parameter_RC_Beam& operator=(const CKT_Parameter_RC_Beam&) = default;
    bool operator==(const CKT_Parameter_RC_Beam&) const = default;

    // Main bar i (0 top, 1 bottom, 2 the third size); -1 for any other i.
    long get_Rebar(int i) const;
    // Ignored for an i other than 0, 1, 2.
    void set_Rebar(int i, long id);
    long get_Stirrup() const { return ml_Stirrup; }
    void set_Stirrup(long id) { ml_Stirrup = static_cast<int32_t>(id); }
    long get_Tor() const { return ml_Tor; }
    void set_Tor(long id) { ml_Tor = static_cast<int32_t>(id); }

    double get_Stirrup_Max_LR() const { return md_Stirrup_Max_LR; }
    double get_Stirrup_Max_M() const { return md_Stirrup_Max_M; }
    void set_Stirrup_Max_LR(double s) { md_Stirrup_Max_LR = s; }
    void set_Stirrup_Max_M(double s) { md_Stirrup_Max_M = s; }

    void Serialize(CArchive& ar) override;

    // The bar-size rows of the record in a grid, each a choice among the
    // sizes of the active rebar table bound to the record's own value:
    // "<title>上層主筋" (main bar 1), "<title>下層主筋" (main bar 2),
    // "<title>箍筋" (stirrup), "<title>腰筋" (side bar). Answers the number
    // of rows.
    long edit_ui(CVORN_DLGx* dlg, const char* title = "");
    // A notification of the grid the record's rows are in: non-zero when it
    // took it to the end (nothing further for the grid's owner to do). The
    // rows write their choice straight into the record, so none is: 0.
    long OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item);

    // The stirrup end-zone length of a beam of that depth and clear length
    // (cm), the rule of beam_end_zone.h: the larger of the two factors times
    // depth and clear length (a girder's 2 h and 0.25 Ln, a beam's 0.25 Ln by
    // default), whole cm up, at most half the clear length; 0 for no number.
    double cal_stirrup_EndLen(double depth, double Ln) const;

    CStirrup_Beam stirrup;
    CExtraRule_Beam mo_ExtraRule;
    CWalledBeam walled;

private:
    int32_t ml_Rebar[3] = {BAR_7, BAR_7, BAR_7};
    int32_t ml_Stirrup = BAR_4;
    int32_t ml_Tor = BAR_4;
    double md_Stirrup_Max_LR = 20.0;
    double md_Stirrup_Max_M = 15.0;
};
