#pragma once
// Builds buildings in code for tests: stories by name and height from the
// top story down, an optional "Dummy-Base" below them, floor-group ids.
//
//   auto building = vorn_test::model_builder()
//                       .story("3F", 320).story("2F", 300).story("1F", 400)
//                       .dummy_base()
//                       .floor_group_ids(RUNTIME_CLASS(CKT_Beam), {1, 1, 2})
//                       .build();
//
// Elevations are the tops of the stories: the lowest story's is its height,
// each story above adds its own height. The dummy base stands at 0 with
// height 0. The building is made with the application profile, so a test
// points VORN_TALM_PROFILE to a file of its own first.
#include <memory>
#include <string>
#include <vector>

#include "CKT_Building.h"

namespace vorn_test {

class model_builder {
public:
    // Appends a story below the ones given so far.
    model_builder& story(const std::string& name, double height);
    model_builder& dummy_base();
    // The floor-group ids of the stories (top down, without the dummy base)
    // for the beam or the column class: story i gets the id (ids[i], ids[i]).
    // The building's floor groups of that class are rebuilt from them.
    model_builder& floor_group_ids(const CRuntimeClass* member_class, const std::vector<long>& ids);

    std::unique_ptr<CKT_Building> build() const;

private:
    struct Story {
        std::string name;
        double height;
    };
    struct Ids {
        const CRuntimeClass* member_class;
        std::vector<long> ids;
    };
    std::vector<Story> m_stories;
    bool m_dummy_base = false;
    std::vector<Ids> m_ids;
};

}  // namespace vorn_test

// ---- members of the group tests ---------------------------------------------
// Frame sections, joints and line members added to a building made by
// model_builder. The building owns each record made.

class CKT_Frame_Section_Circle;
class CKT_Frame_Section_Rectangle;

namespace vorn_test {

// A rectangular section b x h (cm) in the building's "Frame Sections".
CKT_Frame_Section_Rectangle* add_frame_section_rect(CKT_Building& building, const char* name, double width,
                                                    double depth);
// A circular section of diameter d (cm) in the building's "Frame Sections".
CKT_Frame_Section_Circle* add_frame_section_circle(CKT_Building& building, const char* name, double diameter);
// A joint of the building at p.
CKT_Joint* add_joint_at(CKT_Building& building, const char* name, const MKT_Vector3d& p);

// A line member of class T (a column, beam or brace kind) in the story,
// from joint i to joint j with that section; its c-c length is computed.
template <class T>
T* add_line_member(CKT_Floor& story, const char* name, CKT_Joint* i, CKT_Joint* j, CKT_Frame_Section* section) {
    auto* member = new T;
    member->set_name(name);
    member->set_endi(i);
    member->set_endj(j);
    member->set_pFrame_Section(section);
    if (!story.add_record(member)) {
        delete member;
        return nullptr;
    }
    member->CKT_Member_Line::update();
    return member;
}

}  // namespace vorn_test
