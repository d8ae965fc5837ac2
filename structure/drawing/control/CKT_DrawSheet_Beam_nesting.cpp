// A beam sheet compacting its own continuous-elevation drawings (the second
// nesting method), and what it answers about its used and free area when
// drawings are added to it or another sheet's drawings are merged into it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Nesting2_Span.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Rect_Nesting.h"
#include "nesting_layout.h"

namespace {

// The margins of the owning controller (the built-in ones without one).
struct Margins {
    double L = 1.0, T = 1.0, G = 1.0;
};
Margins margins_of(const CKT_DrawSheet_Beam& sheet) {
    Margins m;
    if (CKT_DrawCtl_Beam* control = sheet.get_DrawCtl_Beam()) {
        const nesting_layout::Sheet_Settings s = nesting_layout::sheet_settings(*control);
        m.L = s.L;
        m.T = s.T;
        m.G = s.G;
    }
    return m;
}

// One drawing being compacted (none for the ceiling) and its outline.
struct Nesting2_Item {
    CKT_DrawBeams* drawing = nullptr;
    bool placed = false;
    CKT_Nesting2_Span outline;
};

}  // namespace

// Each bounding box is relative to its drawing's starting point, so the start is added before the
// boxes are united. The result runs up to the sheet's top H wherever the highest drawing ends:
// boxes from y 300 to 500 on a sheet 594 high give 300 to 594. A drawing without a bounding box
// does not count.
void CKT_DrawSheet_Beam::get_used_area(CVORN_Rect_Nesting& used) {
    double W = 0.0, H = 0.0;
    get_dimension(W, H);
    MKT_RangeUV all;
    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    for (CKT_DrawBeams* d : drawings) {
        MKT_RangeUV box;
        if (!d->Mark_inq_bounding_box(0, nullptr, box)) continue;
        const MKT_Vector2d& start = d->get_starting_point();
        all.add(MKT_Vector2d(box.get_low().x + start.x, box.get_low().y + start.y));
        all.add(MKT_Vector2d(box.get_high().x + start.x, box.get_high().y + start.y));
    }
    if (all.is_empty()) {
        // With nothing drawn the used area is flat and lies at the top, so callers that subtract
        // from mo_LL.y start from H.
        used.mo_UR.set(0.0, H, 0.0);
        used.mo_LL.set(0.0, H, 0.0);
        return;
    }
    used.mo_UR.set(all.get_high().x, H, 0.0);
    used.mo_LL.set(all.get_low().x, all.get_low().y, 0.0);
}

// Non-zero beside gives the full-height strip right of the used area, zero the strip below it.
// Neither is clamped: on a full sheet the lower left corner can come out beyond the upper right
// one.
void CKT_DrawSheet_Beam::cal_free_area(long beside, CVORN_Rect_Nesting& used, CVORN_Rect_Nesting& free) {
    double W = 0.0, H = 0.0;
    get_dimension(W, H);
    const Margins m = margins_of(*this);
    if (beside) {
        free.mo_UR.set(W, H, 0.0);
        free.mo_LL.set(used.mo_UR.x + m.L, 0.0, 0.0);
        return;
    }
    const double gap = is_empty() ? m.T : m.G;
    free.mo_UR.set(W, used.mo_LL.y - gap, 0.0);
    free.mo_LL.set(m.L, 0.0, 0.0);
}

int CKT_DrawSheet_Beam::get_new_starting_point(MKT_Vector3d& point) {
    CVORN_Rect_Nesting used;
    get_used_area(used);
    const Margins m = margins_of(*this);
    const double gap = is_empty() ? m.T : m.G;
    // On an empty sheet mo_LL.y is H and gap is T: with H 594 and T 10 the point lies at 594 - 10
    // - 10 = 574.
    point.set(2.0 * m.L, used.mo_LL.y - gap - m.T, 0.0);
    return 1;
}

int CKT_DrawSheet_Beam::merge_sheet(CKT_DrawSheet_Beam* other) {
    if (!other || other == this) return 0;
    CVORN_Rect_Nesting used, free, theirs;
    get_used_area(used);
    cal_free_area(1, used, free);
    other->get_used_area(theirs);
    if (free.compare(theirs) <= 0) return 0;
    // Only x shifts, so that the left edge of the incoming drawings meets the left edge of the
    // free strip: a strip from 210 and drawings from 20 give dx 190.
    const double dx = free.mo_LL.x - theirs.mo_LL.x;
    std::vector<CKT_DrawBeams*> drawings;
    other->get_DrawBeams(drawings);
    // Nothing moves into the corner kept for the list of spans.
    if (CKT_DrawCtl_Beam* control = get_DrawCtl_Beam()) {
        const nesting_layout::Sheet_Settings s = nesting_layout::sheet_settings(*control);
        // The drawings are tested at their shifted places before the first one is moved, so a
        // refusal here leaves both sheets as they were.
        for (CKT_DrawBeams* d : drawings) {
            MKT_RangeUV box;
            if (!d->Mark_inq_bounding_box(0, nullptr, box)) continue;
            const MKT_Vector2d& p = d->get_starting_point();
            if (s.meets_summary(box.get_low().x + p.x + dx, box.get_low().y + p.y, box.get_high().x + p.x + dx,
                                box.get_high().y + p.y))
                return 0;
        }
    }
    for (CKT_DrawBeams* d : drawings) {
        other->rem_record(d);
        const MKT_Vector2d& p = d->get_starting_point();
        d->set_starting_point(p.x + dx, p.y);
        if (!add_record(d)) other->add_record(d);
    }
    return 1;
}

// Each pass redraws the sheet, collects the outlines afresh and packs the elevation drawings one
// by one against what is already placed. Passes repeat until no drawing moves by more than 0.1 or
// the limit stops them. The answer is the number of passes, 0 without an elevation drawing.
long CKT_DrawSheet_Beam::do_nesting2_ZEV(double top_clearance, double spacing) {
    double W = 0.0, H = 0.0;
    get_dimension(W, H);
    CKT_DrawCtl_Beam* control = get_DrawCtl_Beam();
    const double tol = 0.01;
    long passes = 0;
    bool moving = true;
    while (moving) {
        if (passes >= kNesting2_Max_Passes) {
            CString text;
            text.Format("second nesting method: sheet %s still moving after %ld passes, stopped",
                        get_name().GetString(), passes);
            CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
            // The last pass moved drawings after the update that began it, so one more update is
            // needed before leaving.
            update();
            break;
        }
        // 1. Outlines of the spans as drawn now.
        if (control) control->mb_Second_Method_Outline = 1;
        update();
        // 2. The items and the ceiling.
        std::vector<Nesting2_Item> items;
        std::vector<CKT_DrawBeams*> drawings;
        get_DrawBeams(drawings);
        for (CKT_DrawBeams* d : drawings) {
            if (d->get_format_drawing() != CKT_DrawBeams::FORMAT_ELEVATION) continue;
            Nesting2_Item item;
            item.drawing = d;
            for (long i = 0; i < d->get_DrawSpans_Count(); ++i)
                if (CKT_DrawSpan* span = d->get_DrawSpan(i)) item.outline.append_ply(span->get_Nesting2());
            items.push_back(std::move(item));
        }
        if (items.empty()) break;
        ++passes;
        Nesting2_Item ceiling;
        // The ceiling counts as placed from the start: the first drawing has something to rise to,
        // and the ceiling, whose drawing is null, is never chosen.
        ceiling.placed = true;
        // Spacing is added here because each move takes it off again: with H 594, a clearance of
        // 20 and spacing 5 the level is 579, and a drawing that rises to it stops at 574, which is
        // H - top_clearance.
        const double level = H - top_clearance + spacing;
        ceiling.outline.add_ply(1, {MKT_Vector3d(-W, level, 0.0), MKT_Vector3d(W, level, 0.0)});
        items.push_back(std::move(ceiling));

        // 3. One pass: the item that can rise least goes first.
        moving = false;
        for (;;) {
            long chosen = -1;
            double chosen_rise = 0.0;
            for (size_t q = 0; q < items.size(); ++q) {
                if (items[q].placed) continue;
                // The nearest placed outline decides, above or (when this
                // one was passed by a drawing that went down) below.
                bool any = false;
                double best = 0.0;
                for (const Nesting2_Item& r : items) {
                    if (!r.placed) continue;
                    double rise = 0.0;
                    if (!nesting_layout::vertical_rise(items[q].outline.ply[0], r.outline.ply[1], tol, rise)) continue;
                    // Nearness goes by size, not sign: of rises 30 and -4 the -4 is kept, and the
                    // drawing will go down.
                    if (!any || std::fabs(rise) < std::fabs(best)) best = rise;
                    any = true;
                }
                if (!any) continue;
                // Between drawings the signed rise counts, smallest first; on a tie the earlier
                // one stays chosen.
                if (chosen < 0 || best < chosen_rise) {
                    chosen = static_cast<long>(q);
                    chosen_rise = best;
                }
            }
            if (chosen < 0) break;
            Nesting2_Item& item = items[static_cast<size_t>(chosen)];
            const double dy = chosen_rise - spacing;
            const MKT_Vector2d& p = item.drawing->get_starting_point();
            item.drawing->set_starting_point(p.x, p.y + dy);
            // The outline has to follow its drawing here, since the remaining items are measured
            // against it before the next update().
            item.outline.move(MKT_Vector3d(0.0, dy, 0.0));
            item.placed = true;
            // A move of 0.1 or less does not ask for another pass, so small remainders cannot keep
            // the loop going.
            if (std::fabs(dy) > 0.1) moving = true;
        }
    }
    return passes;
}
