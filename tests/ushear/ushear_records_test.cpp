// The story-shear working records, the user's story forces and the seismic
// load reference: their values, factored gravity values and archive forms.
#include <gtest/gtest.h>

#include <limits>

#include "CVORN_Auto_Seismic_User_Loads.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_UShear_Beam.h"
#include "CVORN_UShear_Column.h"
#include "ushear_test_support.h"

namespace {

using ushear_test::Bytes;

// add_load keeps a repeated story instead of replacing it: the list for EQX ends with two entries
// for 3F. The lookup stops at the first, so 10.0 is returned and 11.0 is not reached.
TEST(CVORN_Auto_Seismic_User_Loads, FirstEntryOfAStoryWins) {
    CVORN_Auto_Seismic_User_Loads loads;
    loads.add_load("EQX", "n1", "3F", "n3", 10.0, 20.0, 30.0);
    loads.add_load("EQX", "n1", "3F", "n3", 11.0, 21.0, 31.0);
    loads.add_load("EQY", "n1", "3F", "n3", 12.0, 22.0, 32.0);
    // A load name is registered once, and the list at the same position in mo_Loads holds its
    // stories. The two vectors must therefore keep equal sizes.
    ASSERT_EQ(loads.mo_Load_Names.size(), 2u);
    ASSERT_EQ(loads.mo_Loads.size(), 2u);
    EXPECT_EQ(loads.mo_Loads[0].size(), 2u);

    struct Case {
        const char* load;
        const char* story;
        long component;
        int found;
        double value;
    };
    // Components 0 to 2 select one of the three forces; 3 is refused like an unknown load or
    // story. Names are compared with their case.
    const Case cases[] = {
        {"EQX", "3F", 0, 1, 10.0}, {"EQX", "3F", 1, 1, 20.0}, {"EQX", "3F", 2, 1, 30.0},
        {"EQY", "3F", 1, 1, 22.0}, {"EQX", "3F", 3, 0, 0.0},  {"EQX", "3f", 0, 0, 0.0},  // exact names
        {"EQZ", "3F", 0, 0, 0.0},  {"eqx", "3F", 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        // The start value shows whether the lookup writes its output: a miss has to set 0.0 and
        // not leave the caller's old number in place.
        double value = -99.0;
        EXPECT_EQ(loads.inq_User_load(c.load, c.story, c.component, value), c.found) << c.load << c.component;
        EXPECT_EQ(value, c.value) << c.load << c.component;
    }
}

TEST(CVORN_Auto_Seismic_User_Loads, ArchiveForms) {
    CVORN_Auto_Seismic_User_Loads none;
    // With nothing stored the archive is still two four-byte counts, one for the names and one for
    // the lists.
    EXPECT_EQ(ushear_test::store(none), std::string(8, '\0'));

    CVORN_Auto_Seismic_User_Loads loads;
    loads.add_load("EQX", "a", "1F", "b", 1.5, 2.5, 3.5);
    loads.add_load("EQY", "", "屋頂", "", -1.0, 0.0, 0.0);
    // The layout is the name count and the names, then the list count, then for each list its
    // entry count and entries. An entry is three texts followed by three doubles; empty texts are
    // written too.
    Bytes b;
    b.i32(2).text("EQX").text("EQY");
    b.i32(2);
    b.i32(1).text("a").text("1F").text("b").f64(1.5).f64(2.5).f64(3.5);
    b.i32(1).text("").text("屋頂").text("").f64(-1.0).f64(0.0).f64(0.0);
    EXPECT_EQ(ushear_test::store(loads), b.str());

    CVORN_Auto_Seismic_User_Loads read;
    ushear_test::load(read, b.str());
    double v = 0;
    EXPECT_EQ(read.inq_User_load("EQY", "屋頂", 0, v), 1);
    EXPECT_EQ(v, -1.0);
    EXPECT_EQ(read.inq_User_load("EQX", "1F", 2, v), 1);
    EXPECT_EQ(v, 3.5);
}

// A refused archive must leave the object as it was, so a read may not replace anything before all
// the counts and entries have been accepted.
TEST(CVORN_Auto_Seismic_User_Loads, BadCountsThrowAndKeepTheLoads) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The huge counts have no data behind them, so they must be refused and not used to size a
    // vector. The last case ends after the second text of an entry, with the third text and the
    // forces still to come.
    const Case cases[] = {
        // one name but no list for it: the lists are found by the name's position
        {"counts differ", Bytes().i32(1).text("EQX").i32(0).str()},
        {"more lists than names", Bytes().i32(0).i32(1).i32(0).str()},
        {"huge name count", Bytes().i32(0x7fffffff).str()},
        {"negative name count", Bytes().i32(-1).str()},
        {"huge story force count", Bytes().i32(1).text("EQX").i32(1).i32(100000).str()},
        {"cut inside a story force", Bytes().i32(1).text("EQX").i32(1).i32(1).text("a").text("1F").str()},
    };
    for (const Case& c : cases) {
        CVORN_Auto_Seismic_User_Loads loads;
        loads.add_load("KEEP", "", "1F", "", 1, 2, 3);
        EXPECT_THROW(ushear_test::load(loads, c.bytes), CString) << c.what;
        ASSERT_EQ(loads.mo_Load_Names.size(), 1u) << c.what;
        EXPECT_EQ(loads.mo_Load_Names[0], "KEEP") << c.what;
        EXPECT_EQ(loads.mo_Loads.size(), 1u) << c.what;
    }
}

TEST(CVORN_Siesmic_Load, ArchiveForm) {
    CVORN_Siesmic_Load load{"地震X", 4, 2};
    const std::string bytes = Bytes().text("地震X").i32(4).i32(2).str();
    EXPECT_EQ(ushear_test::store(load), bytes);
    CVORN_Siesmic_Load read;
    ushear_test::load(read, bytes);
    EXPECT_EQ(read.mo_Name, "地震X");
    EXPECT_EQ(read.ml_Load, 4);
    EXPECT_EQ(read.ml_File, 2);
    // Without its last byte the archive ends inside the file index, after the name and the load
    // were readable. The old name must stay all the same.
    CVORN_Siesmic_Load cut{"keep", 1, 1};
    EXPECT_THROW(ushear_test::load(cut, bytes.substr(0, bytes.size() - 1)), CString);
    EXPECT_EQ(cut.mo_Name, "keep");
}

// Axial: 1.0 * -100000 + 0.5 * -40000 = -120000. Moment: 1.0 * 300000 + 0.5 * -200000 = 200000.
// Signs are carried through the sum. The -999 has factor 0.0 and would show in the result if it
// were added unfactored.
TEST(CVORN_UShear_Records, FactoredGravityValues) {
    CVORN_Ctl_UShear ctl;  // dead 1.0, live 0.5, third 0.0
    CVORN_UShear_CEnd end;
    end.md_P_Dead = -100000.0;
    end.md_P_Live = -40000.0;
    end.md_P_Live2 = -999.0;
    end.md_M_Dead = 300000.0;
    end.md_M_Live = -200000.0;
    EXPECT_DOUBLE_EQ(end.cal_vertical_P(ctl), -120000.0);
    EXPECT_DOUBLE_EQ(end.cal_vertical_M(ctl), 200000.0);

    ctl.mo_Live2.md_Factor = 0.25;
    CVORN_UShear_BEnd beam_end;
    beam_end.md_M_Dead = 1000.0;
    beam_end.md_M_Live = 400.0;
    beam_end.md_M_Live2 = 80.0;
    EXPECT_DOUBLE_EQ(beam_end.cal_vertical_M(ctl), 1000.0 + 200.0 + 20.0);
}

// The end counts as completed once its moment differs from zero, however small and whatever its
// sign: -1.0e-9 is enough. The factor rests at the largest double, and init has to restore that
// value and not zero.
TEST(CVORN_UShear_Records, ColumnEndCompletion) {
    CVORN_UShear_CEnd end;
    EXPECT_FALSE(end.is_completed());
    EXPECT_EQ(end.md_Factor, std::numeric_limits<double>::max());
    EXPECT_EQ(end.ml_Govern, 0);
    end.md_M = -1.0e-9;
    EXPECT_TRUE(end.is_completed());
    end.ml_Capped = 1;
    end.md_Factor = 2.0;
    end.init();
    EXPECT_FALSE(end.is_completed());
    EXPECT_EQ(end.ml_Capped, 0);
    EXPECT_EQ(end.md_Factor, std::numeric_limits<double>::max());
}

// init clears the seismic values along with the computed ones here but leaves mb_Forces_Read set,
// so the flag alone does not say that the forces are still in the record.
TEST(CVORN_UShear_Records, InitKeepsTheForcesReadFlag) {
    CVORN_UShear_Column column;
    EXPECT_EQ(column.mb_Forces_Read, 0u);
    column.mb_Forces_Read = 1;
    column.mo_End_J.md_M = 5.0;
    column.mo_End_I.md_P_Seismic = 7.0;
    column.md_B = 50.0;
    column.md_I_L = 3.0;
    CVORN_UShear_Column copy;
    // Assigned before init so that the flag and the end moment are checked while they still hold
    // nonzero values.
    copy = column;
    EXPECT_EQ(copy.mb_Forces_Read, 1u);
    EXPECT_EQ(copy.mo_End_J.md_M, 5.0);
    column.init();
    EXPECT_EQ(column.mb_Forces_Read, 1u);
    EXPECT_EQ(column.mo_End_J.md_M, 0.0);
    EXPECT_EQ(column.mo_End_I.md_P_Seismic, 0.0);
    EXPECT_EQ(column.md_B, 0.0);
    EXPECT_EQ(column.md_I_L, 0.0);

    CVORN_UShear_Beam beam;
    EXPECT_EQ(beam.mb_Forces_Read, 0u);
    EXPECT_EQ(beam.mo_End_I.md_Mp, 0.0);
    beam.mb_Forces_Read = 1;
    beam.mo_End_I.md_Ast = 12.0;
    beam.mo_End_J.md_M_Seismic = -3.0;
    beam.init();
    EXPECT_EQ(beam.mb_Forces_Read, 1u);
    EXPECT_EQ(beam.mo_End_I.md_Ast, 0.0);
    EXPECT_EQ(beam.mo_End_J.md_M_Seismic, 0.0);
}

}  // namespace
