// The building's update pass with its box cache, the column stubs below
// column ends, and the stories' design defaults and name prefixes.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Joint.h"
#include "CKT_Update_Pass_Cache.h"
#include "CKT_JointCtl.h"
#include "CKT_Wall.h"
#include "CVORN_Support.h"
#include "CVORN_TALM_Globals.h"

namespace {

// The columns' clear heights of one story in one walk of its beams: each
// column's beams at its top (the story's beams resting on it, in list order,
// once each), as CKT_Column::inq_beams_connected(1, ...) finds them one
// column at a time.
void cal_story_net_lengths(CKT_Floor* story) {
    std::unordered_map<const CRecord*, std::vector<CKT_Beam*>> carried;
    for (CKT_Beam* beam : story->get_Beams().get_list())
        for (long end = 0; end < 2; ++end) {
            const CVORN_Support& support = beam->inq_support(0, end, 1);
            if (support.get_type() != CVORN_Support::TYPE_C || !support.get_member()) continue;
            std::vector<CKT_Beam*>& beams = carried[support.get_member()];
            if (beams.empty() || beams.back() != beam) beams.push_back(beam);
        }
    const std::vector<CKT_Beam*> none;
    for (CKT_Column* column : story->get_Columns().get_list()) {
        auto found = carried.find(column);
        column->cal_net_length(found == carried.end() ? none : found->second);
    }
}

}  // namespace

long CKT_Building::update() {
    // Joint clusters and column rectangles, looked up by many members, are
    // found once for the whole pass.
    const CKT_Update_Pass_Cache cache(this);
    const std::vector<CKT_Floor*>& stories = mo_Floors.get_list();
    for (CKT_Floor* story : stories)
        for (CKT_Wall* wall : story->get_Walls().get_list()) {
            MKT_RangeUVW box;
            box.set_empty();
            wall->inq_bounding_box(box);
            mo_BBox_Cache[wall] = box;
        }
    for (CKT_Floor* story : stories)
        for (CKT_Wall* wall : story->get_Walls().get_list()) wall->update();
    for (CKT_Floor* story : stories)
        for (CKT_Column* column : story->get_Columns().get_list()) column->update();
    for (CKT_Floor* story : stories)
        for (CKT_Beam* beam : story->get_Beams().get_list()) beam->update();
    for (CKT_Floor* story : stories) cal_story_net_lengths(story);
    for (CKT_Floor* story : stories)
        for (CKT_Brace* brace : story->get_Braces().get_list()) brace->update();
    return 1;
}

void CKT_Building::create_member_spine_curve() {
    for (CKT_Floor* story : mo_Floors.get_list()) {
        for (CKT_Beam* beam : story->get_Beams().get_list()) beam->create_member_spine_curve();
        for (CKT_Brace* brace : story->get_Braces().get_list()) brace->create_member_spine_curve();
        for (CKT_Column* column : story->get_Columns().get_list()) column->create_member_spine_curve();
    }
}

void CKT_Building::create_section_curve() {
    for (CKT_Frame_Section* section : mo_Frame_Sections.get_list()) section->create_section_curve();
}

int CKT_Building::inq_object_BBox(CRecord* r, MKT_RangeUVW& box) {
    if (!r) return 0;
    auto found = mo_BBox_Cache.find(r);
    if (found != mo_BBox_Cache.end()) {
        box = found->second;
        return 1;
    }
    MKT_RangeUVW own;
    own.set_empty();
    const int done = r->inq_bounding_box(own);
    mo_BBox_Cache[r] = own;
    box = own;
    return done;
}

void CKT_Building::model_create_column_IEnd(std::vector<CKT_Column*>& out) {
    // The stories' lists as they stand: the stubs made here are not looked at.
    std::vector<std::vector<CKT_Column*>> columns;
    for (CKT_Floor* story : mo_Floors.get_list()) columns.push_back(story->get_Columns().get_list());
    for (const std::vector<CKT_Column*>& list : columns)
        for (CKT_Column* column : list) {
            CKT_Joint* j = column->get_end(0);
            if (!j || j->get_column_down()) continue;
            double depth = -1.0;
            CKT_Floor* owner = nullptr;
            for (long side = 0; side < 2; ++side) {
                std::vector<CKT_Beam*> beams;
                j->get_beams_IJ1(side, beams);
                for (CKT_Beam* beam : beams) {
                    if (CKT_Frame_Section* section = beam->get_pFrame_Section())
                        depth = std::max(depth, section->get_Depth());
                    owner = static_cast<CKT_Floor*>(beam->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
                }
            }
            if (depth < 0.0 || !owner) continue;
            MKT_Vector3d p = j->get_point();
            p.z -= depth;
            CKT_Joint* i = joint_search(p, CKT_JointCtl::md_Tol_Coincidence, 0);
            if (!i) {
                CString name;
                name.Format("%s-1", j->get_name().GetString());
                i = joint_create(name, p);
                if (!i) continue;
            }
            auto* stub = dynamic_cast<CKT_Column*>(column->duplicate());
            if (!stub) continue;
            CString name;
            name.Format("%s.1", column->get_name().GetString());
            stub->set_name(name);
            stub->set_pFrame_Section(column->get_pFrame_Section());
            stub->set_rotate_degree(column->get_rotate_degree());
            if (!owner->add_record(stub)) {
                delete stub;
                continue;
            }
            stub->setup_joints(i, j);
            out.push_back(stub);
        }
}

int CKT_Floor::is_bottom_floor() {
    auto* building = static_cast<CKT_Building*>(get_ancestor(RUNTIME_CLASS(CKT_Building)));
    if (!building) return 0;
    std::vector<CKT_Floor*> stories;
    building->get_FloorVector_No_Dummy_Base(stories);
    if (stories.empty()) return 0;
    CKT_Floor* lowest = stories.back();
    if (lowest == this) return 1;
    return stories.size() >= 2 && stories[stories.size() - 2] == this && lowest->is_empty() ? 1 : 0;
}

void CKT_Building::init_floor_design_parameters() {
    CVORN_TALM_Globals* globals = CVORN_TALM_Globals::get();
    const std::vector<CKT_Floor*>& stories = mo_Floors.get_list();
    for (size_t i = 0; i < stories.size(); ++i) {
        CKT_Floor* story = stories[i];
        const int bottom = story->is_bottom_floor();
        *story->get_mpParameter_RC_Column() = globals->get_Parameter_RC_Column();
        *story->get_mpParameter_RC_Girder() = globals->get_Parameter_RC_Girder(bottom);
        *story->get_mpParameter_RC_Beam() = globals->get_Parameter_RC_Beam(bottom);
        const long id = static_cast<long>(i);
        story->floorgroup_set_id(RUNTIME_CLASS(CKT_Beam), id, id);
        story->floorgroup_set_id(RUNTIME_CLASS(CKT_Column), id, id);
    }
    init_floors_prefix_beam();
    init_floors_prefix_column();
}

int CKT_Building::init_floors_material_properties() {
    int all = 1;
    for (CKT_Floor* story : mo_Floors.get_list())
        if (!story->is_dummy_base() && !story->init_material_properties()) all = 0;
    return all;
}

// The drawing controllers keep no prefix option yet: their first mode (the
// story name cut before its 'F') is the one in use.
void CKT_Building::init_floors_prefix_beam() {
    for (CKT_Floor* story : mo_Floors.get_list()) story->cal_prefix_beam(0);
}

void CKT_Building::init_floors_prefix_column() {
    for (CKT_Floor* story : mo_Floors.get_list()) story->cal_prefix_column(0);
}
