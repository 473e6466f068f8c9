/*
 * Gives the modal entry windows their closing rules: until finish() sets m_finished, closeEvent
 * and done() turn every close into the subclass's discard(). The button row and the F2/F3
 * shortcuts call save() and discard(). The notes field is kept in step with the NOTLAR value of a
 * row set through signal connections, with m_showingNotes guarding against writing shown notes
 * back.
 */
#include "ui/entry_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

#include "data/row_set.h"
#include "ui/command_bar.h"

namespace ui {

EntryDialog::EntryDialog(int mode, QWidget* parent) : QDialog(parent), m_mode(mode) {}

void EntryDialog::passEnterOn(QPlainTextEdit* notes) {
    // The event filter catches Enter in the notes before QPlainTextEdit inserts a line break.
    m_notes = notes;
    notes->installEventFilter(this);
}

// rows is captured by reference in every connection, so it must live as long as the dialog.
void EntryDialog::bindNotes(QPlainTextEdit* notes, data::RowSet& rows) {
    auto show = [this, notes, &rows] {
        // An empty text when the row set is closed or has no current row.
        const QString text = rows.isOpen() && rows.currentRow() >= 0
                                 ? rows.value(QStringLiteral("NOTLAR")).toString()
                                 : QString();
        // Typing writes to the row, whose rowChanged calls this again; skipping the unchanged text
        // keeps setPlainText from clearing the undo history and moving the cursor under the user.
        if (text == notes->toPlainText()) return;
        // Makes the textChanged handler ignore this change, so showing a row's notes never writes
        // them back.
        m_showingNotes = true;
        notes->setPlainText(text);
        m_showingNotes = false;
    };
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes, &rows] {
        if (m_showingNotes || !rows.isOpen() || rows.currentRow() < 0) return;
        rows.setValue(QStringLiteral("NOTLAR"), notes->toPlainText());
    });
    connect(&rows, &data::RowSet::reset, this, show);
    connect(&rows, &data::RowSet::currentChanged, this, show);
    connect(&rows, &data::RowSet::rowChanged, this, [show, &rows](int row) {
        if (row == rows.currentRow()) show();
    });
    // Shows the notes at once, without waiting for the first signal.
    show();
}

QPushButton* EntryDialog::untabbedButton(const QString& text, const char* name) {
    QPushButton* b = commandButton(text, QString::fromLatin1(name), this);
    // NoFocus also keeps a click from taking the focus away from the field being typed in.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QHBoxLayout* EntryDialog::entryButtons(const QString& addText, const char* addName,
                                       std::function<void()> add, const QString& deleteText,
                                       const char* deleteName, std::function<void()> remove) {
    auto* buttons = new QHBoxLayout;
    QPushButton* addButton = untabbedButton(addText, addName);
    QPushButton* removeButton = untabbedButton(deleteText, deleteName);
    QPushButton* saveButton = untabbedButton(QStringLiteral("&Kaydet"), "kaydet");
    QPushButton* cancelButton = untabbedButton(QStringLiteral("&Vazgeç"), "vazgec");
    buttons->addWidget(addButton);
    buttons->addWidget(removeButton);
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    connect(addButton, &QPushButton::clicked, this, std::move(add));
    connect(removeButton, &QPushButton::clicked, this, std::move(remove));
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { discard(); });
    auto* saveKey = new QShortcut(QKeySequence(Qt::Key_F2), this);
    saveKey->setContext(Qt::WindowShortcut);
    connect(saveKey, &QShortcut::activated, this, [this] { save(); });
    auto* cancelKey = new QShortcut(QKeySequence(Qt::Key_F3), this);
    cancelKey->setContext(Qt::WindowShortcut);
    connect(cancelKey, &QShortcut::activated, this, [this] { discard(); });
    return buttons;
}

bool EntryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_notes && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            focusFirstField();
            // Returning true swallows the key, so no line break is inserted.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EntryDialog::keyPressEvent(QKeyEvent* event) {
    // Accepted and dropped, so QDialog's own Esc handling, which would reject, never runs.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void EntryDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    focusFirstField();
}

void EntryDialog::closeEvent(QCloseEvent* event) {
    // Until "Kaydet" or "Vazgeç" has run, the close is refused and discard() runs; its finish()
    // and reject() then get through done().
    if (!m_finished) {
        event->ignore();
        discard();
        return;
    }
    QDialog::closeEvent(event);
}

void EntryDialog::done(int result) {
    // Any done(), including accept() and reject(), becomes "Vazgeç" until finish() has been
    // called, so save() must call finish() before accept().
    if (!m_finished) {
        discard();
        return;
    }
    // mode() reads 0 from here on, for closing() and any later caller.
    m_mode = 0;
    closing();
    QDialog::done(result);
}

}  // namespace ui
