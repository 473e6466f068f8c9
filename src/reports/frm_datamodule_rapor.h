#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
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
    // Loads the template and opens the report designer on it, modal; "Kaydet" writes it back
    // to the path. A missing file opens an empty report that "Kaydet" creates at the path; a
    // file that cannot be read is shown as an error and nothing opens (saving over it would
    // lose it). An empty path opens an empty report that is saved under a new name.
    // The palette lists the datasets as they are bound now, with the fields of the row sets
    // that have been read.
    void designReport(const QString& templatePath, QWidget* parent = nullptr);
    // An empty report whose "Kaydet" asks for a new file, starting in the folder.
    void designNewReport(const QString& folder, QWidget* parent = nullptr);
    // Prepares a template as it stands (the designer's, saved or not) and previews it.
    void previewTemplate(const report::ReportTemplate& reportTemplate, QWidget* parent = nullptr);

    // The module the program created (the last one still alive), for the windows that open
    // the designer without being handed it; nullptr when there is none.
    static Frm_DataModule_Rapor* current();

    // A preparation that takes longer than this shows "Rapor hazırlanıyor..." with the pages
    // laid out so far and a button that stops it.
    void setProgressDelay(int milliseconds) { m_progressDelayMs = milliseconds; }
    // A report on its way to the preview that takes longer than this shows the preview from
    // its first page on, while the rest is laid out (closing it then stops the preparation).
    void setPreviewDelay(int milliseconds) { m_previewDelayMs = milliseconds; }

    // The value of a report variable the program answers; invalid for any other name.
    QVariant variable(const QString& name) const;

  private:
    // Gets the template into the engine (load), reads the bound row sets and lays it out.
    std::optional<report::PreparedReport> prepareWith(const std::function<void()>& load);
    // The same into `out`, calling pageAdded (when given) after each page once the
    // preparation has taken the preview delay; it returns false to stop. False when the
    // preparation failed (shown, after `viewer` is hidden) or was stopped.
    bool prepareInto(const std::function<void()>& load, report::PreparedReport& out,
                     const std::function<bool()>& pageAdded, QWidget* viewer);
    void design(const QString& templatePath, const QString& folder, QWidget* parent);
    // Prepares and previews, the preview showing the first pages while the rest is laid out.
    void preview(const std::function<void()>& load, const QString& title, QWidget* parent);

    data::CompanyData& m_company;
    data::RegistryData* m_registry;
    report::Report m_report;
    // By lower-case dataset name.
    QHash<QString, data::RowSet*> m_bound;
    int m_progressDelayMs = 500;
    int m_previewDelayMs = 100;
};

}  // namespace reports
