#pragma once
// A small building for the column and joint tests: stories 3F (300), 2F
// (320) and 1F (400) from the top down, so the floor levels are z = 400 (top
// of 1F), 720 (2F) and 1020 (3F). Helpers add joints, sections, columns and
// beams the way the analysis-model import does: joints to the building,
// members to their story, joints attached, c-c length updated.
#include <memory>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Ellipse.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"

namespace m3_test {

class ColumnModel {
public:
    ColumnModel();

    CKT_Joint* joint(const char* name, double x, double y, double z);
    CKT_Frame_Section_Rectangle* rectangle(const char* name, double width, double depth);
    CKT_Frame_Section_Circle* circle(const char* name, double radius);
    CKT_Frame_Section_Ellipse* ellipse(const char* name, double width, double depth);
    // A column from joint i (bottom) to joint j (top) in the story.
    CKT_Column_RC* column(CKT_Floor* story, const char* name, CKT_Joint* i, CKT_Joint* j,
                          CKT_Frame_Section* section);
    // A beam from joint i to joint j in the story, registered at both joints
    // and given its spine curve.
    CKT_Beam_RC* beam(CKT_Floor* story, const char* name, CKT_Joint* i, CKT_Joint* j, CKT_Frame_Section* section);
    // Records that the column carries the beam at that beam end (0 I, 1 J)
    // from below (the column's top) or from above (its bottom).
    static void support(CKT_Beam* beam, long beam_end, CKT_Column* column, int from_below);

    std::unique_ptr<CKT_Building> building;
    CKT_Floor* f3 = nullptr;
    CKT_Floor* f2 = nullptr;
    CKT_Floor* f1 = nullptr;
};

}  // namespace m3_test
