/*
 * Maps report menu entries to the account and stock report code and runs them. A menu action calls
 * runReportEntry, which may first open a filter window and then calls printReport. printReport
 * sets the report up, which fills and binds the report row sets, shows any refusal and runs the
 * template, and it closes the row sets on every way out. fillReportMenu builds one action per
 * entry and adds the design entry last.
 */
#include "reports/report_catalog.h"

#include <QAction>
#include <QMenu>

#include "core/dialogs.h"
#include "data/company_data.h"
#include "data/row_set.h"
#include "fb/database.h"
#include "reports/frm_datamodule_rapor.h"
#include "reports/frm_rapor_filtre.h"
#include "reports/frm_rapor_filtre_detay.h"
#include "reports/frmtanimlirapor.h"
#include "reports/report_rows.h"
#include "ui/error_display.h"

namespace reports {

const QList<ReportEntry>& reportEntries(ReportMenu menu) {
    // Menus other than accounts and stock get a static empty list, so the returned reference stays
    // valid.
    static const QList<ReportEntry> none;
    switch (menu) {
    case ReportMenu::Accounts:
        return accountReportEntries();
    case ReportMenu::Stock:
        return stockReportEntries();
    default:
        return none;
    }
}

const ReportEntry* findReportEntry(ReportMenu menu, const QString& text) {
    // The first entry whose text matches wins; the pointer refers into the long-lived entry list.
    for (const ReportEntry& e : reportEntries(menu))
        if (e.text == text) return &e;
    return nullptr;
}

ReportSetUp setUpReport(data::CompanyData& company, Frm_DataModule_Rapor& rapor,
                        const ReportEntry& entry, const ReportInputs& inputs) {
    switch (entry.menu) {
    case ReportMenu::Accounts:
        return setUpAccountReport(company, rapor, entry, inputs);
    case ReportMenu::Stock:
        return setUpStockReport(company, rapor, entry, inputs);
    default:
        // Any other menu gets an empty set-up, with no template and no message, so printReport
        // prints nothing and says nothing.
        return {};
    }
}

void closeReportRowSets(data::CompanyData& company) {
    // The row sets are closed through a ReportRows that is built and dropped at once; nothing is
    // done without a database connection.
    if (company.isConnected()) rows::ReportRows closed(company);
}

bool tellSetUpMessage(const ReportSetUp& run) {
    if (run.message.isEmpty()) return false;
    core::Dialogs::current().message(
        run.caption.isEmpty() ? QStringLiteral("Uyarı") : run.caption, run.message,
        run.warning ? core::Dialogs::Icon::Warning : core::Dialogs::Icon::Information);
    return true;
}

void printReport(data::CompanyData& company, Frm_DataModule_Rapor& rapor,
                 const ReportEntry& entry, const ReportInputs& inputs, QWidget* parent) {
    // The guard's destructor closes the report row sets on every return: after a database error,
    // after a refusal, and after the report has run.
    struct Close {
        data::CompanyData& company;
        ~Close() { closeReportRowSets(company); }
    } close{company};
    ReportSetUp run;
    try {
        run = setUpReport(company, rapor, entry, inputs);
    } catch (const fb::DbError& e) {
        ui::showDatabaseError(e);
        return;
    }
    // Stops when a message was shown or the template path is empty; for example, a receipt for a
    // movement that is neither debit nor credit has neither, so nothing is shown at all.
    if (tellSetUpMessage(run) || run.templatePath.isEmpty()) return;
    rapor.runReport(run.templatePath, parent);
}

void runReportEntry(data::CompanyData& company, const ReportEntry& entry,
                    const std::function<ReportInputs()>& inputs, QWidget* parent) {
    Frm_DataModule_Rapor* rapor = Frm_DataModule_Rapor::current();
    // Without a current report module, the entry does nothing.
    if (!rapor) return;
    switch (entry.filter) {
    case ReportEntry::Filter::None:
        printReport(company, *rapor, entry, inputs(), parent);
        return;
    case ReportEntry::Filter::Dates: {
        // The callback captures by reference, which holds because exec() returns before this
        // function does. inputs() is called only when the user confirms, so it reads the page's
        // rows as they are at that moment.
        Frm_Rapor_Filtre window(
            entry.kind,
            [&](const QDate& start, const QDate& end) {
                ReportInputs in = inputs();
                in.from = start;
                in.to = end;
                printReport(company, *rapor, entry, in, parent);
            },
            parent);
        window.exec();
        return;
    }
    case ReportEntry::Filter::Detailed: {
        Frm_Rapor_Filtre_Detay window(
            entry.kind,
            [&](const DetailFilter& filter) {
                ReportInputs in = inputs();
                in.detail = filter;
                printReport(company, *rapor, entry, in, parent);
            },
            parent);
        window.exec();
        return;
    }
    }
}

void fillReportMenu(QMenu* menu, data::CompanyData& company, ReportMenu which, int designMode,
                    const std::function<ReportInputs()>& inputs, QWidget* parent) {
    for (const ReportEntry& entry : reportEntries(which)) {
        if (entry.separatorBefore) menu->addSeparator();
        QAction* action = menu->addAction(entry.text);
        // The entry and inputs are copied into the lambda because the loop variable is gone by the
        // time the action fires; company is captured by reference and must outlive the menu. With
        // the menu as context, the connection ends when the menu is destroyed.
        QObject::connect(action, &QAction::triggered, menu, [&company, entry, inputs, parent] {
            runReportEntry(company, entry, inputs, parent);
        });
    }
    menu->addSeparator();
    QAction* design = menu->addAction(QStringLiteral("Çıktı Tasarla"));
    design->setObjectName(QStringLiteral("menuCiktiTasarla"));
    // designMode is passed straight to FRMTANIMLIRAPOR::open, whose startFolder maps 1 to the
    // account templates' folder and 2 to the stock templates' folder.
    QObject::connect(design, &QAction::triggered, menu,
                     [designMode, parent] { FRMTANIMLIRAPOR::open(designMode, parent); });
}

}  // namespace reports
