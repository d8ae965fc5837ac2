/*
 * Gives control records do-nothing defaults for archiving, profile, dialog and copying, so that a
 * derived class overrides just what it needs. Moments and shears are scaled to tf-m and tf and
 * printed through one helper, format_value.
 */
#include "CVORN_Ctl.h"

#include "CArchive.h"

IMPLEMENT_DYNCREATE(CVORN_Ctl, CObject)

namespace {

constexpr double kgf_cm_per_tf_m = 100000.0;
constexpr double kgf_per_tf = 1000.0;

// A value that rounds to zero prints without a sign: "-0.00" in a report
// reads as a real negative result.
CString format_value(double value, const char* format) {
    if (!format) format = "%10.2lf";
    CString text, negative_zero;
    text.Format(format, value);
    // Printing -0.0 with the caller's own format makes the test fit any precision: -0.004 gives
    // "-0.00", matches, and is printed again from 0.0.
    negative_zero.Format(format, -0.0);
    if (text == negative_zero) text.Format(format, 0.0);
    return text;
}

}  // namespace

void CVORN_Ctl::Serialize(CArchive&) {}

void CVORN_Ctl::profile_io(long) {}

long CVORN_Ctl::edit_ui(CVORN_DLGx*) { return 0; }

void CVORN_Ctl::copy(CVORN_Ctl*) {}

void CVORN_Ctl::get_description(CString& text) { text = GetRuntimeClass()->m_lpszClassName; }

CString CVORN_Ctl::convert_M(double moment, const char* format, int flag) const {
    CString text = format_value(moment / kgf_cm_per_tf_m, format);
    if (flag) text.Trim();
    return text;
}

CString CVORN_Ctl::convert_V(double shear, const char* format) const {
    return format_value(shear / kgf_per_tf, format);
}
