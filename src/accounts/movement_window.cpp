#include "accounts/movement_window.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/property_list.h"

namespace accounts {

MovementWindow::MovementWindow(const MovementWindowSpec& spec, data::CompanyData& company, int mode,
                               QWidget* parent)
    : ui::EntryDialog(mode, parent),
      m_spec(spec),
      m_company(company),
      m_movements(company.rowSet(spec.movementsRowSet)),
      m_party(company.rowSet(spec.partyRowSet)) {
    setObjectName(spec.objectName);
    setWindowTitle(spec.title);
    // No title-bar buttons: the window ends through "Kaydet" or "Vazgeç" only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

MovementWindow::~MovementWindow() = default;

QLabel* MovementWindow::valueLabel(const char* key, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(key));
    label->setAccessibleDescription(QString::fromLatin1(key));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// --- layout ---

void MovementWindow::build() {
    auto* root = new QVBoxLayout(this);

    auto* infoBox = new QGroupBox(m_spec.infoCaption, this);
    infoBox->setObjectName(QStringLiteral("islemBilgisi"));
    auto* infoLayout = new QHBoxLayout(infoBox);
    m_info = createInfoList(infoBox);
    m_info->setObjectName(QStringLiteral("islemBilgileri"));
    m_info->setAccessibleName(QStringLiteral("İşlem Bilgisi"));
    if (QWidget* amount = m_info->editor(QStringLiteral("TUTAR")))
        amount->setStyleSheet(QStringLiteral("font-weight: bold; color: blue;"));
    infoLayout->addWidget(m_info, 1);
    infoLayout->addWidget(createPartyPanel(), 1);
    root->addWidget(infoBox);

    auto* detailBox = new QGroupBox(m_spec.detailCaption, this);
    detailBox->setObjectName(QStringLiteral("islemDetayBilgileri"));
    auto* detailLayout = new QHBoxLayout(detailBox);
    m_detail = createDetailList(detailBox);
    m_detail->setObjectName(QStringLiteral("islemDetaylari"));
    m_detail->setAccessibleName(QStringLiteral("İşlem Detay Bilgileri"));
    m_lists = {m_info, m_detail};

    auto* right = new QWidget(detailBox);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    addAboveNotes(rightLayout, right);
    auto* notesCaption = new QLabel(QStringLiteral("Notlar :"), right);
    if (m_spec.boldNotesCaption) {
        QFont bold = notesCaption->font();
        bold.setBold(true);
        notesCaption->setFont(bold);
    }
    m_notes = new QPlainTextEdit(right);
    m_notes->setObjectName(QStringLiteral("NOTLAR"));
    m_notes->setAccessibleName(QStringLiteral("Notlar"));
    notesCaption->setBuddy(m_notes);
    // Tab passes the notes by; a click reaches them.
    m_notes->setFocusPolicy(Qt::ClickFocus);
    m_notes->setTabChangesFocus(true);
    // Enter and Tab walk the fields of the lists as one, in the order they read.
    ui::PropertyList::chainFocus(m_lists);
    rightLayout->addWidget(notesCaption);
    rightLayout->addWidget(m_notes, 1);
    detailLayout->addWidget(m_detail, 1);
    detailLayout->addWidget(right, 1);
    root->addWidget(detailBox, 1);

    root->addLayout(entryButtons(QStringLiteral("İşlem &Ekle"), "islemEkle", [this] { addMovement(); },
                                 QStringLiteral("İşlem &Sil"), "islemSil", [this] { deleteMovement(); }));
    resize(m_spec.size);
}

void MovementWindow::bind() {
    try {
        ui::customCaptions(m_company, m_spec.captionsGroup).applyTo(*m_detail);
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    for (ui::PropertyList* list : m_lists) list->loadValueLists();
    for (ui::PropertyList* list : m_lists) {
        list->bind(m_movements);
        connect(list, &ui::PropertyList::valueChanged, this,
                [this](const QString& name) { onValueChanged(name); });
        // The list editor saved what the row held; show the row as the database has it now.
        connect(list, &ui::PropertyList::valueListEdited, this, [this] {
            try {
                writeThrough();
            } catch (const fb::DbError& e) {
                showDbError(e);
            }
        });
    }
    bindNotes(m_notes, m_movements);
    connect(&m_party, &data::RowSet::reset, this, &MovementWindow::showParty);
    connect(&m_party, &data::RowSet::currentChanged, this, &MovementWindow::showParty);
    connect(&m_party, &data::RowSet::rowChanged, this, &MovementWindow::showParty);
    showParty();
}

void MovementWindow::rereadParty() {
    // By key only: a full re-read of the party would make the movements that follow it read
    // themselves again.
    if (m_party.isOpen() && m_party.currentRow() >= 0) m_party.refreshCurrent();
    showParty();
}

// --- writing ---

void MovementWindow::onValueChanged(const QString& name) {
    // A database error thrown here reaches the user through the property list.
    if (m_spec.writtenAtOnce.contains(name)) writeThrough();
}

void MovementWindow::writeThrough() {
    if (!m_movements.isOpen() || m_movements.currentRow() < 0) return;
    if (!m_movements.isEditing()) m_movements.edit();
    // Posting re-reads the movement and its party and leaves the movement in editing.
    m_movements.post();
    showParty();
}

bool MovementWindow::commitTyping() {
    bool all = true;
    for (ui::PropertyList* list : m_lists) all = list->commitCurrent() && all;
    return all;
}

// --- buttons ---

void MovementWindow::addMovement() {
    if (mode() != ForOneParty && mode() != FromMovementsPage) return;
    if (!commitTyping()) return;
    try {
        if (mode() == FromMovementsPage) {
            // The movement being typed is kept before the next one starts.
            if (m_movements.isEditing()) m_movements.post();
            searchForNext();
        } else {
            const QVariant partyId = m_movements.currentRow() >= 0
                                         ? m_movements.value(m_spec.partyKey)
                                         : m_party.value(QStringLiteral("ID"));
            if (m_movements.isEditing()) m_movements.post();
            startMovement(m_movements, m_spec.partyKey, partyId, m_spec.origin);
        }
        showParty();
        m_info->focusRow(QStringLiteral("TARIH"));
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void MovementWindow::deleteMovement() {
    if (!requireRows(m_movements.isOpen() ? m_movements.rowCount() : 0, QStringLiteral("Dikkat"),
                     QStringLiteral("Silinecek kayıt bulunamadı."), core::Dialogs::Icon::Warning))
        return;
    if (!core::Dialogs::current().ask(QStringLiteral("Dikkat"),
                                      QStringLiteral("Bu kaydı silmek istiyor musunuz?"),
                                      core::Dialogs::Icon::Warning))
        return;
    try {
        if (m_movements.isEditing()) m_movements.cancel();
        m_movements.remove();
        if (m_movements.currentRow() >= 0) m_movements.edit();
        rereadParty();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void MovementWindow::save() {
    if (finished()) return;
    // A refused value (an impossible date) is still in its field, to be mended first.
    if (!commitTyping()) return;
    try {
        if (m_movements.isOpen() && m_movements.currentRow() >= 0) {
            if (!m_movements.isEditing()) m_movements.edit();
            m_movements.post();
        }
        if (m_party.isEditing()) m_party.post();
    } catch (const fb::DbError& e) {
        showDbError(e);
        return;
    }
    if (!shownAsStored()) return;
    try {
        m_company.IBTransaction().commitRetaining();
    } catch (const fb::DbError& e) {
        showDbError(e);
        return;
    }
    finish();
    try {
        if (m_movements.isEditing()) m_movements.cancel();
        if (m_movements.isOpen()) m_movements.refresh();
        rereadParty();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    for (ui::PropertyList* list : m_lists) list->saveValueLists();
    accept();
}

// A re-read that failed since the rows were last read whole leaves rows on screen that the
// database may no longer hold as shown, and "Kaydet" commits everything written on the
// transaction. The rows are read again first; when that fails too, the user is told that
// what is committed cannot be shown, and decides.
bool MovementWindow::shownAsStored() {
    if (!m_movements.isStale() && !m_party.isStale()) return true;
    try {
        if (m_movements.isStale()) {
            m_movements.refresh();
            if (m_movements.currentRow() >= 0) m_movements.edit();
        }
        if (m_party.isStale()) m_party.refresh();
        return true;
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    return core::Dialogs::current().ask(
        QStringLiteral("Dikkat"),
        QStringLiteral("Hareketler veritabanından yeniden okunamadı. Kaydederseniz bu pencerede "
                       "yazılan ve ekranda görünmeyen hareketler de kaydedilecek. Yine de "
                       "kaydedilsin mi?"),
        core::Dialogs::Icon::Warning);
}

void MovementWindow::discard() {
    if (finished()) return;
    finish();
    try {
        if (m_party.isEditing()) m_party.cancel();
        m_company.discard(m_movements);
        if (m_movements.isOpen()) m_movements.refresh();
        rereadParty();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    reject();
}

void MovementWindow::focusFirstField() {
    m_info->focusRow(QStringLiteral("TARIH"));
}

}  // namespace accounts
