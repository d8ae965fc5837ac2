/*
 * Keeps a list of frames and a parallel list of ticks, paired by index, for commands that run over
 * chosen frames. A rebuild fills both lists from a story range, the rows show them in a dialog,
 * and the buttons or typed names change the ticks. The chosen frames are then picked out for the
 * run. Callers must pass the same two vectors from step to step, because nothing but the index
 * ties a tick to its frame.
 */
#include "tick_lists.h"

#include <algorithm>
#include <map>

#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Model.h"
#include "CKT_Column.h"
#include "CKT_Frame.h"
#include "CKT_Wall.h"
#include "CVORN_DLGx.h"
#include "string_helpers.h"
#include "typed_args.h"

void frames_with_joints(CKT_Model& building, long a, long b, std::vector<CKT_Frame*>& out) {
    out.clear();
    std::vector<CKT_Frame*> frames;
    building.get_frames(std::min(a, b), std::max(a, b), &frames);
    for (CKT_Frame* frame : frames) {
        std::vector<CKT_Column*> columns;
        std::vector<CKT_Beam*> beams;
        std::vector<CKT_Brace*> braces;
        std::vector<CKT_Wall*> walls;
        frame->get_members(columns, beams, braces, walls);
        // Braces and walls are fetched but do not count: a frame with two columns and only braces
        // between them is left out.
        if (columns.size() >= 2 && !beams.empty()) out.push_back(frame);
    }
}

void frame_ticks_rebuild(CKT_Model* building, long a, long b, std::vector<CKT_Frame*>& frames,
                         std::vector<int>& flags) {
    std::map<CKT_Frame*, int> before;
    // Must run before the lists are cleared. With frames A, B ticked 0, 1 and a new range holding
    // B, C, the ticks become 1, 1; A's 0 is then forgotten, so A starts ticked if it returns
    // later.
    for (size_t k = 0; k < frames.size() && k < flags.size(); ++k) before[frames[k]] = flags[k];
    frames.clear();
    flags.clear();
    if (!building) return;
    frames_with_joints(*building, a, b, frames);
    for (CKT_Frame* frame : frames) {
        auto it = before.find(frame);
        flags.push_back(it == before.end() ? 1 : it->second);
    }
}

void frame_ticks_rows(CVORN_DLGx& dialog, const std::vector<CKT_Frame*>& frames, std::vector<int>& flags,
                      long& id_all, long& id_invert) {
    dialog.dlg_item_buttons("全選 1/t反相 1", 0, 5, &id_all, &id_invert, nullptr);
    // Sized before the first box is made, so the ticks do not move in memory while boxes are
    // added; missing ticks become 1 and surplus ones are cut off.
    flags.resize(frames.size(), 1);
    for (size_t i = 0; i < frames.size(); ++i) {
        CString label;
        label.Format("%ld %s", static_cast<long>(i) + 1, frames[i]->get_name().GetString());
        dialog.dlg_item_checkbox(label.GetString(), flags[i], 1);
    }
}

int ticks_button(CVORN_DLGx& dialog, long id, long id_all, long id_invert, std::vector<int>& flags,
                 const std::vector<long>* counts) {
    // A negative id is no button, even if id_all or id_invert holds the same negative value.
    if (id < 0 || (id != id_all && id != id_invert)) return 0;
    for (size_t k = 0; k < flags.size(); ++k) {
        int& f = flags[k];
        // An item past the end of counts is treated like one whose count is 0.
        const bool may = !counts || (k < counts->size() && (*counts)[k] > 0);
        // With ticks 1, 0, 1 and counts 3, 2, 0, "反相" gives 0, 1, 0 and "全選" gives 1, 1, 0.
        f = !may ? 0 : id == id_all ? 1 : !f;
        dialog.dlg_updateControl_Item(&f);
    }
    return 1;
}

int ticks_named(const CString& typed, const std::vector<CString>& names, std::vector<int>& flags, CString& missing,
                const char* separators) {
    std::vector<int> ticks(names.size(), 0);
    std::vector<CString> words;
    string_2_tokens(typed, words, separators);
    for (CString word : words) {
        word.Trim();
        if (word.IsEmpty()) continue;
        bool hit = false;
        // The search goes on after a hit, so items sharing a name are all ticked.
        for (size_t k = 0; k < names.size(); ++k)
            if (names[k] == word) ticks[k] = hit = true;
        if (!hit) {
            missing = word;
            return 0;
        }
    }
    // Replaced as a whole, so flags takes the length of names; text holding nothing but separators
    // unticks everything and still answers 1.
    flags = ticks;
    return 1;
}

int frame_ticks_named(const CString& names, const std::vector<CKT_Frame*>& frames, std::vector<int>& flags,
                      CString& missing) {
    CString typed = names;
    typed.Trim();
    // "all" counts only as the entire text; in "all,A" it is looked up as a frame name.
    if (typed.IsEmpty() || typed.CompareNoCase("all") == 0) return 1;
    std::vector<CString> frame_names;
    for (CKT_Frame* frame : frames) frame_names.push_back(frame->get_name());
    return ticks_named(typed, frame_names, flags, missing, ", \t");
}

// A frame without a flag counts as not ticked here, whereas frame_ticks_rows gives it a 1.
std::vector<CKT_Frame*> frame_ticks_chosen(const std::vector<CKT_Frame*>& frames, const std::vector<int>& flags) {
    std::vector<CKT_Frame*> out;
    for (size_t k = 0; k < frames.size(); ++k)
        if (k < flags.size() && flags[k]) out.push_back(frames[k]);
    return out;
}

std::vector<CKT_Frame*> frame_ticks_chosen_or_refuse(const std::vector<CKT_Frame*>& frames,
                                                     const std::vector<int>& flags) {
    if (frames.empty()) {
        vorn::refuse_command("NG:無構架");
        return {};
    }
    std::vector<CKT_Frame*> chosen = frame_ticks_chosen(frames, flags);
    if (chosen.empty()) vorn::refuse_command("NG:未選取構架");
    return chosen;
}
