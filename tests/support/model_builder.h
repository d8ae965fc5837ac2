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
