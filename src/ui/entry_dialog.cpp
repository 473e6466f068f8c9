#include "ui/entry_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace ui {

EntryDialog::EntryDialog(int mode, QWidget* parent) : QDialog(parent), m_mode(mode) {}

void EntryDialog::passEnterOn(QPlainTextEdit* notes) {
    m_notes = notes;
    notes->installEventFilter(this);
}

bool EntryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_notes && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            focusFirstField();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EntryDialog::keyPressEvent(QKeyEvent* event) {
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
    if (!m_finished) {
        event->ignore();
        discard();
        return;
    }
    QDialog::closeEvent(event);
}

void EntryDialog::done(int result) {
    if (!m_finished) {
        discard();
        return;
    }
    m_mode = 0;
    closing();
    QDialog::done(result);
}

}  // namespace ui
