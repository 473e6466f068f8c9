/*
 * Shows the program's message boxes with QMessageBox. Each call builds a modal box on the stack,
 * parents it to the active window, and maps the core icon through toQt. It then runs the box with
 * exec until the user closes it. message offers only Ok; ask offers Yes and No and reports whether
 * Yes was chosen.
 */
#include "ui/message_dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {
namespace {

// Maps each core icon to its Qt icon. None, and any value not listed in the switch, falls through
// to NoIcon.
QMessageBox::Icon toQt(core::Dialogs::Icon icon) {
    switch (icon) {
        case core::Dialogs::Icon::Information:
            return QMessageBox::Information;
        case core::Dialogs::Icon::Warning:
            return QMessageBox::Warning;
        case core::Dialogs::Icon::Error:
            return QMessageBox::Critical;
        case core::Dialogs::Icon::Question:
            return QMessageBox::Question;
        case core::Dialogs::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void MessageDialogs::message(const QString& caption, const QString& text, Icon icon) {
    // activeWindow is null when no window of the program is active, and the box then has no parent
    // window.
    QMessageBox box(toQt(icon), caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("mesaj"));
    box.exec();
}

bool MessageDialogs::ask(const QString& caption, const QString& text, Icon icon) {
    QMessageBox box(toQt(icon), caption, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("soru"));
    // With Yes as the default button, Enter answers yes.
    box.setDefaultButton(QMessageBox::Yes);
    // Any result other than Yes, No included, returns false.
    return box.exec() == QMessageBox::Yes;
}

}  // namespace ui
