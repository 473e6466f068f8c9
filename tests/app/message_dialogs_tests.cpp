#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "ui/message_dialogs.h"

namespace {

struct Seen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Reads the message box once it is up and presses the button of the given role.
void answerWhenShown(Seen* seen, QMessageBox::StandardButton button) {
    QTimer::singleShot(0, [seen, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        box->button(button)->click();
    });
}

// The caption is the box's whole title: nothing is put in for an empty one, and nothing is
// appended to the others.
TEST(MessageDialogs, TheCaptionIsTheWholeTitle) {
    ui::MessageDialogs dialogs;
    for (const QString& caption : {QStringLiteral("Uyarı"), QStringLiteral("Bilgi"), QString()}) {
        SCOPED_TRACE(caption.toStdString());
        Seen seen;
        answerWhenShown(&seen, QMessageBox::Ok);
        dialogs.message(caption, QStringLiteral("Kayıt bulunamadı."), core::Dialogs::Icon::Warning);
        EXPECT_EQ(seen.title, caption);
        EXPECT_EQ(seen.text, QStringLiteral("Kayıt bulunamadı."));
        EXPECT_EQ(seen.icon, QMessageBox::Warning);

        answerWhenShown(&seen, QMessageBox::No);
        EXPECT_FALSE(
            dialogs.ask(caption, QStringLiteral("Silinsin mi?"), core::Dialogs::Icon::Information));
        EXPECT_EQ(seen.title, caption);
        answerWhenShown(&seen, QMessageBox::Yes);
        EXPECT_TRUE(
            dialogs.ask(caption, QStringLiteral("Silinsin mi?"), core::Dialogs::Icon::Information));
    }
}

}  // namespace
