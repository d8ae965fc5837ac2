// What a design run changes, kept and given back (design_run_keep.h).
#include "design_run_keep.h"

#include "CKT_Beam_RC.h"
#include "CKT_Floor.h"
#include "CKT_Group_Column.h"
#include "CKT_Member_Line.h"
#include "CKT_Model.h"
#include "design_run_collect.h"

namespace {

// Makes an empty object of the live one's run-time class, not of T, so a derived member is kept in
// an object of its own class. The result may be null, which the constructor checks before copying.
template <class T>
std::unique_ptr<T> spare_of(T& live) {
    return std::unique_ptr<T>(static_cast<T*>(live.GetRuntimeClass()->CreateObject()));
}

}  // namespace

Design_Run_Keep::Design_Run_Keep(CKT_Model& building, Design_Run_Kind kind) {
    const bool columns = kind == Design_Run_Kind::columns;
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        if (!story) continue;
        std::vector<CKT_Member_Line*> members;
        if (columns) {
            collect_RC_braces_columns(story, members);
        } else {
            std::vector<CKT_Beam_RC*> beams;
            collect_below(story, beams);
            members.assign(beams.begin(), beams.end());
        }
        // Beams were copied into the same base-pointer list as columns and braces, so one loop
        // keeps either kind.
        for (CKT_Member_Line* m : members) {
            // The serial is stored beside the pointer because it can't be read from the record
            // once that is deleted.
            Spare<CKT_Member_Line> spare{m, m->get_serial(), spare_of(*m)};
            if (!spare.kept) continue;
            spare.kept->copy_design_state(*m);
            m_members.push_back(std::move(spare));
        }
        if (!columns) continue;
        if (CRecords<CKT_Group_Column*>* groups = story->get_Group_Columns())
            for (CKT_Group_Column* g : groups->get_list()) {
                if (!g) continue;
                Spare<CKT_Group_Column> spare{g, g->get_serial(), std::make_unique<CKT_Group_Column>()};
                spare.kept->copy_rebar_state(*g);
                m_groups.push_back(std::move(spare));
            }
    }
    m_drawings.reset(CKT_Drawing_Part::get().keep_drawings(building, columns));
}

// Defined here, where the kept types are complete; the header only declares them forward, and
// unique_ptr needs the full type to delete.
Design_Run_Keep::~Design_Run_Keep() = default;

void Design_Run_Keep::restore() {
    if (m_restored) return;
    m_restored = true;
    // The pointer is followed only when its serial still finds that same record, so a deleted one
    // is skipped without being touched.
    for (Spare<CKT_Member_Line>& s : m_members)
        if (CRecord::find_live(s.serial) == s.live) s.live->copy_design_state(*s.kept);
    for (Spare<CKT_Group_Column>& s : m_groups)
        if (CRecord::find_live(s.serial) == s.live) s.live->copy_rebar_state(*s.kept);
    // Drawings come last, when members and column groups already hold their kept state.
    if (m_drawings) m_drawings->restore();
}
