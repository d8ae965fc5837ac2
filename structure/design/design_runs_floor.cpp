// The per-story drivers of the whole-building design runs: they design the
// story's RC members one after the other, write each member's design details
// to the calculation file and a line per failed member to the log, step the
// progress bar per member, and answer the number of failed members. A failed
// member never stops the story and never waits on a message box.
#include <string>

#include "CKT_Beam_RC.h"
#include "beam_design.h"
#include "CKT_Brace_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "CVORN_RebarTableCtl.h"
#include "CKT_Beam_RC_Union.h"
#include "design_run_collect.h"
#include "design_runs_floor.h"
#include "column_design_run.h"

namespace {

// The working line of the dialog: "designing <story> :", then the story and
// the member in hand, "designing <story> : <member>". The dialog's bar steps
// once per member.
class Working_Line {
public:
    Working_Line(CVORN_DLG_ProgressCtl_Std* dlg, CKT_Floor& story) : m_dlg(dlg) {
        if (!m_dlg) return;
        m_head = "designing ";
        m_head += story.get_name().str();
        m_head += " :";
        m_dlg->display_txt_doing(m_head.c_str());
    }
    void add(const CString& name) {
        if (!m_dlg) return;
        m_text.assign(m_head);
        m_text += ' ';
        m_text += name.str();
        m_dlg->display_txt_doing(m_text.c_str());
    }
    void step() {
        if (m_dlg) m_dlg->step_it();
    }
    // Reports the story, then clears the line (a console redraws its line
    // after the report line: it still names the story's last member).
    void done(const char* format, CKT_Floor& story, long count) {
        if (!m_dlg) return;
        CString line;
        line.Format(format, story.get_name().GetString(), count);
        m_dlg->append_txt(line);
        m_dlg->display_txt_doing("");
    }

private:
    CVORN_DLG_ProgressCtl_Std* m_dlg;
    std::string m_head, m_text;
};

// Designs every RC beam of the story by the method the function gives it;
// a designed beam's report goes to the calculation file (or the beam to
// designed, when given), a beam that cannot be designed is logged with its
// reason (one line) and counted; one whose design ran and failed also has
// its report, with the reason, written (or goes to designed).
template <class Method>
long design_beams_of_story(CKT_Floor& story, CVORN_DLG_ProgressCtl_Std* dlg, FILE* calc, FILE* log,
                           std::vector<CKT_Beam_RC*>* designed, Method method) {
    Working_Line line(dlg, story);
    std::vector<CKT_Beam_RC*> beams;
    collect_below(&story, beams);
    // A continuous beam is designed whole: its members are not designed again.
    CKT_Beam_RC_Union::exclude_member(beams, nullptr);
    long failed = 0;
    for (CKT_Beam_RC* beam : beams) {
        line.add(beam->get_name());
        CString reason;
        int ok = 0;
        // The design the beam kept before: a design that ran (and failed)
        // keeps a new one, one that could not start (no forces) none.
        const vorn::beam_design::BeamDesignSummary* kept = beam->inq_design();
        try {
            ok = beam->design(method(*beam), reason);
        } catch (const CString& thrown) {
            reason += thrown;
        }
        if (ok) {
            beam->set_status_text("");
            if (designed)
                designed->push_back(beam);
            else
                beam->output_to_file(calc);
        } else {
            reason.Replace("\n", " ");
            reason.Trim();
            beam->set_status_text(reason.IsEmpty() ? CString("design failed") : reason);
            beam->output_to_logfile(log);
            ++failed;
            // A design that ran and failed shows its report with the
            // reason, as a designed beam does.
            if (beam->inq_design() && beam->inq_design() != kept) {
                if (designed)
                    designed->push_back(beam);
                else
                    beam->output_to_file(calc);
            }
        }
        line.step();
    }
    line.done("%s  RC梁數=%8ld  completed\r\n", story, static_cast<long>(beams.size()));
    return failed;
}

bool rect_or_circle(CKT_Frame_Section* section) {
    return dynamic_cast<CKT_Frame_Section_Rectangle*>(section) || dynamic_cast<CKT_Frame_Section_Circle*>(section);
}

}  // namespace

namespace vorn::story_design {

long beam_design_by_forces(CKT_Floor& story, CVORN_DLG_ProgressCtl_Std* dlg, FILE* calc, FILE* log, int ductile,
                           std::vector<CKT_Beam_RC*>* designed) {
    // A ductile run designs girders ductile and the other beams non-ductile.
    return design_beams_of_story(story, dlg, calc, log, designed,
                                 [ductile](CKT_Beam_RC& beam) { return ductile && beam.is_girder() ? 2L : 1L; });
}

long beam_design_by_analyzing_program(CKT_Floor& story, CVORN_DLG_ProgressCtl_Std* dlg, FILE* calc, FILE* log,
                                      std::vector<CKT_Beam_RC*>* designed) {
    return design_beams_of_story(story, dlg, calc, log, designed, [](CKT_Beam_RC&) { return 3L; });
}

long column_design_by_forces(CKT_Floor& floor, CVORN_DLG_ProgressCtl_Std* dlg, FILE* calc, FILE* log,
                             int load_combination, int ductile_load) {
    // The run logs a failed design and goes on with the next column.
    const Column_Design_Run run{ductile_load != 0, true};
    Working_Line line(dlg, floor);
    std::vector<CKT_Column*> columns;
    collect_below(&floor, columns);
    CKT_Parameter_RC_Column& parameter = *floor.get_mpParameter_RC_Column();
    const double cover = floor.get_Material_Properties().get(CVORN_Material_Properties::COVER_COLUMN);
    const char* story = floor.get_name().GetString();
    long failed = 0;
    for (CKT_Column* column : columns) {
        auto* rc = dynamic_cast<CKT_Column_RC*>(column);
        if (!rc) {
            if (calc) std::fprintf(calc, "COL= %s %s, ignored...non RC column\n", story, column->get_name().GetString());
            continue;
        }
        line.add(rc->get_name());
        long count = 0;
        CString message;
        int read = 0;
        try {
            read = rc->read_forces(count, message);
        } catch (const CString& reason) {
            message += reason;
        }
        if (!read) {
            if (calc)
                std::fprintf(calc, "COL= %s %s, skipped...無內力資料 或 內力資料不完整, %s\n", story,
                             rc->get_name().GetString(), message.GetString());
            // Not designed: counted and listed with the failures, so that the
            // story's row never shows it among the designed columns.
            rc->set_status_text("無內力資料 或 內力資料不完整 " + message);
            rc->output_to_logfile(log);
            ++failed;
            line.step();
            continue;
        }
        std::vector<CVORN_Force> forces;
        if (load_combination) rc->cal_combination_forces(forces);
        if (ductile_load) rc->Ductile_calculate_forces(forces, nullptr);
        CKT_Frame_Section* section = rc->get_pFrame_Section();
        CKT_Material* material = section ? section->get_pMaterial() : nullptr;
        std::vector<double> As, fai;
        CVORN_Capacity_Table* table = nullptr;
        int ok = 0;
        if (!material) {
            rc->set_status_text("無斷面或材料資料");
        } else if (forces.empty()) {
            rc->set_status_text("無組合載重或韌性載重");
        } else {
            ok = rc->design_by_forces(*material, parameter, cover, forces, As, fai, table, message, run);
        }
        if (ok) {
            // The column keeps what its report prints: the same report after
            // a save and a reopen.
            CString text;
            rc->output_report(text);
            if (calc) std::fputs(text.GetString(), calc);
        } else {
            rc->output_to_logfile(log);
            ++failed;
        }
        if (!message.IsEmpty()) {
            if (log) std::fprintf(log, "%s %s %s", story, rc->get_name().GetString(), message.GetString());
            message.Empty();
        }
        line.step();
    }
    line.done("%s  RC柱數=%8ld  completed\r\n", floor, static_cast<long>(columns.size()));
    return failed;
}

long column_design_by_analyzing_program(CKT_Floor& floor, CVORN_DLG_ProgressCtl_Std* dlg, FILE* calc, FILE* log) {
    Working_Line line(dlg, floor);
    std::vector<CKT_Member_Line*> members;
    {
        std::vector<CKT_Column*> columns;
        std::vector<CKT_Brace*> braces;
        collect_below(&floor, columns);
        collect_below(&floor, braces);
        members.insert(members.end(), columns.begin(), columns.end());
        members.insert(members.end(), braces.begin(), braces.end());
    }
    CKT_Parameter_RC_Column& parameter = *floor.get_mpParameter_RC_Column();
    const double cover = floor.get_Material_Properties().get(CVORN_Material_Properties::COVER_COLUMN);
    const long bar = parameter.get_Rebar(0);
    const char* story = floor.get_name().GetString();
    long failed = 0;
    for (CKT_Member_Line* m : members) {
        if (!dynamic_cast<CKT_Column_RC*>(m) && !dynamic_cast<CKT_Brace_RC*>(m)) {
            if (calc) std::fprintf(calc, "COL= %s %s, ignored...non RC column\n", story, m->get_name().GetString());
            continue;
        }
        CKT_Frame_Section* section = m->get_pFrame_Section();
        CKT_Material* material = section ? section->get_pMaterial() : nullptr;
        if (!rect_or_circle(section) || !material) {
            if (calc)
                std::fprintf(calc, "COL= %s %s, ignored...non rectangle section\n", story, m->get_name().GetString());
            continue;
        }
        line.add(m->get_name());
        CString message;
        int ok = 0;
        try {
            ok = m->design_by_analyzing_program(*material, parameter, cover, message);
        } catch (const CString& reason) {
            m->set_status_text(reason);
        }
        CString text;
        m->ColumnBrace_output_design(text, material->get_fc(), material->get_fy(), material->get_fys(),
                                     material->get_Es(), material->get_ecu(), REBAR_AREA(bar), REBAR_DIAMETER(bar),
                                     cover, nullptr, nullptr);
        if (calc) std::fprintf(calc, "%s\n", text.GetString());
        if (!ok) {
            m->output_to_logfile(log);
            ++failed;
        }
        if (!message.IsEmpty()) {
            if (log) std::fprintf(log, "%s\n", message.GetString());
            message.Empty();
        }
        line.step();
    }
    line.done("%s  RC柱+斜撐數=%8ld  completed\r\n", floor, static_cast<long>(members.size()));
    return failed;
}

void empty_rebars(CKT_Floor& story, const CRuntimeClass* kind) {
    if (!kind) return;
    if (kind->IsDerivedFrom(RUNTIME_CLASS(CKT_Beam))) {
        for (CKT_Beam* m : story.get_Beams().get_list()) m->init_rebars();
    } else if (kind->IsDerivedFrom(RUNTIME_CLASS(CKT_Brace))) {
        for (CKT_Brace* m : story.get_Braces().get_list()) m->init_rebars();
    } else if (kind->IsDerivedFrom(RUNTIME_CLASS(CKT_Column))) {
        for (CKT_Column* m : story.get_Columns().get_list()) m->init_rebars();
    }
}

}  // namespace vorn::story_design
