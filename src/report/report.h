#pragma once

// The report engine as the program sees it: load a template, bind the named datasets, answer
// the variables, prepare, then paint the pages or export them.
//
//     report::Report r;
//     r.load(path);                        // a missing file gives an empty report
//     r.bindDataset("Fr_Rapor", &rows);    // stays bound until changed
//     r.setVariables([](const QString& name) { ... });
//     report::PreparedReport pages = r.prepare();
//     pages.exportPdf(file);

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

#include "report/amount_in_words.h"
#include "report/dataset.h"
#include "report/prepared.h"
#include "report/report_error.h"
#include "report/template.h"

namespace report {

class Report {
  public:
    // Clears the template, then loads it from the file. A missing file leaves the report
    // empty (it prepares to no pages) without an error; an unreadable, malformed or newer
    // file throws ReportError.
    void load(const QString& path);
    void save(const QString& path) const;

    const ReportTemplate& reportTemplate() const { return m_template; }
    ReportTemplate& reportTemplate() { return m_template; }
    void setTemplate(ReportTemplate t) { m_template = std::move(t); }

    // Binds a dataset under the name the templates use (compared without regard to letter
    // case); nullptr unbinds. The dataset is not owned and must outlive the preparation.
    void bindDataset(const QString& name, Dataset* dataset);
    Dataset* dataset(const QString& name) const;

    // Answers the variables a template names, with the name as the template writes it; an
    // invalid QVariant leaves the variable empty.
    void setVariables(std::function<QVariant(const QString&)> answer) {
        m_variables = std::move(answer);
    }
    // The moment [Date] and [Time] print; the current time when not set.
    void setNow(const QDateTime& now) { m_now = now; }

    // Called by the layout with the number of pages laid out so far each time a page is
    // finished, after the page went into the prepared report (a template that computes with
    // its page total is laid out twice, so the count starts again, and the first pass adds
    // no pages). Returning false stops the preparation: prepare() throws ReportError with
    // kCancelledMessage.
    void setProgress(std::function<bool(int pages)> progress) { m_progress = std::move(progress); }
    const std::function<bool(int pages)>& progress() const { return m_progress; }
    static inline const QString kCancelledMessage =
        QStringLiteral("Rapor hazırlama işlemi iptal edildi.");

    // Lays the report out. Throws ReportError when the template names a dataset or field
    // that is not bound or holds an expression that cannot be read.
    PreparedReport prepare() const;
    // The same, into a report that can be read while it grows: it is emptied first, its pages
    // come one by one, and it is marked complete at the end. On an error it is left
    // incomplete, with the pages laid out until then.
    void prepare(PreparedReport& out) const;
    // Whether the template must be laid out twice, once to count its pages: it computes with
    // [TotalPages#], or compares it with [Page#] outside the page footer. Throws as prepare().
    bool laysOutTwice() const;

  private:
    ReportTemplate m_template;
    QHash<QString, Dataset*> m_datasets;  // by lower-case name
    std::function<QVariant(const QString&)> m_variables;
    QDateTime m_now;
    std::function<bool(int pages)> m_progress;
};

}  // namespace report
