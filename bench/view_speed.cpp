// The desktop program on a big model: how long from the start of the open
// to the first picture of the views, how many frames a second the 3-D view
// draws while it is turned with the mouse (Ctrl + right drag), and how long
// each menu of the menu bar and the model tree's context menus take from
// the click to their first picture.
//
//     bench_view_speed MODEL [FRAMES]
//
// Run it on a screen (bench/view_speed.sh runs it under Xvfb with the
// software renderer on the 40-story synthetic building). Prints one line
// per figure.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>

#include "CApplicationKT_VORN.h"
#include "CDocumentKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Structure_DisplayOption.h"
#include "CViewKT_VORN.h"
#include "display_list.h"
#include "display_painter.h"
#include "record_tree_view.h"
#include "view_camera.h"

namespace {

// Waits until every view has drawn a frame since `armed` was set.
void wait_for_frames(const std::vector<CViewKT_VORN*>& views, int& pending) {
    while (pending > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    (void)views;
}

// Times a menu from the action that opens it to its first picture, and
// closes it again.
class menu_clock : public QObject {
public:
    menu_clock() {
        m_limit.setSingleShot(true);
        QObject::connect(&m_limit, &QTimer::timeout, [this] {
            m_timed_out = true;
            if (QWidget* p = QApplication::activePopupWidget()) p->close();
        });
    }

    // Milliseconds from now until a menu has painted itself once, with
    // open() the user's action; -1 when no menu opened within 5 s.
    double time(const std::function<void()>& open) {
        m_painted = false;
        qApp->installEventFilter(this);
        m_timed_out = false;
        m_limit.start(5000);
        m_clock.start();
        open();  // a context menu's exec() returns when the menu closes
        while (!m_painted && !m_timed_out) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        m_limit.stop();
        qApp->removeEventFilter(this);
        while (QWidget* p = QApplication::activePopupWidget()) {
            p->close();
            QCoreApplication::processEvents();
        }
        return m_painted ? m_ms : -1.0;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_painted && event->type() == QEvent::Paint && qobject_cast<QMenu*>(watched)) {
            // Drawn once this paint has been handled.
            auto* menu = static_cast<QMenu*>(watched);
            const bool handled = QObject::eventFilter(watched, event);
            m_ms = m_clock.nsecsElapsed() / 1e6;
            m_painted = true;
            QTimer::singleShot(0, menu, [menu] { menu->close(); });
            return handled;
        }
        return false;
    }

private:
    QElapsedTimer m_clock;
    QTimer m_limit;
    bool m_painted = false, m_timed_out = false;
    double m_ms = 0;
};

// The menus of the menu bar opened with a click on their titles, and the
// model tree's context menu on the building, a story, a column and a beam;
// prints each time and the slowest.
void time_menus(CFrameWndKT_VORN& frame, CKT_Building* building) {
    menu_clock clock;
    double slowest = 0;
    QString slowest_name;
    auto note = [&](const QString& what, double ms) {
        std::printf("  %-28s %7.1f ms\n", what.toUtf8().constData(), ms);
        if (ms > slowest || ms < 0) {
            slowest = ms < 0 ? 1e9 : ms;
            slowest_name = what;
        }
    };
    std::printf("menus, from the click to the first picture:\n");
    QMenuBar* bar = frame.menuBar();
    for (QAction* title : bar->actions()) {
        if (!title->menu() || !title->isVisible()) continue;
        const QPoint at = bar->actionGeometry(title).center();
        note(title->text().remove(QLatin1Char('&')), clock.time([&] { QTest::mouseClick(bar, Qt::LeftButton, {}, at); }));
    }
    record_tree_view& tree = *frame.tree();
    std::vector<std::pair<QString, CRecord*>> nodes{{QStringLiteral("tree: building"), building}};
    if (building) {
        const std::vector<CKT_Floor*> stories = building->get_Floors().get_list();
        CKT_Floor* story = stories.empty() ? nullptr : stories[stories.size() / 2];
        if (story) {
            nodes.emplace_back(QStringLiteral("tree: story"), story);
            if (!story->get_Columns().get_list().empty())
                nodes.emplace_back(QStringLiteral("tree: column"), story->get_Columns().get_list().front());
            if (!story->get_Beams().get_list().empty())
                nodes.emplace_back(QStringLiteral("tree: beam"), story->get_Beams().get_list().front());
        }
    }
    for (const auto& [what, record] : nodes) {
        const QModelIndex index = tree.index_of(record);
        if (!index.isValid()) {
            std::printf("  %-28s not in the tree\n", what.toUtf8().constData());
            continue;
        }
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) tree.expand(up);
        tree.scrollTo(index);
        QCoreApplication::processEvents();
        const QPoint at = tree.visualRect(index).center();
        note(what, clock.time([&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
            QApplication::sendEvent(tree.viewport(), &event);
        }));
    }
    std::printf("slowest menu: %s, %.1f ms\n", slowest_name.toUtf8().constData(), slowest);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_view_speed MODEL [FRAMES]\n");
        return 2;
    }
    const QString model = QString::fromLocal8Bit(argv[1]);
    const int frames = argc > 2 ? std::atoi(argv[2]) : 100;
    CApplicationKT_VORN app(true, [](const std::string& text, unsigned) {
        std::fprintf(stderr, "box: %s\n", text.c_str());
        return IDOK;
    });
    app.set_instance_name(QStringLiteral("VORN_TALM.bench.view.%1").arg(QCoreApplication::applicationPid()));
    app.set_report_viewer("");
    // The plug-ins beside the program, as VORN_TALM loads them.
    app.InitApplication({});

    QElapsedTimer clock;
    clock.start();
    if (!app.InitInstance({model})) return 1;
    CFrameWndKT_VORN& frame = *app.main_frame();
    const double opened = clock.elapsed() / 1000.0;
    // The first picture: every view has drawn the model once.
    int pending = static_cast<int>(frame.views().size());
    std::vector<QMetaObject::Connection> links;
    for (CViewKT_VORN* v : frame.views())
        links.push_back(QObject::connect(v, &QOpenGLWidget::frameSwapped, [&pending] { --pending; }));
    for (CViewKT_VORN* v : frame.views()) v->update();
    wait_for_frames(frame.views(), pending);
    const double first = clock.elapsed() / 1000.0;
    size_t primitives = 0, kinds[4] = {};
    for (const display_primitive& p : frame.views()[1]->displayed().items()) {
        ++primitives;
        ++kinds[p.kind];
    }
    std::printf("model: %s\n", argv[1]);
    std::printf("primitives in the 3-D view: %zu (%zu point sets, %zu lines, %zu texts, %zu solids)\n", primitives,
                kinds[display_primitive::points], kinds[display_primitive::polyline], kinds[display_primitive::text],
                kinds[display_primitive::triangles]);
    std::printf("open (import and display lists): %.3f s\n", opened);
    // The file operation's own time, as the output pane gives it.
    const QStringList lines = frame.output()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!lines.isEmpty()) std::printf("of which the import: %s\n", lines.last().toUtf8().constData());
    std::printf("first picture of the four views: %.3f s\n", first);

    // The turn: a drag of `frames` steps of 3 pixels, each step drawn
    // before the next.
    CViewKT_VORN& iso = *frame.views()[1];
    const QPoint start(iso.width() / 2, iso.height() / 2);
    QTest::mousePress(&iso, Qt::RightButton, Qt::ControlModifier, start);
    int drawn = 0;
    QObject::connect(&iso, &QOpenGLWidget::frameSwapped, [&drawn] { ++drawn; });
    QElapsedTimer turn;
    turn.start();
    for (int i = 1; i <= frames; ++i) {
        const QPoint p = start + QPoint(3 * (i % 60) - 90, (i / 60) % 2 ? 1 : 0);
        QMouseEvent move(QEvent::MouseMove, p, iso.mapToGlobal(p), Qt::NoButton, Qt::RightButton, Qt::ControlModifier);
        QApplication::sendEvent(&iso, &move);
        const int before = drawn;
        while (drawn == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    const double seconds = turn.elapsed() / 1000.0;
    QTest::mouseRelease(&iso, Qt::RightButton, Qt::ControlModifier, start);
    std::printf("orbit: %d frames in %.3f s: %.1f frames a second (3-D view %dx%d)\n", frames, seconds,
                frames / seconds, iso.width(), iso.height());
    // The painting alone, on an image of the view's size.
    {
        QImage image(iso.width(), iso.height(), QImage::Format_RGB32);
        view_camera camera = iso.camera();
        camera.set_window(iso.width(), iso.height());
        QElapsedTimer paint;
        paint.start();
        const int n = 20;
        for (int i = 0; i < n; ++i) {
            camera.orbit(3, 0);
            QPainter painter(&image);
            paint_display_list(painter, iso.displayed(), camera);
        }
        std::printf("painting alone (raster image): %.1f ms a frame\n", paint.elapsed() / double(n));
    }
    // The plan with the columns' and beams' names, whole, in a window of
    // 1400 x 1000: the painting alone, the labels placed off the lines.
    {
        CViewKT_VORN& plan = *frame.views()[0];
        plan.get_display_option()->mbColumn_Name = 1;
        plan.get_display_option()->mbBeam_Name = 1;
        frame.redraw();
        QApplication::processEvents();
        view_camera camera = plan.camera();
        camera.set_window(1400, 1000);
        camera.zoom_all(plan.displayed().extent_points());
        QImage image(1400, 1000, QImage::Format_RGB32);
        painted_texts painted;
        QElapsedTimer paint;
        paint.start();
        const int n = 10;
        for (int i = 0; i < n; ++i) {
            QPainter painter(&image);
            paint_display_list(painter, plan.displayed(), camera, nullptr, true, plan.label_story(), &painted);
        }
        std::printf("plan with names, whole (1400x1000): %.1f ms a frame, %zu texts painted, %zu left out\n",
                    paint.elapsed() / double(n), painted.boxes.size(), painted.left_out);
        camera.zoom_at({700, 500}, 0.25);
        paint.restart();
        for (int i = 0; i < n; ++i) {
            QPainter painter(&image);
            paint_display_list(painter, plan.displayed(), camera, nullptr, true, plan.label_story(), &painted);
        }
        std::printf("plan with names, 4 times closer: %.1f ms a frame, %zu texts painted, %zu left out\n",
                    paint.elapsed() / double(n), painted.boxes.size(), painted.left_out);
    }
    time_menus(frame, dynamic_cast<CKT_Building*>(app.document()->get_database()));
    app.ExitInstance();
    return 0;
}
