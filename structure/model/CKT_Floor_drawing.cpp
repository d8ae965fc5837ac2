// The story's plan drawing: which records of its beams and columns the plan
// export writes, by the switches of the active display options.
#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Structure_DisplayOption.h"
#include "CVORN_Floor_PlaneDrawing.h"

// Appends record pointers to the drawing's lists and never clears them, so a second call on the
// same drawing adds every entry again. Without active display options the lists stay as they were.
void CKT_Floor::prepare_drawing(CVORN_Floor_PlaneDrawing& drawing) {
    CKT_Structure_DisplayOption* opt = CKT_Structure_DisplayOption::get();
    if (!opt) return;
    auto& lists = drawing.mo_Lists;
    // Null records are dropped here, so callers pass getter results unchecked; a position in a
    // list therefore need not match the beam's or column's index.
    auto add = [&](int list, CRecord* record) {
        if (record) lists[static_cast<size_t>(list)].push_back(record);
    };
    CRecords<CKT_Beam*>& beams = get_Beams();
    const long nb = beams.get_count();
    if (opt->mbBeam_Line)
        for (long i = 0; i < nb; ++i)
            if (CKT_Beam* b = beams.get_at(i))
                add(b->is_girder() ? CVORN_Floor_PlaneDrawing::GIRDER_LINES : CVORN_Floor_PlaneDrawing::BEAM_LINES,
                    b->get_curve1());
    if (opt->mbBeam_2D)
        for (long i = 0; i < nb; ++i)
            if (CKT_Beam* b = beams.get_at(i)) {
                // Both outline curves of a beam share one list: a girder with both adds two
                // entries to GIRDER_OUTLINES, with one of them null just one.
                const int list =
                    b->is_girder() ? CVORN_Floor_PlaneDrawing::GIRDER_OUTLINES : CVORN_Floor_PlaneDrawing::BEAM_OUTLINES;
                add(list, b->get_Curve_2D(0));
                add(list, b->get_Curve_2D(1));
            }
    if (opt->mbBeam_Name)
        for (long i = 0; i < nb; ++i)
            if (CKT_Beam* b = beams.get_at(i))
                add(b->is_girder() ? CVORN_Floor_PlaneDrawing::GIRDER_NAMES : CVORN_Floor_PlaneDrawing::BEAM_NAMES,
                    b->get_Display_Name());
    // A previous sibling that is null or not a story skips this block.
    if (opt->mbColumn_2D_Higher_Floor)
        if (auto* above = dynamic_cast<CKT_Floor*>(get_prev())) {
            CRecords<CKT_Column*>& columns = above->get_Columns();
            for (long i = 0; i < columns.get_count(); ++i)
                if (CKT_Column* c = columns.get_at(i)) {
                    // Column names come from these columns alone, so they need
                    // mbColumn_2D_Higher_Floor as well as mbColumn_Name.
                    if (opt->mbColumn_Name) add(CVORN_Floor_PlaneDrawing::COLUMN_NAMES, c->get_Display_Name());
                    if (opt->mbColumn_2D) add(CVORN_Floor_PlaneDrawing::COLUMN_OUTLINES_ABOVE, c->get_curve_2D());
                }
        }
    // The same switch also gates the outlines from above, which go to a separate list.
    if (opt->mbColumn_2D) {
        CRecords<CKT_Column*>& columns = get_Columns();
        for (long i = 0; i < columns.get_count(); ++i)
            if (CKT_Column* c = columns.get_at(i)) add(CVORN_Floor_PlaneDrawing::COLUMN_OUTLINES, c->get_curve_2D());
    }
}
