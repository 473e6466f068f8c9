#pragma once

#include <QWidget>

namespace data {
class CompanyData;
}
namespace ui {
class DataGrid;
}

namespace trade {

// The page "Sevk İşlemi" of the sale window: the shipments of the current sale of Tbl_Satis
// through Tbl_Sevkiyat, opening the shipment window inside the sale window's transaction.
// Nothing is committed here: the sale window's "Kaydet" or "Vazgeç" decides.
class ShipmentPage : public QWidget {
    Q_OBJECT
  public:
    explicit ShipmentPage(data::CompanyData& company, QWidget* parent = nullptr);
    // The sale window opens: captions of the custom columns from the company's definitions.
    void applyCaptions();
    // The page becomes the visible page of the sale window.
    void enterPage();

    // The buttons.
    void sevkEkle();
    void sevkGuncelle();
    void sevkSil();
    void satirKopyala();

    ui::DataGrid* grid() const { return m_grid; }

  private:
    void openShipment();

    data::CompanyData& m_company;
    ui::DataGrid* m_grid = nullptr;
};

}  // namespace trade
