#pragma once
// What the commands that arrange beam drawings by hand share: the whole-
// number rectangles of the sheets and drawings on the plane, the tables of
// them made when a command starts, the window a press draws and the hand-
// over of drawings to the sheet they now lie on.
//
// Order. The tables follow the controller's tree (its sheets in order, each
// sheet's drawings in order), which is the order they were made or read, so
// two runs of the same script hand drawings to the same sheets.
#include <cstdint>
#include <map>
#include <vector>

#include "CNesting_RECT.h"
#include "CString.h"
#include "MKT_Vector3d.h"

class CKT_DrawBeams;
class CKT_DrawCtl_Beam;
class CKT_DrawSheet_Beam;
class CRecord;

// The box a drawing covers on the plane (its primitives from its starting
// point, moved with its sheet): false for a drawing that draws nothing.
bool beam_drawing_box(CKT_DrawBeams& drawing, CNesting_RECT& box);
// The drawing under the cursor, below root (a span counts for its drawing
// when spans is set), or null. The drawings live below the beam drawing
// controller: a pick there finds what a pick over the building finds.
CKT_DrawBeams* beam_pick_drawing(CRecord* root, bool spans);
// The same among the given drawings only: the hit nearest the cursor.
CKT_DrawBeams* beam_pick_drawing(const std::vector<CKT_DrawBeams*>& drawings, bool spans);
// How far around the cursor's world point a drawing may lie and still be
// picked, in model units: four times the pick tolerance of the view under
// the mouse; the largest double without a view that measures.
double beam_pick_margin(const MKT_Vector3d& cursor);
// The drawing's nearest beam-sheet ancestor, or null.
CKT_DrawSheet_Beam* beam_drawing_sheet(CKT_DrawBeams& drawing);
// The drawing's support points on the plane (x along the beam, y the top),
// where the view shows them: from its starting point, moved with its sheet.
void beam_drawing_support_points(CKT_DrawBeams& drawing, std::vector<MKT_Vector3d>& points);

// The sheets and drawings of a controller with their rectangles, hidden ones
// included.
class beam_plane_tables {
public:
    void build(CKT_DrawCtl_Beam* control);

    struct sheet_entry {
        CKT_DrawSheet_Beam* sheet;
        CNesting_RECT rect;
    };
    const std::vector<sheet_entry>& sheets() const { return mo_Sheets; }
    // The drawings in table order.
    const std::vector<CKT_DrawBeams*>& drawings() const { return mo_Order; }
    // The rectangle of a drawing; one not in the table is entered with an
    // empty rectangle.
    CNesting_RECT& drawing(CKT_DrawBeams* drawing);
    // The rectangle of a sheet, null for a sheet not in the table.
    const CNesting_RECT* sheet(const CKT_DrawSheet_Beam* sheet) const;
    // The drawings of the table whose rectangle, grown by margin, holds the
    // point, in table order.
    std::vector<CKT_DrawBeams*> near(const MKT_Vector3d& point, double margin) const;
    // The drawings of the table whose rectangle overlaps the window, in
    // table order.
    std::vector<CKT_DrawBeams*> in_window(const CNesting_RECT& window) const;

private:
    std::vector<sheet_entry> mo_Sheets;
    std::vector<CKT_DrawBeams*> mo_Order;
    std::map<CKT_DrawBeams*, CNesting_RECT> mo_Drawings;
};

// Hands each drawing over to the first sheet of the table its rectangle
// overlaps, keeping its place on the plane. rect_of gives the rectangle a
// drawing is judged by. Drawings that overlap no sheet stay where they are
// and are listed in outside. Every sheet that lost or gained a drawing is
// updated once.
template <class RectOf>
void beam_hand_over(beam_plane_tables& tables, const std::vector<CKT_DrawBeams*>& drawings, RectOf rect_of,
                    std::vector<CKT_DrawBeams*>& outside);
void beam_hand_over_one(beam_plane_tables& tables, CKT_DrawBeams* drawing, const CNesting_RECT& rect,
                        std::vector<CKT_DrawSheet_Beam*>& touched, std::vector<CKT_DrawBeams*>& outside);
void beam_hand_over_finish(std::vector<CKT_DrawSheet_Beam*>& touched);
// The warning about drawings left outside every sheet: format is the
// command's first line (with %ld for the count).
void beam_warn_outside(const char* format, const std::vector<CKT_DrawBeams*>& outside);

template <class RectOf>
void beam_hand_over(beam_plane_tables& tables, const std::vector<CKT_DrawBeams*>& drawings, RectOf rect_of,
                    std::vector<CKT_DrawBeams*>& outside) {
    std::vector<CKT_DrawSheet_Beam*> touched;
    for (CKT_DrawBeams* d : drawings) beam_hand_over_one(tables, d, rect_of(d), touched, outside);
    beam_hand_over_finish(touched);
}
