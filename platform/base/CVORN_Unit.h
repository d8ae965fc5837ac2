#pragma once
// A choice of length units for drawings and texts: each unit has a name, its
// size in the standard unit (cm) and the number format its values are shown
// with; one of them is current. A drawing controller sets up "cm" (1.0) and
// "mm" (0.1), both "%.2lf", and keeps the current index in its settings.
// With no unit added the standard unit is meant: factor 1, no name.
#include <vector>

#include "CString.h"

class CVORN_Unit {
public:
    // Adds a unit; the factor must be a finite number above 0 (else the unit is
    // refused with a report and -1 is answered). Returns its index.
    long add_unit(const char* name, double factor, const char* format);

    // 1 when index names a unit (it becomes current), else 0 and nothing changes.
    int set_current(long index);
    long inq_current() const { return ml_Current; }
    long inq_count() const { return static_cast<long>(mo_Units.size()); }

    // A value in the current unit expressed in the standard unit.
    double to_std(double value) const { return value * factor(); }

    CString get_name() const;
    CString get_format() const;

private:
    struct Unit {
        CString name;
        double factor;
        CString format;
    };
    double factor() const;

    std::vector<Unit> mo_Units;
    long ml_Current = 0;
};
