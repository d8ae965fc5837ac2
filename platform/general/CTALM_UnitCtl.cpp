/*
 * Holds the chosen moment unit, keeps it in the profile and prints moments in it. Moments come in
 * as kgf-cm whatever the unit; the choice affects only the text.
 */
#include "CTALM_UnitCtl.h"

#include "KTUI_profile.h"

namespace {

constexpr double kgf_cm_per_tf_m = 100000.0;

bool is_unit(long unit) { return unit == CTALM_UnitCtl::unit_kgf_cm || unit == CTALM_UnitCtl::unit_tf_m; }

// Rounds a value that prints as zero to a true zero, so no "-0" reaches a report.
double no_negative_zero(double value, const char* format) {
    // With "%.2lf", -0.004 prints "-0.00", matches the text of -0.0 and becomes 0.0.
    CString text, negative_zero;
    text.Format(format, value);
    negative_zero.Format(format, -0.0);
    return text == negative_zero ? 0.0 : value;
}

}  // namespace

CTALM_UnitCtl::CTALM_UnitCtl(long unit) : ml_Unit(is_unit(unit) ? unit : unit_kgf_cm) {}

int CTALM_UnitCtl::set_unit(long unit) {
    if (!is_unit(unit)) return 0;
    ml_Unit = unit;
    return 1;
}

void CTALM_UnitCtl::profile_io(long save, const char* section, const char* key) {
    if (save) {
        ini_write(section, key, nullptr, "%ld", ml_Unit);
        return;
    }
    long unit = ml_Unit;
    // A missing entry or an unknown unit code leaves the current unit in place.
    if (ini_read(section, key, "", nullptr, "%ld", &unit) == 1) set_unit(unit);
}

// With the flag set, 250000 gives "2.50 t-m" or "250000 kg-cm (2.50 t-m)", depending on the unit.
CString CTALM_UnitCtl::moment_2_str(double moment, int flag) const {
    const double tf_m = no_negative_zero(moment / kgf_cm_per_tf_m, "%.2lf");
    CString text;
    if (ml_Unit == unit_tf_m) {
        text.Format(flag ? "%.2lf t-m" : "%.2lf", tf_m);
    } else {
        const double kgf_cm = no_negative_zero(moment, "%.0lf");
        text.Format(flag ? "%.0lf kg-cm (%.2lf t-m)" : "%.0lf (%.2lf)", kgf_cm, tf_m);
    }
    return text;
}
