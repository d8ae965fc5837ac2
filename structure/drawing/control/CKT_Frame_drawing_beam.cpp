// A frame line's beam drawings in frame elevation: one row per chosen floor
// group, cut into windows as wide as a sheet, rows stacked on new sheets.
#include <algorithm>
#include <limits>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CKT_Model.h"
#include "CKT_Nesting_Span.h"
#include "model_of.h"
#include "nesting_layout.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_FloorGroup.h"
#include "building_drawings.h"

namespace {

// A row to lay out. The group is kept as an index into groups, because the number of stories its
// drawings stand for is read from there later.
struct Frame_Row {
    CKT_FloorFrame* floor_frame = nullptr;
    size_t group = 0;
};

// The extent drawn so far on a sheet of the current window, in sheet coordinates (frame x less the
// window's left edge). It steers the shift out of the left margin and the centering at the end.
struct Sheet_Record {
    double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
    CKT_DrawSheet_Beam* sheet = nullptr;
};

}  // namespace

namespace vorn::frame_drawings {

// Each pass of the main loop takes one window: spans that fit are engaged, then placed row by row
// and marked married, until no row has a free span left. Answers 0 without a building, a beam
// controller or a row.
long create_drawing_beam(CKT_Frame& frame, std::vector<CVORN_FloorGroup>& groups) {
    auto* building = model_of(&frame);
    CKT_DrawCtl_Beam* control = building ? building->get_DrawCtl_Beam() : nullptr;
    if (!control) return 0;
    std::vector<Frame_Row> rows;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (!groups[g].get_drawn() || groups[g].get_floors().empty()) continue;
        // The group's first story stands for the whole group, so a group whose first story has no
        // floor frame on this line gives no row. Rows keep the order of groups, which is their
        // order down the sheet.
        CKT_Floor* first = groups[g].get_floors().front();
        for (CKT_FloorFrame* floor_frame : frame.get_FloorFrames().get_list())
            if (floor_frame && floor_frame->get_mpFloor() == first) rows.push_back({floor_frame, g});
    }
    if (rows.empty()) return 0;
    // Sets up the nesting spans that the loop reads. The call with 1 at the end is its
    // counterpart, so an exit added in between has to reach that call too.
    for (Frame_Row& row : rows) row.floor_frame->prepare_nesting_data(0, 1.0);

    const CKT_DrawBeams_Parameters& parameters = control->get_Parameters();
    const double SW = control->get_dimension().x, SH = control->get_dimension().y;
    const nesting_layout::Sheet_Settings margins = nesting_layout::sheet_settings(*control);
    // K also serves as the right margin and Q as the lowest place a row's bottom may take; RR is
    // the gap between rows.
    const double K = margins.L, Q = margins.T, RR = margins.G;
    long made = 0;
    for (;;) {
        // The window: from the leftmost first free item of the rows.
        long J = -1, I = -1;
        double G = std::numeric_limits<double>::max();
        for (size_t r = 0; r < rows.size(); ++r) {
            long first = -1, last = -1;
            if (!rows[r].floor_frame->get_range_possible(first, last)) continue;
            if (J < 0) J = static_cast<long>(r);
            I = static_cast<long>(r);
            G = std::min(G, rows[r].floor_frame->get_x_min(first));
        }
        if (J < 0) break;
        // L is the frame x that falls on the sheet's left edge, R the right limit. With SW 420, K
        // 20 and G 1000, L is 980 and R 1380, so spans land between 20 and 400 on the sheet. All
        // rows share L, which keeps them aligned.
        const double L = G - K, R = L + (SW - K);
        for (long r = J; r <= I; ++r) {
            CKT_FloorFrame* floor_frame = rows[static_cast<size_t>(r)].floor_frame;
            long first = -1, last = -1;
            if (!floor_frame->get_range_possible(first, last)) continue;
            std::vector<CKT_Nesting_Span>& items = floor_frame->get_nesting_spans();
            for (long i = first; i <= last; ++i) {
                CKT_Nesting_Span& item = items[static_cast<size_t>(i)];
                // Stops at the first span that does not fit instead of skipping it, so the engaged
                // spans stay one unbroken run. A row that starts right of the window engages
                // nothing and waits for a later pass.
                if (!(item.mo_Box_Min.x >= L && item.mo_Box_Max.x <= R)) break;
                item.set_status_engaged();
            }
        }
        double O = 0.0;
        // Starts empty in each pass, so a new window never continues on a sheet of the previous
        // one.
        std::vector<Sheet_Record> records;
        for (long r = J; r <= I; ++r) {
            const Frame_Row& row = rows[static_cast<size_t>(r)];
            CKT_FloorFrame* floor_frame = row.floor_frame;
            long e0 = -1, e1 = -1;
            if (!floor_frame->get_range_engaged(e0, e1)) continue;
            std::vector<CKT_Nesting_Span>& items = floor_frame->get_nesting_spans();
            double xl = std::numeric_limits<double>::max(), yb = xl;
            double xr = -xl, yt = -xl;
            for (long i = e0; i <= e1; ++i) {
                const CKT_Nesting_Span& item = items[static_cast<size_t>(i)];
                xl = std::min(xl, item.mo_Box_Min.x);
                xr = std::max(xr, item.mo_Box_Max.x);
                yb = std::min(yb, item.mo_Box_Min.y);
                yt = std::max(yt, item.mo_Box_Max.y);
            }
            const double h = yt - yb;
            // The highest the row may reach: the sheet's top margin, or the
            // gap below the row above as drawn.
            double limit = records.empty() ? SH - Q : O;
            // O was the highest place left on the sheet; from here it is the row's bottom, and O +
            // h its top.
            O -= h;
            // A row that would reach the corner kept for the list of spans
            // goes below it (centred across, any row may reach it).
            const bool across = parameters.Centering == 1 || parameters.Centering == 3;
            auto in_corner = [&](double top) {
                return margins.meets_summary(across ? 0.0 : xl - L, top - h, across ? SW : xr - L, top);
            };
            double top = SH - Q;
            // The start on a new sheet drops below the corner only if the row still fits there.
            // With SH 297, Q 10, summary_h 60 and h 50, top goes from 287 to 227, as 227 - 50 is
            // not below 10.
            if (in_corner(top) && top - margins.summary_h - h >= Q) top -= margins.summary_h;
            if (!records.empty() && in_corner(O + h)) {
                limit = std::min(limit, SH - Q - margins.summary_h);
                // The row is only ever lowered here. If that takes it below Q, the next test opens
                // a new sheet for it.
                O = std::min(O, limit - h);
            }
            bool opened = false;
            // The first row of a window opens a sheet whatever its height, so a row taller than a
            // sheet is still placed.
            if (Q > O || records.empty()) {
                opened = true;
                std::vector<CKT_DrawSheet*> sheets;
                control->get_DrawSheets(sheets);
                auto* sheet = new CKT_DrawSheet_Beam;
                CString name;
                // The number is the controller's present sheet count plus one, so the list is read
                // again for each sheet, before the new one is added: with 4 sheets there, the name
                // ends in -5.
                name.Format("%s%s-%0d", control->get_PageName_Prefix().GetString(), frame.get_name().GetString(),
                            static_cast<int>(sheets.size()) + 1);
                sheet->set_name(name);
                control->add_record(sheet);
                records.push_back({xl - L, xr - L, top - h, top, sheet});
                O = top - h;
                ++made;
            } else {
                Sheet_Record& record = records.back();
                // The top needs no change, since rows are stacked downwards.
                record.bottom = O;
                record.left = std::min(record.left, xl - L);
                record.right = std::max(record.right, xr - L);
            }
            CKT_DrawSheet_Beam* sheet = records.back().sheet;
            CKT_Floor* story = floor_frame->get_mpFloor();
            const long floors = static_cast<long>(groups[row.group].get_floors().size());
            std::vector<CKT_Beam_RC*> group;
            std::vector<CKT_DrawBeams*> drawn;
            // Turns the collected run of connected beams into one drawing, anchored at the left
            // joint of its first beam. Subtracting yb and adding O puts the row's lowest box edge
            // on O, so O must not change until the last run is closed.
            auto close = [&]() {
                if (group.empty()) return;
                CKT_Joint *left = nullptr, *right = nullptr;
                group.front()->get_ends_LR(left, right);
                MKT_Vector3d p;
                if (left) frame.transform_pt(left->get_point(), p);
                auto* drawing = new CKT_DrawBeams;
                sheet->add_record(drawing);
                drawing->init_data(p.x - L, p.y - yb + O, story, floors, group);
                drawn.push_back(drawing);
                group.clear();
            };
            for (long i = e0; i <= e1; ++i) {
                CKT_Nesting_Span& item = items[static_cast<size_t>(i)];
                // Uses the span up. Left engaged, it would be taken for part of the next window's
                // row.
                item.set_status_married();
                // A gap between neighbours ends the drawing: with A and B connected and C apart,
                // A-B and C become two drawings in the same row.
                if (!group.empty() && !group.back()->is_connected(item.mp_Beam, 1)) close();
                group.push_back(item.mp_Beam);
            }
            // The last run has no following span to close it.
            close();
            // The nesting boxes are those of single spans: what joins the
            // spans of a drawing (splice zones, its title) may reach past
            // them. The row as drawn is moved down below the limit and the
            // next row starts below its lowest point.
            double low = std::numeric_limits<double>::max(), high = -low;
            for (CKT_DrawBeams* d : drawn) {
                // The box is measured after the update, and is relative to the drawing's starting
                // point, which is therefore added.
                d->update();
                MKT_RangeUV box;
                if (!d->Mark_inq_bounding_box(0, nullptr, box) || box.is_empty()) continue;
                low = std::min(low, d->get_starting_point().y + box.get_low().y);
                high = std::max(high, d->get_starting_point().y + box.get_high().y);
                // The names of a whole floor group may reach past the spans
                // measured on one story, across as well.
                records.back().left = std::min(records.back().left, d->get_starting_point().x + box.get_low().x);
                records.back().right = std::max(records.back().right, d->get_starting_point().x + box.get_high().x);
            }
            // False when no drawing gave a box, as low and high then keep their opposite extremes;
            // O stays as planned from the nesting boxes.
            if (low <= high) {
                // With limit 200, high 206 and low 140, the row moves down 6 and O becomes 134 or
                // stays lower. A row below its limit is not moved up.
                const double down = std::max(0.0, high - (opened ? top : limit));
                for (CKT_DrawBeams* d : drawn)
                    d->set_starting_point(d->get_starting_point().x, d->get_starting_point().y - down);
                O = std::min(O, low - down);
                records.back().bottom = std::min(records.back().bottom, O);
            }
            O -= RR;
        }
        // Free spans remain but no row could engage one, for instance because each row's next span
        // is wider than SW less twice K. Another pass would find the same, so the loop has to end
        // here.
        if (records.empty()) {
            CVORN_Diagnostics::sink().report(CString("圖紙寬度或排版參數異常,中止排版,") + "如何修正? RC梁/繪圖參數/Reset\n",
                                             CVORN_Diagnostics::kError);
            break;
        }
        for (Sheet_Record& record : records) {
            // A sheet whose drawings reach into its left margin moves them
            // right by as much.
            if (record.left < K) {
                // With K 20 and left 12, every drawing on the sheet moves right by 8. The record
                // moves along, because the centering below works from its extent.
                const double shift = K - record.left;
                std::vector<CKT_DrawBeams*> on_sheet;
                record.sheet->get_DrawBeams(on_sheet);
                for (CKT_DrawBeams* d : on_sheet)
                    d->set_starting_point(d->get_starting_point().x + shift, d->get_starting_point().y);
                record.left += shift;
                record.right += shift;
            }
            record.sheet->update();
            record.sheet->do_centering(parameters.Centering, SW, SH - margins.summary_h, record.left, record.bottom,
                                       record.right, record.top);
        }
    }
    // Reached after the error break as well, so the rows are reset however the loop ended.
    for (Frame_Row& row : rows) row.floor_frame->prepare_nesting_data(1, 0.0);
    return made;
}

}  // namespace vorn::frame_drawings
