// The RC column's capacity surface from the bars of its column drawing and
// the axis its drawing's end bars lie on.
#include <algorithm>
#include <cmath>

#include "CKT_Column_RC.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CVORN_Capacity_Control.h"
#include "model_of.h"

std::vector<double> CKT_Column_RC::PM_angles(long n) {
    constexpr double kPi = 3.14159265358979323846;
    n = std::max<long>(n, 1);
    std::vector<double> angles(static_cast<size_t>(n + 1), 0.0);
    for (long k = 1; k < n; ++k)
        angles[static_cast<size_t>(k)] = angles[static_cast<size_t>(k - 1)] + (90.0 / static_cast<double>(n)) * kPi / 180.0;
    angles[static_cast<size_t>(n)] = kPi / 2.0;
    return angles;
}

void CKT_Column_RC::PM_Surface_create(CVORN_Capacity_Table*& table) {
    table = nullptr;
    CString text;
    text.Format("NG: %s,", who_am_I().GetString());
    CKT_Frame_Section* section = get_pFrame_Section();
    auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(section);
    auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(section);
    if (!rect && !circle) throw text + "NG:must be rect or circle section";
    CKT_Drawing_Part& part = CKT_Drawing_Part::get();
    CKT_DrawColumns* drawing = search_DrawColumns();
    if (!drawing) throw text + "NG:無柱配筋圖";
    // The reason's own placeholder stays empty.
    if (!part.DrawColumns_is_ready_rebar(*drawing)) throw text + "無配筋,無法計算PM surface, ";

    CKT_Material* material = get_material();
    const double fc = material ? material->get_fc() : 0.0, fy = material ? material->get_fy() : 0.0;
    if (!(fc > 0.0) || !(fy > 0.0)) throw text + "NG:斷面材料強度不明";
    CKT_Floor* story = get_floor_ancestor();
    const double cover = story ? story->get_Material_Properties().get(CVORN_Material_Properties::COVER_COLUMN) : 4.0;
    const CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    if (rect) {
        table = part.DrawColumns_PM_Surface_RECT(*drawing, rect->get_Width(), rect->get_Depth(), fc, fy, cover,
                                                 control.ml_Curve_Points, PM_angles(control.ml_Direction_Steps),
                                                 inq_DrawSection_End_Axis() == 1 ? 1 : 0);
        if (!table) throw text + "NG:無矩形柱配筋圖";
    } else {
        table = part.DrawColumns_PM_Surface_CIRC(*drawing, fc, fy, cover, control.ml_Curve_Points);
        if (!table) throw text + "NG:無圓形柱配筋圖";
    }
}

long CKT_Column_RC::inq_DrawSection_End_Axis() {
    if (!dynamic_cast<CKT_Frame_Section_Rectangle*>(get_pFrame_Section())) return 0;
    auto* building = model_of(this);
    if (!building || CKT_Drawing_Part::get().column_rules_rectangle_WH(*building) != 1) return 0;
    MKT_Vector3d end, side;
    get_End_Side(end, side);
    return std::fabs(end.x) <= std::fabs(end.y) ? 1 : 0;
}
