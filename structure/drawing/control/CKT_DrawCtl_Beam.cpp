#include "CKT_DrawCtl_Beam.h"

#include <algorithm>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawSheet.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"

IMPLEMENT_SERIAL(CKT_DrawCtl_Beam, CKT_DrawCtl, 0)

namespace {

// Every RC beam of every story of the building.
template <class F>
void for_each_beam_RC(CKT_Building* building, F f) {
    if (!building) return;
    for (CKT_Floor* story : building->get_Floors().get_list())
        for (CKT_Beam* beam : story->get_Beams().get_list())
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(beam)) f(*rc);
}

// Drops every link of the beam to a drawn span. The spans are not reached:
// a span may be gone (its own list is what it unlinks when it goes).
void drop_span_links(CKT_Beam_RC& beam) { beam.get_DrawSpan_links().empty(); }

}  // namespace

CKT_DrawCtl_Beam::CKT_DrawCtl_Beam() { set_name("梁配筋圖"); }

void CKT_DrawCtl_Beam::get_DrawBeams(std::vector<CKT_DrawBeams*>& out) const {
    out.clear();
    get_drawings(out);
}

long CKT_DrawCtl_Beam::update() { return update_sheets(RUNTIME_CLASS(CKT_DrawSheet_Beam)); }

void CKT_DrawCtl_Beam::relate_DrawSpan_2_BeamRC() {
    for_each_beam_RC(get_building(), drop_span_links);
    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    for (CKT_DrawBeams* drawing : drawings) drawing->relate_DrawSpan_2_BeamRC();
}

void CKT_DrawCtl_Beam::restore_DrawSpan_links() {
    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    std::vector<CKT_DrawSpan*> ours;
    for (CKT_DrawBeams* drawing : drawings) drawing->get_DrawSpans(ours);
    std::sort(ours.begin(), ours.end());
    for_each_beam_RC(get_building(), [&](CKT_Beam_RC& beam) {
        std::vector<CKT_DrawSpan*> spans;
        beam.get_DrawSpans_Exclusive(spans);
        for (CKT_DrawSpan* span : spans) {
            if (std::binary_search(ours.begin(), ours.end(), span))
                span->add_Beam_RC(&beam);
            else
                beam.record_notify1(1, span);  // a link to no span of this building
        }
    });
}
