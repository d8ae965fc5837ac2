#pragma once
// "DXFO_2D_Plane_XOY" (CCmd3Structure_SaveDXF_2D_Plane_XOY): the plan (XOY)
// outlines of the building's beams and columns and their names as a DXF
// file, as the active view's display options show them: the beams' two
// edges (beam 2-line), the outline of the column standing on each column
// (column outline), the beams' and the columns' names. Outlines go on layer
// "4", names on "11"; the model's records keep their own layers and the
// model is not changed.
//
// Headless "DXFO_2D_Plane_XOY <path>" (the whole text is the path) or the
// path as a file argument (the desktop's File menu, DXF row); without one,
// the save dialog. The file is an AutoCAD 2000 DXF (AC1015) as every DXF
// export writes, through a temporary file; a drawing that cannot be started
// or written fails the command with the writer's reason and leaves the file
// on disk as it was.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CDxfOut;
class CKT_Model;
class CKT_Structure_DisplayOption;
class CRecord;

class CCmd3Structure_SaveDXF_2D_Plane_XOY : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_SaveDXF_2D_Plane_XOY)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;

    // The records written, list by list in the writing order: beam edges,
    // column outlines (on "4"), beam names, column names (on "11").
    struct Lists {
        std::vector<CRecord*> beam_outlines, column_outlines, beam_labels, column_labels;
    };
    static Lists collect(CKT_Model& building, const CKT_Structure_DisplayOption& options);
    // Writes the lists into out on the two layers; the entities written.
    static long write(CDxfOut& out, const Lists& lists);

private:
    long save(const CString& path);
};
