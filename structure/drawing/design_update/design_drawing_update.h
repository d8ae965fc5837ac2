#pragma once
// The drawings brought up to date after a design, with the report of the
// member groups that changed. The design runs of the building reach these
// through CKT_Drawing_Part (they stand below the drawings); the commands
// call them directly.
#include <vector>

#include "CString.h"

class CKT_Beam_RC;
class CKT_DrawSheet_Column;
class CKT_Model;
class CKT_Member_Line;

namespace vorn::design_drawings {

// After beams were designed: the beam groups follow the designed beams, the
// beam controller updates the drawings of what changed, and report is set
// to the groups that changed, story by story. The boxes it would show (a
// member of a continuous beam designed alone) are appended to held instead,
// for the caller to show (show_held_drawing_messages): a design run calls it
// on its worker.
void update_beams(CKT_Model& building, std::vector<CKT_Beam_RC*>& beams, CString& report,
                  std::vector<CString>& held);

// The close of a whole-building beam design, after update_beams: the beam
// controller relates its spans to the beams again, gives its changed-span
// text (into changed, emptied first) followed by the list of the drawn
// spans whose bars the update changed, whatever the reset switch says
// ("*** 配筋已改變之繪圖跨: n", a line "<sheet>  <span>" each; the same
// lines into spans when given), clears mark 1 of every drawn span and
// appends its span checks to checks. Nothing without a controller.
void close_beam_run(CKT_Model& building, CString& changed, CString& checks, std::vector<CString>* spans = nullptr);

// The drawn spans whose bars the last update changed (mark 1), a line
// "<sheet>  <span>" each, in the sheets' order.
void changed_span_lines(CKT_Model& building, std::vector<CString>& lines);

// The list the beam designs end with: "*** 配筋已改變之繪圖跨: n" and the
// lines, each indented.
CString changed_span_text(const std::vector<CString>& lines);

// The column drawings of these members brought up to date: the column groups
// the members touch are updated, then the column sheets and drawings and
// the members' links to them; report is set to the groups that changed.
// Nothing without a column controller. With sheets, only those sheets are
// drawn again and the links are left to the caller (relate_plot_2_member
// once it is done): the sheet creation, whose sheets of earlier batches
// draw none of these members and stay as they were drawn.
void update_columns(CKT_Model& building, std::vector<CKT_Member_Line*>& members, CString& report,
                    const std::vector<CKT_DrawSheet_Column*>* sheets = nullptr);

// The audit of the column drawings: every drawn section against every member
// it stands for (CKT_DrawColumns::audit_members). Answers the number of NG
// drawings; lines gets one line a drawing, "<story> <column line>: <why>",
// in the sheets' order. With write, the lines (or "NG 0") also go into the
// NG file beside the model (column_audit_path); false when it could not be
// written (the reason into lines' end). Columns no drawing stands for
// (off_sheet: on no column line of their floor group's first story) are NG
// too, each counted and given a line "<story> <column>(<number>): 柱線未經其柱樓群首層,
// 未繪柱配筋圖" after the drawings' lines, so no audit says NG 0 while a
// column is on no sheet.
long audit_columns(CKT_Model& building, CString& lines, bool write = false, bool* written = nullptr,
                   const std::vector<CKT_Member_Line*>* off_sheet = nullptr);
// The NG file of the column drawings' audit.
CString column_audit_path(CKT_Model& building);

}  // namespace vorn::design_drawings
