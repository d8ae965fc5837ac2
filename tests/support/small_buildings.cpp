/*
 * Assembles small frames out of joints, sections and line members, and writes matching force-file
 * text. Each frame function computes joint positions from a table of levels or points, then hangs
 * the members between those joints on a story looked up by name. The text functions are made to be
 * joined: the head comes first and column rows follow it.
 */
#include "small_buildings.h"

#include <tuple>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "model_builder.h"

namespace vorn_test {

beam_line::beam_line() {
    building = model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
    upper = building->get_floor("2F");
    lower = building->get_floor("1F");
    auto* section = add_frame_section_rect(*building, "B40X70", 40, 70);
    auto* col = add_frame_section_rect(*building, "C60", 60, 60);
    // Tops of 2F, 1F and the base: 400 + 320 = 720, then 400, then 0. Story s stands between
    // levels[s + 1] and levels[s].
    const double levels[] = {720, 400, 0};
    for (int s = 0; s < 2; ++s) {
        CKT_Floor& story = s == 0 ? *upper : *lower;
        std::vector<CKT_Joint*> top, low;
        for (int k = 0; k < 4; ++k) {
            const std::string name = std::to_string(s) + "-" + std::to_string(k);
            // Each story makes its own joints. For k = 1, the foot of 2F's column is "0-1L" at
            // (600, 0, 400), and 1F's "1-1" is a separate joint at the same point.
            top.push_back(add_joint_at(*building, name.c_str(), MKT_Vector3d(600.0 * k, 0, levels[s])));
            low.push_back(add_joint_at(*building, (name + "L").c_str(), MKT_Vector3d(600.0 * k, 0, levels[s + 1])));
            const std::string c = "C" + std::to_string(k + 1);
            add_line_member<CKT_Column_RC>(story, c.c_str(), low[k], top[k], col);
        }
        for (int b = 0; b < 3; ++b) {
            const std::string name = "B" + std::to_string(b + 1);
            // Neighbouring beams share a joint: top[b + 1] ends this beam and starts the next,
            // which makes the line continuous.
            beams[s][b] = add_line_member<CKT_Beam_RC>(story, name.c_str(), top[b], top[b + 1], section);
        }
    }
}

CKT_DrawCtl_Beam& beam_line::control() { return *building->get_DrawCtl_Beam(); }

CKT_Material* add_material(CKT_Building& building, const char* name, double fc, double fy, double fys) {
    auto* material = new CKT_Material;
    material->set_name(name);
    material->set_fc(fc);
    material->set_fy(fy);
    // With 0, the default, the material keeps the fys it was constructed with.
    if (fys > 0) material->set_fys(fys);
    building.get_Materials().add_record(material);
    return material;
}

void add_two_story_frame(CKT_Building& b, CKT_Frame_Section* column_section, CKT_Frame_Section* beam_section,
                         bool joined) {
    // Story k runs from z[k] to z[k + 1]: 2F from 0 to 400, 3F from 400 to 700. The building must
    // have both stories, since the lookup below is dereferenced unchecked.
    const double z[] = {0, 400, 700};
    const char* stories[] = {"2F", "3F"};
    for (int k = 0; k < 2; ++k) {
        CKT_Floor& story = *b.get_floor(stories[k]);
        auto joint = [&](const char* name, double x, double zz) {
            return add_joint_at(b, (std::string(name) + stories[k]).c_str(), MKT_Vector3d(x, 0, zz));
        };
        auto* a0 = joint("a0", 0, z[k]);
        auto* a1 = joint("a1", 0, z[k + 1]);
        auto* e0 = joint("e0", 600, z[k]);
        auto* e1 = joint("e1", 600, z[k + 1]);
        for (auto [name, i, j] : {std::tuple{"C1", a0, a1}, std::tuple{"C2", e0, e1}}) {
            auto* column = add_line_member<CKT_Column_RC>(story, name, i, j, column_section);
            if (joined) {
                // add_line_member has already set the end joints and computed the length; this
                // step runs only for joined frames, and the update follows it.
                column->setup_joints(i, j);
                column->update();
            }
        }
        // The beam uses the same top joints as the two columns, so the three members meet at a1
        // and e1.
        auto* beam = add_line_member<CKT_Beam_RC>(story, "B1", a1, e1, beam_section);
        if (joined) {
            beam->setup_joints(a1, e1);
            beam->create_member_spine_curve();
        }
    }
}

void add_three_columns(CKT_Building& b, CKT_Frame_Section* section, const double at[3][2]) {
    CKT_Floor& story = *b.get_floor("2F");
    const char* names[] = {"C1", "C2", "C3"};
    for (int k = 0; k < 3; ++k) {
        const std::string name = names[k];
        auto* i = add_joint_at(b, ("i" + name).c_str(), MKT_Vector3d(at[k][0], at[k][1], 0));
        auto* j = add_joint_at(b, ("j" + name).c_str(), MKT_Vector3d(at[k][0], at[k][1], 400));
        auto* column = add_line_member<CKT_Column_RC>(story, name.c_str(), i, j, section);
        // add_line_member leaves the axis unmade, so it is created here before the update.
        column->create_member_spine_curve();
        column->update();
    }
}

std::string s3d_head(bool with_U2) {
    std::string text = "[Load Combinations]\n"
                       "basic.names = D L\n"
                       "dead.names = D\n"
                       "live.names = L\n"
                       "combo.title = U\n"
                       "combo.start = 1\n";
    // combo.stop has to agree with the number of U lines. Factors follow the order of basic.names,
    // so "1.4 0" is 1.4 D with no L.
    text += with_U2 ? "combo.stop = 2\nU1 = 1.2 1.6\nU2 = 1.4 0\n" : "combo.stop = 1\nU1 = 1.2 1.6\n";
    // The column section comes last, so rows from column_rows appended to this text fall under it;
    // its Loc = 2 matches their stations 0 and 1.
    text += "\n[BEAM FORCES]\nLoc = 3\n\n[COLUMN FORCES]\nLoc = 2\n";
    return text;
}

std::string column_rows(const std::string& name, column_rows_of which) {
    // Station, then the six force components, of D at the foot and the top
    // and of L at the foot and the top.
    static const char* const rows[4][4] = {
        {"0, 2, 1, 6, 2, -120, 0", "4, -2, 1, -5, 2, -118, 0", "0, 1, 0.5, 2, 1, -40, 0", "4, -1, 0.5, -2, 1, -40, 0"},
        {"0, 1, 1, 3, 1, -90, 0", "4, -1, 1, -3, 1, -88, 0", "0, 0.5, 0.2, 1, 0.5, -30, 0",
         "4, -0.5, 0.2, -1, 0.5, -30, 0"},
        {"0, 1, 1, 3, 1, -60, 0", "3, -1, 1, -3, 1, -58, 0", "0, 0.5, 0.2, 1, 0.5, -20, 0",
         "3, -0.5, 0.2, -1, 0.5, -20, 0"},
        {"0, 1, 1, 3, 1, -50, 0", "3, -1, 1, -3, 1, -48, 0", "0, 0.5, 0.2, 1, 0.5, -15, 0",
         "3, -0.5, 0.2, -1, 0.5, -15, 0"},
    };
    // The order of the keys must match the columns of the table above. The second station, 4 or 3,
    // is the story height in m.
    const char* const keys[4] = {".D.0 = ", ".D.1 = ", ".L.0 = ", ".L.1 = "};
    std::string text;
    // The enumerator's value picks the table row, so the two orders must stay the same: c2_2F is
    // 1, and the name "C2" gives "C2.D.0 = 0, 1, 1, 3, 1, -90, 0" first.
    for (int k = 0; k < 4; ++k) text += name + keys[k] + rows[static_cast<int>(which)][k] + "\n";
    return text;
}

}  // namespace vorn_test
