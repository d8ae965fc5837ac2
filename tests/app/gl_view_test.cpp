// The OpenGL views on a real (virtual) screen: run under xvfb-run, since
// Qt's offscreen platform cannot show a QOpenGLWidget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include "CDocumentKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "CRecord.h"
#include "CKT_Structure_DisplayOption.h"
#include "CViewKT_VORN.h"
#include "app_test_support.h"
#include "display_painter.h"
#include "display_sink.h"

namespace {

// Two lines crossing at the origin.
class cross : public CRecord {
public:
    void disp_ele() override {
        if (display_sink* sink = get_display_sink()) {
            sink->draw_polyline(*this, {{-1000, 0, 0}, {1000, 0, 0}});
            sink->draw_polyline(*this, {{0, -1000, 0}, {0, 1000, 0}});
        }
    }
};

}  // namespace

TEST(GlView, DrawsTheDisplayListThroughOpenGL) {
    cross model;
    CViewKT_VORN view;
    view.resize(200, 200);
    view.view_style1_set("VIEW.xoy");
    view.rebuild(&model);
    ASSERT_EQ(view.displayed().items().size(), 2u);
    EXPECT_EQ(view.get_display_option()->mb_Plan, 1);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.zoom_all();
    const QImage image = view.grabFramebuffer();
    ASSERT_EQ(image.size(), QSize(200, 200) * view.devicePixelRatio());
    const view_point centre = view.camera().to_window({0, 0, 0});
    const view_point on_x = view.camera().to_window({500, 0, 0});
    EXPECT_EQ(QColor(image.pixel(static_cast<int>(on_x.x), static_cast<int>(on_x.y))), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(static_cast<int>(centre.x) + 40, static_cast<int>(centre.y) + 40)),
              kViewBackground);
}

TEST(GlView, AStyleOutsideThePresetsLoadsItsOptionsAndKeepsTheCamera) {
    CViewKT_VORN view;
    view.view_style1_set("VIEW.ISO");
    EXPECT_EQ(view.camera().eye().x, 10000);
    view.view_style1_set("view.front");
    EXPECT_EQ(view.get_style(), "view.front");
    ASSERT_NE(view.get_display_option(), nullptr);
    EXPECT_EQ(view.get_display_option()->mb_Plan, 0);
    EXPECT_EQ(view.camera().eye().x, 10000);
    EXPECT_EQ(view.camera().eye().y, -10000);
}

TEST(GlView, TheMainWindowShowsFourViewsWithTheirPresets) {
    CDocumentKT_VORN doc;
    CFrameWndKT_VORN frame(doc, true);
    ASSERT_TRUE(doc.OnNewDocument());
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_EQ(frame.views().size(), 4u);
    const char* styles[] = {"view.XOY", "view.ISO", "view.XOZ", "view.YOZ"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(frame.views()[i]->get_style(), styles[i]);
        EXPECT_FALSE(frame.views()[i]->grabFramebuffer().isNull());
    }
    EXPECT_TRUE(frame.views()[0]->camera().is_top_view());
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app_test::use_private_profile();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
