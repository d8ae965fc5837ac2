/*
 * Builds in code the steel building that the take-off is tested on, and points the profile at the
 * example steel tables. The constructor makes the stories first, then the material and the
 * sections, then the joints and members, since a member needs its floor, section and joints to
 * exist. use_example_tables writes two profile entries; read_example_tables does the same and then
 * reads the tables.
 */
#include "take_off_fixture.h"

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_ST.h"
#include "CKT_Brace_ST.h"
#include "CKT_Column_ST.h"
#include "CKT_Frame_Section_BoxTube.h"
#include "CKT_Frame_Section_I_Wide_Flange.h"
#include "CKT_Material.h"
#include "CKT_Steel_Table.h"
#include "KTUI_profile.h"
#include "model_builder.h"
#include "test_path.h"

namespace take_off_fixture {

namespace {

CKT_Frame_Section* add_section(CKT_Building& b, CKT_Frame_Section* s, const char* name, CKT_Material* m) {
    s->set_name(name);
    s->set_pMaterial(m);
    b.get_Frame_Sections().add_record(s);
    return s;
}

}  // namespace

Building::Building() {
    building = vorn_test::model_builder().story("3F", 320).story("2F", 320).dummy_base().build();
    CKT_Building& b = *building;
    auto* ss400 = new CKT_Material;
    ss400->set_name("SS400");
    b.get_Materials().add_record(ss400);
    CKT_Frame_Section* rh300 = add_section(b, new CKT_Frame_Section, "RH300X150X6.5X9", ss400);
    CKT_Frame_Section* rh250 = add_section(b, new CKT_Frame_Section, "RH250X125X6X9", ss400);
    // Model sizes are in cm, the names in mm: 15 and 0.6 here are the 150 and 6 of the name.
    CKT_Frame_Section* tube = add_section(b, new CKT_Frame_Section_BoxTube(15, 15, 0.6, 0.6), "TUBE150X150X6", ss400);
    CKT_Frame_Section* i250 =
        add_section(b, new CKT_Frame_Section_I_Wide_Flange(25, 12.5, 0.9, 0.6), "I250X125X6X9", ss400);
    CKT_Frame_Section* p100 = add_section(b, new CKT_Frame_Section, "P100", ss400);
    CKT_Frame_Section* g40 = vorn_test::add_frame_section_rect(b, "G40X70", 40, 70);

    long n = 0;
    // Each call makes a new joint with the next number as its name, so members do not share joints
    // even where they meet.
    auto joint = [&](double x, double y, double z) {
        return vorn_test::add_joint_at(b, std::to_string(++n).c_str(), {x, y, z});
    };
    CKT_Floor& f3 = *b.get_floor("3F");
    CKT_Floor& f2 = *b.get_floor("2F");
    using vorn_test::add_line_member;
    add_line_member<CKT_Beam_ST>(f3, "B1", joint(0, 0, 640), joint(600, 0, 640), rh300);
    add_line_member<CKT_Beam_ST>(f2, "B1", joint(0, 0, 320), joint(600, 0, 320), rh300);
    add_line_member<CKT_Beam_ST>(f2, "B2", joint(0, 100, 320), joint(600.02, 100, 320), rh300);
    add_line_member<CKT_Beam_ST>(f2, "B3", joint(0, 200, 320), joint(600.10, 200, 320), rh300);
    add_line_member<CKT_Beam_ST>(f2, "B4", joint(0, 300, 320), joint(500, 300, 320), tube);
    // Two joints at the same point give a length of 0; the pointer is kept so that a test can
    // check the beam's colour.
    no_length = add_line_member<CKT_Beam_ST>(f2, "B5", joint(0, 400, 320), joint(0, 400, 320), tube);
    add_line_member<CKT_Beam_RC>(f2, "B6", joint(0, 500, 320), joint(600, 500, 320), g40);
    add_line_member<CKT_Beam_ST>(f2, "B7", joint(0, 600, 320), joint(400, 600, 320), p100);
    // The class decides and not the section: this plain beam has a steel section and still gets no
    // take-off line.
    add_line_member<CKT_Beam>(f2, "B8", joint(0, 700, 320), joint(600, 700, 320), rh300);
    add_line_member<CKT_Column_ST>(f2, "C1", joint(0, 0, 0), joint(0, 0, 320), i250);
    add_line_member<CKT_Brace_ST>(f2, "D1", joint(0, 0, 0), joint(600, 0, 320), rh250);
}

void use_example_tables() {
    ini_write("Material_Parameter", "SteelFilePath", nullptr, "%s/tables", VORN_TAKEOFF_EXAMPLES);
    ini_write("Material_Parameter", "SteelFileNames", nullptr, "%s", "RH H BOX L");
}

int read_example_tables(CKT_Steel_DataBase& tables) {
    use_example_tables();
    return tables.read_all_tables();
}

}  // namespace take_off_fixture
