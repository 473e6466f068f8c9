#include "ui/frm_notlar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/dialogs.h"
#include "data/company_data.h"
#include "ui/error_display.h"

namespace ui {
namespace {

const QString kNotlar = QStringLiteral("NOTLAR");

// Where a kind of notes is read from and how its window is titled.
struct NotesKind {
    const char* rowSet;       // whose current row's NOTLAR is shown
    const char* titleRowSet;  // whose current row names the record in the title
    const char* titleColumn;
    const char* titleEnd;
};

const NotesKind kKinds[] = {
    {"Tbl_Cari_Liste", "Tbl_Cari_Liste", "UNVANI", " ait notlar."},
    {"Tbl_Cari_Hareket", "Tbl_Cari_Hareket_Cari", "UNVANI", " ait cari hareket notları."},
    {"Tbl_Cari_Hareket_Cari", "Tbl_Cari_Hareket_Cari", "UNVANI", " ait notlar."},
    {"Tbl_Stok_Liste", "Tbl_Stok_Liste", "ADI", " ait notlar."},
    {"Tbl_Stok_Hareket", "Tbl_Stok_Hareket_Stok", "ADI", " ait stok hareket notları."},
    {"Tbl_Stok_Hareket_Stok", "Tbl_Stok_Hareket_Stok", "ADI", " ait notlar."},
};

const NotesKind& notesKind(int kind) {
    if (kind < 1 || kind > int(std::size(kKinds)))
        throw std::invalid_argument("Frm_Notlar: no notes of kind " + std::to_string(kind));
    return kKinds[kind - 1];
}

QString currentText(const data::RowSet& rows, const QString& column) {
    if (!rows.isOpen() || rows.currentRow() < 0 || rows.columnIndex(column) < 0) return {};
    return rows.value(column).toString();
}

QMainWindow* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w); main && main->isVisible()) return main;
    return nullptr;
}

void showDbError(const fb::DbError& e) {
    showDatabaseError(e);
}

}  // namespace

Frm_Notlar::Frm_Notlar(data::CompanyData& company, int kind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_company(company),
      m_kind(kind),
      m_rows(company.rowSet(QString::fromLatin1(notesKind(kind).rowSet))),
      m_notes(new QPlainTextEdit(this)),
      m_add(button(QStringLiteral("Not Ekle"), "btnNotEkle")),
      m_save(button(QStringLiteral("Kaydet"), "btnKaydet")),
      m_cancel(button(QStringLiteral("Vazgeç"), "btnVazgec")),
      m_close(button(QStringLiteral("Kapat"), "btnKapat")) {
    setObjectName(QStringLiteral("Frm_Notlar"));
    setModal(true);
    setWindowTitle(title());

    auto* heading = new QLabel(QStringLiteral("Notlar Bölümü :"), this);
    heading->setObjectName(QStringLiteral("lblBaslik"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* line =
        new QLabel(QStringLiteral("Cari hesaplara ait notların incelendiği bölümdür."), this);
    line->setObjectName(QStringLiteral("lblAciklama"));

    m_notes->setObjectName(QStringLiteral("memNotlar"));
    m_notes->setAccessibleName(QStringLiteral("Notlar"));
    // Tab belongs to the notes while they are typed; it must not leave the text.
    m_notes->setTabChangesFocus(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(line);
    layout->addWidget(m_notes, 1);
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, &Frm_Notlar::addNote);
    connect(m_save, &QPushButton::clicked, this, &Frm_Notlar::save);
    connect(m_cancel, &QPushButton::clicked, this, &Frm_Notlar::discard);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    showRow();
    setChanging(false);

    resize(520, 360);
    if (QMainWindow* main = mainWindow())
        move(main->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

void Frm_Notlar::showNotes(data::CompanyData& company, int kind, QWidget* parent) {
    Frm_Notlar window(company, kind, parent);
    window.exec();
}

QPushButton* Frm_Notlar::button(const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QString Frm_Notlar::title() const {
    const NotesKind& k = notesKind(m_kind);
    const QString column = QString::fromLatin1(k.titleColumn);
    QString name = currentText(m_company.rowSet(QString::fromLatin1(k.titleRowSet)), column);
    // A movement selects its account's title or item's name too: used when the card beside
    // it has not been read.
    if (name.isEmpty()) name = currentText(m_rows, column);
    return QStringLiteral("Notlar: ") + name + QString::fromUtf8(k.titleEnd);
}

void Frm_Notlar::showRow() {
    m_notes->setPlainText(currentText(m_rows, kNotlar));
}

void Frm_Notlar::setChanging(bool changing) {
    m_notes->setReadOnly(!changing);
    m_save->setEnabled(changing);
    m_cancel->setEnabled(changing);
    // Notes need a row to belong to; an opener that shows the window on an empty list gets a
    // window that can only be closed.
    m_add->setEnabled(!changing && m_rows.isOpen() && m_rows.currentRow() >= 0);
    m_close->setEnabled(!changing);
}

void Frm_Notlar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_close->isEnabled()) m_close->setFocus();
}

void Frm_Notlar::addNote() {
    if (!m_rows.isOpen() || m_rows.currentRow() < 0) return;
    try {
        m_rows.edit();
    } catch (const fb::DbError& e) {
        showDbError(e);
        return;
    }
    setChanging(true);
    m_notes->setFocus();
    m_notes->moveCursor(QTextCursor::End);
}

void Frm_Notlar::save() {
    if (!m_rows.isEditing()) return;
    const QString text = m_notes->toPlainText();
    try {
        // Cleared notes are no notes at all, as for a record that never had any.
        m_rows.setValue(kNotlar, text.isEmpty() ? fb::Value() : fb::Value(text));
        m_company.save(m_rows);
        // Movement row sets return to editing after each save, for their entry windows; the
        // notes are done with the row, and a row left in editing would be written again
        // when its list moves on.
        if (m_rows.isEditing()) m_rows.cancel();
    } catch (const fb::DbError& e) {
        showDbError(e);
        return;
    }
    finishSaveOrDiscard();
}

void Frm_Notlar::discard() {
    try {
        m_company.discard(m_rows);
    } catch (const fb::DbError& e) {
        // The row set has dropped the change all the same; what follows shows it as read.
        showDbError(e);
    }
    finishSaveOrDiscard();
}

void Frm_Notlar::finishSaveOrDiscard() {
    try {
        rereadAccountMovements();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    showRow();
    setChanging(false);
    m_close->setFocus();
}

void Frm_Notlar::rereadAccountMovements() {
    for (const char* name : {"Tbl_Cari_Hareket", "Tbl_Cari_Hareket_Cari"}) {
        data::RowSet& rows = m_company.rowSet(QString::fromLatin1(name));
        if (rows.isOpen()) rows.refresh();
    }
}

void Frm_Notlar::reject() {
    // Esc acts as "Kapat", and only while "Kapat" can be pressed.
    if (m_close->isEnabled()) QDialog::reject();
}

}  // namespace ui
