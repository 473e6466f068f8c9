/*
 * Helpers shared by the editor tests. showActive and focus put a widget where key and focus events
 * reach it as they would for a person at the keyboard. ProgramFolder makes an empty Ayarlar folder
 * in its temporary directory and points core::ProgramFolder at that directory while it lives. Its
 * destructor sets the override back to an empty path.
 */
#include "editor_test_support.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <stdexcept>

#include "core/paths.h"

namespace editortest {

void showActive(QWidget& widget) {
    widget.show();
    widget.activateWindow();
    // Throwing stops the test's setup, so no test runs on against a window that never took the
    // focus.
    if (!QTest::qWaitForWindowActive(&widget))
        throw std::runtime_error("the test window did not become active");
}

void focus(QWidget* widget) {
    widget->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

ProgramFolder::ProgramFolder() {
    QDir().mkpath(m_dir.file(QStringLiteral("Ayarlar")));
    core::ProgramFolder::setOverride(m_dir.path());
}

ProgramFolder::~ProgramFolder() {
    core::ProgramFolder::setOverride(QString());
}

QString ProgramFolder::settingsFile(const QString& name) const {
    return m_dir.file(QStringLiteral("Ayarlar/") + name);
}

QString ProgramFolder::listFile(int listNumber) const {
    return core::ProgramFolder::valueListFile(listNumber);
}

QByteArray ProgramFolder::bytes(const QString& path) const {
    QFile f(path);
    // A file that cannot be opened gives the same empty result as an existing empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void ProgramFolder::write(const QString& path, const QByteArray& bytes) const {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write");
    f.write(bytes);
}

}  // namespace editortest
