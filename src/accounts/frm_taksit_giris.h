#pragma once

#include <QDialog>

namespace data {
class CompanyData;
}

namespace accounts {

class InstallmentInputs;
class InstallmentPlanView;

// "Taksit Girişi": a payment plan for the account of the statement window (the current row of
// Tbl_Cari_Hareket_Cari), not tied to a sale. Nothing is written before "Kaydet", which
// generates the plan again, writes the plan's total, the down payment and the installments
// through Tbl_Cari_Hareket and commits them in one go.
class Frm_Taksit_Giris : public QDialog {
    Q_OBJECT
  public:
    explicit Frm_Taksit_Giris(data::CompanyData& company, QWidget* parent = nullptr);
    ~Frm_Taksit_Giris() override;

    // Opens the window modally; true when it was closed by "Kaydet".
    static bool showPlan(data::CompanyData& company, QWidget* parent = nullptr);

    InstallmentInputs* inputs() const { return m_inputs; }
    InstallmentPlanView* planView() const { return m_plan; }

    void generate();  // "Taksitlendir"
    void save();      // "Kaydet", F2
    void cancel();    // "Vazgeç", F3

  protected:
    void done(int result) override;

  private:
    void applyCustomCaptions();
    void writePlan();

    data::CompanyData& m_company;
    InstallmentInputs* m_inputs;
    InstallmentPlanView* m_plan;
    bool m_closed = false;
};

}  // namespace accounts
