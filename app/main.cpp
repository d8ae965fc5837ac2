// VORN_TALM: the desktop program. Usage: VORN_TALM [model file]
#include <QApplication>

#include "CApplicationKT_VORN.h"
#include "model_heap.h"

int main(int argc, char** argv) {
    // Before the model is read: see model_heap.h.
    vorn::prepare_model_heap();
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VORN_TALM"));
    CApplicationKT_VORN app;
    app.InitApplication({});
    if (!app.InitInstance(QApplication::arguments().mid(1))) return app.ExitInstance();
    const int status = QApplication::exec();
    app.ExitInstance();
    return status;
}
