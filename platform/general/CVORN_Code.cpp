/*
 * Holds the process-wide design code object and works out bar lengths, hook sizes and
 * strength-reduction factors in kgf and cm. cal_develop_length does the shared work:
 * inq_dowel_length and inq_splice_length call it and turn its refusal into zero results. The
 * dialog rows and profile_io work on the same three factor members.
 */
#include "CVORN_Code.h"

#include <algorithm>
#include <cmath>

#include "CVORN_DLGx.h"
#include "CVORN_RebarTableCtl.h"
#include "KTUI_profile.h"

namespace {

constexpr const char* kSection = "CVORN_Code";
// Bars up to #6 (19 mm) take the smaller factors of 12.2.2.
constexpr double kSmallBarDiameter = 2.0;

}  // namespace

// Built on the first call and kept until the process ends; callers must not delete it.
CVORN_Code* CVORN_Code::get() {
    static CVORN_Code code;
    return &code;
}

int CVORN_Code::cal_develop_length(long bar, double fy, double fc, double fys, double& ldb, double& ldt,
                                   double& ld) const {
    ldb = ldt = ld = 0.0;
    const double db = REBAR_DIAMETER(bar);
    // The negated comparisons refuse NaN as well, and the test must come before the division by
    // √fc'.
    if (!(db > 0.0) || !std::isfinite(fy) || !(fy > 0.0) || !std::isfinite(fc) || !(fc > 0.0) ||
        !std::isfinite(fys) || !(fys > 0.0))
        return 0;
    const bool small = db <= kSmallBarDiameter;
    const double base = fy * db / std::sqrt(fc);
    // For fy 4200, fc' 210 and db 1.91, base is about 553.6, so ld is 83.0, ldt 108.0 and ldb
    // 127.3. Each length gets its own 30 cm floor, so ldt is not 1.3 times a floored ld.
    ld = std::max(30.0, (small ? 0.15 : 0.19) * base);
    ldt = std::max(30.0, 1.3 * (small ? 0.15 : 0.19) * base);
    ldb = std::max(30.0, (small ? 0.23 : 0.28) * base);
    return 1;
}

double CVORN_Code::round_up_length(double cm) {
    if (!std::isfinite(cm)) return cm;
    // A length a rounding error above a whole centimetre stays on it.
    return std::ceil(cm - 1e-6);
}

double CVORN_Code::inq_anchor_length(long bar) const { return 12.0 * REBAR_DIAMETER(bar); }

int CVORN_Code::inq_dowel_length(long bar, double fy, double fc, double fys, double& ldc, double& ld) const {
    ldc = ld = 0.0;
    double ldb = 0.0, ldt = 0.0, l = 0.0;
    if (!cal_develop_length(bar, fy, fc, fys, ldb, ldt, l)) return 0;
    const double db = REBAR_DIAMETER(bar);
    ldc = std::max(20.0, std::max(0.075 * fy * db / std::sqrt(fc), 0.0043 * fy * db));
    ld = l;
    return 1;
}

double CVORN_Code::inq_splice_length(long bar, double fy, double fc, double fys) const {
    double ldb = 0.0, ldt = 0.0, ld = 0.0;
    if (!cal_develop_length(bar, fy, fc, fys, ldb, ldt, ld)) return 0.0;
    // ld already carries its 30 cm floor, so a valid bar never gets less than 39 cm.
    return 1.3 * ld;
}

double CVORN_Code::inq_radius_stirrup_135(long bar, double factor, double& e) const {
    e = 0.0;
    const double db = REBAR_DIAMETER(bar);
    if (!(db > 0.0) || !std::isfinite(factor)) return 0.0;
    // #5 is 1.59 cm, #8 2.54 cm.
    const double inside = db <= 1.6 ? 4.0 : (db <= 2.6 ? 6.0 : 8.0);
    // With db 1.27 and factor 1, e is 7.62 and the radius is (4 × 1.27 + 1.27) / 2 = 3.175.
    e = std::max(6.0 * db, 7.5);
    return factor * (inside * db + db) / 2.0;
}

long CVORN_Code::edit_ui_beam_fai(CVORN_DLGx* dlg) {
    dlg->dlg_item_double("8.1 撓曲 φ (0.9)", md_Phi_Flexure, 0.5, 1.0, 1);
    dlg->dlg_item_double("8.2 剪力 φv (0.75)", md_Phi_Shear, 0.5, 1.0, 1);
    dlg->dlg_item_double("8.3 扭力 φt (0.75)", md_Phi_Torsion, 0.5, 1.0, 1);
    return 3;
}

long CVORN_Code::edit_ui_c5_3_4_2(CVORN_DLGx* dlg) {
    dlg->dlg_item_text("1.1 ld=0.15 fy db/√fc' (#6以下), 0.19 fy db/√fc' (#7以上)");
    dlg->dlg_item_text("1.2 ldt=1.3 ld (梁上層筋)");
    dlg->dlg_item_text("1.3 ldb=0.23, 0.28 fy db/√fc' (未受束制), >= 30cm");
    return 3;
}

long CVORN_Code::OnGridNotify(CVORN_DLGx*, unsigned long long, long long) { return 0; }

void CVORN_Code::profile_io(long io) {
    if (io) {
        ini_write(kSection, "md_Phi_Flexure", nullptr, "%.3lf", md_Phi_Flexure);
        ini_write(kSection, "md_Phi_Shear", nullptr, "%.3lf", md_Phi_Shear);
        ini_write(kSection, "md_Phi_Torsion", nullptr, "%.3lf", md_Phi_Torsion);
        return;
    }
    auto read = [](const char* key, double& value) {
        double v = value;
        // A value that does not parse or lies outside the range given to the dialog rows leaves
        // the factor as it was.
        if (ini_read(kSection, key, "", nullptr, "%lf", &v) == 1 && std::isfinite(v) && v >= 0.5 && v <= 1.0)
            value = v;
    };
    read("md_Phi_Flexure", md_Phi_Flexure);
    read("md_Phi_Shear", md_Phi_Shear);
    read("md_Phi_Torsion", md_Phi_Torsion);
}
