#include "CKT_DrawColumns.h"

#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_DrawCtl.h"
#include "CKT_Floor.h"
#include "CKT_Group.h"

IMPLEMENT_SERIAL(CKT_DrawColumns, CKT_Structure, 0)

namespace {

// A member must not keep a link to a drawing that is gone.
void unlink_members(const CKT_DrawColumns& drawing) {
    std::vector<CKT_Member_Line*> members;
    drawing.get_members(members);
    for (CKT_Member_Line* m : members) m->set_plot(nullptr);
}

}  // namespace

CKT_DrawColumns::~CKT_DrawColumns() { unlink_members(*this); }

long CKT_DrawColumns::record_notify(const char* what, void* p, void* q, CVORN_MenuItem* item) {
    CKT_Structure::record_notify(what, p, q, item);
    if (what && CString(what).CompareNoCase("System_PreDestory") == 0) unlink_members(*this);
    return 0;
}

long CKT_DrawColumns::get_members(std::vector<CKT_Member_Line*>& out) const {
    out.clear();
    auto* building = static_cast<CKT_Building*>(get_ancestor(RUNTIME_CLASS(CKT_Building)));
    if (!CKT_DrawCtl::is_story_of(building, mp_Floor_Start)) return 0;
    CRecord* record = mp_Floor_Start;
    for (long i = 0; i < ml_Floor_Count && record; ++i, record = record->get_next()) {
        auto* story = dynamic_cast<CKT_Floor*>(record);
        if (!story) continue;
        CKT_Member_Line* member = story->get_column(get_name());
        if (!member) member = story->get_brace(get_name());
        if (!member) continue;
        if (CKT_Group* group = member->get_mpGroup()) {
            std::vector<CKT_Member*> items;
            group->get_Items_Forward(items);
            for (CKT_Member* item : items)
                if (auto* line = dynamic_cast<CKT_Member_Line*>(item)) out.push_back(line);
        } else {
            out.push_back(member);
        }
    }
    return static_cast<long>(out.size());
}

CKT_DrawColumns& CKT_DrawColumns::operator=(const CKT_DrawColumns& other) {
    if (this == &other) return *this;
    CKT_Structure::operator=(other);
    mi_Col = other.mi_Col;
    mi_Row = other.mi_Row;
    ml_Floor_Count = other.ml_Floor_Count;
    mp_Floor_Start = other.mp_Floor_Start;
    return *this;
}

// The bars of a drawing come with the column drawing work: until then a
// drawing has none.
void CKT_DrawColumns::get_rebar_MS(std::vector<long>& main, std::vector<long>& ties) {
    main.clear();
    ties.clear();
}
