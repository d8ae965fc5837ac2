// The model views without a window: the middle-button pan, the presets and
// camera, the view keys, and the display list painted onto an image.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "CKTUI_Manager.h"
#include "CKT_Draw.h"
#include "CKT_Building.h"
#include "frame_system.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CKT_Shell_Section.h"
#include "CKT_Wall.h"
#include "CKT_Structure_DisplayOption.h"
#include "CRecord.h"
#include "display_list.h"
#include "display_painter.h"
#include "display_sink.h"
#include "pan_tracker.h"
#include "view_camera.h"
#include "view_input.h"
#include "wall_panels.h"
#include "model_builder.h"

namespace {

long redraws() {
    long n = 0;
    for (const CString& t : CKTUI_Manager::get()->command_texts())
        if (t == "REDRAW") ++n;
    return n;
}

// A record that draws one line, one point and one text.
class drawing_record : public CRecord {
public:
    void disp_ele() override {
        display_sink* sink = get_display_sink();
        if (!sink) return;
        sink->draw_polyline(*this, {{-500, 0, 0}, {500, 0, 0}});
        sink->draw_points(*this, {{0, 300, 0}}, 5, 0);
        MKT_ReferencePlane plane;
        plane.set_origin({0, -300, 0});
        sink->draw_text(*this, "C1", plane, 50, 80, 5);
    }
};

}  // namespace

TEST(Pan, MovesAddUpFromTheAnchorUntilTwentyPixels) {
    struct Step {
        double x, y;
        bool pans;
    };
    struct Case {
        const char* what;
        std::vector<Step> moves;
        int steps;
        bool click;
    };
    const Case cases[] = {
        {"a click without moving", {}, 0, true},
        {"moves under 20 pixels from the anchor", {{5, 5, false}, {12, 7, false}, {-10, 9, false}}, 0, true},
        {"15 right, then 10 down", {{15, 0, false}, {15, 10, true}}, 1, false},
        {"the anchor follows a pan", {{20, 0, true}, {35, 0, false}, {40, 0, true}}, 2, false},
    };
    for (const Case& c : cases) {
        CKTUI_Manager::get()->clear_records();
        std::vector<std::pair<view_point, view_point>> pans;
        pan_tracker pan;
        pan.press({100, 100});
        for (const Step& s : c.moves) {
            const bool panned = pan.move({100 + s.x, 100 + s.y}, [&](const view_point& from, const view_point& to) {
                pans.emplace_back(from, to);
                return true;
            });
            EXPECT_EQ(panned, s.pans) << c.what << " at " << s.x << "," << s.y;
        }
        EXPECT_EQ(pan.steps(), c.steps) << c.what;
        EXPECT_EQ(redraws(), c.steps) << c.what;
        EXPECT_EQ(pan.release(), c.click) << c.what;
        EXPECT_FALSE(pan.active());
    }
    // The second case's pan: from the press to the second move.
    CKTUI_Manager::get()->clear_records();
    pan_tracker pan;
    pan.press({0, 0});
    view_point from{-1, -1}, to{-1, -1};
    pan.move({15, 0}, [&](const view_point& f, const view_point& t) { return from = f, to = t, true; });
    pan.move({15, 10}, [&](const view_point& f, const view_point& t) { return from = f, to = t, true; });
    EXPECT_EQ(from.x, 0);
    EXPECT_EQ(from.y, 0);
    EXPECT_EQ(to.x, 15);
    EXPECT_EQ(to.y, 10);
}

TEST(Pan, AViewThatDoesNotMoveKeepsTheAnchor) {
    CKTUI_Manager::get()->clear_records();
    pan_tracker pan;
    pan.press({0, 0});
    EXPECT_FALSE(pan.move({30, 0}, [](const view_point&, const view_point&) { return false; }));
    EXPECT_EQ(pan.anchor().x, 0);
    EXPECT_EQ(redraws(), 0);
    EXPECT_TRUE(pan.release());
}

TEST(Camera, PresetsByNameWithoutRegardToCase) {
    view_camera camera;
    ASSERT_TRUE(camera.apply_preset("VIEW.ISO"));
    double box[6];
    camera.get_box(box);
    EXPECT_EQ(box[0], -5000);
    EXPECT_EQ(box[3], 4000);
    EXPECT_EQ(box[5], 71000);
    EXPECT_EQ(camera.eye().x, 10000);
    EXPECT_EQ(camera.eye().y, -10000);
    EXPECT_EQ(camera.eye().z, 5000);
    EXPECT_FALSE(camera.is_top_view());

    ASSERT_TRUE(camera.apply_preset("view.XOY"));
    EXPECT_TRUE(camera.is_top_view());
    EXPECT_EQ(camera.eye().z, 35000);
    EXPECT_EQ(camera.up().y, 1);
    ASSERT_TRUE(camera.apply_preset("view.YOZ"));
    EXPECT_EQ(camera.eye().x, 35000);

    // Another name leaves the camera as it was.
    EXPECT_FALSE(camera.apply_preset("view.front"));
    EXPECT_EQ(camera.eye().x, 35000);
}

TEST(Camera, PlanViewMapsTheBoxIntoTheWindowAndPansWithTheMouse) {
    view_camera camera;
    camera.apply_preset("view.XOY");
    camera.set_window(400, 200);
    // Box 200 x 200 fitted into 400 x 200: 1 pixel per cm, centred.
    EXPECT_DOUBLE_EQ(camera.scale(), 1.0);
    view_point p = camera.to_window({50, 25, 0});
    EXPECT_DOUBLE_EQ(p.x, 250);
    EXPECT_DOUBLE_EQ(p.y, 75);
    const MKT_Vector3d back = camera.to_world({250, 75});
    EXPECT_NEAR(back.x, 50, 1e-9);
    EXPECT_NEAR(back.y, 25, 1e-9);

    // What lay under the anchor lies under the mouse after the pan.
    const MKT_Vector3d under = camera.to_world({100, 100});
    ASSERT_TRUE(camera.rtmove_pan({100, 100}, {130, 90}));
    p = camera.to_window(under);
    EXPECT_NEAR(p.x, 130, 1e-9);
    EXPECT_NEAR(p.y, 90, 1e-9);
    EXPECT_FALSE(camera.rtmove_pan({5, 5}, {5, 5}));
}

TEST(Camera, ZoomAllFitsThePointsWithAMargin) {
    view_camera camera;
    camera.apply_preset("view.XOY");
    camera.set_window(200, 200);
    ASSERT_TRUE(camera.zoom_all({{0, 0, 0}, {1000, 0, 0}, {1000, 500, 300}}));
    // 1000 wide with 5 % of the half width each side: 1050 cm in 200 pixels.
    EXPECT_NEAR(camera.scale(), 200.0 / 1050.0, 1e-12);
    const view_point mid = camera.to_window({500, 250, 0});
    EXPECT_NEAR(mid.x, 100, 1e-9);
    EXPECT_NEAR(mid.y, 100, 1e-9);
    EXPECT_FALSE(camera.zoom_all({}));
}

TEST(ViewKeys, F4AndF5SendTheirCommandsOtherKeysGoToTheCommand) {
    EXPECT_STREQ(view_key_command(Qt::Key_F4), "DispOpt");
    EXPECT_STREQ(view_key_command(Qt::Key_F5), "render mode=toggle;life=short;");
    EXPECT_EQ(view_key_command(Qt::Key_F3), nullptr);
    EXPECT_EQ(windows_key_code(Qt::Key_F3), 0x72u);
    EXPECT_EQ(windows_key_code(Qt::Key_Escape), 0x1Bu);
    EXPECT_EQ(windows_key_code(Qt::Key_A), static_cast<unsigned>('A'));
    EXPECT_EQ(mouse_key_flags(Qt::LeftButton | Qt::MiddleButton, Qt::ControlModifier),
              MK_LBUTTON | MK_MBUTTON | MK_CONTROL);
}

TEST(DisplayList, CollectsWhatTheRecordsDrawAndPaintsIt) {
    drawing_record root;
    root.set_name("root");
    display_list list;
    list.build(&root);
    ASSERT_EQ(list.items().size(), 3u);
    EXPECT_EQ(list.items()[0].kind, display_primitive::polyline);
    EXPECT_EQ(list.items()[0].serial, root.get_serial());
    EXPECT_EQ(list.items()[1].kind, display_primitive::points);
    EXPECT_EQ(list.items()[2].kind, display_primitive::text);
    // Drawing outside a build goes nowhere.
    EXPECT_EQ(get_display_sink(), nullptr);

    // Placement 5 centres the text: 2 columns x 50 wide, 80 high.
    double x0, y0, x1, y1;
    display_list::text_box(list.items()[2], x0, y0, x1, y1);
    EXPECT_DOUBLE_EQ(x0, -50);
    EXPECT_DOUBLE_EQ(y0, -40);
    EXPECT_DOUBLE_EQ(x1, 50);
    EXPECT_DOUBLE_EQ(y1, 40);

    view_camera camera;
    camera.apply_preset("view.XOY");
    camera.set_window(200, 200);
    ASSERT_TRUE(camera.zoom_all(list.extent_points()));
    QImage image(200, 200, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        paint_display_list(painter, list, camera);
    }
    // The line runs through the middle in the record's colour (white
    // without an attribute); the corner is background.
    const view_point on_line = camera.to_window({250, 0, 0});
    EXPECT_EQ(QColor(image.pixel(static_cast<int>(on_line.x), static_cast<int>(on_line.y))), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(2, 2)), kViewBackground);
    const view_point dot = camera.to_window({0, 300, 0});
    EXPECT_EQ(QColor(image.pixel(static_cast<int>(dot.x), static_cast<int>(dot.y))), QColor(Qt::white));
}

// Texts too small to read grow to the least legible size on the window. A
// drawing's text that would fall on one already drawn is left out (zoomed
// out on a story's bar texts, a pile of texts reads as nothing) and counted
// in the lower left corner, and comes back when the texts are far enough
// apart; a label (a record's name) moves beside instead, and one on a line
// stands just clear of it.
TEST(DisplayList, GrownTextsKeepOffEachOther) {
    struct Case {
        const char* what;
        std::vector<MKT_Vector3d> at;  // where the texts stand
        int drawn;                      // how many of a drawing's texts are on the picture
    };
    const Case cases[] = {
        {"one text", {{0, 0, 0}}, 1},
        {"a second text on the first is left out", {{0, 0, 0}, {0, 0, 0}}, 1},
        {"one shifted by part of its length is left out", {{0, 0, 0}, {1000, 200, 0}}, 1},
        {"texts far apart are both drawn", {{0, 0, 0}, {0, 3000, 0}}, 2},
        // 50 cm a pixel, the texts 12 pixels high: the second's top 0.5
        // pixel below the first's base, within the first's descent.
        {"one standing in the other's descent is left out", {{0, 0, 0}, {0, -625, 0}}, 1},
        {"one below the other's descent is drawn", {{0, 0, 0}, {0, -900, 0}}, 2},
    };
    size_t left_out = 0;
    painted_texts painted;
    view_camera camera;
    camera.apply_preset("view.XOY");
    camera.set_window(400, 400);
    // A window 20 000 cm wide: the 8 cm texts are far below 12 pixels.
    ASSERT_TRUE(camera.zoom_all({{-10000, -10000, 0}, {10000, 10000, 0}}));
    auto ink = [&](const std::vector<MKT_Vector3d>& at, CRecord& owner, bool line = false) {
        display_list list;
        for (const MKT_Vector3d& p : at) {
            MKT_ReferencePlane plane;
            plane.set_origin(p);
            list.draw_text(owner, "ABCD", plane, 5, 8, 1);
        }
        if (line) list.draw_polyline(owner, {{-5000, 100, 0}, {5000, 100, 0}});
        QImage image(400, 400, QImage::Format_RGB32);
        {
            QPainter painter(&image);
            paint_display_list(painter, list, camera, nullptr, true, 0, &painted);
            left_out = painted.left_out;
        }
        // Above the count of the texts left out.
        int count = 0;
        for (int y = 0; y < image.height() - 20; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)) != kViewBackground) ++count;
        return count;
    };
    CKT_Draw drawing;
    drawing_record label;
    const int one = ink({{0, 0, 0}}, drawing);
    ASSERT_GT(one, 20);
    EXPECT_NEAR(ink({{0, 0, 0}}, label), one, one / 4);
    for (const Case& c : cases) {
        EXPECT_NEAR(ink(c.at, drawing), c.drawn * one, one / 4) << c.what;
        EXPECT_EQ(left_out, c.at.size() - static_cast<size_t>(c.drawn)) << c.what;
        for (const painted_texts::box& b : painted.boxes) EXPECT_TRUE(b.moved.isNull()) << c.what;
        // As labels, every one is drawn, apart.
        EXPECT_NEAR(ink(c.at, label), c.at.size() * one, one / 4) << c.what;
        EXPECT_EQ(left_out, 0u) << c.what;
        ASSERT_EQ(painted.boxes.size(), c.at.size()) << c.what;
        if (c.at.size() == 2) EXPECT_FALSE(painted.boxes[0].on_window.intersects(painted.boxes[1].on_window)) << c.what;
    }
    // Two labels end to end (neighbouring columns' bar labels) stand apart
    // by a gap, never touching: they would read as one.
    ink({{0, 0, 0}}, label);
    ASSERT_EQ(painted.boxes.size(), 1u);
    const double pixels_a_cm = (camera.to_window({1000, 0, 0}).x - camera.to_window({0, 0, 0}).x) / 1000.0;
    // The boxes are the ink less half a pixel each side.
    const double end_to_end = (painted.boxes[0].on_window.width() + 1.0) / pixels_a_cm;
    ink({{0, 0, 0}, {end_to_end, 0, 0}}, label);
    ASSERT_EQ(painted.boxes.size(), 2u);
    const QRectF first = painted.boxes[0].on_window, second = painted.boxes[1].on_window;
    const double apart = std::max({second.left() - first.right(), first.left() - second.right(),
                                   second.top() - first.bottom(), first.top() - second.bottom()});
    EXPECT_GE(apart, 1.5) << "labels touching";
    // A label on a line stands beside it, just clear: up first, a few
    // pixels off, no farther than a line of it.
    ink({{0, 0, 0}}, label, true);
    ASSERT_EQ(painted.boxes.size(), 1u);
    const double line_y = camera.to_window({0, 100, 0}).y;
    const QRectF box = painted.boxes[0].on_window;
    EXPECT_LT(box.bottom(), line_y - 1);
    EXPECT_GT(box.bottom(), line_y - 8);
    EXPECT_LT(painted.boxes[0].moved.y(), 0);
    EXPECT_NEAR(painted.boxes[0].moved.x(), 0, 1e-9);
    // A drawing's text on a line stays where it is drawn.
    ink({{0, 0, 0}}, drawing, true);
    ASSERT_EQ(painted.boxes.size(), 1u);
    EXPECT_TRUE(painted.boxes[0].moved.isNull());
    EXPECT_GT(painted.boxes[0].on_window.bottom(), line_y);
}

// The display options the records read while a test draws.
class active_options {
public:
    explicit active_options(CVORN_DisplayOption& options) : m_previous(CVORN_DisplayOption::mp_Active) {
        CVORN_DisplayOption::mp_Active = &options;
    }
    ~active_options() { CVORN_DisplayOption::mp_Active = m_previous; }

private:
    CVORN_DisplayOption* m_previous;
};

TEST(FrameLabels, NameAndArrowLieBeforeTheLineStartInTheFrameColoursWhenShown) {
    // The frame line's own label records, as the view draws the model.
    CKT_Building building;
    auto* line = new CKT_Frame;
    line->set_name("X1");
    ASSERT_TRUE(line->init_data({100, 200, 300}, {900, 200, 300}));
    ASSERT_TRUE(building.add_record(line));
    update_frame_label(building, nullptr);
    CKT_Structure_DisplayOption options;
    options.mo_Frame.assign(2, 0);
    const active_options active(options);
    auto drawn = [&] {
        display_list list;
        list.build(&building);
        return list.items();
    };
    EXPECT_TRUE(drawn().empty());

    options.mo_Frame[CKT_Structure_DisplayOption::Label] = 1;
    const CKT_Parameters_Frame& p = CKT_Frame::get_parameters();
    const std::vector<display_primitive> all = drawn();
    std::vector<display_primitive> names, lines;
    for (const display_primitive& d : all) (d.kind == display_primitive::text ? names : lines).push_back(d);
    // Drawn once: one name and the arrow.
    ASSERT_EQ(names.size(), 1u);
    ASSERT_FALSE(lines.empty());
    // The name: its right end 450 cm before the start, in the plan at z 0,
    // reading along the line (x), its up the plan's +y (-W, W = (0, -1, 0)).
    const display_primitive& name = names[0];
    EXPECT_EQ(name.string, "X1");
    EXPECT_EQ(name.placement, 8);
    EXPECT_DOUBLE_EQ(name.width, p.md_Str_Size_W);
    EXPECT_DOUBLE_EQ(name.height, p.md_Str_Size_H);
    EXPECT_NEAR(name.plane.get_origin().x, 100 + p.md_Str_Start, 1e-9);
    EXPECT_NEAR(name.plane.get_origin().y, 200, 1e-9);
    EXPECT_NEAR(name.plane.get_origin().z, 0, 1e-9);
    EXPECT_NEAR(name.plane.get_xaxis().x, 1, 1e-9);
    EXPECT_NEAR(name.plane.get_yaxis().y, 1, 1e-9);
    // Green (0x0000FF00 as 0x00BBGGRR) unless the profile says otherwise.
    if (p.ml_Str_Color == 0x0000FF00u) {
        EXPECT_FLOAT_EQ(name.rgb[0], 0.0f);
        EXPECT_FLOAT_EQ(name.rgb[1], 1.0f);
        EXPECT_FLOAT_EQ(name.rgb[2], 0.0f);
    }
    // The arrow from 400 to 200 cm before the start (its shaft's two ends
    // among its points), in the plan.
    bool tail = false, tip = false;
    for (const display_primitive& d : lines)
        for (const MKT_Vector3d& v : d.vertices) {
            EXPECT_NEAR(v.z, 0, 1e-9);
            if (std::fabs(v.x - (100 + p.md_Arrow_Start)) < 1e-9 && std::fabs(v.y - 200) < 1e-9) tail = true;
            if (std::fabs(v.x - (100 + p.md_Arrow_End)) < 1e-9 && std::fabs(v.y - 200) < 1e-9) tip = true;
        }
    EXPECT_TRUE(tail);
    EXPECT_TRUE(tip);
}

TEST(Walls, AWallIsItsOutlineAndAFilledPanelBetweenItsCornersWhenShown) {
    std::unique_ptr<CKT_Building> building = vorn_test::model_builder().story("1F", 300).build();
    CKT_Floor* story = building->get_Floors().get_list().front();
    std::vector<CKT_Joint*> joints = {
        vorn_test::add_joint_at(*building, "1", {0, 0, 0}), vorn_test::add_joint_at(*building, "2", {600, 0, 0}),
        vorn_test::add_joint_at(*building, "3", {600, 0, 300}), vorn_test::add_joint_at(*building, "4", {0, 0, 300})};
    auto* shell = new CKT_Shell_Section;
    shell->set_name("W25");
    ASSERT_TRUE(building->add_record(shell));
    auto* wall = new CKT_Wall;
    wall->set_name("W1");
    wall->set_joints(joints);
    ASSERT_TRUE(story->add_record(wall));

    CKT_Structure_DisplayOption options;
    const active_options active(options);
    auto drawn = [&] {
        display_list list;
        list.build(building.get());
        draw_walls(building.get(), list);
        std::vector<display_primitive> out;
        for (const display_primitive& p : list.items())
            if (p.serial == wall->get_serial()) out.push_back(p);
        return out;
    };
    options.mbWall_Line = 1;
    options.mbWall_2D = 1;
    // No shell section: nothing.
    EXPECT_TRUE(drawn().empty());
    wall->set_Shell_Section(shell);

    // The wall's own lines (its outline and diagonal, its dashed top face)
    // and the view's panel, drawn once each.
    auto of_kind = [](const std::vector<display_primitive>& all, display_primitive::kind_t kind) {
        std::vector<display_primitive> out;
        for (const display_primitive& p : all)
            if (p.kind == kind) out.push_back(p);
        return out;
    };
    const std::vector<display_primitive> both = drawn();
    ASSERT_EQ(of_kind(both, display_primitive::triangles).size(), 1u);
    ASSERT_EQ(of_kind(both, display_primitive::polyline).size(), 2u);
    // The panel: two triangles over the four corners, 600 x 300 in all.
    const display_primitive panel = of_kind(both, display_primitive::triangles)[0];
    ASSERT_EQ(panel.vertices.size(), 6u);
    double area = 0;
    for (size_t k = 0; k < 6; k += 3) {
        const MKT_Vector3d& a = panel.vertices[k];
        area += 0.5 * (panel.vertices[k + 1] - a).cross(panel.vertices[k + 2] - a).length();
    }
    EXPECT_NEAR(area, 600.0 * 300.0, 1e-6);

    // Without the plane: the outline alone, no panel.
    options.mbWall_Line = 1;
    options.mbWall_2D = 0;
    EXPECT_TRUE(of_kind(drawn(), display_primitive::triangles).empty());
    EXPECT_EQ(of_kind(drawn(), display_primitive::polyline).size(), 1u);
    options.mbWall_Line = 0;
    options.mbWall_2D = 1;
    ASSERT_EQ(of_kind(drawn(), display_primitive::triangles).size(), 1u);
    // A hidden story hides its walls.
    story->set_visible(0, 0);
    EXPECT_TRUE(drawn().empty());
    story->set_visible(1, 0);
    options.mbWall_2D = 0;
    EXPECT_TRUE(drawn().empty());
}
