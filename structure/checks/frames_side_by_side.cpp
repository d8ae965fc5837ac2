// The frame checks' frames side by side: the threads, what is made before
// them, and the run of one work a frame in the frames' order.
#include "frames_side_by_side.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Column.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Model.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "building_design_runs.h"
#include "held_calls.h"
#include "reading_threads.h"

namespace {

// Whether every column and beam of the building (a continuous beam's union
// among them) has its forces read: the passes read those of the columns and
// beams at their joints, whichever frame or story holds them.
bool forces_read(CKT_Model& building) {
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        for (CKT_Column* column : story->get_Columns().get_list())
            if (!column->inq_forces_ready()) return false;
        for (CKT_Beam* beam : story->get_Beams().get_list())
            if (!beam->inq_forces_ready()) return false;
    }
    return true;
}

}  // namespace

size_t vorn::frame_checks::threads_for(CKT_Model& building, const std::vector<CKT_Frame*>& frames) {
    if (frames.size() < 2) return 1;
    const size_t threads = std::min(design_threads(frames.size()), frames.size());
    if (threads <= 1) return 1;
    if (std::set<CKT_Frame*>(frames.begin(), frames.end()).size() != frames.size()) return 1;
    return forces_read(building) ? threads : 1;
}

void vorn::frame_checks::prepare(CKT_Model& building) {
    CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
    if (!control) return;
    // Any search for an RC beam's spans goes through the index (made anew
    // when the drawings changed since it was last made, also when there are
    // none): one search for the building's first RC beam makes it. Without
    // an RC beam the passes search for none.
    for (CKT_Floor* story : building.get_Floors().get_list())
        for (CKT_Beam* beam : story->get_Beams().get_list())
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(beam)) {
                std::vector<CKT_DrawSpan*> spans;
                control->search_direct_DrawSpans(rc, spans);
                return;
            }
}

size_t vorn::frame_checks::run_side_by_side(size_t count, size_t threads, CVORN_DLG_ProgressCtl_Std* dialog,
                                            const std::function<void(size_t)>& work,
                                            const std::function<void(size_t)>& in_order) {
    threads = std::max<size_t>(std::min(threads, count), 1);
    std::vector<vorn::HeldCallList> held(threads > 1 ? count : 0);
    CVORN_Progress_Lines_In_Order lines(dialog, count);
    std::mutex lock;
    std::vector<char> done(count, 0);
    size_t next = 0, kept = 0, finished = 0;
    bool stopped = false;
    vorn::on_threads(threads, [&](size_t) {
        for (;;) {
            size_t k = 0;
            {
                const std::lock_guard<std::mutex> hold(lock);
                if (stopped || next >= count) return;
                if (next > 0 && dialog && dialog->user_want_to_abort()) {
                    stopped = true;
                    return;
                }
                k = next++;
            }
            const auto one = [&] {
                const CVORN_Progress_Lines_In_Order::Hold waiting = lines.hold(k);
                work(k);
            };
            if (held.empty())
                one();
            else
                vorn::run_holding(held[k], one);
            lines.done(k);
            const std::lock_guard<std::mutex> hold(lock);
            done[k] = 1;
            ++finished;
            if (dialog) dialog->set_pos(finished == count ? 100 : static_cast<long>(finished * 100.0 / count));
            for (; kept < count && done[kept]; ++kept)
                if (in_order) in_order(kept);
        }
    });
    for (vorn::HeldCallList& calls : held) vorn::run_held(calls);
    return next;
}
