#include "CKT_DrawCtl_Beam.h"

#include <algorithm>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "text_rows_parallel.h"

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

// Beams under which the links are dropped on the calling thread alone.
constexpr size_t kFewBeams = 1024;

// drop_span_links on every RC beam of the building. Most beams have no
// links: their empty lists are emptied in parts on the threads (each beam's
// own list only); the beams that have links let them go here afterwards, in
// story and list order, as the records they delete are the building's.
void drop_all_span_links(CKT_Building* building) {
    if (!building) return;
    std::vector<CKT_Beam*> beams;
    for (CKT_Floor* story : building->get_Floors().get_list()) {
        const std::vector<CKT_Beam*>& list = story->get_Beams().get_list();
        beams.insert(beams.end(), list.begin(), list.end());
    }
    std::vector<CKT_Beam_RC*> linked(beams.size(), nullptr);
    vorn::read_rows_in_parts(beams.size(), kFewBeams, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            CKT_Beam_RC* rc = dynamic_cast<CKT_Beam_RC*>(beams[k]);
            if (rc && rc->get_DrawSpan_links().get_list().empty()) {
                drop_span_links(*rc);
                rc = nullptr;
            }
            linked[k] = rc;
        }
    });
    for (CKT_Beam_RC* rc : linked)
        if (rc) drop_span_links(*rc);
}

}  // namespace

CKT_DrawCtl_Beam::CKT_DrawCtl_Beam() { set_name("梁配筋圖"); }

void CKT_DrawCtl_Beam::get_DrawBeams(std::vector<CKT_DrawBeams*>& out) const {
    out.clear();
    get_drawings(out);
}

long CKT_DrawCtl_Beam::update() { return update_sheets(RUNTIME_CLASS(CKT_DrawSheet_Beam)); }

void CKT_DrawCtl_Beam::relate_DrawSpan_2_BeamRC() {
    drop_all_span_links(get_building());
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
