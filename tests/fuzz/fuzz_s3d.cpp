// The S3D force file attached to a small model by its command: the load
// combinations, the members matched, every member's stations, forces and
// analysis rebar, the members read on two threads.
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "MKT_Vector3d.h"
#include "MessageService.h"
#include "fuzz_support.h"
#include "model_builder.h"
#include "reading_threads_scope.h"

namespace vorn_fuzz {

namespace {

// The model of the S3D seeds: stories "3F/../x" (300 cm) and "2F" (400 cm)
// over the base; 2F holds beam B1 and column C1, 3F/../x beams B1 and B'1
// and column C1; lengths in m and forces in tonf.
std::unique_ptr<CKT_Building> s3d_building() {
    auto b = vorn_test::model_builder().story("3F/../x", 300).story("2F", 400).dummy_base().build();
    auto* section = vorn_test::add_frame_section_rect(*b, "S40X60", 40, 60);
    auto* a0 = vorn_test::add_joint_at(*b, "a0", MKT_Vector3d(0, 0, 0));
    auto* a1 = vorn_test::add_joint_at(*b, "a1", MKT_Vector3d(0, 0, 400));
    auto* a2 = vorn_test::add_joint_at(*b, "a2", MKT_Vector3d(0, 0, 700));
    auto* e1 = vorn_test::add_joint_at(*b, "e1", MKT_Vector3d(500, 0, 400));
    auto* e2 = vorn_test::add_joint_at(*b, "e2", MKT_Vector3d(500, 0, 700));
    auto* n2 = vorn_test::add_joint_at(*b, "n2", MKT_Vector3d(0, 500, 700));
    CKT_Floor& low = *b->get_floor("2F");
    CKT_Floor& up = *b->get_floor("3F/../x");
    vorn_test::add_line_member<CKT_Beam_RC>(low, "B1", a1, e1, section);
    vorn_test::add_line_member<CKT_Column_RC>(low, "C1", a0, a1, section);
    vorn_test::add_line_member<CKT_Beam_RC>(up, "B1", a2, e2, section);
    vorn_test::add_line_member<CKT_Beam_RC>(up, "B'1", a2, n2, section);
    vorn_test::add_line_member<CKT_Column_RC>(up, "C1", a1, a2, section);
    b->set_unit_scale(100.0, 1000.0);
    return b;
}

}  // namespace

int s3d(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = write_scratch(bytes, ".s3d");
    {
        const vorn_test::reading_threads_scope threads("2");
        std::unique_ptr<CKT_Building> building = s3d_building();
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->clear_records();
        ui->set_database(building.get());
        CKTUI_FilePath file(path.c_str());
        std::vector<CObject*> objects{&file};
        ui->run_command("CCmd3_Open_QUBEX_Model", objects);
        ui->set_database(nullptr);
        ui->clear_records();
    }
    vorn::MessageService::get().reset();
    remove_scratch(path);
    return 0;
}

}  // namespace vorn_fuzz
