/*
 * Builds a three-story building that tests fill through short calls. The constructor creates the
 * stories and keeps a pointer to each, so a member can be put in its story directly. The joint and
 * section helpers add what they make to the building, and their results are then passed to the
 * column and beam helpers, so joints and sections come first. Support records are set last, on a
 * beam and column that already exist.
 */
#include "column_joint_fixtures.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "model_builder.h"
#include "private_profile.h"
#include "temp_dir.h"

namespace m3_test {

namespace {

VORN_TEST_PRIVATE_PROFILE();

}  // namespace

ColumnModel::ColumnModel() {
    building = vorn_test::model_builder().story("3F", 300).story("2F", 320).story("1F", 400).build();
    f3 = building->get_floor("3F");
    f2 = building->get_floor("2F");
    f1 = building->get_floor("1F");
}

CKT_Joint* ColumnModel::joint(const char* name, double x, double y, double z) {
    auto* j = new CKT_Joint(MKT_Vector3d(x, y, z));
    j->set_name(name);
    building->add_record(j);
    return j;
}

CKT_Frame_Section_Rectangle* ColumnModel::rectangle(const char* name, double width, double depth) {
    auto* s = new CKT_Frame_Section_Rectangle(width, depth);
    s->set_name(name);
    // The outline is made from the size given to the constructor, before a member can use the
    // section.
    s->create_section_curve();
    building->add_record(s);
    return s;
}

CKT_Frame_Section_Circle* ColumnModel::circle(const char* name, double radius) {
    auto* s = new CKT_Frame_Section_Circle(radius);
    s->set_name(name);
    s->create_section_curve();
    building->add_record(s);
    return s;
}

CKT_Frame_Section_Ellipse* ColumnModel::ellipse(const char* name, double width, double depth) {
    auto* s = new CKT_Frame_Section_Ellipse(width, depth);
    s->set_name(name);
    s->create_section_curve();
    building->add_record(s);
    return s;
}

CKT_Column_RC* ColumnModel::column(CKT_Floor* story, const char* name, CKT_Joint* i, CKT_Joint* j,
                                   CKT_Frame_Section* section) {
    auto* c = new CKT_Column_RC;
    c->set_name(name);
    c->set_pFrame_Section(section);
    story->add_record(c);
    c->setup_joints(i, j);
    c->create_member_spine_curve();
    // The qualified name bypasses virtual dispatch: the CKT_Member_Line version runs even if a
    // derived class overrides update.
    c->CKT_Member_Line::update();
    return c;
}

CKT_Beam_RC* ColumnModel::beam(CKT_Floor* story, const char* name, CKT_Joint* i, CKT_Joint* j,
                               CKT_Frame_Section* section) {
    auto* b = new CKT_Beam_RC;
    b->set_name(name);
    b->set_pFrame_Section(section);
    story->add_record(b);
    b->set_endi(i);
    b->set_endj(j);
    // The link is kept both ways: the beam knows its end joints, and each joint lists the beam
    // under the matching end.
    i->add_beam_by_IEndPt(b);
    j->add_beam_by_JEndPt(b);
    b->create_member_spine_curve();
    b->CKT_Member_Line::update();
    return b;
}

void ColumnModel::support(CKT_Beam* beam, long beam_end, CKT_Column* column, int from_below) {
    // A nonzero from_below becomes 1, so the last index is 0 or 1.
    beam->inq_support(0, beam_end, from_below ? 1 : 0).set(CVORN_Support::TYPE_C, column, 40.0f, 0.0f);
}

}  // namespace m3_test
