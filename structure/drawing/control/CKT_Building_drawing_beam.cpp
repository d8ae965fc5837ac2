// The building's beam drawings: the drawings of chosen floor groups made on
// new beam sheets in one of the four drawing formats (their update after a
// design is in structure/drawing/design_update).
#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "building_drawings.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Editor.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_Floor.h"
#include "CLocal_Row.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "CVORN_Format_DrawBeams_Section1.h"
#include "CVORN_FloorGroup.h"
#include "MKT_RangeUV.h"
#include "nesting_layout.h"

namespace {

// A sheet and the box of the rows placed on it.
struct Sheet_Extent {
    double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
    CKT_DrawSheet_Beam* sheet = nullptr;
};

// A new beam sheet named prefix + suffix + "-<sheets + 1>", added.
CKT_DrawSheet_Beam* new_sheet(CKT_DrawCtl_Beam& control, const CString& suffix) {
    return control.create_new_sheet(suffix.GetString());
}

// Drawings that fit no sheet at the sheets' scale are not placed: the
// report names them, the size they need and the sheet's.
void report_not_placed(CKT_DrawCtl_Beam& control, double width, double height, const CString& names) {
    CString text;
    if (width > 0.0 || height > 0.0)
        text.Format("not placed: %.0f x %.0f cm does not fit a sheet of %.0f x %.0f cm at 1:%g (a larger paper or "
                    "a smaller scale is needed):%s",
                    width, height, control.get_dimension().x, control.get_dimension().y, control.get_scale(),
                    names.GetString());
    else
        text.Format("not placed: more spans than a sheet of %.0f x %.0f cm holds at 1:%g:%s", control.get_dimension().x,
                    control.get_dimension().y, control.get_scale(), names.GetString());
    CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kError);
}

CString floor_name_of(CKT_DrawBeams* drawing) {
    CKT_Floor* story = drawing ? drawing->get_floor_start() : nullptr;
    return story ? story->get_name() : CString();
}

// The rows of the used groups' first stories, groups in the order given.
// false when a story left out a span wider than the sheet (it said so): the
// other spans of its group are laid out all the same.
bool collect_rows(std::vector<CVORN_FloorGroup>& groups, const std::vector<size_t>& order,
                  std::vector<CLocal_Row>& rows) {
    bool all = true;
    for (size_t g : order) {
        CVORN_FloorGroup& group = groups[g];
        if (!group.get_drawn() || group.get_floors().empty()) continue;
        std::vector<CLocal_Row> more;
        const int whole = vorn::story_drawings::create_drawing_beam(
            *group.get_floors().front(), static_cast<long>(group.get_floors().size()), more);
        if (!whole && !more.empty()) all = false;
        rows.insert(rows.end(), more.begin(), more.end());
    }
    return all;
}

}  // namespace

int create_drawing_beam(CKT_Model& building, std::vector<CVORN_FloorGroup>& groups) {
    CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
    if (!control) return 0;
    switch (control->get_Parameters().mo_Format_Drawing.get_value()) {
        case CKT_DrawBeams::FORMAT_ELEVATION: return create_drawing_beam_Format_Taiwan(building, groups);
        case CKT_DrawBeams::FORMAT_SECTION3: return create_drawing_beam_Format_Section3(building, groups);
        case CKT_DrawBeams::FORMAT_TABLE: return create_drawing_beam_Format_TableMOLP(building, groups);
        case CKT_DrawBeams::FORMAT_SECTION1: return create_drawing_beam_Format_Section1(building, groups);
        default: break;
    }
    CVORN_Error::report("CKT_Building::create_drawing_beam", __LINE__, "");
    return 0;
}

int create_drawing_beam_Format_Taiwan(CKT_Model& building, std::vector<CVORN_FloorGroup>& groups) {
    CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
    if (!control) return 0;
    const CKT_DrawBeams_Parameters& parameters = control->get_Parameters();
    std::vector<size_t> order;
    for (size_t i = 0; i < groups.size(); ++i)
        order.push_back(parameters.Nesting_LowestFloor_First ? groups.size() - 1 - i : i);
    std::vector<CLocal_Row> rows;
    const bool all = collect_rows(groups, order, rows);

    const nesting_layout::Sheet_Settings margins = nesting_layout::sheet_settings(*control);
    const double H = margins.H, T = margins.T;
    std::vector<Sheet_Extent> sheets;
    const bool from_bottom = parameters.Nesting_LowestFloor_At_SheetBottom != 0;
    const bool across = parameters.Centering == 1 || parameters.Centering == 3;
    double level = from_bottom ? H : 0.0;
    bool placed_all = true;
    for (CLocal_Row& row : rows) {
        if (row.entries.empty()) continue;
        const double h = row.top - row.bottom;
        if (h > H - 2.0 * T) {
            // A row higher than the sheet between its margins: not placed.
            CString names;
            for (CLocal_Row::Entry& entry : row.entries) {
                if (!entry.mp_DrawBeams) continue;
                names += " " + entry.mp_DrawBeams->get_name();
                delete entry.mp_DrawBeams;
                entry.mp_DrawBeams = nullptr;
            }
            report_not_placed(*control, row.right - row.left, h, names);
            placed_all = false;
            continue;
        }
        // A row that would reach the corner kept for the list of spans goes
        // below it (down the sheet) or to the next sheet (up the sheet);
        // centred across, any row may reach it.
        const double row_left = across ? 0.0 : row.left, row_right = across ? margins.W : row.right;
        auto in_corner = [&](double bottom) { return margins.meets_summary(row_left, bottom, row_right, bottom + h); };
        bool open = sheets.empty();
        if (from_bottom) {
            if (level + h > H - T || in_corner(level)) open = true;
        } else {
            level -= h;
            if (in_corner(level)) level = H - T - margins.summary_h - h;
            if (level < T) open = true;
        }
        if (open) {
            Sheet_Extent extent;
            extent.sheet = new_sheet(*control, floor_name_of(row.entries.front().mp_DrawBeams));
            if (from_bottom) {
                level = T;
                extent.bottom = level;
                extent.top = level + h;
            } else {
                double top = H - T;
                if (in_corner(top - h) && top - margins.summary_h - h >= T) top -= margins.summary_h;
                level = top - h;
                extent.bottom = level;
                extent.top = top;
            }
            extent.left = row.left;
            extent.right = row.right;
            sheets.push_back(extent);
        } else {
            Sheet_Extent& extent = sheets.back();
            if (from_bottom)
                extent.top = level + h;
            else
                extent.bottom = level;
            extent.left = std::min(extent.left, row.left);
            extent.right = std::max(extent.right, row.right);
        }
        for (CLocal_Row::Entry& entry : row.entries) {
            CKT_DrawBeams* drawing = entry.mp_DrawBeams;
            drawing->set_starting_point(drawing->get_starting_point().x, entry.mo_Reference.y - row.bottom + level);
            sheets.back().sheet->add_record(drawing);
        }
        level = from_bottom ? level + h + margins.G : level - margins.G;
    }
    for (Sheet_Extent& extent : sheets) {
        extent.sheet->update();
        // Centred up and down below the corner kept for the list of spans.
        extent.sheet->do_centering(parameters.Centering, control->get_dimension().x, H - margins.summary_h, extent.left,
                                   extent.bottom, extent.right, extent.top);
    }
    return all && placed_all ? 1 : 0;
}

namespace {

// The section formats: drawings in a grid of span cells, split at the end
// of a row.
int create_by_cells(CKT_Model& building, std::vector<CVORN_FloorGroup>& groups, double cw, double ch,
                    const char* where) {
    CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
    if (!control) return 0;
    const nesting_layout::Sheet_Settings margins = nesting_layout::sheet_settings(*control);
    const double SW = margins.W, SH = margins.H;
    std::vector<size_t> order;
    for (size_t i = 0; i < groups.size(); ++i) order.push_back(i);
    std::vector<CLocal_Row> rows;
    bool all = collect_rows(groups, order, rows);
    std::vector<CKT_DrawBeams*> drawings;
    for (const CLocal_Row& row : rows) row.inq_DrawBeams(drawings);
    // The cells grow with what the drawings hold at the sheets' scale (their
    // texts): a span's share of its drawing's extent, texts included.
    for (CKT_DrawBeams* D : drawings) {
        MKT_RangeUV box;
        const long spans = D->get_DrawSpans_Count();
        if (spans < 1 || !D->Mark_inq_bounding_box(0, nullptr, box)) continue;
        cw = std::max(cw, (box.get_high().x - std::min(box.get_low().x, 0.0)) / static_cast<double>(spans));
        ch = std::max(ch, std::max(box.get_high().y, 0.0) - box.get_low().y);
    }
    const long n = cw > 0.0 ? static_cast<long>((SW - 2.0 * margins.L) / cw) : 0;
    const long m = ch > 0.0 ? static_cast<long>((SH - 2.0 * margins.T) / ch) : 0;
    const double x0 = (SW - static_cast<double>(std::max(n, 0L)) * cw) * 0.5;
    const double y0 = (SH - static_cast<double>(std::max(m, 0L)) * ch) * 0.5;
    if (n < 1 || m < 1) {
        // Not one cell fits the sheet at its scale: nothing is placed.
        CString names;
        for (CKT_DrawBeams* D : drawings) {
            names += " " + D->get_name();
            delete D;
        }
        report_not_placed(*control, cw, ch, names);
        return 0;
    }

    std::vector<CKT_DrawSheet_Beam*> sheets;
    CKT_DrawSheet_Beam* sheet = nullptr;
    long r = 0, k = 0;
    // A drawing's texts may reach left of its first cell or above its top:
    // it is moved so that its whole extent lies in its cells.
    auto put = [&](CKT_DrawBeams* drawing) {
        MKT_RangeUV box;
        double dx = 0.0, dy = 0.0;
        if (drawing->Mark_inq_bounding_box(0, nullptr, box)) {
            dx = -std::min(box.get_low().x, 0.0);
            dy = -std::max(box.get_high().y, 0.0);
        }
        drawing->set_starting_point(x0 + static_cast<double>(k) * cw + dx, y0 + static_cast<double>(m - r) * ch + dy);
        sheet->add_record(drawing);
    };
    // The cells of row r in use: those left of the corner kept for the list
    // of spans (all n without it). A row with no cell left goes.
    auto cells = [&](long row) {
        long c = 0;
        const double bottom = y0 + static_cast<double>(m - row - 1) * ch;
        while (c < n && !margins.meets_summary(x0 + static_cast<double>(c) * cw, bottom,
                                               x0 + static_cast<double>(c + 1) * cw, bottom + ch))
            ++c;
        return c;
    };
    auto skip_full_rows = [&]() {
        while (r < m && cells(r) < n && cells(r) - k <= 0) {
            ++r;
            k = 0;
        }
    };
    // A sheet opened with its first row free (a list taller than the sheet
    // leaves none: the first row takes the drawings all the same).
    auto open_sheet = [&](const CString& name) {
        sheet = new_sheet(*control, name);
        sheets.push_back(sheet);
        r = 0;
        k = 0;
        skip_full_rows();
        if (r >= m) r = 0;
    };
    for (CKT_DrawBeams* D : drawings) {
        const CString name = floor_name_of(D);
        long s = D->get_DrawSpans_Count();
        if (sheet) skip_full_rows();
        if (!sheet || r >= m) open_sheet(name);
        while (r < m && cells(r) - k > 0 && s > cells(r) - k) {
            const long f = cells(r) - k;
            CKT_DrawBeams *first = nullptr, *rest = nullptr;
            if (!CKT_DrawBeams_Editor(*D).split(static_cast<double>(f), first, rest) || !first || !rest) break;
            delete D;
            // Drawn before it is placed: its extent decides where it goes.
            first->update();
            put(first);
            ++r;
            k = 0;
            skip_full_rows();
            if (r >= m) open_sheet(name);
            D = rest;
            D->update();
            s = D->get_DrawSpans_Count();
        }
        put(D);
        k += s;
        if (k == cells(r)) {
            ++r;
            k = 0;
        }
        if (k > n) CVORN_Error::report(where, __LINE__, "NGS");
    }
    for (CKT_DrawSheet_Beam* made : sheets) made->update();
    return all ? 1 : 0;
}

}  // namespace

int create_drawing_beam_Format_Section1(CKT_Model& building, std::vector<CVORN_FloorGroup>& groups) {
    CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
    if (!control) return 0;
    double cw = 0.0, ch = 0.0;
    control->get_Parameters().get_Section1().cal_span_dimension(cw, ch);
    return create_by_cells(building, groups, cw, ch, "CKT_Building::create_drawing_beam_Format_Section1");
}

int create_drawing_beam_Format_Section3(CKT_Model& building, std::vector<CVORN_FloorGroup>& groups) {
    CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
    if (!control) return 0;
    double cw = 0.0, ch = 0.0;
    control->get_Parameters().mo_Format_Section3.cal_span_dimension(cw, ch);
    return create_by_cells(building, groups, cw, ch, "CKT_Building::create_drawing_beam_Format_Section3");
}

int create_drawing_beam_Format_TableMOLP(CKT_Model& building, std::vector<CVORN_FloorGroup>& groups) {
    CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
    if (!control) return 0;
    // A sheet's table holds so many span rows at the sheets' scale: the
    // rows that do not fit go on the next sheet of the group. A table that
    // cannot narrow to the sheet's width holds none.
    const long capacity = CKT_DrawSheet_Beam::TableMOLP_rows_per_sheet(*control);
    if (capacity <= 0) {
        CString text;
        text.Format("not placed: the beam table does not fit a sheet of %.0f x %.0f cm at 1:%g (a wider paper is "
                    "needed)",
                    control->get_dimension().x, control->get_dimension().y, control->get_scale());
        CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kError);
        return 0;
    }
    std::vector<CKT_DrawSheet_Beam*> sheets;
    bool all = true;
    for (CVORN_FloorGroup& group : groups) {
        if (!group.get_drawn() || group.get_floors().empty()) continue;
        CKT_Floor* first = group.get_floors().front();
        std::vector<std::vector<CKT_Beam_RC*>> chains;
        vorn::story_drawings::create_drawing_beam(*first, chains);
        if (chains.empty()) continue;
        CKT_DrawSheet_Beam* sheet = nullptr;
        long used = 0;
        CString too_long;
        for (std::vector<CKT_Beam_RC*>& chain : chains) {
            const long spans = static_cast<long>(chain.size());
            if (spans > capacity) {
                for (CKT_Beam_RC* beam : chain) too_long += " " + (beam ? beam->get_name() : CString());
                continue;
            }
            if (!sheet || used + spans > capacity) {
                sheet = new_sheet(*control, first->get_name());
                sheets.push_back(sheet);
                used = 0;
            }
            used += spans;
            auto* drawing = new CKT_DrawBeams;
            sheet->add_record(drawing);
            // The table is no choice of the format setting: the drawing is
            // told its format here, and is never laid out as an elevation.
            drawing->init_data(0.0, 0.0, first, static_cast<long>(group.get_floors().size()), chain,
                               CKT_DrawBeams::FORMAT_TABLE);
        }
        if (!too_long.IsEmpty()) {
            report_not_placed(*control, 0.0, 0.0, too_long);
            all = false;
        }
    }
    for (CKT_DrawSheet_Beam* sheet : sheets) sheet->update();
    return all ? 1 : 0;
}

int lay_out_clear_of_summaries(CKT_DrawCtl_Beam& control, const std::function<int()>& lay_out) {
    std::vector<CKT_DrawSheet*> before;
    control.get_DrawSheets(before);
    const std::set<CKT_DrawSheet*> old(before.begin(), before.end());
    const double kept_w = control.md_Summary_Free_W, kept_h = control.md_Summary_Free_H;
    std::vector<CVORN_Diagnostics::Capture::Report> reports;
    std::vector<CKT_DrawSheet_Beam*> met;
    int answer = 0;
    for (int run = 1;; ++run) {
        std::vector<CKT_DrawSheet_Beam*> made;
        {
            CVORN_Diagnostics::Capture capture;
            answer = lay_out();
            reports = capture.reports();
        }
        std::vector<CKT_DrawSheet*> now;
        control.get_DrawSheets(now);
        for (CKT_DrawSheet* sheet : now)
            if (!old.count(sheet))
                if (auto* beam = dynamic_cast<CKT_DrawSheet_Beam*>(sheet)) made.push_back(beam);
        met.clear();
        for (CKT_DrawSheet_Beam* sheet : made)
            if (sheet->summary_meets_drawings()) met.push_back(sheet);
        if (met.empty() || run >= kLayoutRuns) break;
        // The corner to keep: the largest list met so far from the corner
        // inside the margins, and the gap the rows keep.
        const nesting_layout::Sheet_Settings s = nesting_layout::sheet_settings(control);
        for (CKT_DrawSheet_Beam* sheet : made) {
            const MKT_RangeUV box = sheet->get_summary().box;
            if (box.is_empty()) continue;
            control.md_Summary_Free_W = std::max(control.md_Summary_Free_W, s.W - s.L - box.get_low().x + s.G);
            control.md_Summary_Free_H = std::max(control.md_Summary_Free_H, s.H - s.T - box.get_low().y + s.G);
        }
        // The trial's sheets go together: what linked to them (their beams'
        // links to the spans) is let go of in one walk of the model.
        CRecord::deletion_batch batch;
        for (auto it = made.rbegin(); it != made.rend(); ++it) CRecord::del_record(*it);
    }
    control.md_Summary_Free_W = kept_w;
    control.md_Summary_Free_H = kept_h;
    for (const auto& r : reports) CVORN_Diagnostics::sink().report(r.text.c_str(), r.kind);
    for (CKT_DrawSheet_Beam* sheet : met) {
        CString text;
        text.Format("sheet %s: its list of spans still meets its drawings after %d layouts",
                    sheet->get_name().GetString(), kLayoutRuns);
        CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
    }
    return answer;
}
