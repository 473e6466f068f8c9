#pragma once

#include <QWidget>

class QMenu;
class QPushButton;
class QSplitter;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data
namespace ui {
class DataGrid;
}

namespace trade {

// Page 7 of the main window, "sevkiyat": the sales still to be delivered (or all sales) above,
// the shipments of the focused sale below, opening the shipment window that commits on its
// own.
class Page_Sevkiyat : public QWidget {
    Q_OBJECT
  public:
    // The height the sales list takes back when the shipments are shown again.
    static constexpr int kSalesHeight = 300;

    explicit Page_Sevkiyat(data::CompanyData& company, QWidget* parent = nullptr);
    ~Page_Sevkiyat() override;

    void enter();
    void leave();

    // The sales list.
    void tumSatislar();
    void sevkEdilecekler();
    void sevkleriGizle();  // "Sevkleri Gizle" and "Sevkleri Göster", one button
    void kayitAra();
    void satisFiltrelemeIptal();
    void satisSiralamaIptal();

    // The shipments list.
    void sevkEkle();
    void sevkGuncelle();
    void sevkSil();
    void satirKopyala();
    void sevkFiltrelemeIptal();
    void sevkSiralamaIptal();

    ui::DataGrid* salesGrid() const { return m_sales; }
    ui::DataGrid* shipmentsGrid() const { return m_shipments; }
    QPushButton* toggleButton() const { return m_toggle; }
    QWidget* shipmentsPart() const { return m_shipmentsPart; }
    QSplitter* splitter() const { return m_splitter; }
    QMenu* contextMenu() const { return m_menu; }
    bool showsAllSales() const { return m_allSales; }

  private:
    data::RowSet& sales() const;
    data::RowSet& shipments() const;
    void showSales(bool all);
    void openShipmentWindow();

    data::CompanyData& m_company;
    ui::DataGrid* m_sales = nullptr;
    ui::DataGrid* m_shipments = nullptr;
    QWidget* m_shipmentsPart = nullptr;
    QSplitter* m_splitter = nullptr;
    QPushButton* m_toggle = nullptr;
    QMenu* m_menu = nullptr;
    bool m_allSales = false;
    bool m_entered = false;
};

}  // namespace trade
