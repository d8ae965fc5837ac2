/*
 * Keeps the registered views and the two command scope hooks behind one lock, and maps texts to
 * the four view styles. The views are plain pointers not owned here, so whoever registers them has
 * to set a new list before deleting one.
 */
#include "KTUI_view.h"

#include <mutex>

#include "CKTUI_Manager.h"

namespace {

std::mutex g_lock;
std::vector<KTUI_View*> g_views;
std::function<void()> g_enter, g_leave;

}  // namespace

const std::vector<CString>& KTUI_view_styles() {
    static const std::vector<CString> styles = {"view.ISO", "view.XOY", "view.XOZ", "view.YOZ"};
    return styles;
}

CString KTUI_view_style_of(const char* text) {
    CString word = text ? text : "";
    word.Trim();
    // " View.xoy " is trimmed, loses its prefix and matches "view.XOY"; "xyz" becomes "ISO" first.
    if (word.GetLength() > 5 && word.Left(5).CompareNoCase("view.") == 0) word = word.Mid(5);
    if (word.CompareNoCase("XYZ") == 0) word = "ISO";
    for (const CString& style : KTUI_view_styles())
        if (style.Mid(5).CompareNoCase(word) == 0) return style;
    return CString();
}

std::vector<KTUI_View*> KTUI_get_views() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_views;
}

KTUI_View* KTUI_get_active_view() {
    const CObject* active = CKTUI_Manager::get()->get_active_view();
    std::lock_guard<std::mutex> lock(g_lock);
    for (KTUI_View* view : g_views)
        if (static_cast<const CObject*>(view) == active) return view;
    return nullptr;
}

void KTUI_set_views(std::vector<KTUI_View*> views) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_views = std::move(views);
}

void KTUI_set_command_scope(std::function<void()> enter, std::function<void()> leave) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_enter = std::move(enter);
    g_leave = std::move(leave);
}

void KTUI_command_scope(bool entering) {
    std::function<void()> fn;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        // The hook is picked at each call, so a set replaced between entering and leaving runs the
        // new leave. It is called unlocked and may use this file's functions.
        fn = entering ? g_enter : g_leave;
    }
    if (fn) fn();
}
