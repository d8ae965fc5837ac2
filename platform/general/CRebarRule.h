#pragma once
// Office rules for how the bars of a drawn beam span are laid out. Each rule
// is a record of its values and an active switch; whether a span breaks a
// rule and how a span is changed to keep it are the span's own operations
// (CKT_DrawSpan::RebarRule_compare and RebarRule_edit), which pick the rule
// by its class.
//
// compute_02 and compute_35 of the two beam rules are this office's rules
// for the end bars of a (non-girder) beam, from the bottom steel area A of
// its middle section (cm²), the bar size the end uses and the design
// control's round-up tolerance t (a fraction of a bar):
//   top bars at each end    n = max(2, ceil(r_top · A / A_bar − t)),
//   bottom bars at each end n = max(2, ceil(r_bot · A / A_bar − t)),
// with r_top = 0.20 and r_bot = 0.35 by default. The 0.35 covers ACI 318-11
// 12.11.1 (a third of the positive-moment steel of a simple member, a
// quarter of a continuous one, carried into the support); the 0.20 keeps top
// steel at the faces of supports a beam is cast with; two bars at least
// hold the corners of the stirrups. A size the active rebar table does not
// hold, or no area, asks for no bars (0). docs/engineering.md works both.
#include "CString.h"

class CRebarRule {
public:
    CRebarRule() = default;
    virtual ~CRebarRule() = default;
    CRebarRule(const CRebarRule&) = default;
    CRebarRule& operator=(const CRebarRule&) = default;

    virtual const char* get_class_name() const { return "CRebarRule"; }
    // A line saying what the rule asks for (appended).
    virtual void inq_description(CString& text) const;

    CString mo_Name;
    // An inactive rule is never broken and never applied.
    int mb_Active = 1;
};

// The middle of a layer one bar short of its two ends (n, n - 1, n) while
// the inner layers at the middle hold at least N bars: the outer layer runs
// through with n.
class CRebarRule_DrawSpan_434 : public CRebarRule {
public:
    const char* get_class_name() const override { return "CRebarRule_DrawSpan_434"; }
    void inq_description(CString& text) const override;
    long ml_N = 2;
};

// A girder's end top steel at least its end bottom steel (less 0.1 cm²).
class CRebarRule_DrawSpan_Girder_EndNegAs_Greater : public CRebarRule {
public:
    const char* get_class_name() const override { return "CRebarRule_DrawSpan_Girder_EndNegAs_Greater"; }
    void inq_description(CString& text) const override;
};

// A girder at least as wide, deep and long (clear) as the limits carries at
// least N top bars at each end and N bottom bars at the middle.
class CRebarRule_DrawSpan_Girder_TLTRB1 : public CRebarRule {
public:
    const char* get_class_name() const override { return "CRebarRule_DrawSpan_Girder_TLTRB1"; }
    void inq_description(CString& text) const override;
    double md_Min_Length = 0.0;
    double md_Min_Width = 0.0;
    double md_Min_Depth = 0.0;
    long ml_N = 2;
};

// Spans of one type (0 girder, 1 beam) carry at least N bottom bars at
// each position.
class CRebarRule_DrawSpan_Girder_345 : public CRebarRule {
public:
    const char* get_class_name() const override { return "CRebarRule_DrawSpan_Girder_345"; }
    void inq_description(CString& text) const override;
    long ml_Type = 0;
    long ml_N = 3;
};

// The end bars of a single-span beam.
class CRebarRule_DrawSpan_Beam_Adjust1 : public CRebarRule {
public:
    const char* get_class_name() const override { return "CRebarRule_DrawSpan_Beam_Adjust1"; }
    void inq_description(CString& text) const override;
    // Top bars at each end; a span without clear length (Ln <= 0) asks for
    // none.
    long compute_02(double area, long size, double Ln, double tolerance) const;
    // Bottom bars at each end.
    long compute_35(double area, long size, double tolerance) const;
    double md_Ratio_Top = 0.20;
    double md_Ratio_Bottom = 0.35;
};

// The end bars of a span of a continuous beam: as the single span's, and no
// fewer than the neighbouring span has at the shared support.
class CRebarRule_DrawSpan_Beam_AdjustN : public CRebarRule {
public:
    const char* get_class_name() const override { return "CRebarRule_DrawSpan_Beam_AdjustN"; }
    void inq_description(CString& text) const override;
    long compute_02(double area, long size, double tolerance) const;
    long compute_35(double area, long size, double tolerance) const;
    double md_Ratio_Top = 0.20;
    double md_Ratio_Bottom = 0.35;
};

// A layer whose counts (L, M, R) read as the pattern takes the replacement
// counts, on the faces switched on (0 top, 1 bottom).
class CRebarRule_DrawSpan_Adjust_1Layer_LMR : public CRebarRule {
public:
    const char* get_class_name() const override { return "CRebarRule_DrawSpan_Adjust_1Layer_LMR"; }
    void inq_description(CString& text) const override;
    int mb_Face[2] = {1, 1};
    long ml_Pattern[3] = {2, 3, 2};
    long ml_Replace[3] = {3, 3, 3};
};

// Side shear steel of a deep beam: per face and zone, half a stirrup set
// at least ratio · b · s / 2 (ACI 318-11 11.7.4: 0.0025 b s). Spans not as
// deep as the limit are not deep beams.
class CRebarRule_DeepBeam_Shear_Avv : public CRebarRule {
public:
    const char* get_class_name() const override { return "CRebarRule_DeepBeam_Shear_Avv"; }
    void inq_description(CString& text) const override;
    double md_Depth_Limit = 100.0;
    double md_Ratio = 0.0025;
};

// Every layer uses one bar size at its three positions.
class CRebarRule_DrawSpan_RebarSizeNG : public CRebarRule {
public:
    const char* get_class_name() const override { return "CRebarRule_DrawSpan_RebarSizeNG"; }
    void inq_description(CString& text) const override;
};

// The end-bar count of the two beam rules: max(2, ceil(ratio · area /
// A_bar − tolerance)); 0 for no area or a size outside the active table.
long RebarRule_end_count(double ratio, double area, long size, double tolerance);
