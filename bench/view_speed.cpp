// The desktop program on a big model: how long from the start of the open
// to the first picture of the views, and how many frames a second the 3-D
// view draws while it is turned with the mouse (Ctrl + right drag).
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
#include <cstdio>

#include "CApplicationKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "CViewKT_VORN.h"
#include "display_list.h"
#include "display_painter.h"
#include "view_camera.h"
#include <QPainter>
#include <QPlainTextEdit>

namespace {

// Waits until every view has drawn a frame since `armed` was set.
void wait_for_frames(const std::vector<CViewKT_VORN*>& views, int& pending) {
    while (pending > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    (void)views;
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
    app.ExitInstance();
    return 0;
}
