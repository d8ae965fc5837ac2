#pragma once
// The span rebar editors of the continuous-beam drawings.
//
// CCmd3_DrawBeams_Span_Editor is what they share: the current span (by a
// pick, a record handed over, the floor-group, beam and span lists or
// Prev/Next), the view that follows it, the marker, the highlight of the
// span's beams and the undo records. Each editing step opens one record
// (a step that failed leaves it open and the next step at any span reuses
// it); the record keeps what the step changes before it changes it: a copy
// of every drawing whose geometry, names or origin it touches, the bars of
// every span whose bars it touches (in any drawing), and a beam moved to
// another group. UNDO takes the newest record back whole, ABORT all of
// them, "計算" (CBS) keeps the changes.
//
//   CCmd3_DrawBeams_Edit_Rebar        "CKT_DrawBeams.edit.rebar": bars,
//                                     stirrups, waist bars, number, section,
//                                     origin, the continuous beam's geometry
//                                     and the rebar file (tmp-Beam-Rebar.txt)
//   CCmd3_BeamRC_Set_Factor_Reduction_End_Moment
//                                     the same with the geometry rows only
//   CCmd3_DrawBeams_Edit_Rebar_Anchor a click toggles the anchorage of the
//                                     span end nearer to it
//   CCmd3_DrawBeams_Edit_Rebar_Torsion a click gives the span (and with a
//                                     depth range every span of that depth)
//                                     the waist bars typed in "腰E.F-新值"
#include <unordered_set>
#include <utility>
#include <vector>

#include "CCmd3.h"
#include "CKT_DrawSpan.h"
#include "CPos_DrawBeams.h"
#include "CString.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "record_highlight.h"
#include "std_unique_ptr.h"

class CKT_Beam_RC;
class CKT_DrawBeams;
class CKT_DrawCtl_Beam;
class CKT_Floor;
class CKT_Group_Beam;
class CKT_Model;
class CRecord;

class CCmd3_DrawBeams_Span_Editor : public CCmd3 {
    DECLARE_DYNAMIC(CCmd3_DrawBeams_Span_Editor)

public:
    CCmd3_DrawBeams_Span_Editor();
    ~CCmd3_DrawBeams_Span_Editor() override;

    // ---- the command's operations ----
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long try_KTUI_Messenger() override;
    long LBD(unsigned flags, double* point) override;
    long MBD(unsigned flags, double* point) override;
    long ABORT() override;
    long CBS() override;
    long UNDO() override;
    long DBM_Counter() override { return static_cast<long>(mo_Undo.size()); }
    void draw() override;

    // ---- selection ----
    // The span of a picked or handed record (a beam: its first drawn span;
    // a span or a drawing: the drawing's span nearest the point) becomes
    // current: 2; 0 (a beep) when nothing can be selected. point: where the
    // pick was (null: the drawing's own first span for a drawing).
    virtual long select_record_span(CRecord* record, const double* point);
    // A span of the span list becomes current (null: the first). 1, or 0.
    int select_span(CKT_DrawSpan* span, CKT_Beam_RC* beam);
    // The beam and span lists of the current floor group, then select_span.
    int rebuild_lists(CKT_DrawSpan* span, CKT_Beam_RC* beam);
    // The span of the beam of row 1.2 becomes current.
    void select_beam_row();
    // Previous (-1) or next (+1) span in the controller's order: 1, 0 (beep)
    // beyond the ends.
    int step_span(long step);
    virtual void refresh_rows();
    void adjust_view();

    // ---- undo ----
    // state 0 opens a record (or takes the open newest one); state 2 marks
    // the newest one done.
    void push_undo_record(int state);
    // Before a change: the record keeps the drawing (a copy) or the span's
    // bars, each once.
    void keep_drawing(CKT_DrawBeams* drawing);
    void keep_bars(CKT_DrawSpan* span);
    // A step that changed something ends so: record done, the drawings it
    // touched updated, rows refreshed, the view moved.
    void end_step();
    // A step that was refused part way: what it changed (the spans before
    // the one refused, a renumbering) is given back and its open record
    // dropped, so that the model is as it was before the step.
    void drop_refused_step();
    void update_record_drawings();

    // ---- what the rows and the tests read ----
    const CPos_DrawBeams& position() const { return mo_Pos; }
    CKT_DrawSpan* current_span() const { return mo_Pos.mp_DrawSpan; }
    CKT_DrawBeams* current_drawing() const { return mo_Pos.mp_DrawBeams; }
    const std::vector<CString>& floor_group_names() const { return mo_FloorGroups; }
    const std::vector<CString>& span_labels() const { return mo_SpanLabels; }
    const std::vector<CString>& beam_labels() const { return mo_BeamLabels; }
    long floor_group_index() const { return ml_FloorGroup; }
    long span_index() const { return ml_Span; }
    long beam_index() const { return ml_Beam; }
    long view_index() const { return ml_Which_ViewMethod; }
    // The view text the last adjust_view sent ("" none yet).
    const CString& last_view_text() const { return mo_Last_View; }

    // The help text behind "? 1".
    static const char* help_text();

protected:
    struct Undo_Record {
        CPos_DrawBeams position;
        // Copies of the drawings the step changed, each with the origin it
        // had (CKT_DrawBeams::copy leaves the origin as it is).
        struct Kept_Drawing {
            CKT_DrawBeams* drawing = nullptr;
            std::unique_ptr<CKT_DrawBeams> copy;
            double x = 0.0, y = 0.0;
        };
        std::vector<Kept_Drawing> drawings;
        std::vector<std::pair<CKT_DrawSpan*, CVORN_MemberRebar_BeamRC::Values>> bars;
        // The spans and drawings kept, for the test "kept already" (a
        // depth range keeps thousands).
        std::unordered_set<const void*> kept;
        // The beams the step moved to another group: each with its old
        // group, direction and place in the old group's list, given back
        // with it.
        struct Group_Move {
            CKT_Beam_RC* beam = nullptr;
            CKT_Group_Beam* old_group = nullptr;
            int old_reverse = 0;
            long old_index = -1;
        };
        std::vector<Group_Move> moves;
        // The groups the step made (one a story of the span's run).
        std::vector<CKT_Group_Beam*> new_groups;
        // Span names the step changed outside the kept drawings.
        std::vector<std::pair<CKT_DrawSpan*, CString>> names;
        int state = 0;
    };
    // Takes the record back whole (whatever its state).
    void restore_undo_record(Undo_Record& record);
    Undo_Record* open_record();

    // The floor group of a drawing (its start story's beam floor group), -1
    // without one.
    long floor_group_of(CKT_DrawBeams* drawing) const;
    void highlight_span_beams();
    void restore_highlight();
    void beep();
    // What a click hits: an RC beam, a drawn span (spans) or a drawing;
    // null (a beep) for nothing.
    CRecord* pick_record(bool spans);
    // The common view list's row index, kept within 0 .. 2.
    void clamp_view();

    CKT_Model* mp_Building = nullptr;
    CKT_DrawCtl_Beam* mp_Control = nullptr;
    CPos_DrawBeams mo_Pos;
    std::vector<CString> mo_FloorGroups;
    long ml_FloorGroup = 0;
    std::vector<CKT_Beam_RC*> mo_Beams;
    std::vector<CString> mo_BeamLabels;
    long ml_Beam = -1;
    std::vector<CKT_DrawSpan*> mo_Spans;
    std::vector<CString> mo_SpanLabels;
    long ml_Span = -1;
    std::vector<CString> mo_Views;
    long ml_Which_ViewMethod = 0;
    std::vector<Undo_Record> mo_Undo;
    record_highlight mo_Lit;
    // The looks of the current span's own beam ("主跨") and of the other
    // beams it draws ("他跨"): colour (0 .. 1) and line width.
    float mf_Main[3] = {1.0f, 0.5f, 0.0f}, mf_Other[3] = {0.0f, 1.0f, 0.0f};
    long ml_Main_Width = 5, ml_Other_Width = 3;
    CString mo_Last_View;
    // Rows every editor builds (-1 when its dialog has none).
    long ml_Id_FloorGroup = -1, ml_Id_Beam = -1, ml_Id_Span = -1, ml_Id_View = -1;
    long ml_Id_Prev = -1, ml_Id_Next = -1, ml_Id_Help = -1;
    int mb_Ready_Rows = 0;
    // The lists changed since the dialog was built (its choices are copies).
    bool mb_Lists_Changed = false;
    // Whether a step has been undone by ABORT (for its one redraw).
    bool mb_Ending = false;
};

class CCmd3_DrawBeams_Edit_Rebar : public CCmd3_DrawBeams_Span_Editor {
    DECLARE_DYNCREATE(CCmd3_DrawBeams_Edit_Rebar)

public:
    CCmd3_DrawBeams_Edit_Rebar();
    ~CCmd3_DrawBeams_Edit_Rebar() override;

    void profile_io(long io) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    void refresh_rows() override;

    // ---- rows 2 to 5 ----
    // The spans an edit of rows 2 to 4 reaches (edit scope of row 7.3);
    // renumber and name: a new group for the current span's beam.
    void collect_edit_spans(std::vector<CKT_DrawSpan*>& out, int& renumber, CString& name);
    // Face 0 top, 1 bottom; layer 0 outer, 1 inner.
    int edit_bars(int face, int layer, CString& text);
    int edit_stirrups(const CString& text);
    int edit_waist(const CString& text);
    int edit_number(const CString& text);
    int check_renumber(const CString& text);
    int edit_section(const CString& text);
    int edit_origin(const CString& text);
    // ---- rows 6 ----
    // row 1 .. 8 (6.1 .. 6.8).
    int edit_geometry(int row, CString& text);
    int set_supports_column_kind(int kind);
    // ---- rows 8 ----
    int write_rebar_file();
    int read_rebar_file();
    // Where write_rebar_file writes ("" when the model has no folder).
    CString rebar_file_path() const;

    // The row texts.
    CString mo_Top_Provided, mo_Top_Required, mo_Text[4], mo_Btm_Provided, mo_Btm_Required;
    CString mo_Stirrup, mo_Stirrup_Provided, mo_Stirrup_Required, mo_Design_Message;
    CString mo_Waist, mo_Waist_Check, mo_Number, mo_Section, mo_Origin;
    CString mo_Geometry[8];
    long ml_Grouping_Method = 0;  // 7.3: 0 "1.不新增編號", 1 "2.要新增編號"
    long ml_Auto_Adjust_Main = 1; // 7.4: 0 "1.要自動調整", 1 "2.不自動調整"
    long ml_Export_Format_ID = 0, ml_Export_Range_ID = 0, ml_Import_Option_ID = 0;
    long mb_Export_Comment = 1, mb_Edit_Geometry = 1, mb_Append_Group_Infomation = 0, m_CurrentType = 0;
    double md_Tol_RebarArea = 0.001;
    long mb_Warning = 0;

protected:
    // The profile section (the class's own name); the settings of this
    // class are written at the end only while mb_Full_Settings holds (the
    // anchorage and waist-bar editors keep their own).
    const char* section() const { return mo_Profile_Section.GetString(); }
    CString mo_Profile_Section = "CCmd3_DrawBeams_Edit_Rebar";
    bool mb_Full_Settings = true;
    // Moves the beam to the group of that name (made when missing), names
    // the span, raises the bars of both groups' spans to their envelope.
    void renumber(Undo_Record& record, CKT_Beam_RC* beam, const CString& name);
    void show_outer_span_example(int row);
    // The rows and the settings of the two highlight looks.
    void look_rows();
    void look_io(long io);
    void rebuild_geometry_row(int row);

    long ml_Id_Text[4] = {-1, -1, -1, -1};
    long ml_Id_Stirrup = -1, ml_Id_Waist = -1, ml_Id_Number = -1, ml_Id_Section = -1, ml_Id_Origin = -1;
    long ml_Id_Geometry[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    long ml_Id_Upper = -1, ml_Id_Lower = -1;
    long ml_Id_Warning = -1, ml_Id_Grouping = -1, ml_Id_Adjust = -1;
    long ml_Id_Format = -1, ml_Id_Range = -1, ml_Id_Group_Table = -1, ml_Id_Write = -1;
    long ml_Id_Option = -1, ml_Id_Tol = -1, ml_Id_Geometry_Check = -1, ml_Id_Read = -1;
    long ml_Id_Main_Color = -1, ml_Id_Main_Width = -1, ml_Id_Other_Color = -1, ml_Id_Other_Width = -1;
};

// "RC.Beam.Set.factor.reduction.end.moment": the continuous beam's
// geometry alone.
class CCmd3_BeamRC_Set_Factor_Reduction_End_Moment : public CCmd3_DrawBeams_Edit_Rebar {
    DECLARE_DYNCREATE(CCmd3_BeamRC_Set_Factor_Reduction_End_Moment)

public:
    CCmd3_BeamRC_Set_Factor_Reduction_End_Moment();
    long DLG() override;
};

// "CKT_DrawBeams.edit.rebar.anchor".
class CCmd3_DrawBeams_Edit_Rebar_Anchor : public CCmd3_DrawBeams_Edit_Rebar {
    DECLARE_DYNCREATE(CCmd3_DrawBeams_Edit_Rebar_Anchor)

public:
    CCmd3_DrawBeams_Edit_Rebar_Anchor();
    ~CCmd3_DrawBeams_Edit_Rebar_Anchor() override;
    void profile_io(long io) override;
    long DLG() override;
    long LBD(unsigned flags, double* point) override;
    long CBS() override;
    // Toggles the anchorage of the current end: 1, 0 without a span.
    long DBM() override;
    long select_record_span(CRecord* record, const double* point) override;
    // The end a click chose: 0 left, 1 right.
    int current_end() const;

    long ml_Type = 0;
    CString mo_Torsion_New;
};

// "CKT_DrawBeams.edit.rebar.torsion".
class CCmd3_DrawBeams_Edit_Rebar_Torsion : public CCmd3_DrawBeams_Edit_Rebar {
    DECLARE_DYNCREATE(CCmd3_DrawBeams_Edit_Rebar_Torsion)

public:
    CCmd3_DrawBeams_Edit_Rebar_Torsion();
    ~CCmd3_DrawBeams_Edit_Rebar_Torsion() override;
    void profile_io(long io) override;
    long DLG() override;
    long LBD(unsigned flags, double* point) override;
    long CBS() override;
    // Gives the current span the new waist bars (and a depth range's
    // spans): 1; 0 without a span or for a refused text.
    long DBM() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long select_record_span(CRecord* record, const double* point) override;
    void refresh_rows() override;

    CString mo_Torsion_New, mo_Waist_Now, mo_Name;

protected:
    long ml_Id_New = -1, ml_Id_Name = -1;
};
