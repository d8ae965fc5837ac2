#pragma once
// Shared helpers of the floor-frame, plain-record and material tests:
// archive round trips through the pointer table, a display sink that
// records texts, goldens, and a small building with a frame line.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "golden.h"
#include "vorn_project_version.h"
#include "CArchive.h"
#include "CKT_Building.h"
#include "CKT_Database_Channel.h"
#include "CMemFile.h"
#include "CVORN_XAR.h"
#include "display_sink.h"
#include "model_builder.h"
#include "vorn_project_version.h"

namespace floor_frame_test {

// Writes one object with its Serialize and returns the bytes; the pointer
// table is cleared before and after.
template <class T>
std::string store(T& object) {
    CVORN_XAR::get().XAR_clear();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar.Close();
    }
    CVORN_XAR::get().XAR_clear();
    return file.Detach();
}

// Reads the bytes into object as a model file of this program (an archive
// without a read context is in this program's form), fills the
// waiting pointers and checks that every byte was read.
template <class T>
void load(const std::string& bytes, T& object) {
    CVORN_XAR::get().XAR_clear();
    CMemFile file(bytes);
    {
        CArchive ar(&file, CArchive::load);
        object.Serialize(ar);
        EXPECT_EQ(ar.bytes_left(), 0u);
    }
    CVORN_XAR::get().XAR_set_waiting_pointers();
    CVORN_XAR::get().XAR_clear();
}

// Compares text with tests/golden/<name>; with VORN_UPDATE_GOLDEN=1 the
// golden is written instead.
using vorn_test::expect_golden;

// Records the texts drawn.
class text_sink : public display_sink {
public:
    struct Text {
        CString text;
        MKT_Vector3d origin;
        long placement;
    };
    void draw_points(CRecord&, const std::vector<MKT_Vector3d>&, double, long) override {}
    void draw_polyline(CRecord&, const std::vector<MKT_Vector3d>&) override {}
    void draw_text(CRecord& owner, const CString& text, const MKT_ReferencePlane& plane, double, double,
                   long placement) override;
    std::vector<Text> texts;
};

// A building of stories "2F" (above) and "1F", with a 40x60 section of
// material "C280" (fc' 280, fy 4200, fys 2800) and a frame line along x
// through the origin ("F1"). Joints are added with joint().
struct frame_model {
    frame_model();
    ~frame_model();
    // A joint of the building at (x, y, z).
    CKT_Joint* joint(const char* name, double x, double y, double z);
    // A member of kind T in the story from (x1, 0, z1) to (x2, 0, z2), with
    // new joints and its spine curve.
    template <class T>
    T* member(CKT_Floor& story, const char* name, double x1, double z1, double x2, double z2);

    std::unique_ptr<CKT_Building> building;
    CKT_Floor* upper = nullptr;
    CKT_Floor* lower = nullptr;
    CKT_Material* material = nullptr;
    CKT_Frame_Section* section = nullptr;
    CKT_Frame* frame = nullptr;
    int joints = 0;
};

template <class T>
T* frame_model::member(CKT_Floor& story, const char* name, double x1, double z1, double x2, double z2) {
    const std::string base = std::string(name) + "-";
    CKT_Joint* i = joint((base + "i").c_str(), x1, 0.0, z1);
    CKT_Joint* j = joint((base + "j").c_str(), x2, 0.0, z2);
    T* m = vorn_test::add_line_member<T>(story, name, i, j, section);
    if (m) m->create_member_spine_curve();
    return m;
}

}  // namespace floor_frame_test
