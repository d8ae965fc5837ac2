/*
 * Builds the small model the floor-frame tests share and records the texts drawn through the sink.
 * The constructor works from the building outward: stories, then the material, the section that
 * points to it and the frame line. joint() then adds points to that building on request, and the
 * member template takes its two ends from it.
 */
#include "floor_frame_fixtures.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"
#include "CKT_Material.h"
#include "private_profile.h"
#include "temp_dir.h"

namespace floor_frame_test {

namespace {

VORN_TEST_PRIVATE_PROFILE();

}  // namespace

void text_sink::draw_text(CRecord&, const CString& text, const MKT_ReferencePlane& plane, double, double,
                          long placement) {
    // The origin is stored by value, so a test can read it after the drawing call has returned.
    texts.push_back({text, plane.get_origin(), placement});
}

frame_model::frame_model() {
    building = vorn_test::model_builder().story("2F", 300).story("1F", 400).build();
    upper = building->get_floor("2F");
    lower = building->get_floor("1F");
    material = new CKT_Material;
    material->set_name("C280");
    material->set_fc(280);
    material->set_fy(4200);
    material->set_fys(2800);
    building->get_Materials().add_record(material);
    section = vorn_test::add_frame_section_rect(*building, "B40X60", 40, 60);
    section->set_pMaterial(material);
    frame = new CKT_Frame;
    frame->set_name("F1");
    frame->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(1000, 0, 0));
    building->get_Frames().add_record(frame);
}

frame_model::~frame_model() = default;

CKT_Joint* frame_model::joint(const char* name, double x, double y, double z) {
    ++joints;
    return vorn_test::add_joint_at(*building, name, MKT_Vector3d(x, y, z));
}

}  // namespace floor_frame_test
