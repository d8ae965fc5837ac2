#pragma once
// What the drawings (CKT_Draw records) look like to a view, built once per
// change from their primitives: lines and filled symbols in the colour and
// width of each primitive's entity attribute, texts in a font that holds
// Chinese, each item with the drawing and the record it marks so that a
// selection of either is painted in the highlight colour. The drawings'
// own disp_ele hands nothing to the view's other display list while this one
// shows them (CKT_Draw::mb_DisplayApart).
#include <unordered_set>
#include <vector>

#include <QFont>
#include <QLineF>

#include "CString.h"
#include "MKT_Vector3d.h"
#include "afx_types.h"

class CKT_Draw;
class CRecord;
class QPainter;
class view_camera;

struct drawing_item {
    enum kind_t { lines, fill, text };
    kind_t kind = lines;
    std::vector<MKT_Vector3d> vertices;  // a line, a filled outline, or the text's box corners (4)
    float rgb[3] = {1, 1, 1};
    int line_width = 1;
    ULONGLONG drawing = 0;  // serial of the drawing
    ULONGLONG mark = 0;     // serial of the marked record, 0 none
    CString string;
};

class drawing_display_list {
public:
    // Every visible drawing below root (itself included).
    void build(CRecord* root);
    // One drawing's primitives appended, moved by offset (the place of what
    // holds it: a column sheet's place, a column table's starting point).
    void add_drawing(CKT_Draw& drawing, const MKT_Vector3d& offset = MKT_Vector3d(0.0, 0.0, 0.0));
    void clear() { m_items.clear(); }

    const std::vector<drawing_item>& items() const { return m_items; }
    std::vector<MKT_Vector3d> extent_points() const;

    // highlighted: serials of drawings or marked records painted in the
    // highlight colour (null: none). Highlighted items go last.
    void paint(QPainter& painter, const view_camera& camera,
               const std::unordered_set<unsigned long long>* highlighted) const;

    // What paint draws, as lines on the window: every line, the outline of
    // every filled shape and of every text's box (what labels painted
    // under the drawings keep off).
    std::vector<QLineF> lines_on_window(const view_camera& camera) const;

    // The font texts are painted in: a family that holds Chinese.
    static QFont text_font();

    // While it lives, drawings hand nothing to the thread's display sink.
    struct apart_scope {
        apart_scope();
        ~apart_scope();
        apart_scope(const apart_scope&) = delete;
        apart_scope& operator=(const apart_scope&) = delete;
        int previous;
    };

private:
    void walk(CRecord& record, int depth, const MKT_Vector3d& offset);

    std::vector<drawing_item> m_items;
};
