#pragma once

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <initializer_list>

namespace ui {

// The pieces every window and page of the program builds its title band and button rows
// from, so that they look and are named alike (object names are what tests and assistive
// tools find them by).

// The large bold heading of a title band ("CARİ HESAP KARTLARI").
QLabel* headingLabel(const QString& text, QWidget* parent);

// A push button that never becomes the default button of its dialog (Enter belongs to the
// lists and fields), named `name` and announced by its caption (without the "&" of a
// mnemonic).
QPushButton* commandButton(const QString& caption, const QString& name, QWidget* parent);

// One command of a button row or a menu: caption, object name and the member it runs.
template <class Owner>
struct Command {
    const char* caption;  // UTF-8
    const char* name;
    void (Owner::*run)();
};

// Adds a button per command to the layout; returns the last one.
template <class Owner>
QPushButton* addCommandButtons(QBoxLayout* layout, Owner* owner, QWidget* parent,
                               std::initializer_list<Command<Owner>> commands) {
    QPushButton* last = nullptr;
    for (const Command<Owner>& c : commands) {
        last = commandButton(QString::fromUtf8(c.caption), QString::fromLatin1(c.name), parent);
        QObject::connect(last, &QPushButton::clicked, owner, c.run);
        layout->addWidget(last);
    }
    return last;
}

// Adds an action per command to the menu; a command without caption adds a separator.
template <class Owner>
void addCommandActions(QMenu* menu, Owner* owner, std::initializer_list<Command<Owner>> commands) {
    for (const Command<Owner>& c : commands) {
        if (!c.caption) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(QString::fromUtf8(c.caption));
        a->setObjectName(QString::fromLatin1(c.name));
        QObject::connect(a, &QAction::triggered, owner, c.run);
    }
}

}  // namespace ui
