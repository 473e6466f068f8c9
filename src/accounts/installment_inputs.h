#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>

#include "accounts/installments.h"
#include "ui/property_list.h"

class QLabel;
class QTableView;

namespace data {
class RowSet;
}

namespace accounts {

// The plan inputs of both places that make installment plans (the sale window's plan page and
// Frm_Taksit_Giris): one property list, the same rows in the same order. The sale window
// hides "B/A" and does not use "Açıklama".
class InstallmentInputs : public ui::PropertyList {
    Q_OBJECT
  public:
    enum class Place { Sale, Standalone };
    // Row names, which are also the editors' object names.
    static inline const QString kDate = QStringLiteral("ISLEM_TARIHI");
    static inline const QString kTotal = QStringLiteral("TAKSIT_TUTARI");
    static inline const QString kDownPayment = QStringLiteral("PESINAT");
    static inline const QString kDescription = QStringLiteral("ACIKLAMA");
    static inline const QString kDirection = QStringLiteral("BORC_ALACAK");
    static inline const QString kForm = QStringLiteral("ISLEM");
    static inline const QString kFirstDue = QStringLiteral("ILK_TAKSIT_TARIHI");
    static inline const QString kDayOfMonth = QStringLiteral("HER_AYIN");
    static inline const QString kInterval = QStringLiteral("VADE_ARALIGI");
    static inline const QString kCount = QStringLiteral("TAKSIT_ADEDI");
    static inline const QString kDocumentNo = QStringLiteral("EVRAK_NO");
    static inline const QString kCustom1 = QStringLiteral("OZEL_ALAN_1");
    static inline const QString kCustom2 = QStringLiteral("OZEL_ALAN_2");
    static inline const QString kCustom3 = QStringLiteral("OZEL_ALAN_3");

    explicit InstallmentInputs(Place place, QWidget* parent = nullptr);

    // What the generator reads; empty numbers count as 0, an empty "Her Ayın" as no day.
    PlanInputs planInputs() const;
    QDate date() const;
    core::Decimal total() const;
    core::Decimal downPayment() const;
    QString text(const QString& row) const;
    // Back to the first opening's values.
    void reset();
};

// The generated plan: "Vade Tarihi" and "Taksit Tutarı", editable in place, never sorted, rows
// never deleted from the keyboard; what it holds is what is written.
class InstallmentPlanModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;
    const InstallmentPlan& plan() const { return m_plan; }
    void setPlan(const InstallmentPlan& plan);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    InstallmentPlan m_plan;
};

// The generated plan's list with its footers: the count under the dates, the sum under the
// amounts.
class InstallmentPlanView : public QWidget {
    Q_OBJECT
  public:
    explicit InstallmentPlanView(QWidget* parent = nullptr);
    const InstallmentPlan& plan() const { return m_model->plan(); }
    void setPlan(const InstallmentPlan& plan);
    QTableView* table() const { return m_table; }
    InstallmentPlanModel* model() const { return m_model; }
    QString countFooter() const;
    QString sumFooter() const;

  private:
    void updateFooters();

    InstallmentPlanModel* m_model;
    QTableView* m_table;
    QLabel* m_count;
    QLabel* m_sum;
};

// "Taksitlendir": takes over what is being typed, runs the generator and, when it makes a
// plan, shows it. A refusal is told ("Uyarı", warning) with the focus on the input at fault.
PlanOutcome generateInto(InstallmentInputs& inputs, InstallmentPlanView& view);

// How one place writes a plan's movements.
struct PlanWriting {
    // Fills a just started row with what ties it to its owner (the account, the sale).
    std::function<void(data::RowSet&)> start;
    // BORC_ALACAK of the down payment and of installments not on open account; null: empty.
    QVariant direction;
};

// What every movement of a plan carries from the inputs: origin "CH", the date, the document
// number and the three custom codes (empty inputs give empty texts).
void setCommonPlanColumns(data::RowSet& rows, const InstallmentInputs& inputs);

// Writes the down payment (when above 0) and then each installment, in the plan's order: each
// row started, tied to its owner, written, completed, written again and re-read. Database
// errors are thrown to the caller; rows written before stay written.
void writeDownPaymentAndInstallments(data::RowSet& rows, const InstallmentInputs& inputs,
                                     const InstallmentPlan& plan, const PlanWriting& how);

// ACIKLAMA of installment k of a form of payment: "ÇEK 2.TAKSİT".
QString installmentDescription(const QString& form, int k);

}  // namespace accounts
