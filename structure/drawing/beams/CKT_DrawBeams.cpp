#include "CKT_DrawBeams.h"

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_DrawCtl.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"

IMPLEMENT_SERIAL(CKT_DrawBeams, CKT_Structure, 0)

int CKT_DrawBeams::init_data(double, double, CKT_Floor*, long, std::vector<CKT_Beam_RC*>&) { return 0; }

int CKT_DrawBeams::init_data(double, double, CKT_Floor*, long, const char*) { return 0; }

int CKT_DrawBeams::add_record(CRecord* record) {
    return dynamic_cast<CKT_DrawSpan*>(record) ? CKT_Structure::add_record(record) : 0;
}

long CKT_DrawBeams::get_floors(std::vector<CKT_Floor*>& out) const {
    out.clear();
    auto* building = static_cast<CKT_Building*>(get_ancestor(RUNTIME_CLASS(CKT_Building)));
    // A story deleted since the drawing was made is not walked from.
    if (!CKT_DrawCtl::is_story_of(building, mp_Floor_Start)) return 0;
    CRecord* story = mp_Floor_Start;
    for (long i = 0; i < ml_Floor_Count && story; ++i, story = story->get_next())
        if (auto* floor = dynamic_cast<CKT_Floor*>(story)) out.push_back(floor);
    return static_cast<long>(out.size());
}

long CKT_DrawBeams::get_DrawSpans(std::vector<CKT_DrawSpan*>& out) const {
    long n = 0;
    for (CRecord* child : get_children())
        if (auto* span = dynamic_cast<CKT_DrawSpan*>(child)) {
            out.push_back(span);
            ++n;
        }
    return n;
}

CKT_DrawSpan* CKT_DrawBeams::get_DrawSpan(long index) const {
    std::vector<CKT_DrawSpan*> spans;
    get_DrawSpans(spans);
    return index >= 0 && index < static_cast<long>(spans.size()) ? spans[static_cast<size_t>(index)] : nullptr;
}

void CKT_DrawBeams::relate_DrawSpan_2_BeamRC() {
    std::vector<CKT_Floor*> floors;
    get_floors(floors);
    std::vector<CKT_DrawSpan*> spans;
    get_DrawSpans(spans);
    for (CKT_DrawSpan* span : spans) {
        std::vector<CKT_Beam_RC*> forward, reversed;
        for (CKT_Floor* floor : floors) {
            CKT_Beam* beam = floor->get_beam(span->get_model_name());
            if (!beam) continue;
            std::vector<CKT_Member_Line*> members;
            beam->get_group_members(members);
            for (CKT_Member_Line* m : members)
                if (auto* rc = dynamic_cast<CKT_Beam_RC*>(m)) (rc->get_mbGroupReverse() ? reversed : forward).push_back(rc);
        }
        forward.insert(forward.end(), reversed.begin(), reversed.end());
        span->set_Beam_RCs(forward);
    }
}
