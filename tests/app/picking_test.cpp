// Commands that pick in the views, in the program itself with the real
// column plug-in, on a virtual screen: the user starts the design of picked
// columns, clicks two columns in the 3-D view, sees them highlighted, takes
// the last one back with the middle button and picks it again, and designs
// them with the dialog's main button. Screenshots go to $VORN_SCREENSHOTS
// when it is set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "CApplicationKT_VORN.h"
#include "CCmd.h"
#include "CDocumentKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Curve.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CViewKT_VORN.h"
#include "CVORN_HighlightCtl.h"
#include "MessageService.h"
#include "app_test_support.h"
#include "model_builder.h"
#include "property_grid.h"
#include "s3d_forces.h"
#include "small_buildings.h"
#include "temp_dir.h"
#include "test_path.h"

namespace {

// Story 2F (400 cm) over the base with three RC columns 50 x 50 (fc' 280,
// fy 4200) standing apart, and their forces (tonf, m) in an S3D file.
std::unique_ptr<CKT_Building> three_columns(vorn_test::TempDir& dir) {
    std::unique_ptr<CKT_Building> b = vorn_test::model_builder().story("2F", 400).dummy_base().build();
    CKT_Material* material = vorn_test::add_material(*b, "C280", 280, 4200, 2800);
    auto* section = vorn_test::add_frame_section_rect(*b, "C50X50", 50, 50);
    section->set_pMaterial(material);
    const double at[3][2] = {{0, 0}, {800, 0}, {1600, 600}};
    vorn_test::add_three_columns(*b, section, at);
    vorn_test::use_model_folder(*b, dir);
    vorn_test::attach_s3d_text(*b, dir, "forces.s3d",
                               vorn_test::s3d_head() + "\n[COLUMN FORCES.2F]\n" +
                                   vorn_test::column_rows("C1", vorn_test::column_rows_of::c1_2F) +
                                   vorn_test::column_rows("C2", vorn_test::column_rows_of::c2_2F) +
                                   vorn_test::column_rows("C3", vorn_test::column_rows_of::c2_2F));
    return b;
}

// The window point of a column's middle in a view.
QPoint middle_of(const CViewKT_VORN& view, CKT_Column_RC* column) {
    MKT_Vector3d i, j;
    column->get_ends_IJ(i, j);
    const view_point p = view.camera().to_window((i + j) * 0.5);
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
}

// Whether every primitive a column's axis drew in the view has colour rgb.
bool drawn_in(const CViewKT_VORN& view, CKT_Column_RC* column, const float* rgb) {
    const unsigned long long axis = column->get_curve1()->get_serial();
    int seen = 0;
    for (const display_primitive& p : view.displayed().items()) {
        if (p.serial != axis) continue;
        ++seen;
        for (int k = 0; k < 3; ++k)
            if (std::fabs(p.rgb[k] - rgb[k]) > 1e-6) return false;
    }
    return seen > 0;
}

long row_id(CVORN_DLGx& dlg, const char* caption) {
    for (const CVORN_DlgRow& r : dlg.dlg_rows())
        if (r.caption == caption) return r.id;
    return -1;
}

}  // namespace

TEST(Picking, TwoColumnsPickedWithTheMouseAreHighlightedAndDesigned) {
    app_test::use_private_profile();
    vorn_test::TempDir tmp;
    // The capacity tables are kept under the data folder.
    setenv("XDG_DATA_HOME", tmp.path().c_str(), 1);
    // Every question answered with its first button (the design asks
    // whether to make the capacity table it needs).
    CApplicationKT_VORN app(true, app_test::yes_to_every_question);
    app.set_instance_name(QStringLiteral("VORN_TALM.test.picking.%1").arg(::getpid()));
    app.set_report_viewer("");
    app.InitApplication(VORN_PLUGIN_DIR);
    ASSERT_TRUE(app.InitInstance({}));
    CFrameWndKT_VORN& frame = *app.main_frame();
    auto* building = dynamic_cast<CKT_Building*>(app.document()->get_database());
    ASSERT_NE(building, nullptr);
    std::unique_ptr<CKT_Building> model = three_columns(tmp);
    building->take_over_model(*model);
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->set_report_folder(tmp.path().string());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.redraw();
    QApplication::processEvents();
    frame.zoom_all();
    QApplication::processEvents();
    CKT_Floor* story = building->get_floor("2F");
    auto* c1 = dynamic_cast<CKT_Column_RC*>(story->get_column("C1"));
    auto* c2 = dynamic_cast<CKT_Column_RC*>(story->get_column("C2"));
    auto* c3 = dynamic_cast<CKT_Column_RC*>(story->get_column("C3"));
    ASSERT_TRUE(c1 && c2 && c3);
    float own[3];
    c1->get_curve1()->get_color(own[0], own[1], own[2]);

    // Started from the column menu.
    QAction* start = nullptr;
    for (QMenu* menu : frame.module_menus())
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("單柱設計")) start = a;
    ASSERT_NE(start, nullptr);
    start->trigger();
    CCmd* cmd = ui->active_command();
    ASSERT_NE(cmd, nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(frame.shows_dialog());

    // The 3-D view: every column stands apart there.
    CViewKT_VORN& iso = *frame.views()[1];
    QTest::mouseClick(&iso, Qt::LeftButton, {}, middle_of(iso, c1));
    QTest::mouseClick(&iso, Qt::LeftButton, {}, middle_of(iso, c3));
    QApplication::processEvents();
    EXPECT_EQ(cmd->dlg_get_title(), "單柱設計, num=2");
    // The middle button takes the last pick back; C2 is picked in its place.
    QTest::mouseClick(&iso, Qt::MiddleButton, {}, middle_of(iso, c3));
    QApplication::processEvents();
    EXPECT_EQ(cmd->dlg_get_title(), "單柱設計, num=1");
    QTest::mouseClick(&iso, Qt::LeftButton, {}, middle_of(iso, c2));
    // A click on nothing picks nothing and beeps.
    const size_t beeps = vorn::MessageService::get().beeps().size();
    QTest::mouseClick(&iso, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(vorn::MessageService::get().beeps().size(), beeps + 1);
    QApplication::processEvents();
    EXPECT_EQ(cmd->dlg_get_title(), "單柱設計, num=2");
    CString name;
    for (const CVORN_DlgRow& r : cmd->dlg_rows())
        if (r.caption == "2.1 柱名") name = cmd->dlg_row_value_text(r.id);
    EXPECT_EQ(name, "2F  (C1,C2)");

    // The picked columns are drawn in the highlight colour, the other not.
    const CTALM_Entity_Attribute& lit = CVORN_HighlightCtl::get()->get_entity_attribute(0);
    const float lit_rgb[3] = {lit.mf_Red, lit.mf_Green, lit.mf_Blue};
    EXPECT_TRUE(drawn_in(iso, c1, lit_rgb));
    EXPECT_TRUE(drawn_in(iso, c2, lit_rgb));
    EXPECT_TRUE(drawn_in(iso, c3, own));
    const QImage image = iso.grabFramebuffer();
    const QPoint m1 = middle_of(iso, c1), m3 = middle_of(iso, c3);
    const QRgb lit_pixel = QColor::fromRgbF(lit_rgb[0], lit_rgb[1], lit_rgb[2]).rgb();
    EXPECT_EQ(image.pixel(m1), lit_pixel);
    EXPECT_NE(image.pixel(m3), lit_pixel);
    app_test::screenshot(frame, "picking-two-columns.png");

    // The combined loads, then the main button: both picked columns are
    // designed, the third is not.
    const long loads = row_id(*cmd, "1.4 組合載重");
    ASSERT_GE(loads, 0);
    auto* check = qobject_cast<QCheckBox*>(frame.grid()->editor(loads));
    ASSERT_NE(check, nullptr);
    if (!check->isChecked()) check->click();
    QApplication::processEvents();
    QPushButton* design = frame.grid()->button(200);
    ASSERT_NE(design, nullptr);
    ASSERT_TRUE(design->isEnabled());
    QTest::mouseClick(design, Qt::LeftButton);
    QApplication::processEvents();
    std::string boxes;
    for (const vorn::MessageRecord& r : vorn::MessageService::get().records()) boxes += r.text + "\n";
    EXPECT_TRUE(c1->is_designed()) << boxes << ui->last_error().str();
    EXPECT_TRUE(c2->is_designed()) << boxes << ui->last_error().str();
    EXPECT_FALSE(c3->is_designed());
    EXPECT_TRUE(std::filesystem::exists(tmp.file("col-2F-C1.txt"))) << boxes;

    // Leaving the command gives the columns their own colours back.
    QTest::mouseClick(frame.grid()->button(202), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(ui->active_command(), nullptr);
    float now[3];
    c1->get_curve1()->get_color(now[0], now[1], now[2]);
    EXPECT_EQ(std::vector<float>(now, now + 3), std::vector<float>(own, own + 3));
    frame.redraw();
    QApplication::processEvents();
    EXPECT_TRUE(drawn_in(iso, c1, own));
    // The column's context menu item starts the same command with the
    // column as its first pick.
    ASSERT_EQ(ui->run_command("Design_ColumnRC", {c3}), KTUI_CMD_STAY) << ui->last_error().str();
    EXPECT_EQ(ui->active_command()->dlg_get_title(), "單柱設計, num=1");
    ui->end_all_commands();
    app.ExitInstance();
    unsetenv("XDG_DATA_HOME");
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
