/*
 * Moves the column check's settings to or from the profile and hands out text and plot outputs for
 * listed columns. Both requests look the column up in output.mo_Columns, so that list must be
 * filled first and keep its order while texts are in use. Texts are sized once, at the first
 * request, while each plot request makes a new container.
 */
#include "CVORN_Ctl_ColumnCheck.h"

#include <algorithm>

#include "CRecords.h"
#include "KTUI_profile.h"
#include "profile_field.h"

IMPLEMENT_DYNCREATE(CVORN_Ctl_ColumnCheck, CVORN_Ctl)

namespace {

const char* const section = "CVORN_Ctl_ColumnCheck";

void profile_long(long save, const char* key, const char* def, int32_t& field) {
    vorn_settings::profile_int(section, save, key, def, field);
}

void profile_double(long save, const char* key, const char* def, double& field) {
    // The format keeps six decimals: 0.0001 becomes 0.000100.
    vorn_settings::profile_double(section, save, key, def, "%.6lf", field);
}

}  // namespace

void CVORN_Ctl_ColumnCheck::profile_io(long save) {
    profile_long(save, "ml_NP_PM_Curve", "120", ml_NP_PM_Curve);
    profile_long(save, "output.mb_Text", "0", output.mb_Text);
    profile_long(save, "output.mb_Plot", "0", output.mb_Plot);
    profile_double(save, "output.md_Plot_Scale_Mx", "0.0001", output.md_Plot_Scale_Mx);
    profile_double(save, "output.md_Plot_Scale_My", "0.0001", output.md_Plot_Scale_My);
    profile_double(save, "output.md_Plot_Scale_P", "0.002", output.md_Plot_Scale_P);
}

void CVORN_Ctl_ColumnCheck::copy(CVORN_Ctl* from) {
    CVORN_Ctl::copy(from);
    auto* other = dynamic_cast<CVORN_Ctl_ColumnCheck*>(from);
    if (!other || other == this) return;
    // This replaces the text list too, so pointers from inq_output_text must not be kept across a
    // copy.
    output = other->output;
}

long CVORN_Ctl_ColumnCheck::column_position(const CRecord* column) const {
    // A column listed twice is found at its first place.
    auto it = std::find(output.mo_Columns.begin(), output.mo_Columns.end(), column);
    return it == output.mo_Columns.end() ? -1 : static_cast<long>(it - output.mo_Columns.begin());
}

CString* CVORN_Ctl_ColumnCheck::inq_output_text(CRecord* column) {
    if (!output.mb_Text) return nullptr;
    const long i = column_position(column);
    if (i < 0) return nullptr;
    // Clearing mo_Texts ends the pointers returned earlier and lets the next call size the list
    // afresh.
    if (output.mo_Texts.empty()) output.mo_Texts.resize(output.mo_Columns.size());
    // A column listed after the texts were sized has no slot; growing the
    // list now would move the texts handed out before.
    if (static_cast<size_t>(i) >= output.mo_Texts.size()) return nullptr;
    return &output.mo_Texts[static_cast<size_t>(i)];
}

CRecords<CRecord*>* CVORN_Ctl_ColumnCheck::inq_output_plot(CRecord* column) {
    if (!output.mb_Plot || column_position(column) < 0) return nullptr;
    auto* plot = new CRecords<CRecord*>;
    output.mo_Plots.push_back(plot);
    return plot;
}
