/*
 * Configures the stock card window for CardWindow: the rows of one Tbl_Stok_Kart card, the card,
 * list and group row sets it works with, and the texts of its add command and its no-group
 * message. Its only behaviour of its own is a navy text colour for the property values.
 */
#include "stock/frm_stok_karti.h"

#include <QColor>
#include <QPalette>

#include "ui/custom_captions.h"
#include "ui/property_list.h"

namespace stock {

namespace {
const QString kGroup = QStringLiteral("STOK_GRUP_ID");
const QString kFirstRow = QStringLiteral("BARKOD");

// Rows in display order under a heading; BARKOD, named again as firstRow in the spec, comes right
// after the heading, and the group row is a plain list on STOK_GRUP_ID.
QList<ui::PropertyRow> cardRows() {
    using ui::PropertyRow;
    return {
        PropertyRow::heading(QStringLiteral("STOK KARTI :")),
        PropertyRow::text(kFirstRow, QStringLiteral("Barkod")),
        PropertyRow::text(QStringLiteral("KODU"), QStringLiteral("Stok Kodu")),
        PropertyRow::text(QStringLiteral("ADI"), QStringLiteral("Stok Adı")),
        PropertyRow::list(kGroup, QStringLiteral("Stok Grubu")),
        PropertyRow::valueList(QStringLiteral("URETICI_ADI"), QStringLiteral("Üretici Adı"), 13),
        PropertyRow::valueList(QStringLiteral("BIRIM"), QStringLiteral("Birim"), 2),
        PropertyRow::valueList(QStringLiteral("OZELKOD1"), QStringLiteral("Özel Kod 1"), 10),
        PropertyRow::valueList(QStringLiteral("OZELKOD2"), QStringLiteral("Özel Kod 2"), 11),
        PropertyRow::valueList(QStringLiteral("OZELKOD3"), QStringLiteral("Özel Kod 3"), 12),
        PropertyRow::money(QStringLiteral("ALIS_FIYATI"), QStringLiteral("Alış Fiyatı")),
        PropertyRow::money(QStringLiteral("SATIS_FIYATI"), QStringLiteral("Satış Fiyatı")),
        PropertyRow::memo(QStringLiteral("NOTLAR"), QStringLiteral("Notlar")),
    };
}

accounts::CardWindowSpec cardSpec() {
    accounts::CardWindowSpec spec;
    spec.objectName = QStringLiteral("Frm_Stok_Karti");
    spec.title = QStringLiteral("Stok Kartı");
    spec.rows = cardRows();
    spec.captionsGroup = ui::customfields::kStokKart;
    // Three row sets: the card being edited, the items list and the group list.
    spec.cardRowSet = QStringLiteral("Tbl_Stok_Kart");
    spec.listRowSet = QStringLiteral("Tbl_Stok_Liste");
    spec.groupRowSet = QStringLiteral("Tbl_Stok_Grup_Liste");
    // The group row and the spec's group field are the same STOK_GRUP_ID column.
    spec.groupField = kGroup;
    spec.firstRow = kFirstRow;
    spec.saveFocusRow = QStringLiteral("KODU");
    spec.addName = QStringLiteral("stokEkle");
    spec.addText = QStringLiteral("Stok Ekle");
    spec.noGroupMessage = QStringLiteral("Bir stok grubu seçiniz.");
    spec.size = QSize(460, 520);
    // In the all-items view the page has no focused group to offer.
    spec.fileOnlyWhenGroupsShown = true;
    return spec;
}
}  // namespace

Frm_Stok_Karti::Frm_Stok_Karti(data::CompanyData& company, bool newCard, bool pageShowsGroups,
                               QWidget* parent)
    : CardWindow(cardSpec(), company, newCard, pageShowsGroups, parent) {
    // The values stand apart from the captions in navy.
    QPalette values = properties()->palette();
    // QColor(0, 0, 128) is navy; only the Text role of the properties' palette changes.
    values.setColor(QPalette::Text, QColor(0, 0, 128));
    properties()->setPalette(values);
}

}  // namespace stock
