// The program's tests run on Qt's offscreen platform: widgets without a
// screen, and without the OpenGL views, which it cannot show.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app_test_support.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app_test::use_private_profile();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
