/*
 * Builds the account movement window on the shared MovementWindow, and a helper that opens it on a
 * single movement from another window. spec() names the two row sets, the column CARI_KART_ID that
 * ties a movement to its account, and the columns written at once. The constructor calls build and
 * then bind, and the create and add overrides below supply the lists and the account panel.
 * showParty fills that panel from the account's current row. searchForNext runs an account search
 * held in a function-local static, which setAccountSearch can replace.
 */
#include "accounts/frm_cari_islem.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "accounts/frm_cari_arama.h"
#include "accounts/origin_dispatch.h"
#include "accounts/statement_support.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "ui/code_combo.h"
#include "ui/custom_captions.h"
#include "ui/property_list.h"

namespace accounts {

namespace {

const QString kMovements = QStringLiteral("Tbl_Cari_Hareket");
const QString kAccount = QStringLiteral("Tbl_Cari_Hareket_Cari");

MovementWindowSpec spec() {
    MovementWindowSpec s;
    s.objectName = QStringLiteral("Frm_Cari_Islem");
    s.title = QStringLiteral("Cari Hareket - İşlemler");
    s.movementsRowSet = kMovements;
    s.partyRowSet = kAccount;
    // The movement's column that holds its account's key, which links Tbl_Cari_Hareket to
    // Tbl_Cari_Hareket_Cari.
    s.partyKey = QStringLiteral("CARI_KART_ID");
    s.origin = kOriginAccount;
    s.infoCaption = QStringLiteral("İşlem Bilgisi");
    s.detailCaption = QStringLiteral("İşlem Detay Bilgileri");
    s.captionsGroup = ui::customfields::kCariHareket;
    // Inputs from which the database derives amounts, totals or due terms, and the document
    // number, whose reuse is warned about at once.
    s.writtenAtOnce = {QStringLiteral("TUTAR"),       QStringLiteral("BORC_ALACAK"), QStringLiteral("MIKTAR"),
                       QStringLiteral("BIRIM_FIYAT"), QStringLiteral("VADE_TARIHI"), QStringLiteral("EVRAK_NO")};
    s.size = QSize(900, 620);
    return s;
}

// A function-local static: one search exists per program, and setAccountSearch replaces it for
// every later window. By default it opens the account search window modally for a new movement and
// returns what movementStarted() reports after the window closes.
Frm_Cari_Islem::AccountSearch& accountSearch() {
    static Frm_Cari_Islem::AccountSearch search = [](data::CompanyData& company, QWidget* parent) {
        Frm_Cari_Arama window(company, Frm_Cari_Arama::Purpose::NewMovement, true, parent);
        window.exec();
        return window.movementStarted();
    };
    return search;
}

// Codes stored in BORC_ALACAK: "B" debits the account ("Borçlandır"), "A" credits it
// ("Alacaklandır"), and "-" is shown as itself.
QList<ui::CodeItem> directions() {
    return {{QStringLiteral("B"), QStringLiteral("Borçlandır"), {}},
            {QStringLiteral("A"), QStringLiteral("Alacaklandır"), {}},
            {QStringLiteral("-"), QStringLiteral("-"), {}}};
}

// KENDİ and CİRO are stored in KENDI_CIRO exactly as shown, one code for the user's own document
// and one for an endorsed document.
QList<ui::CodeItem> ownOrEndorsed() {
    return {{QStringLiteral("KENDİ"), QStringLiteral("KENDİ"), {}},
            {QStringLiteral("CİRO"), QStringLiteral("CİRO"), {}}};
}

}  // namespace

// build() runs before bind(), because binding attaches the row sets to the widgets that build
// creates.
Frm_Cari_Islem::Frm_Cari_Islem(data::CompanyData& company, int mode, QWidget* parent)
    : MovementWindow(spec(), company, mode, parent) {
    build();
    bind();
}

Frm_Cari_Islem::~Frm_Cari_Islem() = default;

// The window lives on the stack and exec() blocks until it closes. Any result other than Accepted,
// such as closing the window, gives false.
bool Frm_Cari_Islem::showMovement(data::CompanyData& company, int mode, QWidget* parent) {
    Frm_Cari_Islem window(company, mode, parent);
    return window.exec() == QDialog::Accepted;
}

// The statement ties the movements to the account as master, and here the link is reversed: the
// account follows the movement. So both row sets are closed and the movements' master is cleared
// first. setIncremental(0) undoes any first-rows reading a statement left on this shared row set,
// so the single row is read whole. If the ID matches no row, currentRow() is below 0 and no window
// opens. Both row sets are closed at the end, even after a DbError has been shown, so a statement
// opened later must prepare them again.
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
        // The account's :cari_kart_id is filled from the movement's CARI_KART_ID, so the account
        // row set opens on that movement's account.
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

// The search applies to every window created afterwards. An empty function makes searchForNext do
// nothing.
void Frm_Cari_Islem::setAccountSearch(AccountSearch search) { accountSearch() = std::move(search); }

// --- layout ---

ui::PropertyList* Frm_Cari_Islem::createInfoList(QWidget* parent) {
    // The info list holds the fields that decide the movement's amount and direction: date,
    // direction (directions()), document type (accountDocumentTypes()), description and TUTAR.
    return new ui::PropertyList(
        {ui::PropertyRow::date(QStringLiteral("TARIH"), QStringLiteral("İşlem Tarihi :")),
         ui::PropertyRow::code(QStringLiteral("BORC_ALACAK"), QStringLiteral("İşlem Türü :"),
                               directions()),
         ui::PropertyRow::code(QStringLiteral("EVRAK_TIPI"), QStringLiteral("İşlem Şekli :"),
                               ui::codeItems(accountDocumentTypes())),
         ui::PropertyRow::valueList(QStringLiteral("ACIKLAMA"), QStringLiteral("İşlem Açıklama :"),
                                    1),
         ui::PropertyRow::money(QStringLiteral("TUTAR"), QStringLiteral("İşlem Tutarı :"))},
        parent);
}

ui::PropertyList* Frm_Cari_Islem::createDetailList(QWidget* parent) {
    // VADE and VADE_GECEN are read-only. They are shown as the row holds them, because writing
    // VADE_TARIHI at once lets the database derive the due terms.
    return new ui::PropertyList(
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
        parent);
}

// The bank rows form a third property list. addList registers it with the base alongside the info
// and detail lists, and it goes into the given layout above the notes.
void Frm_Cari_Islem::addAboveNotes(QVBoxLayout* layout, QWidget* parent) {
    m_bank = new ui::PropertyList(
        {ui::PropertyRow::valueList(QStringLiteral("BANKA"), QStringLiteral("Banka Adı :"), 3),
         ui::PropertyRow::valueList(QStringLiteral("SUBE"), QStringLiteral("Şube :"), 4),
         ui::PropertyRow::text(QStringLiteral("HESAP_NO"), QStringLiteral("Hesap No :")),
         ui::PropertyRow::valueList(QStringLiteral("HESAP_SAHIBI"), QStringLiteral("Hesap Sahibi :"),
                                    5)},
        parent);
    m_bank->setObjectName(QStringLiteral("bankaBilgileri"));
    m_bank->setAccessibleName(QStringLiteral("Banka Bilgileri"));
    // All four rows in sight without scrolling; the notes take the rest.
    m_bank->setMinimumHeight(4 * (m_bank->fontMetrics().height() + 12) + 4);
    addList(m_bank);
    layout->addWidget(m_bank);
}

// A four-column grid. The title and the two address lines span every column. Rows 3 to 6 hold
// phone, fax and GSM in columns 0–1 and the totals in columns 2–3, and the stretch on row 7 keeps
// everything at the top. The title's point size is 1.5 times the label font, so a 9 pt font
// becomes 13.5 pt bold.
QWidget* Frm_Cari_Islem::createPartyPanel() {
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

// With no open account or no current row, every label is emptied rather than left showing the
// previous account. Money columns are formatted through moneyText, and BAKIYE_DURUM is turned into
// text by accountStateText.
void Frm_Cari_Islem::showParty() {
    const bool shown = m_party.isOpen() && m_party.currentRow() >= 0;
    auto text = [&](const char* column) {
        return shown ? m_party.value(QString::fromLatin1(column)).toString() : QString();
    };
    auto money = [&](const char* column) {
        return shown ? moneyText(m_party.value(QString::fromLatin1(column))) : QString();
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

// These read the label texts back, so they return the values as formatted on screen, not the raw
// column values.
QString Frm_Cari_Islem::accountTitle() const { return m_title->text(); }
QString Frm_Cari_Islem::creditText() const { return m_credit->text(); }
QString Frm_Cari_Islem::debitText() const { return m_debit->text(); }
QString Frm_Cari_Islem::balanceText() const { return m_balance->text(); }
QString Frm_Cari_Islem::stateText() const { return m_state->text(); }

// Does nothing when the search is empty, and the search's result is not used here.
void Frm_Cari_Islem::searchForNext() {
    if (accountSearch()) accountSearch()(m_company, this);
}

}  // namespace accounts
