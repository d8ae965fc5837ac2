// The building's update pass completes stories on several threads: the
// model it leaves must be, byte for byte, the one a single thread leaves.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CKT_Beam_RC.h"
#include "CKT_Building_update_threads.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_RC_Union.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"
#include "CVORN_Support.h"
#include "column_joint_fixtures.h"
#include "columns_joints_archive.h"

namespace m3_test {
namespace {

// The members' display names take the plain name format while it lives.
class plain_names {
public:
    plain_names()
        : m_beam(CKT_Beam::mo_DisplayName_Formats),
          m_column(CKT_Column::mo_DisplayName_Formats),
          m_beam_id(CKT_Beam::ml_DisplayName_Format_ID),
          m_column_id(CKT_Column::ml_DisplayName_Format_ID) {
        CKT_Beam::mo_DisplayName_Formats = CKT_Column::mo_DisplayName_Formats = {"%name%"};
        CKT_Beam::set_DisplayName_Format_ID(0);
        CKT_Column::set_DisplayName_Format_ID(0);
    }
    ~plain_names() {
        CKT_Beam::mo_DisplayName_Formats = m_beam;
        CKT_Beam::set_DisplayName_Format_ID(m_beam_id);
        CKT_Column::mo_DisplayName_Formats = m_column;
        CKT_Column::set_DisplayName_Format_ID(m_column_id);
    }

private:
    std::vector<CString> m_beam, m_column;
    long m_beam_id, m_column_id;
};

// Each story: an 8 x 6 grid of columns of three sections (rectangles of two
// sizes, some turned, and a circle) under girders meeting at the shared
// column tops, a secondary beam onto the middle of a girder and a
// cantilever off a corner (enough beams a story for the threads to overlap).
// 1F's first beam is a mezzanine beam 80 cm below 2F's floor, its ends
// within the joint clusters of 2F's column tops at the origin, whose beams
// come last in 2F: one thread per story would cut it before 2F's outlines
// are drawn.
// With `stacked`, 2F's last column is a stacked column of two (its story's
// columns are completed apart from the others').
// With `foreign`, a 1F beam lies on the tops of two lone 3F columns: a beam
// of the bottom story tells a girder by the clear heights of the columns
// under its ends, here another story's, so those take their clear heights
// only after every beam is completed.
void frame(ColumnModel& m, bool stacked, bool foreign = false) {
    CKT_Frame_Section* sections[3] = {m.rectangle("C40X60", 40, 60), m.rectangle("C70X70", 70, 70),
                                      m.circle("C60", 30)};
    CKT_Frame_Section* girder = m.rectangle("G40X70", 40, 70);
    CKT_Frame_Section* secondary = m.rectangle("B30X50", 30, 50);
    constexpr int kX = 8, kY = 6;
    struct Level {
        CKT_Floor* story;
        const char* name;
        double bottom, top;
    };
    const Level levels[3] = {{m.f3, "3", 720, 1020}, {m.f2, "2", 400, 720}, {m.f1, "1", 0, 400}};
    for (const Level& level : levels) {
        CKT_Joint* tops[kY][kX] = {};
        for (int j = 0; j < kY; ++j)
            for (int i = 0; i < kX; ++i) {
                const std::string at = std::string(level.name) + "-" + std::to_string(j) + "-" + std::to_string(i);
                tops[j][i] = m.joint(("T" + at).c_str(), 800.0 * i, 700.0 * j, level.top);
                CKT_Joint* bottom = m.joint(("S" + at).c_str(), 800.0 * i, 700.0 * j, level.bottom);
                if (stacked && level.story == m.f2 && j == kY - 1 && i == kX - 1) {
                    // Two columns one over the other, made one stacked column.
                    CKT_Joint* middle = m.joint(("H" + at).c_str(), 800.0 * i, 700.0 * j, 560);
                    std::vector<CKT_Column*> parts{
                        m.column(level.story, ("C" + at).c_str(), bottom, middle, sections[0]),
                        m.column(level.story, ("C" + at + "A").c_str(), middle, tops[j][i], sections[0])};
                    ASSERT_NE(level.story->create_1_union_column(parts), nullptr);
                    continue;
                }
                CKT_Column_RC* c = m.column(level.story, ("C" + at).c_str(), bottom, tops[j][i], sections[(i + j) % 3]);
                c->set_rotate_degree(25.0 * (i % 3));
            }
        if (level.story == m.f1)
            m.beam(m.f1, "BZ", m.joint("Z1", 0, 100, 640), m.joint("Z2", 800, 100, 640), secondary);
        if (foreign && level.story == m.f3) {
            CKT_Joint* ends[2] = {m.joint("Q1", -3000, 0, 1020), m.joint("Q2", -3000, 700, 1020)};
            for (int k = 0; k < 2; ++k)
                m.column(m.f3, k ? "CQ2" : "CQ1", m.joint(k ? "R2" : "R1", -3000, 700.0 * k, 720), ends[k], sections[0]);
            m.beam(m.f1, "BQ", ends[0], ends[1], girder);
        }
        int k = 0;
        auto add = [&](CKT_Joint* a, CKT_Joint* b, CKT_Frame_Section* section) {
            const std::string name = std::string("B") + level.name + "-" + std::to_string(k++);
            return m.beam(level.story, name.c_str(), a, b, section);
        };
        for (int j = kY - 1; j >= 0; --j)
            for (int i = kX - 2; i >= 0; --i) add(tops[j][i], tops[j][i + 1], girder);
        for (int i = kX - 1; i >= 0; --i)
            for (int j = kY - 2; j >= 0; --j) add(tops[j][i], tops[j + 1][i], girder);
        // A secondary beam onto the middle of the first span of the first row.
        CKT_Joint* middle = m.joint((std::string("M") + level.name).c_str(), 400, 0, level.top);
        CKT_Joint* far = m.joint((std::string("N") + level.name).c_str(), 400, 700, level.top);
        add(middle, far, secondary);
        // A cantilever off a corner column.
        CKT_Joint* tip = m.joint((std::string("K") + level.name).c_str(), 800.0 * (kX - 1), -250, level.top);
        add(tops[0][kX - 1], tip, secondary);
    }
}

// The building's stored form after one update pass on that many threads.
std::string updated(int threads, int* supported, bool stacked = false, bool foreign = false) {
    ColumnModel m;
    frame(m, stacked, foreign);
    set_update_threads(threads);
    m.building->update();
    if (supported) {
        *supported = 0;
        for (CKT_Floor* story : {m.f3, m.f2, m.f1})
            for (CKT_Beam* beam : story->get_Beams().get_list())
                for (long end = 0; end < 2; ++end)
                    if (beam->inq_support(0, end, 1).get_type() != CVORN_Support::TYPE_X) ++*supported;
    }
    return store_record(*m.building);
}

TEST(UpdateThreads, AnyNumberOfThreadsLeavesTheModelOneThreadLeaves) {
    const plain_names names;
    const int before = update_threads();
    int supported = 0;
    const std::string one = updated(1, &supported);
    // Every girder end on a column, the secondary beams' ends on girders.
    EXPECT_GE(supported, 3 * 2 * (6 * 7 + 8 * 5) + 3);
    for (int threads : {2, 3, 16}) EXPECT_TRUE(updated(threads, nullptr) == one) << threads << " threads";
    const std::string stacked = updated(1, nullptr, true);
    EXPECT_FALSE(stacked == one);
    for (int threads : {2, 3, 16})
        EXPECT_TRUE(updated(threads, nullptr, true) == stacked) << threads << " threads, a stacked column";
    const std::string foreign = updated(1, nullptr, false, true);
    EXPECT_FALSE(foreign == one);
    for (int threads : {2, 3, 16})
        EXPECT_TRUE(updated(threads, nullptr, false, true) == foreign) << threads << " threads, another story's columns";
    set_update_threads(before);
}

}  // namespace
}  // namespace m3_test
