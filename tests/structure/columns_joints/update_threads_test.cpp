// The building's update pass completes stories on several threads: the
// model it leaves must be, byte for byte, the one a single thread leaves.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CKT_Beam_RC.h"
#include "CKT_Building_update_threads.h"
#include "CKT_Column_RC.h"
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

// Each story: a 3 x 2 grid of columns of three sections (rectangles of two
// sizes, some turned, and a circle) under girders meeting at the shared
// column tops, a secondary beam onto the middle of a girder and a
// cantilever off a corner. 1F also holds a mezzanine beam 80 cm below 2F's
// floor, its ends within a joint cluster of 2F's column tops, so that the
// two stories' outlines are cut against each other.
void frame(ColumnModel& m) {
    CKT_Frame_Section* sections[3] = {m.rectangle("C40X60", 40, 60), m.rectangle("C70X70", 70, 70),
                                      m.circle("C60", 30)};
    CKT_Frame_Section* girder = m.rectangle("G40X70", 40, 70);
    CKT_Frame_Section* secondary = m.rectangle("B30X50", 30, 50);
    const double xs[3] = {0, 800, 1500}, ys[2] = {0, 700};
    struct Level {
        CKT_Floor* story;
        const char* name;
        double bottom, top;
    };
    const Level levels[3] = {{m.f3, "3", 720, 1020}, {m.f2, "2", 400, 720}, {m.f1, "1", 0, 400}};
    for (const Level& level : levels) {
        CKT_Joint* tops[2][3] = {};
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i) {
                const std::string at = std::string(level.name) + char('A' + j) + char('1' + i);
                tops[j][i] = m.joint(("T" + at).c_str(), xs[i], ys[j], level.top);
                CKT_Joint* bottom = m.joint(("S" + at).c_str(), xs[i], ys[j], level.bottom);
                CKT_Column_RC* c = m.column(level.story, ("C" + at).c_str(), bottom, tops[j][i], sections[(i + j) % 3]);
                c->set_rotate_degree(25.0 * i);
            }
        int k = 0;
        auto add = [&](CKT_Joint* a, CKT_Joint* b, CKT_Frame_Section* section) {
            const std::string name = std::string("B") + level.name + "-" + std::to_string(k++);
            return m.beam(level.story, name.c_str(), a, b, section);
        };
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) add(tops[j][i], tops[j][i + 1], girder);
        for (int i = 0; i < 3; ++i) add(tops[0][i], tops[1][i], girder);
        // A secondary beam onto the middle of the first span of girder row A.
        CKT_Joint* middle = m.joint((std::string("M") + level.name).c_str(), 400, 0, level.top);
        CKT_Joint* far = m.joint((std::string("N") + level.name).c_str(), 400, 700, level.top);
        add(middle, far, secondary);
        // A cantilever off the corner column.
        CKT_Joint* tip = m.joint((std::string("K") + level.name).c_str(), 1500, -250, level.top);
        add(tops[0][2], tip, secondary);
    }
    CKT_Joint* a = m.joint("Z1", 0, 100, 640);
    CKT_Joint* b = m.joint("Z2", 800, 100, 640);
    m.beam(m.f1, "BZ", a, b, secondary);
}

// The building's stored form after one update pass on that many threads.
std::string updated(int threads, int* supported) {
    ColumnModel m;
    frame(m);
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
    // 3 x 7 girder ends on columns, the secondary beams' ends on girders.
    EXPECT_GE(supported, 3 * 14 + 3);
    for (int threads : {2, 3, 16}) EXPECT_TRUE(updated(threads, nullptr) == one) << threads << " threads";
    set_update_threads(before);
}

}  // namespace
}  // namespace m3_test
