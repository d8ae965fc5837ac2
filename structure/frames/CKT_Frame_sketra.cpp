// The frame line's blocks of the SKETRA exchange file: which marked RC beams
// stand in each span of the line on the first story of each chosen floor
// group, spans cut into blocks the outside drawing program reads as one
// continuous beam each.
#include <algorithm>
#include <cmath>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CVORN_FloorGroup.h"
#include "string_helpers.h"

namespace {

// Ends closer than this (cm) at both sides put two beams into one span.
constexpr double kSpanMatch = 10.0;

struct Span {
    double from = 0.0;
    double to = 0.0;
    std::vector<CKT_Beam*> slots;  // one per row, null where the row has no beam
    double mid() const { return (from + to) / 2.0; }
};

bool share_row(const Span& a, const Span& b) {
    for (size_t r = 0; r < a.slots.size(); ++r)
        if (a.slots[r] && b.slots[r]) return true;
    return false;
}

}  // namespace

void CKT_Frame::create_sketra(std::vector<CVORN_FloorGroup>& groups, CString& text) {
    // Rows: per chosen group, the floor frames on the group's first story,
    // in the line's order.
    std::vector<CKT_FloorFrame*> rows;
    for (CVORN_FloorGroup& group : groups) {
        if (!group.get_drawn() || group.get_floors().empty()) continue;
        CKT_Floor* first = group.get_floors().front();
        for (CKT_FloorFrame* floor_frame : mo_FloorFrames.get_list())
            if (floor_frame->get_mpFloor() == first) rows.push_back(floor_frame);
    }
    if (rows.empty()) return;

    std::vector<std::vector<CKT_Beam*>> row_beams(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        collect_records_P(rows[r]->get_BeamPs(), row_beams[r]);
        for (CKT_Beam* beam : row_beams[r])
            beam->set_Mark_Export(dynamic_cast<CKT_Beam_RC*>(beam) && beam->get_Mark_Drawing() ? 1 : 0);
    }

    std::vector<Span> spans;
    for (size_t r = 0; r < rows.size(); ++r)
        for (CKT_Beam* beam : row_beams[r]) {
            if (!beam->get_Mark_Export() || !beam->get_endi() || !beam->get_endj()) continue;
            MKT_Vector3d pi, pj, a, b;
            beam->get_ends_IJ(pi, pj);
            transform_pt(pi, a);
            transform_pt(pj, b);
            double from = a.x, to = b.x;
            if (from > to) std::swap(from, to);
            auto found = std::find_if(spans.begin(), spans.end(), [&](const Span& s) {
                return std::fabs(s.from - from) < kSpanMatch && std::fabs(s.to - to) < kSpanMatch;
            });
            if (found == spans.end()) {
                spans.push_back(Span{from, to, std::vector<CKT_Beam*>(rows.size(), nullptr)});
                found = spans.end() - 1;
            }
            found->slots[r] = beam;
        }
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.mid() < b.mid(); });

    for (size_t s = 0; s < spans.size();) {
        size_t e = s;
        while (e + 1 < spans.size() && share_row(spans[s], spans[e + 1])) ++e;
        text += "*B # # # # # # # #\n";
        for (size_t r = 0; r < rows.size(); ++r) {
            CString line = rows[r]->get_mpFloor() ? rows[r]->get_mpFloor()->get_name() : CString();
            line += " ";
            bool any = false;
            for (size_t k = s; k <= e; ++k) {
                if (!spans[k].slots[r]) continue;
                line += " ";
                line += trim_leading_nondigit(spans[k].slots[r]->get_name());
                any = true;
            }
            if (any) text += line + "\n";
        }
        s = e + 1;
    }
}
