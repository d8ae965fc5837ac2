// The frame line's elevation drawing: which records of its beams and columns
// the frame export writes, by the switches of the active display options.
#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Frame.h"
#include "CKT_Structure_DisplayOption.h"
#include "CVORN_Floor_PlaneDrawing.h"
#include "CVORN_SolidModel.h"

// Collects the frame's members once, then makes one pass per display switch, appending the records
// those members hold to the drawing's lists. Beam lines, outlines and names are split by is_girder
// between girder and beam lists, while beam solids share one list. Without active display options
// it returns before touching the drawing. Nothing is cleared here, so what the lists already hold
// stays in front of the new entries.
void CKT_Frame::prepare_drawing(CVORN_Floor_PlaneDrawing& drawing) {
    CKT_Structure_DisplayOption* opt = CKT_Structure_DisplayOption::get();
    if (!opt) return;
    std::vector<CKT_Column*> columns;
    std::vector<CKT_Beam*> beams;
    std::vector<CKT_Brace*> braces;
    std::vector<CKT_Wall*> walls;
    get_members(columns, beams, braces, walls);
    auto& lists = drawing.mo_Lists;
    // A member may have no record of the wanted kind; the null is dropped here, so the passes
    // below need no test of their own.
    auto add = [&](int list, CRecord* record) {
        if (record) lists[static_cast<size_t>(list)].push_back(record);
    };
    using D = CVORN_Floor_PlaneDrawing;
    if (opt->mbBeam_Line)
        for (CKT_Beam* b : beams) add(b->is_girder() ? D::GIRDER_LINES : D::BEAM_LINES, b->get_curve1());
    if (opt->mbBeam_2D)
        for (CKT_Beam* b : beams) {
            // Chosen once per beam, so both of its 2-D curves land in the same list.
            const int list = b->is_girder() ? D::GIRDER_OUTLINES : D::BEAM_OUTLINES;
            add(list, b->get_Curve_2D(0));
            add(list, b->get_Curve_2D(1));
        }
    if (opt->mbBeam_Name)
        for (CKT_Beam* b : beams) add(b->is_girder() ? D::GIRDER_NAMES : D::BEAM_NAMES, b->get_Display_Name());
    if (opt->mbBeam_3D)
        for (CKT_Beam* b : beams) add(D::BEAM_SOLIDS, b->SolidModel_get());
    if (opt->mbColumn_2D)
        for (CKT_Column* c : columns) add(D::COLUMN_OUTLINES, c->get_curve_2D());
    if (opt->mbColumn_Line)
        for (CKT_Column* c : columns) add(D::COLUMN_LINES, c->get_curve1());
    if (opt->mbColumn_Name)
        for (CKT_Column* c : columns) add(D::COLUMN_NAMES, c->get_Display_Name());
    if (opt->mbColumn_3D)
        for (CKT_Column* c : columns) add(D::COLUMN_SOLIDS, c->SolidModel_get());
}
