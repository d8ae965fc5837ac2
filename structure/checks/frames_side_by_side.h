#pragma once
// The frame checks' frames side by side (joint shear, strong column/weak
// beam): how many threads, what is made before the threads start, and the
// run of one work a frame. A frame's pass writes only its own records (the
// frame's joint lists and working records); what the frames add to shared
// lists and marks is kept with each frame and taken in frame order by the
// caller, so the reports and the model are those of one thread.
#include <cstddef>
#include <vector>

#include "std_function.h"

class CKT_Frame;
class CKT_Model;
class CVORN_DLG_ProgressCtl_Std;

namespace vorn::frame_checks {

// The threads that check the frames of the building: the design runs' count
// (design_threads: VORN_DESIGN_THREADS, else one for a few, the cores up to
// 8), at most one a frame. One thread where the frames' passes would share
// what a pass makes on first use: a frame chosen twice (its second pass
// rebuilds the joints of the first), or a column or beam whose forces are
// not read yet (the first pass to need them would read them).
size_t threads_for(CKT_Model& building, const std::vector<CKT_Frame*>& frames);

// Makes on the calling thread what the passes would otherwise make on first
// use and then only read: the index of the drawn spans.
void prepare(CKT_Model& building);

// Runs work(k) for each frame k < count on `threads` threads, each frame
// taken in order by whichever thread is free. With a dialog, the user is
// asked before each frame after the first whether to stop (the frames taken
// are finished), and the progress bar follows the frames done. The lines a
// frame's work adds to the dialog come in frame order; with more than one
// thread, what it reports or asks of the user is held and made here
// afterwards, in frame order. in_order(k), when given, is called for each
// frame in frame order, one at a time, as soon as it and every frame before
// it are done (on whichever thread finished the last of them). Answers the
// frames taken: count unless the user stopped.
size_t run_side_by_side(size_t count, size_t threads, CVORN_DLG_ProgressCtl_Std* dialog,
                        const std::function<void(size_t)>& work, const std::function<void(size_t)>& in_order = {});

}  // namespace vorn::frame_checks
