/*
 * Builds the sale window's shipments page: a grid of the current sale's shipments with add,
 * update, delete and copy commands. Each command works on the row set "Tbl_Sevkiyat" shared
 * through `CompanyData`. `enterPage` re-points that set at the current sale, so it must run before
 * the commands. The add, update and copy commands prepare the set (`startShipment`, `edit`,
 * `startCopy`) and then hand it to the shipment window through `links()` in `InSale` mode.
 * Database errors are caught per step and shown with `showDbError`, and a failed preparation keeps
 * the window closed.
 */
#include "trade/shipment_page.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/statement_support.h"
#include "core/dialogs.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "trade/delivered_sum.h"
#include "trade/frm_sevkiyat.h"
#include "trade/trade_links.h"
#include "ui/command_bar.h"
#include "ui/custom_captions.h"
#include "ui/data_grid.h"

namespace trade {

namespace {

using ui::GridColumn;

const QString kShipments = QStringLiteral("Tbl_Sevkiyat");
const QString kSale = QStringLiteral("Tbl_Satis");
// The `:id` parameter is bound from the sale's ID through the master link set in `enterPage`; the
// newest shipment comes first.
const QString kSaleShipments =
    QStringLiteral("select * from sevkiyat where satis_id=:id order by id desc");

ui::GridColumns shipmentColumns() {
    GridColumn type =
        GridColumn::forField(QStringLiteral("EVRAK_TURU"), QStringLiteral("Sevk Evrak Türü"));
    // Each document type is both stored value and shown text; an empty value shows as "...".
    for (const char* t : {"FATURA", "İRSALİYE", "DİĞER"})
        type.withValueText(QString::fromUtf8(t), QString::fromUtf8(t));
    type.emptyAs(QStringLiteral("..."));
    return {
        GridColumn::forField(QStringLiteral("TARIH"), QStringLiteral("Tarih"))
            .asDate()
            .withFooter(ui::GridSummary::Count, QStringLiteral(",0")),
        GridColumn::forField(QStringLiteral("ID"), QString())
            .hidden()
            .describedAs(QStringLiteral("Kayıt No")),
        type,
        GridColumn::forField(QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No")),
        // Captioned from the company's custom-field names when the sale window opens.
        GridColumn::forField(QStringLiteral("OZEL_ALAN_1"), QStringLiteral("Özel Kod 1")),
        GridColumn::forField(QStringLiteral("OZEL_ALAN_2"), QStringLiteral("Özel Kod 2")),
        GridColumn::forField(QStringLiteral("OZEL_ALAN_3"), QStringLiteral("Özel Kod 3")),
        GridColumn::forField(QStringLiteral("MIKTAR"), QStringLiteral("Sevk Miktarı")).asQuantity(),
        GridColumn::forField(QStringLiteral("BIRIM"), QStringLiteral("Birim")),
        GridColumn::forField(QStringLiteral("ARAC_TURU"), QStringLiteral("Araç Türü")),
        GridColumn::forField(QStringLiteral("ARAC_PLAKA"), QStringLiteral("Araç Plaka")),
        GridColumn::forField(QStringLiteral("TESLIM_EDEN"), QStringLiteral("Teslim Eden")),
        GridColumn::forField(QStringLiteral("TESLIM_ALAN"), QStringLiteral("Teslim Alan")),
        GridColumn::forField(QStringLiteral("SAAT"), QStringLiteral("Saat")).asTime(),
    };
}

}  // namespace

ShipmentPage::ShipmentPage(data::CompanyData& company, QWidget* parent)
    : QWidget(parent), m_company(company) {
    setObjectName(QStringLiteral("sevkIslemi"));
    auto* root = new QVBoxLayout(this);
    auto* band = new QHBoxLayout;
    band->addWidget(ui::headingLabel(QStringLiteral("SEVK İŞLEMLERİ"), this));
    band->addStretch(1);
    // Not made through `addCommandButtons`; it is wired straight to the grid's export below.
    QPushButton* export_ =
        ui::commandButton(QStringLiteral("Excel'e Aktar"), QStringLiteral("excelAktar"), this);
    band->addWidget(export_);
    root->addLayout(band);

    auto* buttons = new QHBoxLayout;
    using C = ui::Command<ShipmentPage>;
    ui::addCommandButtons<ShipmentPage>(
        buttons, this, this,
        {C{"Sevk Ekle", "sevkEkle", &ShipmentPage::sevkEkle},
         C{"Sevk Güncelle", "sevkGuncelle", &ShipmentPage::sevkGuncelle},
         C{"Sevk Sil", "sevkSil", &ShipmentPage::sevkSil},
         C{"Satır Kopyala", "satirKopyala", &ShipmentPage::satirKopyala}});
    buttons->addStretch(1);
    root->addLayout(buttons);

    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("sevkListesi"));
    m_grid->setAccessibleName(QStringLiteral("Sevk İşlemleri"));
    m_grid->setColumns(shipmentColumns());
    root->addWidget(m_grid, 1);
    connect(export_, &QPushButton::clicked, m_grid, &ui::DataGrid::exportWithDialog);
    // The row index is ignored because `sevkGuncelle` acts on the row set's current row.
    connect(m_grid, &ui::DataGrid::rowActivated, this, [this](int) { sevkGuncelle(); });
}

void ShipmentPage::applyCaptions() {
    try {
        ui::customCaptions(m_company, ui::customfields::kSevk).applyTo(*m_grid);
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
}

void ShipmentPage::enterPage() {
    data::RowSet& shipments = m_company.rowSet(kShipments);
    data::RowSet& sale = m_company.rowSet(kSale);
    try {
        // The shipments page of the main window may have left them on a statement of its own.
        shipments.close();
        shipments.setSql(kSaleShipments);
        // Links the sale's `ID` field to the statement's `id` parameter.
        shipments.setMaster(&sale, QStringLiteral("ID"), QStringLiteral("id"));
        shipments.open();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
    // The grid is bound even when opening failed, so it shows the set as it is.
    m_grid->setRowSet(&shipments);
}

void ShipmentPage::openShipment() {
    // The top-level window is passed to the shipment window, which opens in `InSale` mode.
    links().shipmentWindow(m_company, ShipmentMode::InSale, window());
}

void ShipmentPage::sevkEkle() {
    // Every command that opens the window first checks that the hook is set, and silently does
    // nothing otherwise.
    if (!links().shipmentWindow) return;
    try {
        Frm_Sevkiyat::startShipment(m_company);
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
        return;
    }
    openShipment();
}

void ShipmentPage::sevkGuncelle() {
    data::RowSet& shipments = m_company.rowSet(kShipments);
    if (!accounts::requireRows(shipments.isOpen() ? shipments.rowCount() : 0,
                               QStringLiteral("Bilgi"), QStringLiteral("Kayıt bulunamadı."),
                               core::Dialogs::Icon::Information))
        return;
    if (!links().shipmentWindow) return;
    // Remembered because the window may change the rows. For example, with position 5 and 3 rows
    // left afterwards, the cursor goes to row 2.
    const int position = shipments.currentRow();
    try {
        // An edit already in progress is kept rather than restarted.
        if (!shipments.isEditing()) shipments.edit();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
        return;
    }
    openShipment();
    // With no rows left, the cursor is not moved at all.
    if (shipments.isOpen() && shipments.rowCount() > 0)
        shipments.moveTo(std::clamp(position, 0, shipments.rowCount() - 1));
}

void ShipmentPage::sevkSil() {
    data::RowSet& shipments = m_company.rowSet(kShipments);
    if (!accounts::requireRows(
            shipments.isOpen() ? shipments.rowCount() : 0, QStringLiteral("Bilgi"),
            QStringLiteral("Silinecek kayıt bulunamadı."), core::Dialogs::Icon::Information))
        return;
    if (!core::Dialogs::current().ask(QStringLiteral("Dikkat"),
                                      QStringLiteral("Seçili kaydı silmek istiyor musunuz?"),
                                      core::Dialogs::Icon::Warning))
        return;
    try {
        shipments.remove();
        shipments.refresh();
        // Runs only after removal and refresh succeed, so it sees the set without the deleted
        // shipment.
        updateDeliveredSum(m_company);
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
}

void ShipmentPage::satirKopyala() {
    data::RowSet& shipments = m_company.rowSet(kShipments);
    if (!accounts::requireRows(shipments.isOpen() ? shipments.rowCount() : 0,
                               QStringLiteral("Bilgi"), QStringLiteral("Kayıt bulunamadı."),
                               core::Dialogs::Icon::Information))
        return;
    if (!links().shipmentWindow) return;
    try {
        Frm_Sevkiyat::startCopy(m_company);
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
        return;
    }
    openShipment();
    try {
        // The current row is reloaded after copying, unless no row is current or the set is still
        // in `Insert` state.
        if (shipments.isOpen() && shipments.currentRow() >= 0 &&
            shipments.state() != data::RowSet::State::Insert)
            shipments.refreshCurrent();
    } catch (const fb::DbError& e) {
        accounts::showDbError(e);
    }
}

}  // namespace trade
