// The text model file opened as a user opens it over an open model: the
// analysis model it names read first, then the sections indexed, the control
// section, every section's reader and the closing steps; a failed open
// leaves the open model as it was, a taken one is written again.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Building.h"
#include "floor_groups.h"
#include "text_model_file.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_RC_Union.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group_Beam.h"
#include "CKT_Group_Column.h"
#include "CKTUI_Manager.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "MKT_Vector3d.h"
#include "MessageService.h"
#include "fuzz_support.h"
#include "model_builder.h"

namespace vorn_fuzz {

std::unique_ptr<CKT_Building> text_model_building(bool designed);

namespace {

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The analysis model the file names: the single members the file's unions
// are made of, whatever the name.
void analysis_model(const CString&, CKT_Building& fresh) { fresh.take_over_model(*text_model_building(false)); }

}  // namespace

std::unique_ptr<CKT_Building> text_model_building(bool designed) {
    auto b = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
    CKT_Database_Channel* ch = b->get_database_channel();
    ch->set_program_id(6);
    ch->set_AnalyzingProgram_Name("ETABS");
    ch->set_filename_model("model.e2k");
    auto* column = vorn_test::add_frame_section_rect(*b, "C60", 60, 60);
    auto* beam = vorn_test::add_frame_section_rect(*b, "B40X70", 40, 70);
    CKT_Joint* foot_a = vorn_test::add_joint_at(*b, "1-0", MKT_Vector3d(0, 0, 0));
    CKT_Joint* foot_b = vorn_test::add_joint_at(*b, "2-0", MKT_Vector3d(600, 0, 0));
    CKT_Joint* foot_c = vorn_test::add_joint_at(*b, "4-0", MKT_Vector3d(1800, 0, 0));
    for (int k = 1; k <= 2; ++k) {
        CKT_Floor& story = *b->get_floor(static_cast<long>(2 - k));
        const double z = k == 1 ? 400 : 720;
        const std::string n = std::to_string(k);
        CKT_Joint* a = vorn_test::add_joint_at(*b, ("1-" + n).c_str(), MKT_Vector3d(0, 0, z));
        CKT_Joint* p2 = vorn_test::add_joint_at(*b, ("2-" + n).c_str(), MKT_Vector3d(600, 0, z));
        CKT_Joint* p3 = vorn_test::add_joint_at(*b, ("3-" + n).c_str(), MKT_Vector3d(1200, 0, z));
        CKT_Joint* p4 = vorn_test::add_joint_at(*b, ("4-" + n).c_str(), MKT_Vector3d(1800, 0, z));
        CKT_Joint* mid = vorn_test::add_joint_at(*b, ("M-" + n).c_str(), MKT_Vector3d(1800, 0, z - 150));
        auto* c1 = vorn_test::add_line_member<CKT_Column_RC>(story, "C1", foot_a, a, column);
        auto* c2 = vorn_test::add_line_member<CKT_Column_RC>(story, "C2", foot_b, p2, column);
        vorn_test::add_line_member<CKT_Beam_RC>(story, "B1", a, p2, beam);
        auto* b2 = vorn_test::add_line_member<CKT_Beam_RC>(story, "B2", p2, p3, beam);
        auto* b3 = vorn_test::add_line_member<CKT_Beam_RC>(story, "B3", p4, p3, beam);
        vorn_test::add_line_member<CKT_Column_RC>(story, "C3", foot_c, mid, column);
        auto* c3a = vorn_test::add_line_member<CKT_Column_RC>(story, "C3A", mid, p4, column);
        foot_a = a;
        foot_b = p2;
        foot_c = p4;
        if (!designed || !c1 || !c2 || !b2 || !b3 || !c3a) continue;
        auto* columns = new CKT_Group_Column;
        columns->set_name("CA");
        story.add_record(columns);
        c1->set_group(columns, 0);
        c2->set_group(columns, 0);
        c3a->set_rotate_degree(90);
        b3->set_endi_translate(MKT_Vector3d(0, 0, -7.5));
        if (CVORN_MemberRebar_BeamRC* r = b3->get_MemberRebar()) r->mo_Core[0].mo_Group[0].ml_Num[0] = 5;
        std::vector<CKT_Beam*> chain{b2, b3};
        CKT_Beam_RC_Union* u = story.create_1_union_beam(chain);
        CString stack = "C3-C3A";
        CString report;
        CKT_Column_RC_Union* c = story.can_create_1_union_column(stack, report) ? story.create_1_union_column(stack)
                                                                                : nullptr;
        if (k == 1 && u && c) {
            auto* beams = new CKT_Group_Beam;
            beams->set_name("GU");
            story.add_record(beams);
            u->set_group(beams, 0);
            c->set_group(columns, 0);
        }
    }
    if (designed) {
        floorgroup_update(*b, RUNTIME_CLASS(CKT_Beam));
        floorgroup_update(*b, RUNTIME_CLASS(CKT_Column));
    }
    return b;
}

int text_model(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = write_scratch(bytes, ".txt");
    const std::string again = path + ".out";
    const std::string twice = path + ".out2";
    // The small model has no frame lines of its own to check members against.
    int32_t& check = CKT_Frame::get_parameters().ml_Check_Member_Line;
    const int32_t kept_check = check;
    check = 0;
    const auto kept_reader = get_analysis_model_reader();
    set_analysis_model_reader(analysis_model);
    {
        std::unique_ptr<CKT_Building> building = text_model_building(false);
        const long joints = building->get_JPoints().get_count();
        const long stories = building->get_Floors().get_count();
        CString file(path);
        if (building->load_file(file) != 1) {
            fuzz_check(building->get_JPoints().get_count() == joints && building->get_Floors().get_count() == stories,
                       "a failed open left the open model as it was");
        } else {
            // A file taken was read whole: no record skipped, no NUL in a
            // line of data (after "//" it is a comment's).
            fuzz_check(inq_talm_report(*building).Find("NG: the model read is incomplete") < 0,
                       "a text model file not read whole taken");
            for (size_t nul = bytes.find('\0'); nul != std::string_view::npos; nul = bytes.find('\0', nul + 1)) {
                const size_t line = bytes.rfind('\n', nul);
                const std::string_view before = bytes.substr(line == std::string_view::npos ? 0 : line + 1,
                                                             nul - (line == std::string_view::npos ? 0 : line + 1));
                fuzz_check(before.find("//") != std::string_view::npos, "a text model file with a NUL in its data taken");
            }
            bool written = false;
            try {
                write_talm_file(*building, again.c_str());
                written = true;
            } catch (const CString&) {
                // A text the file's code page cannot hold, named in the error.
            }
            // What was taken and written reads again whole, as the same
            // records: written once more it is the same file.
            if (written) {
                std::unique_ptr<CKT_Building> reread = text_model_building(false);
                CString written_file(again.c_str());
                fuzz_check(reread->load_file(written_file) == 1, "a text model file written from what was read does not open");
                fuzz_check(inq_talm_report(*reread).Find("NG: the model read is incomplete") < 0,
                           "a text model file written from what was read does not read whole");
                write_talm_file(*reread, twice.c_str());
                fuzz_check(file_bytes(twice) == file_bytes(again),
                           "a text model file written from what was read reads as other records");
            }
        }
    }
    set_analysis_model_reader(kept_reader);
    check = kept_check;
    vorn::MessageService::get().reset();
    remove_scratch(again);
    remove_scratch(twice);
    remove_scratch(path);
    return 0;
}

}  // namespace vorn_fuzz
