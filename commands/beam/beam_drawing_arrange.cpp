#include "beam_drawing_arrange.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CHit.h"
#include "CKT_DrawSpan.h"
#include "CMatrix.h"
#include "MKT_RangeUV.h"
#include "MessageService.h"
#include "record_rules_guard.h"

namespace {

// The drawing-coordinate point p on the plane.
MKT_Vector3d placed(CKT_DrawBeams& drawing, const CMatrix& m, double x, double y) {
    const MKT_Vector2d& o = drawing.get_starting_point();
    return m.map_pt(MKT_Vector3d(o.x + x, o.y + y, 0.0));
}

}  // namespace

bool beam_drawing_box(CKT_DrawBeams& drawing, CNesting_RECT& box) {
    box = CNesting_RECT();
    MKT_RangeUV range;
    if (!drawing.Mark_inq_bounding_box(0, nullptr, range) || range.is_empty()) return false;
    CMatrix m;
    drawing.get_transform(m);
    const MKT_Vector3d a = placed(drawing, m, range.get_low().x, range.get_low().y);
    const MKT_Vector3d b = placed(drawing, m, range.get_high().x, range.get_high().y);
    box.set_data(a, b);
    return true;
}

CKT_DrawBeams* beam_pick_drawing(CRecord* root, bool spans) {
    if (!root) return nullptr;
    std::vector<CHit> hits;
    {
        record_rules_guard rules;
        CRecord::clear_Rule();
        CRecord::mb_IgnoreVisible = 0;
        CRecord::add_Rule(RUNTIME_CLASS(CKT_DrawBeams), 2);
        if (spans) CRecord::add_Rule(RUNTIME_CLASS(CKT_DrawSpan), 2);
        root->pickx(hits);
    }
    for (const CHit& hit : hits)
        for (CRecord* r = hit.mp_Record; r; r = r->get_father())
            if (auto* d = dynamic_cast<CKT_DrawBeams*>(r)) return d;
    return nullptr;
}

CKT_DrawBeams* beam_pick_drawing(const std::vector<CKT_DrawBeams*>& drawings, bool spans) {
    std::vector<CHit> hits, all;
    {
        record_rules_guard rules;
        CRecord::clear_Rule();
        CRecord::mb_IgnoreVisible = 0;
        CRecord::add_Rule(RUNTIME_CLASS(CKT_DrawBeams), 2);
        if (spans) CRecord::add_Rule(RUNTIME_CLASS(CKT_DrawSpan), 2);
        for (CKT_DrawBeams* d : drawings) {
            // A drawing is seen only where its sheet and controller are.
            if (!d || !d->is_visible()) continue;
            bool shown = true;
            for (CRecord* r = d->get_father(); r && shown; r = r->get_father()) shown = r->is_visible() != 0;
            if (!shown) continue;
            hits.clear();
            d->pickx(hits);
            all.insert(all.end(), hits.begin(), hits.end());
        }
    }
    // Nearest first, as one pick over them all gives them.
    std::stable_sort(all.begin(), all.end(), [](const CHit& a, const CHit& b) {
        if (a.md_Distance != b.md_Distance) return a.md_Distance < b.md_Distance;
        return a.md_Depth > b.md_Depth;
    });
    for (const CHit& hit : all)
        for (CRecord* r = hit.mp_Record; r; r = r->get_father())
            if (auto* d = dynamic_cast<CKT_DrawBeams*>(r)) return d;
    return nullptr;
}

double beam_pick_margin(const MKT_Vector3d& cursor) {
    record_pick_tester* tester = get_pick_tester();
    double at = 0, beside = 0, depth = 0;
    MKT_Vector3d next = cursor;
    next.x += 1.0;
    if (!tester || !tester->cursor_distance(cursor, at, depth) || !tester->cursor_distance(next, beside, depth))
        return DBL_MAX;
    const double pixels_a_unit = std::fabs(beside - at);
    return pixels_a_unit > 1e-9 ? 20.0 / pixels_a_unit : DBL_MAX;
}

CKT_DrawSheet_Beam* beam_drawing_sheet(CKT_DrawBeams& drawing) {
    for (CRecord* r = drawing.get_father(); r; r = r->get_father())
        if (auto* sheet = dynamic_cast<CKT_DrawSheet_Beam*>(r)) return sheet;
    return nullptr;
}

void beam_drawing_support_points(CKT_DrawBeams& drawing, std::vector<MKT_Vector3d>& points) {
    // The drawing's own points run from its origin, moved with its sheet;
    // the view draws them from its starting point.
    drawing.cal_support_points(points);
    CMatrix m;
    drawing.get_transform(m);
    MKT_Vector3d shift = placed(drawing, m, 0, 0);
    shift -= m.map_pt(MKT_Vector3d(0, 0, 0));
    for (MKT_Vector3d& p : points) p += shift;
}

void beam_plane_tables::build(CKT_DrawCtl_Beam* control) {
    mo_Sheets.clear();
    mo_Order.clear();
    mo_Drawings.clear();
    if (!control) return;
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control->get_DrawSheets_Beam(sheets);
    double w = 0, h = 0;
    control->get_dimension(w, h);
    for (CKT_DrawSheet_Beam* sheet : sheets) {
        double x = 0, y = 0;
        control->cal_sheet_location(sheet, x, y);
        CNesting_RECT r;
        r.set_data(MKT_Vector3d(x, y, 0), MKT_Vector3d(x + w, y + h, 0));
        mo_Sheets.push_back({sheet, r});
    }
    std::vector<CKT_DrawBeams*> drawings;
    control->get_drawings(drawings);
    for (CKT_DrawBeams* d : drawings) {
        CNesting_RECT r;
        beam_drawing_box(*d, r);
        if (mo_Drawings.emplace(d, r).second) mo_Order.push_back(d);
    }
}

CNesting_RECT& beam_plane_tables::drawing(CKT_DrawBeams* drawing) {
    auto it = mo_Drawings.find(drawing);
    if (it == mo_Drawings.end()) {
        it = mo_Drawings.emplace(drawing, CNesting_RECT()).first;
        mo_Order.push_back(drawing);
    }
    return it->second;
}

const CNesting_RECT* beam_plane_tables::sheet(const CKT_DrawSheet_Beam* sheet) const {
    for (const sheet_entry& e : mo_Sheets)
        if (e.sheet == sheet) return &e.rect;
    return nullptr;
}

std::vector<CKT_DrawBeams*> beam_plane_tables::near(const MKT_Vector3d& point, double margin) const {
    std::vector<CKT_DrawBeams*> out;
    for (CKT_DrawBeams* d : mo_Order) {
        const CNesting_RECT& r = mo_Drawings.at(d);
        if (r.left == r.right && r.top == r.bottom) continue;  // no box: draws nothing
        if (point.x >= r.left - margin && point.x <= r.right + margin && point.y >= r.top - margin &&
            point.y <= r.bottom + margin)
            out.push_back(d);
    }
    return out;
}

std::vector<CKT_DrawBeams*> beam_plane_tables::in_window(const CNesting_RECT& window) const {
    std::vector<CKT_DrawBeams*> out;
    for (CKT_DrawBeams* d : mo_Order)
        if (mo_Drawings.at(d).overlaps(window)) out.push_back(d);
    return out;
}

void beam_hand_over_one(beam_plane_tables& tables, CKT_DrawBeams* drawing, const CNesting_RECT& rect,
                        std::vector<CKT_DrawSheet_Beam*>& touched, std::vector<CKT_DrawBeams*>& outside) {
    if (!drawing) return;
    CKT_DrawSheet_Beam* from = beam_drawing_sheet(*drawing);
    CKT_DrawSheet_Beam* to = nullptr;
    const CNesting_RECT* to_rect = nullptr;
    for (const beam_plane_tables::sheet_entry& e : tables.sheets())
        if (e.rect.overlaps(rect)) {
            to = e.sheet;
            to_rect = &e.rect;
            break;
        }
    if (!to) {
        outside.push_back(drawing);
        return;
    }
    if (to == from || !from) return;
    const CNesting_RECT* from_rect = tables.sheet(from);
    if (!from_rect) return;
    double sx = 0, sy = 0, tx = 0, ty = 0;
    from_rect->get_pt_LL(sx, sy);
    to_rect->get_pt_LL(tx, ty);
    const MKT_Vector2d start = drawing->get_starting_point();
    from->rem_record(drawing);
    drawing->set_starting_point(start.x + sx - tx, start.y + sy - ty);
    to->add_record(drawing);
    for (CKT_DrawSheet_Beam* s : {from, to})
        if (std::find(touched.begin(), touched.end(), s) == touched.end()) touched.push_back(s);
}

void beam_hand_over_finish(std::vector<CKT_DrawSheet_Beam*>& touched) {
    for (CKT_DrawSheet_Beam* s : touched) s->update();
    touched.clear();
}

void beam_warn_outside(const char* format, const std::vector<CKT_DrawBeams*>& outside) {
    if (outside.empty()) return;
    CString text, line;
    text.Format(format, static_cast<long>(outside.size()));
    long n = 0;
    for (CKT_DrawBeams* d : outside) {
        line.Format("\t %ld %s\n", ++n, d->get_name().GetString());
        text += line;
    }
    AfxMessageBox(text.GetString(), MB_OK);
}
