// The drawings brought up to date after a design (design_drawing_update.h).
#include "design_drawing_update.h"

#include <set>

#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Model.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Group_Beam.h"
#include "CKT_Group_Column.h"
#include "CKT_Member_Line.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_RECT.h"
#include "atomic_write.h"
#include "model_folder.h"
#include "span_bar_checks.h"

namespace vorn::design_drawings {

namespace {

// The head of an update's report: the groups of a kind of member ("梁",
// "柱") that changed, and the members each relates.
void report_head(CString& report, const char* kind, const char* members) {
    // Assigned, not appended: whatever the caller's report held is dropped here, and the lines
    // that follow build on this start.
    report = "\n";
    report.AppendFormat("相關%s群組已經更新,細項如下:\n", kind);
    report.AppendFormat("      樓層      %s群組    %s:\n", kind, members);
    report += "================================================\n";
}

}  // namespace

void update_beams(CKT_Model& building, std::vector<CKT_Beam_RC*>& beams, CString& report,
                  std::vector<CString>& held) {
    // The groups and the controller are handed this copy, so the caller's list stays as it was
    // passed in.
    std::vector<CKT_Beam_RC*> working = beams;
    const std::set<CKT_Beam_RC*> designed(beams.begin(), beams.end());
    for (CKT_Beam_RC* beam : beams) {
        if (!beam) continue;
        CKT_Beam_RC_Union* u = beam->inq_my_union();
        // A beam in no union needs no message, nor does one whose union was designed in the same
        // run. With members A and B of union U, designing {A, B} holds two messages and {A, B, U}
        // none.
        if (!u || designed.count(u)) continue;
        CString text;
        text.Format("SNG: %s\n", "CKT_Building::update_drawing_beam");
        text.AppendFormat("組合梁: %s\n", u->who_am_I().GetString());
        text.AppendFormat("組合梁成員: %s\n", beam->who_am_I().GetString());
        text += "為何組合梁的成員也來呢?\n";
        text += "為何組合梁尚未設計呢?\n";
        held.push_back(text);
    }
    report_head(report, "梁", "相關構架梁跨");
    std::vector<CKT_Group_Beam*> changed;
    std::vector<CKT_Beam_RC*> scratch;
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        if (!story) continue;
        // changed is one list over all stories, and the entries from this index on belong to the
        // present story. With 3 groups already listed and 2 added here, before is 3 and the report
        // loop prints entries 3 and 4.
        const size_t before = changed.size();
        if (CRecords<CKT_Group_Beam*>* list = story->get_Group_Beams())
            for (CKT_Group_Beam* group : list->get_list()) {
                CString text;
                if (group && group->update_by_members(working, scratch, text)) changed.push_back(group);
            }
        if (changed.size() == before) {
            report.AppendFormat("%10s  none\n", story->get_name().GetString());
        } else {
            for (size_t i = before; i < changed.size(); ++i)
                report.AppendFormat("%10s  %10s    %s\n", story->get_name().GetString(),
                                    changed[i]->get_name().GetString(),
                                    changed[i]->get_members_name(" ", "%s").GetString());
        }
        report += "\n";
    }
    if (CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam()) {
        control->take_bar_checks();  // what earlier updates said is not this run's
        // The controller gets the addresses of two local lists, so they must stay alive and
        // unmoved through update, and the pointers must be taken back before this function
        // returns.
        control->set_changed_members(&working, &changed);
        {
            // The designs are done: each beam is checked once for each set
            // of bars the spans of its group give it.
            vorn::beam_drawings::Span_Bar_Checks checks;
            // The checks object is not named again: it works through its lifetime, which must
            // enclose this call and ends with the block.
            control->update();
        }
        // Both lists die on return; without this the controller would keep pointers to them.
        control->set_changed_members(nullptr, nullptr);
    }
    report += "*** 梁配筋圖已經更新:\n";
    // The drawn bars checked on each beam they serve: bars added, beams NG.
    CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
    // The texts were taken once before the update to empty them, so what is taken now comes from
    // this run. Without a controller the text is empty and no heading is written.
    if (const CString checks = control ? control->take_bar_checks() : CString(); !checks.IsEmpty())
        report += "*** 梁配筋圖配筋依各梁設計檢核 (drawn bars checked on each beam's own design):\n" + checks;
}

// Reads mark 1 without clearing it, so it can be called repeatedly until close_beam_run resets the
// marks. The list is emptied first, also when there is no controller.
void changed_span_lines(CKT_Model& building, std::vector<CString>& lines) {
    lines.clear();
    CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
    if (!control) return;
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control->get_DrawSheets_Beam(sheets);
    for (CKT_DrawSheet_Beam* sheet : sheets) {
        std::vector<CKT_DrawBeams*> drawings;
        sheet->get_DrawBeams(drawings);
        for (CKT_DrawBeams* drawing : drawings) {
            std::vector<CKT_DrawSpan*> spans;
            drawing->get_DrawSpans(spans);
            for (CKT_DrawSpan* span : spans)
                if (span->mark_get(1)) {
                    CString line;
                    line.Format("%s  %s", sheet->get_name().GetString(), span->get_name().GetString());
                    lines.push_back(line);
                }
        }
    }
}

// The count line is written for an empty list too, with 0, so a reader can tell that no span
// changed from a list that was left out.
CString changed_span_text(const std::vector<CString>& lines) {
    CString text;
    text.Format("\n*** 配筋已改變之繪圖跨: %ld\n", static_cast<long>(lines.size()));
    for (const CString& line : lines) text += "    " + line + "\n";
    return text;
}

// The order matters: spans are related to beams first, the marked spans are listed while their
// marks stand, and the marks are cleared after that. Without a controller changed is emptied,
// while checks and listed stay untouched.
void close_beam_run(CKT_Model& building, CString& changed, CString& checks, std::vector<CString>* listed) {
    changed.Empty();
    CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
    if (!control) return;
    control->relate_DrawSpan_2_BeamRC();
    control->inq_changed_spans(changed);
    // Every span whose bars changed is named, also when every span took the
    // design anew: drawn bars set by hand are never replaced unsaid.
    std::vector<CString> lines;
    changed_span_lines(building, lines);
    changed += changed_span_text(lines);
    if (listed) *listed = lines;
    std::vector<CKT_DrawSpan*> spans;
    control->search_DrawSpan(spans);
    // Cleared after the list was made, since clearing earlier would leave it empty. Marks left
    // standing would name these spans again after the next run.
    for (CKT_DrawSpan* span : spans) span->mark_set(1, 0);
    control->check_spans(&checks);
}

// Groups are updated first, because the controller is then told which of them changed before the
// sheets are drawn. Without a controller the function returns before report is touched.
void update_columns(CKT_Model& building, std::vector<CKT_Member_Line*>& columns, CString& report,
                    const std::vector<CKT_DrawSheet_Column*>* sheets) {
    CKT_DrawCtl_Column* control = building.get_DrawCtl_Column();
    if (!control) return;
    // Both switches stay at 1 on return; a caller that needs the earlier values must have kept
    // them, as keep_drawings does.
    control->set_flag_ReCompute_Boundary(1);
    control->set_flag_ReCompute_Group_Rebar(1);
    report_head(report, "柱", "相關單柱");
    std::vector<CKT_Group_Column*> changed;
    std::vector<CKT_Member_Line*> scratch;
    CString failed_groups;
    std::vector<CKT_Floor*> stories;
    building.get_FloorVector_No_Dummy_Base(stories);
    for (CKT_Floor* story : stories) {
        if (story->get_name() == "Dummy-Base") continue;
        const size_t before = changed.size();
        if (CRecords<CKT_Group_Column*>* groups = story->get_Group_Columns())
            for (CKT_Group_Column* group : groups->get_list()) {
                CString text;
                if (group->update_by_members(columns, scratch, text)) changed.push_back(group);
                // Collected whether or not the group counts as changed, and reported after the
                // drawings so that the story table stays unbroken.
                failed_groups += text;
            }
        CString line;
        if (changed.size() == before) {
            line.Format("%10s  none\n", story->get_name().GetString());
            report += line;
            continue;
        }
        for (size_t i = before; i < changed.size(); ++i) {
            line.Format("%10s  %10s    %s\n", story->get_name().GetString(), changed[i]->get_name().GetString(),
                        changed[i]->get_members_name(" ", "%s").GetString());
            report += line;
        }
    }
    control->set_changed_members(&columns, &changed);
    // Null means the whole controller is updated. A list, even an empty one, limits the drawing to
    // its sheets.
    if (sheets) {
        for (CKT_DrawSheet_Column* sheet : *sheets) sheet->update();
    } else {
        control->update();
    }
    // The pointers lead to the caller's columns and to the local changed, which ends with this
    // function.
    control->set_changed_members(nullptr, nullptr);
    report += "*** 柱配筋圖已經更新:\n";
    if (!sheets) control->relate_plot_2_member();
    // The groups that could not be given bars, and every drawn section
    // checked on its members.
    if (!failed_groups.IsEmpty()) report += failed_groups;
    CString audit;
    // Runs after the drawing, so it judges the sections as they now stand. No file is written
    // here, and a result of 0 adds nothing to the report.
    if (const long ng = audit_columns(building, audit); ng > 0)
        report.AppendFormat("*** 柱配筋圖檢核 NG %ld 個 (drawn sections short of their members):\n%s", ng,
                            audit.GetString());
}

CString column_audit_path(CKT_Model& building) { return model_folder(building) + "tmp-Column-Drawing-NG.txt"; }

// Two numbers are kept: count is the drawings looked at, ng the failures, which also take in the
// columns of off_sheet. With 10 drawings, 2 of them NG, and 1 column off the sheets, the answer is
// 3 and the file's head says 10 and NG 3.
long audit_columns(CKT_Model& building, CString& lines, bool write, bool* written,
                   const std::vector<CKT_Member_Line*>* off_sheet) {
    lines.Empty();
    // Starts true and turns false on a failed write alone, so it is also true when no write was
    // asked for.
    if (written) *written = true;
    CKT_DrawCtl_Column* control = building.get_DrawCtl_Column();
    long ng = 0, count = 0;
    if (control) {
        std::vector<CKT_DrawColumns*> drawings;
        control->get_DrawColumns(drawings);
        for (CKT_DrawColumns* drawing : drawings) {
            if (!drawing) continue;
            ++count;
            const CString why = drawing->audit_members();
            if (why.IsEmpty()) continue;
            ++ng;
            CString why_line = why;
            // The reason may span several lines; joined with blanks it keeps to one line a
            // drawing.
            why_line.Replace("\n", " ");
            lines.AppendFormat("%s: %s\n", CKT_DrawColumns_RECT::name_location(*drawing, "%s %s").GetString(),
                               why_line.GetString());
        }
    }
    if (off_sheet)
        for (CKT_Member_Line* m : *off_sheet) {
            if (!m) continue;
            ++ng;
            // A column with no story above it gives null here and is listed by its own name alone.
            auto* story = dynamic_cast<CKT_Floor*>(m->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
            CString name = (story ? story->get_name() + " " : CString()) + m->get_name();
            if (CKT_Group* group = m->get_mpGroup()) name += "(" + group->get_name() + ")";
            lines.AppendFormat("%s: 柱線未經其柱樓群首層, 未繪柱配筋圖\n", name.GetString());
        }
    if (write) {
        CString file;
        file.Format("柱配筋圖檢核 (drawn sections checked on each member): %ld 個, NG %ld\n", count, ng);
        // The file takes the lines before a write error can be added to them. It is written
        // without a controller too, with a count of 0.
        file += lines;
        std::string error;
        if (!vorn::write_file_atomically(column_audit_path(building).GetString(), file.str(), &error)) {
            if (written) *written = false;
            // The failed write does not raise ng, so a caller has to look at written or at this
            // last line to learn of it.
            lines += ("NG: " + error + "\n").c_str();
        }
    }
    return ng;
}

}  // namespace vorn::design_drawings
