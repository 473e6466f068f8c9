#include "accounts/frm_cari_islem.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/frm_cari_arama.h"
#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "ui/command_bar.h"
#include "ui/code_combo.h"
#include "ui/custom_captions.h"
#include "ui/property_list.h"

namespace accounts {

namespace {

const QString kMovements = QStringLiteral("Tbl_Cari_Hareket");
const QString kAccount = QStringLiteral("Tbl_Cari_Hareket_Cari");

Frm_Cari_Islem::AccountSearch& accountSearch() {
    static Frm_Cari_Islem::AccountSearch search = [](data::CompanyData& company, QWidget* parent) {
        Frm_Cari_Arama window(company, Frm_Cari_Arama::Purpose::NewMovement, true, parent);
        window.exec();
        return window.movementStarted();
    };
    return search;
}

QList<ui::CodeItem> directions() {
    return {{QStringLiteral("B"), QStringLiteral("Borçlandır"), {}},
            {QStringLiteral("A"), QStringLiteral("Alacaklandır"), {}},
            {QStringLiteral("-"), QStringLiteral("-"), {}}};
}

QList<ui::CodeItem> ownOrEndorsed() {
    return {{QStringLiteral("KENDİ"), QStringLiteral("KENDİ"), {}},
            {QStringLiteral("CİRO"), QStringLiteral("CİRO"), {}}};
}

// Inputs from which the database derives amounts, totals or due terms, and the document
// number, whose reuse is warned about at once: each change is written and re-read at once.
bool writesThrough(const QString& name) {
    static const QStringList names = {
        QStringLiteral("TUTAR"),       QStringLiteral("BORC_ALACAK"), QStringLiteral("MIKTAR"),
        QStringLiteral("BIRIM_FIYAT"), QStringLiteral("VADE_TARIHI"), QStringLiteral("EVRAK_NO")};
    return names.contains(name);
}

QLabel* valueLabel(const char* key, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(key));
    label->setAccessibleDescription(QString::fromLatin1(key));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

Frm_Cari_Islem::Frm_Cari_Islem(data::CompanyData& company, int mode, QWidget* parent)
    : QDialog(parent),
      m_company(company),
      m_movements(company.rowSet(kMovements)),
      m_account(company.rowSet(kAccount)),
      m_mode(mode) {
    setObjectName(QStringLiteral("Frm_Cari_Islem"));
    setWindowTitle(QStringLiteral("Cari Hareket - İşlemler"));
    // No title-bar buttons: the window ends through "Kaydet" or "Vazgeç" only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildLayout();

    ui::customCaptions(company, ui::customfields::kCariHareket).applyTo(*m_detail);
    loadValueLists();
    bindLists();

    auto* saveKey = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(saveKey, &QShortcut::activated, this, &Frm_Cari_Islem::save);
    auto* cancelKey = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(cancelKey, &QShortcut::activated, this, &Frm_Cari_Islem::discard);
}

Frm_Cari_Islem::~Frm_Cari_Islem() = default;

bool Frm_Cari_Islem::showMovement(data::CompanyData& company, int mode, QWidget* parent) {
    Frm_Cari_Islem window(company, mode, parent);
    return window.exec() == QDialog::Accepted;
}

void openAccountMovement(data::CompanyData& company, qint64 movementId, QWidget* parent) {
    data::RowSet& movements = company.rowSet(kMovements);
    data::RowSet& account = company.rowSet(kAccount);
    try {
        movements.close();
        account.close();
        movements.setMaster(nullptr, {});
        movements.setIncremental(0);
        movements.setSql(QStringLiteral(
            "select cari_hareket.*,cari_kart.unvani from cari_hareket left outer join cari_kart "
            "on (cari_hareket.cari_kart_id = cari_kart.id) where cari_hareket.id = :ID"));
        movements.setParam(QStringLiteral("ID"), movementId);
        movements.open();
        account.setSql(QStringLiteral("SELECT * FROM CARI_KART WHERE ID=:cari_kart_id"));
        account.setMaster(&movements, QStringLiteral("CARI_KART_ID"), QStringLiteral("cari_kart_id"));
        account.open();
        if (movements.currentRow() >= 0) {
            movements.edit();
            Frm_Cari_Islem::showMovement(company, Frm_Cari_Islem::FromStatement, parent);
        }
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    account.close();
    movements.close();
}

void Frm_Cari_Islem::setAccountSearch(AccountSearch search) { accountSearch() = std::move(search); }

// --- layout ---

void Frm_Cari_Islem::buildLayout() {
    auto* root = new QVBoxLayout(this);

    auto* infoBox = new QGroupBox(QStringLiteral("İşlem Bilgisi"), this);
    infoBox->setObjectName(QStringLiteral("islemBilgisi"));
    auto* infoLayout = new QHBoxLayout(infoBox);
    m_info = new ui::PropertyList(
        {ui::PropertyRow::date(QStringLiteral("TARIH"), QStringLiteral("İşlem Tarihi :")),
         ui::PropertyRow::code(QStringLiteral("BORC_ALACAK"), QStringLiteral("İşlem Türü :"),
                               directions()),
         ui::PropertyRow::code(QStringLiteral("EVRAK_TIPI"), QStringLiteral("İşlem Şekli :"),
                               ui::codeItems(accountDocumentTypes())),
         ui::PropertyRow::valueList(QStringLiteral("ACIKLAMA"), QStringLiteral("İşlem Açıklama :"),
                                    1),
         ui::PropertyRow::money(QStringLiteral("TUTAR"), QStringLiteral("İşlem Tutarı :"))},
        infoBox);
    m_info->setObjectName(QStringLiteral("islemBilgileri"));
    m_info->setAccessibleName(QStringLiteral("İşlem Bilgisi"));
    if (QWidget* amount = m_info->editor(QStringLiteral("TUTAR")))
        amount->setStyleSheet(QStringLiteral("font-weight: bold; color: blue;"));
    infoLayout->addWidget(m_info, 1);
    infoLayout->addWidget(buildAccountPanel(), 1);
    root->addWidget(infoBox);

    auto* detailBox = new QGroupBox(QStringLiteral("İşlem Detay Bilgileri"), this);
    detailBox->setObjectName(QStringLiteral("islemDetayBilgileri"));
    auto* detailLayout = new QHBoxLayout(detailBox);
    m_detail = new ui::PropertyList(
        {ui::PropertyRow::text(QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No :")),
         ui::PropertyRow::date(QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi :")),
         ui::PropertyRow::text(QStringLiteral("VADE"), QStringLiteral("Vade")).withReadOnly(),
         ui::PropertyRow::text(QStringLiteral("VADE_GECEN"), QStringLiteral("Geçen Vade"))
             .withReadOnly(),
         ui::PropertyRow::valueList(QStringLiteral("OZEL_KOD_1"), QStringLiteral("Özel Alan 1 :"), 6)
             .withAccessibleName(QStringLiteral("Özel Alan 1")),
         ui::PropertyRow::valueList(QStringLiteral("OZEL_KOD_2"), QStringLiteral("Özel Alan 2 :"), 7)
             .withAccessibleName(QStringLiteral("Özel Alan 2")),
         ui::PropertyRow::valueList(QStringLiteral("OZEL_KOD_3"), QStringLiteral("Özel Alan 3 :"), 8)
             .withAccessibleName(QStringLiteral("Özel Alan 3")),
         ui::PropertyRow::code(QStringLiteral("KENDI_CIRO"), QStringLiteral("Kendi/Ciro :"),
                               ownOrEndorsed()),
         ui::PropertyRow::text(QStringLiteral("CIRO_EDEN"), QStringLiteral("Ciro Eden :")),
         ui::PropertyRow::quantity(QStringLiteral("MIKTAR"), QStringLiteral("Miktar :")),
         ui::PropertyRow::valueList(QStringLiteral("BIRIM"), QStringLiteral("Birim :"), 2),
         ui::PropertyRow::money(QStringLiteral("BIRIM_FIYAT"), QStringLiteral("Birim Fiyat :"))},
        detailBox);
    m_detail->setObjectName(QStringLiteral("islemDetaylari"));
    m_detail->setAccessibleName(QStringLiteral("İşlem Detay Bilgileri"));

    auto* right = new QWidget(detailBox);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_bank = new ui::PropertyList(
        {ui::PropertyRow::valueList(QStringLiteral("BANKA"), QStringLiteral("Banka Adı :"), 3),
         ui::PropertyRow::valueList(QStringLiteral("SUBE"), QStringLiteral("Şube :"), 4),
         ui::PropertyRow::text(QStringLiteral("HESAP_NO"), QStringLiteral("Hesap No :")),
         ui::PropertyRow::valueList(QStringLiteral("HESAP_SAHIBI"), QStringLiteral("Hesap Sahibi :"),
                                    5)},
        right);
    m_bank->setObjectName(QStringLiteral("bankaBilgileri"));
    m_bank->setAccessibleName(QStringLiteral("Banka Bilgileri"));
    // All four rows in sight without scrolling; the notes take the rest.
    m_bank->setMinimumHeight(4 * (m_bank->fontMetrics().height() + 12) + 4);
    auto* notesCaption = new QLabel(QStringLiteral("Notlar :"), right);
    m_notes = new QPlainTextEdit(right);
    m_notes->setObjectName(QStringLiteral("NOTLAR"));
    m_notes->setAccessibleName(QStringLiteral("Notlar"));
    notesCaption->setBuddy(m_notes);
    // Tab passes the notes by; a click reaches them, and Enter there starts a new line.
    m_notes->setFocusPolicy(Qt::ClickFocus);
    m_notes->setTabChangesFocus(true);
    // Enter and Tab walk the fields of the three lists as one, in the order they read.
    ui::PropertyList::chainFocus({m_info, m_detail, m_bank});
    rightLayout->addWidget(m_bank);
    rightLayout->addWidget(notesCaption);
    rightLayout->addWidget(m_notes, 1);
    detailLayout->addWidget(m_detail, 1);
    detailLayout->addWidget(right, 1);
    root->addWidget(detailBox, 1);

    auto* buttons = new QHBoxLayout;
    m_add = button(QStringLiteral("İşlem &Ekle"), "islemEkle");
    m_delete = button(QStringLiteral("İşlem &Sil"), "islemSil");
    m_save = button(QStringLiteral("&Kaydet"), "kaydet");
    m_cancel = button(QStringLiteral("&Vazgeç"), "vazgec");
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    root->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, &Frm_Cari_Islem::addMovement);
    connect(m_delete, &QPushButton::clicked, this, &Frm_Cari_Islem::deleteMovement);
    connect(m_save, &QPushButton::clicked, this, &Frm_Cari_Islem::save);
    connect(m_cancel, &QPushButton::clicked, this, &Frm_Cari_Islem::discard);
    resize(900, 620);
}

QWidget* Frm_Cari_Islem::buildAccountPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("cariBilgisi"));
    auto* layout = new QGridLayout(panel);
    m_title = valueLabel("UNVANI", panel);
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    m_title->setFont(big);
    m_title->setStyleSheet(QStringLiteral("color: maroon;"));
    m_address1 = valueLabel("ADRES_1", panel);
    m_address2 = valueLabel("ADRES_2", panel);
    layout->addWidget(m_title, 0, 0, 1, 4);
    layout->addWidget(m_address1, 1, 0, 1, 4);
    layout->addWidget(m_address2, 2, 0, 1, 4);

    auto addPair = [&](int row, int column, const QString& caption, QLabel* value) {
        auto* label = new QLabel(caption, panel);
        label->setBuddy(value);
        layout->addWidget(label, row, column);
        layout->addWidget(value, row, column + 1);
    };
    m_phone1 = valueLabel("TEL_NO_1", panel);
    m_phone2 = valueLabel("TEL_NO_2", panel);
    m_fax = valueLabel("FAKS_NO", panel);
    m_gsm = valueLabel("GSM_NO", panel);
    m_credit = valueLabel("TOPLAM_ALACAK", panel);
    m_debit = valueLabel("TOPLAM_BORC", panel);
    m_balance = valueLabel("TOPLAM_BAKIYE", panel);
    m_state = valueLabel("BAKIYE_DURUM", panel);
    m_credit->setStyleSheet(QStringLiteral("color: blue;"));
    m_debit->setStyleSheet(QStringLiteral("color: red;"));
    m_balance->setStyleSheet(QStringLiteral("color: green;"));
    addPair(3, 0, QStringLiteral("Telefon 1 :"), m_phone1);
    addPair(4, 0, QStringLiteral("Telefon 2 :"), m_phone2);
    addPair(5, 0, QStringLiteral("Faks No   :"), m_fax);
    addPair(6, 0, QStringLiteral("Gsm No    :"), m_gsm);
    addPair(3, 2, QStringLiteral("Alacak :"), m_credit);
    addPair(4, 2, QStringLiteral("Borç :"), m_debit);
    addPair(5, 2, QStringLiteral("Bakiye :"), m_balance);
    addPair(6, 2, QStringLiteral("Bakiye Durum :"), m_state);
    layout->setRowStretch(7, 1);
    return panel;
}

QPushButton* Frm_Cari_Islem::button(const QString& text, const char* name) {
    QPushButton* b = ui::commandButton(text, QString::fromLatin1(name), this);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void Frm_Cari_Islem::bindLists() {
    for (ui::PropertyList* list : {m_info, m_detail, m_bank}) {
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
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showingNotes || m_movements.currentRow() < 0) return;
        m_movements.setValue(QStringLiteral("NOTLAR"), m_notes->toPlainText());
    });
    connect(&m_movements, &data::RowSet::reset, this, &Frm_Cari_Islem::showNotes);
    connect(&m_movements, &data::RowSet::currentChanged, this, &Frm_Cari_Islem::showNotes);
    connect(&m_movements, &data::RowSet::rowChanged, this, [this](int row) {
        if (row == m_movements.currentRow()) showNotes();
    });
    connect(&m_account, &data::RowSet::reset, this, &Frm_Cari_Islem::showAccount);
    connect(&m_account, &data::RowSet::currentChanged, this, &Frm_Cari_Islem::showAccount);
    connect(&m_account, &data::RowSet::rowChanged, this, &Frm_Cari_Islem::showAccount);
    showNotes();
    showAccount();
}

void Frm_Cari_Islem::showNotes() {
    const QString text = m_movements.isOpen() && m_movements.currentRow() >= 0
                             ? m_movements.value(QStringLiteral("NOTLAR")).toString()
                             : QString();
    if (text == m_notes->toPlainText()) return;
    m_showingNotes = true;
    m_notes->setPlainText(text);
    m_showingNotes = false;
}

void Frm_Cari_Islem::showAccount() {
    const bool shown = m_account.isOpen() && m_account.currentRow() >= 0;
    auto text = [&](const char* column) {
        return shown ? m_account.value(QString::fromLatin1(column)).toString() : QString();
    };
    auto money = [&](const char* column) {
        return shown ? moneyText(m_account.value(QString::fromLatin1(column))) : QString();
    };
    m_title->setText(text("UNVANI"));
    m_address1->setText(text("ADRES_1"));
    m_address2->setText(text("ADRES_2"));
    m_phone1->setText(text("TEL_NO_1"));
    m_phone2->setText(text("TEL_NO_2"));
    m_fax->setText(text("FAKS_NO"));
    m_gsm->setText(text("GSM_NO"));
    m_credit->setText(money("TOPLAM_ALACAK"));
    m_debit->setText(money("TOPLAM_BORC"));
    m_balance->setText(money("TOPLAM_BAKIYE"));
    m_state->setText(shown ? accountStateText(text("BAKIYE_DURUM")) : QString());
}

QString Frm_Cari_Islem::accountTitle() const { return m_title->text(); }
QString Frm_Cari_Islem::creditText() const { return m_credit->text(); }
QString Frm_Cari_Islem::debitText() const { return m_debit->text(); }
QString Frm_Cari_Islem::balanceText() const { return m_balance->text(); }
QString Frm_Cari_Islem::stateText() const { return m_state->text(); }

// --- writing ---

void Frm_Cari_Islem::onValueChanged(const QString& name) {
    // A database error thrown here reaches the user through the property list.
    if (writesThrough(name)) writeThrough();
}

void Frm_Cari_Islem::writeThrough() {
    if (!m_movements.isOpen() || m_movements.currentRow() < 0) return;
    if (!m_movements.isEditing()) m_movements.edit();
    // Posting re-reads the movement and its account and leaves the movement in editing.
    m_movements.post();
}

bool Frm_Cari_Islem::commitTyping() {
    bool all = true;
    for (ui::PropertyList* list : {m_info, m_detail, m_bank}) all = list->commitCurrent() && all;
    return all;
}

void Frm_Cari_Islem::loadValueLists() {
    for (ui::PropertyList* list : {m_info, m_detail, m_bank}) list->loadValueLists();
}

void Frm_Cari_Islem::saveValueLists() {
    for (ui::PropertyList* list : {m_info, m_detail, m_bank}) list->saveValueLists();
}

// --- buttons ---

void Frm_Cari_Islem::addMovement() {
    if (!commitTyping()) return;
    try {
        if (m_mode == FromMovementsPage) {
            // The movement being typed is kept before the next one starts.
            if (m_movements.isEditing()) m_movements.post();
            if (accountSearch()) accountSearch()(m_company, this);
        } else {
            const QVariant accountId = m_movements.currentRow() >= 0
                                           ? m_movements.value(QStringLiteral("CARI_KART_ID"))
                                           : m_account.value(QStringLiteral("ID"));
            if (m_movements.isEditing()) m_movements.post();
            startAccountMovement(m_movements, accountId);
        }
        showAccount();
        m_info->focusRow(QStringLiteral("TARIH"));
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Frm_Cari_Islem::deleteMovement() {
    if (!requireRows(m_movements.rowCount(), QStringLiteral("Dikkat"),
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
        if (m_account.isOpen() && m_account.currentRow() >= 0) m_account.refreshCurrent();
        showAccount();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Frm_Cari_Islem::save() {
    if (m_finished) return;
    // A refused value (an impossible date) is still in its field, to be mended first.
    if (!commitTyping()) return;
    try {
        if (m_movements.currentRow() >= 0) {
            if (!m_movements.isEditing()) m_movements.edit();
            m_movements.post();
        }
        if (m_account.isEditing()) m_account.post();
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
    m_finished = true;
    try {
        if (m_movements.isEditing()) m_movements.cancel();
        m_movements.refresh();
        // By key only: a full re-read of the account would make a movement list that follows
        // it read itself once more.
        if (m_account.isOpen() && m_account.currentRow() >= 0) m_account.refreshCurrent();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    saveValueLists();
    accept();
}

// A re-read that failed since the rows were last read whole leaves rows on screen that the
// database may no longer hold as shown, and "Kaydet" commits everything written on the
// transaction. The rows are read again first; when that fails too, the user is told that
// what is committed cannot be shown, and decides.
bool Frm_Cari_Islem::shownAsStored() {
    if (!m_movements.isStale() && !m_account.isStale()) return true;
    try {
        if (m_movements.isStale()) {
            m_movements.refresh();
            if (m_movements.currentRow() >= 0) m_movements.edit();
        }
        if (m_account.isStale()) m_account.refresh();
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

void Frm_Cari_Islem::discard() {
    if (m_finished) return;
    m_finished = true;
    try {
        if (m_account.isEditing()) m_account.cancel();
        m_company.discard(m_movements);
        m_movements.refresh();
        // By key only: a full re-read of the account would make a movement list that follows
        // it read itself once more.
        if (m_account.isOpen() && m_account.currentRow() >= 0) m_account.refreshCurrent();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    reject();
}

// --- keys and closing ---

void Frm_Cari_Islem::keyPressEvent(QKeyEvent* event) {
    // Esc does not close this window: it ends through "Kaydet" or "Vazgeç" only.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Frm_Cari_Islem::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_info->focusRow(QStringLiteral("TARIH"));
}

void Frm_Cari_Islem::closeEvent(QCloseEvent* event) {
    // Closed some other way than its buttons (the window manager): nothing written here may
    // stay pending in the shared transaction, so it is undone as "Vazgeç" would.
    if (!m_finished) {
        event->ignore();
        discard();
        return;
    }
    QDialog::closeEvent(event);
}

void Frm_Cari_Islem::done(int result) {
    if (!m_finished) {
        discard();
        return;
    }
    m_mode = 0;
    QDialog::done(result);
}

}  // namespace accounts
