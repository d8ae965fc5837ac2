#pragma once
// The unit a check's report writes its moments in. Unit 0 writes kgf-cm and
// adds the value in tf-m; unit 1 writes tf-m. The unit is kept in the
// profile of the settings that own the control.
#include "CString.h"

class CTALM_UnitCtl {
public:
    static constexpr long unit_kgf_cm = 0;
    static constexpr long unit_tf_m = 1;

    explicit CTALM_UnitCtl(long unit = unit_kgf_cm);

    // 1 when unit is 0 or 1 (it becomes current), else 0 and nothing changes.
    int set_unit(long unit);
    long get_unit() const { return ml_Unit; }

    // 0 reads the unit from the profile (kept when the key is missing or not
    // a unit), any other value writes it: "%ld" under key in section.
    void profile_io(long save, const char* section, const char* key);

    // A moment in kgf-cm as text in the current unit: "1250000 kg-cm (12.50
    // t-m)" or "12.50 t-m"; with flag 0 the unit names are left out
    // ("1250000 (12.50)", "12.50").
    CString moment_2_str(double moment, int flag) const;

private:
    long ml_Unit;
};
