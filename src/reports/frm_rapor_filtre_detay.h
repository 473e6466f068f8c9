#pragma once

#include <QDialog>
#include <functional>

#include "reports/report_catalog.h"

namespace reports {

// The detailed account report filter "Sorgulama": movement and due date ranges, document
// types, custom codes and direction; "Raporla" runs the report with them and closes the window.
class Frm_Rapor_Filtre_Detay : public QDialog {
    Q_OBJECT
  public:
    using Run = std::function<void(const DetailFilter& filter)>;
    Frm_Rapor_Filtre_Detay(int kind, Run run, QWidget* parent = nullptr);
    ~Frm_Rapor_Filtre_Detay() override;

    int kind() const { return m_kind; }
    // The conditions as the window holds them now.
    DetailFilter filter() const;
    void raporla();

  private:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    int m_kind;
    Run m_run;
    struct Parts;
    Parts* m_parts = nullptr;
};

// The movement statement of the detailed listing for the filter: CARI_HAREKET rows of the
// account given as the parameter "id", in TARIH order, with every value of the filter as a
// parameter (never in the text). params receives the parameter values by name.
QString detailMovementSql(const DetailFilter& filter, QList<QPair<QString, QVariant>>* params);

// Kinds 18 ("(Grup)": the accounts of inputs.accountTreeGroupId) and 19 (every account):
// fills Tbl_Rapor_Ust with the accounts by UNVANI and Tbl_Rapor_Alt, following it, with the
// movements that pass inputs.detail; binds "Fr_Rapor_Ust", "Fr_Rapor_Alt", "Fr_Firma" and
// returns the template "Cari/Cari_Hareket.fr3" of the report folder.
ReportSetUp setUpDetailedReport(data::CompanyData& company, Frm_DataModule_Rapor& rapor,
                                const ReportEntry& entry, const ReportInputs& inputs);

}  // namespace reports
