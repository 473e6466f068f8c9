/*
 * Builds a two-column grid of caption labels and typed editors inside a scroll area, one line per
 * PropertyRow definition, and keeps it in step with a bound data::RowSet. setRows creates each
 * editor and wraps it in read, write and commit functions. An edit reported by an editor goes
 * through edited into the row set's current row, and the row set's signals call reload to refresh
 * the editors. An event filter on each editor tracks the current row and turns Enter into
 * commit-and-move. chainFocus lets Tab, Shift+Tab and Enter run on into neighbouring lists.
 */
#include "ui/property_list.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <type_traits>

#include "core/dialogs.h"
#include "core/number_format.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "ui/date_edit.h"
#include "ui/error_display.h"
#include "ui/masked_edit.h"
#include "ui/property_list_editors.h"
#include "ui/property_list_support.h"
#include "ui/time_edit.h"
#include "ui/value_list_field.h"

namespace ui {

// --- PropertyRow ---

namespace {

// Only kind, name and caption are set; every other field keeps the PropertyRow default.
PropertyRow makeRow(RowKind kind, const QString& name, const QString& caption) {
    PropertyRow r;
    r.kind = kind;
    r.name = name;
    r.caption = caption;
    return r;
}

// The main Return key and the keypad's Enter count the same.
bool isEnter(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// A read-only row is still reached by a click (to select and copy its text), never by Tab.
void applyReadOnlyFocus(QWidget* editor, bool readOnly) {
    editor->setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
}

// The line an editor of a text row types into, whose length the column limits.
QLineEdit* textLine(QWidget* editor) {
    // A value list field types into its inner line edit, while a TextEdit is the line itself. Any
    // other editor has no text length to limit and yields null.
    if (auto* field = qobject_cast<ValueListField*>(editor)) return field->lineEdit();
    if (auto* text = qobject_cast<TextEdit*>(editor)) return text;
    return nullptr;
}

}  // namespace

// A heading's name is empty. indexOf, rowNames and the duplicate check in setRows all skip
// headings, so their names never match.
PropertyRow PropertyRow::heading(const QString& caption) {
    return makeRow(RowKind::Heading, QString(), caption);
}
PropertyRow PropertyRow::text(const QString& name, const QString& caption) {
    return makeRow(RowKind::Text, name, caption);
}
PropertyRow PropertyRow::masked(const QString& name, const QString& caption, const QString& mask) {
    PropertyRow r = makeRow(RowKind::Masked, name, caption);
    r.mask = mask;
    return r;
}
PropertyRow PropertyRow::date(const QString& name, const QString& caption) {
    return makeRow(RowKind::Date, name, caption);
}
PropertyRow PropertyRow::time(const QString& name, const QString& caption) {
    return makeRow(RowKind::Time, name, caption);
}
PropertyRow PropertyRow::money(const QString& name, const QString& caption) {
    return makeRow(RowKind::Money, name, caption);
}
PropertyRow PropertyRow::quantity(const QString& name, const QString& caption) {
    return makeRow(RowKind::Quantity, name, caption);
}
PropertyRow PropertyRow::list(const QString& name, const QString& caption) {
    return makeRow(RowKind::List, name, caption);
}
PropertyRow PropertyRow::lookup(const QString& name, const QString& caption) {
    return makeRow(RowKind::Lookup, name, caption);
}
PropertyRow PropertyRow::code(const QString& name, const QString& caption,
                              const QList<CodeItem>& codes) {
    PropertyRow r = makeRow(RowKind::Code, name, caption);
    r.codes = codes;
    return r;
}
PropertyRow PropertyRow::check(const QString& name, const QString& caption,
                               const QVariant& checkedValue, const QVariant& uncheckedValue) {
    PropertyRow r = makeRow(RowKind::Check, name, caption);
    r.checkedValue = checkedValue;
    r.uncheckedValue = uncheckedValue;
    return r;
}
PropertyRow PropertyRow::memo(const QString& name, const QString& caption) {
    return makeRow(RowKind::Memo, name, caption);
}
PropertyRow PropertyRow::valueList(const QString& name, const QString& caption, int listNumber) {
    PropertyRow r = makeRow(RowKind::ValueList, name, caption);
    r.listNumber = listNumber;
    return r;
}

// Each with... builder copies the row and changes one field, so the builders chain on a factory
// result, as in text(...).withReadOnly(true).withMaxLength(20).
PropertyRow PropertyRow::withColumn(const QString& c) const {
    PropertyRow r = *this;
    r.column = c;
    return r;
}
PropertyRow PropertyRow::withAccessibleName(const QString& n) const {
    PropertyRow r = *this;
    r.accessibleName = n;
    return r;
}
PropertyRow PropertyRow::withReadOnly(bool on) const {
    PropertyRow r = *this;
    r.readOnly = on;
    return r;
}
PropertyRow PropertyRow::withMaxLength(int length) const {
    PropertyRow r = *this;
    r.maxLength = length;
    return r;
}
PropertyRow PropertyRow::withSeconds(bool on) const {
    PropertyRow r = *this;
    r.seconds = on;
    return r;
}

// buildRow honours this only when the previous row has an editor and is not already paired itself.
PropertyRow PropertyRow::withBesidePrevious(bool on) const {
    PropertyRow r = *this;
    r.besidePrevious = on;
    return r;
}

// --- PropertyList ---

struct PropertyList::Row {
    PropertyRow def;
    QLabel* label = nullptr;
    QWidget* editor = nullptr;
    // besidePrevious: the line that holds the previous row's editor and this one's.
    QWidget* pair = nullptr;
    // Set by attach and by the kind cases of buildRow, so the rest of the class can read, write,
    // commit and lock any row without knowing its editor type. Heading rows leave all four empty.
    std::function<QVariant()> read;
    std::function<void(const QVariant&)> write;
    // False when the editor refused what was typed.
    std::function<bool()> commit;
    std::function<void(bool)> setReadOnly;
};

PropertyList::PropertyList(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("PropertyList"));
    // The list is a pane, not a field: Tab passes it by for its rows.
    setFocusPolicy(Qt::NoFocus);
    // The content follows the viewport's width, so the editor column stretches with the list.
    setWidgetResizable(true);
    setFrameShape(QFrame::StyledPanel);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("satirlar"));
    m_content->setBackgroundRole(QPalette::Base);
    m_content->setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(m_content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The grid's gaps show its background: the lines between the cells.
    auto* gridHost = new QWidget(m_content);
    gridHost->setObjectName(QStringLiteral("satirIzgarasi"));
    gridHost->setBackgroundRole(QPalette::Mid);
    gridHost->setAutoFillBackground(true);
    m_grid = new QGridLayout(gridHost);
    // The one-pixel bottom margin draws a line under the last row.
    m_grid->setContentsMargins(0, 0, 0, 1);
    m_grid->setSpacing(1);
    // The editor column takes all the extra width, and the captions keep their natural width.
    m_grid->setColumnStretch(1, 1);
    outer->addWidget(gridHost);
    // The stretch below the grid keeps the rows at the top when the list is taller than its rows.
    outer->addStretch(1);
    setWidget(m_content);
}

PropertyList::PropertyList(const QList<PropertyRow>& rows, QWidget* parent) : PropertyList(parent) {
    setRows(rows);
}

PropertyList::~PropertyList() {
    // The editors outlive this part of the object (QWidget deletes them later).
    unbind();
    // unbind runs first, so no row set signal reaches the list while it is being destroyed.
    forgetEditors();
}

void PropertyList::forgetEditors() {
    // An editor being deleted loses the focus, and leaving an editor confirms it: nothing of
    // the old editors may reach the list any more.
    for (QObject* watched : m_watched.keys()) watched->removeEventFilter(this);
    m_watched.clear();
    for (Row& r : m_rows)
        if (r.editor) r.editor->disconnect(this);
}

void PropertyList::setRows(const QList<PropertyRow>& rows) {
    // The old editors are cut off before they are deleted, so no edit or focus change from a dying
    // editor calls edited with an index into the old rows.
    forgetEditors();
    for (Row& r : m_rows) {
        delete r.label;
        delete r.editor;
        delete r.pair;
    }
    m_rows.clear();
    // The old index would otherwise point into the new rows.
    m_current = -1;
    for (const PropertyRow& def : rows) {
        // Names must be unique among non-heading rows. The check runs against the rows built so
        // far, so for two rows named x the second throws, and the rows before it stay in the list.
        if (def.kind != RowKind::Heading && indexOf(def.name) >= 0)
            throw std::invalid_argument("PropertyList: row name used twice: " +
                                        def.name.toStdString());
        Row row;
        row.def = def;
        m_rows.push_back(std::move(row));
        // The row is pushed before buildRow, because buildRow reads it and, for besidePrevious,
        // the row before it from m_rows.
        buildRow(int(m_rows.size()) - 1);
    }
    // Fills the new editors from the bound row set, if there is one.
    reload();
}

QStringList PropertyList::rowNames() const {
    QStringList names;
    for (const Row& r : m_rows)
        if (r.def.kind != RowKind::Heading) names << r.def.name;
    return names;
}

int PropertyList::indexOf(const QString& name) const {
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[i].def.kind != RowKind::Heading && m_rows[i].def.name == name) return i;
    return -1;
}

bool PropertyList::hasRow(const QString& name) const {
    return indexOf(name) >= 0;
}

PropertyList::Row& PropertyList::rowAt(const QString& name) {
    const int i = indexOf(name);
    // Unknown names throw, so value, setValue, caption and the other name-based calls fail loudly.
    // editor and captionLabel use indexOf instead and return null.
    if (i < 0) throw std::out_of_range("PropertyList: no row " + name.toStdString());
    return m_rows[i];
}

const PropertyList::Row& PropertyList::rowAt(const QString& name) const {
    // The const_cast only shares the lookup; rowAt changes nothing.
    return const_cast<PropertyList*>(this)->rowAt(name);
}

const PropertyRow& PropertyList::row(const QString& name) const {
    return rowAt(name).def;
}

template <class Editor>
void PropertyList::attach(int index, Editor* editor) {
    Row& r = m_rows[index];
    r.editor = editor;
    r.read = [editor] { return editor->value(); };
    r.write = [editor](const QVariant& v) { editor->setValue(v); };
    r.commit = [editor] {
        // An editor whose commit returns void cannot refuse what was typed, so its commit counts
        // as accepted.
        if constexpr (std::is_same_v<decltype(editor->commit()), bool>) {
            return editor->commit();
        } else {
            editor->commit();
            return true;
        }
    };
    connect(editor, &Editor::valueEdited, this,
            [this, index](const QVariant& v) { edited(index, v); });
}

void PropertyList::buildRow(int index) {
    Row& r = m_rows[index];
    const PropertyRow& def = r.def;
    auto* label = new QLabel(def.caption);
    r.label = label;
    label->setAutoFillBackground(true);
    label->setContentsMargins(6, 2, 6, 2);
    if (def.kind == RowKind::Heading) {
        label->setObjectName(QStringLiteral("kategori%1").arg(index));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setBackgroundRole(QPalette::Midlight);
        // A heading spans both columns and has no editor, so the rest of buildRow does not apply
        // to it.
        m_grid->addWidget(label, index, 0, 1, 2);
        return;
    }
    label->setObjectName(QStringLiteral("lbl") + def.name);
    label->setBackgroundRole(QPalette::Button);
    label->setForegroundRole(QPalette::ButtonText);

    switch (def.kind) {
        case RowKind::Text: {
            auto* e = new TextEdit;
            // A limit of 0 or less leaves the editor's own limit. applyCapacities may lower it
            // later to the column's size.
            if (def.maxLength > 0) e->setMaxLength(def.maxLength);
            attach(index, e);
            r.setReadOnly = [e](bool on) { e->setReadOnly(on); };
            break;
        }
        case RowKind::Masked: {
            auto* e = new MaskedEdit(def.mask);
            attach(index, e);
            r.setReadOnly = [e](bool on) { e->setReadOnly(on); };
            break;
        }
        case RowKind::Date: {
            auto* e = new DateEdit;
            attach(index, e);
            r.setReadOnly = [e](bool on) { e->setReadOnly(on); };
            break;
        }
        case RowKind::Time: {
            auto* e = new TimeEdit;
            e->setShowSeconds(def.seconds);
            attach(index, e);
            r.setReadOnly = [e](bool on) { e->setReadOnly(on); };
            break;
        }
        case RowKind::Money:
        case RowKind::Quantity: {
            auto* e = new NumberEdit(def.kind == RowKind::Money ? core::moneyFormat()
                                                                : core::quantityFormat());
            attach(index, e);
            r.setReadOnly = [e](bool on) { e->setReadOnly(on); };
            break;
        }
        case RowKind::List:
        case RowKind::Lookup: {
            auto* e = new LookupCombo;
            attach(index, e);
            // Combo boxes and check boxes are locked by disabling them instead of making them
            // read-only.
            r.setReadOnly = [e](bool on) { e->setEnabled(!on); };
            break;
        }
        case RowKind::Code: {
            auto* e = new CodeCombo;
            e->setCodes(def.codes);
            attach(index, e);
            r.setReadOnly = [e](bool on) { e->setEnabled(!on); };
            break;
        }
        case RowKind::Check: {
            auto* e = new CheckEdit;
            e->setStoredValues(def.checkedValue, def.uncheckedValue);
            e->setBackgroundRole(QPalette::Base);
            e->setAutoFillBackground(true);
            attach(index, e);
            r.setReadOnly = [e](bool on) { e->setEnabled(!on); };
            break;
        }
        case RowKind::Memo: {
            auto* e = new MemoEdit;
            attach(index, e);
            r.setReadOnly = [e](bool on) { e->setValueReadOnly(on); };
            break;
        }
        case RowKind::ValueList: {
            auto* e = new ValueListField(def.listNumber);
            attach(index, e);
            r.setReadOnly = [e](bool on) { e->setEnabled(!on); };
            const QString name = def.name;
            connect(e, &ValueListField::listEditorClosed, this,
                    [this, name] { Q_EMIT valueListEdited(name); });
            // The focus and keys go to the field's inner line edit, so that line edit is watched
            // too, with the same row index.
            watch(e->lineEdit(), index);
            break;
        }
        case RowKind::Heading:
            break;
    }

    QWidget* editor = r.editor;
    editor->setObjectName(def.name);
    if (auto* field = qobject_cast<ValueListField*>(editor))
        field->lineEdit()->setObjectName(def.name + QStringLiteral("Metin"));
    // The frames are dropped so the editors sit flush in their grid cells.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setFrame(false);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setFrame(false);
        // StrongFocus lets Tab reach combo boxes, which isStop requires.
        combo->setFocusPolicy(Qt::StrongFocus);
    }
    label->setBuddy(editor);
    applyAccessibleName(r);
    // r.setReadOnly applies the kind's own way of locking; applyReadOnlyFocus then sets the focus
    // policy.
    r.setReadOnly(def.readOnly);
    applyReadOnlyFocus(editor, def.readOnly);
    watch(editor, index);
    Row* previous = index > 0 ? &m_rows[index - 1] : nullptr;
    // Only two rows share a line. If the previous row is already the second half of a pair,
    // besidePrevious is ignored and this row gets a line of its own.
    if (def.besidePrevious && previous && previous->editor && !previous->pair) {
        auto* pair = new QWidget;
        pair->setObjectName(previous->def.name + QStringLiteral("_") + def.name);
        pair->setBackgroundRole(QPalette::Mid);
        pair->setAutoFillBackground(true);
        auto* line = new QHBoxLayout(pair);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(1);
        m_grid->removeWidget(previous->editor);
        line->addWidget(previous->editor, 1);
        line->addWidget(editor, 1);
        // The caption of the line is the previous row's; this one's is kept, unseen.
        label->setParent(pair);
        label->hide();
        r.pair = pair;
        // The pair takes over the previous row's editor cell, and this row's own grid line stays
        // empty.
        m_grid->addWidget(pair, index - 1, 1);
        return;
    }
    m_grid->addWidget(label, index, 0);
    m_grid->addWidget(editor, index, 1);
}

void PropertyList::watch(QObject* object, int index) {
    object->installEventFilter(this);
    m_watched.insert(object, index);
}

void PropertyList::applyAccessibleName(Row& r) {
    // A caption of "  Name " gives "Name". An empty or blank caption falls back to accessibleName,
    // then to the row name.
    QString name = r.def.caption.trimmed();
    if (name.isEmpty()) name = r.def.accessibleName;
    if (name.isEmpty()) name = r.def.name;
    r.editor->setAccessibleName(name);
    // The combo's list view and line edit get the same name, so the caption is announced wherever
    // the focus lands inside the box.
    if (auto* combo = qobject_cast<QComboBox*>(r.editor)) {
        combo->view()->setAccessibleName(name);
        if (combo->lineEdit()) combo->lineEdit()->setAccessibleName(name);
    }
}

QVariant PropertyList::value(const QString& name) const {
    // Reads from the editor, not from the row set.
    return rowAt(name).read();
}

void PropertyList::setValue(const QString& name, const QVariant& value) {
    // Writes the editor only; this call does not write the row set.
    rowAt(name).write(value);
}

QString PropertyList::caption(const QString& name) const {
    return rowAt(name).def.caption;
}

void PropertyList::setCaption(const QString& name, const QString& caption) {
    Row& r = rowAt(name);
    r.def.caption = caption;
    // For a row beside the previous one, the label is hidden, so the new caption reaches only the
    // accessible name.
    r.label->setText(caption);
    applyAccessibleName(r);
}

void PropertyList::setRowReadOnly(const QString& name, bool readOnly) {
    Row& r = rowAt(name);
    // The flag is stored as well, because isStop and isRowReadOnly read it from the definition.
    r.def.readOnly = readOnly;
    r.setReadOnly(readOnly);
    applyReadOnlyFocus(r.editor, readOnly);
}

bool PropertyList::isRowReadOnly(const QString& name) const {
    return rowAt(name).def.readOnly;
}

QWidget* PropertyList::editor(const QString& name) const {
    const int i = indexOf(name);
    return i < 0 ? nullptr : m_rows[i].editor;
}

QLabel* PropertyList::captionLabel(const QString& name) const {
    const int i = indexOf(name);
    return i < 0 ? nullptr : m_rows[i].label;
}

ValueListField* PropertyList::valueListField(const QString& name) const {
    return editorAs<ValueListField>(name);
}

void PropertyList::setChoices(const QString& name, const QList<LookupChoice>& choices,
                              int columns) {
    auto* combo = qobject_cast<LookupCombo*>(rowAt(name).editor);
    // Only List and Lookup rows hold a LookupCombo; any other row throws.
    if (!combo) throw std::invalid_argument("PropertyList: not a list row: " + name.toStdString());
    combo->setChoices(choices, columns);
}

void PropertyList::setChoices(const QString& name, const data::RowSet& source,
                              const QString& keyColumn, const QStringList& shownColumns) {
    auto* combo = qobject_cast<LookupCombo*>(rowAt(name).editor);
    if (!combo) throw std::invalid_argument("PropertyList: not a list row: " + name.toStdString());
    combo->setSource(source, keyColumn, shownColumns);
}

// --- editing and focus ---

QString PropertyList::columnOf(const Row& r) const {
    // The column defaults to the row name; withColumn lets a row show a column kept under another
    // name.
    return r.def.column.isEmpty() ? r.def.name : r.def.column;
}

void PropertyList::edited(int index, const QVariant& value) {
    const Row& r = m_rows[index];
    // Runs inside a key or focus event: an exception must not leave it (Qt cannot pass it
    // on), so a database error stops the change here and reaches the user as every database
    // error does, with the database's text; the row set stays in editing.
    try {
        writeToRowSet(r, value);
        Q_EMIT valueChanged(r.def.name, value);
    } catch (const fb::DbError& e) {
        showDatabaseError(e);
    }
}

void PropertyList::writeToRowSet(const Row& r, const QVariant& value) {
    // An edit made with no open row set, no current row, a row set without a table, or a column
    // the row set lacks stays in the editor only.
    if (!m_rowSet || !m_rowSet->isOpen() || m_rowSet->currentRow() < 0) return;
    if (m_rowSet->definition().table.isEmpty()) return;  // a read-only row set is only shown
    const QString column = columnOf(r);
    if (m_rowSet->columnIndex(column) < 0) return;
    // m_writing stays true for the setValue call and is restored even if it throws. The rowChanged
    // and stateChanged signals the write sends therefore do not reload and overwrite the editor
    // being typed in.
    const QScopedValueRollback<bool> writing(m_writing, true);
    m_rowSet->setValue(column, value);
}

void PropertyList::markCurrent(int index) {
    if (index == m_current) return;
    // A row beside the previous one lights the caption of their line.
    auto shownLabel = [this](int i) {
        // If rows 3 and 4 share a line, row 4 has the pair, so marking row 4 lights row 3's label.
        return m_rows[i].pair ? m_rows[i - 1].label : m_rows[i].label;
    };
    if (m_current >= 0) {
        // The old label gets its button colours back before the new one lights, so at most one
        // caption is highlighted.
        shownLabel(m_current)->setBackgroundRole(QPalette::Button);
        shownLabel(m_current)->setForegroundRole(QPalette::ButtonText);
    }
    m_current = index;
    if (index >= 0) {
        shownLabel(index)->setBackgroundRole(QPalette::Highlight);
        shownLabel(index)->setForegroundRole(QPalette::HighlightedText);
    }
    // Sends the row's name, or an empty string when no row is current.
    Q_EMIT currentRowChanged(currentRow());
}

QString PropertyList::currentRow() const {
    return m_current >= 0 ? m_rows[m_current].def.name : QString();
}

bool PropertyList::commitCurrent() {
    // When no row is current, there is nothing to commit, and the result is true.
    return m_current < 0 || m_rows[m_current].commit();
}

void PropertyList::focusRow(const QString& name) {
    const int index = indexOf(name);
    if (index < 0) return;
    // A refused commit keeps the focus on the old row. Focusing the current row again skips the
    // commit.
    if (index != m_current && !commitCurrent()) return;
    QWidget* editor = m_rows[index].editor;
    editor->setFocus(Qt::OtherFocusReason);
    ensureWidgetVisible(editor);
    // Selecting all the text lets typing replace the whole value.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    // If the FocusIn from setFocus has already marked this row, markCurrent returns at once.
    markCurrent(index);
}

bool PropertyList::isStop(int index) const {
    const Row& r = m_rows[index];
    // A stop is an editable, enabled, shown row that takes Tab focus. Read-only rows have
    // ClickFocus, so they also fail the last test.
    return r.def.kind != RowKind::Heading && !r.def.readOnly && r.editor->isEnabled() &&
           !r.editor->isHidden() && (r.editor->focusPolicy() & Qt::TabFocus);
}

int PropertyList::nextStop(int from, bool forward) const {
    const int step = forward ? 1 : -1;
    // Starting from -1 forward checks row 0 first; starting from the row count backward checks the
    // last row first. Returns -1 when there is no stop.
    for (int i = from + step; i >= 0 && i < int(m_rows.size()); i += step)
        if (isStop(i)) return i;
    return -1;
}

bool PropertyList::focusFirstRow() {
    const int index = nextStop(-1, true);
    if (index < 0) return false;
    focusRow(m_rows[index].def.name);
    return true;
}

bool PropertyList::focusLastRow() {
    const int index = nextStop(int(m_rows.size()), false);
    if (index < 0) return false;
    focusRow(m_rows[index].def.name);
    return true;
}

// Moves from a confirmed row to the next (or previous) row to stop on, in this list or, past
// its end, in the lists chained to it; false when there is none.
bool PropertyList::move(int from, bool forward) {
    const int to = nextStop(from, forward);
    if (to >= 0) {
        focusRow(m_rows[to].def.name);
        return true;
    }
    PropertyList* list = forward ? m_nextList.data() : m_previousList.data();
    // The chain may wrap around; once round it without a row to stop on is enough.
    for (int passed = 0; list && passed < 64; ++passed) {
        if (list->isVisible() && (forward ? list->focusFirstRow() : list->focusLastRow()))
            return true;
        if (list == this) break;
        list = forward ? list->m_nextList.data() : list->m_previousList.data();
    }
    return false;
}

int PropertyList::rowOfWidget(const QWidget* widget) const {
    // Walks up from the focused widget, so a widget inside an editor, such as a combo's line edit,
    // maps to its row. The walk stops at the list.
    for (; widget && widget != this; widget = widget->parentWidget())
        for (int i = 0; i < int(m_rows.size()); ++i)
            if (m_rows[i].editor == widget) return i;
    return -1;
}

bool PropertyList::focusNextPrevChild(bool next) {
    const int from = rowOfWidget(QApplication::focusWidget());
    // The focus is not in any editor, so Qt's normal chain applies.
    if (from < 0) return QScrollArea::focusNextPrevChild(next);
    if (!m_rows[from].commit()) return true;  // refused: the row keeps the focus
    if (move(from, next)) return true;
    // No stop is left anywhere in the chain, so Qt moves Tab out of the list.
    return QScrollArea::focusNextPrevChild(next);
}

void PropertyList::chainFocus(const QList<PropertyList*>& lists, bool wrap) {
    for (qsizetype i = 0; i < lists.size(); ++i) {
        const bool last = i + 1 == lists.size();
        // Given [A, B, C] without wrap, A points to B, B to C and C to nothing. With wrap, C
        // points to A, and A's previous list is C. Lists left out of the call keep their old
        // links.
        PropertyList* next = last ? (wrap ? lists.first() : nullptr) : lists[i + 1];
        lists[i]->m_nextList = next;
        if (next) next->m_previousList = lists[i];
    }
}

bool PropertyList::eventFilter(QObject* watched, QEvent* event) {
    const auto found = m_watched.constFind(watched);
    // Objects the list does not watch pass straight through.
    if (found == m_watched.constEnd()) return QScrollArea::eventFilter(watched, event);
    const int index = found.value();
    switch (event->type()) {
        case QEvent::FocusIn:
            markCurrent(index);
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The keypad flag is removed, so keypad Enter counts as plain Enter. Enter with Shift
            // or Ctrl still reaches the editor.
            const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if (isEnter(key) && modifiers == Qt::NoModifier) {
                if (m_rows[index].commit()) move(index, true);
                // Enter is consumed even when the commit is refused: the editor keeps the focus
                // and never sees the key.
                return true;
            }
            break;
        }
        case QEvent::Wheel:
            // A wheel turned over a combo box scrolls the list unless the box is being edited.
            if (qobject_cast<QComboBox*>(watched) && !static_cast<QWidget*>(watched)->hasFocus()) {
                // The wheel event goes to the scroll bar and is consumed, so the box's value does
                // not change.
                QCoreApplication::sendEvent(verticalScrollBar(), event);
                return true;
            }
            break;
        default:
            break;
    }
    return QScrollArea::eventFilter(watched, event);
}

// --- binding ---

void PropertyList::bind(data::RowSet& rowSet) {
    // A list is bound to at most one row set; binding again drops the old connections first.
    unbind();
    m_rowSet = &rowSet;
    m_links << connect(&rowSet, &data::RowSet::reset, this,
                       [this] {
                           // A reset may bring a new statement, so the capacities are read again
                           // before the reload.
                           applyCapacities();
                           reload();
                       })
            << connect(&rowSet, &data::RowSet::currentChanged, this, &PropertyList::reload)
            << connect(&rowSet, &data::RowSet::rowChanged, this,
                       [this](int row) {
                           // The list's own writes are skipped through m_writing, and changes to
                           // rows other than the current one leave the editors alone.
                           if (!m_writing && m_rowSet && row == m_rowSet->currentRow()) reload();
                       })
            << connect(&rowSet, &data::RowSet::stateChanged, this, [this] {
                   if (!m_writing) reload();
               });
    applyCapacities();
    reload();
}

// What the columns hold comes from the row set's own statement, so a column widened in the
// schema needs no change here.
void PropertyList::applyCapacities() {
    if (!m_rowSet || !m_rowSet->isOpen()) return;
    for (Row& r : m_rows) {
        if (r.def.kind == RowKind::Heading) continue;
        const QString column = columnOf(r);
        if (m_rowSet->columnIndex(column) < 0) continue;
        const fb::ColumnCapacity capacity = m_rowSet->columnCapacity(column);
        if (auto* number = qobject_cast<NumberEdit*>(r.editor))
            number->setLargest(capacity.largest);
        // A capacity of 0 characters sets no limit.
        if (QLineEdit* line = textLine(r.editor); line && capacity.characters > 0) {
            int limit = capacity.characters;
            // A column of 40 characters and a maxLength of 20 give a limit of 20; with maxLength 0
            // the limit is 40.
            if (r.def.maxLength > 0) limit = std::min(limit, r.def.maxLength);
            line->setMaxLength(limit);
        }
    }
}

void PropertyList::unbind() {
    // Only the connections made in bind are cut; the editors stay connected to the list.
    for (const auto& link : m_links) disconnect(link);
    m_links.clear();
    m_rowSet = nullptr;
}

data::RowSet* PropertyList::boundRowSet() const {
    return m_rowSet;
}

void PropertyList::reload() {
    if (!m_rowSet) return;
    // With no current row, every editor is written a null QVariant, which clears it.
    const bool hasRow = m_rowSet->isOpen() && m_rowSet->currentRow() >= 0;
    for (Row& r : m_rows) {
        if (r.def.kind == RowKind::Heading) continue;
        QVariant value;
        if (hasRow) {
            const int column = m_rowSet->columnIndex(columnOf(r));
            // A row whose column the row set lacks keeps what it shows.
            if (column < 0) continue;
            value = m_rowSet->value(m_rowSet->currentRow(), column);
        }
        // The row being typed in keeps its text while its value stays; every other row shows
        // its value afresh, in the number formats as they are now.
        if (!sameValue(r.read(), value) || !r.editor->hasFocus()) r.write(value);
    }
}

// --- value lists ---

void PropertyList::loadValueLists() {
    for (Row& r : m_rows)
        if (auto* field = qobject_cast<ValueListField*>(r.editor)) field->load();
}

bool PropertyList::saveValueLists() {
    bool all = true;
    for (Row& r : m_rows)
        if (auto* field = qobject_cast<ValueListField*>(r.editor)) all = field->save() && all;
    return all;
}

}  // namespace ui
