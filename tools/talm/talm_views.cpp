#include "talm_views.h"

#include "CKT_Structure_DisplayOption.h"
#include "KTUI_views.h"

namespace talm {

headless_view::headless_view(const char* style) : mp_Options(std::make_unique<CKT_Structure_DisplayOption>()) {
    if (!set_view_style(style)) set_view_style("view.ISO");
}

headless_view::~headless_view() = default;

bool headless_view::set_view_style(const char* style) {
    const CString name = KTUI_view_style_of(style);
    if (name.IsEmpty()) return false;
    // Loaded into a fresh set, as a desktop view loads its own, then taken
    // into the view's: the view's set keeps its address.
    CKT_Structure_DisplayOption fresh;
    fresh.profile_io(name, 0);
    // The plan view's camera looks from above.
    fresh.mb_Plan = name == "view.XOY" ? 1 : 0;
    mp_Options->copy(&fresh);
    mo_Style = name;
    return true;
}

CVORN_DisplayOption* headless_view::get_display_option() const { return mp_Options.get(); }

headless_views::headless_views() {
    std::vector<KTUI_View*> views;
    for (const CString& style : KTUI_view_styles()) {
        mo_Views.push_back(std::make_unique<headless_view>(style));
        views.push_back(mo_Views.back().get());
    }
    KTUI_install_views(views, views.front());
}

headless_views::~headless_views() { KTUI_install_views({}, nullptr); }

}  // namespace talm
