#pragma once
// Small buildings made in code that several tests share: the line of three
// beams over four columns on two stories, the two-story frame of two RC
// columns and a girder, three RC columns standing apart, and the S3D force
// rows (tonf, m) their design tests attach.
#include <memory>
#include <string>

#include "CKT_Building.h"

class CKT_Beam_RC;
class CKT_DrawCtl_Beam;
class CKT_Frame_Section;
class CKT_Material;

namespace vorn_test {

// Stories 2F (320) and 1F (400) over the base; on each, RC beams B1, B2 and
// B3 (40 x 70) of 600 cm in a line and columns C1 to C4 (60 x 60) under
// their ends. beams[0] are 2F's, beams[1] 1F's.
struct beam_line {
    std::unique_ptr<CKT_Building> building;
    CKT_Floor* upper = nullptr;
    CKT_Floor* lower = nullptr;
    CKT_Beam_RC* beams[2][3] = {};

    beam_line();
    CKT_DrawCtl_Beam& control();
};

// A material named name in the building's materials: fc', fy and, when
// above 0, fys (kgf/cm²).
CKT_Material* add_material(CKT_Building& building, const char* name, double fc, double fy, double fys = 0);

// On a building of stories 3F (300) and 2F (400) over the base: on each
// story RC columns C1 (x 0) and C2 (x 600) of column_section and RC beam B1
// of beam_section between their tops; joints "a0<story>", "a1<story>",
// "e0<story>", "e1<story>". joined: the members tied to their joints as an
// import ties them (columns updated, the beam's axis made).
void add_two_story_frame(CKT_Building& building, CKT_Frame_Section* column_section,
                         CKT_Frame_Section* beam_section, bool joined);

// RC columns C1, C2 and C3 of section on story 2F (0 to 400), standing at
// the three points (x, y) given; joints "i<name>" and "j<name>"; each drawn
// as an imported column is (its axis, section and name).
void add_three_columns(CKT_Building& building, CKT_Frame_Section* section, const double at[3][2]);

// The head of the tests' S3D force files: basic loads D and L,
// U1 = 1.2 D + 1.6 L (and U2 = 1.4 D when with_U2), 3 beam stations and 2
// column stations.
std::string s3d_head(bool with_U2 = false);

// The D and L rows (tonf, m) of a column at its two stations, by the
// column's place: 2F C1 (P 120 + 40 at the foot), 2F C2 (90 + 30), 3F C1
// (60 + 20), 3F C2 (50 + 15); the rows named name.
enum class column_rows_of { c1_2F, c2_2F, c1_3F, c2_3F };
std::string column_rows(const std::string& name, column_rows_of which);

}  // namespace vorn_test
