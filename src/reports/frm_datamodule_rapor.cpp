#include "reports/frm_datamodule_rapor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSet>
#include <vector>

#include "core/dialogs.h"
#include "core/paths.h"
#include "data/company_data.h"
#include "data/registry_data.h"
#include "fb/database.h"
#include "reports/filter_dates.h"
#include "reports/frm_rapor_onizleme.h"
#include "reports/frm_rapor_tasarim.h"
#include "ui/error_display.h"
#include "ui/wait_cursor.h"

namespace reports {

namespace {

const QString kFirma = QStringLiteral("fr_firma");
const QStringList kDatasetNames = {QStringLiteral("Fr_Rapor"), QStringLiteral("Fr_Rapor_Ust"),
                                   QStringLiteral("Fr_Rapor_Alt"), QStringLiteral("Fr_Firma")};

QVariant dateOrNothing(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

}  // namespace

namespace {
// The modules alive, the newest last.
std::vector<Frm_DataModule_Rapor*>& liveModules() {
    static std::vector<Frm_DataModule_Rapor*> modules;
    return modules;
}
}  // namespace

Frm_DataModule_Rapor::Frm_DataModule_Rapor(data::CompanyData& company, data::RegistryData* registry,
                                           QObject* parent)
    : QObject(parent), m_company(company), m_registry(registry) {
    m_report.setVariables([this](const QString& name) { return variable(name); });
    liveModules().push_back(this);
}

Frm_DataModule_Rapor::~Frm_DataModule_Rapor() {
    std::erase(liveModules(), this);
}

Frm_DataModule_Rapor* Frm_DataModule_Rapor::current() {
    return liveModules().empty() ? nullptr : liveModules().back();
}

void Frm_DataModule_Rapor::bind(const QString& datasetName, data::RowSet* rows) {
    if (rows)
        m_bound.insert(datasetName.toLower(), rows);
    else
        m_bound.remove(datasetName.toLower());
}

data::RowSet* Frm_DataModule_Rapor::boundRowSet(const QString& datasetName) const {
    const QString key = datasetName.toLower();
    if (data::RowSet* rows = m_bound.value(key, nullptr)) return rows;
    if (key == kFirma && m_registry && m_registry->isConnected()) {
        try {
            return &m_registry->Tbl_Firmalar();
        } catch (const fb::DbError&) {
            return nullptr;
        }
    }
    return nullptr;
}

QVariant Frm_DataModule_Rapor::variable(const QString& name) const {
    const QString key = name.toLower();
    if (key == QLatin1String("tutar_yazi")) {
        const QString table = QStringLiteral("Tbl_Cari_Hareket");
        if (!m_company.isConnected() || !m_company.hasRowSet(table)) return {};
        const data::RowSet& movements = m_company.rowSet(table);
        if (!movements.isOpen() || movements.currentRow() < 0 ||
            movements.columnIndex(QStringLiteral("TUTAR")) < 0)
            return {};
        const QVariant amount = movements.value(QStringLiteral("TUTAR"));
        if (fb::isNull(amount)) return {};
        if (amount.metaType() == QMetaType::fromType<core::Decimal>())
            return report::amountInWords(amount.value<core::Decimal>());
        bool ok = false;
        const qint64 whole = amount.toLongLong(&ok);
        if (ok) return report::amountInWords(core::Decimal::fromInteger(whole));
        const auto parsed = core::Decimal::parse(amount.toString());
        return parsed ? QVariant(report::amountInWords(*parsed)) : QVariant();
    }
    if (key == QLatin1String("baslangic_tarihi") || key == QLatin1String("bitis_tarihi")) {
        QDate start, end;
        if (!openFilterDates(&start, &end)) return {};
        return dateOrNothing(key == QLatin1String("baslangic_tarihi") ? start : end);
    }
    return {};
}

std::optional<report::PreparedReport> Frm_DataModule_Rapor::prepare(const QString& templatePath) {
    return prepareWith([&] { m_report.load(templatePath); });
}

std::optional<report::PreparedReport> Frm_DataModule_Rapor::prepareWith(
    const std::function<void()>& load) {
    report::PreparedReport out;
    if (!prepareInto(load, out, nullptr, nullptr)) return std::nullopt;
    return out;
}

bool Frm_DataModule_Rapor::prepareInto(const std::function<void()>& load,
                                       report::PreparedReport& out,
                                       const std::function<bool()>& pageAdded,
                                       QWidget* viewer) {
    ui::WaitCursor wait;
    // Datasets live for this preparation only; the engine holds pointers to them.
    std::vector<std::unique_ptr<RowSetDataset>> datasets;
    std::vector<QString> names;  // the name each dataset is bound under
    struct Position {
        data::RowSet* rows;
        int row;
    };
    std::vector<Position> positions;
    // The engine must not keep pointers to the datasets that end with this call.
    struct Unbind {
        report::Report& r;
        ~Unbind() {
            for (const QString& name : kDatasetNames) r.bindDataset(name, nullptr);
            r.setProgress(nullptr);
        }
    } unbind{m_report};
    // Details that keep their rows per master row for this preparation let their link go
    // again however it ends; a failure to read them again then is of no more use to anyone.
    struct Release {
        std::vector<std::unique_ptr<RowSetDataset>>& datasets;
        ~Release() {
            for (const auto& d : datasets) {
                try {
                    d->finishPreparation();
                } catch (const fb::DbError&) {
                }
            }
        }
    } release{datasets};
    // A long report shows how far it got and can be stopped; a short one shows nothing.
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProgressDialog> progress;
    bool stoppedByViewer = false;
    m_report.setProgress([&](int pages) {
        if (pageAdded && out.pageCount() > 0 && clock.elapsed() >= m_previewDelayMs) {
            // The preview takes over from here: its pages are the progress.
            progress.reset();
            wait.release();
            stoppedByViewer = !pageAdded();
            return !stoppedByViewer;
        }
        if (!progress) {
            if (clock.elapsed() < m_progressDelayMs) return true;
            progress = std::make_unique<QProgressDialog>(QApplication::activeWindow());
            progress->setObjectName(QStringLiteral("reportProgress"));
            progress->setWindowTitle(QStringLiteral("Rapor"));
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setCancelButtonText(QStringLiteral("İptal"));
            progress->setRange(0, 0);
            progress->setMinimumDuration(0);
            progress->setAutoClose(false);
            progress->setAutoReset(false);
            progress->show();
        }
        progress->setLabelText(QStringLiteral("Rapor hazırlanıyor... (%1 sayfa)").arg(pages));
        QCoreApplication::processEvents();
        return !progress->wasCanceled();
    });
    try {
        load();
        for (const QString& name : kDatasetNames) {
            data::RowSet* rows = boundRowSet(name);
            if (!rows) continue;
            datasets.push_back(std::make_unique<RowSetDataset>(*rows));
            names.push_back(name);
            m_report.bindDataset(name, datasets.back().get());
        }
        // Masters before their details: a detail opened first would read for no master row.
        for (const auto& d : datasets)
            if (!d->rowSet().master()) d->readAll();
        for (const auto& d : datasets) {
            d->readAll();
            if (!d->rowSet().master())
                positions.push_back({&d->rowSet(), d->rowSet().currentRow()});
        }
        // A detail under many master rows is read once for each of them, however often the
        // layout comes back to it (a template that computes with its page total is laid out
        // twice); only where the template prints it as the detail of its own master, which is
        // where the layout tells it each move of the master.
        QSet<QPair<QString, QString>> details;  // (detail, master) dataset names, lower case
        for (const report::Page& page : m_report.reportTemplate().pages) {
            QString master;
            for (const report::Band& band : page.bands) {
                if (band.kind == report::BandKind::MasterData) master = band.dataset.toLower();
                if (band.kind == report::BandKind::DetailData && !master.isEmpty())
                    details.insert({band.dataset.toLower(), master});
            }
        }
        // Laid out once, a master row's rows are wanted again only right after they were read
        // (a band kept together with its details measures them first); twice, until the end.
        const bool twice = m_report.laysOutTwice();
        for (std::size_t i = 0; i < datasets.size(); ++i) {
            const data::RowSet* master = datasets[i]->rowSet().master();
            if (!master || master->rowCount() < 2) continue;
            for (std::size_t m = 0; m < datasets.size(); ++m)
                if (&datasets[m]->rowSet() == master &&
                    details.contains({names[i].toLower(), names[m].toLower()}))
                    datasets[i]->keepRowsPerMaster(twice ? RowSetDataset::Keep::All
                                                         : RowSetDataset::Keep::Last);
        }
        m_report.prepare(out);
        // The windows behind the report go on showing the rows they stood on.
        for (const Position& p : positions)
            if (p.row >= 0) p.rows->moveTo(p.row);
        for (const auto& d : datasets) d->finishPreparation();
        return true;
    } catch (const report::ReportError& e) {
        wait.release();
        progress.reset();
        const bool cancelled = e.message() == report::Report::kCancelledMessage;
        // Closing the preview was the answer; it needs no message.
        if (cancelled && stoppedByViewer) return false;
        if (viewer) viewer->hide();
        core::Dialogs::current().message(
            cancelled ? QStringLiteral("Bilgi") : QStringLiteral("Hata"), e.message(),
            cancelled ? core::Dialogs::Icon::Information : core::Dialogs::Icon::Error);
    } catch (const fb::DbError& e) {
        wait.release();
        progress.reset();
        if (viewer) viewer->hide();
        ui::showDatabaseError(e);
    }
    return false;
}

void Frm_DataModule_Rapor::runReport(const QString& templatePath, QWidget* parent) {
    preview([&] { m_report.load(templatePath); }, QFileInfo(templatePath).completeBaseName(),
            parent);
}

void Frm_DataModule_Rapor::previewTemplate(const report::ReportTemplate& reportTemplate,
                                           QWidget* parent) {
    preview([&] { m_report.setTemplate(reportTemplate); }, reportTemplate.name, parent);
}

void Frm_DataModule_Rapor::designReport(const QString& templatePath, QWidget* parent) {
    design(templatePath,
           templatePath.isEmpty() ? core::ProgramFolder::reportFolder()
                                  : QFileInfo(templatePath).absolutePath(),
           parent);
}

void Frm_DataModule_Rapor::designNewReport(const QString& folder, QWidget* parent) {
    design(QString(), folder, parent);
}

void Frm_DataModule_Rapor::design(const QString& templatePath, const QString& folder,
                                  QWidget* parent) {
    try {
        if (templatePath.isEmpty())
            m_report.setTemplate({});
        else
            m_report.load(templatePath);
    } catch (const report::ReportError& e) {
        core::Dialogs::current().message(QStringLiteral("Hata"), e.message(),
                                         core::Dialogs::Icon::Error);
        return;
    }
    QList<PaletteDataset> datasets;
    for (const QString& name : kDatasetNames) {
        PaletteDataset d{name, {}};
        // Fields only of row sets that have been read: the designer opens no statement.
        if (const data::RowSet* rows = boundRowSet(name); rows && rows->isOpen())
            d.fields = rows->columns();
        datasets << d;
    }
    Frm_Rapor_Tasarim designer(m_report.reportTemplate(), templatePath, datasets, parent);
    designer.setDefaultFolder(folder);
    designer.setPreview([this](const report::ReportTemplate& t, QWidget* owner) {
        previewTemplate(t, owner);
    });
    designer.exec();
}

void Frm_DataModule_Rapor::preview(const std::function<void()>& load, const QString& title,
                                   QWidget* parent) {
    Frm_Rapor_Onizleme preview(report::PreparedReport(), title, parent);
    preview.setWindowModality(Qt::ApplicationModal);
    bool shown = false;
    // The window keeps up with the pages a few times a second; at every page it would cost
    // the layout as much again.
    QElapsedTimer lastShown;
    const bool prepared = prepareInto(
        load, preview.growingPages(),
        [&] {
            if (!shown) {
                preview.show();
                shown = true;
            } else if (lastShown.isValid() && lastShown.elapsed() < 50) {
                return true;
            }
            preview.pagesAdded();
            QCoreApplication::processEvents();
            lastShown.start();
            return preview.isVisible();
        },
        &preview);
    // Closed while the report was still coming.
    if (!prepared || (shown && !preview.isVisible())) return;
    preview.pagesAdded();
    if (!m_report.reportTemplate().pages.empty()) {
        // The same template and data laid out again on another page: the change holds for
        // this preview, the template file is left as it is.
        preview.setPageSetup(m_report.reportTemplate().pages.front(),
                             [this](const report::Page& setup) {
                                 return prepareWith([this, &setup] {
                                     for (report::Page& p : m_report.reportTemplate().pages) {
                                         p.paper = setup.paper;
                                         p.orientation = setup.orientation;
                                         p.customWidth = setup.customWidth;
                                         p.customHeight = setup.customHeight;
                                         p.margins = setup.margins;
                                     }
                                 });
                             });
    }
    preview.exec();
}

}  // namespace reports
