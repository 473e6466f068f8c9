/*
 * Lays out the stock movement editor on top of MovementWindow: an info list of nine rows, a detail
 * list, and an item panel whose labels are filled from m_party. The constructor builds the window,
 * then opens or refreshes the accounts row set so the CARI_KART_ID lookup has choices, and only
 * then binds the fields. closing() closes the accounts only when this window opened them, so a
 * window that already had them open keeps them.
 */
#include "stock/frm_stok_islem.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include "accounts/origin_dispatch.h"
#include "accounts/statement_support.h"
#include "data/company_data.h"
#include "fb/error.h"
#include "stock/stock_links.h"
#include "stock/stock_movement_support.h"
#include "ui/code_combo.h"
#include "ui/custom_captions.h"
#include "ui/property_list.h"

namespace stock {

namespace {

// Row set of accounts behind the account lookup row.
const QString kAccounts = QStringLiteral("Tbl_Lkp_Cari");

accounts::MovementWindowSpec spec() {
    accounts::MovementWindowSpec s;
    s.objectName = QStringLiteral("Frm_Stok_Islem");
    s.title = QStringLiteral("Stok Hareket - İşlemler");
    s.movementsRowSet = kMovements;
    s.partyRowSet = kMovementItem;
    s.partyKey = QStringLiteral("STOK_KART_ID");
    s.origin = accounts::kOriginStock;
    s.infoCaption = QStringLiteral(" İşlem Bilgisi ");
    s.detailCaption = QStringLiteral(" İşlem Detay Bilgileri ");
    s.captionsGroup = ui::customfields::kStokHareket;
    // The inputs from which the database derives the amount, the in and out quantities and
    // the item's totals.
    s.writtenAtOnce = {QStringLiteral("GIRIS_CIKIS"), QStringLiteral("MIKTAR"), QStringLiteral("BIRIM_FIYAT"),
                       QStringLiteral("VADE_TARIHI")};
    s.boldNotesCaption = true;
    s.size = QSize(900, 680);
    return s;
}

// Codes of the direction row: G for in, C for out and "-" for neither; the out code shows an Ç
// badge in red, the in code one in blue.
QList<ui::CodeItem> directions() {
    return {
        {QStringLiteral("G"), QStringLiteral("Stok Giriş"),
         ui::badgeIcon(QStringLiteral("G"), Qt::blue)},
        {QStringLiteral("C"), QStringLiteral("Stok Çıkış"),
         ui::badgeIcon(QStringLiteral("Ç"), Qt::red)},
        {QStringLiteral("-"), QStringLiteral("-"), ui::badgeIcon(QStringLiteral("-"), Qt::gray)}};
}

}  // namespace

Frm_Stok_Islem::Frm_Stok_Islem(data::CompanyData& company, int mode, QWidget* parent)
    : MovementWindow(spec(), company, mode, parent), m_accounts(company.rowSet(kAccounts)) {
    build();
    // Enter in the notes goes on to the next field, as in every field of this window.
    passEnterOn(notes());

    // Another window may be showing the accounts already; it keeps them open.
    m_accountsWereOpen = m_accounts.isOpen();
    try {
        if (m_accountsWereOpen)
            m_accounts.refresh();
        else
            m_accounts.open();
    } catch (const fb::DbError& e) {
        // An open or refresh error is shown and the constructor goes on, so the window still opens
        // with the lookup on whatever rows the set holds.
        accounts::showDbError(e);
    }
    // The lookup stores the account's ID in CARI_KART_ID and shows UNVANI and CARI_KODU.
    infoList()->setChoices(QStringLiteral("CARI_KART_ID"), m_accounts, QStringLiteral("ID"),
                           {QStringLiteral("UNVANI"), QStringLiteral("CARI_KODU")});
    bind();
}

Frm_Stok_Islem::~Frm_Stok_Islem() = default;

bool Frm_Stok_Islem::showMovement(data::CompanyData& company, int mode, QWidget* parent) {
    // Runs the window modally on the stack; any result other than Accepted gives false.
    Frm_Stok_Islem window(company, mode, parent);
    return window.exec() == QDialog::Accepted;
}

// --- layout ---

ui::PropertyList* Frm_Stok_Islem::createInfoList(QWidget* parent) {
    // Nine rows, with TUTAR read-only; the minimum height set below is, e.g. for a font height of
    // 15 and a frame width of 1, 9 × (15 + 9) + 2 × 1 = 218 pixels.
    auto* info = new ui::PropertyList(
        {ui::PropertyRow::date(QStringLiteral("TARIH"), QStringLiteral("İşlem Tarihi :")),
         ui::PropertyRow::code(QStringLiteral("GIRIS_CIKIS"), QStringLiteral("İşlem Türü :"),
                               directions()),
         ui::PropertyRow::code(QStringLiteral("HAREKET_TIPI"), QStringLiteral("İşlem Şekli :"),
                               ui::codeItems(stockMovementTypes())),
         ui::PropertyRow::valueList(QStringLiteral("ACIKLAMA"), QStringLiteral("İşlem Açıklama :"),
                                    17),
         ui::PropertyRow::lookup(QStringLiteral("CARI_KART_ID"), QStringLiteral("Cari Ünvanı :")),
         ui::PropertyRow::quantity(QStringLiteral("MIKTAR"), QStringLiteral("Miktar :")),
         ui::PropertyRow::valueList(QStringLiteral("BIRIM"), QStringLiteral("Birim :"), 2),
         ui::PropertyRow::money(QStringLiteral("BIRIM_FIYAT"), QStringLiteral("Birim Fiyat :")),
         ui::PropertyRow::money(QStringLiteral("TUTAR"), QStringLiteral("İşlem Tutarı :"))
             .withReadOnly()},
        parent);
    // Direction and amount captions are bold; the amount is derived from the direction, quantity
    // and unit price written at once.
    for (const char* bold : {"GIRIS_CIKIS", "TUTAR"})
        if (QLabel* caption = info->captionLabel(QString::fromLatin1(bold))) {
            QFont f = caption->font();
            f.setBold(true);
            caption->setFont(f);
        }
    // All nine rows in sight: a scrolled list would hide the amount that follows the typing.
    info->setMinimumHeight(int(info->rowNames().size()) * (fontMetrics().height() + 9) +
                           2 * info->frameWidth());
    return info;
}

// Detail rows: document number, due date and three special fields, each with an accessible name
// that drops the caption's trailing colon.
ui::PropertyList* Frm_Stok_Islem::createDetailList(QWidget* parent) {
    return new ui::PropertyList(
        {ui::PropertyRow::text(QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No :")),
         ui::PropertyRow::date(QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi :")),
         ui::PropertyRow::valueList(QStringLiteral("OZEL_KOD_1"), QStringLiteral("Özel Alan 1 :"),
                                    14)
             .withAccessibleName(QStringLiteral("Özel Alan 1")),
         ui::PropertyRow::valueList(QStringLiteral("OZEL_KOD_2"), QStringLiteral("Özel Alan 2 :"),
                                    15)
             .withAccessibleName(QStringLiteral("Özel Alan 2")),
         ui::PropertyRow::valueList(QStringLiteral("OZEL_KOD_3"), QStringLiteral("Özel Alan 3 :"),
                                    16)
             .withAccessibleName(QStringLiteral("Özel Alan 3"))},
        parent);
}

// Builds the item panel; every value label goes into m_itemLabels under its column, which
// showParty and itemText walk.
QWidget* Frm_Stok_Islem::createPartyPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("stokBilgisi"));
    auto* layout = new QGridLayout(panel);
    auto itemLabel = [&](const char* key) {
        QLabel* label = valueLabel(key, panel);
        m_itemLabels.insert(QString::fromLatin1(key), label);
        return label;
    };
    // The item name spans all four grid columns in a bold face 1.5 times the default size, e.g. 9
    // pt becomes 13.5 pt.
    QLabel* name = itemLabel("ADI");
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    name->setFont(big);
    name->setStyleSheet(QStringLiteral("color: maroon;"));
    layout->addWidget(name, 0, 0, 1, 4);
    layout->addWidget(itemLabel("URETICI_ADI"), 1, 0, 1, 4);

    // Puts a caption in one grid column and its value in the next, with the caption set as the
    // value's buddy and an optional style sheet on the value.
    auto addPair = [&](int row, int column, const QString& caption, const char* key,
                       const QString& style = {}) {
        auto* label = new QLabel(caption, panel);
        QLabel* value = itemLabel(key);
        if (!style.isEmpty()) value->setStyleSheet(style);
        label->setBuddy(value);
        layout->addWidget(label, row, column);
        layout->addWidget(value, row, column + 1);
        return value;
    };
    addPair(2, 0, QStringLiteral("Kodu          :"), "KODU");
    addPair(3, 0, QStringLiteral("Özel Kod 1 :"), "OZELKOD1");
    addPair(4, 0, QStringLiteral("Özel Kod 2 :"), "OZELKOD2");
    addPair(5, 0, QStringLiteral("Özel Kod 3 :"), "OZELKOD3");
    addPair(2, 2, QStringLiteral("Stok Giriş :"), "GIREN_MIKTAR",
            QStringLiteral("color: blue; font-weight: bold;"));
    addPair(3, 2, QStringLiteral("Stok Çıkış :"), "CIKAN_MIKTAR",
            QStringLiteral("color: red; font-weight: bold;"));
    addPair(4, 2, QStringLiteral("Kalan :"), "KALAN_MIKTAR",
            QStringLiteral("color: green; font-weight: bold;"));
    addPair(5, 2, QStringLiteral("Kalan Durum :"), "BAKIYE_DURUM");
    // All four keys were inserted by addPair above, so value() finds a label for each; the figures
    // sit right-aligned.
    for (const char* key : {"GIREN_MIKTAR", "CIKAN_MIKTAR", "KALAN_MIKTAR", "BAKIYE_DURUM"})
        m_itemLabels.value(QString::fromLatin1(key))
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Row 6 takes the spare height, keeping rows 0 to 5 at the top.
    layout->setRowStretch(6, 1);
    return panel;
}

void Frm_Stok_Islem::showParty() {
    // Refills every label in m_itemLabels from m_party, so a label added to the panel is refreshed
    // with no further code.
    for (auto it = m_itemLabels.begin(); it != m_itemLabels.end(); ++it)
        it.value()->setText(itemFieldText(m_party, it.key()));
}

QString Frm_Stok_Islem::itemText(const QString& column) const {
    // An unknown column gives an empty string rather than a null-pointer access.
    const QLabel* label = m_itemLabels.value(column);
    return label ? label->text() : QString();
}

void Frm_Stok_Islem::searchForNext() {
    // Does nothing when no search link is set.
    if (links().search) links().search(m_company, SearchPurpose::NewMovement, this);
}

void Frm_Stok_Islem::closing() {
    // Closes the accounts only when the constructor found them closed and opened them itself.
    if (!m_accountsWereOpen) m_accounts.close();
}

}  // namespace stock
