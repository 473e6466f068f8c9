#pragma once

#include <QHash>

#include "ui/entry_dialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data
namespace ui {
class PropertyList;
}

namespace trade {

// The shipment window "Sevkiyat - İşlemler": edits the current row of Tbl_Sevkiyat (a new row
// not yet written, or one in editing) beside read-only values of its sale, the current row of
// Tbl_Satis. Nothing is written while the user types; "Kaydet" writes the shipment, brings the
// sale's delivered quantity up to its shipments and, opened on its own (mode 2), commits.
// Opened from the sale window (mode 1) everything stays pending in the sale window's
// transaction, and "Vazgeç" only abandons the shipment being edited.
class Frm_Sevkiyat : public ui::EntryDialog {
    Q_OBJECT
  public:
    // 1: inside the sale window's transaction; 2: commits on its own.
    Frm_Sevkiyat(data::CompanyData& company, int mode, QWidget* parent = nullptr);
    ~Frm_Sevkiyat() override;

    // Opens the window modally on the prepared row; true when it was closed by "Kaydet".
    static bool showShipment(data::CompanyData& company, int mode, QWidget* parent = nullptr);

    // How the openers prepare the row: a new shipment of the current sale, dated now, or a copy
    // of the current shipment (every column but the key); neither is written yet.
    static void startShipment(data::CompanyData& company);
    static void startCopy(data::CompanyData& company);

    // The buttons.
    void addShipment();
    void deleteShipment();
    void save();
    void discard() override;

    ui::PropertyList* infoList() const { return m_info; }
    ui::PropertyList* deliveryList() const { return m_delivery; }
    QPlainTextEdit* notes() const { return m_notes; }
    // The sale's values as shown: "ADI", "MIKTAR", "TESLIM_MIKTARI", "BEKLEYEN_MIKTAR".
    QString saleText(const QString& column) const;

  protected:
    void focusFirstField() override;

  private:
    void build();
    void bind();
    void showSale();
    bool commitTyping();
    void writeThrough();
    void warnIfOverDelivered();

    data::CompanyData& m_company;
    data::RowSet& m_shipments;
    data::RowSet& m_sale;
    ui::PropertyList* m_info = nullptr;
    ui::PropertyList* m_delivery = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QHash<QString, QLabel*> m_saleLabels;
};

}  // namespace trade
