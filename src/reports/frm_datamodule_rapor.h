#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "report/report.h"
#include "reports/row_set_dataset.h"

class QWidget;

namespace data {
class CompanyData;
class RegistryData;
class RowSet;
}  // namespace data

namespace reports {

// The report data module (Frm_DataModule_Rapor), one for the program: it holds the report
// engine, the datasets the templates read ("Fr_Rapor", "Fr_Rapor_Ust", "Fr_Rapor_Alt",
// "Fr_Firma") and answers the program's report variables. Each run loads its template again;
// a binding stays until the next report changes it.
class Frm_DataModule_Rapor : public QObject {
    Q_OBJECT
  public:
    // registry may be null (no "Fr_Firma" unless bound by hand).
    Frm_DataModule_Rapor(data::CompanyData& company, data::RegistryData* registry,
                         QObject* parent = nullptr);
    ~Frm_DataModule_Rapor() override;

    // Binds a dataset name the templates use to a row set (not owned); nullptr unbinds.
    // "Fr_Firma" is the logged-in company's registry row unless bound otherwise.
    void bind(const QString& datasetName, data::RowSet* rows);
    data::RowSet* boundRowSet(const QString& datasetName) const;

    // Loads the template, reads the bound row sets and lays the report out. A missing
    // template gives a report of no pages, silently. An error of the template (a dataset or
    // field that is not bound, a malformed file) or of the database is shown and gives
    // nothing. The bound row sets are left on the rows they stood on.
    std::optional<report::PreparedReport> prepare(const QString& templatePath);

    // Prepares the template and shows it in the preview window, modal.
    void runReport(const QString& templatePath, QWidget* parent = nullptr);
    // The report designer is still to come: shows the template prepared in the preview with a
    // note saying so.
    void designReport(const QString& templatePath, QWidget* parent = nullptr);

    // The value of a report variable the program answers; invalid for any other name.
    QVariant variable(const QString& name) const;

  private:
    void show(const QString& templatePath, QWidget* parent, bool design);

    data::CompanyData& m_company;
    data::RegistryData* m_registry;
    report::Report m_report;
    // By lower-case dataset name.
    QHash<QString, data::RowSet*> m_bound;
};

// The note the preview shows while the designer is not there.
inline const QString kDesignerNotReady = QStringLiteral(
    "Rapor tasarımcısı henüz hazır değil. Şablon yalnızca önizleme olarak gösteriliyor; "
    "değişiklik yapılamaz.");

}  // namespace reports
