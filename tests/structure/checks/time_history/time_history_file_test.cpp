// The time-history data file of a building: the round trip of its member
// states, the refusals A to D (and the rows' and numbers' own), each leaving
// the data set, the beams and the isolators as they were, the ground grid
// by hand and the isolators made anew at each read.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CKT_Database_Channel.h"
#include "CVORN_Isolator.h"
#include "beam_fixtures.h"
#include "CVORN_TimeHistory.h"
#include "temp_dir.h"
#include "time_history_file.h"

namespace {

const char* const kGood =
    "[TITLE]\n"
    "Building=\tTower\n"
    "[Ground]\n"
    "Story=\t1F\n"
    "DX=\t200.000\n"
    "DY=\t150.000\n"
    "Higher=\t20.000\n"
    "[ISOLATOR]\n"
    "Story=\t\n"
    "[FILES.TIMEHISTORY]\n"
    "NAME=\tramp\n"
    "GALE=\tgale.txt\n"
    "[LOAD]\n"
    "DEAD=\tDL\n"
    "LIVE=\tLL\n"
    "YIELD.FACTOR=\t1.000000\n"
    "FAILURE.FACTOR=\t1.500000\n"
    "DIRECTION=\t1.000000,0.000000,0.000000\n"
    "[FILES.TIMEHISTORY.FORCE]\n"
    "DL=\tdl.txt\n"
    "STEP.3F=\t3F.txt\n"
    "STEP.2F=\t2F.txt\n"
    "STEP.1F=\t\n"
    "[FILES.TIMEHISTORY.JOINT]\n"
    "STEP.2F=\tj2F.txt\n"
    "[YIELD_FAILURE_BEAM]\n"
    "count=\t2\n"
    "N1=\t2F, B1, 3, 5\n"
    "N2=\t3F, B2, 0, 7\n";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct Fixture {
    Fixture() {
        setenv("VORN_TALM_PROFILE", dir.file("profile.ini").c_str(), 1);
        model.building->get_database_channel()->set_filepath((dir.path().string() + "/").c_str());
        // Columns of 1F, 2F and 3F at x 0 and 600, one more of 1F at x 10;
        // girders B1 (2F), B2 and B3 (3F).
        for (const char* story : {"1F", "2F", "3F"}) {
            model.column(story, 0, 0, 50, 50);
            model.column(story, 600, 0, 50, 50);
        }
        model.column("1F", 10, 0, 50, 50);
        b1 = model.beam("2F", "B1", 0, 0, 600, 0);
        b2 = model.beam("3F", "B2", 0, 0, 600, 0);
        b3 = model.beam("3F", "B3", 600, 0, 600, 500);
        // Ten steps.
        std::string gale;
        for (int i = 0; i < 10; ++i) gale += std::to_string(0.02 * i) + " " + std::to_string(0.1 * i) + "\n";
        vorn_test::write_bytes(dir.file("gale.txt"), gale);
    }
    CKT_Building& building() { return *model.building; }
    // Writes text as the data file and reads it; the refusal's text, or "".
    std::string read(const std::string& text, const char* name = "run.this") {
        vorn_test::write_bytes(dir.file(name), text);
        CString file(name);
        try {
            vorn::time_history::read_data(building(), file);
        } catch (const CString& e) {
            return e.str();
        }
        return "";
    }
    std::pair<long, long> states(CKT_Beam* beam) {
        long y = 0, f = 0;
        beam->TimeHistory_get_status(y, f);
        return {y, f};
    }
    long isolators(const char* story) { return building().get_floor(story)->get_Isolators().get_count(); }

    vorn_test::TempDir dir;
    beam_test::Model model;
    CKT_Beam_RC* b1 = nullptr;
    CKT_Beam_RC* b2 = nullptr;
    CKT_Beam_RC* b3 = nullptr;
};

}  // namespace

TEST(TimeHistoryFile, ReadSaveAndReadBackTheSameStates) {
    Fixture f;
    ASSERT_EQ(f.read(kGood), "");
    const CVORN_TimeHistory& d = *f.building().get_TimeHistory();
    EXPECT_EQ(d.mo_Building.str(), "Tower");
    EXPECT_EQ(d.mo_Building_Owner.str(), "業主:     XXX建設");  // the default
    EXPECT_EQ(d.mo_Name.str(), "ramp");
    EXPECT_EQ(d.mo_File_Name.str(), "run.this");
    EXPECT_EQ(d.inq_elastic_id(), 10);
    EXPECT_EQ(d.mo_Force_Files, (std::vector<CString>{"3F.txt", "2F.txt", ""}));
    EXPECT_EQ(d.mo_Joint_Files, (std::vector<CString>{"", "j2F.txt", ""}));
    EXPECT_DOUBLE_EQ(d.md_Failure_Factor, 1.5);
    EXPECT_EQ(d.mb_Files_Read, 1);
    EXPECT_EQ(d.mb_Members_Checked, 1);
    // A 0 is the elastic id; a beam without a row is elastic.
    EXPECT_EQ(f.states(f.b1), std::make_pair(3L, 5L));
    EXPECT_EQ(f.states(f.b2), std::make_pair(10L, 7L));
    EXPECT_EQ(f.states(f.b3), std::make_pair(10L, 10L));

    CString copy("copy.this");
    vorn::time_history::save_data(f.building(), copy);
    const std::string saved = vorn_test::read_bytes(f.dir.file("copy.this"));
    for (const char* line : {"[YIELD_FAILURE_BEAM]\ncount=\t2\nN1=\t3F, B2, 0, 7\nN2=\t2F, B1, 3, 5\n",
                             "DIRECTION=\t1.000000,0.000000,0.000000\n", "DX=\t200.000\n", "STEP.1F=\t\n",
                             "[FILES.TIMEHISTORY.JOINT]\nSTEP.3F=\t\nSTEP.2F=\tj2F.txt\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\nin\n" << saved;

    // The copy reads back the same states over changed ones, and a second
    // read changes nothing.
    f.b1->TimeHistory_set_status(1, 1);
    f.b3->TimeHistory_set_status(2, 2);
    for (int pass = 0; pass < 2; ++pass) {
        CString name("copy.this");
        vorn::time_history::read_data(f.building(), name);
        EXPECT_EQ(f.states(f.b1), std::make_pair(3L, 5L));
        EXPECT_EQ(f.states(f.b2), std::make_pair(10L, 7L));
        EXPECT_EQ(f.states(f.b3), std::make_pair(10L, 10L));
    }
    CString again("copy2.this");
    vorn::time_history::save_data(f.building(), again);
    EXPECT_EQ(vorn_test::read_bytes(f.dir.file("copy2.this")), saved);
}

TEST(TimeHistoryFile, RefusalsLeaveDataBeamsAndIsolatorsAsTheyWere) {
    Fixture f;
    ASSERT_EQ(f.read(replaced(kGood, "[ISOLATOR]\nStory=\t\n", "[ISOLATOR]\nStory=\t2F\n")), "");
    ASSERT_EQ(f.isolators("2F"), 3);
    const std::string rows = "count=\t2\nN1=\t2F, B1, 3, 5\nN2=\t3F, B2, 0, 7\n";
    const struct {
        std::string from, to;
        const char* error;
    } cases[] = {
        // A: the ground story must be a story.
        {"Story=\t1F", "Story=\t9F", "NG: no such floor\n[Ground]\nStory=9F"},
        // B: an isolator story that is none.
        {"[ISOLATOR]\nStory=\t\n", "[ISOLATOR]\nStory=\tXF\n", "NG: no such floor\n[ISOLATOR]\nStory=XF"},
        // C: empty keys and zero factors, each naming its own key.
        {"LIVE=\tLL", "LIVE=\t", "空欄位: \n[LOAD]\nLIVE"},
        {"DEAD=\tDL", "DEAD=", "空欄位: \n[LOAD]\nDEAD"},
        {"YIELD.FACTOR=\t1.000000", "YIELD.FACTOR=\t0", "空欄位: \n[LOAD]\nYIELD.FACTOR"},
        {"FAILURE.FACTOR=\t1.500000", "FAILURE.FACTOR=\t0.", "空欄位: \n[LOAD]\nFAILURE.FACTOR"},
        {"DIRECTION=\t1.000000,0.000000,0.000000", "DIRECTION=\t0,0,0.05", "空欄位: \n[LOAD]\nDIRECTION"},
        {"NAME=\tramp", "NAME=\t", "空欄位: \n[FILES.TIMEHISTORY]\nNAME"},
        {"GALE=\tgale.txt", "GALE=\t", "空欄位: \n[FILES.TIMEHISTORY]\nGALE"},
        {"DL=\tdl.txt", "DL=\t", "空欄位: \n[FILES.TIMEHISTORY.FORCE]\nDL"},
        // D: rows naming beams (or stories) the building lacks: one heading.
        {rows, "count=\t3\nN1=\t2F, B1, 3, 5\nN2=\t2F, BX, 3, 5\nN3=\t9F, B2, 0, 4\n",
         "查無此梁: \n[YIELD_FAILURE_BEAM]\nN2N2= 2F,BX,3,5\nN3= 9F,B2,0,4\n"},
        // Rows and numbers that cannot be read.
        {rows, "count=\t1\nN1=\t2F B1 3 5\n", "NG: not a row \"story, beam, yield, failure\": \n[YIELD_FAILURE_BEAM]\nN1=2F B1 3 5"},
        {rows, "count=\t2\nN1=\t2F, B1, 3, 5\n", "NG: not a row \"story, beam, yield, failure\": \n[YIELD_FAILURE_BEAM]\nN2="},
        {rows, "count=\t1\nN1=\t2F, B1, 3, 70000\n", "NG: a step outside 0 .. 10 (the steps of gale.txt)"},
        {rows, "count=\tmany\n", "NG: not a number: \n[YIELD_FAILURE_BEAM]\ncount=many"},
        {"DX=\t200.000", "DX=\t0", "NG: the ground grid's spacing must be positive"},
        {"DY=\t150.000", "DY=\tabc", "NG: not a number: \n[Ground]\nDY=abc"},
        {"GALE=\tgale.txt", "GALE=\tnone.txt", "NG: can't open file= "},
        // E: factors past the dialog's bounds.
        {"YIELD.FACTOR=\t1.000000", "YIELD.FACTOR=\t-1e308", "NG: "},
        {"FAILURE.FACTOR=\t1.500000", "FAILURE.FACTOR=\t1000.5", "NG: "},
        // F: files outside the model folder.
        {"GALE=\tgale.txt", "GALE=\t../a/gale.txt",
         "NG: the file must lie in the model folder: \n[FILES.TIMEHISTORY]\nGALE=../a/gale.txt"},
        {"GALE=\tgale.txt", "GALE=\t/tmp/gale.txt", "NG: the file must lie in the model folder"},
        {"GALE=\tgale.txt", "GALE=\tsub\\..\\..\\gale.txt", "NG: the file must lie in the model folder"},
        {"STEP.2F=\t2F.txt", "STEP.2F=\t../a/2F.txt",
         "NG: the file must lie in the model folder: \n[FILES.TIMEHISTORY.FORCE]\nSTEP.2F=../a/2F.txt"},
        {"STEP.2F=\tj2F.txt", "STEP.2F=\tC:/j2F.txt",
         "NG: the file must lie in the model folder: \n[FILES.TIMEHISTORY.JOINT]\nSTEP.2F=C:/j2F.txt"},
    };
    for (const auto& c : cases) {
        const std::string error = f.read(replaced(kGood, c.from, c.to), "bad.this");
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.to << "\n-> " << error;
        if (c.to.find("FACTOR") != std::string::npos && std::string(c.error) == "NG: ")
            EXPECT_NE(error.find("不在 0 至 1000 之間"), std::string::npos) << error;
        const CVORN_TimeHistory& d = *f.building().get_TimeHistory();
        EXPECT_EQ(d.mo_File_Name.str(), "run.this") << c.to;
        EXPECT_EQ(d.mo_Isolator_Story.str(), "2F") << c.to;
        EXPECT_EQ(f.states(f.b1), std::make_pair(3L, 5L)) << c.to;
        EXPECT_EQ(f.states(f.b2), std::make_pair(10L, 7L)) << c.to;
        EXPECT_EQ(f.isolators("2F"), 3) << c.to;
    }
    // A file that is not there, and no name at all, are refused; nothing
    // is read with an empty name.
    CString none("none.this"), empty;
    EXPECT_THROW(vorn::time_history::read_data(f.building(), none), CString);
    EXPECT_THROW(vorn::time_history::read_data(f.building(), empty), CString);
    EXPECT_THROW(vorn::time_history::save_data(f.building(), empty), CString);
    EXPECT_EQ(f.states(f.b1), std::make_pair(3L, 5L));
    // A direction of 0.2 is long enough.
    EXPECT_EQ(f.read(replaced(kGood, "DIRECTION=\t1.000000,0.000000,0.000000", "DIRECTION=\t0,0,0.2")), "");
}

TEST(TimeHistoryFile, IsolatorsMadeAnewAtEachRead) {
    Fixture f;
    const std::string with = replaced(kGood, "[ISOLATOR]\nStory=\t\n", "[ISOLATOR]\nStory=\t2F\n");
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(f.read(with), "");
        // 2F's joints with a column above (at 720) over 1F's joints with a
        // column below (at 400) closer than 20: x 0 over x 0 and x 10, x 600
        // over x 600. A second read replaces them.
        CRecords<CVORN_Isolator*>& list = f.building().get_floor("2F")->get_Isolators();
        ASSERT_EQ(list.get_count(), 3) << pass;
        for (CVORN_Isolator* iso : list.get_list()) {
            EXPECT_DOUBLE_EQ(iso->md_Height, 320.0);
            EXPECT_DOUBLE_EQ(iso->mp_Joint_Upper->get_point().z, 720.0);
            EXPECT_DOUBLE_EQ(iso->mp_Joint_Lower->get_point().z, 400.0);
            EXPECT_EQ(iso->get_name(), iso->mp_Joint_Lower->get_name());
            EXPECT_LT(std::abs(iso->mp_Joint_Upper->get_point().x - iso->mp_Joint_Lower->get_point().x), 20.0);
            EXPECT_DOUBLE_EQ(iso->md_Display_Size_1, 40.0);
        }
    }
    EXPECT_EQ(f.isolators("1F") + f.isolators("3F"), 0);
    // An empty isolator story means a building without isolators.
    ASSERT_EQ(f.read(kGood), "");
    EXPECT_EQ(f.isolators("2F"), 0);
}

TEST(TimeHistoryFile, GroundGridByHand) {
    Fixture f;
    // Without a Ground section: the last story (1F, top at 400), 200 by 150.
    std::string text = kGood;
    text.erase(text.find("[Ground]"), text.find("[ISOLATOR]") - text.find("[Ground]"));
    ASSERT_EQ(f.read(text), "");
    const CVORN_TimeHistory_Ground& g = f.building().get_TimeHistory()->mo_Ground;
    EXPECT_EQ(g.mo_Story.str(), "1F");
    EXPECT_DOUBLE_EQ(g.md_DX, 200.0);
    EXPECT_DOUBLE_EQ(g.md_DY, 150.0);
    EXPECT_DOUBLE_EQ(g.md_z[0], 400.0);
    EXPECT_DOUBLE_EQ(g.md_z[1], 400.0);
    // Joints span x -5000 .. 600 and y -5000 .. 500; 300 beyond each side:
    // NX = int(6200 / 200 + 0.6) = 31, xmax = -5300 + 31 x 200 = 900;
    // NY = int(6100 / 150 + 0.6) = 41, ymax = -5300 + 41 x 150 = 850.
    EXPECT_DOUBLE_EQ(g.md_xmin, -5300.0);
    EXPECT_DOUBLE_EQ(g.md_ymin, -5300.0);
    EXPECT_EQ(g.ml_NX, 31);
    EXPECT_EQ(g.ml_NY, 41);
    EXPECT_DOUBLE_EQ(g.md_xmax, 900.0);
    EXPECT_DOUBLE_EQ(g.md_ymax, 850.0);
    std::vector<MKT_Vector3d> lines;
    g.grid_lines(lines);
    EXPECT_EQ(lines.size(), 2u * (32 + 42));
}
