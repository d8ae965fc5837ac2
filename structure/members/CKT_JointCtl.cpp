/*
 * Resolves a member to 3-D points in two lookups: its kind picks the table that gives its point
 * names, and each name then gives x and y, while z comes from the story levels.
 */
#include "CKT_JointCtl.h"

#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Wall.h"

double CKT_JointCtl::md_Tol_Coincidence = 0.3;

void CKT_JointCtl::cal_connectivity(CRecord* member, std::vector<CString>& names, std::vector<MKT_Vector3d>& points) {
    points.clear();
    if (!member) return;
    double z_story = 0.0, z_next = 0.0;
    // Without a story ancestor both levels stay 0, and the points are still produced, at z 0.
    if (auto* story = static_cast<CKT_Floor*>(member->get_ancestor(RUNTIME_CLASS(CKT_Floor)))) {
        z_story = story->get_mdElevation();
        if (auto* next = dynamic_cast<CKT_Floor*>(story->get_next())) z_next = next->get_mdElevation();
    }
    std::map<CString, std::vector<CString>>* table = nullptr;
    size_t lowered = 0;  // leading points at the next story's level
    if (member->IsKindOf(RUNTIME_CLASS(CKT_Beam))) {
        table = &mo_Beams;
    } else if (member->IsKindOf(RUNTIME_CLASS(CKT_Brace))) {
        table = &mo_Braces;
    } else if (member->IsKindOf(RUNTIME_CLASS(CKT_Column))) {
        table = &mo_Columns;
        lowered = 1;
    } else if (member->IsKindOf(RUNTIME_CLASS(CKT_Wall))) {
        table = &mo_Walls;
        lowered = 2;
    }
    if (!table) return;
    names = (*table)[member->get_name()];
    for (size_t k = 0; k < names.size(); ++k) {
        const MKT_Vector3d& p = mo_Points[names[k]];
        // With the story at 300 and the next at 600, a four-point wall gets z 600, 600, 300, 300,
        // and a beam gets 300 throughout.
        points.emplace_back(p.x, p.y, k < lowered ? z_next : z_story);
    }
}
