#pragma once
// Shared pieces of the group tests: a beam whose design data a test sets, a
// story with joints and sections to put members on, report capture, golden
// texts and archive round trips.
#include <memory>
#include <string>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group_Beam.h"
#include "CKT_Group_Column.h"
#include "CVORN_Error.h"
#include "golden.h"
#include "model_builder.h"

// An RC beam whose girder flag, net length and analysis-program section
// extremes the test sets; it joins and leaves its group as every beam does.
class TGroupBeam : public CKT_Beam_RC {
    DECLARE_SERIAL(TGroupBeam)

public:
    TGroupBeam() = default;

    int is_girder() override { return girder; }
    void analyzing_program_cal_section_extreme() override { ++extremes_computed; }
    // Section 0 left, 1 middle, 2 right: top As, bottom As, Av/s, Al.
    int inq_extreme_program(long section, double& as_top, double& as_bottom, double& av_s, double& al) override;

    void set_net(double length) { set_net_length(length); }
    // Every section the same four values.
    void set_extremes(double as_top, double as_bottom, double av_s, double al);

    int girder = 0;
    double extremes[3][4] = {};
    int extremes_computed = 0;
};

namespace m2_test {

// A building with one story "3F" (height 300) over a dummy base, and two
// sections: "B40x70" (40 x 70) and "C60" (60 x 60).
struct Story {
    Story();
    CKT_Floor& story() { return *building->get_floor(0L); }
    CKT_Joint* joint(double x, double y, double z);
    // A beam from (x1, y1) to (x2, y2) at the top of the story.
    TGroupBeam* beam(const char* name, double x1, double y1, double x2, double y2,
                     CKT_Frame_Section* section = nullptr);
    // A column from (x, y, 0) to (x, y, top).
    CKT_Column_RC* column(const char* name, double x, double y, CKT_Frame_Section* section = nullptr, double bottom = 0,
                          double top = 300);

    std::unique_ptr<CKT_Building> building;
    CKT_Frame_Section_Rectangle* beam_section = nullptr;
    CKT_Frame_Section_Rectangle* column_section = nullptr;
    int joints = 0;
};

// The reports' "<function>: <text>" lines.
std::vector<std::string> report_texts(const CVORN_Error::Capture& capture);

// What print_out writes into a UTF-8 file.
std::string printed(CKT_Group& group, long index);

// Compares text with tests/golden/<name>; with VORN_UPDATE_GOLDEN=1 the
// golden is written instead.
using vorn_test::expect_golden;

// Objects written with their class tags, and read back (the caller owns
// them), the pointers between them resolved after the load.
std::string store_objects(const std::vector<const CObject*>& objects);
std::vector<CObject*> load_objects(const std::string& bytes, size_t count);

// Serialize of one record into memory and back into another, the pointers
// between records resolved after the load.
std::string store_record(CRecord& record);
void load_record(const std::string& bytes, CRecord& record);

}  // namespace m2_test
