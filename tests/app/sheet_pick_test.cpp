// The beam sheets of the designed demo in the program itself, with the real
// plug-ins, on a virtual screen: the sheets are made (the drawings' node of
// the tree switched on by the creation, counting the sheets; its check box
// switches it), shown in the plan view,
// and the design of picked beams, one span a pick, takes the span drawn under
// the mouse on a sheet placed away from the origin, for every span of a
// drawing that does not start at its sheet's corner. Sheets and drawings
// chosen in the tree are zoomed to, Home fits what is shown, and the context
// menus of beams, columns and drawn spans run or say why they cannot, opened
// with the right button. Screenshots go to $VORN_SCREENSHOTS when it is set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unordered_set>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CApplicationKT_VORN.h"
#include "CCmd.h"
#include "CDocumentKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Curve.h"
#include "CKT_Floor.h"
#include "CKT_Structure_DisplayOption.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CMatrix.h"
#include "CViewKT_VORN.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_HighlightCtl.h"
#include "CVORN_MenuItem.h"
#include "property_grid.h"
#include "record_rules_guard.h"
#include "display_painter.h"
#include "MessageService.h"
#include "record_tree_view.h"
#include "DialogDriver.h"
#include "KTUI_selection.h"
#include "app_test_support.h"
#include "temp_dir.h"
#include "test_path.h"

namespace {

// The middle of what the view draws of a span: the box of the drawing's
// items marked with it.
bool drawn_middle(const CViewKT_VORN& view, const CKT_DrawSpan& span, MKT_Vector3d& middle) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (const drawing_item& item : view.drawings().items()) {
        if (item.mark != span.get_serial() || item.kind == drawing_item::text) continue;
        for (const MKT_Vector3d& p : item.vertices) {
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    middle = MKT_Vector3d((x0 + x1) / 2, (y0 + y1) / 2, 0);
    return any;
}

QPoint window_point(const CViewKT_VORN& view, const MKT_Vector3d& p) {
    view_camera camera = view.camera();
    camera.set_window(view.width(), view.height());
    const view_point w = camera.to_window(p);
    return {static_cast<int>(std::lround(w.x)), static_cast<int>(std::lround(w.y))};
}

void wheel(CViewKT_VORN& view, const QPointF& at, int delta) {
    QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
    QApplication::processEvents();
}

// The wheel turned back with the mouse in the middle of the view until p is
// in sight, then forward steps times with the mouse on p: the view closes
// in on p.
void zoom_on(CViewKT_VORN& view, const MKT_Vector3d& p, int steps) {
    const QPointF middle(view.width() / 2.0, view.height() / 2.0);
    for (int i = 0; i < 60 && !view.rect().adjusted(20, 20, -20, -20).contains(window_point(view, p)); ++i)
        wheel(view, middle, -120);
    for (int i = 0; i < steps; ++i) wheel(view, QPointF(window_point(view, p)), 120);
}

// The mouse moved over the view to p with the buttons held.
void mouse_move(CViewKT_VORN& view, const QPoint& p, Qt::MouseButtons held) {
    QMouseEvent event(QEvent::MouseMove, p, view.mapToGlobal(p), Qt::NoButton, held, {});
    QApplication::sendEvent(&view, &event);
}

// Whether the beam's axis is drawn in the view, all of it in colour rgb.
bool drawn_in(const CViewKT_VORN& view, CKT_Beam_RC* beam, const float* rgb) {
    const unsigned long long axis = beam->get_curve1() ? beam->get_curve1()->get_serial() : 0;
    int seen = 0;
    for (const display_primitive& p : view.displayed().items()) {
        if (p.serial != axis) continue;
        ++seen;
        for (int k = 0; k < 3; ++k)
            if (std::fabs(p.rgb[k] - rgb[k]) > 1e-6) return false;
    }
    return seen > 0;
}

}  // namespace

// The program on the designed demo, started once for the tests of this
// file (in their order) and closed after the last.
struct designed_demo {
    vorn_test::TempDir tmp;
    std::unique_ptr<CApplicationKT_VORN> app;
    CKT_Building* building = nullptr;
    bool ready = false;
};
designed_demo* g_demo = nullptr;

designed_demo& demo() {
    if (g_demo) return *g_demo;
    g_demo = new designed_demo;
    designed_demo& d = *g_demo;
    app_test::use_private_profile();
    setenv("XDG_DATA_HOME", d.tmp.path().c_str(), 1);
    d.app = std::make_unique<CApplicationKT_VORN>(true, app_test::yes_to_every_question);
    CApplicationKT_VORN& app = *d.app;
    app.set_instance_name(QStringLiteral("VORN_TALM.test.sheets.%1").arg(::getpid()));
    app.set_report_viewer("");
    app.InitApplication(VORN_PLUGIN_DIR);
    const std::string e2k = d.tmp.file("demo.e2k"), s3d = d.tmp.file("demo.s3d");
    std::filesystem::copy_file(VORN_DEMO_E2K, e2k);
    std::filesystem::copy_file(VORN_DEMO_S3D, s3d);
    if (!app.InitInstance({QString::fromStdString(e2k)})) return d;
    if (!QTest::qWaitForWindowExposed(app.main_frame())) return d;
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->set_report_folder(d.tmp.path().string());
    d.building = dynamic_cast<CKT_Building*>(app.document()->get_database());
    if (!d.building) return d;
    for (const std::string& command : {"Open_QUBEX_Model path=" + s3d + ";",
                                       std::string("CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;")}) {
        if (ui->call_UIM_CMD(command.c_str()) == KTUI_CMD_FAILED) {
            ADD_FAILURE() << command << ui->last_error().str();
            return d;
        }
        ui->end_all_commands();
    }
    d.ready = true;
    return d;
}

TEST(SheetPick, EachSpanDrawnOnASheetAwayFromTheOriginIsPickedUnderTheMouse) {
    designed_demo& d = demo();
    ASSERT_TRUE(d.ready);
    CApplicationKT_VORN& app = *d.app;
    CFrameWndKT_VORN& frame = *app.main_frame();
    CKTUI_Manager* ui = CKTUI_Manager::get();
    CKT_Building* building = d.building;
    CKT_DrawCtl_Beam* control = building->get_DrawCtl_Beam();
    // The drawings' node starts switched off, as the profile keeps it; the
    // creation switches it on and the tree counts its sheets.
    EXPECT_EQ(control->get_mmVisible(), 0);
    EXPECT_EQ(frame.tree()->label_of(control).toStdString(), "梁配筋圖 0");
    EXPECT_EQ(frame.tree()->index_of(control).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    ASSERT_NE(ui->call_UIM_CMD("RC.DrawSheet_Beam.Create groups=all;format=0;nesting=0;"), KTUI_CMD_FAILED)
        << ui->last_error().str();
    ui->end_all_commands();
    EXPECT_EQ(control->get_mmVisible(), 1);
    EXPECT_EQ(frame.tree()->label_of(control).toStdString(),
              "梁配筋圖 " + std::to_string(control->get_DrawSheets().size()));
    // The node's check box shows the switch and switches it.
    const QModelIndex node = frame.tree()->index_of(control);
    ASSERT_TRUE(node.isValid());
    EXPECT_EQ(node.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    ASSERT_TRUE(frame.tree()->model()->setData(node, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(control->get_mmVisible(), 0);
    ASSERT_TRUE(frame.tree()->model()->setData(node, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(control->get_mmVisible(), 1);

    // A drawing of several spans on the last sheet, which stands away from
    // the origin, starting right of the sheet's corner.
    std::vector<CKT_DrawSheet_Beam*> sheets;
    building->get_DrawCtl_Beam()->get_DrawSheets_Beam(sheets);
    ASSERT_GE(sheets.size(), 2u);
    CKT_DrawSheet_Beam* sheet = sheets.back();
    std::vector<CKT_DrawBeams*> drawings;
    sheet->get_DrawBeams(drawings);
    CKT_DrawBeams* drawing = nullptr;
    for (CKT_DrawBeams* d : drawings)
        if (d->get_DrawSpans_Count() >= 2 && d->get_starting_point().x > 0) drawing = d;
    ASSERT_NE(drawing, nullptr);
    CMatrix placed;
    ASSERT_TRUE(sheet->get_transform_this(placed));

    frame.redraw();
    QApplication::processEvents();
    CViewKT_VORN& plan = *frame.views()[0];
    frame.zoom_all();
    QApplication::processEvents();
    std::vector<MKT_Vector3d> middles;
    for (long i = 0; i < drawing->get_DrawSpans_Count(); ++i) {
        MKT_Vector3d m;
        ASSERT_TRUE(drawn_middle(plan, *drawing->get_DrawSpan(i), m)) << "span " << i << " is not drawn";
        middles.push_back(m);
    }
    zoom_on(plan, (middles.front() + middles.back()) * 0.5, 4);
    app_test::screenshot(frame, "sheet-plan.png");

    // One span a pick; the middle button takes each pick back.
    ASSERT_NE(ui->call_UIM_CMD("Design_BeamRC span=1;"), KTUI_CMD_FAILED) << ui->last_error().str();
    CCmd* cmd = ui->active_command();
    ASSERT_NE(cmd, nullptr);
    QApplication::processEvents();
    const CTALM_Entity_Attribute& lit = CVORN_HighlightCtl::get()->get_entity_attribute(0);
    const float lit_rgb[3] = {lit.mf_Red, lit.mf_Green, lit.mf_Blue};
    for (long i = 0; i < drawing->get_DrawSpans_Count(); ++i) {
        SCOPED_TRACE("span " + std::to_string(i));
        std::vector<CKT_Beam_RC*> beams;
        drawing->get_DrawSpan(i)->get_Beam_RCs(beams);
        ASSERT_FALSE(beams.empty());
        const QPoint at = window_point(plan, middles[static_cast<size_t>(i)]);
        ASSERT_TRUE(plan.rect().contains(at));
        const size_t beeps = vorn::MessageService::get().beeps().size();
        QTest::mouseClick(&plan, Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_EQ(vorn::MessageService::get().beeps().size(), beeps) << "nothing picked";
        EXPECT_EQ(std::string(cmd->dlg_get_title().GetString()), "RC梁 單梁設計 x" + std::to_string(beams.size()));
        for (CKT_Beam_RC* beam : beams) EXPECT_TRUE(drawn_in(plan, beam, lit_rgb)) << beam->get_name().GetString();
        if (i == 1) app_test::screenshot(frame, "sheet-span-picked.png");
        QTest::mouseClick(&plan, Qt::MiddleButton, {}, at);
        QApplication::processEvents();
        EXPECT_EQ(cmd->dlg_get_title(), "RC梁 單梁設計 x0");
    }
    ui->end_all_commands();
}

namespace {

// The top-level window's point of a widget's point: clicks go through the
// window system as the user's do (a right press there opens context menus).
void click(QWidget* widget, Qt::MouseButton button, const QPoint& at) {
    QWindow* window = widget->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window, button, {}, window->mapFromGlobal(widget->mapToGlobal(at)));
    QApplication::processEvents();
}

// The record's node in sight: the nodes above it opened as the user opens
// them (their children are built then); its rectangle in the viewport.
QRect node_rect(record_tree_view& tree, CRecord* record) {
    std::vector<CRecord*> chain;
    for (CRecord* r = record->get_father(); r; r = r->get_father()) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const QModelIndex index = tree.index_of(*it);
        if (index.isValid() && !tree.isExpanded(index)) tree.expand(index);
    }
    QApplication::processEvents();
    const QModelIndex index = tree.index_of(record);
    if (!index.isValid()) return {};
    tree.scrollTo(index);
    QApplication::processEvents();
    return tree.visualRect(index);
}

// Whether every point is in the view's window and together they span at
// least share of its width or height: the view is zoomed to them.
bool fitted(const CViewKT_VORN& view, const std::vector<MKT_Vector3d>& points, double share) {
    if (points.empty()) return false;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    view_camera camera = view.camera();
    camera.set_window(view.width(), view.height());
    for (const MKT_Vector3d& p : points) {
        const view_point w = camera.to_window(p);
        x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
    }
    const bool inside = x0 >= -1 && y0 >= -1 && x1 <= view.width() + 1 && y1 <= view.height() + 1;
    return inside && (x1 - x0 >= share * view.width() || y1 - y0 >= share * view.height());
}

// What the view draws of the records below root (drawings and their marks).
std::vector<MKT_Vector3d> drawn_points(const CViewKT_VORN& view, CRecord* root) {
    std::unordered_set<unsigned long long> serials;
    std::vector<CRecord*> pending{root};
    while (!pending.empty()) {
        CRecord* r = pending.back();
        pending.pop_back();
        if (!r || !serials.insert(r->get_serial()).second) continue;
        for (long i = 0; i < r->get_fieldcount(); ++i)
            if (CRecord* f = r->get_field(i); f && f != r) pending.push_back(f);
    }
    std::vector<MKT_Vector3d> points;
    for (const drawing_item& i : view.drawings().items())
        if (serials.count(i.drawing) || serials.count(i.mark))
            points.insert(points.end(), i.vertices.begin(), i.vertices.end());
    return points;
}

struct menu_seen {
    bool shown = false;
    bool found = false;
    bool enabled = false;
    QString tip;
};

// Right-clicks the record's node, looks at the item of that caption in the
// context menu (a picture of the screen as name), and clicks it when asked
// and enabled; otherwise the menu is closed.
menu_seen context_menu(record_tree_view& tree, CRecord* record, const QString& caption, bool choose,
                       const char* picture = nullptr) {
    menu_seen seen;
    const QRect at = node_rect(tree, record);
    if (!at.isValid()) return seen;
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return;
        timer->stop();
        timer->deleteLater();
        seen.shown = true;
        if (picture) {
            QTest::qWait(20);
            app_test::save_picture(popup->grab().toImage(), picture);
        }
        for (QAction* a : popup->actions()) {
            if (a->text() != caption) continue;
            seen.found = true;
            seen.enabled = a->isEnabled();
            seen.tip = a->toolTip();
            if (choose && a->isEnabled()) {
                QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, popup->actionGeometry(a).center());
                return;
            }
        }
        popup->close();
    });
    timer->start(30);
    click(tree.viewport(), Qt::RightButton, at.center());
    QApplication::processEvents();
    return seen;
}

// The button of the shown dialog with that caption.
QPushButton* dialog_button(property_grid& grid, const QString& caption) {
    for (QPushButton* b : grid.findChildren<QPushButton*>())
        if (b->text() == caption && b->isVisible()) return b;
    return nullptr;
}

// The designed demo's sheets, made once.
CKT_DrawSheet_Beam* last_sheet(CKT_Building& building) {
    std::vector<CKT_DrawSheet_Beam*> sheets;
    building.get_DrawCtl_Beam()->get_DrawSheets_Beam(sheets);
    if (sheets.empty()) {
        CKTUI_Manager::get()->call_UIM_CMD("RC.DrawSheet_Beam.Create groups=all;format=0;nesting=0;");
        CKTUI_Manager::get()->end_all_commands();
        building.get_DrawCtl_Beam()->get_DrawSheets_Beam(sheets);
    }
    return sheets.empty() ? nullptr : sheets.back();
}

}  // namespace

// A sheet or drawing clicked in the tree is zoomed to in the plan view;
// Home fits what is shown (the sheets with the model while they are shown,
// the model alone once they are switched off); a drawing's node shows its
// name and its spans' node counts them.
TEST(SheetPick, TreeZoomsToSheetsAndDrawingsAndHomeFitsWhatIsShown) {
    designed_demo& d = demo();
    ASSERT_TRUE(d.ready);
    CFrameWndKT_VORN& frame = *d.app->main_frame();
    record_tree_view& tree = *frame.tree();
    CKT_DrawSheet_Beam* sheet = last_sheet(*d.building);
    ASSERT_NE(sheet, nullptr);
    CKT_DrawCtl_Beam* control = d.building->get_DrawCtl_Beam();
    control->set_visible(1, 0);
    frame.redraw();
    QApplication::processEvents();
    std::vector<CKT_DrawBeams*> drawings;
    sheet->get_DrawBeams(drawings);
    ASSERT_FALSE(drawings.empty());
    CKT_DrawBeams* drawing = drawings.front();
    CViewKT_VORN& plan = *frame.views()[0];
    frame.zoom_all();
    QApplication::processEvents();

    for (CRecord* r : {static_cast<CRecord*>(sheet), static_cast<CRecord*>(drawing)}) {
        SCOPED_TRACE(r->GetRuntimeClass()->m_lpszClassName);
        const QRect at = node_rect(tree, r);
        ASSERT_TRUE(at.isValid());
        ASSERT_FALSE(fitted(plan, drawn_points(plan, r), 0.5));
        click(tree.viewport(), Qt::LeftButton, at.center());
        EXPECT_EQ(frame.selection(), std::vector<CRecord*>{r});
        EXPECT_TRUE(fitted(plan, drawn_points(plan, r), 0.5)) << "not zoomed to";
        app_test::screenshot(frame, r == sheet ? "tree-sheet-zoomed.png" : "tree-drawing-zoomed.png");
    }
    // The drawing's node: its name; the spans below it counted.
    CString name;
    drawing->get_name_display(name);
    EXPECT_FALSE(name.IsEmpty());
    EXPECT_EQ(tree.label_of(drawing).toStdString(), name.str());
    node_rect(tree, &drawing->get_DrawSpans());
    EXPECT_EQ(tree.label_of(&drawing->get_DrawSpans()).toStdString(),
              "梁跨 " + std::to_string(drawing->get_DrawSpans_Count()));

    // Home: the sheets with the model; with the sheets off, the model alone.
    std::vector<MKT_Vector3d> model = plan.displayed().extent_points();
    plan.setFocus();
    QTest::keyClick(&plan, Qt::Key_Home);
    QApplication::processEvents();
    EXPECT_TRUE(fitted(plan, drawn_points(plan, control), 0.5)) << "Home left shown sheets out";
    app_test::screenshot(frame, "home-with-sheets.png");
    click(tree.viewport(), Qt::LeftButton, node_rect(tree, control).center());
    ASSERT_TRUE(tree.model()->setData(tree.index_of(control), Qt::Unchecked, Qt::CheckStateRole));
    QApplication::processEvents();
    QTest::qWait(50);
    frame.redraw();
    QTest::qWait(50);
    EXPECT_TRUE(plan.drawings().items().empty());
    model = plan.displayed().extent_points();
    plan.setFocus();
    QTest::keyClick(&plan, Qt::Key_Home);
    QApplication::processEvents();
    EXPECT_TRUE(fitted(plan, model, 0.8)) << "Home fitted what is not shown";
    app_test::screenshot(frame, "home-sheets-off.png");
    ASSERT_TRUE(tree.model()->setData(tree.index_of(control), Qt::Checked, Qt::CheckStateRole));
    frame.redraw();
    QTest::qWait(50);
}

namespace {

// Whether the line crosses the box (one only touching it does not).
bool crosses(const QLineF& line, const QRectF& box) {
    if (box.contains(line.p1()) || box.contains(line.p2())) return true;
    const QPointF c[4] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
    for (int k = 0; k < 4; ++k)
        if (line.intersects(QLineF(c[k], c[(k + 1) % 4]), nullptr) == QLineF::BoundedIntersection) return true;
    return false;
}

// The lines the view paints, on the window the camera maps onto: the
// model's and the drawings'.
std::vector<QLineF> painted_lines(const CViewKT_VORN& view, const view_camera& camera) {
    std::vector<QLineF> out = view.drawings().lines_on_window(camera);
    for (const display_primitive& p : view.displayed().items()) {
        if (p.kind != display_primitive::polyline) continue;
        for (size_t k = 1; k < p.vertices.size(); ++k) {
            const view_point a = camera.to_window(p.vertices[k - 1]), b = camera.to_window(p.vertices[k]);
            out.emplace_back(a.x, a.y, b.x, b.y);
        }
    }
    return out;
}

// What became of the texts painted on a window of the size given: none
// crossed by a line painted (half a pixel's tolerance), none on another,
// all inside the window, a moved one near where it was drawn (within four
// of its heights). Returns how many were moved.
size_t expect_labels_clear(const painted_texts& painted, const std::vector<QLineF>& lines, double width,
                           double height) {
    const QRectF window(0, 0, width, height);
    size_t moved = 0;
    for (size_t i = 0; i < painted.boxes.size(); ++i) {
        const QRectF& box = painted.boxes[i].on_window;
        EXPECT_TRUE(window.contains(box)) << box.x() << ", " << box.y();
        for (size_t k = i + 1; k < painted.boxes.size(); ++k)
            EXPECT_FALSE(box.intersects(painted.boxes[k].on_window)) << box.x() << ", " << box.y();
        const QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
        size_t crossed = 0;
        for (const QLineF& l : lines) crossed += crosses(l, inner);
        EXPECT_EQ(crossed, 0u) << box.x() << ", " << box.y() << " " << box.width() << " x " << box.height();
        const QPointF shift = painted.boxes[i].moved;
        if (shift.isNull()) continue;
        ++moved;
        EXPECT_LE(std::hypot(shift.x(), shift.y()), 4 * std::min(box.width(), box.height()) + 12)
            << box.x() << ", " << box.y();
    }
    return moved;
}

}  // namespace

// After the design and the sheets, the plan's labels (the drawn bars, named
// as such, and the beams' and columns' names) keep off each other and off
// the lines, whole or zoomed in: a label on a line (a beam's name on its
// beam) stands beside it; those with no room are counted; 全圖 fits them in
// the view. A drawing's texts stand where they are drawn.
TEST(SheetPick, LabelsAfterDrawingKeepOffEachOtherAndTheLinesAndZoomAllFitsThem) {
    designed_demo& d = demo();
    ASSERT_TRUE(d.ready);
    ASSERT_NE(last_sheet(*d.building), nullptr);
    CFrameWndKT_VORN& frame = *d.app->main_frame();
    CViewKT_VORN& plan = *frame.views()[0];
    ASSERT_EQ(app_test::set_display_options({{"3.1 Name", "1"}, {"4.1 Name", "1"}, {"4.7 Rebar", "1"}}), "");
    CKT_Structure_DisplayOption::mn_Beam_Rebar_Type = 4;
    frame.redraw();
    QApplication::processEvents();
    const unsigned long long label = CKT_Beam_RC::mo_String_Rebar.get_serial();
    size_t drawn_bars = 0;
    for (const display_primitive& p : plan.displayed().items())
        if (p.kind == display_primitive::text && p.serial == label && p.string.Find(" 配筋圖") > 0) ++drawn_bars;
    EXPECT_GT(drawn_bars, 0u) << "no label names the drawing's bars";

    // The view as it paints itself; returns how many texts it left out.
    auto check = [&](const char* where, bool labels_expected) {
        SCOPED_TRACE(where);
        plan.update();
        const QImage shot = plan.grabFramebuffer();
        app_test::save_picture(shot, (std::string("labels-") + where + ".png").c_str());
        const painted_texts& painted = plan.painted();
        size_t labels = 0, names = 0;
        for (const painted_texts::box& b : painted.boxes) (b.serial == label ? labels : names) += 1;
        if (labels_expected) EXPECT_GT(labels, 0u);
        EXPECT_GT(names, 0u);
        view_camera camera = plan.camera();
        camera.set_window(plan.width(), plan.height());
        EXPECT_GT(expect_labels_clear(painted, painted_lines(plan, camera), plan.width(), plan.height()), 0u);
        return painted.left_out;
    };
    // 全圖: every text, as drawn, lies in the view; in a view this small the
    // plan has room for its names beside their lines, not for the rebar.
    frame.zoom_all();
    QApplication::processEvents();
    const size_t left_out = check("all", false);
    EXPECT_GT(left_out, 0u) << "the whole plan holds more labels than it has room for";
    const QRectF view(0, 0, plan.width(), plan.height());
    view_camera camera = plan.camera();
    camera.set_window(plan.width(), plan.height());
    for (const MKT_Vector3d& p : painted_text_extent(plan.displayed(), camera)) {
        const view_point w = camera.to_window(p);
        ASSERT_TRUE(view.adjusted(-0.5, -0.5, 0.5, 0.5).contains(QPointF(w.x, w.y))) << w.x << ", " << w.y;
    }
    // Closer in, the labels at their own size still keep apart, and fewer
    // are left out.
    std::vector<CRecord*> beams;
    {
        record_rules_guard rules(RUNTIME_CLASS(CKT_Beam_RC), SELECT_RECORD_COLLECT, 1);
        d.building->select_record(beams, 1);
    }
    ASSERT_FALSE(beams.empty());
    MKT_Vector3d i, j;
    static_cast<CKT_Beam_RC*>(beams.front())->get_ends_IJ(i, j);
    const MKT_Vector3d reach(600, 600, 0);
    plan.camera().zoom_all({(i + j) * 0.5 - reach, (i + j) * 0.5 + reach});
    EXPECT_LT(check("close", true), left_out);

    // The plan alone in a window of a usual size, whole and closer in: the
    // labels stand beside their lines, every one of them closer in.
    for (const double zoom : {0.0, 0.7}) {
        SCOPED_TRACE(zoom);
        view_camera big = plan.camera();
        big.set_window(1400, 1000);
        if (zoom == 0)
            big.zoom_all(plan.displayed().extent_points());
        else
            big.zoom_all({(i + j) * 0.5 - reach * zoom, (i + j) * 0.5 + reach * zoom});
        QImage image(1400, 1000, QImage::Format_RGB32);
        painted_texts painted;
        {
            QPainter painter(&image);
            paint_display_list(painter, plan.displayed(), big, nullptr, true, plan.label_story(), &painted);
        }
        app_test::save_picture(image, zoom == 0 ? "labels-plan.png" : "labels-plan-close.png");
        if (zoom != 0) EXPECT_EQ(painted.left_out, 0u);
        size_t labels = 0;
        for (const painted_texts::box& b : painted.boxes) labels += b.serial == label;
        EXPECT_GT(labels, 0u);
        std::vector<QLineF> lines;
        for (const display_primitive& p : plan.displayed().items())
            for (size_t k = 1; p.kind == display_primitive::polyline && k < p.vertices.size(); ++k) {
                const view_point a = big.to_window(p.vertices[k - 1]), b = big.to_window(p.vertices[k]);
                lines.emplace_back(a.x, a.y, b.x, b.y);
            }
        EXPECT_GT(expect_labels_clear(painted, lines, 1400, 1000), 0u);
    }

    // A drawing drawn over the model (a command showing records one by
    // one) brings its texts with it: they stand where they are drawn, with
    // a line across each.
    CKT_DrawBeams* drawing = nullptr;
    {
        std::vector<CKT_DrawBeams*> drawings;
        last_sheet(*d.building)->get_DrawBeams(drawings);
        ASSERT_FALSE(drawings.empty());
        drawing = drawings.front();
    }
    display_list over;
    over.add_record(drawing);
    size_t texts_drawn = 0;
    for (const display_primitive& p : over.items())
        if (p.kind == display_primitive::text) {
            EXPECT_TRUE(p.drawn);
            ++texts_drawn;
        }
    ASSERT_GT(texts_drawn, 0u);
    view_camera sheet = plan.camera();
    sheet.set_window(1400, 1000);
    ASSERT_TRUE(sheet.zoom_all(over.extent_points()));
    QImage image(1400, 1000, QImage::Format_RGB32);
    painted_texts painted, crossed;
    {
        QPainter painter(&image);
        paint_display_list(painter, over, sheet, nullptr, true, 0, &painted);
    }
    ASSERT_FALSE(painted.boxes.empty());
    // A line across each of its texts, as a beam line crosses its name.
    std::vector<QLineF> across;
    for (const painted_texts::box& b : painted.boxes)
        across.emplace_back(b.on_window.left() - 5, b.on_window.center().y(), b.on_window.right() + 5,
                            b.on_window.center().y());
    {
        QPainter painter(&image);
        paint_display_list(painter, over, sheet, nullptr, true, 0, &crossed, [&] { return across; });
        painter.setPen(Qt::red);
        painter.drawLines(across.data(), static_cast<int>(across.size()));
    }
    app_test::save_picture(image, "labels-drawing.png");
    ASSERT_EQ(crossed.boxes.size(), painted.boxes.size());
    EXPECT_EQ(crossed.left_out, painted.left_out);
    for (size_t k = 0; k < crossed.boxes.size(); ++k) {
        EXPECT_EQ(crossed.boxes[k].on_window, painted.boxes[k].on_window);
        EXPECT_TRUE(crossed.boxes[k].moved.isNull());
    }
}

// The beam's, column's and drawn span's context menus on the demo: every
// item either runs (a loaded command, the program's view command or the
// record's own) or is grey with its reason as its tip; 檢視內力 lists a
// beam's and a column's forces; go配筋跨 goes from a drawn beam to its
// drawing, go梁跨 from a drawn span to its beam.
TEST(SheetPick, ContextMenusOfBeamsColumnsAndSpansRunOrSayWhy) {
    designed_demo& d = demo();
    ASSERT_TRUE(d.ready);
    CFrameWndKT_VORN& frame = *d.app->main_frame();
    record_tree_view& tree = *frame.tree();
    CKTUI_Manager* ui = CKTUI_Manager::get();
    CKT_DrawSheet_Beam* sheet = last_sheet(*d.building);
    ASSERT_NE(sheet, nullptr);
    std::vector<CKT_DrawBeams*> drawings;
    sheet->get_DrawBeams(drawings);
    ASSERT_FALSE(drawings.empty());
    CKT_DrawBeams* drawing = drawings.front();
    CKT_DrawSpan* span = drawing->get_DrawSpan(0);
    ASSERT_NE(span, nullptr);
    std::vector<CKT_Beam_RC*> beams = span->inq_beam_RCs();
    ASSERT_FALSE(beams.empty());
    CKT_Beam_RC* beam = dynamic_cast<CKT_Beam_RC*>(span->broker_obj("CKT_Beam_RC"));
    ASSERT_NE(beam, nullptr);
    auto* story = static_cast<CKT_Floor*>(beam->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    ASSERT_NE(story, nullptr);
    CKT_Column* column = nullptr;
    for (CKT_Column* c : story->get_Columns().get_list())
        if (dynamic_cast<CKT_Column_RC*>(c)) column = c;
    ASSERT_NE(column, nullptr);

    for (CRecord* r : {static_cast<CRecord*>(beam), static_cast<CRecord*>(column), static_cast<CRecord*>(span)}) {
        SCOPED_TRACE(r->GetRuntimeClass()->m_lpszClassName);
        ASSERT_TRUE(node_rect(tree, r).isValid());
        for (const CVORN_MenuItem& item : tree.menu_items(r)) {
            const std::string what = item.mo_Label.str() + " (" + item.mo_Command.str() + ")";
            if (item.mo_Command == "NAME" || item.mo_Command == "SEPARATOR" || item.mo_Command.Left(10) == "menu.popup")
                continue;
            if (item.is_grey()) {
                EXPECT_FALSE(item.mo_Reason.IsEmpty()) << what;
                continue;
            }
            EXPECT_TRUE(tree.item_runs(r, item) || ui->has_text_command(item.mo_Command.GetString()) ||
                        CFrameWndKT_VORN::unavailable_reason(item.mo_Command.GetString()).isEmpty())
                << what;
        }
    }
    context_menu(tree, column, QStringLiteral("檢視內力"), false, "column-context-menu.png");

    // 檢視內力: the beam's forces in "BM_<story>_<beam>.TXT" beside the model.
    const std::filesystem::path folder = d.building->get_filepath().str();
    struct listing {
        CRecord* member;
        std::string file;
        const char* head;
    };
    for (const listing& l : {listing{beam, "BM_" + story->get_name().str() + "_" + beam->get_name().str() + ".TXT",
                                     "begin of beam"},
                             listing{column, "COL_" + story->get_name().str() + "_" + column->get_name().str() + ".TXT",
                                     ""}}) {
        SCOPED_TRACE(l.file);
        const size_t errors = ui->errors().size();
        const menu_seen seen = context_menu(tree, l.member, QStringLiteral("檢視內力"), true,
                                            l.member == beam ? "beam-context-menu.png" : nullptr);
        ASSERT_TRUE(seen.shown);
        ASSERT_TRUE(seen.found && seen.enabled) << seen.tip.toStdString();
        EXPECT_EQ(ui->errors().size(), errors) << ui->last_error().str();
        CCmd* cmd = ui->active_command();
        ASSERT_NE(cmd, nullptr);
        EXPECT_STREQ(cmd->GetRuntimeClass()->m_lpszClassName, "CCmd3Structure_Read_Member_Forces");
        QApplication::processEvents();
        app_test::screenshot(frame, l.member == beam ? "read-forces-beam.png" : "read-forces-column.png");
        QPushButton* write = dialog_button(*frame.grid(), QStringLiteral("3.1匯出內力"));
        ASSERT_NE(write, nullptr);
        QTest::mouseClick(write, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(std::filesystem::exists(folder / l.file));
        std::ifstream in(folder / l.file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(l.head), std::string::npos);
        EXPECT_NE(text.find(l.member->get_name().str()), std::string::npos);
        ui->end_all_commands();
    }

    // go配筋跨: the beam's drawing selected and zoomed to.
    CViewKT_VORN& plan = *frame.views()[0];
    frame.zoom_all();
    {
        const menu_seen seen = context_menu(tree, beam, QStringLiteral("go配筋跨"), true);
        ASSERT_TRUE(seen.found);
        ASSERT_TRUE(seen.enabled) << seen.tip.toStdString();
        QApplication::processEvents();
        EXPECT_EQ(frame.selection(), std::vector<CRecord*>{drawing});
        EXPECT_TRUE(fitted(plan, drawn_points(plan, drawing), 0.5));
        app_test::screenshot(frame, "go-drawing.png");
    }
    // go梁跨 from the drawn span: its beam selected.
    {
        const menu_seen seen = context_menu(tree, span, QStringLiteral("go梁跨"), true, "span-context-menu.png");
        ASSERT_TRUE(seen.found);
        ASSERT_TRUE(seen.enabled) << seen.tip.toStdString();
        QApplication::processEvents();
        EXPECT_EQ(frame.selection(), std::vector<CRecord*>{beam});
        app_test::screenshot(frame, "go-beam.png");
    }
    // A beam that is drawn nowhere: go配筋跨 grey, saying why.
    for (CKT_Beam* b : story->get_Beams().get_list()) {
        auto* rc = dynamic_cast<CKT_Beam_RC*>(b);
        if (!rc || rc->broker_obj("CKT_DrawSpan")) continue;
        const menu_seen seen = context_menu(tree, rc, QStringLiteral("go配筋跨"), false);
        EXPECT_TRUE(seen.found);
        EXPECT_FALSE(seen.enabled);
        EXPECT_FALSE(seen.tip.isEmpty());
        break;
    }
}

// A user drags a window over two drawings of the first sheet, then drags
// them onto the second sheet and presses 新增: they now belong to it, where
// they were dropped; while they are dragged their outlines follow the mouse.
TEST(SheetPick, TwoDrawingsCaughtInAWindowAreDroppedOnTheNextSheet) {
    designed_demo& d = demo();
    ASSERT_TRUE(d.ready);
    CFrameWndKT_VORN& frame = *d.app->main_frame();
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->end_all_commands();
    CKT_DrawCtl_Beam* control = d.building->get_DrawCtl_Beam();
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control->get_DrawSheets_Beam(sheets);
    ASSERT_GE(sheets.size(), 2u);
    std::vector<CKT_DrawBeams*> first;
    sheets[0]->get_DrawBeams(first);
    ASSERT_GE(first.size(), 2u);
    CKT_DrawBeams* a = first[0];
    CKT_DrawBeams* b = first[1];
    const MKT_Vector2d a_start = a->get_starting_point(), b_start = b->get_starting_point();

    frame.redraw();
    QApplication::processEvents();
    CViewKT_VORN& plan = *frame.views()[0];
    frame.zoom_all();
    QApplication::processEvents();
    MKT_Vector3d ma, mb;
    ASSERT_TRUE(drawn_middle(plan, *a->get_DrawSpan(0), ma));
    ASSERT_TRUE(drawn_middle(plan, *b->get_DrawSpan(0), mb));
    // The same place on the next sheet.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    control->cal_sheet_location(sheets[0], x0, y0);
    control->cal_sheet_location(sheets[1], x1, y1);
    const MKT_Vector3d shift(x1 - x0, y1 - y0, 0);
    zoom_on(plan, ma + shift * 0.5, 1);
    const QPoint c1 = window_point(plan, ma), c2 = window_point(plan, mb + MKT_Vector3d(100, 0, 0));
    const QPoint grip = window_point(plan, ma), drop = window_point(plan, ma + shift);
    for (const QPoint& p : {c1, c2, drop}) ASSERT_TRUE(plan.rect().contains(p)) << p.x() << "," << p.y();

    ASSERT_NE(ui->call_UIM_CMD("CKT_DrawBeams.nesting"), KTUI_CMD_FAILED) << ui->last_error().str();
    CCmd* cmd = ui->active_command();
    ASSERT_NE(cmd, nullptr);
    // The press opens the window; the view follows the mouse to the release.
    const auto move = [&plan](const QPoint& p, Qt::MouseButtons held) { mouse_move(plan, p, held); };
    QTimer::singleShot(0, [&] {
        for (int i = 1; i <= 10; ++i) move(c1 + (c2 - c1) * i / 10, Qt::LeftButton);
        QTest::mouseRelease(&plan, Qt::LeftButton, {}, c2);
    });
    QTest::mousePress(&plan, Qt::LeftButton, {}, c1);
    QApplication::processEvents();
    // A window moves nothing.
    EXPECT_EQ(a->get_starting_point().y, a_start.y);
    EXPECT_EQ(b->get_starting_point().y, b_start.y);
    // A press on a caught drawing drags them both.
    QTest::mousePress(&plan, Qt::LeftButton, {}, grip);
    for (int i = 1; i <= 10; ++i) move(grip + (drop - grip) * i / 10, Qt::LeftButton);
    QApplication::processEvents();
    app_test::screenshot(frame, "nesting-drag.png");
    QTest::mouseRelease(&plan, Qt::LeftButton, {}, drop);
    QApplication::processEvents();
    EXPECT_GT(a->get_starting_point().x, a_start.x + 0.9 * shift.x);
    EXPECT_GT(b->get_starting_point().x, b_start.x + 0.9 * shift.x);
    cmd->dlg_on_button(200);
    ui->end_all_commands();
    QApplication::processEvents();
    for (CKT_DrawBeams* moved : {a, b})
        EXPECT_EQ(moved->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Beam)), sheets[1]) << moved->get_name().GetString();
}

// The beam drawings as the engineer sees them: each sheet, its drawings in
// order with their places, each span's beam, story and bars, and the spans
// each model beam is linked to.
std::string drawings_state(CKT_DrawCtl_Beam& control) {
    std::ostringstream out;
    out << "scale " << control.get_scale() << "\n";
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control.get_DrawSheets_Beam(sheets);
    for (CKT_DrawSheet_Beam* sheet : sheets) {
        out << "sheet " << sheet->get_serial() << " " << sheet->get_name().GetString() << "\n";
        std::vector<CKT_DrawBeams*> drawings;
        sheet->get_DrawBeams(drawings);
        for (CKT_DrawBeams* drawing : drawings) {
            out << " drawing " << drawing->get_serial() << " " << drawing->get_name().GetString() << " at "
                << drawing->get_starting_point().x << "," << drawing->get_starting_point().y << "\n";
            for (long i = 0; i < drawing->get_DrawSpans_Count(); ++i) {
                CKT_DrawSpan* span = drawing->get_DrawSpan(i);
                CKT_Beam_RC* beam = span ? span->get_beam_RC() : nullptr;
                out << "  span " << (span ? span->get_serial() : 0) << " "
                    << (beam ? beam->get_name().GetString() : "-") << "\n"
                    << (span ? span->get_rebar().inq_talm_text().GetString() : "");
                std::vector<CKT_DrawSpan*> linked;
                if (beam) control.search_direct_DrawSpans(beam, linked);
                out << "  linked";
                for (CKT_DrawSpan* other : linked) out << " " << other->get_serial();
                out << "\n";
            }
        }
    }
    return out.str();
}

// A replace run that fails (the texts find no room at 1:500) says why and
// leaves the drawings as they were: the same sheets and drawings in their
// places, the bars set by hand on 2F B1 and the scale.
TEST(SheetCreate, AReplaceRunThatFailsLeavesTheDrawingsAndTheBarsSetByHand) {
    designed_demo& d = demo();
    ASSERT_TRUE(d.ready);
    CKTUI_Manager* ui = CKTUI_Manager::get();
    CKT_DrawCtl_Beam* control = d.building->get_DrawCtl_Beam();
    ASSERT_NE(ui->call_UIM_CMD("RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;existing=replace;"),
              KTUI_CMD_FAILED)
        << ui->last_error().str();
    ui->end_all_commands();
    // 2F B1's bars (on the drawing of stories 2~3) set by hand: a bottom
    // bar more at each place (its required areas stay its own).
    std::vector<CKT_DrawSpan*> spans;
    control->search_DrawSpan(spans);
    auto of_2F_B1 = [](CKT_DrawSpan* span) {
        auto* drawing = dynamic_cast<CKT_DrawBeams*>(span->get_ancestor(RUNTIME_CLASS(CKT_DrawBeams)));
        return drawing && drawing->get_name().str().rfind("2~", 0) == 0 && span->get_beam_RC() &&
               span->get_beam_RC()->get_name() == "B1";
    };
    CKT_DrawSpan* b1 = nullptr;
    for (CKT_DrawSpan* span : spans)
        if (of_2F_B1(span)) b1 = span;
    ASSERT_NE(b1, nullptr);
    const CString designed = b1->get_rebar().inq_talm_text();
    {
        CVORN_MemberRebar_BeamRC bars;
        bars.copy_rebar(b1->get_rebar());
        for (CKT_Beam_Section_Rebar_Core& core : bars.mo_Core) core.mo_Group[1].ml_Num[0] += 1;
        b1->set_rebar(bars);
    }
    ASSERT_NE(b1->get_rebar().inq_talm_text(), designed);
    const CString by_hand = b1->get_rebar().inq_talm_text();
    if (auto* drawing = dynamic_cast<CKT_DrawBeams*>(b1->get_ancestor(RUNTIME_CLASS(CKT_DrawBeams))))
        drawing->update();
    const std::string before = drawings_state(*control);

    // Range 3 finds no beam group numbers in the demo: a refusal too, after
    // the scale was taken.
    // A report that cannot be written (a folder in its place) is a failure
    // too, found after the new drawings were laid out.
    const std::string report = control->check_spans_path().str();
    // A run adding drawings that fails takes away what it placed and keeps
    // the scale it found.
    const struct {
        const char* create;
        const char* reason;
        bool report_blocked;
        const char* left;
    } runs[] = {
        {"RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;existing=replace;scale=500;", "find no room at 1:500",
         false, "nothing was replaced"},
        {"RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;existing=replace;range=3;scale=500;",
         "新增梁配筋圖跨數= 0", false, "nothing was replaced"},
        {"RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;existing=replace;report=yes;",
         "report could not be written", true, "nothing was replaced"},
        {"RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;existing=add;scale=500;", "find no room at 1:500",
         false, "nothing was drawn"},
        {"RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;existing=add;scale=50;paper=150x100;",
         "no drawing was made", false, "nothing was drawn"},
        {"RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;existing=add;report=yes;",
         "report could not be written", true, "nothing was drawn"},
    };
    for (const auto& [create, reason, report_blocked, left] : runs) {
        SCOPED_TRACE(create);
        std::error_code ec;
        std::filesystem::remove_all(report, ec);
        if (report_blocked) std::filesystem::create_directories(report + "/x");
        EXPECT_EQ(ui->call_UIM_CMD(create), KTUI_CMD_FAILED);
        ui->end_all_commands();
        std::filesystem::remove_all(report, ec);
        const std::string why = ui->last_error().str();
        EXPECT_NE(why.find(reason), std::string::npos) << why;
        EXPECT_NE(why.find(left), std::string::npos) << why;
        EXPECT_EQ(drawings_state(*control), before);
        EXPECT_EQ(CRecord::find_live(b1->get_serial()), b1);
        EXPECT_EQ(b1->get_rebar().inq_talm_text(), by_hand);
    }
    // A run that succeeds replaces them, the new span of 2F B1 taking its
    // bars.
    ASSERT_NE(ui->call_UIM_CMD("RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;existing=replace;"),
              KTUI_CMD_FAILED)
        << ui->last_error().str();
    ui->end_all_commands();
    EXPECT_NE(drawings_state(*control), before);
    spans.clear();
    control->search_DrawSpan(spans);
    long carried = 0;
    for (CKT_DrawSpan* span : spans)
        if (of_2F_B1(span)) carried += span->get_rebar().inq_talm_text() == by_hand ? 1 : 0;
    EXPECT_EQ(carried, 1);

    // The building numbered: range 3 now has groups to draw again, and a
    // replace run of it that fails at 1:500 leaves them too.
    vorn::DialogDriver driver;
    ASSERT_EQ(driver.run_script("run CCmd3Structure_Assign_Beam_Group_Auto\nset 串梁方法,1=4.NO,不串梁\n"
                                "press 5.1計算編號\nend\n"),
              "");
    ui->end_all_commands();
    const std::string numbered = drawings_state(*control);
    EXPECT_EQ(ui->call_UIM_CMD(
                  "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;existing=replace;range=3;scale=500;"),
              KTUI_CMD_FAILED);
    ui->end_all_commands();
    const std::string why = ui->last_error().str();
    EXPECT_NE(why.find("find no room at 1:500"), std::string::npos) << why;
    EXPECT_NE(why.find("nothing was replaced"), std::string::npos) << why;
    EXPECT_EQ(drawings_state(*control), numbered);
    // At its own scale it replaces them.
    ASSERT_NE(ui->call_UIM_CMD("RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;existing=replace;range=3;"),
              KTUI_CMD_FAILED)
        << ui->last_error().str();
    ui->end_all_commands();
    EXPECT_NE(drawings_state(*control), numbered);
}

// The program's 復原 (Edit > Undo) takes back one thing the user did, in the
// model and on screen at once: a drag of drawings caught in a window (the
// drawings go back where they were, still caught; the next 復原 lets the
// window go), and a bar edit in the span editor (the span's bars and the
// texts the view draws of it go back while the editor stays open).
TEST(SheetUndo, OneUndoTakesBackOneDragOrOneSpanEditOnScreenAndInTheModel) {
    designed_demo& d = demo();
    ASSERT_TRUE(d.ready);
    CFrameWndKT_VORN& frame = *d.app->main_frame();
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->end_all_commands();
    CKT_DrawCtl_Beam* control = d.building->get_DrawCtl_Beam();
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control->get_DrawSheets_Beam(sheets);
    if (sheets.empty()) {
        ASSERT_NE(ui->call_UIM_CMD("RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;"), KTUI_CMD_FAILED)
            << ui->last_error().str();
        ui->end_all_commands();
        control->get_DrawSheets_Beam(sheets);
    }
    std::vector<CKT_DrawBeams*> drawings;
    for (CKT_DrawSheet_Beam* sheet : sheets) {
        drawings.clear();
        sheet->get_DrawBeams(drawings);
        if (drawings.size() >= 2) break;
    }
    ASSERT_GE(drawings.size(), 2u);
    CKT_DrawBeams* a = drawings[0];
    const MKT_Vector2d a_start = a->get_starting_point();

    frame.redraw();
    QApplication::processEvents();
    CViewKT_VORN& plan = *frame.views()[0];
    frame.zoom_all();
    QApplication::processEvents();
    MKT_Vector3d ma;
    ASSERT_TRUE(drawn_middle(plan, *a->get_DrawSpan(0), ma));
    // A window round all the view draws of a.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const MKT_Vector3d& p : drawn_points(plan, a))
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    ASSERT_LT(x0, x1);
    const MKT_Vector3d corner1(x0 - 20, y0 - 20, 0), corner2(x1 + 20, y1 + 20, 0);
    zoom_on(plan, ma, 0);
    const MKT_Vector3d shift(0, -200, 0);
    const QPoint c1 = window_point(plan, corner1), c2 = window_point(plan, corner2);
    const QPoint grip = window_point(plan, ma), drop = window_point(plan, ma + shift);
    for (const QPoint& p : {c1, c2, drop}) ASSERT_TRUE(plan.rect().contains(p)) << p.x() << "," << p.y();
    const auto move = [&plan](const QPoint& p, Qt::MouseButtons held) { mouse_move(plan, p, held); };
    const auto middle_shown = [&plan, a] {
        MKT_Vector3d m;
        EXPECT_TRUE(drawn_middle(plan, *a->get_DrawSpan(0), m));
        return m;
    };
    // What the program does after an event, the redraw it queued included
    // (a timer's callback may outlast a short wait on a busy machine).
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) {
            QTest::qWait(30);
            QApplication::processEvents();
        }
    };
    // A press, moves and a release, queued so that a press that opens a
    // window (whose loop waits for the release) never waits for ever.
    const auto press_drag = [&](const QPoint& from, const QPoint& to) {
        QTimer::singleShot(0, [&, from, to] {
            for (int i = 1; i <= 10; ++i) move(from + (to - from) * i / 10, Qt::LeftButton);
            QTest::mouseRelease(&plan, Qt::LeftButton, {}, to);
        });
        QTest::mousePress(&plan, Qt::LeftButton, {}, from);
        settle();
    };
    QAction* undo = frame.undo_action();
    ASSERT_NE(undo, nullptr);

    ASSERT_NE(ui->call_UIM_CMD("CKT_DrawBeams.nesting"), KTUI_CMD_FAILED) << ui->last_error().str();
    ASSERT_NE(ui->active_command(), nullptr);
    press_drag(c1, c2);
    EXPECT_EQ(a->get_starting_point().y, a_start.y);
    press_drag(grip, drop);
    ASSERT_LT(a->get_starting_point().y, a_start.y - 150);
    EXPECT_GT(std::fabs(middle_shown().y - ma.y), 100.0);
    // One 復原: the drag is taken back, in the model and in the view.
    undo->trigger();
    settle();
    EXPECT_EQ(a->get_starting_point().x, a_start.x);
    EXPECT_EQ(a->get_starting_point().y, a_start.y);
    EXPECT_NEAR(middle_shown().y, ma.y, 1e-6);
    EXPECT_NEAR(middle_shown().x, ma.x, 1e-6);
    // The next lets the window go; then there is nothing left to take back.
    frame.output()->clear();
    undo->trigger();
    settle();
    EXPECT_FALSE(frame.output()->toPlainText().contains(QStringLiteral("沒有可復原的步驟")));
    undo->trigger();
    settle();
    EXPECT_TRUE(frame.output()->toPlainText().contains(QStringLiteral("沒有可復原的步驟")));
    EXPECT_EQ(a->get_starting_point().y, a_start.y);
    ui->end_all_commands();
    QApplication::processEvents();

    // The span editor on a's first span.
    CKT_DrawSpan* span = a->get_DrawSpan(0);
    const auto texts_shown = [&plan, span] {
        std::vector<std::string> out;
        for (const drawing_item& item : plan.drawings().items())
            if (item.mark == span->get_serial() && item.kind == drawing_item::text) out.push_back(item.string.str());
        std::sort(out.begin(), out.end());
        return out;
    };
    const CString bars_before = span->get_rebar().inq_talm_text();
    const std::vector<std::string> shown_before = texts_shown();
    ASSERT_FALSE(shown_before.empty());
    KTUI_set_selection({{span, span->get_serial()}});
    ASSERT_NE(ui->call_UIM_CMD("CKT_DrawBeams.edit.rebar"), KTUI_CMD_FAILED) << ui->last_error().str();
    CCmd* editor = ui->active_command();
    ASSERT_NE(editor, nullptr);
    QApplication::processEvents();
    long bottom = -1;
    for (const CVORN_DlgRow& row : editor->dlg_rows())
        if (row.caption == "2.4 Btm外") bottom = row.id;
    ASSERT_GE(bottom, 0);
    ASSERT_EQ(editor->dlg_set_row_value(bottom, "#10, 4"), "");
    settle();
    EXPECT_NE(span->get_rebar().inq_talm_text(), bars_before);
    EXPECT_NE(texts_shown(), shown_before);
    EXPECT_EQ(editor->DBM_Counter(), 1);
    undo->trigger();
    settle();
    // Back while the editor is still open.
    EXPECT_EQ(ui->active_command(), editor);
    EXPECT_EQ(editor->DBM_Counter(), 0);
    EXPECT_EQ(span->get_rebar().inq_talm_text(), bars_before);
    EXPECT_EQ(texts_shown(), shown_before);
    ui->end_all_commands();
    KTUI_set_selection({});
    QApplication::processEvents();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    if (g_demo) {
        if (g_demo->app) g_demo->app->ExitInstance();
        g_demo->app.reset();
        delete g_demo;
        unsetenv("XDG_DATA_HOME");
    }
    return failed;
}
