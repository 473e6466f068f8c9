#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testsupport {

// Runs `act` on the modal window of type Window that the next event loop shows (inside its
// exec()); any other modal widget, or none, fails the test and is closed, so a test cannot
// hang.
// A window whose "preparing" property is true (a preview whose report is still being laid
// out) is waited for.
template <class Window>
void whenModal(std::function<void(Window&)> act) {
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->property("preparing").toBool()) {
            whenModal(act);
            return;
        }
        if (auto* window = qobject_cast<Window*>(modal)) {
            act(*window);
            return;
        }
        ADD_FAILURE() << "expected a modal " << Window::staticMetaObject.className();
        if (modal) modal->close();
    });
}

}  // namespace testsupport
