/*
 * Builds small building models for tests. The chained calls only note stories, a base and group
 * ids; build() then creates the floors from those notes, top story first, and sets the groups once
 * all floors exist. It reads the notes without changing them, so one builder can make several
 * separate buildings. The functions at the end add named sections and joints to a finished
 * building.
 */
#include "model_builder.h"

#include <stdexcept>

#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"
#include "floor_groups.h"

namespace vorn_test {

// Stories are noted from the top down, because build() gives the first one the highest elevation.
model_builder& model_builder::story(const std::string& name, double height) {
    m_stories.push_back({name, height});
    return *this;
}

model_builder& model_builder::dummy_base() {
    m_dummy_base = true;
    return *this;
}

model_builder& model_builder::floor_group_ids(const CRuntimeClass* member_class, const std::vector<long>& ids) {
    m_ids.push_back({member_class, ids});
    return *this;
}

std::unique_ptr<CKT_Building> model_builder::build() const {
    auto building = std::make_unique<CKT_Building>();
    double elevation = 0.0;
    // The sum of the heights is the top story's elevation, and each story then lowers it by its
    // own height. Heights 400 and 350 give 750 for the first story and 350 for the second.
    for (const Story& s : m_stories) elevation += s.height;
    for (const Story& s : m_stories) {
        auto* story = new CKT_Floor;
        story->set_name(s.name.c_str());
        story->set_Height(s.height);
        story->set_mdElevation(elevation);
        elevation -= s.height;
        // A refused story still belongs to this function, so it is deleted before the throw. The
        // building itself is freed by its unique_ptr.
        if (!building->add_record(story)) {
            delete story;
            throw std::runtime_error("model_builder: story refused: " + s.name);
        }
    }
    if (m_dummy_base) {
        auto* base = new CKT_Floor;
        base->set_name(CKT_Floor::DUMMY_BASE);
        building->add_record(base);
    }
    for (const Ids& ids : m_ids) {
        // The loop below takes id i for floor i, so a list of another length is rejected before
        // any id of it is set. The dummy base gets no id and is not counted.
        if (ids.ids.size() != m_stories.size()) throw std::invalid_argument("model_builder: one id per story");
        for (size_t i = 0; i < ids.ids.size(); ++i)
            building->get_floor(static_cast<long>(i))->floorgroup_set_id(ids.member_class, ids.ids[i], ids.ids[i]);
        // Called once all ids of the class are set, so the groups are formed from the complete
        // list.
        floorgroup_update(*building, ids.member_class);
    }
    return building;
}

}  // namespace vorn_test

// ---- members of the group tests ------------------------------------------------

namespace vorn_test {

// The caller gets a plain pointer to the same section that was put in the building's list, to use
// for members or checks. The name is set before the section is added.
CKT_Frame_Section_Rectangle* add_frame_section_rect(CKT_Building& building, const char* name, double width,
                                                    double depth) {
    auto* section = new CKT_Frame_Section_Rectangle(width, depth);
    section->set_name(name);
    building.get_Frame_Sections().add_record(section);
    return section;
}

CKT_Frame_Section_Circle* add_frame_section_circle(CKT_Building& building, const char* name, double diameter) {
    // The section is built from the radius, so a diameter of 50 is passed on as 25.
    auto* section = new CKT_Frame_Section_Circle(diameter / 2.0);
    section->set_name(name);
    building.get_Frame_Sections().add_record(section);
    return section;
}

CKT_Joint* add_joint_at(CKT_Building& building, const char* name, const MKT_Vector3d& p) {
    auto* joint = new CKT_Joint(p);
    joint->set_name(name);
    building.get_JPoints().add_record(joint);
    return joint;
}

}  // namespace vorn_test
