#pragma once
// A story's selection flag: the stories a run over chosen stories takes (the
// beam rebar output's story ticks). It is the story record's display byte,
// which a story draws nothing by; 0 is not chosen. It is stored with the
// record, so a run that sets it for itself puts the old values back
// (Story_Selection_Scope).
#include <vector>

#include "CKT_Floor.h"

inline bool story_is_selected(const CKT_Floor& story) { return story.get_mmDisplay() != 0; }
inline void story_set_selected(CKT_Floor& story, bool on) { story.set_mmDisplay(on ? 1 : 0); }

// Chooses exactly the stories given among all (the others not chosen) for
// as long as it lives, then gives every story of all its old flag back.
class Story_Selection_Scope {
public:
    Story_Selection_Scope(const std::vector<CKT_Floor*>& all, const std::vector<CKT_Floor*>& chosen) : mo_All(all) {
        for (CKT_Floor* story : mo_All) {
            mo_Old.push_back(story->get_mmDisplay());
            story_set_selected(*story, false);
        }
        for (CKT_Floor* story : chosen)
            if (story) story_set_selected(*story, true);
    }
    ~Story_Selection_Scope() {
        for (size_t i = 0; i < mo_All.size(); ++i) mo_All[i]->set_mmDisplay(mo_Old[i]);
    }
    Story_Selection_Scope(const Story_Selection_Scope&) = delete;
    Story_Selection_Scope& operator=(const Story_Selection_Scope&) = delete;

private:
    std::vector<CKT_Floor*> mo_All;
    std::vector<BYTE> mo_Old;
};
