#include "ui/value_list_field.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include "core/dialogs.h"
#include "core/paths.h"
#include "core/valuelist.h"
#include "ui/frm_mru.h"
#include "ui/property_list_support.h"

namespace ui {
namespace {

QString foldTurkish(QString text) {
    text.replace(u'İ', u'i');
    text.replace(u'I', u'ı');
    return text.toLower();
}

bool isEnter(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

}  // namespace

bool sameListText(const QString& a, const QString& b) {
    return foldTurkish(a) == foldTurkish(b);
}

void rememberValue(QStringList& values, const QString& text) {
    if (text.isEmpty()) return;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (sameListText(values[i], text)) {
            values.move(i, 0);
            return;
        }
    }
    values.prepend(text);
}

ValueListField::ValueListField(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // No completion: the typed text stays as typed, and the list is offered by the drop-down.
    setCompleter(nullptr);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_ellipsis = lineEdit()->addAction(ellipsisIcon(), QLineEdit::TrailingPosition);
    m_ellipsis->setObjectName(QStringLiteral("listeDuzenle"));
    m_ellipsis->setText(QStringLiteral("..."));
    connect(m_ellipsis, &QAction::triggered, this, &ValueListField::editList);
}

ValueListField::ValueListField(int listNumber, QWidget* parent) : ValueListField(parent) {
    setListNumber(listNumber);
}

void ValueListField::setListNumber(int listNumber) {
    m_listNumber = listNumber;
}

QString ValueListField::listFile() const {
    return core::ProgramFolder::valueListFile(m_listNumber);
}

void ValueListField::refill() {
    // Refilling a combo box replaces its text with the first entry; the typed text stays.
    const QString text = currentText();
    const QSignalBlocker block(this);
    clear();
    addItems(m_values);
    setCurrentIndex(-1);
    setEditText(text);
}

void ValueListField::setValues(const QStringList& values) {
    m_values = values;
    refill();
}

void ValueListField::load() {
    const QString path = listFile();
    if (path.isEmpty()) {
        setValues({});
        return;
    }
    if (!QFileInfo::exists(path)) {
        // A window opens all the same when the settings folder cannot be written; the error
        // shows when the list is saved.
        (void)core::ValueList::write(path, {});
        setValues({});
        return;
    }
    setValues(core::ValueList::read(path));
}

void ValueListField::remember(const QString& text) {
    QString value = text;
    // One value a line in the file: a pasted line break would split the value in two.
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    if (value.isEmpty() || (!m_values.isEmpty() && m_values.first() == value)) return;
    rememberValue(m_values, value);
    refill();
}

bool ValueListField::save() {
    const QString path = listFile();
    if (path.isEmpty()) return false;
    QString error;
    if (core::ValueList::write(path, m_values, &error)) return true;
    core::Dialogs::current().message(QString(), error, core::Dialogs::Icon::Error);
    return false;
}

void ValueListField::editList() {
    commit();
    // The editor works on the file: with the copy not written, the list loaded afterwards
    // would lose the values remembered here, so a failed save stops the edit.
    if (!save()) return;
    {
        Frm_Mru editor(m_listNumber, window());
        editor.exec();
    }
    Q_EMIT listEditorClosed();
    load();
}

void ValueListField::setValue(const QVariant& value) {
    const QString text = value.toString();
    m_value = text.isEmpty() ? QVariant() : QVariant(text);
    const QSignalBlocker block(this);
    setEditText(text);
    lineEdit()->setCursorPosition(0);
}

void ValueListField::commit() {
    const QString text = currentText();
    remember(text);
    const QVariant value = text.isEmpty() ? QVariant() : QVariant(text);
    if (value == m_value) return;
    m_value = value;
    Q_EMIT valueEdited(m_value);
}

void ValueListField::keyPressEvent(QKeyEvent* event) {
    if (isEnter(event) && (event->modifiers() & Qt::ControlModifier)) {
        editList();
        return;
    }
    if (isEnter(event)) commit();
    QComboBox::keyPressEvent(event);
}

void ValueListField::focusOutEvent(QFocusEvent* event) {
    if (event->reason() != Qt::PopupFocusReason) commit();
    QComboBox::focusOutEvent(event);
}

}  // namespace ui
