/*
 * Edits one numbered recent-value list file in a modal dialog. The constructor reads the file into
 * the list widget, and done writes values() back on every close. The line edit above the list
 * feeds the buttons: "Güncelle" copies the selected row into it and remembers that row, and
 * "Değiştir" later writes the edit back to the same row. Line breaks in the edit become spaces
 * before a value enters the list.
 */
#include "ui/frm_mru.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dialogs.h"
#include "core/paths.h"
#include "core/valuelist.h"

namespace ui {
namespace {

// Returns the first visible top-level main window, or nullptr, in which case the dialog keeps its
// default position.
QMainWindow* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w); main && main->isVisible()) return main;
    return nullptr;
}

QString oneLine(QString text) {
    // "\r\n" goes first so that a Windows line break becomes one space, not two: "a\r\nb" gives "a
    // b".
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

}  // namespace

Frm_Mru::Frm_Mru(int listNumber, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_listNumber(listNumber),
      m_text(new QLineEdit(this)),
      m_list(new QListWidget(this)) {
    setObjectName(QStringLiteral("Frm_Mru"));
    setWindowTitle(QStringLiteral("Otomatik Tamamlama : Ayarlar"));
    setModal(true);

    m_text->setObjectName(QStringLiteral("edtDeger"));
    m_text->setAccessibleName(QStringLiteral("Değer"));
    m_list->setObjectName(QStringLiteral("lstDegerler"));
    m_list->setAccessibleName(QStringLiteral("Değerler"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The file is read only here; later edits change only the widget until done writes it.
    m_list->addItems(core::ValueList::read(core::ProgramFolder::valueListFile(listNumber)));

    auto* top = new QHBoxLayout;
    top->addWidget(m_text, 1);
    top->addWidget(button(QStringLiteral("Yeni"), "btnYeni"));
    top->addWidget(button(QStringLiteral("Güncelle"), "btnGuncelle"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(button(QStringLiteral("Ekle"), "btnEkle"));
    bottom->addWidget(button(QStringLiteral("Değiştir"), "btnDegistir"));
    bottom->addWidget(button(QStringLiteral("Sil"), "btnSil"));
    bottom->addStretch(1);
    bottom->addWidget(button(QStringLiteral("Kapat"), "btnKapat"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);

    // findChild finds the buttons by the object names that button() gave them, so the names here
    // must match.
    connect(findChild<QPushButton*>(QStringLiteral("btnYeni")), &QPushButton::clicked, this,
            &Frm_Mru::newValue);
    connect(findChild<QPushButton*>(QStringLiteral("btnEkle")), &QPushButton::clicked, this,
            &Frm_Mru::addValue);
    connect(findChild<QPushButton*>(QStringLiteral("btnGuncelle")), &QPushButton::clicked, this,
            &Frm_Mru::takeSelected);
    connect(findChild<QPushButton*>(QStringLiteral("btnDegistir")), &QPushButton::clicked, this,
            &Frm_Mru::replaceTaken);
    connect(findChild<QPushButton*>(QStringLiteral("btnSil")), &QPushButton::clicked, this,
            &Frm_Mru::deleteSelected);
    connect(findChild<QPushButton*>(QStringLiteral("btnKapat")), &QPushButton::clicked, this,
            &QDialog::accept);

    resize(360, 320);
    // After the resize the size is final: with a main-window centre of (800,450) and a 360×320
    // dialog, the top-left lands at (620,290).
    if (QMainWindow* main = mainWindow())
        move(main->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    m_text->setFocus();
}

QPushButton* Frm_Mru::button(const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    // Enter in the text box must not press a button of its own accord.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QStringList Frm_Mru::values() const {
    QStringList out;
    // The rows are read in displayed order, with duplicates kept, which is the form in which they
    // are written.
    for (int i = 0; i < m_list->count(); ++i) out << m_list->item(i)->text();
    return out;
}

int Frm_Mru::selectedRow() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

void Frm_Mru::newValue() {
    m_text->clear();
    m_text->setFocus();
}

void Frm_Mru::addValue() {
    // Only a fully empty text is ignored; a text of spaces is still added.
    if (m_text->text().isEmpty()) return;
    m_list->addItem(oneLine(m_text->text()));
    m_text->clear();
    m_text->setFocus();
}

void Frm_Mru::takeSelected() {
    const int row = selectedRow();
    if (row < 0) return;
    m_text->setText(m_list->item(row)->text());
    // The row is remembered so that "Değiştir" targets it even if the selection moves afterward.
    m_takenFrom = row;
}

void Frm_Mru::replaceTaken() {
    // The range check covers a remembered row that "Sil" has since pushed past the end.
    if (m_takenFrom < 0 || m_takenFrom >= m_list->count()) return;
    m_list->item(m_takenFrom)->setText(oneLine(m_text->text()));
    m_text->clear();
}

void Frm_Mru::deleteSelected() {
    const int row = selectedRow();
    if (row < 0) return;
    // takeItem removes the item from the widget without freeing it, so it is deleted here.
    delete m_list->takeItem(row);
}

void Frm_Mru::done(int result) {
    // Every close path, whether accept from "Kapat" or reject from Esc, ends in done, so the list
    // is written each time; a write error is shown and the dialog still closes.
    QString error;
    if (!core::ValueList::write(core::ProgramFolder::valueListFile(m_listNumber), values(), &error))
        core::Dialogs::current().message(QString(), error, core::Dialogs::Icon::Error);
    QDialog::done(result);
}

}  // namespace ui
