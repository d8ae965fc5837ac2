// The line member's force table and the load combinations built from it,
// with hand-computed values (kgf, kgf·cm, cm).
#include <gtest/gtest.h>

#include "CKT_Column_RC.h"
#include "CKT_Member_Line.h"
#include "MessageService.h"
#include "line_member_fixtures.h"

using namespace m1_test;

namespace {

using T = CKT_LoadingCombination::TermType;

// A column in a one-story building whose channel holds force files.
struct column_with_forces {
    std::unique_ptr<CKT_Building> building = one_story_building();
    CKT_Column_RC* column = nullptr;

    column_with_forces() {
        column = new CKT_Column_RC();
        column->set_name("C1");
        // The column has to be filed in a story before its force files can be found, because it
        // reaches the channel through its building. The fixture keeps a plain pointer and does not
        // delete the column.
        building->get_floor("1F")->add_record(column);
    }
    CKT_ForceFile* file(long i) { return building->get_database_channel()->get_forcefile(i); }
    // Call this after the force files are added: init_forces sizes the table from their basic
    // loads and the stations set here, and clears the records in use.
    void stations(std::vector<double> locs) {
        *column->get_Loc_array() = std::move(locs);
        column->init_forces();
    }
    // The pointer is not checked, so the indices must lie inside the table; get_basic_force
    // answers null for others. The reference holds only until the table is resized.
    CVORN_Force& basic(long file, long load, long station) { return *column->get_basic_force(file, load, station); }
};

// One force file with D and L (and W), 1 station: D gives P -20,000 and
// M3 500,000, L gives P -8,000 and M3 200,000; torsions 1,000 and 500.
struct dead_and_live : column_with_forces {
    dead_and_live() {
        add_force_file(*building, "f1", {"D", "L", "W"});
        stations({0.0, 150.0});
        // Both stations get the same forces, so the expected sums do not depend on the station. W
        // keeps the zeros left by init_forces.
        for (long s = 0; s < 2; ++s) {
            basic(0, 0, s).md_P = -20000;
            basic(0, 0, s).md_M3 = 500000;
            basic(0, 0, s).md_T = 1000;
            basic(0, 0, s).md_V2 = 3000;
            basic(0, 1, s).md_P = -8000;
            basic(0, 1, s).md_M3 = 200000;
            basic(0, 1, s).md_T = 500;
            basic(0, 1, s).md_V2 = 1000;
        }
        file(0)->add_LoadingCombination_EQ("1.2D+1.6L", combination({{1.2, 0, T::TERM_BASIC}, {1.6, 1, T::TERM_BASIC}}));
        // Combination 1 takes half of combination 0 plus D once more. For M3 that is 0.5 x 920,000
        // + 500,000 = 960,000.
        file(0)->add_LoadingCombination_EQ("NEST", combination({{0.5, 0, T::TERM_COMBINATION}, {1.0, 0, T::TERM_BASIC}}));
    }
};

}  // namespace

TEST(LineMemberForces, TheForceTableRunsByFileThenLoadThenStation) {
    column_with_forces c;
    add_force_file(*c.building, "f1", {"D", "L", "W"});
    add_force_file(*c.building, "f2", {"E", "F"});
    c.stations({0, 100, 200, 300});
    // Three loads in f1 and two in f2 make 5, times 4 stations gives 20 records.
    ASSERT_EQ(c.column->get_basic_forces().size(), 20u);
    // f1 fills 3 x 4 = 12 records, load 0 of f2 the next 4, and station 2 of load 1 is then 12 + 4
    // + 2 = 18.
    EXPECT_EQ(c.column->get_basic_force(1, 1, 2), &c.column->get_basic_forces()[18]);
    // 2 x 4 + 3 = 11, the last record of f1.
    EXPECT_EQ(c.column->get_basic_force(0, 2, 3), &c.column->get_basic_forces()[11]);
    EXPECT_EQ(c.column->get_basic_force(-1, 0, 0), nullptr);
    EXPECT_EQ(c.column->get_basic_force(0, -1, 0), nullptr);
    EXPECT_EQ(c.column->inq_forces_ready(), 1);

    // A larger table is kept; the records in use are cleared.
    c.column->get_basic_forces().resize(25);
    // A value in a record that is in use, 3 being load 0 at station 3, so that the clearing can be
    // seen.
    c.column->get_basic_forces()[3].md_M3 = 7;
    c.column->init_forces();
    EXPECT_EQ(c.column->get_basic_forces().size(), 25u);
    EXPECT_EQ(c.column->get_basic_forces()[3].md_M3, 0.0);
}

TEST(LineMemberForces, IndicesOutsideTheTableAreReportedAndAnswerNull) {
    column_with_forces c;
    add_force_file(*c.building, "f1", {"D", "L"});
    c.stations({0, 100});
    CVORN_Error::Capture capture;
    EXPECT_EQ(c.column->get_basic_force(0, 2, 0), nullptr);
    EXPECT_EQ(c.column->get_basic_force(0, 0, 2), nullptr);
    EXPECT_EQ(c.column->get_basic_force(3, 0, 0), nullptr);
    EXPECT_EQ(c.column->inq_ForceFile(1), nullptr);
    EXPECT_EQ(c.column->inq_ForceFile(0), c.file(0));
    const auto texts = report_texts(capture);
    // One report each for load 2, station 2 and file index 1, and two for file index 3; the valid
    // lookup of file 0 adds none.
    ASSERT_EQ(texts.size(), 5u) << "the bad file index is reported by the file lookup and by the table";
    EXPECT_NE(texts[0].find("CKT_Member_Line::get_basic_force"), std::string::npos);
    EXPECT_NE(texts[0].find("basic load"), std::string::npos);
    EXPECT_NE(texts[1].find("station"), std::string::npos);

    CKT_Member_Line loose;
    EXPECT_TRUE(loose.inq_ForceFiles().empty()) << "a member outside a building has no force files";
}

TEST(LineMemberForces, FilePositionsAreKeptPerForceFileWithinTheFirstSize) {
    CKT_Member_Line m;
    // The arguments are array size, index and value. The first call fixes the size at 2; the
    // force, rebar and second rebar positions each have an array of their own.
    m.set_ForceFile_Position(2, 1, 4096);
    m.set_RebarFile_Position(5, 0, 77);
    m.set_RebarFile_Position1(2, 1, 99);
    EXPECT_EQ(m.get_ForceFile_Position(1), 4096u);
    EXPECT_EQ(m.get_RebarFile_Position(0), 77u);
    EXPECT_EQ(m.get_RebarFile_Position1(1), 99u);
    // An entry that was never set reads as 0.
    EXPECT_EQ(m.get_ForceFile_Position(0), 0u);
    CVORN_Error::Capture capture;
    // The new size 5 is ignored because the array already has 2 entries. Index 3 here and index 2
    // in the next read are both outside, which makes the two reports.
    m.set_ForceFile_Position(5, 3, 1);
    EXPECT_EQ(m.get_ForceFile_Position(2), 0u);
    EXPECT_EQ(capture.count(), 2u) << "the array keeps its first size";
}

TEST(LineMemberForces, FactoredCombinationOfDeadAndLive) {
    dead_and_live c;
    CVORN_Force f;
    c.column->cal_combination_force(0, 0, 1, f);
    // 1.2 x -20,000 + 1.6 x -8,000 = -24,000 - 12,800.
    EXPECT_DOUBLE_EQ(f.md_P, -36800.0);
    EXPECT_DOUBLE_EQ(f.md_M3, 920000.0);
    EXPECT_DOUBLE_EQ(f.md_T, 2000.0);
    // The result also carries its origin: ml_Load holds the index of the combination, not of a
    // basic load, and ml_Loc the station.
    EXPECT_EQ(f.ml_Type, 1);
    EXPECT_EQ(f.ml_File, 0);
    EXPECT_EQ(f.ml_Load, 0);
    EXPECT_EQ(f.ml_Loc, 1);

    double m3 = 0, v2 = 0, t = 0;
    c.column->cal_combination_force(0, 0, 0, m3, v2, t);
    EXPECT_DOUBLE_EQ(m3, 920000.0);
    // 1.2 x 3,000 + 1.6 x 1,000. This overload must agree with the one that fills a whole force
    // record.
    EXPECT_DOUBLE_EQ(v2, 5200.0);
    EXPECT_DOUBLE_EQ(t, 2000.0);
}

TEST(LineMemberForces, ANestedCombinationAddsItsComponentsToTheSameComponents) {
    dead_and_live c;
    CVORN_Force f;
    c.column->cal_combination_force(0, 1, 0, f);
    EXPECT_DOUBLE_EQ(f.md_M3, 960000.0);
    // 0.5 x -36,800 - 20,000. Each component has its own ratio between D and L, so a nested sum
    // added to the wrong component would show.
    EXPECT_DOUBLE_EQ(f.md_P, -38400.0);
    EXPECT_DOUBLE_EQ(f.md_T, 2000.0);
    EXPECT_DOUBLE_EQ(f.md_V2, 5600.0);
    double m3 = 0, v2 = 0, t = 0;
    c.column->cal_combination_force(0, 1, 0, m3, v2, t);
    EXPECT_DOUBLE_EQ(m3, 960000.0);
    EXPECT_DOUBLE_EQ(t, 2000.0);
    EXPECT_DOUBLE_EQ(v2, 5600.0);
}

TEST(LineMemberForces, CombinationsWithTermsAreListedAtEveryStation) {
    dead_and_live c;
    c.file(0)->add_LoadingCombination_EQ("EMPTY", CKT_LoadingCombination());
    // One record is there from the start, so 1 + 2 combinations x 2 stations = 5 shows that the
    // call appends. Stations run inside combinations: out[3] is combination 1 at station 0.
    std::vector<CVORN_Force> out(1);
    c.column->cal_combination_forces(out);
    ASSERT_EQ(out.size(), 5u) << "appended, not cleared; the empty combination gives nothing";
    EXPECT_EQ(out[1].ml_Load, 0);
    EXPECT_EQ(out[2].ml_Loc, 1);
    EXPECT_EQ(out[3].ml_Load, 1);
    EXPECT_DOUBLE_EQ(out[4].md_M3, 960000.0);
}

TEST(LineMemberForces, ACombinationSwitchedOffIsNotDesigned) {
    // The column designs take the combinations ticked for design, as the
    // beams do; a file with none ticked gives them all (as read).
    dead_and_live c;
    c.file(0)->get_LoadingCombination_EQ(0)->mb_Design = 0;
    c.file(0)->get_LoadingCombination_EQ(1)->mb_Design = 1;
    std::vector<CVORN_Force> out;
    c.column->cal_combination_forces(out);
    // One record for each of the two stations, both from combination 1.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].ml_Load, 1);
    EXPECT_EQ(out[1].ml_Load, 1);
    c.file(0)->get_LoadingCombination_EQ(1)->mb_Design = 0;
    out.clear();
    c.column->cal_combination_forces(out);
    EXPECT_EQ(out.size(), 4u);
}

TEST(LineMemberForces, ACombinationThatRefersToItselfIsRefused) {
    dead_and_live c;
    CKT_ForceFile* f = c.file(0);
    // The fixture already holds combinations 0 and 1, so this one gets index 2 and its second term
    // points back to itself.
    const long self = f->add_LoadingCombination_EQ("SELF", combination({{1.0, 0, T::TERM_BASIC}, {1.0, 2, T::TERM_COMBINATION}}));
    // A, B and C get indices 3, 4 and 5 and form a ring: A takes 4, B takes 5 and C takes 3. Terms
    // may name an index that is not there yet; the refusal comes when the forces are calculated.
    const long a = f->add_LoadingCombination_EQ("A", combination({{1.0, 4, T::TERM_COMBINATION}}));
    const long b = f->add_LoadingCombination_EQ("B", combination({{0.5, 5, T::TERM_COMBINATION}}));
    const long d = f->add_LoadingCombination_EQ("C", combination({{1.0, 3, T::TERM_COMBINATION}}));
    ASSERT_EQ(self, 2);
    ASSERT_EQ(d, 5);
    for (long comb : {self, a, b, d}) {
        CVORN_Force out;
        // Caught by hand because the wording is checked as well as the throw.
        try {
            c.column->cal_combination_force(0, comb, 0, out);
            ADD_FAILURE() << "combination " << comb << " was accepted";
        } catch (const CString& text) {
            EXPECT_NE(text.Find("refers to itself"), -1) << text.GetString();
        }
        double m3 = 0, v2 = 0, t = 0;
        EXPECT_THROW(c.column->cal_combination_force(0, comb, 0, m3, v2, t), CString);
    }
    std::vector<CVORN_Force> all;
    // One looping combination makes the whole listing fail; it is not skipped in favour of the
    // good ones.
    EXPECT_THROW(c.column->cal_combination_forces(all), CString);
    // The same combination twice side by side is no cycle.
    const long twice = f->add_LoadingCombination_EQ("TWICE", combination({{1.0, 0, T::TERM_COMBINATION}, {1.0, 0, T::TERM_COMBINATION}}));
    CVORN_Force out;
    c.column->cal_combination_force(0, twice, 0, out);
    // 2 x 920,000. A check that remembered every combination met, and not just those on the
    // current path, would refuse this one.
    EXPECT_DOUBLE_EQ(out.md_M3, 1840000.0);
}

TEST(LineMemberForces, GoverningMomentComparesWholeCombinations) {
    column_with_forces c;
    add_force_file(*c.building, "f1", {"D", "W"});
    c.stations({0});
    c.basic(0, 0, 0).md_M3 = 500000;
    c.basic(0, 0, 0).md_M2 = 10000;
    c.basic(0, 1, 0).md_M3 = -450000;
    c.basic(0, 1, 0).md_M2 = 40000;
    CKT_ForceFile* f = c.file(0);
    // 1.2D + 1.0W: 600,000 after its first term, 150,000 in all.
    f->add_LoadingCombination_EQ("1.2D+W", combination({{1.2, 0, T::TERM_BASIC}, {1.0, 1, T::TERM_BASIC}}));
    f->add_LoadingCombination_EQ("0.9D", combination({{0.9, 0, T::TERM_BASIC}}));
    f->add_LoadingCombination_EQ("-0.5D", combination({{-0.5, 0, T::TERM_BASIC}}));
    f->add_LoadingCombination_EQ("W", combination({{1.0, 1, T::TERM_BASIC}}));
    // Of the combinations holding D, 1.2D+W totals 150,000 and 0.9D totals 450,000. Comparing
    // after each term would wrongly give 600,000. W alone has no D and does not take part.
    EXPECT_DOUBLE_EQ(c.column->inq_combination_force_max_M3M2(0, 0, 1, 0), 450000.0);
    // Leaves only -0.5D, and the moment comes back with its sign: -0.5 x 500,000.
    EXPECT_DOUBLE_EQ(c.column->inq_combination_force_max_M3M2(0, 0, 0, 0), -250000.0)
        << "sign 0 leaves out every combination with a positive factor of the load";
    EXPECT_DOUBLE_EQ(c.column->inq_combination_force_max_M3M2(0, 0, 2, 0), 450000.0);
    // The first argument 1 picks M2 and the second picks load W: 1.2 x 10,000 + 40,000 = 52,000,
    // against 40,000 for W alone.
    EXPECT_DOUBLE_EQ(c.column->inq_combination_force_max_M3M2(1, 1, 2, 0), 52000.0);
    EXPECT_DOUBLE_EQ(c.column->inq_combination_force_max_M3M2(0, 5, 2, 0), 0.0) << "no combination holds load 5";

    // A nested term takes the inner combination's complete value.
    f->add_LoadingCombination_EQ("0.9D+D", combination({{1.0, 1, T::TERM_COMBINATION}, {1.0, 0, T::TERM_BASIC}}));
    // Combination 1 is 0.9D, so the total is 450,000 + 500,000.
    EXPECT_DOUBLE_EQ(c.column->inq_combination_force_max_M3M2(0, 0, 1, 0), 950000.0);
}

TEST(LineMemberForces, StationsAreMatchedWithinTheTolerance) {
    CKT_Member_Line m;
    EXPECT_EQ(m.get_Loc_position(0), -1);
    *m.get_Loc_array() = {0, 100, 200};
    // Matches at 0.5 and 0.59 away and a miss at 0.7 place the tolerance between 0.59 and 0.7, on
    // either side of a station.
    EXPECT_EQ(m.get_Loc_position(100.5), 1);
    EXPECT_EQ(m.get_Loc_position(100.7), -1);
    EXPECT_EQ(m.get_Loc_position(-0.59), 0);
    EXPECT_EQ(m.get_Loc_count(), 3);
}

TEST(LineMemberForces, ZonesOfStations) {
    CKT_Member_Line m;
    // Ten stations, all at 0: zones are cut by station count, not by location.
    m.get_Loc_array()->assign(10, 0.0);
    struct Case {
        unsigned char c0, c1, c2;
        long zone, first, last;
    };
    // With 3, 4, 3 the zones are 0-2, 3-6 and 7-9. The last zone is counted back from the end, so
    // a count of 12 starts it at 10 - 12 = -2. A zone with count 0 still answers one station, as
    // in 0, 10, 0, where zone 0 is 0-0.
    const Case cases[] = {
        {3, 4, 3, 0, 0, 2}, {3, 4, 3, 1, 3, 6},   {3, 4, 3, 2, 7, 9},  {12, 0, 0, 1, 9, 9},
        {0, 10, 0, 0, 0, 0}, {0, 0, 12, 2, -2, 9}, {5, 0, 8, 1, 5, 5},
    };
    for (const Case& k : cases) {
        m.set_zone_counts(0, k.c0, k.c1, k.c2);
        // No case expects -7, so a value left unwritten shows up.
        long first = -7, last = -7;
        m.get_loc_BE(k.zone, 0, first, last);
        EXPECT_EQ(first, k.first) << int(k.c0) << "," << int(k.c1) << "," << int(k.c2) << " zone " << k.zone;
        EXPECT_EQ(last, k.last) << int(k.c0) << "," << int(k.c1) << "," << int(k.c2) << " zone " << k.zone;
    }
    long first = -7, last = -7;
    // Zones run from 0 to 2; for 3 both outputs stay as they were.
    m.get_loc_BE(3, 0, first, last);
    EXPECT_EQ(first, -7);
    EXPECT_EQ(last, -7);
    // The first argument chooses the set of counts that get_loc_BE takes as its second. One
    // station in the last zone starts it at 10 - 1 = 9.
    m.set_zone_counts(1, 1, 1, 1);
    m.get_loc_BE(2, 1, first, last);
    EXPECT_EQ(first, 9);
}

TEST(LineMemberForces, ForceNamesTrimTrailingZeros) {
    dead_and_live c;
    c.column->get_Loc_array()->at(1) = 120.0;
    CVORN_ForceID id;
    // Type, file, combination and station, in that order. The name joins the combination's name
    // and the station's location; trailing zeros go but the decimal point stays, so 120.0 becomes
    // "120.".
    id.set(1, 0, 0, 1);
    EXPECT_EQ(c.column->inq_force_name(id), "1.2D+1.6L-120.");
    c.column->get_Loc_array()->at(1) = 122.5;
    EXPECT_EQ(c.column->inq_force_name(id), "1.2D+1.6L-122.5");
    auto* second = add_force_file(*c.building, "f2", {"E"});
    second->add_LoadingCombination_EQ("EQ", combination({{1.0, 0, T::TERM_BASIC}}));
    // A force of the second file has the file number in front, counted from 1, so file index 1
    // gives "2-".
    id.set(1, 1, 0, 0);
    EXPECT_EQ(c.column->inq_force_name(id), "2-EQ-0.");
}

TEST(LineMemberForces, ReadyForcesAreNotReadAgainAndUnknownFilesFail) {
    dead_and_live c;
    // Starts at -1 to tell a count that was written from one left alone: success gives the 3 basic
    // loads, while the failure below leaves -1.
    long count = -1;
    CString text;
    EXPECT_EQ(c.column->read_forces(count, text), 1);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(text.IsEmpty());

    column_with_forces fresh;
    // A plain CKT_ForceFile is of no class that has a reader, and this column has no table ready,
    // so reading fails. The text names the file, the story and the column.
    add_force_file(*fresh.building, "f1.mdb", {"D"});
    count = -1;
    EXPECT_EQ(fresh.column->read_forces(count, text), 0);
    EXPECT_EQ(text, "...force file= f1.mdb, name= col: 1F C1");
    EXPECT_EQ(count, -1);
}

namespace {

// A column whose force readers say which file they were asked for and
// answer from a script: 1 read, 0 failed, 2 throws a text.
struct scripted_reader : CKT_Column_RC {
    // Indexed by force file; files past its end answer 1.
    std::vector<int> script;
    std::string asked;
    int answer(long file) {
        // One digit for each file in the order asked, so "01" means that file 2 was never reached.
        asked += std::to_string(file);
        const int a = file < static_cast<long>(script.size()) ? script[static_cast<size_t>(file)] : 1;
        if (a == 2) throw CString("NG: S3D file broken");
        return a;
    }
    int Read_Etabs8_Forces(long file, long&, CString& text) override {
        // Must not reach the caller: read_forces leaves the text empty on success and puts its own
        // message there on failure.
        text = "reader's own text";
        return answer(file);
    }
    // Answers 6 instead of 1 so that the result shows the reader's own value being passed on.
    int Read_Etabs6_Forces(long file, long&, CString&) override { return answer(file) ? 6 : 0; }
    int Read_QUBEX_Forces(long file, long&, CString&) override { return answer(file); }
};

}  // namespace

TEST(LineMemberForces, ReadingGoesToTheReaderOfTheFirstFilesClass) {
    struct Case {
        const char* file_class;
        std::vector<int> script;
        const char* asked;
        int result;
        const char* failed_file;
    };
    // The cases differ in what stops the loop. A 0 from the ETABS8 reader ends it at that file,
    // while the QUBEX reader may answer 0 for every file and the result is still 1; there only the
    // thrown text stops it.
    const Case cases[] = {
        {"CKT_ForceFile_ETABS8", {1, 1, 1}, "012", 1, ""},
        {"CKT_ForceFile_ETABS8", {1, 0, 1}, "01", 0, "f1"},
        {"CKT_ForceFile_ETABS6", {1, 1, 1}, "012", 6, ""},
        {"CKT_ForceFile_QUBEX", {0, 0, 0}, "012", 1, ""},
        {"CKT_ForceFile_QUBEX", {1, 2, 1}, "01", 0, "f1"},
    };
    for (const Case& k : cases) {
        // The message service is shared by the whole process, so it is emptied before each case
        // and once more after the last, or the record count below would include older messages.
        vorn::MessageService::get().reset();
        auto building = one_story_building();
        for (const char* name : {"f0", "f1", "f2"}) {
            CKT_ForceFile* file = force_file_of_class(k.file_class);
            file->set_filename(name);
            file->add_basic_load("D");
            file->add_basic_load("L");
            // The channel takes over the file that force_file_of_class left to its caller.
            building->get_database_channel()->add_forcefile(file);
        }
        auto* column = new scripted_reader();
        column->set_name("C1");
        column->script = k.script;
        // The stations that follow are set without init_forces, so no force table is ready and
        // read_forces has to ask the readers.
        building->get_floor("1F")->add_record(column);
        *column->get_Loc_array() = {0, 300};
        long count = -1;
        CString text;
        EXPECT_EQ(column->read_forces(count, text), k.result) << k.file_class;
        EXPECT_EQ(column->asked, k.asked) << k.file_class;
        if (k.result) {
            // Two basic loads in each file; the three files are not added up to 6.
            EXPECT_EQ(count, 2) << k.file_class;
            EXPECT_TRUE(text.IsEmpty());
        } else {
            EXPECT_EQ(text, CString("...force file= ") + k.failed_file + ", name= col: 1F C1") << k.file_class;
        }
        // Every script has at least two entries, so the index holds. The thrown text ends up in
        // the message service, while the caller gets the usual failure text.
        if (k.script[1] == 2) {
            EXPECT_EQ(column->get_Loc_count(), 0) << "a thrown text empties the stations";
            EXPECT_TRUE(column->get_basic_forces().empty());
            ASSERT_EQ(vorn::MessageService::get().records().size(), 1u);
            EXPECT_EQ(vorn::MessageService::get().records()[0].text, "NG: S3D file broken");
        }
    }
    vorn::MessageService::get().reset();
}
