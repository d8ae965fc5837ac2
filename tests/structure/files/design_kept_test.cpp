// A designed model keeps its designs through the binary model file: every
// RC beam's and column's design report, the beam design report of the
// stories and the model summary are the same, byte for byte, after a save
// and a reopen. A file of the version before keeps the bars but not the
// design details: its beams say so instead of reporting a failure. The
// kept-design block's own form: fields by layout, a newer layout's extra
// fields passed over, damaged sizes refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "CArchive.h"
#include "CCmd3_Model_Summary.h"
#include "CCmd3_TALM_Floor_BeamRC_Export_Compute_Details.h"
#include "CKT_Beam_RC.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CKT_Building.h"
#include "member_forces_read.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CMemFile.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_Error.h"
#include "MessageService.h"
#include "beam_completion.h"
#include "beam_design.h"
#include "beam_design_report.h"
#include "binary_file_support.h"
#include "design_archive.h"
#include "design_run_command.h"
#include "etabs_import.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CKT_Database_Channel.h"
#include "model_builder.h"
#include "s3d_forces.h"
#include "small_buildings.h"
#include "temp_dir.h"
#include "test_path.h"

using binary_file_test::file_bytes;
using binary_file_test::packed_file_bytes;
using binary_file_test::version_override;

namespace {

// Beam B1 under loads D and L at 0, 3 and 6 m (the same on both stories),
// with torsion so that the torsion rows are printed too.
const char* const kBeamRows = R"(B1.D.0 = 0, -8, 6, 0, 0.4, 0, 0
B1.D.1 = 3, 6, 0.3, 0, 0.1, 0, 0
B1.D.2 = 6, -8, -6, 0, -0.4, 0, 0
B1.L.0 = 0, -4, 3, 0, 0.2, 0, 0
B1.L.1 = 3, 3, 0.125, 0, 0, 0, 0
B1.L.2 = 6, -4, -3, 0, -0.2, 0, 0
)";

// Two combinations; columns C1 and C2 of both stories (tonf, m).
const std::string kForces = vorn_test::s3d_head(true) + "\n[COLUMN FORCES.2F]\n" +
                            vorn_test::column_rows("C1", vorn_test::column_rows_of::c1_2F) +
                            vorn_test::column_rows("C2", vorn_test::column_rows_of::c2_2F) +
                            "\n[COLUMN FORCES.3F]\n" + vorn_test::column_rows("C1", vorn_test::column_rows_of::c1_3F) +
                            vorn_test::column_rows("C2", vorn_test::column_rows_of::c2_3F) + "\n[BEAM FORCES.2F]\n" +
                            kBeamRows + "\n[BEAM FORCES.3F]\n" + kBeamRows;

// Stories 3F (300) and 2F (400) over the base, each with RC columns C1 and
// C2 (50 x 50) and RC girder B1 (40 x 60) between their tops; fc' 280, fy
// 4200, fys 2800; tonf and m.
struct designed_model {
    vorn_test::TempDir dir;
    std::unique_ptr<CKT_Building> building =
        vorn_test::model_builder().story("3F", 300).story("2F", 400).dummy_base().build();

    designed_model() {
        setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
        vorn::MessageService::get().reset();
        CKT_Building& b = *building;
        CKT_Material* material = vorn_test::add_material(b, "C280", 280, 4200, 2800);
        auto* section = vorn_test::add_frame_section_rect(b, "C50X50", 50, 50);
        section->set_pMaterial(material);
        auto* beam_section = vorn_test::add_frame_section_rect(b, "B40X60", 40, 60);
        beam_section->set_pMaterial(material);
        vorn_test::add_two_story_frame(b, section, beam_section, true);
        vorn_test::use_model_folder(b, dir);
        vorn_test::attach_s3d_text(b, dir, "forces.s3d", kForces);
        std::vector<CString> problems;
        complete_beams(b, problems);
    }
    ~designed_model() {
        CVORN_Capacity_Control::get_control().empty_tables();
        unsetenv("XDG_DATA_HOME");
    }
    // Columns from the forces, 2F's girder ductile, 3F's non-ductile.
    void design() {
        ASSERT_EQ(run_design_command(building.get(), Design_Run_Kind::columns, "").status, KTUI_CMD_FINISHED);
        ASSERT_EQ(run_design_command(building.get(), Design_Run_Kind::beams, "method=2;stories=2F;").status,
                  KTUI_CMD_FINISHED);
        ASSERT_EQ(run_design_command(building.get(), Design_Run_Kind::beams, "method=1;stories=3F;").status,
                  KTUI_CMD_FINISHED);
    }
};

// Everything the model reports of its designs.
struct reports {
    std::vector<std::string> beams, columns;
    std::string stories, summary;
};

reports reports_of(CKT_Building& building) {
    reports r;
    std::vector<CKT_Floor*> stories;
    building.get_FloorVector_No_Dummy_Base(stories);
    for (CKT_Floor* story : stories) {
        for (CKT_Beam* beam : story->get_Beams().get_list())
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(beam)) {
                CString text;
                rc->output_report(text);
                r.beams.push_back(text.str());
            }
        for (CKT_Column* column : story->get_Columns().get_list())
            if (auto* rc = dynamic_cast<CKT_Column_RC*>(column)) {
                CString text;
                rc->output_report(text);
                r.columns.push_back(text.str());
            }
    }
    r.stories = beam_design_report_text(building, stories).str();
    r.summary = CCmd3_Model_Summary::summary(building).str();
    return r;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The report options that print everything a report can hold, while it
// lives.
struct full_reports {
    std::vector<int> kept = CVORN_DesignCtl_BeamRC::get()->mo_Output_Option.mb_Options;
    full_reports() {
        for (int& o : CVORN_DesignCtl_BeamRC::get()->mo_Output_Option.mb_Options) o = 1;
        using namespace vorn::beam_design;
        CVORN_DesignCtl_BeamRC::get()->mo_Output_Option.mb_Options[OPT_GROUP_ONLY - 1] = 0;
        CVORN_DesignCtl_BeamRC::get()->mo_Output_Option.mb_Options[OPT_MARKED_ONLY - 1] = 0;
    }
    ~full_reports() { CVORN_DesignCtl_BeamRC::get()->mo_Output_Option.mb_Options = kept; }
};

struct quiet_run {
    quiet_run() { CVORN_DLG_ProgressCtl_Std::set_default_sink(&sink); }
    ~quiet_run() { CVORN_DLG_ProgressCtl_Std::set_default_sink(nullptr); }
    struct : vorn::ProgressSink {
        void append(const std::string&) override {}
        bool abort_requested() override { return false; }
    } sink;
};

void load(const std::string& bytes, const vorn_test::TempDir& dir, CKT_Building& into) {
    vorn_test::write_bytes(dir.file("kept.TALM"), bytes);
    CString path(dir.file("kept.TALM").c_str());
    ASSERT_EQ(into.load_file(path), 1);
}

}  // namespace

TEST(DesignKept, ASavedAndReopenedModelReportsItsDesignsByteForByte) {
    designed_model m;
    quiet_run quiet;
    full_reports options;
    m.design();
    const reports before = reports_of(*m.building);
    // Every member was designed, and its report is the design's.
    ASSERT_EQ(before.beams.size(), 2u);
    ASSERT_EQ(before.columns.size(), 4u);
    for (const std::string& text : before.beams) {
        EXPECT_TRUE(contains(text, "F B1")) << text;
        EXPECT_FALSE(contains(text, "chk#設計失敗")) << text;
    }
    for (const std::string& text : before.columns) EXPECT_TRUE(contains(text, "各組載重之主筋量")) << text;
    EXPECT_TRUE(contains(before.summary, "designed: 4 of 4 RC columns")) << before.summary;
    EXPECT_TRUE(contains(before.summary, "designed: 2 of 2 RC beams")) << before.summary;
    // The run's calculation file holds the column reports as the columns
    // give them.
    const std::string calc = vorn_test::read_bytes(m.dir.file("result_column.txt"));
    for (const std::string& text : before.columns) EXPECT_TRUE(contains(calc, text));

    const std::string first = file_bytes(*m.building);
    CKT_Building reopened;
    load(first, m.dir, reopened);
    const reports after = reports_of(reopened);
    EXPECT_EQ(after.beams, before.beams);
    EXPECT_EQ(after.columns, before.columns);
    EXPECT_EQ(after.stories, before.stories);
    EXPECT_EQ(after.summary, before.summary);
    // Saved again, the reopened model writes the same file.
    EXPECT_EQ(file_bytes(reopened), first);
    // A copy of a beam keeps its design.
    auto* b1 = dynamic_cast<CKT_Beam_RC*>(reopened.get_floor("2F")->get_beam("B1"));
    ASSERT_NE(b1, nullptr);
    ASSERT_NE(b1->inq_design(), nullptr);
    EXPECT_EQ(b1->inq_design()->method, 2);
    EXPECT_FALSE(b1->mo_Vp_CW.empty());
}

TEST(DesignKept, TheDesignedDemoSavedAndReopenedReportsTheSame) {
    // The demo building with its S3D forces, every RC column designed from
    // the forces and every RC beam ductile (girders) or non-ductile.
    vorn_test::TempDir dir;
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    vorn::MessageService::get().reset();
    quiet_run quiet;
    full_reports options;
    vorn_test::write_bytes(dir.file("demo.e2k"), vorn_test::read_bytes(std::string(VORN_DEMO_DIR) + "/demo.e2k"));
    vorn_test::write_bytes(dir.file("demo.s3d"), vorn_test::read_bytes(std::string(VORN_DEMO_DIR) + "/demo.s3d"));
    CKT_Building building;
    vorn::etabs::import_text_model_file(dir.file("demo.e2k").c_str(), building);
    auto* forces = new CKT_ForceFile_QUBEX;
    CString path(dir.file("demo.s3d").c_str());
    forces->read_Load_Combinations(path);
    building.get_database_channel()->set_filepath((dir.path().string() + "/").c_str());
    building.get_database_channel()->set_filename_force("demo.s3d");
    CString read_report;
    ASSERT_TRUE(member_read_forces_swap(building, {forces}, read_report, [] {})) << read_report.str();
    ASSERT_EQ(run_design_command(&building, Design_Run_Kind::columns, "").status, KTUI_CMD_FINISHED);
    ASSERT_EQ(run_design_command(&building, Design_Run_Kind::beams, "method=2;").status, KTUI_CMD_FINISHED);
    const reports before = reports_of(building);
    size_t designed_beams = 0, designed_columns = 0;
    for (const std::string& text : before.beams) designed_beams += contains(text, "chk#設計失敗") ? 0 : 1;
    for (const std::string& text : before.columns) designed_columns += text.empty() ? 0 : 1;
    EXPECT_GT(designed_beams, 0u);
    EXPECT_GT(designed_columns, 0u);

    const std::string first = file_bytes(building);
    CKT_Building reopened;
    load(first, dir, reopened);
    const reports after = reports_of(reopened);
    ASSERT_EQ(after.beams.size(), before.beams.size());
    for (size_t k = 0; k < before.beams.size(); ++k) EXPECT_EQ(after.beams[k], before.beams[k]) << k;
    ASSERT_EQ(after.columns.size(), before.columns.size());
    for (size_t k = 0; k < before.columns.size(); ++k) EXPECT_EQ(after.columns[k], before.columns[k]) << k;
    EXPECT_EQ(after.stories, before.stories);
    EXPECT_EQ(after.summary, before.summary);
    CVORN_Capacity_Control::get_control().empty_tables();
    unsetenv("XDG_DATA_HOME");
}

TEST(DesignKept, AFileOfTheVersionBeforeKeepsTheBarsAndSaysTheDetailsAreNotKept) {
    designed_model m;
    quiet_run quiet;
    full_reports options;
    m.design();
    const reports before = reports_of(*m.building);
    std::string older;
    {
        version_override file_version("KTDLL_Structure", "FileVersion", "2026.12.12.4");
        older = file_bytes(*m.building);
    }
    std::string now;
    {
        // Both plain: the kept designs take their room.
        version_override file_version("KTDLL_Structure", "FileVersion", "2026.12.12.7");
        now = file_bytes(*m.building);
    }
    EXPECT_LT(older.size(), now.size());
    CKT_Building reopened;
    load(older, m.dir, reopened);
    const reports after = reports_of(reopened);
    // The bars and the counts are the record's: the same.
    EXPECT_EQ(after.stories, before.stories);
    EXPECT_EQ(after.summary, before.summary);
    // The beams have no design details: not a failure.
    ASSERT_EQ(after.beams.size(), 2u);
    for (const std::string& text : after.beams) {
        EXPECT_FALSE(contains(text, "設計失敗")) << text;
        EXPECT_TRUE(contains(text, "  設計明細未存於模型檔(舊版檔案), 請重新設計\n")) << text;
    }
    // A column has no kept design to report.
    for (const std::string& text : after.columns) EXPECT_EQ(text, "");
    auto* b1 = dynamic_cast<CKT_Beam_RC*>(reopened.get_floor("2F")->get_beam("B1"));
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->inq_design(), nullptr);
    EXPECT_TRUE(b1->is_designed());
    // Saved as the version before again, it writes what it read.
    version_override file_version("KTDLL_Structure", "FileVersion", "2026.12.12.4");
    EXPECT_EQ(file_bytes(reopened), older);
}

TEST(DesignKept, APackedFileKeepsDesignsPackedUntilAskedAndAFileOfTheVersionBeforeStillOpens) {
    designed_model m;
    quiet_run quiet;
    full_reports options;
    m.design();
    const reports before = reports_of(*m.building);
    const std::string packed = packed_file_bytes(*m.building);
    std::string plain;
    {
        // The version before packing: the body and the kept designs plain.
        version_override file_version("KTDLL_Structure", "FileVersion", "2026.12.12.7");
        plain = packed_file_bytes(*m.building);
    }
    EXPECT_LT(packed.size() * 2, plain.size());

    CKT_Building reopened;
    load(packed, m.dir, reopened);
    auto* b1 = dynamic_cast<CKT_Beam_RC*>(reopened.get_floor("2F")->get_beam("B1"));
    ASSERT_NE(b1, nullptr);
    EXPECT_TRUE(b1->is_design_packed());
    // Saved again before any design is asked for: the same bytes.
    EXPECT_EQ(packed_file_bytes(reopened), packed);
    // The reports read the designs packed: they stay so.
    const reports after = reports_of(reopened);
    EXPECT_TRUE(b1->is_design_packed());
    EXPECT_EQ(after.beams, before.beams);
    EXPECT_EQ(after.columns, before.columns);
    EXPECT_EQ(after.stories, before.stories);
    EXPECT_EQ(after.summary, before.summary);
    // A copy of a packed beam has the design too, and its own.
    CKT_Building again;
    load(packed, m.dir, again);
    auto* packed_b1 = dynamic_cast<CKT_Beam_RC*>(again.get_floor("2F")->get_beam("B1"));
    ASSERT_NE(packed_b1, nullptr);
    CKT_Beam_RC copy;
    copy = *packed_b1;
    ASSERT_NE(copy.inq_design(), nullptr);
    EXPECT_EQ(copy.inq_design()->method, 2);
    EXPECT_TRUE(packed_b1->is_design_packed());

    // The file of the version before opens as it did, its designs plain.
    CKT_Building older;
    load(plain, m.dir, older);
    auto* older_b1 = dynamic_cast<CKT_Beam_RC*>(older.get_floor("2F")->get_beam("B1"));
    ASSERT_NE(older_b1, nullptr);
    EXPECT_FALSE(older_b1->is_design_packed());
    const reports older_reports = reports_of(older);
    EXPECT_EQ(older_reports.beams, before.beams);
    EXPECT_EQ(older_reports.columns, before.columns);
    EXPECT_EQ(older_reports.stories, before.stories);
    version_override file_version("KTDLL_Structure", "FileVersion", "2026.12.12.7");
    EXPECT_EQ(packed_file_bytes(older), plain);
}

TEST(DesignKept, ADamagedPackedFileIsRefusedAndNothingIsTaken) {
    designed_model m;
    quiet_run quiet;
    m.design();
    const std::string packed = packed_file_bytes(*m.building);
    const std::string body_changed = [&] {
        std::string bytes = packed;
        // Every bit of the byte: a stored block's few padding bits are
        // never read.
        bytes[packed.size() * 2 / 3] = static_cast<char>(bytes[packed.size() * 2 / 3] ^ 0xFF);
        return bytes;
    }();
    const std::string cut = packed.substr(0, packed.size() - 100);
    for (const std::string* bytes : {&body_changed, &cut}) {
        vorn_test::write_bytes(m.dir.file("damaged.TALM"), *bytes);
        CString path(m.dir.file("damaged.TALM").c_str());
        CVORN_Error::Capture errors;
        CKT_Building reopened;
        EXPECT_EQ(reopened.load_file(path), 0);
        ASSERT_GT(errors.count(), 0u);
        EXPECT_TRUE(contains(errors.reports()[0].text.str(), "讀檔失敗")) << errors.reports()[0].text.str();
    }
}

TEST(DesignKept, AMemberNeverDesignedStillReportsAsThePartsSay) {
    designed_model m;
    full_reports options;
    const std::string first = file_bytes(*m.building);
    CKT_Building reopened;
    load(first, m.dir, reopened);
    auto* b1 = dynamic_cast<CKT_Beam_RC*>(reopened.get_floor("2F")->get_beam("B1"));
    ASSERT_NE(b1, nullptr);
    CString text;
    EXPECT_EQ(b1->output_report(text), 1);
    EXPECT_TRUE(contains(text.str(), "  chk#設計失敗\n")) << text.str();
    auto* c1 = dynamic_cast<CKT_Column_RC*>(reopened.get_floor("2F")->get_column("C1"));
    ASSERT_NE(c1, nullptr);
    CString column_text;
    EXPECT_EQ(c1->output_report(column_text), 0);
    EXPECT_EQ(file_bytes(reopened), first);
}

namespace {

// A kept design of three fields: two of layout 1 and one that layout 2
// added.
struct sample {
    double a = 0;
    std::vector<CString> names;
    long added = -1;
};

vorn::design_archive::Fields fields_of(sample& s) {
    return [&s](CArchive& ar, int32_t layout) {
        using vorn::design_archive::io;
        io(ar, s.a);
        io(ar, s.names);
        if (layout >= 2) io(ar, s.added);
    };
}

std::string stored(int32_t layout, bool present, sample s) {
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        vorn::design_archive::store_block(ar, layout, present, fields_of(s));
        ar << static_cast<int32_t>(77);  // what follows the block
        ar.Close();
    }
    return memory.Detach();
}

// Loads the block with a reader of the given layout; the answer, and the
// value after the block.
int loaded(const std::string& bytes, int32_t layout, sample& s, int32_t& after) {
    CMemFile memory(bytes);
    CArchive ar(&memory, CArchive::load);
    const int result = vorn::design_archive::load_block(ar, layout, fields_of(s));
    ar >> after;
    return result;
}

}  // namespace

TEST(DesignKept, TheBlockReadsTheFieldsItsLayoutKnowsAndPassesOverTheRest) {
    const sample full{2.5, {"U1", "韌性"}, 9};
    struct Case {
        const char* what;
        int32_t written, reader;
        bool present;
        int result;
        double a;
        size_t names;
        long added;
    } cases[] = {
        {"same layout", 2, 2, true, 1, 2.5, 2, 9},
        {"an older block leaves the added field at its default", 1, 2, true, 1, 2.5, 2, -1},
        {"a newer block's added field is passed over", 2, 1, true, 1, 2.5, 2, -1},
        {"no design", 2, 2, false, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sample s;
        int32_t after = 0;
        ASSERT_EQ(loaded(stored(c.written, c.present, full), c.reader, s, after), c.result);
        EXPECT_EQ(after, 77);
        EXPECT_EQ(s.a, c.a);
        ASSERT_EQ(s.names.size(), c.names);
        if (c.names) { EXPECT_EQ(s.names[1], CString("韌性")); }
        EXPECT_EQ(s.added, c.added);
    }
}

TEST(DesignKept, ADamagedBlockIsRefusedWithoutReadingPastIt) {
    const sample full{2.5, {"U1"}, 9};
    const std::string good = stored(2, true, full);
    // layout (4), size (8), then the fields.
    auto with_size = [&](long long size) {
        std::string bytes = good;
        for (int i = 0; i < 8; ++i) bytes[4 + static_cast<size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
        return bytes;
    };
    for (long long size : {-1LL, 1LL << 40, 3LL}) {
        SCOPED_TRACE(size);
        sample s;
        int32_t after = 0;
        EXPECT_THROW(loaded(with_size(size), 2, s, after), CString);
    }
    std::string negative_layout = good;
    negative_layout[3] = static_cast<char>(0x80);
    sample s;
    int32_t after = 0;
    EXPECT_THROW(loaded(negative_layout, 2, s, after), CString);
}

TEST(DesignKept, ADrawingsCheckLeavesAPackedDesignAsItWasReadAndPacksItAgainOnlyWhenItFindsTheBeamNG) {
    designed_model m;
    quiet_run quiet;
    m.design();
    const std::string packed = packed_file_bytes(*m.building);
    CKT_Building reopened;
    load(packed, m.dir, reopened);
    auto* b1 = dynamic_cast<CKT_Beam_RC*>(reopened.get_floor("2F")->get_beam("B1"));
    ASSERT_NE(b1, nullptr);
    ASSERT_TRUE(b1->is_design_packed());
    ASSERT_NE(b1->get_rebar(), nullptr);
    const CVORN_MemberRebar_BeamRC& own = *b1->get_rebar();

    // A bar more on each face of each section: the bars hold, the design
    // stays packed in the bytes it was read from, the file is the same.
    CKT_Beam_Section_Rebar_Core more[3] = {own.mo_Core[0], own.mo_Core[1], own.mo_Core[2]};
    for (auto& core : more)
        for (auto& face : core.mo_Group) ++face.ml_Num[0];
    CString why;
    EXPECT_EQ(b1->check_given_bars(more, "配筋圖更新", why, true), 1) << why.GetString();
    EXPECT_TRUE(b1->is_design_packed());
    EXPECT_EQ(packed_file_bytes(reopened), packed);
    // Asked twice (as a span standing for a floor group asks), the same.
    EXPECT_EQ(b1->check_given_bars(more, "配筋圖更新", why, true), 1) << why.GetString();
    EXPECT_EQ(packed_file_bytes(reopened), packed);

    // Past the most a ductile girder may hold at its left end: NG, kept in
    // the design, which is packed again with it and read back so.
    CKT_Beam_Section_Rebar_Core crowded[3] = {own.mo_Core[0], own.mo_Core[1], own.mo_Core[2]};
    crowded[0].mo_Group[0].set_count(40);
    why.Empty();
    EXPECT_EQ(b1->check_given_bars(crowded, "配筋圖更新", why, true), -1);
    EXPECT_TRUE(contains(why.str(), "As,max")) << why.GetString();
    EXPECT_TRUE(b1->is_design_packed());
    const std::string after_ng = packed_file_bytes(reopened);
    EXPECT_NE(after_ng, packed);
    CKT_Building again;
    load(after_ng, m.dir, again);
    auto* again_b1 = dynamic_cast<CKT_Beam_RC*>(again.get_floor("2F")->get_beam("B1"));
    ASSERT_NE(again_b1, nullptr);
    ASSERT_NE(again_b1->inq_design(), nullptr);
    EXPECT_GT(again_b1->inq_design()->Fail_Moment, 0);
    EXPECT_TRUE(contains(again_b1->inq_design()->message.str(), "As,max"));
}
