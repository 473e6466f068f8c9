#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "core/qt_printers.h"
#include "support/temp_dir.h"
#include "ui/property_list_support.h"

// Values print as their type and text in failure messages.
inline void PrintTo(const QVariant& value, std::ostream* out) {
    *out << (value.isValid() ? value.typeName() : "null") << ' ';
    PrintTo(ui::displayText(value), out);
}

namespace editortest {

// Shows a widget in an active window, so that focus moves and focus events arrive as they do
// for a person at the keyboard.
void showActive(QWidget& widget);

// Moves the focus to a widget of the active window and lets the events run.
void focus(QWidget* widget);

// Runs `act` on the modal dialog of type Dialog that the next event loop shows, from inside
// that loop. Another modal widget fails the test and is closed, so the test cannot hang.
template <class Dialog>
void onNextModal(std::function<void(Dialog&)> act) {
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<Dialog*>(modal)) {
            act(*dialog);
            return;
        }
        ADD_FAILURE() << "expected a modal " << Dialog::staticMetaObject.className();
        if (modal) modal->close();
    });
}

// A program folder of its own with an empty Ayarlar, for as long as the object lives.
class ProgramFolder {
  public:
    ProgramFolder();
    ~ProgramFolder();
    QString settingsFile(const QString& name) const;
    QString listFile(int listNumber) const;
    QByteArray bytes(const QString& path) const;
    void write(const QString& path, const QByteArray& bytes) const;

  private:
    testsupport::TempDir m_dir;
};

}  // namespace editortest
