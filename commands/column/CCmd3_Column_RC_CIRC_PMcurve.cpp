#include "CCmd3_Column_RC_CIRC_PMcurve.h"
#include "dialog_codes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "CKT_Model.h"
#include "CKT_Database_Channel.h"
#include "CKT_Polyline.h"
#include "CRecords.h"
#include "CVORN_PM_Point_Curve_Circle.h"
#include "KTUI_text_editor.h"
#include "MKT_RangeUVW.h"
#include "column_strength.h"

IMPLEMENT_DYNCREATE(CCmd3_Column_RC_CIRC_PMcurve, CCmd3)

namespace {

const double kFc[] = {210, 245, 280, 350, 420};
const double kFy[] = {2800, 3500, 4200};
constexpr double kEs = 2.04e6;
constexpr double kEcu = 0.003;

CString trim_zeros(CString text) {
    text.Trim("0");
    return text;
}

CKT_Polyline* line(const MKT_Vector3d& a, const MKT_Vector3d& b, const char* name) {
    auto* l = new CKT_Polyline();
    l->init_line(a, b);
    l->set_color(1, 0, 0);
    l->set_name(name);
    return l;
}

}  // namespace

CCmd3_Column_RC_CIRC_PMcurve::CCmd3_Column_RC_CIRC_PMcurve() {
    auto* building = dynamic_cast<CKT_Model*>(get_database());
    if (building) mo_Path = building->get_database_channel()->get_filepath();
    if (mo_Path.IsEmpty()) mo_Path = std::filesystem::temp_directory_path().string().c_str();
    mo_File = file_name();
}

double CCmd3_Column_RC_CIRC_PMcurve::fc() const { return kFc[std::clamp<long>(ml_fc, 0, 4)]; }
double CCmd3_Column_RC_CIRC_PMcurve::fy() const { return kFy[std::clamp<long>(ml_fy, 0, 2)]; }

CString CCmd3_Column_RC_CIRC_PMcurve::file_name() const {
    CString name;
    name.Format("%.0lf-%.0lf-%.2lf.txt", fc(), fy(), md_g);
    return name;
}

CString CCmd3_Column_RC_CIRC_PMcurve::collection_name() const {
    CString name;
    name.Format("%.0lf-%.0lf-%.2lf", fc(), fy(), md_g);
    return trim_zeros(name);
}

long CCmd3_Column_RC_CIRC_PMcurve::curve_count() const {
    if (!(md_Ratio_Step > 0.0)) return 1;
    return static_cast<long>((md_Ratio_End - md_Ratio_Start) / md_Ratio_Step + 1.001);
}

long CCmd3_Column_RC_CIRC_PMcurve::DoCmd() {
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_Column_RC_CIRC_PMcurve::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonUndo, "放棄", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 參數");
    dlg_item_combo("1.1 fc'", std::vector<CString>{"210", "245", "280", "350", "420"}, ml_fc, 1);
    dlg_item_combo("1.2 fy", std::vector<CString>{"2800", "3500", "4200"}, ml_fy, 1);
    dlg_item_double("1.3 主筋心距比值", md_g, 0.2, 0.99, 1);
    dlg_item_double("1.4 鋼筋比ρ初值", md_Ratio_Start, 0, 0.1, 1);
    dlg_item_double("1.5 鋼筋比ρ終值", md_Ratio_End, 0, 0.1, 1);
    dlg_item_double("1.6 鋼筋比ρ步進值", md_Ratio_Step, 0.001, 0.2, 1);
    dlg_item_long("1.7 曲線點數", ml_Points, 30, 9999, 1);
    dlg_item_double("1.8 單位斷面NA轉角精度", md_Precision_Angle, 1e-08, 1e-05, 1);
    dlg_item_double("1.9 單位斷面軸力精度", md_Precision_Axial, 1e-08, 1e-05, 1);
    dlg_item_checkbox("1.10 使用螺箍筋", mb_Spiral, 1);
    dlg_item_checkbox("1.11要折減", mb_Reduce, 1);
    dlg_item_group("2. 繪圖選項");
    dlg_item_text("2.1 Path", mo_Path, 0, 0);
    dlg_item_text("2.2 檔名", mo_File, 0, 1);
    dlg_item_checkbox("2.3 要存檔", mb_Save, 1);
    dlg_item_checkbox("2.4 繪出結點", mb_Nodes, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_Column_RC_CIRC_PMcurve::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    const void* var = nullptr;
    for (const CVORN_DlgRow& r : dlg_rows())
        if (r.id == id) var = r.var;
    if ((code == kGridValueChanged && var == &md_g) ||
        (code == kGridChoiceChanged && (var == &ml_fc || var == &ml_fy))) {
        mo_File = file_name();
        dlg_updateControl_Item(&mo_File);
    }
    return 0;
}

long CCmd3_Column_RC_CIRC_PMcurve::CBS() {
    auto* building = dynamic_cast<CKT_Model*>(get_database());
    const double ey = fy() / kEs;
    const long m = curve_count();
    const CString name = collection_name();
    auto* collection = new CRecords<CRecord*>;
    collection->set_name(name);
    collection->set_mmErasable(1);
    if (!building || !building->add_record(collection)) {
        delete collection;
        collection = nullptr;
    }
    mo_Text.Empty();
    double rho = md_Ratio_Start;
    for (long k = 0; k < m; ++k, rho += md_Ratio_Step) {
        CVORN_PM_Point_Curve_Circle curve;
        curve.init(mb_Spiral ? 0 : 1, ey / kEcu, md_g, fy() / (0.85 * fc()), column_beta1(fc()), rho, ml_Points, 20,
                   md_Precision_Axial, md_Precision_Angle);
        curve.do_calculating(kEcu, ey);
        std::vector<MKT_Vector2d> points;
        curve.get_points(1, fc(), points);
        if (mb_Save) {
            mo_Text.AppendFormat("\n\n圓柱%s\n", mb_Spiral ? "螺箍" : "橫箍");
            mo_Text.AppendFormat("fc' = %.0lf\nfy  = %.0lf\ng   = %.2lf\nρ  = %.5lf\n", fc(), fy(), md_g, rho);
            mo_Text += CString(std::string(40, '-').c_str()) + "\n";
            for (size_t n = 0; n < points.size(); ++n)
                mo_Text.AppendFormat("%10ld %12.6lf %12.6lf\n", static_cast<long>(n), points[n].x, points[n].y);
        }
        if (!collection) continue;
        // P/Ag is drawn at one fifth.
        std::vector<MKT_Vector3d> drawn;
        for (const MKT_Vector2d& p : points) drawn.emplace_back(p.x, 0.2 * p.y, 0.0);
        auto* polyline = new CKT_Polyline();
        polyline->init(2, drawn);
        polyline->set_color(1, 1, 0);
        polyline->set_mmKnotDisplayable(mb_Nodes);
        CString curve_name;
        curve_name.Format("%s-%lf", name.GetString(), rho);
        polyline->set_name(trim_zeros(curve_name));
        collection->add_record(polyline);
        if (k + 1 < m) continue;
        MKT_RangeUVW box;
        if (!polyline->inq_bounding_box(box)) continue;
        const char* fai = mb_Reduce ? "fai " : "";
        CString x_name, y_name;
        x_name.Format("x= %sMn/(Ag t)", fai);
        y_name.Format("y= %sPn/Ag", fai);
        collection->add_record(line({0, 0, 0}, {1.05 * box.get_high().x, 0, 0}, x_name));
        collection->add_record(line({0, 0, 0}, {0, 1.05 * box.get_high().y, 0}, y_name));
    }
    if (collection) collection->set_node_expand(0, 0);
    if (mb_Save) {
        std::string folder = mo_Path.str();
        if (!folder.empty() && folder.back() != '/') folder += '/';
        KTUI_invoke_text_editor2((folder + mo_File.str()).c_str(), 0, mo_Text, 0);
    }
    return 1;
}
