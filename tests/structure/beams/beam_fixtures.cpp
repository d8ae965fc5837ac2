/*
 * Builds the small model the beam tests work on and adds joints, sections, columns, walls, a
 * material and a frame line to it on request. Members are placed by story name and plan
 * coordinates; the story gives the heights, and joint() turns each end into a shared joint, which
 * is how members come to be connected. Joint and section names come from running counters, so the
 * order of the calls decides the numbering.
 */
#include "beam_fixtures.h"

#include "CKT_Shell_Section.h"
#include "beam_completion.h"

namespace beam_test {

// The display formats are static, so each new Model sets them again for the whole program. The
// column at the end takes J1, J2 and S1 before a test adds anything.
Model::Model()
    : building(vorn_test::model_builder().story("3F", 320).story("2F", 320).story("1F", 400).dummy_base().build()) {
    // The formats the structure module sets up at start-up.
    CKT_Beam::mo_DisplayName_Formats = {"%name%",
                                        "%name%(%section%)",
                                        "%group%%direction%",
                                        "%group%(%section%)%direction%",
                                        "%section%",
                                        "%group%%direction%,%name%",
                                        "%group%(%section%)%direction%,%name%"};
    CKT_Column::mo_DisplayName_Formats = CKT_Beam::mo_DisplayName_Formats;
    // A member on the lowest story, far off, so that 2F is no bottom story.
    column("1F", -5000, -5000, 40, 40);
}

// For 2F this is 720 - 320 = 400, the top of 1F, so stacked columns meet in one joint.
double Model::bottom(const char* story_name) { return top(story_name) - story(story_name).get_Height(); }

CKT_Joint* Model::joint(double x, double y, double z) {
    const MKT_Vector3d p(x, y, z);
    // A linear search in which the first joint nearer than 0.01 wins; exact equality would split
    // joints on rounding.
    for (CKT_Joint* j : building->get_JPoints().get_list())
        if (j->get_point().distance(p) < 0.01) return j;
    CString name;
    name.Format("J%d", ++joints);
    return vorn_test::add_joint_at(*building, name, p);
}

CKT_Frame_Section_Rectangle* Model::rect(double b, double h) {
    CString name;
    name.Format("S%d", ++sections);
    return vorn_test::add_frame_section_rect(*building, name, b, h);
}

CKT_Column_RC* Model::column(const char* story_name, double x, double y, double b, double h, double degrees) {
    CString name;
    // Numbered per story, so C1 can occur on several stories.
    name.Format("C%d", static_cast<int>(story(story_name).get_Columns().get_count()) + 1);
    // The section, the top joint, then the bottom one, one after the other
    // (see beam()).
    CKT_Frame_Section_Rectangle* section = rect(b, h);
    CKT_Joint* top_joint = joint(x, y, top(story_name));
    CKT_Joint* bottom_joint = joint(x, y, bottom(story_name));
    auto* c = vorn_test::add_line_member<CKT_Column_RC>(story(story_name), name, bottom_joint, top_joint, section);
    c->set_rotate_degree(degrees);
    CKT_Joint* i = c->get_endi();
    CKT_Joint* j = c->get_endj();
    c->setup_joints(i, j);
    c->update();
    return c;
}

CKT_Wall* Model::wall(const char* story_name, const char* name, double x1, double y1, double x2, double y2,
                      double t) {
    auto* section = new CKT_Shell_Section(t);
    CString section_name;
    // Shares its counter with rect(), so a wall section made after S1 is W2.
    section_name.Format("W%d", ++sections);
    section->set_name(section_name);
    building->add_record(section);
    auto* w = new CKT_Wall;
    w->set_name(name);
    w->set_Shell_Section(section);
    story(story_name).add_record(w);
    const double lo = bottom(story_name), hi = top(story_name);
    // Runs around the panel: along the bottom, then back along the top. A braced list is evaluated
    // left to right, which keeps the joint numbering fixed.
    std::vector<CKT_Joint*> corners{joint(x1, y1, lo), joint(x2, y2, lo), joint(x2, y2, hi), joint(x1, y1, hi)};
    w->set_joints(corners);
    return w;
}

void Model::complete() { complete_beams(*building, problems); }

CKT_Material* Model::c280() {
    if (CKT_Material* m = building->get_Materials().search_name("C280")) return m;
    auto* material = new CKT_Material;
    material->set_name("C280");
    material->set_fc(280);
    material->set_fy(4200);
    material->set_fys(2800);
    building->get_Materials().add_record(material);
    return material;
}

CKT_Beam_RC* Model::girder_2f() {
    column("2F", 0, 0, 50, 50);
    column("2F", 600, 0, 50, 50);
    CKT_Beam_RC* b1 = beam("2F", "B1", 0, 0, 600, 0, 40, 60);
    // rect() makes a new section on every call, so this material reaches B1 alone.
    b1->get_pFrame_Section()->set_pMaterial(c280());
    return b1;
}

CKT_Frame* Model::frame_f1() {
    auto* frame = new CKT_Frame;
    frame->set_name("F1");
    frame->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(1000, 0, 0));
    building->get_Frames().add_record(frame);
    return frame;
}

}  // namespace beam_test
