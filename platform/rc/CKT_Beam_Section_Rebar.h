#pragma once
// The section design of one beam station under one load case, and the same
// values kept as extremes over many cases.
//
// Values (cm², cm, cm²/cm):
//   Ast, Asb     required top and bottom steel
//   Sv.Max       largest stirrup spacing by shear
//   Av/s         shear steel per cm (one stirrup set)
//   At/s         torsion steel per cm, one leg
//   St.Max       largest stirrup spacing by torsion
//   Avtt/s       all transverse steel per cm, Av/s + 2 At/s
//   s            the governing spacing (the beam design writes it)
//   Al           longitudinal torsion steel
//   Av           area of one stirrup set
// and the message (flexure and shear) and the torsion message. The flexural
// design also leaves the two parts of the tension steel (concrete couple and
// steel couple) and the shear design the Vs it needs, |Vu| and Vc.
//
// Stored form (version 1): int32 version, the ten values, the two parts,
// Vs, Vu, Vc as doubles, the two messages; the extreme adds its five
// governing cases (four int32 each).
#include "CString.h"
#include "CVORN_ForceID.h"

class CArchive;
class CKT_String;
class CRecord;

class CKT_Beam_Section_Rebar {
public:
    CKT_Beam_Section_Rebar() = default;
    CKT_Beam_Section_Rebar(const CKT_Beam_Section_Rebar&) = default;
    CKT_Beam_Section_Rebar& operator=(const CKT_Beam_Section_Rebar&) = default;
    virtual ~CKT_Beam_Section_Rebar() = default;

    // Back to the values of a new design: every value 0, the spacings 0,
    // the messages empty.
    virtual void reset();
    virtual void Serialize(CArchive& ar);

    double md_Ast = 0.0;
    double md_Asb = 0.0;
    double md_Sv_Max = 0.0;
    double md_Av_s = 0.0;
    double md_At_s = 0.0;
    double md_St_Max = 0.0;
    double md_Avtt_s = 0.0;
    double md_s = 0.0;
    double md_Al = 0.0;
    double md_Av = 0.0;
    // The tension steel as the flexural design found it: the part that
    // balances the concrete and the part that balances the compression
    // steel.
    double md_As_Parts[2] = {0.0, 0.0};
    // The shear design's steel demand Vs (kgf, 0 when none is needed), and
    // the |Vu| and Vc it worked with.
    double md_Vs = 0.0;
    double md_Vu = 0.0;
    double md_Vc = 0.0;
    CString mo_Message;
    CString mo_Message_Torsion;
};

class CKT_Beam_Section_Rebar_Extreme : public CKT_Beam_Section_Rebar {
public:
    // The governing cases, by value.
    enum Item : int { ID_AST = 0, ID_ASB = 1, ID_AV_S = 2, ID_AT_S = 3, ID_AVTT_S = 4 };

    CKT_Beam_Section_Rebar_Extreme() = default;
    CKT_Beam_Section_Rebar_Extreme(const CKT_Beam_Section_Rebar_Extreme&) = default;
    CKT_Beam_Section_Rebar_Extreme& operator=(const CKT_Beam_Section_Rebar_Extreme&) = default;
    ~CKT_Beam_Section_Rebar_Extreme() override = default;

    // Also forgets the governing cases.
    void reset() override;
    void Serialize(CArchive& ar) override;

    // The values as one row of view texts through text, whose plane the
    // caller has put at the station (x axis across the member, y axis along
    // it): the position x ("%.0lf"), Ast and Asb ("%.2lf"), Av/s and At/s
    // ("%.3lf"), left-justified in the columns of the row of titles "pos",
    // "Top", "Btm", "Av/s", "Tor" (-9, -5, 1, 7 and 16 text widths along the
    // x axis). The text's father becomes owner; each text goes to callback
    // when given, else it is shown. The plane is left as it was.
    void draw(CRecord* owner, void (*callback)(void*), double x, CKT_String& text) const;
    // The x offsets of the five columns, in text widths.
    static const double md_Columns[5];

    CVORN_ForceID mo_ID[5];
};
