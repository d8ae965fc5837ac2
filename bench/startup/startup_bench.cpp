// The desktop program's start-up, as VORN_TALM starts (app/main.cpp): from
// the process start to the main window shown with its views drawn and the
// event loop idle, with the time of each step on the way.
//
//     bench_startup [EXEC_NS [MODEL]]
//
// EXEC_NS is the wall clock (CLOCK_REALTIME, ns) just before the process was
// started; without it the kernel's start time of the process is taken (10 ms
// steps). MODEL opens a model file as the command line does. Run it on a
// screen with the real plug-ins beside it (bench/startup/run.sh). Prints one
// line per step, each figure in ms from the process start, and the boxes
// the start showed.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QOpenGLWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "CApplicationKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "CViewKT_VORN.h"
#include "model_heap.h"

namespace {

double now_ns(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// ms since the process started: from the wall clock the caller took before
// the start, else from the kernel's start time of the process.
double since_start_ms(double exec_ns) {
    if (exec_ns > 0) return (now_ns(CLOCK_REALTIME) - exec_ns) / 1e6;
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Field 22, counted after the command's closing parenthesis.
    size_t at = text.rfind(')');
    for (int field = 2; field < 22 && at != std::string::npos; ++field) at = text.find(' ', at + 1);
    const double ticks = at == std::string::npos ? 0.0 : std::strtod(text.c_str() + at + 1, nullptr);
    return now_ns(CLOCK_BOOTTIME) / 1e6 - ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv) {
    const double exec_ns = argc > 1 ? std::strtod(argv[1], nullptr) : 0.0;
    const double at_main = since_start_ms(exec_ns);
    vorn::prepare_model_heap();
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VORN_TALM"));
    const double at_qt = since_start_ms(exec_ns);
    int boxes = 0;
    CApplicationKT_VORN app(true, [&boxes](const std::string& text, unsigned) {
        ++boxes;
        std::fprintf(stderr, "box: %s\n", text.c_str());
        return IDOK;
    });
    app.set_instance_name(QStringLiteral("VORN_TALM.bench.startup.%1").arg(QCoreApplication::applicationPid()));
    app.InitApplication({});
    const double at_plugins = since_start_ms(exec_ns);
    QStringList arguments;
    if (argc > 2) arguments << QString::fromLocal8Bit(argv[2]);
    if (!app.InitInstance(arguments)) return 1;
    const double at_shown = since_start_ms(exec_ns);

    // Usable: the window on the screen, every view drawn once, then nothing
    // left to do in the event loop.
    CFrameWndKT_VORN& frame = *app.main_frame();
    int pending = static_cast<int>(frame.views().size());
    for (CViewKT_VORN* v : frame.views())
        QObject::connect(v, &QOpenGLWidget::frameSwapped, [&pending] { --pending; });
    double at_idle = 0.0;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
        const bool exposed = frame.windowHandle() && frame.windowHandle()->isExposed();
        if (!exposed || pending > 0 || at_idle > 0) return;
        at_idle = since_start_ms(exec_ns);
        QCoreApplication::quit();
    });
    QApplication::exec();

    std::printf("main entered:        %8.1f ms\n", at_main);
    std::printf("Qt set up:           %8.1f ms\n", at_qt);
    std::printf("plug-ins loaded:     %8.1f ms (%.1f ms)\n", at_plugins, at_plugins - at_qt);
    std::printf("main window shown:   %8.1f ms (%.1f ms)\n", at_shown, at_shown - at_plugins);
    std::printf("usable (drawn, idle): %7.1f ms (%.1f ms)\n", at_idle, at_idle - at_shown);
    // The CPU time of every thread of the process up to now: the steadier
    // figure on a busy machine.
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    const double cpu = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1e3 +
                       (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e3;
    std::printf("CPU (user + system, all threads): %.1f ms\n", cpu);
    std::printf("boxes: %d\n", boxes);
    app.ExitInstance();
    return 0;
}
