// The steel take-off's settings and reports: the four reports laid out on
// take-off lines typed here (grouping, sums in tonnes, pages and footers,
// the sizes from the profile), the report command headless (its choice,
// its refusals, the pages written as text) and the settings command (the
// profile's keys, the folder prompt, the table list).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CCmd3Material_Report.h"
#include "CCmd3Material_System_Parameter.h"
#include "CKTUI_Manager.h"
#include "CKT_Database_Channel.h"
#include "CKT_Globals_Material.h"
#include "CKT_Building.h"
#include "CKT_Material_Center.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "material_center_list.h"
#include "material_report_layout.h"
#include "private_profile.h"
#include "temp_dir.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

struct Line {
    const char* story;
    const char* spec;
    const char* material;
    double length_m;
    double weight_kg;
    double paint_m2;
};

std::vector<std::unique_ptr<CKT_Material_Center>> make_lines(const std::vector<Line>& lines) {
    std::vector<std::unique_ptr<CKT_Material_Center>> out;
    for (const Line& l : lines) {
        auto c = std::make_unique<CKT_Material_Center>();
        c->set_moFloor(l.story);
        c->set_moArchitecture(l.spec);
        c->set_moMaterail(l.material);
        c->set_mdTotalLength(l.length_m);
        c->set_mdTotalWeight(l.weight_kg);
        c->set_mdPaintArae(l.paint_m2);
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<const CKT_Material_Center*> view(const std::vector<std::unique_ptr<CKT_Material_Center>>& lines) {
    std::vector<const CKT_Material_Center*> v;
    for (const auto& l : lines) v.push_back(l.get());
    return v;
}

// n lines of n sections, each of a material of its own, on one story:
// 2n body rows in the by-section and by-material reports (each group a row
// and its total).
std::vector<Line> distinct_specs(int n) {
    static std::vector<std::string> names;
    names.clear();
    for (int i = 0; i < n; ++i) names.push_back("H" + std::to_string(100 + i));
    std::vector<Line> lines;
    for (const std::string& s : names) lines.push_back({"2F", s.c_str(), s.c_str(), 6, 100, 1});
    return lines;
}

vorn::printed_document lay_out(Material_Report_Kind kind, const std::vector<Line>& lines, int rows_per_page = 35,
                               Material_Report_Sizes sizes = {}) {
    auto owned = make_lines(lines);
    Material_Report_Page page;
    page.height = rows_per_page * static_cast<int>(sizes.row_h) * page.unit;
    vorn::printed_document doc;
    std::string error;
    EXPECT_TRUE(layout_material_report(kind, view(owned), sizes, page, "take.txt", {2024, 3, 5}, doc, error))
        << error;
    return doc;
}

// The texts of the body cells of a page (below the headings), in order.
std::vector<std::string> texts(const vorn::printed_page& page, int from_top) {
    std::vector<std::string> out;
    for (const auto& c : page.cells)
        if (c.top >= from_top && c.frame) out.push_back(c.text);
    return out;
}

// The footer spans the page's width; "" when the page has none.
std::string footer(const vorn::printed_document& doc, const vorn::printed_page& page) {
    if (page.cells.empty()) return std::string();
    const vorn::printed_cell& c = page.cells.back();
    return !c.frame && c.left == 0 && c.right == doc.width ? c.text : std::string();
}

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// ---- the layout --------------------------------------------------------------------------------

TEST(MaterialReportLayout, GroupsSumInTonnes) {
    // One section on one story in two lines: one row and the group's total.
    auto doc = lay_out(Material_Report_Kind::Architecture,
                       {{"2F", "H300X150X6.5X9", "SS400", 12, 500, 10}, {"2F", "H300X150X6.5X9", "SN490", 6, 700, 5}});
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(texts(doc.pages[0], 400),
              (std::vector<std::string>{"      2F   ", "  H300X150X6.5X9", "     1.200", "     全   部     ",
                                        "  H300X150X6.5X9", "     1.200"}));
    // By material: two groups, each its row and total.
    doc = lay_out(Material_Report_Kind::Material,
                  {{"2F", "H300", "SS400", 12, 500, 10}, {"3F", "H300", "SN490", 6, 700, 5}, {"3F", "H200", "SS400", 6, 250, 5}});
    EXPECT_EQ(texts(doc.pages[0], 400),
              (std::vector<std::string>{"      2F   ", "SS400", "     0.500", "      3F   ", "SS400", "     0.250",
                                        "     全   部     ", "SS400", "     0.750", "      3F   ", "SN490", "     0.700",
                                        "     全   部     ", "SN490", "     0.700"}));
    // Lengths and weights of a section add up over the stories.
    doc = lay_out(Material_Report_Kind::TotalLength,
                  {{"2F", "H300", "SS400", 12, 600, 10}, {"3F", "H300", "SS400", 6, 300, 5}});
    EXPECT_EQ(texts(doc.pages[0], 400), (std::vector<std::string>{"        H300", "      18.0", "     0.900",
                                                                   "    全   部  ", "      18.0", "     0.900"}));
    // The paint report: a row a story in order of appearance, then the totals.
    doc = lay_out(Material_Report_Kind::PaintArea,
                  {{"3F", "H300", "SS400", 12, 600, 10.5}, {"2F", "H300", "SS400", 6, 300, 5}, {"3F", "H200", "SS400", 6, 100, 1}});
    ASSERT_EQ(doc.pages.size(), 1u);
    std::vector<std::string> all;
    for (const auto& c : doc.pages[0].cells) all.push_back(c.text);
    EXPECT_EQ(all, (std::vector<std::string>{
                       "   第    3F 層總重量 :", "     0.700   噸  ", "   油漆面積 :", "    11.500   m2  ",
                       "   第    2F 層總重量 :", "     0.300   噸  ", "   油漆面積 :", "     5.000   m2  ",
                       "   全部樓層總重 :", "     1.000   噸  ", "   油漆總面積 :", "    16.500   m2  ",
                       "Marvo   take.txt   2024/3/5   page 1/1"}));
}

TEST(MaterialReportLayout, PagesAndFooters) {
    // N rows a page: the table reports carry N − 3 body rows, and the page
    // open when the rows run out is the last, empty when they fill the
    // pages exactly; the paint report N − 1 rows, its total row last.
    const struct {
        Material_Report_Kind kind;
        int lines;  // distinct sections (table reports: 2 rows each) or stories
        int rows_per_page;
        size_t pages;
        size_t last_page_rows;
    } cases[] = {
        {Material_Report_Kind::Architecture, 0, 10, 1, 0},   // the header alone
        {Material_Report_Kind::Architecture, 3, 10, 1, 6},
        {Material_Report_Kind::Architecture, 6, 10, 2, 5},   // 12 rows: 7 + 5
        {Material_Report_Kind::Architecture, 7, 10, 3, 0},   // 14 rows: 7 + 7 and an empty page
        {Material_Report_Kind::Material, 7, 10, 3, 0},
        {Material_Report_Kind::TotalLength, 6, 10, 2, 0},    // 6 rows and the total: 7, then empty
        {Material_Report_Kind::TotalLength, 5, 10, 1, 6},
        {Material_Report_Kind::PaintArea, 0, 10, 1, 1},      // the total row alone
        {Material_Report_Kind::PaintArea, 8, 10, 1, 9},      // 8 stories and the total fill one page
        {Material_Report_Kind::PaintArea, 9, 10, 2, 1},
        {Material_Report_Kind::Architecture, 15, 35, 1, 30},  // the default A4 page: 32 body rows
        {Material_Report_Kind::Architecture, 16, 35, 2, 0},
        {Material_Report_Kind::Architecture, 17, 35, 2, 2},
    };
    for (const auto& c : cases) {
        std::vector<Line> lines = distinct_specs(c.lines);
        std::vector<std::string> stories;
        if (c.kind == Material_Report_Kind::PaintArea) {
            for (int i = 0; i < c.lines; ++i) stories.push_back(std::to_string(i + 1) + "F");
            for (int i = 0; i < c.lines; ++i) lines[static_cast<size_t>(i)].story = stories[static_cast<size_t>(i)].c_str();
        }
        const auto doc = lay_out(c.kind, lines, c.rows_per_page);
        const std::string what = std::string(material_report_info(c.kind).label) + " " + std::to_string(c.lines);
        ASSERT_EQ(doc.pages.size(), c.pages) << what;
        const bool paint = c.kind == Material_Report_Kind::PaintArea;
        const size_t per_row = paint ? 4 : 3, head = paint ? 0 : 4;
        const auto& last = doc.pages.back().cells;
        EXPECT_EQ((last.size() - head - 1) / per_row, c.last_page_rows) << what;
        // Every page but the paint report's earlier ones has its footer;
        // it stands a row below the last row and inside the page.
        for (size_t p = 0; p < doc.pages.size(); ++p) {
            const std::string f = footer(doc, doc.pages[p]);
            const bool is_last = p + 1 == doc.pages.size();
            if (paint && !is_last) {
                EXPECT_EQ(f, "") << what;
                continue;
            }
            const std::string page = "page " + std::to_string(p + 1) + "/" + std::to_string(doc.pages.size());
            EXPECT_EQ(f, is_last ? "Marvo   take.txt   2024/3/5   " + page : "take.txt   " + page) << what;
            EXPECT_LE(doc.pages[p].cells.back().bottom, doc.height) << what;
        }
    }
}

TEST(MaterialReportLayout, CellsAndSizesFromTheProfile) {
    auto doc = lay_out(Material_Report_Kind::Architecture, {{"2F", "H300", "SS400", 6, 100, 1}});
    ASSERT_EQ(doc.pages.size(), 1u);
    const auto& cells = doc.pages[0].cells;
    // Defaults, u = 100: h 200, L 200, widths 1000, 1400, 1000.
    using vorn::print_align;
    EXPECT_EQ(cells[0], (vorn::printed_cell{200, 0, 3600, 200, "   各 類 規 格 鋼 材 總 量 計 算 表   ", print_align::centre, true}));
    EXPECT_EQ(cells[1], (vorn::printed_cell{200, 200, 1200, 400, "   樓  層   ", print_align::centre, true}));
    EXPECT_EQ(cells[3], (vorn::printed_cell{2600, 200, 3600, 400, "   總 重 量(噸)   ", print_align::centre, true}));
    EXPECT_EQ(cells[5], (vorn::printed_cell{1200, 400, 2600, 600, "        H300", print_align::left, true}));
    EXPECT_EQ(cells.back(), (vorn::printed_cell{0, 800, 4960, 1000, "Marvo   take.txt   2024/3/5   page 1/1",
                                                print_align::right, false}));

    // The profile's sizes; 0 or less takes the default.
    ini_write("CKT_Report_View_Architecture", "Row_H", nullptr, "%d", 0);
    ini_write("CKT_Report_View_Architecture", "Left_W", nullptr, "%d", -3);
    ini_write("CKT_Report_View_Architecture", "Rect1_W", nullptr, "%d", 20);
    Material_Report_Sizes s = material_report_sizes(Material_Report_Kind::Architecture);
    EXPECT_EQ(s.row_h, 2);
    EXPECT_EQ(s.left_w, 2);
    EXPECT_EQ(s.rect1_w, 20);
    EXPECT_EQ(s.rect2_w, 10);
    ini_write("CKT_Report_View_Architecture", "Row_H", nullptr, "%s", "abc");
    EXPECT_EQ(material_report_sizes(Material_Report_Kind::Architecture).row_h, 2);

    // A row too high for a page, or sizes past the page's numbers, are refused.
    for (long row_h : {18L, 35L, 2000000000L}) {
        Material_Report_Sizes big;
        big.row_h = row_h;
        auto owned = make_lines({{"2F", "H300", "SS400", 6, 100, 1}});
        vorn::printed_document d;
        std::string error;
        EXPECT_FALSE(layout_material_report(Material_Report_Kind::Architecture, view(owned), big, Material_Report_Page{},
                                            "take.txt", {}, d, error))
            << row_h;
        EXPECT_NE(error.find("Row_H"), std::string::npos) << error;
        EXPECT_TRUE(d.pages.empty());
    }
    // The paint report still fits with a row and its footer.
    Material_Report_Sizes tall;
    tall.row_h = 17;
    auto owned = make_lines({{"2F", "H300", "SS400", 6, 100, 1}});
    vorn::printed_document d;
    std::string error;
    EXPECT_TRUE(layout_material_report(Material_Report_Kind::PaintArea, view(owned), tall, Material_Report_Page{},
                                       "take.txt", {}, d, error))
        << error;
    EXPECT_EQ(d.pages.size(), 1u);
}

TEST(MaterialReportLayout, PagesAsText) {
    auto doc = lay_out(Material_Report_Kind::TotalLength, {{"2F", "H300", "SS400", 12, 600, 10}}, 6);
    const std::string text = vorn::printed_pages_text(doc);
    EXPECT_EQ(text,
              "pages 1 width 4960 height 1200 unit 100\n"
              "page 1/1\n"
              "200 0 3600 200 centre frame |   各 類 規 格 鋼 材 總 長 總 重 計 算 表   |\n"
              "200 200 1200 400 centre frame |   規    格   |\n"
              "1200 200 2600 400 centre frame |   總 長 度(公尺)   |\n"
              "2600 200 3600 400 centre frame |   總 重 量(噸)   |\n"
              "200 400 1200 600 left frame |        H300|\n"
              "1200 400 2600 600 centre frame |      12.0|\n"
              "2600 400 3600 600 centre frame |     0.600|\n"
              "200 600 1200 800 left frame |    全   部  |\n"
              "1200 600 2600 800 centre frame |      12.0|\n"
              "2600 600 3600 800 centre frame |     0.600|\n"
              "0 800 4960 1000 right open |Marvo   take.txt   2024/3/5   page 1/1|\n");
}

// ---- the commands ------------------------------------------------------------------------------

namespace {

struct command_fixture {
    vorn_test::TempDir dir;
    command_fixture() {
        CKTUI_Manager::get()->set_database(nullptr);
        CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
        vorn::MessageService::get().reset();
        material_center_list_empty();
        global_CKT_Globals_Material = CKT_Globals_Material();
    }
    ~command_fixture() {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_output_sink(nullptr);
        vorn::MessageService::get().reset();
        material_center_list_empty();
        global_CKT_Globals_Material = CKT_Globals_Material();
    }
    void mother_file(const std::vector<Line>& lines) {
        for (auto& l : make_lines(lines)) global_Material_Center_List.push_back(std::move(l));
        global_CKT_Globals_Material.mbReady = 1;
        global_CKT_Globals_Material.moFileName_Base = "take.txt";
    }
    long run(const std::string& name, const std::string& args) {
        const std::string text = args.empty() ? name : name + " " + args;
        return CKTUI_Manager::get()->call_UIM_CMD(text.c_str());
    }
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& r : vorn::MessageService::get().records())
            if (r.kind == vorn::MessageRecord::box) out.push_back(r.text);
        return out;
    }
};

}  // namespace

TEST(MaterialReportCommand, TheChoiceIsOneOfFour) {
    command_fixture f;
    f.mother_file({{"2F", "H300", "SS400", 12, 600, 10}});
    ASSERT_EQ(f.run("CCmd3Material_Report", ""), KTUI_CMD_STAY);
    auto* cmd = dynamic_cast<CCmd3Material_Report*>(CKTUI_Manager::get()->active_command());
    ASSERT_NE(cmd, nullptr);
    vorn::DialogDriver driver;
    EXPECT_EQ(cmd->mo_Kind, Material_Report_Kind::PaintArea);
    ASSERT_EQ(driver.run_line("set 規格-總長-總重=1"), "");
    EXPECT_EQ(cmd->mo_Kind, Material_Report_Kind::TotalLength);
    EXPECT_EQ(std::vector<int>(cmd->mb_Choice, cmd->mb_Choice + 4), (std::vector<int>{0, 0, 0, 1}));
    // Set again it stays the choice; cleared, it stays too (one is always on).
    ASSERT_EQ(driver.run_line("set 規格-總長-總重=1"), "");
    EXPECT_EQ(std::vector<int>(cmd->mb_Choice, cmd->mb_Choice + 4), (std::vector<int>{0, 0, 0, 1}));
    ASSERT_EQ(driver.run_line("set 規格-總長-總重=0"), "");
    EXPECT_EQ(std::vector<int>(cmd->mb_Choice, cmd->mb_Choice + 4), (std::vector<int>{0, 0, 0, 1}));
    ASSERT_EQ(driver.run_line("set 樓層-材質-總重=1"), "");
    EXPECT_EQ(std::vector<int>(cmd->mb_Choice, cmd->mb_Choice + 4), (std::vector<int>{0, 0, 1, 0}));
    // Headless there is no printer: said (the statement fails), and the
    // command stays.
    EXPECT_EQ(driver.run_line("press 確定"), "NG: 沒有印表機, 報表沒有印出");
    EXPECT_EQ(CKTUI_Manager::get()->active_command(), cmd);
    EXPECT_NE(CKTUI_Manager::get()->last_error().str().find("沒有印表機"), std::string::npos);
    // With a printer the chosen report's pages reach it and the command ends.
    vorn::printed_document printed;
    vorn::set_print_handler([&](const vorn::printed_document& doc) {
        printed = doc;
        return 1;
    });
    ASSERT_EQ(driver.run_line("press 確定"), "");
    vorn::set_print_handler(nullptr);
    EXPECT_EQ(printed.title, "CKT_Report_View_Material");
    EXPECT_EQ(printed.pages.size(), 1u);
    EXPECT_EQ(CKTUI_Manager::get()->active_command(), nullptr);
}

TEST(MaterialReportCommand, HeadlessWritesThePagesAsText) {
    command_fixture f;
    // Without a mother file nothing is written.
    const std::string out = f.dir.file("spec.txt");
    EXPECT_EQ(f.run("CCmd3Material_Report", "kind=2;file=" + out + ";"), KTUI_CMD_FAILED);
    EXPECT_EQ(f.boxes(), (std::vector<std::string>{"尚無母檔資料,不執行!"}));
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(f.run("CCmd3Material_Report", ""), KTUI_CMD_FINISHED);

    std::vector<Line> lines = distinct_specs(17);  // 34 body rows: 32 and 2
    f.mother_file(lines);
    const struct {
        const char* kind;
        size_t pages;
    } kinds[] = {{"樓層-規格-總重", 2}, {"CKT_Report_View_Material", 2}, {"4", 1}, {"1", 1}};
    for (const auto& k : kinds) {
        ASSERT_EQ(f.run("CCmd3Material_Report", std::string("kind=") + k.kind + ";file=" + out + ";"),
                  KTUI_CMD_FINISHED)
            << k.kind << CKTUI_Manager::get()->last_error();
        const std::string text = read(out);
        EXPECT_EQ(text.rfind("pages " + std::to_string(k.pages) + " width 4960 height 7015 unit 100\n", 0), 0u)
            << k.kind << text.substr(0, 80);
    }
    // A kind of no report, or a file that cannot be written, keeps the file.
    const std::string before = read(out);
    EXPECT_EQ(f.run("CCmd3Material_Report", "kind=9;file=" + out + ";"), KTUI_CMD_FAILED);
    EXPECT_EQ(f.run("CCmd3Material_Report", "kind=1;file=" + f.dir.file("no/such/folder/x.txt") + ";"),
              KTUI_CMD_FAILED);
    EXPECT_NE(CKTUI_Manager::get()->last_error().str().find("開檔失敗"), std::string::npos);
    EXPECT_EQ(read(out), before);
    // A row height too large is said and nothing written.
    ini_write("CKT_Report_View_PaintArea", "Row_H", nullptr, "%d", 40);
    EXPECT_EQ(f.run("CCmd3Material_Report", "kind=1;file=" + out + ";"), KTUI_CMD_FAILED);
    EXPECT_NE(CKTUI_Manager::get()->last_error().str().find("Row_H"), std::string::npos);
    EXPECT_EQ(read(out), before);
    ini_write("CKT_Report_View_PaintArea", "Row_H", nullptr, "%d", 0);
}

TEST(MaterialSystemParameter, FreshProfileAndSaving) {
    command_fixture f;
    ASSERT_EQ(f.run("CCmd3Material_System_Parameter", ""), KTUI_CMD_STAY);
    auto* cmd = dynamic_cast<CCmd3Material_System_Parameter*>(CKTUI_Manager::get()->active_command());
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->md_SteelWeight, 7850);
    EXPECT_TRUE(cmd->mo_Lengths.empty());
    EXPECT_TRUE(cmd->mo_Names.empty());
    EXPECT_EQ(cmd->mo_Folder, "");
    EXPECT_EQ(cmd->mo_ModelName, "NONE");
    EXPECT_EQ(cmd->mo_MotherName, "NONE");
    CKTUI_Manager::get()->end_all_commands();

    // Hand-written lists and names; a name with a blank is one item here and
    // is written back as it was.
    ini_write("Material_Parameter", "PaintForum0", nullptr, "%s", "3 面");
    ini_write("Material_Parameter", "PaintForum1", nullptr, "%s", "4 面");
    ini_write("Material_Parameter", "SteelFileNames", nullptr, "%s", "H RH,BOX");
    ini_write("Material_Parameter", "SteelFilePath", nullptr, "%s", f.dir.path().string().c_str());
    ASSERT_EQ(f.run("CCmd3Material_System_Parameter", ""), KTUI_CMD_STAY);
    cmd = dynamic_cast<CCmd3Material_System_Parameter*>(CKTUI_Manager::get()->active_command());
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->mo_Paints, (std::vector<CString>{"3 面", "4 面"}));
    EXPECT_EQ(cmd->mo_Names, (std::vector<CString>{"H RH", "BOX"}));
    vorn::DialogDriver driver;
    ASSERT_EQ(driver.run_line("set 油漆用量=#0"), "");
    ASSERT_EQ(driver.run_line("set 型鋼比重(kg/M3)=7860.26"), "");
    ASSERT_EQ(driver.run_line("press 確定"), "");
    EXPECT_EQ(CKTUI_Manager::get()->active_command(), nullptr);
    EXPECT_EQ(ini_read("Material_Parameter", "ml_Cal_by_Paint"), "0");
    EXPECT_EQ(ini_read("Material_Parameter", "SteelFileNames"), "H RH,BOX");
    EXPECT_EQ(ini_read("Material_Parameter", "mdSteelWeight"), "7860.3");
    EXPECT_EQ(ini_read("Material_Parameter", "PaintForum1"), "4 面");
    EXPECT_EQ(ini_read("Material_Parameter", "SteelFilePath"), f.dir.path().string().c_str());

    // 取消 leaves the profile as it was.
    ASSERT_EQ(f.run("CCmd3Material_System_Parameter", ""), KTUI_CMD_STAY);
    ASSERT_EQ(driver.run_line("set 型鋼比重(kg/M3)=8000"), "");
    ASSERT_EQ(driver.run_line("press 取消"), "");
    EXPECT_EQ(ini_read("Material_Parameter", "mdSteelWeight"), "7860.3");
    WritePrivateProfileStringKT("Material_Parameter", nullptr, nullptr, nullptr);
}

// 確定 writes no paint choice the user did not make (an empty combo once
// wrote four sides where none meant three), and no density no steel has.
TEST(MaterialSystemParameter, WritesOnlyWhatTheUserChose) {
    command_fixture f;
    vorn::DialogDriver driver;
    const struct {
        const char* stored;  // nullptr: absent
        const char* script;
        const char* after;   // "" when absent after
    } cases[] = {
        {nullptr, "press 確定", ""},
        {"1", "press 確定", "1"},
        {"0", "press 確定", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        WritePrivateProfileStringKT("Material_Parameter", nullptr, nullptr, nullptr);
        if (c.stored) ini_write("Material_Parameter", "ml_Cal_by_Paint", nullptr, "%s", c.stored);
        ASSERT_EQ(f.run("CCmd3Material_System_Parameter", ""), KTUI_CMD_STAY);
        ASSERT_EQ(driver.run_script(c.script), "");
        EXPECT_EQ(CKTUI_Manager::get()->active_command(), nullptr);
        EXPECT_EQ(ini_read("Material_Parameter", "ml_Cal_by_Paint"), c.after);
    }
    // Offered choices, none stored: none is shown or written until one is made.
    WritePrivateProfileStringKT("Material_Parameter", nullptr, nullptr, nullptr);
    ini_write("Material_Parameter", "PaintForum0", nullptr, "%s", "3 面");
    ini_write("Material_Parameter", "PaintForum1", nullptr, "%s", "4 面");
    ASSERT_EQ(f.run("CCmd3Material_System_Parameter", ""), KTUI_CMD_STAY);
    ASSERT_EQ(driver.run_script("press 確定"), "");
    EXPECT_EQ(ini_read("Material_Parameter", "ml_Cal_by_Paint"), "");
    ASSERT_EQ(f.run("CCmd3Material_System_Parameter", ""), KTUI_CMD_STAY);
    ASSERT_EQ(driver.run_script("set 油漆用量=4 面\npress 確定"), "");
    EXPECT_EQ(ini_read("Material_Parameter", "ml_Cal_by_Paint"), "1");
    // A density outside 7000 to 9000 kg/m3 is refused when typed, and one
    // the profile held is named and nothing is written.
    WritePrivateProfileStringKT("Material_Parameter", nullptr, nullptr, nullptr);
    ASSERT_EQ(f.run("CCmd3Material_System_Parameter", ""), KTUI_CMD_STAY);
    for (const char* typed : {"1e308", "-7850", "0"})
        EXPECT_NE(driver.run_line(std::string("set 型鋼比重(kg/M3)=") + typed), "") << typed;
    CKTUI_Manager::get()->end_all_commands();
    ini_write("Material_Parameter", "mdSteelWeight", nullptr, "%s", "-7850");
    ASSERT_EQ(f.run("CCmd3Material_System_Parameter", ""), KTUI_CMD_STAY);
    const std::string refused = driver.run_line("press 確定");
    EXPECT_NE(refused.find("mdSteelWeight"), std::string::npos) << refused;
    EXPECT_EQ(ini_read("Material_Parameter", "mdSteelWeight"), "-7850");
    EXPECT_EQ(ini_read("Material_Parameter", "ml_Cal_by_Paint"), "");
    CKTUI_Manager::get()->end_all_commands();
    WritePrivateProfileStringKT("Material_Parameter", nullptr, nullptr, nullptr);
}

TEST(MaterialSystemParameter, FolderAndTables) {
    command_fixture f;
    const std::string good = f.dir.file("good"), lacking = f.dir.file("lacking");
    std::filesystem::create_directories(good);
    std::filesystem::create_directories(lacking);
    for (const char* name : {"H.tbl", "RH.tbl"}) std::ofstream(good + "/" + name) << "table\n";
    std::ofstream(lacking + "/H.tbl") << "table\n";
    ini_write("Material_Parameter", "SteelFileNames", nullptr, "%s", "H,RH");
    ASSERT_EQ(f.run("CCmd3Material_System_Parameter", ""), KTUI_CMD_STAY);
    auto* cmd = dynamic_cast<CCmd3Material_System_Parameter*>(CKTUI_Manager::get()->active_command());
    ASSERT_NE(cmd, nullptr);
    vorn::DialogDriver driver;
    // A folder that lacks a listed table is refused by name (the script's
    // press fails with it); the old one stays.
    EXPECT_EQ(driver.run_script("input " + lacking + "\npress 更改路徑\n"),
              "line 2: " + lacking + "/ 路徑沒有 RH.tbl!");
    EXPECT_EQ(cmd->mo_Folder, "");
    EXPECT_EQ(f.boxes().back(), lacking + "/ 路徑沒有 RH.tbl!");
    // No folder chosen changes nothing; one that is not there is refused.
    ASSERT_EQ(driver.run_script("input-cancel\npress 更改路徑\n"), "");
    EXPECT_EQ(driver.run_script("input " + f.dir.file("none") + "\npress 更改路徑\n"),
              "line 2: NG: 資料夾不存在: " + f.dir.file("none"));
    EXPECT_EQ(cmd->mo_Folder, "");
    EXPECT_EQ(f.boxes().back(), "NG: 資料夾不存在: " + f.dir.file("none"));
    ASSERT_EQ(driver.run_script("input " + good + "\npress 更改路徑\n"), "");
    EXPECT_EQ(cmd->mo_Folder, (good + "/").c_str());
    ASSERT_EQ(driver.run_script("input " + good + "\npress 更改路徑\n"), "");
    bool asked = false;
    for (const auto& r : vorn::MessageService::get().records())
        asked = asked || (r.kind == vorn::MessageRecord::prompt && r.text == "設定型鋼檔案路徑");
    EXPECT_TRUE(asked);

    // Tables added by their files: the name without ".tbl", once.
    std::ofstream(f.dir.file("BOX.tbl")) << "table\n";
    ASSERT_EQ(driver.run_script("input " + f.dir.file("BOX.tbl") + "\npress 增加\n"), "");
    EXPECT_EQ(cmd->mo_Names, (std::vector<CString>{"H", "RH", "BOX"}));
    ASSERT_EQ(driver.run_script("input " + f.dir.file("BOX") + "\npress 增加\n"), "");
    EXPECT_EQ(f.boxes().back(), "檔案已在佇列中!");
    EXPECT_EQ(cmd->mo_Names.size(), 3u);
    ASSERT_EQ(driver.run_line("set 型鋼檔案名稱=RH"), "");
    ASSERT_EQ(driver.run_line("press 刪除"), "");
    EXPECT_EQ(cmd->mo_Names, (std::vector<CString>{"H", "BOX"}));
    ASSERT_EQ(driver.run_line("press 刪除"), "");
    ASSERT_EQ(driver.run_line("press 刪除"), "");
    ASSERT_EQ(driver.run_line("press 刪除"), "");
    EXPECT_TRUE(cmd->mo_Names.empty());
    ASSERT_EQ(driver.run_line("press 確定"), "");
    EXPECT_EQ(ini_read("Material_Parameter", "SteelFilePath"), (good + "/").c_str());
    EXPECT_EQ(ini_read("Material_Parameter", "SteelFileNames"), "");
    WritePrivateProfileStringKT("Material_Parameter", nullptr, nullptr, nullptr);
}

// A table folder typed without its whole path is the model folder's: found
// there and stored whole, so that the next start reads the same folder.
TEST(MaterialSystemParameter, AFolderTypedShortIsTheModelFolders) {
    command_fixture f;
    CKT_Building building;
    building.get_database_channel()->set_filepath(f.dir.file("model").c_str());
    CKTUI_Manager::get()->set_database(&building);
    const std::filesystem::path tables = std::filesystem::path(f.dir.file("model")) / "tables";
    std::filesystem::create_directories(tables);
    std::ofstream(tables / "H.tbl") << "table\n";
    ini_write("Material_Parameter", "SteelFileNames", nullptr, "%s", "H");
    ASSERT_EQ(f.run("CCmd3Material_System_Parameter", ""), KTUI_CMD_STAY);
    auto* cmd = dynamic_cast<CCmd3Material_System_Parameter*>(CKTUI_Manager::get()->active_command());
    ASSERT_NE(cmd, nullptr);
    vorn::DialogDriver driver;
    ASSERT_EQ(driver.run_script("input tables\npress 更改路徑\n"), "");
    EXPECT_EQ(cmd->mo_Folder, (tables.string() + "/").c_str());
    CKTUI_Manager::get()->end_all_commands();
    CKTUI_Manager::get()->set_database(nullptr);
    WritePrivateProfileStringKT("Material_Parameter", nullptr, nullptr, nullptr);
}
