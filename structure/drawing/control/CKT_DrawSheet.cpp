/*
 * Base behaviour of a drawing sheet, which keeps its drawings as child records and its frame as a
 * registered field. Size is not held here but asked of the controller found up the ancestor chain,
 * so a detached sheet measures 0 x 0. Centring shifts the drawings' starting points, while the
 * sheet's own transform stays separate.
 */
#include "CKT_DrawSheet.h"

#include "CKT_DrawCtl.h"

IMPLEMENT_SERIAL(CKT_DrawSheet, CKT_Structure, 0)

CKT_DrawSheet::CKT_DrawSheet() {
    mo_Rect.set_name("rect");
    push_fields(&mo_Rect, nullptr);
    mo_Rect.set_father(this);
}

CKT_DrawSheet::~CKT_DrawSheet() {
    // Children go first, while the frame is still registered; only then is the field withdrawn.
    CKT_Structure::empty();
    pop_field(&mo_Rect);
}

void CKT_DrawSheet::get_name_display(CString& out) {
    out.Format("%ld %s", get_fieldid(), get_name().GetString());
}

int CKT_DrawSheet::is_empty() { return get_children().empty() ? 1 : 0; }

CKT_DrawCtl* CKT_DrawSheet::get_DrawCtl() const {
    return static_cast<CKT_DrawCtl*>(get_ancestor(RUNTIME_CLASS(CKT_DrawCtl)));
}

void CKT_DrawSheet::get_dimension(double& width, double& height) const {
    width = height = 0.0;
    if (const CKT_DrawCtl* control = get_DrawCtl()) control->get_dimension(width, height);
}

void CKT_DrawSheet::remove_members() {
    // A copy, since rem_record changes the child list during the walk.
    const std::vector<CRecord*> drawings = get_children();
    for (auto it = drawings.rbegin(); it != drawings.rend(); ++it) rem_record(*it);
}

void CKT_DrawSheet::do_centering(long mode, double width, double height, double x0, double y0, double x1,
                                 double y1) {
    const bool across = mode == 1 || mode == 3;
    const bool upright = mode == 2 || mode == 3;
    if (!across && !upright) return;
    // Sheet centre minus box centre: width 100 with a box from 10 to 50 gives 50 - 30 = 20.
    const double dx = across ? width * 0.5 - (x0 + x1) * 0.5 : 0.0;
    const double dy = upright ? height * 0.5 - (y0 + y1) * 0.5 : 0.0;
    for (CRecord* child : get_children()) {
        auto* drawing = dynamic_cast<CKT_Draw*>(child);
        if (!drawing) continue;
        const MKT_Vector2d& p = drawing->get_starting_point();
        drawing->set_starting_point(p.x + dx, p.y + dy);
    }
}

int CKT_DrawSheet::get_transform_this(CMatrix& m) {
    // An unplaced sheet returns 0 and leaves m untouched.
    if (mo_Transform == CMatrix()) return 0;
    m = mo_Transform;
    return 1;
}

int CKT_DrawSheet::create_ACAD_drawing(const char*, double*, CString, CString) { return 0; }

void CKT_DrawSheet::create_table_DrawSpan(long, const char*, long, std::vector<CString>&) {}

void CKT_DrawSheet::export_2_ACAD_contents(CDxfOut&, MKT_Vector3d, double*, int) {}
