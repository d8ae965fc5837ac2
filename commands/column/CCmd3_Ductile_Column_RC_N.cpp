// The ductility check of every RC column of the chosen frames over a story
// range, typed "stories=all; frames=all;" (or stories=<top>,<bottom> and
// frames named, joined by ","): each column's results, the failures counted
// and listed with their reasons, in "tmp-Ductile.txt".
#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include "CCmd3_Ductile.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Wall.h"
#include "string_helpers.h"
#include "typed_args.h"

IMPLEMENT_DYNCREATE(CCmd3_Ductile_Column_RC_N, CCmd3)

void CCmd3_Ductile_Column_RC_N::frames_of(CKT_Building& building, long from, long to, std::vector<CKT_Frame*>& out) {
    out.clear();
    std::vector<CKT_Frame*> frames;
    building.get_frames(std::min(from, to), std::max(from, to), &frames);
    for (CKT_Frame* frame : frames) {
        std::vector<CKT_Column*> columns;
        std::vector<CKT_Beam*> beams;
        std::vector<CKT_Brace*> braces;
        std::vector<CKT_Wall*> walls;
        frame->get_members(columns, beams, braces, walls);
        if (columns.size() >= 2 && !beams.empty()) out.push_back(frame);
    }
}

long CCmd3_Ductile_Column_RC_N::DoCmd() {
    char all[] = "stories=all;frames=all;";
    return DoCmd_by_args(all);
}

long CCmd3_Ductile_Column_RC_N::DoCmd_by_args(char* args) {
    CKT_Building* b = building();
    if (!b || !b->check_if_ready()) {
        vorn::refuse_command("No data!");
        return KTUI_CMD_FAILED;
    }
    std::map<CString, CString> table;
    string_2_table(args ? args : "", table, "=", ";");
    std::vector<CString> story_names;
    b->get_floor_names(story_names);
    long from = 0, to = static_cast<long>(story_names.size()) - 1;
    const CString stories = CString(vorn::typed_arg(table, "stories")).Trim();
    if (!stories.IsEmpty() && stories.CompareNoCase("all") != 0) {
        const int comma = stories.Find(',');
        CString top = comma < 0 ? stories : stories.Left(comma);
        CString bottom = comma < 0 ? stories : stories.Mid(comma + 1);
        top.Trim();
        bottom.Trim();
        CKT_Floor* a = b->get_floor(top);
        CKT_Floor* z = b->get_floor(bottom);
        if (!a || !z) {
            CString text;
            text.Format("NG: 無此樓層 %s", (!a ? top : bottom).GetString());
            vorn::refuse_command(text);
            return KTUI_CMD_FAILED;
        }
        from = std::min(a->get_fieldid(), z->get_fieldid());
        to = std::max(a->get_fieldid(), z->get_fieldid());
    }
    std::vector<CKT_Frame*> frames;
    frames_of(*b, from, to, frames);
    if (frames.empty()) {
        vorn::refuse_command("NG:無構架");
        return KTUI_CMD_FAILED;
    }
    std::vector<int> ticked(frames.size(), 1);
    const CString chosen = CString(vorn::typed_arg(table, "frames")).Trim();
    if (!chosen.IsEmpty() && chosen.CompareNoCase("all") != 0) {
        ticked.assign(frames.size(), 0);
        std::stringstream in(chosen.str());
        std::string item;
        while (std::getline(in, item, ',')) {
            const CString name = CString(item.c_str()).Trim();
            if (name.IsEmpty()) continue;
            bool hit = false;
            for (size_t k = 0; k < frames.size(); ++k)
                if (frames[k]->get_name() == name) ticked[k] = hit = true;
            if (!hit) {
                CString text;
                text.Format("NG: 無此構架 %s", name.GetString());
                vorn::refuse_command(text);
                return KTUI_CMD_FAILED;
            }
        }
    }
    // Every RC column of the ticked frames within the stories, once each, in
    // frame order.
    std::vector<CKT_Column_RC*> columns;
    for (size_t k = 0; k < frames.size(); ++k) {
        if (!ticked[k]) continue;
        std::vector<CKT_Column*> members;
        std::vector<CKT_Beam*> beams;
        std::vector<CKT_Brace*> braces;
        std::vector<CKT_Wall*> walls;
        frames[k]->get_members(members, beams, braces, walls);
        for (CKT_Column* c : members) {
            auto* rc = dynamic_cast<CKT_Column_RC*>(c);
            if (!rc) continue;
            const long story = rc->get_floor_id();
            if (story < from || story > to) continue;
            if (std::find(columns.begin(), columns.end(), rc) == columns.end()) columns.push_back(rc);
        }
    }
    if (columns.empty()) {
        vorn::refuse_command("NG:未選取構架");
        return KTUI_CMD_FAILED;
    }
    b->mo_Ductile_Columns = columns;
    const int written = run_and_write(nullptr, 1);
    b->mo_Ductile_Columns.clear();
    if (!written) return KTUI_CMD_FAILED;
    CString done;
    done.Format("Ductility check: %ld columns, %ld failed: %s\n", static_cast<long>(columns.size()),
                b->ml_Ductile_Failed, mo_Written.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return KTUI_CMD_FINISHED;
}
