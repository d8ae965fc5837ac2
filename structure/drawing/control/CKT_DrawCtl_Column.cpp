#include "CKT_DrawCtl_Column.h"

#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Floor.h"
#include "text_rows_parallel.h"

IMPLEMENT_SERIAL(CKT_DrawCtl_Column, CKT_DrawCtl, 0)

namespace {

// Stories under which their columns' links are let go on the calling thread
// alone.
constexpr size_t kFewStories = 8;

}  // namespace

CKT_DrawCtl_Column::CKT_DrawCtl_Column() {
    set_name("柱配筋圖");
    mo_Unit.add_unit("cm", 1.0, "%.2lf");
    mo_Unit.add_unit("mm", 0.1, "%.2lf");
    mo_Unit.set_current(0);
    mo_FloorGroup_Formats[FORMAT_RANGE] = "%s~%s";
    mo_FloorGroup_Formats[FORMAT_TOP] = "ABOVE EL%.0lf";
    mo_FloorGroup_Formats[FORMAT_TO] = "EL %.0lf~EL %.0lf";
    mo_FloorGroup_Formats[FORMAT_BOTTOM] = "BELOW EL%.0lf";
}

CString CKT_DrawCtl_Column::get_FloorGroup_Format(int i) const {
    return i >= 0 && i < FORMAT_COUNT ? mo_FloorGroup_Formats[i] : CString();
}

void CKT_DrawCtl_Column::set_FloorGroup_Format(int i, const char* format) {
    if (i >= 0 && i < FORMAT_COUNT) mo_FloorGroup_Formats[i] = format;
}

long CKT_DrawCtl_Column::update() { return update_sheets(RUNTIME_CLASS(CKT_DrawSheet_Column)); }

void CKT_DrawCtl_Column::get_DrawColumns(std::vector<CKT_DrawColumns*>& out) const {
    out.clear();
    get_drawings(out);
}

CKT_DrawCtl_Column::~CKT_DrawCtl_Column() { CKT_DrawCtl_Column::empty(); }

void CKT_DrawCtl_Column::empty() {
    // A drawing that goes clears the links of the members it finds; a link
    // read from a file may point to a drawing that finds none.
    clear_plot_links();
    CKT_DrawCtl::empty();
}

void CKT_DrawCtl_Column::clear_plot_links() {
    CKT_Building* building = get_building();
    if (!building) return;
    std::vector<CKT_Floor*> stories;
    building->get_FloorVector_No_Dummy_Base(stories);
    // A member's link is its own: the stories let theirs go side by side.
    vorn::read_rows_in_parts(stories.size(), kFewStories, [&](size_t from, size_t to) {
        auto let_go = [](const auto& members, auto holds_plot) {
            for (const auto& member : members)
                if (holds_plot(member)) member->set_plot(nullptr);
        };
        for (size_t s = from; s < to; ++s) {
            let_go(stories[s]->get_Columns().get_list(),
                   [](CKT_Column* column) { return dynamic_cast<CKT_Column_RC*>(column) != nullptr; });
            let_go(stories[s]->get_Braces().get_list(), [](CKT_Brace*) { return true; });
        }
    });
}

void CKT_DrawCtl_Column::relate_plot_2_member() {
    clear_plot_links();
    std::vector<CKT_DrawColumns*> drawings;
    get_DrawColumns(drawings);
    for (CKT_DrawColumns* drawing : drawings) {
        std::vector<CKT_Member_Line*> members;
        drawing->get_members(members);
        for (CKT_Member_Line* m : members) m->set_plot(drawing);
    }
}
