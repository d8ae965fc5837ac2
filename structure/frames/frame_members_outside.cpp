#include "frame_members_outside.h"

#include "CKT_Floor.h"

long vorn::members_outside(const std::vector<CKT_Floor*>& stories, const std::unordered_set<const CRecord*>& named,
                           std::vector<CKT_Member_Line*>& out) {
    out.clear();
    const auto look = [&](CKT_Member_Line* m) {
        if (!m || !named.contains(m)) out.push_back(m);
    };
    for (CKT_Floor* story : stories) {
        for (CKT_Beam* b : story->get_Beams().get_list()) look(b);
        for (CKT_Brace* b : story->get_Braces().get_list()) look(b);
        for (CKT_Column* c : story->get_Columns().get_list()) look(c);
    }
    return static_cast<long>(out.size());
}
