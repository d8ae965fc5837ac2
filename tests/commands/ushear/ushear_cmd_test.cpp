// The story-shear command plug-in: its registration table, the settings
// command's keys (limits, loads by name, verify_data, the story forces) and
// the hinge command's keys on the demo building, the story-forces file, and
// talm's exit status when a command refuses.
#include <gtest/gtest.h>

#include <string>

#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CVORN_Auto_Seismic_User_Loads.h"
#include "CVORN_Ctl_UShear.h"
#include "DialogDriver.h"
#include "MessageService.h"
#include "etabs_import.h"
#include "model_builder.h"
#include "private_profile.h"
#include "run_process.h"
#include "s3d_forces.h"
#include "story_forces_file.h"
#include "temp_dir.h"
#include "test_path.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The demo building with its forces, as the document of the commands.
struct demo_fixture {
    vorn_test::TempDir dir;
    std::unique_ptr<CKT_Building> building;
    demo_fixture() {
        vorn::MessageService::get().reset();
        building = vorn_test::model_builder().build();
        // Copies, so that the import's report stays out of the source tree.
        for (const char* name : {"demo.e2k", "demo.s3d"})
            vorn_test::write_bytes(dir.file(name), vorn_test::read_bytes(std::string(std::string(VORN_DEMO_DIR) + "/") + name));
        vorn::etabs::import_text_model_file(CString(dir.file("demo.e2k").c_str()), *building);
        vorn_test::attach_s3d(*building, dir.file("demo.s3d"));
        CKTUI_Manager::get()->setup_members();
        CKTUI_Manager::get()->set_database(building.get());
    }
    ~demo_fixture() {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
    }
    long run(const std::string& text) { return CKTUI_Manager::get()->call_UIM_CMD(text.c_str()); }
    CVORN_Ctl_UShear& ctl() { return *building->UShear_get_ctl(); }
    std::string error() const { return CKTUI_Manager::get()->last_error().str(); }
    long hinges(const char* story) {
        long n = 0;
        for (CKT_Column* c : building->get_floor(story)->get_Columns().get_list()) n += c->get_endi_UShear_Plastic_Hinge();
        return n;
    }
};

TEST(UShearCommandModule, RegistersTheThreeCommandsInOrder) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->setup_members();
    struct Row {
        const char* name;
        const char* class_name;
        const char* help;
    } rows[] = {
        {"UShear_Setting", "CCmd3_UShear_Setting", "UShear_Setting.htm"},
        {"UShear_Plastic_Hing", "CCmd3_UShear_Set_Plastic_Hinge", "UShear_Assign_Plastic_Hing.htm"},
        {"UShearCal", "CCmd3_UShear_Calculate", "UShear_Calculate.htm"},
    };
    long index = 0;
    for (const Row& r : rows) {
        const CKTUI_CmdInfo* info = ui->find_command(r.name);
        ASSERT_NE(info, nullptr) << r.name;
        EXPECT_EQ(info->mo_Class, r.class_name);
        EXPECT_EQ(info->mo_Help, r.help);
        EXPECT_EQ(info->mo_Module, "CKTUI_Member_UShear_Cmd");
        EXPECT_EQ(info->ml_Index, index++);
    }
    // The run needs a building.
    ui->set_database(nullptr);
    EXPECT_EQ(ui->call_UIM_CMD("UShearCal direction=+X;"), KTUI_CMD_FAILED);
    EXPECT_TRUE(contains(ui->last_error().str(), "NG: UShearCal: no building")) << ui->last_error().str();
}

TEST(UShearSetting, KeysTakeLoadsByNameAndApply) {
    demo_fixture f;
    ASSERT_EQ(f.run("UShear_Setting algorithm=EI/L; dead=DL; live=LL; live_factor=0.25; eqx=EQX; eqy=EQY; np=60; "
                    "degree_max=45; allow_empty=Y; fy_factor=1.25; fai=0.95;"),
              KTUI_CMD_FINISHED)
        << f.error();
    CVORN_Ctl_UShear& u = f.ctl();
    EXPECT_EQ(u.ml_Algorithm, 1);
    EXPECT_EQ(u.mo_Dead.ml_ID, 0);  // DL LL EQX EQY
    EXPECT_EQ(u.mo_Live.ml_ID, 1);
    EXPECT_DOUBLE_EQ(u.mo_Live.md_Factor, 0.25);
    EXPECT_EQ(u.mo_Seismic_Loads[0].ml_Load, 2);
    EXPECT_EQ(u.mo_Seismic_Loads[1].ml_Load, 3);
    EXPECT_EQ(u.mo_Seismic_Loads[1].mo_Name, "EQY");
    EXPECT_EQ(u.ml_NP_PM_Curve, 60);
    EXPECT_DOUBLE_EQ(u.md_Degree_Max, 45.0);
    EXPECT_EQ(u.mb_Allowed_Member_With_Empty_RebarData, 1);
    EXPECT_DOUBLE_EQ(u.md_Beam_Fai, 0.95);
    // The algorithm by its number or its bracketed name, too.
    ASSERT_EQ(f.run("UShear_Setting algorithm=[土木404-96];"), KTUI_CMD_FINISHED) << f.error();
    EXPECT_EQ(u.ml_Algorithm, 0);
    ASSERT_EQ(f.run("UShear_Setting algorithm=1;"), KTUI_CMD_FINISHED) << f.error();
    EXPECT_EQ(u.ml_Algorithm, 1);
}

// The values at the ends of each argument's limits are taken; an empty
// value keeps the setting.
TEST(UShearSetting, ValuesAtTheLimitsAreTaken) {
    demo_fixture f;
    struct Case {
        const char* args;
        double CVORN_Ctl_UShear::*real;
        double value;
    } cases[] = {
        {"fai=0.9;", &CVORN_Ctl_UShear::md_Beam_Fai, 0.9},
        {"fai=1;", &CVORN_Ctl_UShear::md_Beam_Fai, 1.0},
        {"fy_factor=3;", &CVORN_Ctl_UShear::md_Beam_Fy_Factor, 3.0},
        {"t_factor=1;", &CVORN_Ctl_UShear::md_Beam_T_Factor, 1.0},
        {"column_mp_factor=0.1;", &CVORN_Ctl_UShear::md_Column_MP_Factor, 0.1},
        {"column_mp_factor=1e3;", &CVORN_Ctl_UShear::md_Column_MP_Factor, 1000.0},
        {"degree_max=10;", &CVORN_Ctl_UShear::md_Degree_Max, 10.0},
        {"degree_max=90;", &CVORN_Ctl_UShear::md_Degree_Max, 90.0},
        {"degree_max=;", &CVORN_Ctl_UShear::md_Degree_Max, 90.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ASSERT_EQ(f.run(std::string("UShear_Setting dead=DL; live=LL; eqx=EQX; eqy=EQY; ") + c.args),
                  KTUI_CMD_FINISHED)
            << f.error();
        EXPECT_DOUBLE_EQ(f.ctl().*c.real, c.value);
    }
    ASSERT_EQ(f.run("UShear_Setting np=30; live2_factor=0; live_factor=1; column_mp_method=2; allow_empty=yes;"),
              KTUI_CMD_FINISHED)
        << f.error();
    EXPECT_EQ(f.ctl().ml_NP_PM_Curve, 30);
    EXPECT_DOUBLE_EQ(f.ctl().mo_Live.md_Factor, 1.0);
    EXPECT_EQ(f.ctl().mo_Column_MP_Method.get_index(), 1);
    EXPECT_EQ(f.ctl().mb_Allowed_Member_With_Empty_RebarData, 1);
    ASSERT_EQ(f.run("UShear_Setting np=1000; allow_empty=n; algorithm=ei/l;"), KTUI_CMD_FINISHED) << f.error();
    EXPECT_EQ(f.ctl().ml_NP_PM_Curve, 1000);
    EXPECT_EQ(f.ctl().mb_Allowed_Member_With_Empty_RebarData, 0);
    EXPECT_EQ(f.ctl().ml_Algorithm, 1);
}

TEST(UShearSetting, RefusalsChangeNothing) {
    demo_fixture f;
    ASSERT_EQ(f.run("UShear_Setting dead=DL; live=LL; eqx=EQX; eqy=EQY;"), KTUI_CMD_FINISHED) << f.error();
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        // The reader refuses a value against the command's table.
        {"fai=0.8;", "NG: UShear_Setting: fai=0.8: a number from 0.9 to 1"},
        {"fai=1.0001;", "fai=1.0001: a number from 0.9 to 1"},
        {"fy_factor=3.5;", "fy_factor=3.5: a number from 1 to 3"},
        {"t_factor=0.9;", "t_factor=0.9: a number from 1 to 2"},
        {"column_mp_factor=0;", "column_mp_factor=0: a number from 0.1 to 1000"},
        {"np=29;", "np=29: a whole number from 30 to 1000"},
        {"np=1001;", "np=1001: a whole number from 30 to 1000"},
        {"np=60.5;", "np=60.5: a whole number from 30 to 1000"},
        {"degree_max=5;", "degree_max=5: a number from 10 to 90°"},  // not 0: a frame must lie near the push
        {"live_factor=1.5;", "live_factor=1.5: a number from 0 to 1"},
        {"dead_factor=-0.1;", "dead_factor=-0.1: a number from 0 to 1"},
        {"live2_factor=nan;", "live2_factor=nan: a number from 0 to 1"},
        {"eqx=EQZ;", "no such basic load (the basic loads: DL LL EQX EQY)"},
        {"eqx_file=3;", "no such force file"},
        {"eqx_file=1x;", "no such force file"},
        {"eqx_file=0x1;", "no such force file"},
        {"algorithm=2;", "NG: UShear_Setting: algorithm=2: 0 [土木404-96] or 1 [EI/L]"},
        {"allow_empty=maybe;", "NG: UShear_Setting: allow_empty=maybe: Y or N"},
        {"column_mp_method=3;", "NG: UShear_Setting: column_mp_method=3: 1 (P-M curve) or 2 (design moments)"},
        {"np=abc;", "np=abc: a whole number from 30 to 1000"},
        {"fai=1x;", "fai=1x: a number from 0.9 to 1"},
        {"frames=all;", "unknown key \"frames\""},
        {"live=DL;", "組合載重項目不可重複"},                          // verify_data
        {"eqx=DL;", "NG: X向地震力不可與靜載重相同"},                   // a quake on a gravity load
        {"eqy=LL;", "NG: Y向地震力不可與活載重相同"},
        {"dead_factor=0; live_factor=0;", "係數不可全為0"},            // verify_data
        {"story_forces=/nonexistent/forces.txt;", "cannot read"},
        {"story_forces=;", "story_forces= needs a file"},
        // Not regular files: refused before they are opened (a FIFO would
        // hang the open, a device run on without end).
        {"story_forces=/tmp;", "/tmp: a folder, not a file"},
        {"story_forces=/dev/zero;", "/dev/zero: a device, pipe or socket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // A refusal after an accepted key keeps that one out, too.
        EXPECT_EQ(f.run(std::string("UShear_Setting np=500; ") + c.args), KTUI_CMD_FAILED);
        EXPECT_TRUE(contains(f.error(), c.says)) << f.error();
        EXPECT_EQ(f.ctl().ml_NP_PM_Curve, 120);
        EXPECT_EQ(f.ctl().mo_Live.ml_ID, 1);
        EXPECT_DOUBLE_EQ(f.ctl().mo_Live.md_Factor, 0.5);
        EXPECT_DOUBLE_EQ(f.ctl().md_Beam_Fai, 1.0);
    }
}

// A run on settings never chosen takes the loads the force file's types
// propose; settings that cannot run (no load left to take for a quake) are
// refused in the program's language and leave the last report as it was.
TEST(UShearCalculate, SettingsThatCannotRunAreRefused) {
    demo_fixture f;
    CKT_ForceFile* file = f.building->get_database_channel()->get_forcefile(0);
    ASSERT_NE(file, nullptr);
    const CKT_ForceFile::Proposed_Loads p = file->propose_loads();
    EXPECT_EQ(file->basic_load_name(p.dead), "DL");
    EXPECT_EQ(file->basic_load_name(p.live), "LL");
    EXPECT_EQ(file->basic_load_name(p.eqx), "EQX");
    EXPECT_EQ(file->basic_load_name(p.eqy), "EQY");

    // The combinations of the imported model start switched on, as the
    // designs read them: the force listing lists all ten.
    CString listing;
    f.building->get_floor("2F")->get_column("C1")->output_forces(listing, 0, 1, 0, 0);
    EXPECT_TRUE(contains(listing.str(), "       Combo Load  =  10 (不含關閉數0)\n")) << listing.str().substr(0, 400);

    vorn_test::write_bytes(f.dir.file("US_X_0.txt"), "an earlier run's report\n");
    // Every load but LL typed dead: no quake to propose.
    file->get_loads_seismic().clear();
    file->get_loads_dead() = {0, 2, 3};
    EXPECT_EQ(f.run("UShearCal direction=+X;"), KTUI_CMD_FAILED);
    EXPECT_TRUE(contains(f.error(), "NG: X向地震力不可與靜載重相同")) << f.error();
    EXPECT_FALSE(contains(f.error(), "Error")) << f.error();
    EXPECT_EQ(vorn_test::read_bytes(f.dir.file("US_X_0.txt")), "an earlier run's report\n");
}

// A model with one quake load: the X axis set, the Y axis left unset or on
// the same load, and the +X run goes to the frames; a run along the unset
// axis is refused and names that axis. (The demo has no beam drawings: no
// frame can be calculated, and a run that checked nothing fails, the last
// report left as it was.)
TEST(UShearSetting, OneQuakeLoadRunsItsOwnDirection) {
    demo_fixture f;
    // The force file types one load as a quake: EQX (DL LL EQX EQY).
    f.building->get_database_channel()->get_forcefile(0)->get_loads_seismic() = {2};
    vorn_test::write_bytes(f.dir.file("US_X_0.txt"), "an earlier run's report\n");
    const auto ran_to_the_frames = [&] {
        EXPECT_EQ(f.run("UShearCal direction=+X;"), KTUI_CMD_FAILED);
        EXPECT_TRUE(contains(f.error(), "NG: UShearCal: 構架 ")) << f.error();
        EXPECT_TRUE(contains(f.error(), "皆未能計算, 未檢核 (frame=")) << f.error();
        EXPECT_TRUE(contains(f.error(), "無繪圖梁")) << f.error();
        EXPECT_EQ(vorn_test::read_bytes(f.dir.file("US_X_0.txt")), "an earlier run's report\n");
    };
    for (const char* args : {"UShear_Setting dead=DL; live=LL; eqx=EQX;", "UShear_Setting eqy=EQX;"}) {
        SCOPED_TRACE(args);
        ASSERT_EQ(f.run(args), KTUI_CMD_FINISHED) << f.error();
        ran_to_the_frames();
    }
    f.ctl().mo_Seismic_Loads[1].ml_Load = 0;  // Y on the dead load: not set
    ran_to_the_frames();
    EXPECT_EQ(f.run("UShearCal direction=+Y;"), KTUI_CMD_FAILED);
    EXPECT_TRUE(contains(f.error(), "NG: Y向地震力不可與靜載重相同")) << f.error();
}

// A story range never chosen (a new model's: the top story alone and no
// hinge) is the whole building, from the top story to the first above the
// base, in the hinge command (in the run: story_shear_run_test); a range
// chosen stays; a run refused, or one that could calculate no frame (no
// beam drawings here), leaves the range and the hinges as they were.
TEST(UShearPlasticHinge, ARangeNeverChosenIsTheWholeBuilding) {
    {
        demo_fixture f;
        for (const char* run : {"UShearCal frames=NoSuchFrame;", "UShearCal direction=+X;"}) {
            SCOPED_TRACE(run);
            EXPECT_EQ(f.run(run), KTUI_CMD_FAILED);
            EXPECT_EQ(f.ctl().ml_Floor_End, 0);
            EXPECT_EQ(f.hinges("2F"), 0);
        }
    }
    {
        demo_fixture f;
        const long n2F = static_cast<long>(f.building->get_floor("2F")->get_Columns().get_count());
        ASSERT_EQ(f.run("UShear_Plastic_Hing clear=0;"), KTUI_CMD_FINISHED) << f.error();
        EXPECT_EQ(f.ctl().ml_Floor_End, 3);
        EXPECT_EQ(f.hinges("2F"), n2F);
    }
    {
        // The dialog proposes it as a step that 計算 takes.
        demo_fixture f;
        vorn::DialogDriver d;
        ASSERT_EQ(f.run("UShear_Plastic_Hing"), KTUI_CMD_STAY) << f.error();
        EXPECT_TRUE(contains(d.show(), "最低樓層-其柱下端產生塑鉸 = 2F")) << d.show();
        EXPECT_TRUE(contains(d.show(), "最高樓層-計算其柱兩端彎矩 = RF")) << d.show();
        EXPECT_EQ(d.press("200"), "");
        EXPECT_EQ(f.ctl().ml_Floor_End, 3);
    }
    {
        // The top story alone, chosen: it stays.
        demo_fixture f;
        ASSERT_EQ(f.run("UShear_Plastic_Hing highest=RF; lowest=RF;"), KTUI_CMD_FINISHED) << f.error();
        EXPECT_EQ(f.run("UShearCal direction=+X;"), KTUI_CMD_FAILED);
        EXPECT_EQ(f.ctl().ml_Floor_End, 0);
        EXPECT_EQ(f.hinges("2F"), 0);
    }
}

TEST(UShearSetting, StoryForcesReplaceTheirLoadsEntries) {
    demo_fixture f;
    const std::string path = f.dir.file("forces.txt");
    vorn_test::write_bytes(path,
                           "# load story Fx Fy (tf)\n"
                           "EQX RF 30.5 0\n"
                           "EQX, 4F, 20, 0\n"
                           "\n"
                           "EQY\tRF\t0\t28\n");
    CVORN_Auto_Seismic_User_Loads& loads = f.ctl().mo_Seismic_User_Loads;
    loads.add_load("EQX", "", "2F", "", 999, 999, 0);  // an old entry of a load the file names
    loads.add_load("EQ9", "", "2F", "", 7, 8, 0);      // a load the file does not name
    ASSERT_EQ(f.run("UShear_Setting dead=DL; live=LL; story_forces=" + path + ";"), KTUI_CMD_FINISHED) << f.error();
    double v = 0;
    EXPECT_EQ(loads.inq_User_load("EQX", "RF", 0, v), 1);
    EXPECT_DOUBLE_EQ(v, 30500.0);  // kgf
    EXPECT_EQ(loads.inq_User_load("EQX", "4F", 0, v), 1);
    EXPECT_DOUBLE_EQ(v, 20000.0);
    EXPECT_EQ(loads.inq_User_load("EQX", "2F", 0, v), 0) << "replaced";
    EXPECT_EQ(loads.inq_User_load("EQY", "RF", 1, v), 1);
    EXPECT_DOUBLE_EQ(v, 28000.0);
    EXPECT_EQ(loads.inq_User_load("EQ9", "2F", 1, v), 1);
    EXPECT_DOUBLE_EQ(v, 8.0);

    // A bad line anywhere: refused with its number, nothing entered.
    vorn_test::write_bytes(path, "EQX RF 1 0\nEQX 9F 1 0\n");
    EXPECT_EQ(f.run("UShear_Setting dead=DL; live=LL; story_forces=" + path + ";"), KTUI_CMD_FAILED);
    EXPECT_TRUE(contains(f.error(), "line 2: unknown story \"9F\"")) << f.error();
    EXPECT_EQ(loads.inq_User_load("EQX", "RF", 0, v), 1);
    EXPECT_DOUBLE_EQ(v, 30500.0);
}

TEST(StoryForcesFile, Refusals) {
    const std::vector<CString> loads{"DL", "EQX", "EQY"}, stories{"RF", "2F"};
    struct Case {
        std::string text;
        const char* says;
    } cases[] = {
        {"EQX RF 1\n", "line 1: 3 fields"},
        {"# note\n\nEQZ RF 1 0\n", "line 3: unknown load \"EQZ\" (the basic loads: DL EQX EQY)"},
        {"EQX 3F 1 0\n", "line 1: unknown story \"3F\""},
        {"EQX RF 1 x\n", "line 1: Fx and Fy must be numbers"},
        {"EQX RF nan 0\n", "line 1: Fx and Fy must be numbers"},
        {"EQX RF 1e999 0\n", "line 1: Fx and Fy must be numbers"},
        // A force is the whole field: a NUL or anything after the number
        // refuses it, never a part read as the force.
        {std::string("EQX RF 7\0" "6.6252 0\n", 18), "line 1: Fx and Fy must be numbers"},
        {std::string("EQX RF 1 \0" "0\n", 12), "line 1: Fx and Fy must be numbers"},
        {"EQX RF 76.6252x 0\n", "line 1: Fx and Fy must be numbers"},
        {"EQX RF 0x3 0\n", "line 1: Fx and Fy must be numbers"},
        {"EQX RF 1,5 0\n", "line 1: 5 fields"},
        {"EQX RF inf 0\n", "line 1: Fx and Fy must be numbers"},
        {"EQX RF 1 0\r\nEQX RF 2 0\r\n", "line 2: a second force of load EQX at story RF"},
        {"eqx RF 1 0\n", "unknown load \"eqx\""},  // names compare exactly
        // Finite, beyond the forces of any building (bounded as the forces
        // of an analysis are: 1e13 kgf).
        {"EQX RF 1 0\nEQY 2F 0 1e306\n", "line 2: load EQY at story 2F: Fx 0 Fy 1e306 tf is beyond the forces of a building (at most 1e+10 tf)"},
        {"EQX RF -8.7e300 0\n", "line 1: load EQX at story RF: Fx -8.7e300 Fy 0 tf is beyond"},
        {"EQX RF 1.0000001e10 0\n", "tf is beyond"},
        // CR-only line ends: one line to a reader of LF, refused.
        {"# load story Fx Fy\rEQX RF 1 0\rEQY RF 0 1\r", "line 1: a carriage return inside the line"},
        {"EQX RF 1 0\r\nEQY RF 0 1\rEQX 2F 1 0\n", "line 2: a carriage return inside the line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Story_Force> forces{Story_Force{}};
        CString error;
        EXPECT_FALSE(read_story_forces(c.text, loads, stories, forces, error));
        EXPECT_TRUE(contains(error.str(), c.says)) << error.GetString();
        EXPECT_EQ(forces.size(), 1u) << "left as it was";
    }
    std::vector<Story_Force> forces;
    CString error;
    ASSERT_TRUE(read_story_forces("EQX RF -1.5 2\r\n", loads, stories, forces, error)) << error.GetString();
    ASSERT_EQ(forces.size(), 1u);
    EXPECT_DOUBLE_EQ(forces[0].fx, -1500.0);
    EXPECT_DOUBLE_EQ(forces[0].fy, 2000.0);
    EXPECT_TRUE(read_story_forces("", loads, stories, forces, error));
    EXPECT_TRUE(forces.empty());
    // A UTF-8 byte-order mark is skipped, not read as part of the load.
    ASSERT_TRUE(read_story_forces("\xEF\xBB\xBF" "EQX RF 1 0\n", loads, stories, forces, error)) << error.GetString();
    ASSERT_EQ(forces.size(), 1u);
    EXPECT_EQ(forces[0].load, "EQX");
}

TEST(UShearPlasticHinge, KeysSetTheRangeAndTheHinges) {
    demo_fixture f;
    ASSERT_EQ(f.run("UShear_Plastic_Hing highest=RF; lowest=2F;"), KTUI_CMD_FINISHED) << f.error();
    const long columns_2F = static_cast<long>(f.building->get_floor("2F")->get_Columns().get_count());
    ASSERT_GT(columns_2F, 0);
    EXPECT_EQ(f.hinges("2F"), columns_2F);
    EXPECT_EQ(f.hinges("3F"), 0);
    EXPECT_EQ(f.ctl().ml_Floor_Start, 0);  // RF 4F 3F 2F
    EXPECT_EQ(f.ctl().ml_Floor_End, 3);

    // Moving the lowest story moves the hinges; a toggle flips one column.
    ASSERT_EQ(f.run("UShear_Plastic_Hing lowest=3F; toggle=2F C1;"), KTUI_CMD_FINISHED) << f.error();
    EXPECT_EQ(f.hinges("2F"), 1);
    EXPECT_EQ(f.hinges("3F"), static_cast<long>(f.building->get_floor("3F")->get_Columns().get_count()));
    EXPECT_EQ(f.ctl().ml_Floor_End, 2);

    // Clear, then the lowest story again: only its columns hinge.
    ASSERT_EQ(f.run("UShear_Plastic_Hing clear=1; lowest=3F;"), KTUI_CMD_FINISHED) << f.error();
    EXPECT_EQ(f.hinges("2F"), 0);
    EXPECT_EQ(f.hinges("3F"), static_cast<long>(f.building->get_floor("3F")->get_Columns().get_count()));

    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"lowest=9F;", "lowest=9F: no such story"},
        {"toggle=2F C99;", "no such column in 2F"},
        {"toggle=C1;", "write <story> <column>"},
        {"highest=2F; lowest=RF;", "the highest story 2F lies below the lowest RF"},
        {"clear=maybe;", "1 or 0"},
        {"story=2F;", "unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(f.run(std::string("UShear_Plastic_Hing clear=1; ") + c.args), KTUI_CMD_FAILED);
        EXPECT_TRUE(contains(f.error(), c.says)) << f.error();
        EXPECT_EQ(f.hinges("3F"), static_cast<long>(f.building->get_floor("3F")->get_Columns().get_count()));
        EXPECT_EQ(f.ctl().ml_Floor_End, 2);
    }
}

// The settings dialog: nothing applied without an edit; a factor asked on
// a combination row shows in its caption alone; an edit applied on "計算".
TEST(UShearSettingDialog, AppliesOnlyEditsAndShowsTheFactor) {
    demo_fixture f;
    vorn::DialogDriver d;
    ASSERT_EQ(f.run("UShear_Setting"), KTUI_CMD_STAY) << f.error();
    auto* cmd = CKTUI_Manager::get()->active_command();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(d.press("200"), "");
    EXPECT_EQ(cmd->DBM_Counter(), 0);
    EXPECT_EQ(f.ctl().ml_NP_PM_Curve, 120);

    EXPECT_EQ(d.set("5.1 PM curve點數 (120)", "200"), "");
    EXPECT_NE(d.set("5.1 PM curve點數 (120)", "20"), "") << "below 30";
    EXPECT_EQ(d.set("1.00 x", "DL"), "");
    EXPECT_EQ(d.set("0.50 x", "LL"), "");
    vorn::MessageService::get().push_input(std::string("0.9"));
    EXPECT_EQ(d.request("0.50 x"), "");
    EXPECT_TRUE(contains(d.show(), "0.90 x  = LL")) << d.show();
    EXPECT_EQ(f.ctl().ml_NP_PM_Curve, 120) << "not applied yet";
    EXPECT_EQ(d.press("200"), "");
    EXPECT_EQ(f.ctl().ml_NP_PM_Curve, 200);
    EXPECT_DOUBLE_EQ(f.ctl().mo_Live.md_Factor, 0.9);
    EXPECT_EQ(cmd->DBM_Counter(), 0);
}

// A quake chosen on a gravity load of the combination (the dead load, the
// live load) is refused at its row, as the typed command refuses it: the
// statement fails with the reason, the row keeps its load, and "計算"
// applies nothing of it.
TEST(UShearSettingDialog, AQuakeOnAGravityLoadIsRefusedAtItsRow) {
    demo_fixture f;
    vorn::DialogDriver d;
    ASSERT_EQ(f.run("UShear_Setting"), KTUI_CMD_STAY) << f.error();
    EXPECT_EQ(d.run_line("set 1.00 x=DL"), "");
    EXPECT_EQ(d.run_line("set 0.50 x=LL"), "");
    for (const auto& [load, refusal] : {std::pair<const char*, const char*>{"DL", "NG: X向地震力不可與靜載重相同"},
                                        {"LL", "NG: X向地震力不可與活載重相同"}}) {
        SCOPED_TRACE(load);
        const std::string said = d.run_line(std::string("set 3.2 基本載重=") + load);
        EXPECT_TRUE(contains(said, refusal)) << said;
        EXPECT_FALSE(contains(d.show(), std::string("3.2 基本載重 = ") + load)) << d.show();
    }
    EXPECT_EQ(d.run_line("press 200"), "");
    EXPECT_NE(f.ctl().mo_Seismic_Loads[0].ml_Load, f.ctl().mo_Dead.ml_ID);
    EXPECT_NE(f.ctl().mo_Seismic_Loads[0].ml_Load, f.ctl().mo_Live.ml_ID);
    // The dead load chosen equal to the quake: refused at 計算.
    CKTUI_Manager::get()->end_all_commands();
    ASSERT_EQ(f.run("UShear_Setting"), KTUI_CMD_STAY) << f.error();
    EXPECT_EQ(d.run_line("set 3.2 基本載重=EQX"), "");
    EXPECT_EQ(d.run_line("press 200"), "");
    EXPECT_EQ(d.run_line("set 1.00 x=EQX"), "");
    const std::string refused = d.run_line("press 200");
    EXPECT_TRUE(contains(refused, "NG: X向地震力不可與靜載重相同")) << refused;
    CKTUI_Manager::get()->end_all_commands();
}

// The dialog's story forces file row (6.1): 計算 enters its forces as
// story_forces= does; a file with a bad line is refused at 計算 with its
// line, and nothing of the dialog is applied.
TEST(UShearSettingDialog, TheStoryForcesRowEntersItsFile) {
    demo_fixture f;
    vorn::DialogDriver d;
    const std::string path = f.dir.file("forces.txt");
    CVORN_Auto_Seismic_User_Loads& loads = f.ctl().mo_Seismic_User_Loads;
    double v = 0;
    vorn_test::write_bytes(path, "EQX 2F 1 0\nEQX 9F 1 0\n");
    ASSERT_EQ(f.run("UShear_Setting"), KTUI_CMD_STAY) << f.error();
    EXPECT_EQ(d.set("5.1 PM curve點數 (120)", "200"), "");
    EXPECT_EQ(d.set("6.1 樓層地震力檔", path), "");
    const std::string refused = d.run_line("press 200");
    EXPECT_TRUE(contains(refused, "line 2: unknown story \"9F\"")) << refused;
    EXPECT_EQ(f.ctl().ml_NP_PM_Curve, 120) << "nothing applied";
    EXPECT_EQ(loads.inq_User_load("EQX", "2F", 0, v), 0);

    vorn_test::write_bytes(path, "EQX RF 30.5 0\nEQY RF 0 28\n");
    EXPECT_EQ(d.run_line("press 200"), "");
    EXPECT_EQ(f.ctl().ml_NP_PM_Curve, 200);
    EXPECT_EQ(loads.inq_User_load("EQX", "RF", 0, v), 1);
    EXPECT_DOUBLE_EQ(v, 30500.0);  // kgf
    EXPECT_EQ(loads.inq_User_load("EQY", "RF", 1, v), 1);
    EXPECT_DOUBLE_EQ(v, 28000.0);
    CKTUI_Manager::get()->end_all_commands();
}

// The hinge dialog: choosing the same lowest story again changes nothing
// and records no step; "全部清除" is one step that UNDO takes back.
TEST(UShearPlasticHingeDialog, LowestStoryClearAndUndo) {
    demo_fixture f;
    vorn::DialogDriver d;
    ASSERT_EQ(f.run("UShear_Plastic_Hing"), KTUI_CMD_STAY) << f.error();
    auto* cmd = CKTUI_Manager::get()->active_command();
    ASSERT_NE(cmd, nullptr);
    const long n2F = static_cast<long>(f.building->get_floor("2F")->get_Columns().get_count());
    EXPECT_EQ(d.set("最低樓層-其柱下端產生塑鉸", "2F"), "");
    EXPECT_EQ(f.hinges("2F"), n2F);
    EXPECT_EQ(cmd->DBM_Counter(), 1);
    EXPECT_EQ(d.set("最低樓層-其柱下端產生塑鉸", "2F"), "");
    EXPECT_EQ(cmd->DBM_Counter(), 1) << "the same story again";
    EXPECT_TRUE(contains(d.show(), "全棟塑鉸數 = " + std::to_string(n2F))) << d.show();
    EXPECT_EQ(d.press("全部清除"), "");
    EXPECT_EQ(f.hinges("2F"), 0);
    EXPECT_EQ(cmd->DBM_Counter(), 2);
    EXPECT_EQ(cmd->UNDO(), 1);
    EXPECT_EQ(f.hinges("2F"), n2F);
    EXPECT_EQ(f.ctl().ml_Floor_End, 0) << "the range waits for 計算";
    EXPECT_EQ(d.press("200"), "");
    EXPECT_EQ(f.ctl().ml_Floor_End, 3);
    EXPECT_EQ(cmd->ABORT(), 1);
    EXPECT_EQ(f.hinges("2F"), n2F) << "committed steps are not undone";
}

TEST(UShearCommandsInTalm, RefusalExitsOne) {
    vorn_test::TempDir dir;
    for (const char* name : {"demo.e2k", "demo.s3d"})
        vorn_test::write_bytes(dir.file(name), vorn_test::read_bytes(std::string(std::string(VORN_DEMO_DIR) + "/") + name));
    auto talm = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {VORN_TALM_PATH, "--profile", dir.file("p.ini"), dir.file("demo.e2k"), "--run",
                                   "Open_QUBEX_Model path=" + dir.file("demo.s3d") + ";"});
        return vorn_test::run_process(args, dir);
    };
    // A new model's loads are proposed from the ETABS load types (DL dead,
    // LL live, EQX and EQY quakes); a key given takes its place, and a quake
    // on a gravity load is refused in the program's language.
    vorn_test::ProcessRun proposed = talm({"--run", "UShear_Setting np=60;"});
    EXPECT_EQ(proposed.status, 0) << proposed.err;
    EXPECT_TRUE(contains(proposed.out, "1.00 x DL + 0.50 x LL")) << proposed.out;
    EXPECT_TRUE(contains(proposed.out, "X EQX, Y EQY")) << proposed.out;
    vorn_test::ProcessRun same = talm({"--run", "UShear_Setting eqx=DL;"});
    EXPECT_EQ(same.status, 1);
    EXPECT_TRUE(contains(same.err, "NG: X向地震力不可與靜載重相同")) << same.err;
    vorn_test::ProcessRun ok = talm({"--run", "UShear_Setting dead=DL; live=LL; eqx=EQX; eqy=EQY;", "--run",
                                     "UShear_Plastic_Hing highest=RF; lowest=2F;"});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_TRUE(contains(ok.out, "UShear_Setting: [EI/L]")) << ok.out;
    EXPECT_TRUE(contains(ok.out, "UShear_Plastic_Hing: RF to 2F")) << ok.out;
    vorn_test::ProcessRun refused = talm({"--run", "UShear_Setting np=5;"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(contains(refused.err, "NG: UShear_Setting: np=5: a whole number from 30 to 1000")) << refused.err;
}

}  // namespace
