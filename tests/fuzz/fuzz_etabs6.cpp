// The ETABS 6 force output attached to a small model by its command, with a
// fixed CONKER input beside it: the load cases indexed, every member's
// station lines found within its block and read. A refused attach leaves the
// model as the binary model file holds it, byte for byte.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CCmd.h"
#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "COleDateTime.h"
#include "MKT_Vector3d.h"
#include "MessageService.h"
#include "fuzz_support.h"
#include "model_builder.h"

namespace vorn_fuzz {

namespace {

// The CONKER input of the seeds (tests/fixtures/forces/etabs6.con).
const char* const CONKER_INPUT =
    "$ CONKER input (fixture)\n"
    "ICODE NFR\n"
    "  1  1  2  1  2  0  0  0  0  0  0  0\n"
    "$L  LTYP  XI  XII  XIII  XA  XB  XC  XD1  XD2\n"
    "U1   0   1.4   0   0   0   0   0   0   0   $ dead only\n"
    "U2   0   1.4+0.3   1.0-0.2   0   -1.0   0   0   0   0\n";

// The model of the seeds: story "2F" (400 cm) over the base with beam B1
// (500 cm) and column C1; lengths in m and forces in tonf.
std::unique_ptr<CKT_Building> etabs6_building() {
    auto b = vorn_test::model_builder().story("2F", 400).dummy_base().build();
    auto* section = vorn_test::add_frame_section_rect(*b, "S40X60", 40, 60);
    auto* a0 = vorn_test::add_joint_at(*b, "a0", MKT_Vector3d(0, 0, 0));
    auto* a1 = vorn_test::add_joint_at(*b, "a1", MKT_Vector3d(0, 0, 400));
    auto* e1 = vorn_test::add_joint_at(*b, "e1", MKT_Vector3d(500, 0, 400));
    CKT_Floor& low = *b->get_floor("2F");
    vorn_test::add_line_member<CKT_Beam_RC>(low, "B1", a1, e1, section);
    vorn_test::add_line_member<CKT_Column_RC>(low, "C1", a0, a1, section);
    b->set_unit_scale(100.0, 1000.0);
    return b;
}

}  // namespace

int etabs6(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string output = write_scratch(bytes, ".OUT");
    const std::string model = write_scratch("ETABS 6 model (not read)\n", ".EKO");
    const std::string input = write_scratch(CONKER_INPUT, ".CIN");
    {
        std::unique_ptr<CKT_Building> building = etabs6_building();
        // The saved header's time stays still between the two saves.
        COleDateTime::set_clock_for_tests([] { return COleDateTime(2026, 12, 12, 9, 30, 15); });
        const std::string before = model_bytes(*building);
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->clear_records();
        ui->set_database(building.get());
        CKTUI_FilePath file(model.c_str());
        std::vector<CObject*> objects{&file};
        const std::string command = "CCmd3_Open_ETABS6_Model force=" + output + ";conker_input=" + input +
                                    ";conker_output=" + output + ".none;";
        const long status = ui->run_command(command.c_str(), objects);
        ui->set_database(nullptr);
        ui->clear_records();
        if (status != KTUI_CMD_FINISHED) fuzz_check(model_bytes(*building) == before, "a refused attach changed the model");
        COleDateTime::set_clock_for_tests({});
    }
    vorn::MessageService::get().reset();
    remove_scratch(output);
    remove_scratch(model);
    remove_scratch(input);
    return 0;
}

}  // namespace vorn_fuzz
