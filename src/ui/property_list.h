#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include "data/row_set.h"
#include "ui/code_combo.h"
#include "ui/lookup_combo.h"

class QGridLayout;
class QLabel;

namespace ui {

class ValueListField;

// What a property list row edits, and so which editor it opens.
enum class RowKind {
    Heading,    // a category heading over the rows below it; no editor
    Text,       // TextEdit
    Masked,     // MaskedEdit with the row's mask
    Date,       // DateEdit
    Time,       // TimeEdit (hours and minutes; withSeconds() adds seconds)
    Money,      // NumberEdit in the company's money format
    Quantity,   // NumberEdit in the company's quantity format
    List,       // LookupCombo of one column: names shown, key stored
    Lookup,     // LookupCombo of several columns without a header (accounts, items)
    Code,       // CodeCombo: codes with icons, "Seçiniz ..." while empty
    Check,      // CheckEdit
    Memo,       // MemoEdit: multi-line text in a drop-down that opens only when asked
    ValueList,  // ValueListField: text with a recent-value list and its editor
};

// One line of a property list's table. Rows are made by the named constructors and adjusted
// with the with...() calls, so that a window's table reads as a list:
//
//   PropertyRow::heading("CARİ HESAP KARTI :"),
//   PropertyRow::text("UNVANI", "Cari Ünvanı"),
//   PropertyRow::list("CARI_GRUP_ID", "Cari Grup"),
//   PropertyRow::valueList("OZEL_KOD", "Özel Kod", 9),
//   PropertyRow::masked("GSM_NO", "Gsm No", "!\\(999\\)000-0000;1;_"),
//   PropertyRow::memo("NOTLAR", "Notlar"),
struct PropertyRow {
    RowKind kind = RowKind::Text;
    // The row's key, unique in its list: the objectName of its editor, and the column it is
    // bound to unless `column` says otherwise. Headings need none.
    QString name;
    QString caption;
    // The column of a bound row set; empty: the name.
    QString column;
    // For assistive tools when the caption is blank (a second address line, an undefined
    // custom field); empty: the caption, or else the name.
    QString accessibleName;
    bool readOnly = false;
    int maxLength = 0;             // Text: 0 for no limit
    QString mask;                  // Masked
    int listNumber = 0;            // ValueList: 1 to 32
    bool seconds = false;          // Time
    // The editor shares the previous row's line, beside its editor and under its caption
    // ("İşlem Tarih/Saat :" over a date and a time); the row keeps its own place in the Enter
    // and Tab order.
    bool besidePrevious = false;
    QList<CodeItem> codes;         // Code
    QVariant checkedValue = true;  // Check
    QVariant uncheckedValue = false;

    static PropertyRow heading(const QString& caption);
    static PropertyRow text(const QString& name, const QString& caption);
    static PropertyRow masked(const QString& name, const QString& caption, const QString& mask);
    static PropertyRow date(const QString& name, const QString& caption);
    static PropertyRow time(const QString& name, const QString& caption);
    static PropertyRow money(const QString& name, const QString& caption);
    static PropertyRow quantity(const QString& name, const QString& caption);
    static PropertyRow list(const QString& name, const QString& caption);
    static PropertyRow lookup(const QString& name, const QString& caption);
    static PropertyRow code(const QString& name, const QString& caption,
                            const QList<CodeItem>& codes);
    static PropertyRow check(const QString& name, const QString& caption,
                             const QVariant& checkedValue = true,
                             const QVariant& uncheckedValue = false);
    static PropertyRow memo(const QString& name, const QString& caption);
    static PropertyRow valueList(const QString& name, const QString& caption, int listNumber);

    PropertyRow withColumn(const QString& c) const;
    PropertyRow withAccessibleName(const QString& n) const;
    PropertyRow withReadOnly(bool on = true) const;
    PropertyRow withMaxLength(int length) const;
    PropertyRow withSeconds(bool on = true) const;
    PropertyRow withBesidePrevious(bool on = true) const;
};

// Captioned rows under category headings, configured by a table of PropertyRow: a caption on
// the left, the row's editor on the right, always open, so the focused row is edited at once.
// Enter and Tab confirm the row and move to the next one, Shift+Tab to the one before; they
// stop only on rows that can be edited (read-only rows are reached by a click, headings and
// the list itself never). A row whose typed value is refused (an impossible date, a number
// beyond its column) keeps the focus. In the drop-down of a memo row Enter starts a new line.
//
// A window of several lists walks them as one: chainFocus() makes Enter and Tab go on from the
// last row of a list to the first of the next, and Shift+Tab back.
//
// Limits: bound to a row set, text rows take no more characters than their column holds and
// number rows refuse values beyond their column's range, both as the row set's statement
// describes its columns.
//
// Values: every row holds a QVariant (a null one when empty): QString for texts, core::Decimal
// for money and quantities, QDate, QTime, the stored key of a list or lookup, the stored code,
// the check box's stored values. setValue() shows a value without reporting it; valueChanged
// reports each change the user confirms, once.
//
// Binding: bind(rowSet) shows the row set's current row (again whenever it moves, is re-read
// or cancelled) and writes each confirmed change into it with RowSet::setValue before
// valueChanged is emitted, so a window that posts in its valueChanged handler writes the new
// value at once. A row set without a table (read-only) is only shown. An fb::DbError thrown
// while a change is written, by the binding or by a valueChanged handler, is shown to the user
// through Dialogs with the database's text and ends the change there; the row set stays in
// editing.
class PropertyList : public QScrollArea {
    Q_OBJECT
  public:
    explicit PropertyList(QWidget* parent = nullptr);
    explicit PropertyList(const QList<PropertyRow>& rows, QWidget* parent = nullptr);
    ~PropertyList() override;

    // Builds the rows of the table, replacing any there were. Names must be unique.
    void setRows(const QList<PropertyRow>& rows);
    QStringList rowNames() const;
    bool hasRow(const QString& name) const;
    const PropertyRow& row(const QString& name) const;

    // --- values ---
    QVariant value(const QString& name) const;
    void setValue(const QString& name, const QVariant& value);

    // --- captions and state ---
    QString caption(const QString& name) const;
    // Replaces a caption while the list is shown (custom-field captions); an empty text gives
    // an empty caption.
    void setCaption(const QString& name, const QString& caption);
    void setRowReadOnly(const QString& name, bool readOnly);
    bool isRowReadOnly(const QString& name) const;

    // --- editors ---
    QWidget* editor(const QString& name) const;
    QLabel* captionLabel(const QString& name) const;
    template <class Editor>
    Editor* editorAs(const QString& name) const {
        return qobject_cast<Editor*>(editor(name));
    }
    ValueListField* valueListField(const QString& name) const;

    // The choices of a list or lookup row: fixed ones, or the rows of a read-only row set.
    void setChoices(const QString& name, const QList<LookupChoice>& choices, int columns = 1);
    void setChoices(const QString& name, const data::RowSet& source, const QString& keyColumn,
                    const QStringList& shownColumns);

    // --- focus ---
    // Puts the focus on the row's editor (its text selected), confirming the row left; when
    // that row's typed value is refused, the focus stays there.
    void focusRow(const QString& name);
    // The row whose editor has or last had the focus; empty before any had it.
    QString currentRow() const;
    // Confirms what is being typed in the current row (as leaving it would); false when the
    // typed value was refused (the user has been told, and the row keeps the focus).
    bool commitCurrent();
    // Makes Enter and Tab go from each list's last editable row to the first of the next list
    // in `lists`, Shift+Tab back; with wrap, from the last list to the first again. Lists
    // hidden or without an editable row are passed over.
    static void chainFocus(const QList<PropertyList*>& lists, bool wrap = true);
    // Focuses the first (or last) editable row; false when there is none.
    bool focusFirstRow();
    bool focusLastRow();

    // --- binding ---
    void bind(data::RowSet& rowSet);
    void unbind();
    data::RowSet* boundRowSet() const;
    // Shows the bound row set's current row again: rows whose column the row set lacks keep
    // their values; without a current row (closed, empty) every row is emptied.
    void reload();

    // --- recent-value lists of the ValueList rows ---
    void loadValueLists();
    // Saves every list; false when one could not be written (reported to the user).
    bool saveValueLists();

  Q_SIGNALS:
    void valueChanged(const QString& name, const QVariant& value);
    void currentRowChanged(const QString& name);
    // The list editor of a ValueList row has closed; a window re-reads its row here, before
    // the list is loaded again.
    void valueListEdited(const QString& name);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    struct Row;

    int indexOf(const QString& name) const;
    Row& rowAt(const QString& name);
    const Row& rowAt(const QString& name) const;
    void buildRow(int index);
    template <class Editor>
    void attach(int index, Editor* editor);
    void watch(QObject* object, int index);
    void forgetEditors();
    void applyAccessibleName(Row& row);
    void edited(int index, const QVariant& value);
    void writeToRowSet(const Row& row, const QVariant& value);
    void markCurrent(int index);
    bool isStop(int index) const;
    int nextStop(int from, bool forward) const;
    bool move(int from, bool forward);
    int rowOfWidget(const QWidget* widget) const;
    void applyCapacities();
    QString columnOf(const Row& row) const;

    QWidget* m_content;
    QGridLayout* m_grid;
    std::vector<Row> m_rows;
    // The editors (and their inner line edits) whose keys and focus the list watches, by row.
    QHash<QObject*, int> m_watched;
    int m_current = -1;
    QPointer<data::RowSet> m_rowSet;
    QList<QMetaObject::Connection> m_links;
    bool m_writing = false;
    QPointer<PropertyList> m_nextList;
    QPointer<PropertyList> m_previousList;
};

}  // namespace ui
