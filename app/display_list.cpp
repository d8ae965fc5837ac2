/*
 * Collects what records draw into a flat list of primitives. build and add_record make this list
 * the display sink and call disp_record on a record, whose drawing arrives in the draw_ methods;
 * these drop input too small to show and store the rest through add. build starts from an empty
 * list, while add_record appends to it.
 */
#include "display_list.h"

#include <memory>

#include "CKT_Draw.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CRecord.h"
#include "display_sink_scope.h"
#include "model_of.h"
#include "record_rules_guard.h"

void display_list::build(CRecord* root) {
    m_items.clear();
    if (!root) return;
    display_sink_scope scope(this);
    // The columns' bar texts look up their drawings once for the whole walk.
    std::unique_ptr<DrawColumns_Lookup_Scope> lookup;
    if (auto* building = model_of_database(root)) lookup = std::make_unique<DrawColumns_Lookup_Scope>(*building);
    root->disp_record();
}

void display_list::add_record(CRecord* record) {
    if (!record) return;
    display_sink_scope scope(this);
    record_rules_guard every;
    CRecord::mb_IgnoreVisible = 1;
    record->disp_record();
}

// The reference points into m_items, so it holds only until the next add, which may move the
// vector's storage; callers fill in their fields at once.
display_primitive& display_list::add(CRecord& owner, display_primitive::kind_t kind) {
    display_primitive p;
    p.kind = kind;
    // Colour and width are copied as they are now, so a later change to the record shows only once
    // it is drawn again.
    owner.get_color(p.rgb[0], p.rgb[1], p.rgb[2]);
    p.line_width = owner.get_mmLineWidth() > 0 ? owner.get_mmLineWidth() : 1;
    p.serial = owner.get_serial();
    m_items.push_back(std::move(p));
    return m_items.back();
}

void display_list::draw_points(CRecord& owner, const std::vector<MKT_Vector3d>& points, double size, long style) {
    if (points.empty()) return;
    display_primitive& p = add(owner, display_primitive::points);
    p.vertices = points;
    p.size = size > 0 ? size : 1;
    p.style = style;
}

void display_list::draw_polyline(CRecord& owner, const std::vector<MKT_Vector3d>& points) {
    if (points.size() < 2) return;
    add(owner, display_primitive::polyline).vertices = points;
}

void display_list::draw_triangles(CRecord& owner, const std::vector<MKT_Vector3d>& triangles) {
    if (triangles.size() < 3) return;
    add(owner, display_primitive::triangles).vertices = triangles;
}

void display_list::draw_text(CRecord& owner, const CString& text, const MKT_ReferencePlane& plane, double width,
                             double height, long placement) {
    // Written as negated comparisons so that a NaN size is turned away along with zero and
    // negative ones.
    if (text.IsEmpty() || !(width > 0) || !(height > 0)) return;
    display_primitive& p = add(owner, display_primitive::text);
    p.string = text;
    p.plane = plane;
    p.width = width;
    p.height = height;
    // A code outside 1 to 9 falls back to 1, so 0 and 12 both become 1.
    p.placement = placement >= 1 && placement <= 9 ? placement : 1;
    if (CRecord* story = owner.get_ancestor(RUNTIME_CLASS(CKT_Floor))) p.story = story->get_serial();
    p.drawn = dynamic_cast<CKT_Draw*>(&owner) != nullptr;
}

void display_list::set_colour(size_t first, const float rgb[3]) {
    // Taking items().size() before a record draws and passing it as first recolours just what that
    // record added; a first at or past the end changes nothing.
    for (size_t i = first; i < m_items.size(); ++i)
        for (int k = 0; k < 3; ++k) m_items[i].rgb[k] = rgb[k];
}

void display_list::text_box(const display_primitive& t, double& x0, double& y0, double& x1, double& y1) {
    display_text_box(t.string, t.width, t.height, t.placement, x0, y0, x1, y1);
}

std::vector<MKT_Vector3d> display_list::extent_points() const {
    std::vector<MKT_Vector3d> out;
    for (const display_primitive& p : m_items) {
        if (p.kind != display_primitive::text) {
            out.insert(out.end(), p.vertices.begin(), p.vertices.end());
            continue;
        }
        // A text has no vertices, so the four corners of its box, flat in the text's plane, are
        // mapped into the model instead. They follow the text's nominal size, not any enlargement
        // made when painting.
        double x0, y0, x1, y1;
        text_box(p, x0, y0, x1, y1);
        for (const MKT_Vector3d& c : {MKT_Vector3d(x0, y0, 0), MKT_Vector3d(x1, y0, 0), MKT_Vector3d(x0, y1, 0),
                                      MKT_Vector3d(x1, y1, 0)})
            out.push_back(p.plane.map_pt(c));
    }
    return out;
}
