// The event loop's last safety net: an exception that escapes an event handler is shown and
// the program goes on. This suite runs inside the program's own application object.
#include <gtest/gtest.h>

#include <QTimer>

#include "app/guarded_application.h"
#include "fb/error.h"
#include "support/recording_dialogs.h"

namespace {

TEST(GuardedApplicationTest, AnEscapedErrorIsShownAndTheEventLoopGoesOn) {
    testsupport::RecordingDialogs dialogs;
    QObject target;
    int ranAfter = 0;
    QTimer::singleShot(0, &target, [] { throw fb::DbError(QStringLiteral("bağlantı yok")); });
    QTimer::singleShot(0, &target, [] { throw std::runtime_error("beklenmedik"); });
    QTimer::singleShot(0, &target, [] { throw 42; });
    QTimer::singleShot(0, &target, [&] { ++ranAfter; });
    QTimer::singleShot(50, qApp, &QCoreApplication::quit);
    EXPECT_EQ(QCoreApplication::exec(), 0);

    EXPECT_EQ(ranAfter, 1);
    ASSERT_EQ(dialogs.shown().size(), 3);
    for (const auto& s : dialogs.shown()) {
        EXPECT_EQ(s.caption, QStringLiteral("Hata"));
        EXPECT_EQ(s.icon, core::Dialogs::Icon::Error);
    }
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("bağlantı yok"));
    EXPECT_EQ(dialogs.shown()[1].text,
              QStringLiteral("Beklenmeyen bir hata oluştu; işlem yarıda kaldı.\n\nbeklenmedik"));
    EXPECT_EQ(dialogs.shown()[2].text, QStringLiteral("Beklenmeyen bir hata oluştu; işlem yarıda kaldı."));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app::GuardedApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
