#pragma once

#include <QWidget>

namespace data {
class CompanyData;
}

namespace trade {

// The page "Sevk İşlemi" of the sale window: the shipments of the current sale of Tbl_Satis
// through Tbl_Sevkiyat, opening the shipment window inside the sale window's transaction.
class ShipmentPage : public QWidget {
    Q_OBJECT
public:
    explicit ShipmentPage(data::CompanyData& company, QWidget* parent = nullptr);
    // The sale window opens: captions of the custom columns from the company's definitions.
    void applyCaptions();
    // The page becomes the visible page of the sale window.
    void enterPage();

private:
    data::CompanyData& m_company;
};

}  // namespace trade
