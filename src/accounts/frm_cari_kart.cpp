/*
 * Configures the shared card window for account cards. cardRows lists the card's property rows in
 * display order. cardSpec names the card, list and group row sets and the group column, and the
 * constructor passes the spec together with the newCard and pageShowsGroups flags to CardWindow.
 */
#include "accounts/frm_cari_kart.h"

#include "ui/custom_captions.h"
#include "ui/property_list.h"

namespace accounts {

namespace {
// The group column serves both as a list row on the card and as spec.groupField, so the constant
// keeps both pointing at the same column.
const QString kGroup = QStringLiteral("CARI_GRUP_ID");

QList<ui::PropertyRow> cardRows() {
    using ui::PropertyRow;
    // ADRES_2 has a blank caption so that it reads as the second line of the address, and it gets
    // its own accessible name, "Adres 2". CARI_GRUP_ID is shown as a list row rather than as a
    // text row.
    return {
        PropertyRow::heading(QStringLiteral("CARİ HESAP KARTI :")),
        PropertyRow::text(QStringLiteral("UNVANI"), QStringLiteral("Cari Ünvanı")),
        PropertyRow::text(QStringLiteral("CARI_KODU"), QStringLiteral("Cari Kodu")),
        PropertyRow::list(kGroup, QStringLiteral("Cari Grup")),
        PropertyRow::text(QStringLiteral("YETKILI"), QStringLiteral("Yetkili")),
        PropertyRow::valueList(QStringLiteral("OZEL_KOD"), QStringLiteral("Özel Kod"), 9),
        PropertyRow::text(QStringLiteral("ADRES_1"), QStringLiteral("Adres")),
        PropertyRow::text(QStringLiteral("ADRES_2"), QStringLiteral(" "))
            .withAccessibleName(QStringLiteral("Adres 2")),
        PropertyRow::text(QStringLiteral("ILCE"), QStringLiteral("İlçe")),
        PropertyRow::text(QStringLiteral("IL"), QStringLiteral("İl")),
        PropertyRow::text(QStringLiteral("TEL_NO_1"), QStringLiteral("Telefon No 1")),
        PropertyRow::text(QStringLiteral("TEL_NO_2"), QStringLiteral("Telefon No 2")),
        PropertyRow::text(QStringLiteral("FAKS_NO"), QStringLiteral("Faks No")),
        PropertyRow::masked(QStringLiteral("GSM_NO"), QStringLiteral("Gsm No"),
                            QStringLiteral("!\\(999\\)000-0000;1;_")),
        PropertyRow::text(QStringLiteral("VERGI_DAIRESI"), QStringLiteral("Vergi Dairesi")),
        PropertyRow::text(QStringLiteral("VERGI_NO"), QStringLiteral("Vergi No")),
        PropertyRow::text(QStringLiteral("EMAIL"), QStringLiteral("E-Mail Adresi")),
        PropertyRow::text(QStringLiteral("WEB"), QStringLiteral("Web Adresi")),
        PropertyRow::text(QStringLiteral("OZEL_ALAN_1"), QStringLiteral("Özel Alan 1")),
        PropertyRow::text(QStringLiteral("OZEL_ALAN_2"), QStringLiteral("Özel Alan 2")),
        PropertyRow::text(QStringLiteral("OZEL_ALAN_3"), QStringLiteral("Özel Alan 3")),
        PropertyRow::memo(QStringLiteral("NOTLAR"), QStringLiteral("Notlar")),
    };
}

// In Turkish, noGroupMessage asks the user to choose an account group. The spec's row set names
// are the account side's names for the card, the page's card list and the page's group list.
CardWindowSpec cardSpec() {
    CardWindowSpec spec;
    spec.objectName = QStringLiteral("Frm_Cari_Kart");
    spec.title = QStringLiteral("Cari Hesap Kartı");
    spec.rows = cardRows();
    spec.captionsGroup = ui::customfields::kCariKart;
    spec.cardRowSet = QStringLiteral("Tbl_Cari_Kart");
    spec.listRowSet = QStringLiteral("Tbl_Cari_Liste");
    spec.groupRowSet = QStringLiteral("Tbl_Cari_Grup_Liste");
    spec.groupField = kGroup;
    spec.firstRow = QStringLiteral("UNVANI");
    spec.saveFocusRow = QStringLiteral("CARI_KODU");
    spec.addName = QStringLiteral("cariEkle");
    spec.addText = QStringLiteral("Cari Ekle");
    spec.noGroupMessage = QStringLiteral("Bir cari grup seçiniz.");
    spec.size = QSize(460, 620);
    spec.fileOnlyWhenGroupsShown = false;
    return spec;
}
}  // namespace

// pageShowsGroups defaults to true in the declaration. The constructor adds nothing of its own
// beyond the spec that cardSpec() builds.
Frm_Cari_Kart::Frm_Cari_Kart(data::CompanyData& company, bool newCard, bool pageShowsGroups,
                             QWidget* parent)
    : CardWindow(cardSpec(), company, newCard, pageShowsGroups, parent) {}

}  // namespace accounts
