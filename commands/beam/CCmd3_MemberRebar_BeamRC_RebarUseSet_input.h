#pragma once
// "MemberRebar_BeamRC.RebarUseSet.input" (a drawn span's "輸入內繫筋,內箍筋"):
// adds inner stirrup and tie sets (CVORN_RebarUseSetA) to the bars of one
// drawn span, from one of four templates (closed hoop, U stirrup,
// horizontal tie, vertical tie). Either two left clicks on the span's left
// cross-section give the set's width or place (the clicks on bars: a hoop
// wraps them; a click, and the rubber band's moving end, snaps to the
// section's bar within 8 pixels of the cursor, joint_snap.h), or the values
// typed in the dialog are added with "新增".
// Each set goes to the zones ticked (left, middle, right). Every add and
// every undo hands the changed span's bars and sets on to the drawn spans
// of its beam group. "Undo" (F2, the middle button) takes the newest set
// back, also from a span that is no longer the current one.
//
// The span is the one whose menu started the command (a rebar record, a
// drawn span, a beam or a drawing: its nearest span to the cursor); a
// click outside the current span's section picks another span.
#include <vector>

#include "CCmd3.h"
#include "CDlgItem_Combo_HT.h"
#include "CVORN_HighlightCtl.h"
#include "MKT_ReferencePlane.h"
#include "MKT_Vector3d.h"
#include "std_unique_ptr.h"

class CKT_DrawBeams;
class CKT_DrawSpan;
class CRecord;
class CVORN_MemberRebar_BeamRC;
class CVORN_RebarUseSetA;

class CCmd3_MemberRebar_BeamRC_RebarUseSet_input : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_MemberRebar_BeamRC_RebarUseSet_input)

public:
    CCmd3_MemberRebar_BeamRC_RebarUseSet_input();
    ~CCmd3_MemberRebar_BeamRC_RebarUseSet_input() override;

    void profile_io(long io) override;
    // Started from the beam menu or a script without arguments: as with
    // them (the record selected).
    long DoCmd() override { return DoCmd_by_args(nullptr); }
    long DoCmd_by_args(char* args) override;
    long ECHO() override;
    long LBD(unsigned flags, double* point) override;
    long MSM(unsigned flags, double* point) override;
    long MBD(unsigned flags, double* point) override;
    void draw() override;
    long ABORT() override;
    long CBS() override;
    long DBM() override { return 1; }
    long UNDO() override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;

    // Makes the span of a record current: 1; 0 with the message said when
    // the record gives none or the span is already current.
    int make_current(CRecord* record, const MKT_Vector3d* point = nullptr);
    // A set from two points (world coordinates) on the current span's left
    // section, or from the template as the dialog left it: 1 added, 0 not.
    int add_from_points(const MKT_Vector3d& first, const MKT_Vector3d& second);
    int add_from_values();
    // A world point in the current span's left section (x across, y up,
    // from the section's centre).
    MKT_Vector3d to_section(const MKT_Vector3d& world) const;
    MKT_Vector3d to_world(const MKT_Vector3d& section) const;
    // The centres of the bars the current span's left section draws (world
    // coordinates), and a world point snapped to the one within reach.
    std::vector<MKT_Vector3d> section_bars() const;
    MKT_Vector3d snapped(const MKT_Vector3d& world) const;

    CKT_DrawSpan* current_span() const;
    CKT_DrawBeams* current_drawing() const;
    CVORN_RebarUseSetA& get_template(long i) { return *mo_Templates[static_cast<size_t>(i)]; }
    CVORN_RebarUseSetA& current_template() { return get_template(ml_Current); }
    // The sets added in this run that still live, oldest first.
    std::vector<CVORN_RebarUseSetA*> added() const;
    const std::vector<MKT_Vector3d>& points() const { return mo_Points; }

    long ml_Current = 0;
    long ml_Zone[3] = {1, 0, 0};
    long ml_Added = 0;
    CDlgItem_Combo_HT mo_Direction;

private:
    struct Kept {
        CRecord* record = nullptr;
        unsigned long long serial = 0;
        CRecord* get() const;
    };
    void build_templates();
    void refresh_title();
    void mark_span();
    void unmark();
    // Hangs a copy of the current template under the current span's rebar
    // record: 1, 0 with the zone message when no zone is ticked.
    int add_set();
    // Tells each span of the update list its sets changed and hands its
    // bars on to its group.
    void announce_updates();
    // The changed span's bars and sets to the other drawn spans of its
    // beam group, each affected drawing made again once.
    void bars_to_group(CKT_DrawSpan* changed);
    long handle_undo_button();

    std::vector<std::unique_ptr<CVORN_RebarUseSetA>> mo_Templates;
    Kept mo_Span, mo_Drawing;
    MKT_ReferencePlane mo_Section;
    std::vector<MKT_Vector3d> mo_Points;
    std::vector<Kept> mo_AddedSets;
    std::vector<Kept> mo_Updates;
    CVORN_Highlight_Attribute mo_Highlight;
    double md_Origin[2] = {0.0, 0.0};  // rows 8 (x) and 7 (y) of the dialog
    long ml_Id_Template = -1, ml_Id_Undo = -1, ml_Id_Add = -1, ml_Id_Direction = -1;
};
