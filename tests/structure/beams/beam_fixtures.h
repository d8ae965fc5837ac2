#pragma once
// A small building for the beam tests: stories 3F (320), 2F (320) and 1F
// (400) over a dummy base, so the top of 1F is at 400, of 2F at 720 and of
// 3F at 1040. Members go on a story by plan coordinates; joints at the same
// point are shared.
#include <memory>
#include <string>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Beam_Section_Rebar_Core.h"
#include "CKT_Beam_ST.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CKT_Wall.h"
#include "CVORN_Error.h"
#include "CVORN_Stirrup.h"
#include "model_builder.h"

namespace beam_test {

struct Model {
    Model();
    CKT_Floor& story(const char* name) { return *building->get_floor(name); }
    double top(const char* story_name) { return story(story_name).get_mdElevation(); }
    double bottom(const char* story_name);
    // The joint at the point, made when there is none.
    CKT_Joint* joint(double x, double y, double z);
    CKT_Frame_Section_Rectangle* rect(double b, double h);
    // A column of the story standing at (x, y), rotated by degrees.
    CKT_Column_RC* column(const char* story_name, double x, double y, double b, double h, double degrees = 0.0);
    // A beam of the story at its top from (x1, y1) to (x2, y2).
    template <class T = CKT_Beam_RC>
    T* beam(const char* story_name, const char* name, double x1, double y1, double x2, double y2, double b = 40,
            double h = 70) {
        const double z = top(story_name);
        // The section, then the far end's joint, then the near end's, one
        // after the other (the order the golden files' numbers were made in),
        // not as arguments of one call, whose order is the compiler's.
        CKT_Frame_Section_Rectangle* section = rect(b, h);
        CKT_Joint* far_end = joint(x2, y2, z);
        CKT_Joint* near_end = joint(x1, y1, z);
        T* member = vorn_test::add_line_member<T>(story(story_name), name, near_end, far_end, section);
        CKT_Joint* i = member->get_endi();
        CKT_Joint* j = member->get_endj();
        member->setup_joints(i, j);
        member->create_member_spine_curve();
        return member;
    }
    // A wall of the story along (x1, y1) - (x2, y2), t thick.
    CKT_Wall* wall(const char* story_name, const char* name, double x1, double y1, double x2, double y2, double t);
    // Completes every beam; the problem lines are kept.
    void complete();
    // Material "C280" of the building (fc' 280, fy 4200, fys 2800), made on
    // first use.
    CKT_Material* c280();
    // Story 2F's girder B1 (40 × 60, of c280()) between the tops of columns
    // 50 × 50 at x 0 and 600; not completed yet.
    CKT_Beam_RC* girder_2f();
    // Frame line F1 of the building along x from the origin, 1000 long.
    CKT_Frame* frame_f1();

    std::unique_ptr<CKT_Building> building;
    std::vector<CString> problems;
    int joints = 0;
    int sections = 0;
};

// Gives a section core #7 top and bottom bars (top and bottom counts) and
// #4 stirrups at 15 cm.
inline void give_bars(CKT_Beam_Section_Rebar_Core& core, long top, long bottom) {
    core.mo_Group[0].ml_Size = CKT_Parameter_RC::BAR_7;
    core.mo_Group[0].set_count(top);
    core.mo_Group[1].ml_Size = CKT_Parameter_RC::BAR_7;
    core.mo_Group[1].set_count(bottom);
    core.mo_Stirrup = CVORN_Stirrup(1, CKT_Parameter_RC::BAR_4, 15.0);
}

}  // namespace beam_test
