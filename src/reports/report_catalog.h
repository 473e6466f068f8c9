#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "fb/value.h"

class QMenu;
class QWidget;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data

namespace reports {

class Frm_DataModule_Rapor;

// The conditions of the detailed account movement listing ("Detaylı Cari Hareket Dökümü").
// An empty field adds no condition. When only one date of a pair is given, the range is open
// at the other end.
struct DetailFilter {
    QDate movementFrom, movementTo;  // TARIH
    QDate dueFrom, dueTo;            // VADE_TARIHI
    QStringList documentTypes;       // EVRAK_TIPI values, in the order of the check boxes
    QString custom1, custom2, custom3;  // prefixes of OZEL_KOD_1..3, any one matching
    QString direction;               // BORC_ALACAK: "B", "A", "-"; empty for all

    bool operator==(const DetailFilter&) const = default;
};

// What a report takes from the page or window it is printed from, and from its filter window.
// Keys are the database's; a null key selects nothing, so the report shows no rows.
struct ReportInputs {
    fb::Value accountId;       // the selected account (ID of Tbl_Cari_Liste's current row)
    fb::Value accountGroupId;  // that account's CARI_GRUP_ID
    // The group focused in the accounts page's tree (PR_ID). While the page shows every
    // account without the tree, the page passes the selected account's group.
    fb::Value accountTreeGroupId;
    fb::Value itemId;          // the focused item (ID of Tbl_Stok_Liste's current row)
    // The group focused in the stock page's tree (PR_ID); without the tree, the focused
    // item's group.
    fb::Value itemGroupId;
    fb::Value movementId;      // the selected movement (receipts, vouchers, trade documents)
    QDate from, to;            // the filter window's start and end dates
    DetailFilter detail;       // the detailed filter window's conditions
};

// Where a report is printed from.
enum class ReportMenu {
    Accounts,   // the accounts page's "Raporlar"
    Stock,      // the stock cards page's "Raporlar"
    Statement,  // the account statement window's "Yazdır"
    DueList,    // the due-date list's "Yazdır"
    Purchase,   // the purchase window's "Yazdır"
    Sale,       // the sale window's "Yazdır"
};

// One entry of a report menu.
struct ReportEntry {
    enum class Filter {
        None,      // printed at once
        Dates,     // the filter window "Sorgulama" asks for a start and an end date first
        Detailed,  // the detailed filter window first
    };
    ReportMenu menu;
    QString text;           // the entry's text, as the menu shows it
    int kind = 0;           // the report kind (filter windows), or the entry's number
    Filter filter = Filter::None;
    bool separatorBefore = false;
};

// The entries of a menu in menu order ("Çıktı Tasarla" is not among them: it prints nothing).
const QList<ReportEntry>& reportEntries(ReportMenu menu);
// The entry of the menu with the text; nullptr when there is none.
const ReportEntry* findReportEntry(ReportMenu menu, const QString& text);

// What setting a report up came to.
struct ReportSetUp {
    // The template to print, a full path; empty when nothing is printed.
    QString templatePath;
    // When nothing is printed because there is nothing to print: the message the user is
    // shown instead ("Cari Hareket Bulunamadı."), with its caption; empty when the entry
    // prints nothing without a word (a receipt for a movement that is neither debit nor
    // credit).
    QString message;
    QString caption;
    bool warning = true;  // warning icon; information when false
};

// Shows the message of a set-up that prints nothing ("Uyarı" unless it names its caption);
// false, showing nothing, when the set-up has no message.
bool tellSetUpMessage(const ReportSetUp& run);

// Fills the report row sets Tbl_Rapor, Tbl_Rapor_Ust and Tbl_Rapor_Alt of the company for an
// entry of the accounts or stock page, every value passed as a parameter, and binds them
// (with "Fr_Firma") in the report module. Throws fb::DbError when the rows cannot be read.
// The row sets stay open for the report; closeReportRowSets() closes them.
ReportSetUp setUpReport(data::CompanyData& company, Frm_DataModule_Rapor& rapor,
                        const ReportEntry& entry, const ReportInputs& inputs);
void closeReportRowSets(data::CompanyData& company);

// Sets the entry up and previews it, then closes the report row sets; a refusal is shown as a
// message, a database error as one. The dates of a filter-window entry must be given (the
// filter window asks for them).
void printReport(data::CompanyData& company, Frm_DataModule_Rapor& rapor,
                 const ReportEntry& entry, const ReportInputs& inputs, QWidget* parent);

// Runs a page menu's entry as the user chose it: at once, or through the filter window (the
// dates) or the detailed filter window; inputs() is read when the report is run, so it gives
// the page's current rows then.
void runReportEntry(data::CompanyData& company, const ReportEntry& entry,
                    const std::function<ReportInputs()>& inputs, QWidget* parent);

// Fills a page's "Raporlar" menu: its entries with their separators, then "Çıktı Tasarla",
// which opens the defined reports window in designMode (1 accounts, 2 stock).
void fillReportMenu(QMenu* menu, data::CompanyData& company, ReportMenu which, int designMode,
                    const std::function<ReportInputs()>& inputs, QWidget* parent);

// The statement window ("Yazdır" and "Çıktı Tasarla"): the template of an entry, given the
// selected movement's BORC_ALACAK for "Makbuz" and "Dekont"; empty when the entry prints
// nothing for it. The caller binds the statement's account as "Fr_Rapor_Ust" and its listed
// movements as "Fr_Rapor_Alt" (standing on the selected movement).
QString statementTemplate(const QString& entryText, const QString& borcAlacak);
QString statementDesignTemplate(const QString& entryText);
// Binds the statement's account and movements ("Fr_Rapor_Ust", "Fr_Rapor_Alt") and returns
// what to print for the "Yazdır" entry: "Kayıt bulunamadı." when the statement lists nothing.
ReportSetUp setUpStatementReport(Frm_DataModule_Rapor& rapor, const QString& entryText,
                                 data::RowSet& account, data::RowSet& movements);

// The account report entries of the accounts page, and the stock ones (account_reports.cpp,
// stock_reports.cpp); setUpReport dispatches to them.
const QList<ReportEntry>& accountReportEntries();
const QList<ReportEntry>& stockReportEntries();
ReportSetUp setUpAccountReport(data::CompanyData& company, Frm_DataModule_Rapor& rapor,
                               const ReportEntry& entry, const ReportInputs& inputs);
ReportSetUp setUpStockReport(data::CompanyData& company, Frm_DataModule_Rapor& rapor,
                             const ReportEntry& entry, const ReportInputs& inputs);

}  // namespace reports
