#pragma once
// What the model looks like to the views: the primitives the records hand
// to the display sink (points, lines, texts) with the colour and line width
// of the record that drew them. Built on the GUI thread from the model root;
// the views paint from the list, never from the records, so painting never
// touches the model.
#include <vector>

#include "CString.h"
#include "MKT_ReferencePlane.h"
#include "MKT_Vector3d.h"
#include "afx_types.h"
#include "display_sink.h"

class CRecord;

struct display_primitive {
    enum kind_t { points, polyline, text, triangles };
    kind_t kind = polyline;
    std::vector<MKT_Vector3d> vertices;
    float rgb[3] = {1, 1, 1};
    int line_width = 1;
    ULONGLONG serial = 0;  // the record that drew it
    // Points: marker size in pixels and the point record's display code.
    double size = 1;
    long style = 0;
    // Texts: the text, its plane, character width per display column and
    // height, and the placement code 1 .. 9.
    CString string;
    MKT_ReferencePlane plane;
    double width = 0, height = 0;
    long placement = 1;
    // Texts: serial of the story (CKT_Floor) the drawing record stands in,
    // 0 for a text of no story.
    ULONGLONG story = 0;
    // Texts: drawn by a drawing (a sheet's bar text, dimension, title),
    // which stands exactly where it is drawn; the other texts are labels
    // (names, rebar texts), which the view may move off its lines.
    bool drawn = false;
};

class display_list : public display_sink {
public:
    // Draws the root (and everything visible below it) into the list.
    void build(CRecord* root);
    // Draws one record over what the list holds, shown or hidden, with the
    // parts the display options show (one member at a time, without the
    // whole model drawn anew).
    void add_record(CRecord* record);

    const std::vector<display_primitive>& items() const { return m_items; }
    // Every vertex, and the corners of every text box, for zoom-all.
    std::vector<MKT_Vector3d> extent_points() const;

    void draw_points(CRecord& owner, const std::vector<MKT_Vector3d>& points, double size, long style) override;
    void draw_polyline(CRecord& owner, const std::vector<MKT_Vector3d>& points) override;
    void draw_text(CRecord& owner, const CString& text, const MKT_ReferencePlane& plane, double width,
                   double height, long placement) override;
    // Faces of solids, three vertices each.
    void draw_triangles(CRecord& owner, const std::vector<MKT_Vector3d>& triangles) override;

    // Gives every primitive from index first on the colour rgb (what a
    // record draws in colours of its own, not its attribute's).
    void set_colour(size_t first, const float rgb[3]);

    // The text's box in its plane (lower left, upper right) as the placement
    // code puts it.
    static void text_box(const display_primitive& t, double& x0, double& y0, double& x1, double& y1);

private:
    display_primitive& add(CRecord& owner, display_primitive::kind_t kind);

    std::vector<display_primitive> m_items;
};
