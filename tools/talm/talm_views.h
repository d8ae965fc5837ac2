#pragma once
// talm's four model views without windows: one a style ("view.ISO",
// "view.XOY", "view.XOZ", "view.YOZ", in that order), each with its display
// options loaded from the profile section of its style as the desktop's
// views load theirs; the first is active. Commands reach them through the
// UI manager as they reach the desktop's windows.
#include <vector>

#include "KTUI_view.h"
#include "std_unique_ptr.h"

class CKT_Structure_DisplayOption;

namespace talm {

class headless_view : public KTUI_View {
public:
    // Takes the style at once; an unknown one leaves the view on the iso view.
    explicit headless_view(const char* style);
    ~headless_view() override;

    CString get_view_style() const override { return mo_Style; }
    bool set_view_style(const char* style) override;
    CVORN_DisplayOption* get_display_option() const override;

private:
    CString mo_Style;
    std::unique_ptr<CKT_Structure_DisplayOption> mp_Options;
};

// The four views, installed with the UI manager (the first active) while
// the object lives.
class headless_views {
public:
    headless_views();
    ~headless_views();
    headless_views(const headless_views&) = delete;
    headless_views& operator=(const headless_views&) = delete;

    const std::vector<std::unique_ptr<headless_view>>& views() const { return mo_Views; }

private:
    std::vector<std::unique_ptr<headless_view>> mo_Views;
};

}  // namespace talm
