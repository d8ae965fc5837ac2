// The beam drawing parameters ("RC.DrawBeams.Edit.Parameters": the
// format rows as data, the limits, the controller's recompute switches, the
// attribute rows and file) and the validation of the drawn bars
// ("RC.DrawBeams.validate": the report of a sheet with one span short by
// more and one by less than the tolerance), the commands built into the
// test from their sources and driven as talm drives them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CCmd3_DrawBeams_Edit_Parameters.h"
#include "CCmd3_DrawBeams_Validate.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CTALM_Entity_Attribute_Editor.h"
#include "CVORN_DLGx.h"
#include "CVORN_Error.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "beam_drawing_parameter_rows.h"
#include "model_builder.h"
#include "private_profile.h"
#include "temp_dir.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

using Row = Beam_Param_Row;

const Row* find_row(long format, const char* caption) {
    for (const Row& r : beam_format_rows(format))
        if (std::strcmp(r.caption, caption) == 0) return &r;
    return nullptr;
}

// Story 2F with RC beams B1, B2; one sheet "S-1" with a drawing of two
// spans; the model folder is the test's folder.
struct drawn_fixture {
    vorn_test::TempDir dir;
    std::unique_ptr<CKT_Building> building;
    CVORN_Error::Capture quiet;
    CKT_DrawSheet_Beam* sheet = nullptr;
    CKT_DrawBeams* drawing = nullptr;

    drawn_fixture() {
        building = vorn_test::model_builder()
                       .story("2F", 320)
                       .dummy_base()
                       .floor_group_ids(RUNTIME_CLASS(CKT_Beam), {1})
                       .build();
        auto* section = vorn_test::add_frame_section_rect(*building, "G40X70", 40, 70);
        CKT_Floor& story = *building->get_floor("2F");
        auto* a = vorn_test::add_joint_at(*building, "A", MKT_Vector3d(0, 0, 320));
        auto* b = vorn_test::add_joint_at(*building, "B", MKT_Vector3d(600, 0, 320));
        auto* c = vorn_test::add_joint_at(*building, "C", MKT_Vector3d(1200, 0, 320));
        vorn_test::add_line_member<CKT_Beam_RC>(story, "B1", a, b, section);
        vorn_test::add_line_member<CKT_Beam_RC>(story, "B2", b, c, section);
        building->get_database_channel()->set_filepath((dir.path().string() + "/").c_str());
        sheet = add_sheet("S-1", {"P1", "P2"});
        std::vector<CKT_DrawBeams*> drawings;
        sheet->get_DrawBeams(drawings);
        drawing = drawings.at(0);
        CKTUI_Manager::get()->set_database(building.get());
        CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
        vorn::MessageService::get().reset();
    }
    ~drawn_fixture() {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
        CKTUI_Manager::get()->set_output_sink(nullptr);
        vorn::MessageService::get().reset();
    }
    CKT_DrawCtl_Beam& control() { return *building->get_DrawCtl_Beam(); }
    // A sheet with one drawing of spans not tied to model beams, each with
    // 4 #8 top and bottom (20.27 cm²) and a requirement met.
    CKT_DrawSheet_Beam* add_sheet(const char* name, std::vector<const char*> spans) {
        auto* d = new CKT_DrawBeams;
        d->set_floor_start(building->get_floor("2F"), 1);
        for (const char* n : spans) {
            auto* span = new CKT_DrawSpan;
            span->set_name(n);
            span->set_Length_C2C(600);
            span->set_dimension(40, 70);
            d->add_record(span);
            for (int face = 0; face < 2; ++face) span->set_rebars(face, 0, 8, 4, 4, 4);
            for (auto& core : span->get_rebar().mo_Core) core.md_As_Top = core.md_As_Bot = 20.0;
        }
        auto* s = new CKT_DrawSheet_Beam;
        s->set_name(name);
        s->add_record(d);
        control().add_record(s);
        return s;
    }
    template <class T>
    T* start(const char* name) {
        const long status = CKTUI_Manager::get()->run_command(name, {});
        if (status == KTUI_CMD_FAILED) return nullptr;
        return dynamic_cast<T*>(CKTUI_Manager::get()->active_command());
    }
};

}  // namespace

// ---- the format rows, as data ------------------------------------------------------------------

TEST(BeamParameterRows, LimitedRowsFollowThePart) {
    const struct {
        long format;
        const char* caption;
        const char* key;
        double lower, upper;
    } cases[] = {
        {0, "4.4.0 斷點:負彎矩 >= f x Ld倍數\nx=1.0,此系數影響大梁4.4.1,與小梁4.4.8", "md_Min_Neg_Ld_Factor", 0, 2},
        {0, "4.4.2 斷點:大梁端部筋邊跨(0.3)", "rebar_cut.girder.top_outer", 0.2, 0.4},
        {0, "4.4.3 斷點:大梁端部筋內跨(0.3)", "rebar_cut.girder.top_inner", 0.2, 0.4},
        {0, "4.4.4 斷點:大梁中央筋邊跨(0.125)", "rebar_cut.girder.btm_outer", 0.1, 0.3},
        {0, "4.4.5 斷點:大梁中央筋內跨(0.2)", "rebar_cut.girder.btm_inner", 0.1, 0.3},
        {0, "4.4.7 斷點:多層時,梁外層主筋加長\nex:#8=30;#9=30;#10=30", "rebar_cut.girder.TB_extend.m_Table_ID2Len", 0, 100},
        {0, "4.4.9 斷點:小梁頂邊跨(0.25)", "rebar_cut.beam.top_outer", 0.2, 0.4},
        {0, "4.4.10 斷點:小梁頂內跨(0.30)", "rebar_cut.beam.top_inner", 0.2, 0.4},
        {0, "4.4.11 斷點:小梁底邊跨(0.125)", "rebar_cut.beam.btm_outer", 0.1, 0.3},
        {0, "4.4.12 斷點:小梁底內跨(0.125)", "rebar_cut.beam.btm_inner", 0.1, 0.3},
        {0, "4.6.3 倍數 鋼筋彎折半徑倍數,def=1.", "md_Rebar_Cuvre_Radius_Factor", 0, 1.5},
        {0, "6.1 比例 垂直引線之起點 0=淨跨左,.5淨跨中", "md_Torsion_VLine_Position", 0, 1},
        {0, "6.4 高差 水平引線高度微調,-2.", "md_Length_Torsion_Text_Guide_Ydif", -999, 999},
        {0, "6.5 版距 上邊筋之版距,1", "md_Torsion_Top_Slab_Distance", 0, 25},
        {0, "6.6 版距 下邊筋之版距,10", "md_Torsion_Btm_Slab_Distance", 0, 25},
        {0, "7.4 矩框高度,20", "splice.md_RectH", 0.5, 9999},
        {0, "7.5 右橫線高差,5.", "splice.md_Dy_Right", -999, 999},
        {1, "主筋繪圖斷面放大倍數,>=1.0", "md_Rebar_Diameter_Scale", 0.2, 5},
        {1, "主筋與箍筋線淨距 (0.)", "md_Rebar_Hoop_Clear_Distance", 0, 40},
        {1, "梁名格高度,35.", "md_H_Cell_Name", 10, 105},
        {1, "其它格高度,30.", "md_H_Cell_Else", 10, 105},
        {1, "斷面格寬,120.", "md_W_Section", 50, 360},
        {1, "斷面格高,150.", "md_H_Section", 50, 450},
        {1, "樓版面到梁寬之水平尺寸線, 8.", "md_H_Dimension_Width_Line", -50, 50},
        {1, "樓版面到梁寬之水平尺寸線下腳點, 8.", "md_H_Dimension_Width_Foot", -50, 50},
        {1, "斷面上方留白:從樓板面到斷面格頂之距,50.", "md_H_Section_Indent_Top", -50, 150},
        {1, "梁斷面左側到梁深之垂直尺寸線, 8.", "md_W_Dimension_Depth_Line", -50, 50},
        {1, "梁斷面左側到梁深之垂直尺寸線下腳點, 8.", "md_W_Dimension_Depth_Foot", -50, 50},
        {1, "單側版翼長,10.", "md_W_Slab_1_Side", -50, 100},
        {1, "版厚度,15.", "md_W_Slab_Thickness", -50, 100},
        {2, "格寬:位置樓名,15", "md_W_Location", 10, 200},
        {2, "格寬:梁跨名,15", "md_W_Name", 10, 200},
        {2, "格寬:斷面寬,15", "md_W_B", 10, 200},
        {2, "格寬:斷面深,15", "md_W_H", 10, 200},
        {2, "格寬:梁主筋型態,15.", "md_W_BeamType", 10, 200},
        {2, "格寬:梁筋TL, 60", "md_W_TL", 50, 300},
        {2, "格寬:梁筋TM, 60", "md_W_TM", 50, 300},
        {2, "格寬:梁筋TR, 60", "md_W_TR", 50, 300},
        {2, "格寬:梁筋BL, 60", "md_W_BL", 50, 300},
        {2, "格寬:梁筋BM, 60", "md_W_BM", 50, 300},
        {2, "格寬:梁筋BR, 60", "md_W_BR", 50, 300},
        {2, "格寬:腰筋,   24", "md_W_SideBar", 20, 300},
        {2, "格寬:Hoop Size,18", "md_W_Hoop_Size", 20, 300},
        {2, "格寬:Hoop Legs,12", "md_W_Hoop_Legs", 20, 300},
        {2, "格寬:Hoop SL,13", "md_W_Hoop_SL", 20, 300},
        {2, "格寬:Hoop SM,13", "md_W_Hoop_SM", 20, 300},
        {2, "格寬:Hoop SR,13", "md_W_Hoop_SR", 20, 300},
        {2, "格高:跨列高,5", "md_H_DrawSpan", 2, 300},
    };
    std::set<std::string> limited;
    for (const auto& c : cases) {
        const Row* r = find_row(c.format, c.caption);
        ASSERT_NE(r, nullptr) << c.caption;
        EXPECT_STREQ(r->key, c.key) << c.caption;
        EXPECT_EQ(r->lower, c.lower) << c.caption;
        EXPECT_EQ(r->upper, c.upper) << c.caption;
        limited.insert(std::to_string(c.format) + c.caption);
    }
    // Every other value row of the three formats accepts any value.
    for (long format = 0; format < 3; ++format)
        for (const Row& r : beam_format_rows(format))
            if ((r.kind == Row::LENGTH || r.kind == Row::NUMBER) && !limited.count(std::to_string(format) + r.caption)) {
                EXPECT_EQ(r.lower, -DBL_MAX) << r.caption;
                EXPECT_EQ(r.upper, DBL_MAX) << r.caption;
            }
}

TEST(BeamParameterRows, GroupsAndSharedValuesOfTheFormats) {
    auto groups = [](long format) {
        std::vector<std::string> out;
        for (const Row& r : beam_format_rows(format))
            if (r.kind == Row::GROUP) out.push_back(r.caption);
        return out;
    };
    EXPECT_EQ(groups(0), (std::vector<std::string>{"3.連續梁幾何參數, cm", "4. 連續梁幾何參數-主筋, cm",
                                                   "5. 連續梁幾何參數-箍筋, cm", "6. 連續梁幾何參數-扭力筋, cm",
                                                   "7. 搭接標字標線", "8. 要顯示SRC柱續接器"}));
    EXPECT_EQ(groups(1), (std::vector<std::string>{"3斷面:梁參數-A", "3斷面:梁參數-B"}));
    EXPECT_EQ(groups(2), (std::vector<std::string>{"文字表:梁參數-A", "連續梁幾何參數 cm", "連續梁幾何參數-主筋 cm",
                                                   "連續梁幾何參數-箍筋 cm", "6. 連續梁幾何參數-扭力筋 cm"}));
    EXPECT_TRUE(beam_format_rows(4).empty());

    // Rows of different formats that edit one value point at it.
    CKT_DrawBeams_Parameters p;
    auto at = [&](long format, const char* caption) { return find_row(format, caption)->bind(p); };
    EXPECT_EQ(at(1, "高差 梁底到主筋心距"), at(0, "3.2.2 高差 梁底到主筋心距"));
    EXPECT_EQ(at(1, "層間主筋心距"), at(0, "3.2.4 層間主筋心距"));
    EXPECT_EQ(at(2, "6.7 字串型式"), at(0, "6.8 字串型式"));
    EXPECT_EQ(at(2, "6.7 字串型式"), &p.ml_Torsion_Rebar_Text_Type);
    EXPECT_EQ(at(1, "梁名格高度,35."), &p.mo_Format_Section3.md_H_Cell_Name);
    EXPECT_EQ(at(2, "格高:跨列高,5"), &p.mo_Format_TableMOLP.md_H_DrawSpan);
    // Within a format no two rows edit one value; the table's titles are
    // not edited.
    for (long format = 0; format < 3; ++format) {
        std::set<void*> seen;
        for (const Row& r : beam_format_rows(format)) {
            if (!r.bind) continue;
            void* v = r.bind(p);
            EXPECT_TRUE(seen.insert(v).second) << r.caption;
            EXPECT_NE(v, &p.mo_Format_TableMOLP.md_H_Title_Upper);
            EXPECT_NE(v, &p.mo_Format_TableMOLP.md_H_Title_Lower);
        }
    }
    // The floor-group style is shown, not changed.
    EXPECT_EQ(find_row(0, "3.5.1樓群名:型式")->enabled, 0);
}

TEST(EntityAttributeEditor, ColourPacksBothWays) {
    const struct {
        float r, g, b;
        unsigned long packed;
    } cases[] = {
        {1.0f, 0.0f, 0.0f, 0x0000FF},
        {0.0f, 1.0f, 0.0f, 0x00FF00},
        {0.0f, 0.0f, 1.0f, 0xFF0000},
        {0.5f, 0.25f, 0.999f, 0xFE3F7F},  // each cut, not rounded: 127, 63, 254
        {0.0f, 0.0f, 0.0f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CTALM_Entity_Attribute_Editor::pack_colour(c.r, c.g, c.b), c.packed);
        float r, g, b;
        CTALM_Entity_Attribute_Editor::unpack_colour(c.packed, r, g, b);
        EXPECT_FLOAT_EQ(r, static_cast<float>((c.packed & 0xFF) / 255.0));
        EXPECT_FLOAT_EQ(g, static_cast<float>(((c.packed >> 8) & 0xFF) / 255.0));
        EXPECT_FLOAT_EQ(b, static_cast<float>(((c.packed >> 16) & 0xFF) / 255.0));
    }
}

// ---- the command -----------------------------------------------------------------------------------

TEST(BeamDrawingParameters, LimitsRefuseAndKeepTheValue) {
    drawn_fixture f;
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Parameters>("CCmd3_DrawBeams_Edit_Parameters");
    ASSERT_NE(cmd, nullptr);
    CKT_DrawBeams_Parameters& p = f.control().get_Parameters();
    vorn::DialogDriver driver;
    const double before = p.rebar_cut.girder.top_outer;
    EXPECT_NE(driver.run_line("set 4.4.2 斷點:大梁端部筋邊跨(0.3)=0.45"), "");
    EXPECT_EQ(p.rebar_cut.girder.top_outer, before);
    EXPECT_EQ(driver.run_line("set 4.4.2 斷點:大梁端部筋邊跨(0.3)=0.4"), "");
    EXPECT_EQ(p.rebar_cut.girder.top_outer, 0.4);
    double w = 0, h = 0;
    f.control().get_dimension(w, h);
    EXPECT_NE(driver.run_line("set 1.14 圖紙寬=9"), "");
    EXPECT_EQ(driver.run_line("set 1.14 圖紙寬=5000"), "");
    double w2 = 0, h2 = 0;
    f.control().get_dimension(w2, h2);
    EXPECT_EQ(w2, 5000);
    EXPECT_EQ(h2, h);
    // 1.4 takes the ordering table from its text.
    ASSERT_EQ(driver.run_line("set 1.4 依梁編排序4-指定次序=G, B"), "");
    EXPECT_EQ(f.control().get_Rank_Prefixes(), (std::vector<CString>{"G", "B"}));
    // The text table's row (a format the format row does not offer in this
    // build, so its rows are put into a dialog of their own): 1 refused, 2
    // taken.
    CVORN_DLGx dlg;
    dlg.dlg_init(2, 0, 1);
    Beam_Param_Rows rows;
    rows.add(dlg, p, CKT_DrawBeams_Parameters::FORMAT_TABLE);
    const long id = rows.id_of("md_H_DrawSpan");
    ASSERT_GE(id, 0);
    EXPECT_NE(dlg.dlg_set_row_value(id, "1"), "");
    EXPECT_EQ(p.mo_Format_TableMOLP.md_H_DrawSpan, 5);
    EXPECT_EQ(dlg.dlg_set_row_value(id, "2"), "");
    EXPECT_EQ(p.mo_Format_TableMOLP.md_H_DrawSpan, 2);
}

TEST(BeamDrawingParameters, SwitchesComeBackHoweverTheCommandEnds) {
    for (const char* ending : {"end", "press 202", "abort"}) {
        drawn_fixture f;
        f.control().set_flag_ReCompute_Boundary(1);
        f.control().set_flag_ReCompute_Group_Rebar(1);
        auto* cmd = f.start<CCmd3_DrawBeams_Edit_Parameters>("CCmd3_DrawBeams_Edit_Parameters");
        ASSERT_NE(cmd, nullptr);
        // While the dialog is open updates keep boundaries and bars; 套用
        // rebuilds fully and leaves them off again.
        EXPECT_EQ(f.control().inq_flag_ReCompute_Boundary(), 0);
        EXPECT_EQ(f.control().inq_flag_ReCompute_Group_Rebar(), 0);
        vorn::DialogDriver driver;
        ASSERT_EQ(driver.run_line("press 套用"), "");
        EXPECT_EQ(f.control().inq_flag_ReCompute_Boundary(), 0);
        ASSERT_EQ(driver.run_line(ending), "") << ending;
        EXPECT_EQ(CKTUI_Manager::get()->active_command(), nullptr) << ending;
        EXPECT_EQ(f.control().inq_flag_ReCompute_Boundary(), 1) << ending;
        EXPECT_EQ(f.control().inq_flag_ReCompute_Group_Rebar(), 1) << ending;
    }
}

TEST(BeamDrawingParameters, AttributeRowsAndFile) {
    drawn_fixture f;
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Parameters>("CCmd3_DrawBeams_Edit_Parameters");
    ASSERT_NE(cmd, nullptr);
    vorn::DialogDriver driver;
    std::vector<CTALM_Entity_Attribute>& table = f.control().get_array_entity_attribute();
    ASSERT_EQ(table.size(), 37u);
    // The first text attribute: its base point shown as entry 0 is kept as 1.
    long text = -1;
    for (size_t i = 0; i < table.size() && text < 0; ++i)
        if (table[i].ml_Kind == 0) text = static_cast<long>(i);
    ASSERT_GE(text, 0);
    ASSERT_EQ(driver.run_line("set 2.1 項目=#" + std::to_string(text)), "");
    EXPECT_EQ(cmd->get_ItemActive(), text);
    ASSERT_EQ(driver.run_line("set 2.6 基點=#0"), "");
    EXPECT_EQ(table[static_cast<size_t>(text)].ml_Placement, 1);
    ASSERT_EQ(driver.run_line("set 2.3 顏色=255,0,0"), "");
    EXPECT_EQ(table[static_cast<size_t>(text)].mf_Red, 1.0f);
    EXPECT_EQ(table[static_cast<size_t>(text)].mf_Green, 0.0f);
    EXPECT_EQ(table[static_cast<size_t>(text)].mf_Blue, 0.0f);
    // A line attribute shows its width and line type, not the text rows.
    ASSERT_EQ(driver.run_line("set 2.1 項目=#0"), "");
    ASSERT_EQ(driver.run_line("set 2.2 圖層=BND-NEW"), "");
    EXPECT_EQ(table[0].mo_Layer, CString("BND-NEW"));
    EXPECT_NE(driver.run_line("set 2.6 基點=#0"), "");

    // Exported and imported back: nothing changes.
    const std::vector<CTALM_Entity_Attribute> before = table;
    ASSERT_EQ(driver.run_line("press 匯出"), "");
    const std::string path = f.dir.file("梁繪圖參數.txt");
    const std::string written = vorn_test::read_bytes(path);
    EXPECT_EQ(written.rfind("VORN_TALM entity attributes 1\n", 0), 0u);
    ASSERT_EQ(driver.run_line("press 匯入"), "");
    ASSERT_EQ(table.size(), before.size());
    EXPECT_EQ(CTALM_Entity_Attribute::array_file_text(table), CTALM_Entity_Attribute::array_file_text(before));
    // A file of another table (fewer lines) is refused whole.
    vorn_test::write_bytes(path, "VORN_TALM entity attributes 1\nBigFont=x\n");
    EXPECT_NE(driver.run_line("press 匯入"), "");
    EXPECT_EQ(CTALM_Entity_Attribute::array_file_text(table), CTALM_Entity_Attribute::array_file_text(before));
}

bool has_row(CCmd& cmd, const char* caption) {
    for (const CVORN_DlgRow& r : cmd.dlg_rows())
        if (r.caption == caption) return true;
    return false;
}

TEST(BeamDrawingParameters, FormatRowAndGuideLineSwitch) {
    drawn_fixture f;
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Parameters>("CCmd3_DrawBeams_Edit_Parameters");
    ASSERT_NE(cmd, nullptr);
    CKT_DrawBeams_Parameters& p = f.control().get_Parameters();
    vorn::DialogDriver driver;
    // 5.6.1 off sets 5.6.2 to 0 and disables it; on enables it again.
    p.mb_Stirrup_Show_Middle_Length = 1;
    cmd->DLG();
    // Their captions begin with blanks: a script names them without.
    ASSERT_EQ(driver.run_line("set 5.6.1 畫標線與間距-左段,右段=0"), "");
    EXPECT_EQ(p.mb_Stirrup_Show_Middle_Length, 0);
    EXPECT_NE(driver.run_line("set 5.6.2 畫標線與間距-中段=1"), "");
    ASSERT_EQ(driver.run_line("set 5.6.1 畫標線與間距-左段,右段=1"), "");
    EXPECT_EQ(driver.run_line("set 5.6.2 畫標線與間距-中段=1"), "");
    EXPECT_EQ(p.mb_Stirrup_Show_Middle_Length, 1);
    // The format row brings the rows of its format at once.
    EXPECT_TRUE(has_row(*cmd, "3.1.1 柱突"));
    ASSERT_EQ(driver.run_line("set 1.1 繪圖格式=3 3斷面"), "");
    EXPECT_EQ(p.mo_Format_Drawing.get_value(), CKT_DrawBeams_Parameters::FORMAT_SECTION3);
    EXPECT_FALSE(has_row(*cmd, "3.1.1 柱突"));
    EXPECT_TRUE(has_row(*cmd, "梁名格高度,35."));
    ASSERT_EQ(driver.run_line("set 高差 梁底到主筋心距=5.5"), "");
    EXPECT_EQ(p.md_Cover_SC, 5.5);
    ASSERT_EQ(driver.run_line("set 1.1 繪圖格式=1 連續跨-Taiwan"), "");
    EXPECT_TRUE(has_row(*cmd, "3.1.1 柱突"));
}

// The format row offers no text table; where the sheets hold tables (made
// by the sheets' format 2) their column widths and row height are rows of
// the editor whatever format is chosen, and take effect.
TEST(BeamDrawingParameters, TablesOnTheSheetsBringTheirWidths) {
    drawn_fixture f;
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Parameters>("CCmd3_DrawBeams_Edit_Parameters");
    ASSERT_NE(cmd, nullptr);
    CKT_DrawBeams_Parameters& p = f.control().get_Parameters();
    vorn::DialogDriver driver;
    EXPECT_FALSE(has_row(*cmd, "格高:跨列高,5"));
    f.drawing->set_format_drawing(CKT_DrawBeams_Parameters::FORMAT_TABLE);
    cmd->DLG();
    EXPECT_TRUE(has_row(*cmd, "格高:跨列高,5"));
    EXPECT_TRUE(has_row(*cmd, "3.1.1 柱突"));
    ASSERT_EQ(driver.run_line("set 格高:跨列高,5=8"), "");
    EXPECT_EQ(p.mo_Format_TableMOLP.md_H_DrawSpan, 8.0);
    EXPECT_NE(driver.run_line("set 格高:跨列高,5=1"), "");
    EXPECT_EQ(p.mo_Format_TableMOLP.md_H_DrawSpan, 8.0);
    ASSERT_EQ(driver.run_line("set 1.1 繪圖格式=3 3斷面"), "");
    EXPECT_TRUE(has_row(*cmd, "格寬:梁筋TL, 60"));
}

TEST(BeamDrawingParameters, ItemActiveOutsideTheTableFallsBackToTheFirst) {
    drawn_fixture f;
    ini_write(CCmd3_DrawBeams_Edit_Parameters::kSection, "ItemActive", nullptr, "%ld", 99L);
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Parameters>("CCmd3_DrawBeams_Edit_Parameters");
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->get_ItemActive(), 0);
}

// ---- validation --------------------------------------------------------------------------------------

TEST(BeamDrawingValidate, ReportCountsTheSpansShortByMoreThanTheTolerance) {
    drawn_fixture f;
    // P1 short by 0.3 cm² (passes at 0.5), P2 short by 0.8 (fails): the
    // requirement is the provided 4 #8 (20.268) plus the shortfall.
    std::vector<CKT_DrawSpan*> spans;
    f.drawing->get_DrawSpans(spans);
    ASSERT_EQ(spans.size(), 2u);
    const double provided = spans[0]->get_rebar().mo_Core[0].mo_Group[0].inq_area();
    spans[0]->get_rebar().mo_Core[0].md_As_Top = provided + 0.3;
    spans[1]->get_rebar().mo_Core[1].md_As_Bot = provided + 0.8;
    // A hidden second sheet gives no line.
    CKT_DrawSheet_Beam* hidden = f.add_sheet("S-2", {"Q1"});
    hidden->set_visible(0, 1);
    // A sheet whose span passes.
    CKT_DrawSheet_Beam* passing_sheet = f.add_sheet("S-3", {"R1"});
    auto* cmd = f.start<CCmd3_DrawBeams_Validate>("CCmd3_DrawBeams_Validate");
    ASSERT_NE(cmd, nullptr);
    cmd->mb_Group_Reverse = 0;
    vorn::DialogDriver driver;
    ASSERT_EQ(driver.run_line("press 檢查"), "");
    const std::string report = vorn_test::read_bytes(f.dir.file("檢查配筋量-tmp.txt"));
    EXPECT_EQ(report.rfind("圖紙S-1: NG = 1\n圖紙S-3: NG = 0\n\n" + std::string(100, '-') + "\n", 0), 0u) << report;
    EXPECT_EQ(report.find("圖紙S-2"), std::string::npos);
    EXPECT_NE(report.find("梁跨: P2"), std::string::npos);
    EXPECT_EQ(report.find("梁跨: P1"), std::string::npos);
    EXPECT_EQ(cmd->ng_spans(), (std::vector<CKT_DrawSpan*>{spans[1]}));
    ASSERT_EQ(cmd->ok_spans().size(), 2u);
    EXPECT_EQ(cmd->ok_spans()[0], spans[0]);
    // Only the failing drawing stays shown.
    EXPECT_EQ(f.drawing->get_mmVisible(), 1);
    std::vector<CKT_DrawBeams*> passing;
    passing_sheet->get_DrawBeams(passing);
    EXPECT_EQ(passing.at(0)->get_mmVisible(), 0);

    // A drawing hidden by its floor group counts as passing in the next
    // check; the group shown again brings it back.
    ASSERT_EQ(driver.run_line("set 2F=0"), "");
    EXPECT_EQ(f.drawing->get_mmVisible(), 0);
    ASSERT_EQ(driver.run_line("press 檢查"), "");
    EXPECT_TRUE(cmd->ng_spans().empty());
    EXPECT_EQ(vorn_test::read_bytes(f.dir.file("檢查配筋量-tmp.txt")).rfind("圖紙S-1: NG = 0\n", 0), 0u);
    ASSERT_EQ(driver.run_line("set 2F=1"), "");
    EXPECT_EQ(f.drawing->get_mmVisible(), 1);

    // With every check off only the sheet lines and the dash line remain.
    cmd->mb_Main = cmd->mb_Link = cmd->mb_Torsion = 0;
    ASSERT_EQ(driver.run_line("press 檢查"), "");
    EXPECT_EQ(vorn_test::read_bytes(f.dir.file("檢查配筋量-tmp.txt")),
              "圖紙S-1: NG = 0\n圖紙S-3: NG = 0\n\n" + std::string(100, '-') + "\n");
}

TEST(BeamDrawingValidate, ProgramReportWithoutAnalysisFile) {
    drawn_fixture f;
    auto* beam = dynamic_cast<CKT_Beam_RC*>(f.building->get_floor("2F")->get_Beams().get_list()[0]);
    ASSERT_NE(beam, nullptr);
    beam->mo_Extreme_Program.resize(1);
    beam->mo_Extreme_Program[0].mo_Message = "O/S";
    auto* cmd = f.start<CCmd3_DrawBeams_Validate>("CCmd3_DrawBeams_Validate");
    ASSERT_NE(cmd, nullptr);
    cmd->mb_Program = 1;
    ASSERT_EQ(cmd->check_and_report(), 1);
    const std::string report = cmd->report_text().str();
    // A model of drawings only: no crash, the lines say no file is attached.
    EXPECT_NE(report.find(" 2F         2          1         \n"), std::string::npos) << report;
    EXPECT_NE(report.find("沒有連結分析檔"), std::string::npos) << report;
    // Without a beam carrying a message, the report still says it.
    beam->mo_Extreme_Program.clear();
    ASSERT_EQ(cmd->check_and_report(), 1);
    EXPECT_NE(cmd->report_text().str().find(" 沒有連結分析檔: "), std::string::npos) << cmd->report_text().str();
}

// A report that cannot be written is said, and the check does not claim it.
TEST(BeamDrawingValidate, AReportThatCannotBeWrittenIsSaid) {
    drawn_fixture f;
    const std::string folder = f.dir.file("no-such-folder") + "/";
    f.building->get_database_channel()->set_filepath(folder.c_str());
    auto* cmd = f.start<CCmd3_DrawBeams_Validate>("CCmd3_DrawBeams_Validate");
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->check_and_report(), 0);
    EXPECT_NE(CKTUI_Manager::get()->last_error().str().find("NG"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder + "檢查配筋量-tmp.txt"));
}

// "3.6.5 延伸頂層柱" takes the top story's spans from their model beams
// again (their boundary), even while the dialog keeps the boundaries of
// other updates; a span of no model beam is left.
TEST(BeamDrawingParameters, ExtendTopColumnTakesTheTopSpansBoundaries) {
    drawn_fixture f;
    CKT_DrawSheet_Beam* sheet = f.add_sheet("S-2", {"B1"});
    std::vector<CKT_DrawBeams*> drawings;
    sheet->get_DrawBeams(drawings);
    std::vector<CKT_DrawSpan*> spans;
    drawings.at(0)->get_DrawSpans(spans);
    spans.at(0)->set_model_name("B1");
    f.control().relate_DrawSpan_2_BeamRC();
    ASSERT_EQ(spans[0]->is_top_span(), 1);
    spans[0]->set_dimension(10, 20);
    std::vector<CKT_DrawSpan*> plain;
    f.drawing->get_DrawSpans(plain);
    plain.at(0)->set_dimension(10, 20);
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Parameters>("CCmd3_DrawBeams_Edit_Parameters");
    ASSERT_NE(cmd, nullptr);
    vorn::DialogDriver driver;
    // Another row: the boundaries stay as they are.
    ASSERT_EQ(driver.run_line("set 3.1.1 柱突=0.7"), "");
    EXPECT_EQ(spans[0]->get_width(), 10);
    ASSERT_EQ(driver.run_line("set 3.6.5 延伸頂層柱=1"), "");
    EXPECT_EQ(spans[0]->get_width(), 40);
    EXPECT_EQ(plain[0]->get_width(), 10);
}
