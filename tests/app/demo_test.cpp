// The program as a user starts it on the demo: `VORN_TALM demo.e2k` with the
// real plug-ins, on a virtual screen. Screenshots go to $VORN_SCREENSHOTS
// when it is set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "CApplicationKT_VORN.h"
#include "CDocumentKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CKT_String.h"
#include "CKT_Wall.h"
#include "CKTUI_Manager.h"
#include "KTUI_profile.h"
#include "CViewKT_VORN.h"
#include "app_test_support.h"
#include "collect_records.h"
#include "display_painter.h"
#include "record_rules_guard.h"
#include "temp_dir.h"
#include "test_path.h"

namespace {

QString row(QTreeWidget* info, const QString& caption) {
    for (int i = 0; i < info->topLevelItemCount(); ++i)
        if (info->topLevelItem(i)->text(0) == caption) return info->topLevelItem(i)->text(1);
    return {};
}

}  // namespace

TEST(Demo, TheEtabsDemoOnTheCommandLineIsImportedShownAndPicked) {
    app_test::use_private_profile();
    CApplicationKT_VORN app(true, [](const std::string&, unsigned) { return IDOK; });
    app.set_instance_name(QStringLiteral("VORN_TALM.test.demo.%1").arg(::getpid()));
    app.set_report_viewer("");
    app.InitApplication(VORN_PLUGIN_DIR);
    // A copy, so the import's report is written beside it, not in the project.
    vorn_test::TempDir tmp;
    const std::string demo = tmp.file("demo.e2k");
    std::filesystem::copy_file(VORN_DEMO_E2K, demo);
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(demo)}));
    CFrameWndKT_VORN& frame = *app.main_frame();
    CDocumentKT_VORN& doc = *app.document();
    {
        SCOPED_TRACE("what the plug-ins declare");
        // The file dialogs: the profile's types whose command is loaded,
        // then the ETABS text model the import plug-in declares.
        EXPECT_EQ(CFrameWndKT_VORN::open_filters(),
                  QStringList({"VORN_TALM (*.TALM *.talm)", "ETABS2013 (*.MDB *.mdb)", "ETABS9 (*.MDB *.mdb)",
                               "ETABS8 (*.MDB *.mdb)", "ETABS7 (*.MDB *.mdb)", "ETABS6 (*.EKO *.eko)",
                               "PUBLIC (*.S3D *.s3d)", QStringLiteral("ETABS 文字模型 (*.e2k *.E2K *.$et *.$ET)")}));
        EXPECT_EQ(CFrameWndKT_VORN::save_filters(),
                  QStringList({"VORN_TALM-BINARY (*.TALM *.talm)", "VORN_TALM-ASCII (*.TALM *.talm)",
                               QStringLiteral("結構平面圖 (*.DXF *.dxf)")}));
        // The File menu's imports.
        QMenu* imports = nullptr;
        for (QAction* a : frame.file_menu()->actions())
            if (a->menu() && a->text() == QStringLiteral("匯入(&I)")) imports = a->menu();
        ASSERT_NE(imports, nullptr);
        QStringList captions;
        for (QAction* a : imports->actions()) captions << a->text();
        EXPECT_EQ(captions, QStringList({QStringLiteral("ETABS 文字模型 (.e2k, .$et)...")}));
        // The design runs started by class name are in their modules' menus.
        auto captions_of = [&](const char* name) {
            QStringList all;
            for (QMenu* m : frame.module_menus())
                if (m->objectName() == QLatin1String(name))
                    for (QAction* a : m->actions()) all << a->text();
            return all;
        };
        EXPECT_TRUE(captions_of("Beam_RC").contains(QStringLiteral("全棟梁設計")));
        for (const char* caption : {"柱圖剪力筋核算", "全棟柱設計", "單柱設計"})
            EXPECT_TRUE(captions_of("Column_RC").contains(QString::fromUtf8(caption))) << caption;
        // The shear check of the drawn columns is in this build.
        for (QMenu* m : frame.module_menus())
            for (QAction* a : m->actions())
                if (a->text() == QStringLiteral("柱圖剪力筋核算")) { EXPECT_TRUE(a->isEnabled()) << a->toolTip().toStdString(); }
        // The columns' context menu starts the design of picked columns by its alias.
        const CKTUI_CmdInfo* alias = CKTUI_Manager::get()->find_command("Design_ColumnRC");
        ASSERT_NE(alias, nullptr);
        EXPECT_EQ(alias->mo_Class, "CCmd3Structure_Design_Column_RC_Rectangle");
        EXPECT_EQ(alias->mo_Text, QStringLiteral("單柱設計").toStdString().c_str());
    }
    // Imported: another program's model, so no file of its own yet.
    EXPECT_TRUE(doc.GetPathName().IsEmpty());
    EXPECT_TRUE(doc.IsModified());
    auto* building = dynamic_cast<CKT_Building*>(doc.get_database());
    ASSERT_NE(building, nullptr);
    EXPECT_GT(building->get_Floors().get_count(), 1);
    // The import's own lines first, then its time on a line of its own.
    const QString out = frame.output()->toPlainText();
    const qsizetype report = out.indexOf(QStringLiteral("讀入 ETABS 模型: "));
    EXPECT_GE(report, 0) << out.toStdString();
    EXPECT_GT(out.indexOf(QStringLiteral("\n讀入 "), report), report) << out.toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QApplication::processEvents();
    for (CViewKT_VORN* v : frame.views()) EXPECT_GT(v->displayed().items().size(), 10u) << v->get_style().str();
    app_test::screenshot(frame, "demo.png");

    // A click on a beam in the plan selects a beam and describes it.
    std::vector<CRecord*> beams;
    {
        record_rules_guard rules(RUNTIME_CLASS(CKT_Beam), SELECT_RECORD_COLLECT, 1);
        building->select_record(beams, 1);
    }
    ASSERT_FALSE(beams.empty());
    auto* beam = static_cast<CKT_Beam*>(beams.front());
    MKT_Vector3d i, j;
    beam->get_ends_IJ(i, j);
    CViewKT_VORN& plan = *frame.views()[0];
    const view_point at = plan.camera().to_window((i + j) * 0.5);
    QTest::mouseClick(&plan, Qt::LeftButton, {}, QPoint(static_cast<int>(at.x), static_cast<int>(at.y)));
    ASSERT_EQ(frame.selection().size(), 1u);
    auto* picked = dynamic_cast<CKT_Beam*>(frame.selection().front());
    ASSERT_NE(picked, nullptr);
    EXPECT_FALSE(row(frame.info(), QStringLiteral("斷面")).isEmpty());
    EXPECT_NE(row(frame.info(), QStringLiteral("長度")), QStringLiteral("0.0 cm"));
    const QImage image = plan.grabFramebuffer();
    EXPECT_EQ(QColor(image.pixel(static_cast<int>(at.x), static_cast<int>(at.y))), kHighlightColour);
    app_test::screenshot(frame, "demo-picked.png");

    // Names and labels from the display options, in every view.
    ASSERT_GT(building->get_Frames().get_count(), 0);
    CKT_Frame* frame_line = building->get_Frames().get_list().front();
    CKT_Joint* joint = building->get_JPoints().get_list().front();
    std::vector<CRecord*> columns;
    {
        record_rules_guard rules(RUNTIME_CLASS(CKT_Column), SELECT_RECORD_COLLECT, 1);
        building->select_record(columns, 1);
    }
    ASSERT_FALSE(columns.empty());
    auto* column = static_cast<CKT_Column*>(columns.front());
    ASSERT_FALSE(column->get_Display_Name()->get_string().IsEmpty());
    const CString beam_name = beam->get_Display_Name()->get_string();
    ASSERT_FALSE(beam_name.IsEmpty());
    auto texts_of = [](const CViewKT_VORN& view, CRecord* owner) {
        std::vector<std::string> out;
        for (const display_primitive& p : view.displayed().items())
            if (p.kind == display_primitive::text && p.serial == owner->get_serial()) out.push_back(p.string.str());
        return out;
    };
    EXPECT_TRUE(texts_of(plan, beam->get_Display_Name()).empty());
    EXPECT_TRUE(texts_of(plan, &frame_line->get_Label_Name()).empty());
    ASSERT_EQ(app_test::set_display_options({{"1.4 構架編號", "1"},
                                             {"2.1 joint.point", "1"},
                                             {"3.1 Name", "1"},
                                             {"4.1 Name", "1"},
                                             {"6.3 1-Line", "1"},
                                             {"6.4 2D", "1"}}),
              "");
    // Joints are drawn once their collection is shown (the tree's 切換顯示).
    building->get_JPoints().set_visible(1, 0);
    frame.redraw();
    QApplication::processEvents();
    for (CViewKT_VORN* v : frame.views()) {
        EXPECT_EQ(texts_of(*v, beam->get_Display_Name()), std::vector<std::string>{beam_name.str()})
            << v->get_style().str();
        EXPECT_EQ(texts_of(*v, &frame_line->get_Label_Name()), std::vector<std::string>{frame_line->get_name().str()})
            << v->get_style().str();
        EXPECT_EQ(texts_of(*v, joint), std::vector<std::string>{joint->get_name().str()}) << v->get_style().str();
        EXPECT_EQ(texts_of(*v, column->get_Display_Name()),
                  std::vector<std::string>{column->get_Display_Name()->get_string().str()})
            << v->get_style().str();
    }
    // The demo's walls stand as filled panels in the 3-D view.
    size_t panels = 0;
    for (const display_primitive& p : frame.views()[1]->displayed().items())
        if (p.kind == display_primitive::triangles && dynamic_cast<CKT_Wall*>(CRecord::find_live(p.serial))) ++panels;
    EXPECT_EQ(panels, 8u);
    // The switches are kept in each view's section of the profile.
    EXPECT_EQ(ini_read("view.XOY", "mbBeam_Name"), "1");
    EXPECT_EQ(ini_read("view.ISO", "joint.point"), "1");
    if (!qgetenv("VORN_SCREENSHOTS").isEmpty()) {
        // Large enough to read: the roof alone (as the tree's 只顯示選取項
        // leaves it), the plan near one corner, the others whole.
        const std::vector<CKT_Floor*> floors = building->get_Floors().get_list();
        for (size_t k = 1; k < floors.size(); ++k) floors[k]->set_visible(0, 0);
        frame.redraw();
        frame.resize(1600, 1000);
        QApplication::processEvents();
        frame.zoom_all();
        MKT_Vector3d corner = joint->get_point();
        plan.camera().zoom_all({corner + MKT_Vector3d(-700, -300, 0), corner + MKT_Vector3d(1000, 900, 0)});
        plan.update();
        QApplication::processEvents();
        app_test::screenshot(frame, "demo-names.png");
        for (CKT_Floor* floor : floors) floor->set_visible(1, 0);
        frame.redraw();
    }
    ASSERT_EQ(app_test::set_display_options({{"4.1 Name", "0"}}), "");
    QApplication::processEvents();
    EXPECT_TRUE(texts_of(plan, beam->get_Display_Name()).empty());
    EXPECT_EQ(ini_read("view.XOY", "mbBeam_Name"), "0");

    // Save As the text model file: a copy, through the real writer.
    const auto types = CFrameWndKT_VORN::save_types();
    ASSERT_GE(types.size(), 2u);
    ASSERT_EQ(types[1].label, "VORN_TALM-ASCII");
    const std::string text = tmp.file("demo text.TALM");
    EXPECT_EQ(frame.save_file_as(QString::fromStdString(text), types[1]), 1);
    std::ifstream in(text);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.rfind("[VORN_TALM.binary]", 0), std::string::npos) << first;
    EXPECT_GT(std::filesystem::file_size(text), 100u);
    EXPECT_TRUE(doc.GetPathName().IsEmpty());
    EXPECT_TRUE(doc.IsModified());
    // Into a folder that is not there: refused, nothing written.
    const std::string nowhere = tmp.file("no such folder/demo.TALM");
    EXPECT_NE(frame.save_file_as(QString::fromStdString(nowhere), types[1]), 1);
    EXPECT_FALSE(std::filesystem::exists(nowhere));

    // New: an empty model, and no white view.
    doc.SetModifiedFlag(false);
    frame.file_new();
    QApplication::processEvents();
    for (CViewKT_VORN* v : frame.views()) {
        const QImage shot = v->grabFramebuffer();
        EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)), kViewBackground) << v->get_style().str();
    }
    app_test::screenshot(frame, "demo-new.png");
    app.ExitInstance();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
