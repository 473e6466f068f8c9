#pragma once

#include <QWidget>

namespace data {
class CompanyData;
}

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

private:
    data::CompanyData& m_company;
};

}  // namespace trade
