// One RC column against its force rows: the rows of each force file under a
// header, each load point set against the design surface of the column
// drawing's bars (the capacity table built for the drawing), with the
// capacity met along the ray and the ratio.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "CKT_Column_RC.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_CIRC.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawColumns_RECT_texts.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group.h"
#include "CVORN_Capacity_Table.h"
#include "column_axes.h"
#include "column_check.h"

namespace {

// A rectangular row passes up to 1.003 (the table's own search tolerance),
// a circular one up to 1.0.
constexpr double kRect_OK = 1.003;
constexpr double kCirc_OK = 1.0;
// The ratio of a row the surface could not place.
constexpr double kNot_Placed = 1.9999;

// The section constants that turn forces into the table's unit space:
// A the force scale, kx and ky the moment scales of Mux and Muy, the
// moments about the table's x and y axes (Column_Axes: Mux = M3, Muy = M2).
struct Scales {
    double A = 0.0, kx = 0.0, ky = 0.0;
};

// The bar text of a drawing ("12-#8 4-#6 ") in the controller's sort.
CString bars_text(CKT_DrawColumns& drawing) { return CKT_DrawCtl_Column::DrawColumns_rebars_text(drawing); }

// The rows against the table; the shared body of the two section kinds.
long check_rows(CKT_Column_RC& column, CString& text, const CVORN_Capacity_Table& table, double rho,
                const Scales& k, bool circle, std::vector<CVORN_ForceID>& ids, std::vector<CVORN_Force>& forces,
                std::vector<MKT_Vector3d>* points) {
    std::vector<CKT_ForceFile*>& files = column.inq_ForceFiles();
    const std::vector<double>& locations = *column.get_Loc_array();
    const size_t n = std::min(ids.size(), forces.size());
    if (points) points->assign(n, MKT_Vector3d(0.0, 0.0, 0.0));
    long failing = 0;
    for (size_t r = 0; r < n; ++r) {
        const CVORN_ForceID& id = ids[r];
        const CVORN_Force& force = forces[r];
        if (r == 0 || id.ml_File != ids[r - 1].ml_File) {
            text += "Combo-Load    Loc         P        M2        M3        mx        my     ratio  status\n";
            text += CString(std::string(85, '-').c_str()) + "\n";
        }
        CString label = " ";
        if (r == 0 || id.ml_Load != ids[r - 1].ml_Load) {
            label = "?";
            if (id.ml_File >= 0 && static_cast<size_t>(id.ml_File) < files.size() && files[id.ml_File])
                label = files[id.ml_File]->get_moLoadNames_Combination(id.ml_Load);
        }
        text.AppendFormat("%10s ", label.GetString());
        const MKT_Vector3d demand(std::fabs(Column_Axes::Mux(force)) / k.kx, std::fabs(Column_Axes::Muy(force)) / k.ky,
                                  -force.md_P / k.A);
        double ratio = 0.0;
        MKT_Vector3d capacity;
        if (table.check_force(demand, ratio, capacity, rho)) {
            capacity = MKT_Vector3d(capacity.x * k.kx, capacity.y * k.ky, capacity.z * k.A);
        } else {
            capacity = MKT_Vector3d(0.0, 0.0, 0.0);
            ratio = kNot_Placed;
        }
        const double location =
            id.ml_Loc >= 0 && static_cast<size_t>(id.ml_Loc) < locations.size() ? locations[id.ml_Loc] : 0.0;
        // The axial force as the report's legend gives it, compression
        // positive (the forces hold compression negative); 0 - P never
        // prints a zero as -0.000.
        text.AppendFormat("%6.2f %9.3f %9.3f %9.3f", location / 100.0, (0.0 - force.md_P) / 1000.0,
                          force.md_M2 / 100000.0, force.md_M3 / 100000.0);
        // The capacity under the load's own M2 and M3 columns.
        text.AppendFormat(" %9.3f %9.3f %9.5f  ", Column_Axes::M2_of(capacity.x, capacity.y) / 100000.0,
                          Column_Axes::M3_of(capacity.x, capacity.y) / 100000.0, ratio);
        const bool ok = column_check::row_ok(circle, ratio);
        if (!ok) ++failing;
        text.AppendFormat("%s\n", ok ? "OK" : "NG***");
        if (points) (*points)[r] = capacity;
    }
    return failing;
}

long check_rect(CKT_Column_RC& column, CString& text, CKT_DrawColumns_RECT* drawing, CVORN_Capacity_Table_RECT* table,
                std::vector<CVORN_ForceID>& ids, std::vector<CVORN_Force>& forces, std::vector<MKT_Vector3d>* points) {
    // The column section's own sides (the table was built on them); the
    // drawing's when the section is not a rectangle. A drawing of no size
    // holds no section its bars could be rated in.
    double W = drawing->get_dimension_w(), H = drawing->get_dimension_h();
    if (!(W > 0.0) || !(H > 0.0)) {
        text.AppendFormat("NG: %s, 配筋圖斷面 %gx%g <= 0, skipped \n", column.get_name().GetString(), W, H);
        return 1;
    }
    if (auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(column.get_pFrame_Section())) {
        W = rect->get_Width();
        H = rect->get_Depth();
    }
    CString bad;
    if (!Column_Axes(W, H).valid(&bad)) {
        text.AppendFormat("%s, %s, skipped \n", bad.GetString(), column.get_name().GetString());
        return 1;
    }
    // The table's unit section is 1 x 1 with x along the width W: forces
    // scale by W H, Mux (= M3, lever along the depth H) by W H², Muy (= M2,
    // lever along W) by W² H, as in the design.
    Scales k;
    k.A = W * H;
    k.kx = k.A * H;
    k.ky = k.A * W;
    return check_rows(column, text, *table, 1.0, k, false, ids, forces, points);
}

long check_circ(CKT_Column_RC& column, CString& text, CKT_DrawColumns_CIRC* drawing, CVORN_Capacity_Table_CIRC* table,
                std::vector<CVORN_ForceID>& ids, std::vector<CVORN_Force>& forces, std::vector<MKT_Vector3d>* points) {
    double D = drawing->get_dimension_w();
    if (auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(column.get_pFrame_Section())) D = circle->get_diameter();
    const double area = drawing->inq_section_area();
    if (!(D > 0.0) || !(area > 0.0)) {
        text.AppendFormat("NG: %s, 圓形斷面直徑 D=%g <= 0, skipped \n", column.get_name().GetString(), D);
        return 1;
    }
    // Spiral or tied, as the drawing's hoops are (the table was made so).
    CString kind;
    drawing->spiral_column(&kind);
    text.AppendFormat("  %s\n", kind.GetString());
    // The circle table serves every steel ratio on a unit diameter: forces
    // scale by D², moments by D³.
    Scales k;
    k.A = D * D;
    k.kx = k.ky = D * D * D;
    return check_rows(column, text, *table, drawing->inq_rebars_area() / area, k, true, ids, forces, points);
}

}  // namespace

namespace column_check {

CKT_DrawColumns* drawing_of(CKT_Column_RC& column) { return column.search_DrawColumns(); }

bool row_ok(bool circle, double ratio) { return ratio <= (circle ? kCirc_OK : kRect_OK); }

long check_column(CKT_Column_RC& column, CKT_Floor* floor, CString& text, CKT_DrawColumns* drawing,
                  CVORN_Capacity_Table* table, std::vector<CVORN_ForceID>& ids, std::vector<CVORN_Force>& forces,
                  std::vector<MKT_Vector3d>* points) {
    // A column whose design failed is NG with the reason, whatever bars a
    // drawing holds.
    const CString failure = CKT_DrawColumns::design_failure(&column);
    if (!failure.IsEmpty()) {
        text.AppendFormat("NG: %s, %s, skipped \n", column.get_name().GetString(), failure.GetString());
        return 1;
    }
    if (!drawing || !table) {
        text.AppendFormat("NG: %s, 無配筋資料, skipped \n", column.get_name().GetString());
        return 1;
    }
    const CString label = column.get_Group_Name(",");
    CString section;
    drawing->get_dimension("x", section);
    text += "\n     Story        Col    Section         As   As\n";
    text += CString(std::string(60, '-').c_str()) + "\n";
    text.AppendFormat("%10s %10s %10s %10.2lf   %s\n\n", floor ? floor->get_name().GetString() : "",
                      label.GetString(), section.GetString(), drawing->inq_rebars_area(),
                      bars_text(*drawing).GetString());
    auto* rect = dynamic_cast<CKT_DrawColumns_RECT*>(drawing);
    auto* rect_table = dynamic_cast<CVORN_Capacity_Table_RECT*>(table);
    if (rect && rect_table) return check_rect(column, text, rect, rect_table, ids, forces, points);
    auto* circ = dynamic_cast<CKT_DrawColumns_CIRC*>(drawing);
    auto* circ_table = dynamic_cast<CVORN_Capacity_Table_CIRC*>(table);
    if (circ && circ_table) return check_circ(column, text, circ, circ_table, ids, forces, points);
    return 1;
}

}  // namespace column_check
