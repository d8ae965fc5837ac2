#pragma once
// The building's drawing sheets: the beam and column sheets made from floor groups,
// the SKETRA exchange file, the controllers' empty command and the drawings'
// links after a text model file is read.
#include <vector>

#include "CString.h"
#include "std_function.h"

class CKT_Model;
class CKT_Beam_RC;
class CKT_DrawCtl;
class CKT_DrawCtl_Beam;
class CKT_DrawSheet_Column;
class CKT_Floor;
class CKT_Frame;
class CKT_Group_Beam;
class CKT_Member_Line;
class CKT_Model;
class CLocal_Row;
class CVORN_FloorGroup;
struct CRuntimeClass;

// "CKT_DrawCtl_Beam.empty" / "CKT_DrawCtl_Column.empty": deletes every
// beam (column) sheet of the controller; with "confirm=yes" in the
// arguments only after a Yes to "delete <n>張圖紙 ? (Y/N)". When any
// went, the command ends (KTUI_NOTIFY_END_COMMAND) and the views are
// redrawn. Answers 1.
long DrawCtl_empty(CKT_Model& building, CKT_DrawCtl& control, const CRuntimeClass* sheet_class,
                   const CString& arguments);
// The drawings' links to the model after a text model file is read: the
// drawn spans to their RC beams, the column drawings to their members;
// then both controllers update with their recompute switches off (the
// beam controller's put back after, the column controller's left off).
void read_talm_relate_drawings(CKT_Model& building);
// After members left the model: each drawn beam span whose beam a story of
// its run no longer holds is taken out of its drawing (a drawing left
// without spans goes too) and the drawing drawn again; one line a span
// (and a drawing gone) in said. The number of spans taken out.
long drop_drawn_spans_of_gone_beams(CKT_Model& building, std::vector<CString>& said);
// Each drawn beam span whose beam (on every story of its run, one section)
// has another section takes it and its drawing is drawn again; the bars
// stay. A run whose stories' beams differ in section is left and said NG.
// One line a span in said; the number of spans changed.
long match_drawn_sections(CKT_Model& building, std::vector<CString>& said);
void read_talm_update_drawings(CKT_Model& building);
// Empties text and fills it with the SKETRA exchange file (".drw") of
// the groups whose drawn flag is set (CKT_Building_sketra.cpp): head,
// column and beam tables, bar, floor and group lines, every frame's
// blocks, "END". No group or no story in them: "No floor !" reported,
// text left empty. Changes nothing but the beams' export marks.
void create_sketra(CKT_Model& building, std::vector<CVORN_FloorGroup>& groups, CString& text);
// Column tables of the groups whose drawn flag is set and the RC columns
// and braces on the frames, on new column sheets "p-<n>" of the column
// controller; existing sheets stay. A member skip answers true for is left
// out (a column that keeps the drawing it has). A group's drawings are its
// first story's column lines: the members of its other stories on no line
// of the first go to off_sheet when given (no drawing stands for them). 1.
int create_drawing_column(CKT_Model& building, std::vector<CVORN_FloorGroup>& groups,
                          std::vector<CKT_Frame*>& frames,
                          const std::function<bool(CKT_Member_Line*)>& skip = {},
                          std::vector<CKT_Member_Line*>* off_sheet = nullptr);
// The tallest section of each group's first story on the frames (0 for
// a group not drawn).
void create_drawing_column_phase0_compute_heights(CKT_Model& building, std::vector<CVORN_FloorGroup>& groups,
                                                  std::vector<CKT_Frame*>& frames, std::vector<double>& heights);
// The tables and sheets of one batch of groups that fit a sheet's height,
// drawn with the sheets the creation found (kept: they may draw the same
// members); the new sheets of earlier batches are left as drawn. 2 when it
// drew tables (their members are then to be linked to their drawings: the
// controller's relate_plot_2_member, once for all batches), 1 when the
// batch had none to draw, 0 without a column controller.
int create_drawing_column_phase1(CKT_Model& building, std::vector<CVORN_FloorGroup>& batch,
                                 std::vector<CKT_Frame*>& frames,
                                 const std::vector<CKT_DrawSheet_Column*>& kept = {},
                                 const std::function<bool(CKT_Member_Line*)>& skip = {},
                                 std::vector<CKT_Member_Line*>* off_sheet = nullptr);
// (structure/drawing/control/CKT_Building_drawing_beam.cpp)
// The continuous-beam drawings of the used floor groups on new beam
// sheets, in the controller's drawing format: 0 continuous elevation
// (rows of each group's first story stacked on sheets), 1 and 3 the
// section formats (a grid of span cells, drawings split at the row end),
// 2 the table (one sheet per group). 1; 0 for an unknown format (reported,
// nothing made) or when a story stopped at a span wider than the sheet
// (the story said so; its group is left out, the sheets made stay).
int create_drawing_beam(CKT_Model& building, std::vector<CVORN_FloorGroup>& groups);
int create_drawing_beam_Format_Taiwan(CKT_Model& building, std::vector<CVORN_FloorGroup>& groups);
int create_drawing_beam_Format_Section1(CKT_Model& building, std::vector<CVORN_FloorGroup>& groups);
int create_drawing_beam_Format_Section3(CKT_Model& building, std::vector<CVORN_FloorGroup>& groups);
int create_drawing_beam_Format_TableMOLP(CKT_Model& building, std::vector<CVORN_FloorGroup>& groups);
// Runs lay_out, which makes new beam sheets of control, and looks at each
// sheet it made: where a sheet's list of spans (top right corner) meets one
// of its drawings, the sheets made go and lay_out runs again with that
// corner kept free (the largest list met so far and the gap between rows),
// until no list meets a drawing, at most kLayoutRuns runs (the last run's
// sheets stay, a list still met reported). Sheets whose lists meet nothing
// are laid out once, as before. What a run reported is reported once, from
// the run kept. Answers what that run answered.
inline constexpr int kLayoutRuns = 4;
int lay_out_clear_of_summaries(CKT_DrawCtl_Beam& control, const std::function<int()>& lay_out);

// ---- beam drawings of one story (CKT_Floor_drawing_beam.cpp) ----
namespace vorn::story_drawings {
// First form: the story's marked RC beams within the controller's scope as
// chains of connected spans, floor frame by floor frame (a chain never spans
// two floor frames); with "mb_Odering_By_GroupName" the chains ordered by
// rank, then by name in mixed alphanumeric order. chains is emptied first.
void create_drawing_beam(CKT_Floor& story, std::vector<std::vector<CKT_Beam_RC*>>& chains);
// Second form: the chains laid out in rows of the sheet width, one new
// continuous-beam drawing per run of connected spans that fits, standing for
// floors stories; rows are appended. 1 when every chain was placed; 0 when
// the story has no chain, or when a single span is wider than an empty row
// (a box says which; that span is left out, the others are laid out).
int create_drawing_beam(CKT_Floor& story, long floors, std::vector<CLocal_Row>& rows);
// Appends the story's RC beams carrying the drawing mark, in the order of the
// story's beam list.
void inq_marked_beams(CKT_Floor& story, std::vector<CKT_Beam_RC*>& beams);
// For the same beams: a beam without a beam group is appended to beams; the
// distinct groups of the others are appended to groups in the order their
// first beam comes in the beam list (the same in every run).
void inq_marked_beams_groups(CKT_Floor& story, std::vector<CKT_Beam_RC*>& beams,
                             std::vector<CKT_Group_Beam*>& groups);
}  // namespace vorn::story_drawings

// ---- beam drawings by frame line (CKT_Frame_drawing_beam.cpp) ----
namespace vorn::frame_drawings {
// The rebar drawings of the frame line's marked RC beams on new beam sheets,
// frame-elevation style: one row per chosen floor group (its first story's
// floor frame on this line), cut into windows as wide as a sheet, rows
// stacked from the top of a sheet down. Answers the number of sheets made; a
// pass that places nothing stops the layout with a box (the sheets made so
// far stay).
long create_drawing_beam(CKT_Frame& frame, std::vector<CVORN_FloorGroup>& groups);
}  // namespace vorn::frame_drawings
