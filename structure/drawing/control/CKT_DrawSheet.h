#pragma once
// A drawing sheet: one sheet of a drawing controller (CKT_DrawCtl), its
// frame and the drawings placed on it, in placement order. Beam sheets
// (CKT_DrawSheet_Beam) and column sheets (CKT_DrawSheet_Column) derive from
// it; each takes only its own kind of drawing.
//
// The sheet owns its drawings as its children and is stored with them. The
// frame ("rect") is the sheet's first field: a drawing the sheet's update
// fills (the sheet outline and what a sheet kind adds), not stored.
//
// Sheet coordinates are cm with the origin at the sheet's lower-left
// corner, y upward; a drawing's place on the sheet is its starting point.
// The sheet's size is its controller's ("sw_sh"); its place in model space
// is the translation its controller gives it (CKT_DrawCtl::cal_sheet_location).
#include <vector>

#include "CKT_Draw.h"
#include "CKT_Structure.h"
#include "CMatrix.h"
#include "CString.h"
#include "MKT_Vector3d.h"

class CDxfOut;
class CKT_DrawCtl;

class CKT_DrawSheet : public CKT_Structure {
    DECLARE_SERIAL(CKT_DrawSheet)

public:
    CKT_DrawSheet();
    // The drawings go while the sheet is whole.
    ~CKT_DrawSheet() override;

    // "<place among the controller's sheets> <name>".
    void get_name_display(CString& out) override;
    // Whether the sheet holds no drawing (the frame does not count).
    int is_empty() override;
    // Redraws the sheet: 1.
    long update() override { return 1; }

    // The sheet frame.
    CKT_Draw& get_rect() { return mo_Rect; }
    // The drawings, in placement order.
    const std::vector<CRecord*>& get_drawings() const { return get_children(); }
    // The controller the sheet belongs to (nearest ancestor), or null.
    CKT_DrawCtl* get_DrawCtl() const;
    // The sheet size of the controller that owns the sheet; 0 x 0 without one.
    void get_dimension(double& width, double& height) const;
    // Takes every drawing off the sheet without deleting it: the caller takes
    // them over. The sheet stays, empty.
    void remove_members();
    // Moves every drawing by the same amount so that the box (x0, y0) -
    // (x1, y1), the extent of what was placed, is centred on a sheet of the
    // given size: across for mode 1 and 3, up and down for 2 and 3. Any
    // other mode moves nothing.
    void do_centering(long mode, double width, double height, double x0, double y0, double x1, double y1);

    // The translation to the sheet's place in model space (identity until
    // its controller places it).
    void set_transform(const CMatrix& m) { mo_Transform = m; }
    const CMatrix& get_transform_sheet() const { return mo_Transform; }
    int get_transform_this(CMatrix& m) override;

    // ---- what the sheet kinds draw ---------------------------------------------
    // A drawing file of the sheet at origin; the base writes none: 0.
    virtual int create_ACAD_drawing(const char* file, double* origin, CString a, CString b);
    // The span tables of the sheet as text lines; the base makes none.
    virtual void create_table_DrawSpan(long method, const char* separator, long per_line, std::vector<CString>& lines);
    // The sheet's contents into the DXF at origin; the base writes nothing.
    virtual void export_2_ACAD_contents(CDxfOut& out, MKT_Vector3d origin, double* scale, int flag);

private:
    CKT_Draw mo_Rect;
    CMatrix mo_Transform;
};
