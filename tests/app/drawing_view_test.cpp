// A column section drawing in the OpenGL view: its layers' colours, a filled
// bar symbol, a Chinese text, and a bar's primitives in the highlight colour
// once the bar is selected. With VORN_SHOT_DIR set the frames are saved as
// draw-view.png and draw-view-highlight.png there.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <set>

#include "CKT_Draw.h"
#include "CRecords.h"
#include "drawing_display_list.h"
#include "CViewKT_VORN.h"
#include "display_painter.h"

namespace {

struct section_drawing {
    std::vector<CTALM_Entity_Attribute> layers = std::vector<CTALM_Entity_Attribute>(4);
    CRecord root;
    CKT_Draw* draw = new CKT_Draw;
    CRecord bar;

    section_drawing() {
        const float colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 1, 1}};
        for (int i = 0; i < 4; ++i) {
            layers[i].mf_Red = colours[i][0];
            layers[i].mf_Green = colours[i][1];
            layers[i].mf_Blue = colours[i][2];
            layers[i].mu_LineWidth = 2;
        }
        layers[2].mf_TextSize1 = 6;  // per display column: a Chinese character is two
        layers[2].mf_TextSize2 = 10;
        bar.set_name("C1-bar1");
        draw->set_name("C1");
        draw->set_entity_attributes(&layers);
        draw->set_starting_point(100, 100);
        draw->push_attribute(0);
        draw->push_rect(0, 0, 0, 60, 80);
        draw->push_attribute(1);
        draw->push_hoop_ply(1, 4, 4, 56, 76, 2, 8);
        draw->push_attribute(3);
        draw->push_mark_record(&bar);
        draw->draw_section(0, "", 10, 10, 2.5);
        draw->push_mark_record(nullptr);
        draw->draw_section(0, "", 50, 10, 2.5);
        draw->push_attribute(2);
        draw->push_text(0, -20, "C1 柱");
        root.add_record(draw);
    }
};

bool near_pixel(const QImage& image, const view_point& p, const std::function<bool(const QColor&)>& ok) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int x = static_cast<int>(p.x) + dx, y = static_cast<int>(p.y) + dy;
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && ok(QColor(image.pixel(x, y))))
                return true;
        }
    return false;
}

void save_shot(const QImage& image, const char* name) {
    const char* dir = std::getenv("VORN_SHOT_DIR");
    if (dir && *dir) image.save(QString::fromUtf8(dir) + "/" + name);
}

}  // namespace

TEST(DrawingView, ShowsLayersFilledBarsChineseTextAndTheSelectedBar) {
    section_drawing s;
    CViewKT_VORN view;
    view.resize(400, 400);
    view.view_style1_set("VIEW.xoy");
    view.rebuild(&s.root);
    // The drawing goes to its own list, not the view's other one.
    EXPECT_TRUE(view.displayed().items().empty());
    ASSERT_FALSE(view.drawings().items().empty());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.camera().set_window(view.width(), view.height());
    ASSERT_TRUE(view.camera().zoom_all(view.drawings().extent_points()));
    view.update();
    QImage image = view.grabFramebuffer();
    save_shot(image, "draw-view.png");
    const auto at = [&view](double x, double y) { return view.camera().to_window({100 + x, 100 + y, 0}); };
    const auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 90 && c.blue() < 90; };
    const auto green = [](const QColor& c) { return c.green() > 200 && c.red() < 90 && c.blue() < 90; };
    const auto cyan = [](const QColor& c) { return c.green() > 200 && c.blue() > 200 && c.red() < 60; };
    const auto yellow = [](const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() < 90; };
    EXPECT_TRUE(near_pixel(image, at(0, 40), red));     // the outline's left edge
    EXPECT_TRUE(near_pixel(image, at(4, 40), green));   // the hoop
    EXPECT_EQ(QColor(image.pixel(static_cast<int>(at(10, 10).x), static_cast<int>(at(10, 10).y))),
              QColor(0, 255, 255));  // a filled bar
    EXPECT_EQ(QColor(image.pixel(static_cast<int>(at(30, 40).x), static_cast<int>(at(30, 40).y))),
              kViewBackground);
    // The text's box (two Latin columns, a blank, a Chinese character of two
    // columns: 5 × 6 cm by 10 cm) holds yellow ink.
    int ink = 0;
    for (double x = 0; x < 30; x += 0.5)
        for (double y = -20; y < -10; y += 0.5) {
            const view_point p = at(x, y);
            if (yellow(QColor(image.pixel(static_cast<int>(p.x), static_cast<int>(p.y))))) ++ink;
        }
    EXPECT_GT(ink, 20);

    view.set_highlighted({s.bar.get_serial()});
    image = view.grabFramebuffer();
    save_shot(image, "draw-view-highlight.png");
    EXPECT_EQ(QColor(image.pixel(static_cast<int>(at(10, 10).x), static_cast<int>(at(10, 10).y))), kHighlightColour);
    EXPECT_TRUE(near_pixel(image, at(50, 10), cyan));  // the other bar keeps its layer's colour
    EXPECT_TRUE(near_pixel(image, at(0, 40), red));
}

// A list of drawings (a column table's) shows every one of them, its first
// too: the list's field 0 is its first drawing, not the list itself.
TEST(DrawingView, EveryDrawingOfAListIsShownItsFirstToo) {
    std::vector<CTALM_Entity_Attribute> layers(1);
    CRecords<CKT_Draw*> table;
    table.set_name("table");
    std::set<ULONGLONG> drawings;
    for (const char* name : {"C1", "C2", "C3"}) {
        auto* d = new CKT_Draw;
        d->set_name(name);
        d->set_entity_attributes(&layers);
        d->push_attribute(0);
        d->push_rect(0, 0, 0, 60, 80);
        table.add_record(d);
        drawings.insert(d->get_serial());
    }
    drawing_display_list shown;
    shown.build(&table);
    std::set<ULONGLONG> drawn;
    for (const drawing_item& item : shown.items()) drawn.insert(item.drawing);
    EXPECT_EQ(drawn, drawings);
}
