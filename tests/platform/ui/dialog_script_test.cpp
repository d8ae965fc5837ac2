// What a calculator needs of a script: show prints the dialog, rows are
// named by the first line of a caption, file dialogs take the queued path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <sys/stat.h>

#include "CFileDialog.h"
#include "CVORN_DLGx.h"
#include "DialogDriver.h"
#include "MessageService.h"
#include "ui_test_support.h"

namespace {

class ScriptDialog : public CVORN_DLGx {
public:
    ScriptDialog() {
        dlg_init(2, 0, 1);
        dlg_item_Defbutton(200, "計算", 1);
        dlg_item_group("1. 參數");
        dlg_item_double("2.1 As Top\n樑頂主筋面積", m_top, 0, 1000, 1);
        dlg_item_double("As", m_as, 0, 10, 1);
        dlg_item_long("count", m_count, 0, 9, 1);
        dlg_item_text("a line");
        dlg_item_buttons("Sample 1/tRead 1", 0, 2, &m_sample, &m_read, nullptr);
        dlg_display();
    }
    long OnGridNotify(unsigned long long code, long long item) override {
        if (code == 21 && item == m_read) ++m_reads;
        return 0;
    }
    double m_top = 1.5, m_as = 2;
    long m_count = 3, m_sample = 0, m_read = 0, m_reads = 0;
};

class DialogScript : public ui_test::UiTest {};

TEST_F(DialogScript, ShowPrintsEveryRow) {
    ScriptDialog dlg;
    vorn::DialogDriver driver(&dlg);
    ASSERT_EQ(driver.run_line("show"), "");
    EXPECT_EQ(output(),
              "計算\n1. 參數\n2.1 As Top 樑頂主筋面積 = 1.5\nAs = 2\ncount = 3\na line\nSample | Read\n");
}

TEST_F(DialogScript, RowsAreNamedByTheFirstLineOfTheirCaption) {
    ScriptDialog dlg;
    vorn::DialogDriver driver(&dlg);
    ASSERT_EQ(driver.run_script("set 2.1 As Top=7.5\nset 2.1 as top=8"), "");
    EXPECT_EQ(dlg.m_top, 8.0);
    // A whole caption still wins over a first line.
    ASSERT_EQ(driver.run_line("set As=4"), "");
    EXPECT_EQ(dlg.m_as, 4.0);
    EXPECT_EQ(dlg.m_top, 8.0);
    EXPECT_NE(driver.run_line("set 樑頂主筋面積=1"), "");
    ASSERT_EQ(driver.run_line("press Read"), "");
    EXPECT_EQ(dlg.m_reads, 1);
}

TEST_F(DialogScript, FileDialogsTakeTheQueuedPath) {
    const std::string path = m_dir->file("beam-in.txt");
    std::ofstream(path) << "x";
    vorn::MessageService& m = vorn::MessageService::get();
    m.push_input(path);
    CFileDialog open(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST, "RC Beam Input(*beam*.txt)|*beam*.txt|");
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), path.c_str());
    EXPECT_EQ(m.records().back().text, "開啟檔案: RC Beam Input(*beam*.txt)");
    // The default extension is added; a missing file is refused with a box.
    m.push_input(m_dir->file("beam-in"));
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), path.c_str());
    m.push_input(m_dir->file("none.txt"));
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_NE(m.records().back().text.find("NG: 檔案不存在"), std::string::npos);
    // Cancelled, or nothing queued.
    m.push_input(std::nullopt);
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    // A save dialog takes a path that does not exist yet.
    m.push_input(m_dir->file("out"));
    CFileDialog save(FALSE, "txt");
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), m_dir->file("out.txt").c_str());
    // A dialog with its title and its folder: a relative path is a file of
    // that folder, an absolute one stays as it is.
    CFileDialog titled(FALSE, "txt");
    const std::string folder = m_dir->file("take-off");
    titled.m_ofn.lpstrTitle = "產生母檔";
    titled.m_ofn.lpstrInitialDir = folder.c_str();
    m.push_input("frame");
    ASSERT_EQ(titled.DoModal(), IDOK);
    EXPECT_EQ(titled.GetPathName(), (folder + "/frame.txt").c_str());
    EXPECT_EQ(m.records().back().title, "產生母檔");
    m.push_input(path);
    ASSERT_EQ(titled.DoModal(), IDOK);
    EXPECT_EQ(titled.GetPathName(), path.c_str());
}

// A path the file dialog refuses (none there, a folder, a FIFO) fails the
// statement that asked for it, though the command goes on as cancelled;
// a file it takes does not.
TEST_F(DialogScript, AFileTheDialogRefusesFailsTheStatement) {
    class Reader : public ScriptDialog {
    public:
        long OnGridNotify(unsigned long long code, long long item) override {
            if (code == 21 && item == m_read) {
                CFileDialog open(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST, "Text(*.txt)|*.txt|");
                m_answers.push_back(open.DoModal());
            }
            return 0;
        }
        std::vector<int> m_answers;
    };
    const std::string file = m_dir->file("in.txt"), folder = m_dir->file("folder.txt"), fifo = m_dir->file("fifo.txt");
    std::ofstream(file) << "x";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* said;  // nullptr: taken
    } cases[] = {
        {file, nullptr},
        {m_dir->file("none.txt"), "NG: 檔案不存在: "},
        {folder, "NG: 不是一般檔案: "},
        {fifo, "NG: 不是一般檔案: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Reader dlg;
        vorn::DialogDriver driver(&dlg);
        const std::string error = driver.run_script("input " + c.path + "\npress Read\n");
        ASSERT_EQ(dlg.m_answers.size(), 1u);
        if (!c.said) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(dlg.m_answers[0], IDOK);
            continue;
        }
        EXPECT_EQ(error, "line 2: " + std::string(c.said) + c.path);
        EXPECT_EQ(dlg.m_answers[0], IDCANCEL);
    }
    // Cancelled is no refusal.
    Reader dlg;
    vorn::DialogDriver driver(&dlg);
    EXPECT_EQ(driver.run_script("input-cancel\npress Read\n"), "");
}

}  // namespace

// A caption shared by button 200 and an in-grid button: the caption alone
// names the first, "#<n>" the n-th, 200 the dialog button.
TEST_F(DialogScript, ARepeatedCaptionIsNamedByItsOccurrence) {
    class Twice : public CVORN_DLGx {
    public:
        Twice() {
            dlg_init(2, 0, 1);
            dlg_item_Defbutton(200, "計算", 1);
            dlg_item_group("2. 選取圖紙");
            dlg_item_buttons("還原 1/t計算 1", 1, 5, &m_restore, &m_compute, nullptr);
            dlg_display();
        }
        long dlg_on_button(long id) override {
            if (id == 200) ++m_button;
            return 0;
        }
        long OnGridNotify(unsigned long long code, long long item) override {
            if (code == 21 && item == m_compute) ++m_in_grid;
            return 0;
        }
        long m_restore = 0, m_compute = 0, m_button = 0, m_in_grid = 0;
    };
    const struct {
        const char* line;
        bool ok;
        long button, in_grid;
    } cases[] = {
        {"press 計算", true, 1, 0},      {"press 200", true, 1, 0},       {"press 計算#1", true, 1, 0},
        {"press 計算#2", true, 0, 1},    {"press  計算 #2 ", true, 0, 1}, {"press 計算#3", false, 0, 0},
        {"press 計算#0", false, 0, 0},   {"press 放棄#1", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Twice dlg;
        vorn::DialogDriver driver(&dlg);
        const std::string error = driver.run_line(c.line);
        EXPECT_EQ(error.empty(), c.ok) << error;
        EXPECT_EQ(dlg.m_button, c.button);
        EXPECT_EQ(dlg.m_in_grid, c.in_grid);
    }
}

// Point rows whose captions are indented ("  斷面中心點", once in
// working-plane and once in global coordinates) are named without the
// blanks: the first by the caption, the second by "#2".
TEST_F(DialogScript, AnIndentedCaptionIsNamedWithoutItsBlanks) {
    class Indented : public CVORN_DLGx {
    public:
        Indented() {
            dlg_init(2, 0, 1);
            dlg_item_text("工作面座標");
            dlg_item_point("  斷面中心點", m_plane, "%.3lf,%.3lf,%.3lf", 0, 1);
            dlg_item_text("全域座標");
            dlg_item_point("  斷面中心點", m_global, "%.3lf,%.3lf,%.3lf", 0, 1);
            dlg_display();
        }
        double m_plane[3] = {}, m_global[3] = {};
    };
    Indented dlg;
    vorn::DialogDriver driver(&dlg);
    ASSERT_EQ(driver.run_line("set 斷面中心點=1,2,3"), "");
    EXPECT_EQ(dlg.m_plane[1], 2.0);
    ASSERT_EQ(driver.run_line("set \"  斷面中心點\"=4,5,6"), "");
    EXPECT_EQ(dlg.m_plane[1], 5.0);
    ASSERT_EQ(driver.run_line("set 斷面中心點#2=7,8,9"), "");
    EXPECT_EQ(dlg.m_global[1], 8.0);
    EXPECT_EQ(dlg.m_plane[1], 5.0);
    EXPECT_NE(driver.run_line("set 斷面中心點#3=1,1,1"), "");
}

// Rows whose captions are indented with blanks (the drawing parameters'
// "   5.6.1 ..." rows) are named without the blanks, by the whole caption or
// its first line.
TEST_F(DialogScript, AnIndentedCaptionOfTwoLinesIsNamedByItsFirstLine) {
    CVORN_DLGx dlg;
    int guide = 1;
    double height = 0.0;
    dlg.dlg_init(2, 0, 1);
    dlg.dlg_item_checkbox("   5.6.1 畫標線與間距-左段,右段\n當5.8值為0.時,只畫線不寫間距", guide, 1);
    dlg.dlg_item_length("   5.6.5 相對高度", height, -10, 10, 1);
    dlg.dlg_display();
    vorn::DialogDriver driver(&dlg);
    ASSERT_EQ(driver.run_line("set 5.6.1 畫標線與間距-左段,右段=0"), "");
    EXPECT_EQ(guide, 0);
    ASSERT_EQ(driver.run_line("set 5.6.5 相對高度=2.5"), "");
    EXPECT_EQ(height, 2.5);
    EXPECT_NE(driver.run_line("set 5.6.5 相對高度=20"), "");
    EXPECT_NE(driver.run_line("set 5.6.9=1"), "");
}

// A caption holding "=" is named whole, typed or quoted; where the first "="
// already names a row, the rest is the value.
TEST_F(DialogScript, ACaptionHoldingAnEqualsSignIsNamedWhole) {
    class Captions : public CVORN_DLGx {
    public:
        Captions() {
            dlg_init(2, 0, 1);
            dlg_item_float("2.6 不透明度[0,1],1=不透明", m_opacity, 0, 1, 1);
            dlg_item_text("name", m_name, 1, 1);
            dlg_display();
        }
        float m_opacity = 1;
        CString m_name;
    };
    Captions dlg;
    vorn::DialogDriver driver(&dlg);
    ASSERT_EQ(driver.run_line("set 2.6 不透明度[0,1],1=不透明=0.5"), "");
    EXPECT_EQ(dlg.m_opacity, 0.5f);
    ASSERT_EQ(driver.run_line("set \"2.6 不透明度[0,1],1=不透明\"=0.25"), "");
    EXPECT_EQ(dlg.m_opacity, 0.25f);
    ASSERT_EQ(driver.run_line("set name=a=b"), "");
    EXPECT_EQ(dlg.m_name, "a=b");
    EXPECT_NE(driver.run_line("set 2.6 不透明度=0.5"), "");
    EXPECT_EQ(dlg.m_opacity, 0.25f);
}
