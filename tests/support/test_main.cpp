#include <gtest/gtest.h>

#include <QApplication>

// Every suite runs inside a QApplication on the offscreen platform, so widget tests need no
// display and non-widget tests pay only the small start-up cost.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
