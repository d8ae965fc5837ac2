#include "CVORN_HighlightCtl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "CVORN_DLGx.h"
#include "KTUI_profile.h"

namespace {

constexpr const char* kSection = "CVORN_HighlightCtl";
// Line patterns the grid offers, by their index: solid, dashed, dotted.
const std::vector<CString>& pattern_names() {
    static const std::vector<CString> names{"solid", "dash", "dot"};
    return names;
}

float unit(double v) { return static_cast<float>(std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0); }

// Reads three colour components 0 .. 1; what cannot be read keeps rgb.
void read_color(const char* section, const char* key, float* rgb) {
    double c[3] = {rgb[0], rgb[1], rgb[2]};
    if (ini_readPt(section, key, c, 3) != 3) return;
    for (int i = 0; i < 3; ++i) rgb[i] = unit(c[i]);
}

}  // namespace

CVORN_HighlightCtl* CVORN_HighlightCtl::get() {
    static CVORN_HighlightCtl* ctl = new CVORN_HighlightCtl;
    return ctl;
}

CVORN_HighlightCtl::CVORN_HighlightCtl() {
    // The orange of the views' selection, three pixels wide: apart from
    // every member colour of the drawing control.
    CTALM_Entity_Attribute lit;
    lit.mf_Red = 1.0f;
    lit.mf_Green = 0.5f;
    lit.mf_Blue = 0.0f;
    lit.mu_LineWidth = 3;
    float rgb[3] = {lit.mf_Red, lit.mf_Green, lit.mf_Blue};
    read_color(kSection, "color", rgb);
    lit.mf_Red = rgb[0];
    lit.mf_Green = rgb[1];
    lit.mf_Blue = rgb[2];
    read_color(kSection, "drawing.color", mf_Drawing);
    mo_Entities.push_back(lit);
}

const CTALM_Entity_Attribute& CVORN_HighlightCtl::get_entity_attribute(long i) const {
    if (i < 0 || i >= static_cast<long>(mo_Entities.size())) i = 0;
    return mo_Entities[static_cast<size_t>(i)];
}

// ---- a command's highlight attribute ----------------------------------------------------

CVORN_Highlight_Attribute::CVORN_Highlight_Attribute()
    : mo_Attribute(CVORN_HighlightCtl::get()->get_entity_attribute(0)) {
    mu_Width = mo_Attribute.mu_LineWidth;
    ml_Pattern = mo_Attribute.mu_LinePattern;
}

void CVORN_Highlight_Attribute::profile_io(const char* section, long io) {
    if (io == 0) {
        float rgb[3] = {mo_Attribute.mf_Red, mo_Attribute.mf_Green, mo_Attribute.mf_Blue};
        read_color(section, "highlight.color", rgb);
        mo_Attribute.mf_Red = rgb[0];
        mo_Attribute.mf_Green = rgb[1];
        mo_Attribute.mf_Blue = rgb[2];
        long width = mo_Attribute.mu_LineWidth, pattern = mo_Attribute.mu_LinePattern;
        ini_read(section, "highlight.width", std::to_string(width).c_str(), nullptr, "%ld", &width);
        ini_read(section, "highlight.pattern", std::to_string(pattern).c_str(), nullptr, "%ld", &pattern);
        mo_Attribute.mu_LineWidth = static_cast<BYTE>(std::clamp(width, 1L, 10L));
        mo_Attribute.mu_LinePattern =
            static_cast<BYTE>(std::clamp(pattern, 0L, static_cast<long>(pattern_names().size()) - 1));
        mu_Width = mo_Attribute.mu_LineWidth;
        ml_Pattern = mo_Attribute.mu_LinePattern;
        return;
    }
    const double rgb[3] = {mo_Attribute.mf_Red, mo_Attribute.mf_Green, mo_Attribute.mf_Blue};
    ini_writePt(section, "highlight.color", rgb, 3, "%.3lf");
    ini_write(section, "highlight.width", nullptr, "%ld", static_cast<long>(mo_Attribute.mu_LineWidth));
    ini_write(section, "highlight.pattern", nullptr, "%ld", static_cast<long>(mo_Attribute.mu_LinePattern));
}

void CVORN_Highlight_Attribute::edit_ui_simple(CVORN_DLGx& dlg) {
    mu_Width = mo_Attribute.mu_LineWidth;
    ml_Pattern = mo_Attribute.mu_LinePattern;
    mf_Color[0] = mo_Attribute.mf_Red;
    mf_Color[1] = mo_Attribute.mf_Green;
    mf_Color[2] = mo_Attribute.mf_Blue;
    ml_Id_Color = dlg.dlg_item_colorbox("顏色", mf_Color, 1);
    ml_Id_Width = dlg.dlg_item_byte("線寬", mu_Width, 1, 10, 1);
    ml_Id_Pattern = dlg.dlg_item_combo("線型", pattern_names(), ml_Pattern, 1);
}

int CVORN_Highlight_Attribute::on_grid_notify(const CVORN_DLGx& dlg, unsigned long long code, long long item) {
    if (code != 3 && code != 22) return 0;
    const long id = dlg.dlg_getItemID(item);
    if (id < 0 || (id != ml_Id_Color && id != ml_Id_Width && id != ml_Id_Pattern)) return 0;
    mo_Attribute.mf_Red = unit(mf_Color[0]);
    mo_Attribute.mf_Green = unit(mf_Color[1]);
    mo_Attribute.mf_Blue = unit(mf_Color[2]);
    mo_Attribute.mu_LineWidth = static_cast<BYTE>(std::clamp<int>(mu_Width, 1, 10));
    mo_Attribute.mu_LinePattern =
        static_cast<BYTE>(std::clamp(ml_Pattern, 0L, static_cast<long>(pattern_names().size()) - 1));
    return 1;
}
