#pragma once

#include <QWidget>

class QPushButton;
class QStackedWidget;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data
namespace ui {
class DataGrid;
}
namespace accounts {
class InstallmentInputs;
class InstallmentPlanView;
}  // namespace accounts

namespace trade {

// The page "Ödeme Planı" of the sale window: the payment plan of the current sale of
// Tbl_Satis, written as its plan movements through Tbl_Satis_Taksit. Nothing is committed
// here; the sale window saves or undoes it with the sale.
class PlanPage : public QWidget {
    Q_OBJECT
  public:
    explicit PlanPage(data::CompanyData& company, QWidget* parent = nullptr);
    // The sale window opens: captions of the custom columns from the company's definitions.
    void applyCaptions();
    // The page becomes the visible page of the sale window.
    void enterPage();

    // The commands of the page's buttons.
    void generate();            // "Taksitlendir >>"
    void backToInputs();        // "<< Taksit Giriş"
    void transferToAccount();   // "Cari İşleme Aktar >>"
    void addMovement();         // "İşlem Ekle"
    void deleteMovement();      // "İşlem Sil"
    void deleteAllMovements();  // "Tümünü Sil"
    void exportList();          // "Excel'e Aktar"

    accounts::InstallmentInputs* inputs() const { return m_inputs; }
    accounts::InstallmentPlanView* planView() const { return m_plan; }
    ui::DataGrid* movementList() const { return m_grid; }
    // True while the pane "Taksitler" (the generated plan) is shown.
    bool showsPlan() const;

  private:
    QWidget* buildInputPane();
    QWidget* buildPlanPane();
    QWidget* buildMovements();
    // Fills a just started plan movement with what ties it to the sale.
    void tieToSale(data::RowSet& rows);

    data::CompanyData& m_company;
    data::RowSet& m_sale;
    data::RowSet& m_movements;
    QStackedWidget* m_panes = nullptr;
    QWidget* m_inputPane = nullptr;
    QWidget* m_planPane = nullptr;
    accounts::InstallmentInputs* m_inputs = nullptr;
    accounts::InstallmentPlanView* m_plan = nullptr;
    ui::DataGrid* m_grid = nullptr;
};

}  // namespace trade
