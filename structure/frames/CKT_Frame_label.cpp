// A frame line's name label and direction arrow in the plan.
#include "CKT_Building.h"
#include "frame_system.h"
#include "CKT_Frame.h"
#include "CKT_Structure_DisplayOption.h"
#include "MKT_ReferencePlane.h"

namespace {

// A profile colour 0x00BBGGRR onto a record.
void take_colour(CRecord& record, uint32_t colour) {
    record.set_color(static_cast<float>(colour & 0xFFu) / 255.0f, static_cast<float>((colour >> 8) & 0xFFu) / 255.0f,
                     static_cast<float>((colour >> 16) & 0xFFu) / 255.0f);
}

}  // namespace

void CKT_Frame::update_label(CKT_Parameters_Frame* parameters) {
    const CKT_Parameters_Frame& p = parameters ? *parameters : mo_Parameters;
    const MKT_Vector3d base(mo_Start.x, mo_Start.y, 0.0);
    MKT_Vector3d u = mo_U, w = mo_W;
    if (!u.unitize() || !w.unitize()) return;
    // The name ends (placement 8: right edge, middle) where the label
    // starts, and reads along U in the plan.
    take_colour(mo_Str_Name, p.ml_Str_Color);
    mo_Str_Name.set_string(get_name());
    mo_Str_Name.set_placement(8);
    mo_Str_Name.set_text_size(p.md_Str_Size_W, p.md_Str_Size_H);
    MKT_ReferencePlane plane;
    if (plane.set(base + u * p.md_Str_Start, u, w * -1.0)) mo_Str_Name.set_plane(plane);
    // The arrow: its shaft, then a closed head at the end.
    take_colour(mo_Ply_Direction, p.ml_Arrow_Color);
    const MKT_Vector3d a = base + u * p.md_Arrow_Start, b = base + u * p.md_Arrow_End;
    MKT_Vector3d along = b - a;
    if (!along.unitize()) along = u;
    const MKT_Vector3d back = b - along * p.md_Arrow_H, side = w * (p.md_Arrow_W / 2.0);
    mo_Ply_Direction.init(3, {a, b, back + side, back - side, b});
    // The title stands in the frame's own plane, at the origin.
    mo_Str_Title.set_text_size(20.0, 30.0);
    mo_Str_Title.set_color(1.0f, 1.0f, 0.0f);
    MKT_ReferencePlane title_plane;
    if (title_plane.set(MKT_Vector3d(0.0, 0.0, 0.0), u, mo_V)) mo_Str_Title.set_plane(title_plane);
}

void CKT_Frame::disp_label() {
    mo_Str_Name.disp_record();
    mo_Ply_Direction.disp_record();
}

void update_frame_label(CKT_Model& building, CKT_Parameters_Frame* parameters) {
    for (CKT_Frame* frame : building.get_Frames().get_list()) frame->update_label(parameters);
}

void CKT_Building::disp_ele() {
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    if (!options || options->mo_Frame.size() <= CKT_Structure_DisplayOption::Label ||
        !options->mo_Frame[CKT_Structure_DisplayOption::Label])
        return;
    for (CKT_Frame* frame : mo_Frames.get_list()) frame->disp_label();
}
