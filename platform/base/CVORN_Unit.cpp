#include "CVORN_Unit.h"

#include <cmath>

#include "CVORN_Error.h"

long CVORN_Unit::add_unit(const char* name, double factor, const char* format) {
    if (!std::isfinite(factor) || factor <= 0) {
        CString text;
        text.Format("NGS: unit %s with factor %g refused", name ? name : "", factor);
        CVORN_Error::report("CVORN_Unit::add_unit", __LINE__, text);
        return -1;
    }
    mo_Units.push_back({CString(name), factor, CString(format && *format ? format : "%g")});
    return static_cast<long>(mo_Units.size()) - 1;
}

int CVORN_Unit::set_current(long index) {
    if (index < 0 || index >= inq_count()) return 0;
    ml_Current = index;
    return 1;
}

double CVORN_Unit::factor() const {
    return ml_Current < inq_count() ? mo_Units[static_cast<size_t>(ml_Current)].factor : 1.0;
}

CString CVORN_Unit::get_name() const {
    return ml_Current < inq_count() ? mo_Units[static_cast<size_t>(ml_Current)].name : CString();
}

CString CVORN_Unit::get_format() const {
    return ml_Current < inq_count() ? mo_Units[static_cast<size_t>(ml_Current)].format : CString("%g");
}
