/*
 * Runs the admin "report" command: it reads the arguments, picks one output file, finds the menu
 * entry and checks the inputs that entry needs before any database is opened. It then finds the
 * company in the registry, refuses a company database whose schema version differs from the
 * program's, and connects company and registry data as after a login. findOne turns account, item
 * and group codes into ids. The report is set up through the statement path or the general one,
 * and the prepared pages are exported. Problems go to fail, and ConsoleDialogs turns report-module
 * warnings into a result of 1.
 */
#include "report_command.h"

#include <QDate>
#include <QFileInfo>
#include <climits>
#include <optional>

#include "admin_support.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "data/company_data.h"
#include "data/registry_data.h"
#include "data/row_set.h"
#include "data/schema_upgrade.h"
#include "report/exports.h"
#include "report/report_error.h"
#include "reports/filter_dates.h"
#include "reports/frm_datamodule_rapor.h"
#include "reports/report_catalog.h"

namespace admin {
namespace {

// printUsage prints this help text, then the current entry list of each menu.
const char* const kReportUsage =
    R"usage(Kullanım: zarvo-admin report KOD RAPOR [SEÇENEKLER] --pdf|--xlsx|--csv DOSYA

KOD kodlu firmanın veri tabanında rapor menülerindeki RAPOR girişini programdaki
sorgu ve şablonla çalıştırır ve hazırlanan raporu DOSYA'ya yazar. RAPOR, menüde
göründüğü metindir (boşluk içerdiği için tırnak içinde verin).

Seçenekler:
  --account CARİ_KODU   Seçili cari (grubu da cari grubu olarak kullanılır).
  --item KODU           Seçili stok kartı (grubu da stok grubu olarak kullanılır).
  --group AD            Ağaçta seçili grup: cari raporlarında cari grubu, stok
                        raporlarında stok grubu, adıyla.
  --from gg.aa.yyyy     Başlangıç tarihi.
  --to gg.aa.yyyy       Bitiş tarihi. Tarih soran raporlar ikisini de ister.
                        "Detaylı" raporlarda ikisi de isteğe bağlıdır ve hareket
                        tarihini sınırlar; başka koşul verilmez.
  --movement ID         Seçili cari hareket (Makbuz ve Dekont için gerekir).
  --pdf DOSYA | --xlsx DOSYA | --csv DOSYA
                        Çıktı dosyası ve biçimi.
  --dir KLASÖR          Kurulum klasörü (varsayılan geçerli klasör).

Cari ekstre penceresinin raporları --account ile verilen carinin bütün
hareketlerini tarih sırasıyla alır.

Örnek:
  zarvo-admin report DEMO "Cari Ekstre (Devirli)" --account 120.001 \
      --from 01.01.2024 --to 31.12.2024 --pdf ekstre.pdf

Çıkış durumu: yalnızca rapor yazıldığında 0.
)usage";

// The statement window's "Yazdır" entries ("Cari Ekstre" there is the accounts page's).
const QStringList kStatementEntries = {
    QStringLiteral("Cari Ekstre Detaylı"), QStringLiteral("Detaylı Çek / Senet Raporu"),
    QStringLiteral("Mutabakat"), QStringLiteral("Makbuz"), QStringLiteral("Dekont")};

// Messages of the report module go to the terminal; any error or warning fails the command.
class ConsoleDialogs : public core::Dialogs {
  public:
    // Installs itself as the core dialogs on construction and uninstalls on destruction, so it
    // serves exactly for its own lifetime. Copying is deleted, since a copy would install or
    // uninstall the same global slot a second time.
    explicit ConsoleDialogs(QTextStream& err) : m_err(err) { core::Dialogs::install(this); }
    ~ConsoleDialogs() override { core::Dialogs::install(nullptr); }
    ConsoleDialogs(const ConsoleDialogs&) = delete;
    ConsoleDialogs& operator=(const ConsoleDialogs&) = delete;

    // Each message goes to the error stream as "caption: text" and is flushed at once. An Error or
    // Warning icon marks the run as failed, which cmdReport checks after preparing.
    void message(const QString& caption, const QString& text, Icon icon) override {
        m_err << caption << QStringLiteral(": ") << text << '\n';
        m_err.flush();
        if (icon == Icon::Error || icon == Icon::Warning) m_failed = true;
    }
    // Nobody is there to answer.
    bool ask(const QString& caption, const QString& text, Icon icon) override {
        // Every question is printed like a message and answered false. A question with an error or
        // warning icon also fails the run.
        message(caption, text, icon);
        return false;
    }
    bool failed() const { return m_failed; }

  private:
    QTextStream& m_err;
    bool m_failed = false;
};

// Gives the hint shown after an entry in the help list: required dates for Dates, optional
// movement dates for Detailed, and nothing for None or any other value.
QString filterNote(const reports::ReportEntry& e) {
    switch (e.filter) {
        case reports::ReportEntry::Filter::Dates:
            return QStringLiteral("  [--from --to]");
        case reports::ReportEntry::Filter::Detailed:
            return QStringLiteral("  [--from --to: hareket tarihi, isteğe bağlı]");
        case reports::ReportEntry::Filter::None:
            break;
    }
    return {};
}

void printUsage(QTextStream& out) {
    out << QString::fromUtf8(kReportUsage) << '\n';
    // Prints one menu's heading, then each of its entries with its filter hint.
    auto list = [&out](const QString& heading, reports::ReportMenu menu) {
        out << heading << '\n';
        for (const reports::ReportEntry& e : reports::reportEntries(menu))
            out << QStringLiteral("  ") << e.text << filterNote(e) << '\n';
    };
    list(QStringLiteral("Cari hesaplar sayfasının raporları:"), reports::ReportMenu::Accounts);
    list(QStringLiteral("Stok kartları sayfasının raporları:"), reports::ReportMenu::Stock);
    out << QStringLiteral("Cari ekstre penceresinin raporları (--account gerekir):") << '\n';
    // Only Makbuz and Dekont get the --movement hint, matching the needsMovement check in
    // cmdReport.
    for (const QString& e : kStatementEntries) {
        out << QStringLiteral("  ") << e;
        if (e == QLatin1String("Makbuz") || e == QLatin1String("Dekont"))
            out << QStringLiteral("  [--movement]");
        out << '\n';
    }
}

// An empty text gives a null QDate, which cmdReport treats as "not given". Otherwise the text must
// match dd.MM.yyyy, with two digits each for day and month, and an impossible day such as 32 goes
// to fail.
QDate parseDate(const QString& option, const QString& text) {
    if (text.isEmpty()) return {};
    const QDate d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        fail(
            QStringLiteral("Geçersiz tarih: %1 %2 (gg.aa.yyyy biçiminde verin)").arg(option, text));
    return d;
}

// The single row the query finds for the value; refuses when there is none, and when there
// are several, naming their keys (the first column) so the user can tell them apart.
QList<fb::Value> findOne(fb::Transaction& tr, const QString& sql, const QString& value,
                         const QString& notFound, const QString& ambiguous,
                         const QString& keyName) {
    // The value is always bound to :P, so every SQL passed in must use that parameter name.
    fb::Statement q(tr, sql);
    q.set(QStringLiteral("P"), value);
    q.execute();
    QList<QList<fb::Value>> rows;
    // All rows and all their columns are read, so the ambiguity message can list every key found.
    while (q.next()) {
        QList<fb::Value> row;
        for (int i = 0; i < q.columnCount(); ++i) row << q.value(i);
        rows << row;
    }
    if (rows.isEmpty()) fail(notFound);
    // Several matches go to fail with the first column of each; for example, keys 4 and 9 with
    // keyName ID give "… (ID 4, 9)".
    if (rows.size() > 1) {
        QStringList keys;
        for (const auto& row : rows) keys << row[0].toString();
        fail(QStringLiteral("%1 (%2 %3)").arg(ambiguous, keyName, keys.join(QStringLiteral(", "))));
    }
    return rows[0];
}

// Fills the statement window's row sets as the window shows them: the account, and its
// movements in date order.
void prepareStatement(data::CompanyData& company, const fb::Value& accountId) {
    // The movements are closed before the account they depend on. The account is then detached
    // from any master and given its own ID query. The movements become its detail on ID, ordered
    // by date and then id, so same-day movements keep a stable order.
    data::RowSet& account = company.rowSet(QStringLiteral("Tbl_Cari_Hareket_Cari"));
    data::RowSet& movements = company.rowSet(QStringLiteral("Tbl_Cari_Hareket"));
    movements.close();
    account.close();
    account.setMaster(nullptr, {});
    account.setSql(QStringLiteral("select * from CARI_KART where ID = :ID"));
    account.setParam(QStringLiteral("ID"), accountId);
    account.open();
    movements.setIncremental(0);
    movements.setSql(QStringLiteral(
        "select cari_hareket.*, cari_kart.unvani from cari_hareket left outer join cari_kart "
        "on (cari_hareket.cari_kart_id = cari_kart.id) where cari_hareket.cari_kart_id = :ID "
        "order by cari_hareket.tarih, cari_hareket.id"));
    movements.setMaster(&account, QStringLiteral("ID"));
    movements.open();
}

enum class Format { Pdf, Xlsx, Csv };

}  // namespace

// True only when the first argument is "report"; an empty list is not a report command.
bool isReportCommand(const QStringList& args) {
    return !args.isEmpty() && args[0] == QLatin1String("report");
}

int cmdReport(const QStringList& raw, QTextStream& out, QTextStream& err) {
    // The ten listed options take a value and --help is a flag. The remaining words must be the
    // company code and the entry text.
    const Args a =
        Args::parse(raw,
                    {QStringLiteral("--dir"), QStringLiteral("--account"), QStringLiteral("--item"),
                     QStringLiteral("--group"), QStringLiteral("--from"), QStringLiteral("--to"),
                     QStringLiteral("--movement"), QStringLiteral("--pdf"),
                     QStringLiteral("--xlsx"), QStringLiteral("--csv")},
                    {QStringLiteral("--help")});
    if (a.has(QStringLiteral("--help"))) {
        printUsage(out);
        return 0;
    }
    if (a.words.size() != 2)
        fail(
            QStringLiteral("Kullanım: report KOD RAPOR [SEÇENEKLER] --pdf|--xlsx|--csv DOSYA "
                           "(raporlar için: zarvo-admin report --help)"));
    const QString code = a.words[0];
    const QString entryText = a.words[1];

    // Exactly one of --pdf, --xlsx and --csv may be given: a second non-empty one goes to fail,
    // and so does none at all after the loop. The path is made absolute against the current
    // directory at once.
    std::optional<std::pair<Format, QString>> output;
    for (const auto& [option, format] : {std::pair{QStringLiteral("--pdf"), Format::Pdf},
                                         std::pair{QStringLiteral("--xlsx"), Format::Xlsx},
                                         std::pair{QStringLiteral("--csv"), Format::Csv}}) {
        const QString file = a.value(option);
        if (file.isEmpty()) continue;
        if (output)
            fail(QStringLiteral("Yalnızca bir çıktı dosyası verin (--pdf, --xlsx, --csv)."));
        output.emplace(format, QFileInfo(file).absoluteFilePath());
    }
    if (!output) fail(QStringLiteral("Çıktı dosyasını --pdf, --xlsx veya --csv ile verin."));

    // The entry: the statement window's first, as its texts differ from the pages'; then the
    // accounts page's, then the stock page's.
    const bool statement = kStatementEntries.contains(entryText);
    const reports::ReportEntry* entry = nullptr;
    if (!statement) {
        entry = reports::findReportEntry(reports::ReportMenu::Accounts, entryText);
        if (!entry) entry = reports::findReportEntry(reports::ReportMenu::Stock, entryText);
        if (!entry)
            fail(QStringLiteral("Rapor bulunamadı: %1 (raporlar için: zarvo-admin report --help)")
                     .arg(entryText));
    }
    // Statement entries leave entry null, so stockEntry is false for them and --group then names
    // an account group.
    const bool stockEntry = entry && entry->menu == reports::ReportMenu::Stock;

    const QDate from = parseDate(QStringLiteral("--from"), a.value(QStringLiteral("--from")));
    const QDate to = parseDate(QStringLiteral("--to"), a.value(QStringLiteral("--to")));
    // Dates are required only for Dates entries; statement and Detailed entries pass this check
    // without them.
    if (entry && entry->filter == reports::ReportEntry::Filter::Dates &&
        (!from.isValid() || !to.isValid()))
        fail(QStringLiteral("Başlangıç ve bitiş tarihini giriniz."));
    const QString accountCode = a.value(QStringLiteral("--account"));
    if (statement && accountCode.isEmpty())
        fail(QStringLiteral("%1 için --account ile cari kodunu verin.").arg(entryText));
    const QString movementText = a.value(QStringLiteral("--movement"));
    // needsMovement depends on the text alone. The missing-movement check applies only to
    // statement entries, but a given --movement is parsed as a whole number for every entry.
    const bool needsMovement =
        entryText == QLatin1String("Makbuz") || entryText == QLatin1String("Dekont");
    if (statement && needsMovement && movementText.isEmpty())
        fail(QStringLiteral("%1 için --movement ile hareketin ID'sini verin.").arg(entryText));
    fb::Value movementId;
    if (!movementText.isEmpty()) {
        bool ok = false;
        const qlonglong id = movementText.toLongLong(&ok);
        if (!ok) fail(QStringLiteral("Geçersiz hareket ID'si: %1").arg(movementText));
        movementId = id;
    }

    const Installation inst = Installation::open(a);
    qint64 companyId = 0;
    QString dataYol;
    {
        // The registry connection and its read-only transaction live only inside this block. It
        // yields the company id and the name of its data folder.
        fb::Database registry = fb::Database::attach(inst.registry());
        fb::Transaction tr(registry, fb::TransactionOptions{.readOnly = true});
        const auto company = findCompany(tr, code);
        if (!company) fail(QStringLiteral("Firma bulunamadı: %1").arg(code));
        companyId = company->first;
        dataYol = company->second;
    }

    // The company database path is built from the installation's database folder and that name.
    const fb::ConnectParams params =
        inst.params(core::companyDatabasePath(inst.databaseFolder(), dataYol));
    {
        // The report statements are written for this program's tables.
        fb::Database db = fb::Database::attach(params);
        // A schema in either direction is refused: a newer one with the shared text, an older one
        // with a hint to run upgrade first.
        const data::SchemaCheck check = data::checkSchema(db, data::Schema::Company);
        if (check.isNewer()) fail(data::newerSchemaText(code, check));
        if (check.isOlder())
            fail(QStringLiteral("%1 firmasının veri tabanı programdan eski (şema sürümü %2, "
                                "program %3): önce zarvo-admin upgrade %1 ile yükseltin.")
                     .arg(code)
                     .arg(check.found)
                     .arg(check.current));
    }
    // From here on, report-module messages go to err; failures before this point do not pass
    // through these dialogs.
    ConsoleDialogs dialogs(err);
    data::CompanyData company;
    company.connectTo(params);
    // "Fr_Firma": the company's registry row, as after a login.
    data::RegistryData registry;
    registry.connectTo(inst.registry());
    {
        // The registry's company list is opened and positioned on the found id before setLoggedIn
        // is called.
        data::RowSet& companies = registry.Tbl_Firmalar();
        companies.open();
        companies.locate(QStringLiteral("ID"), companyId);
        registry.setLoggedIn(true);
    }

    reports::ReportInputs inputs;
    inputs.from = from;
    inputs.to = to;
    inputs.movementId = movementId;
    // Detailed entries also limit movement dates with the same from and to; other entries get them
    // only as the plain range.
    if (entry && entry->filter == reports::ReportEntry::Filter::Detailed) {
        inputs.detail.movementFrom = from;
        inputs.detail.movementTo = to;
    }
    fb::Transaction& tr = company.IBTransaction();
    // The account's group id fills both accountGroupId and accountTreeGroupId. A later --group on
    // a non-stock entry replaces only the tree group, so accountGroupId keeps the account's own
    // group.
    if (!accountCode.isEmpty()) {
        const auto row = findOne(
            tr, QStringLiteral("SELECT ID, CARI_GRUP_ID FROM CARI_KART WHERE CARI_KODU = :P"),
            accountCode, QStringLiteral("Cari bulunamadı: %1").arg(accountCode),
            QStringLiteral("Birden çok cari \"%1\" kodunu taşıyor; cari belirsiz").arg(accountCode),
            QStringLiteral("ID"));
        inputs.accountId = row[0];
        inputs.accountGroupId = row[1];
        inputs.accountTreeGroupId = row[1];
    }
    const QString itemCode = a.value(QStringLiteral("--item"));
    if (!itemCode.isEmpty()) {
        const auto row = findOne(
            tr, QStringLiteral("SELECT ID, STOK_GRUP_ID FROM STOK_KART WHERE KODU = :P"), itemCode,
            QStringLiteral("Stok kartı bulunamadı: %1").arg(itemCode),
            QStringLiteral("Birden çok stok kartı \"%1\" kodunu taşıyor; stok kartı belirsiz")
                .arg(itemCode),
            QStringLiteral("ID"));
        // Likewise --item sets itemGroupId, which a --group on a stock entry then replaces.
        inputs.itemId = row[0];
        inputs.itemGroupId = row[1];
    }
    const QString groupName = a.value(QStringLiteral("--group"));
    if (!groupName.isEmpty()) {
        // The group table follows the entry's menu. ORDER BY PR_ID lists duplicate keys in
        // ascending order in the ambiguity message.
        const QString table =
            stockEntry ? QStringLiteral("STOK_GRUP") : QStringLiteral("CARI_GRUP");
        const auto row = findOne(
            tr, QStringLiteral("SELECT PR_ID FROM %1 WHERE PR_NAME = :P ORDER BY PR_ID").arg(table),
            groupName,
            (stockEntry ? QStringLiteral("Stok grubu bulunamadı: %1")
                        : QStringLiteral("Cari grubu bulunamadı: %1"))
                .arg(groupName),
            (stockEntry
                 ? QStringLiteral("Birden çok stok grubu \"%1\" adını taşıyor; grup belirsiz")
                 : QStringLiteral("Birden çok cari grubu \"%1\" adını taşıyor; grup belirsiz"))
                .arg(groupName),
            QStringLiteral("PR_ID"));
        if (stockEntry)
            inputs.itemGroupId = row[0];
        else
            inputs.accountTreeGroupId = row[0];
    }

    reports::Frm_DataModule_Rapor rapor(company, &registry);
    // Nobody is there to stop a long report.
    rapor.setProgressDelay(INT_MAX);
    // The report variables "Baslangic_Tarihi" and "Bitis_Tarihi" read the dates as the filter
    // window would give them.
    reports::FilterWindowRegistration dates(QStringLiteral("Frm_Rapor_Filtre"), [from, to] {
        // The lambda holds copies of the parsed dates; dates that were not given pass through as
        // null.
        return std::pair{from, to};
    });
    // Close's destructor closes the report row sets whenever this scope is left, by return or by
    // exception. It is declared after rapor, so it runs before rapor is destroyed.
    struct Close {
        data::CompanyData& company;
        ~Close() { reports::closeReportRowSets(company); }
    } close{company};

    reports::ReportSetUp setUp;
    if (statement) {
        // Statement entries required --account, so findOne has filled inputs.accountId by now.
        prepareStatement(company, inputs.accountId);
        data::RowSet& account = company.rowSet(QStringLiteral("Tbl_Cari_Hareket_Cari"));
        data::RowSet& movements = company.rowSet(QStringLiteral("Tbl_Cari_Hareket"));
        // With --movement, the movements row set is positioned on that ID; an ID outside this
        // account's movements goes to fail.
        if (!movementId.isNull() && !movements.locate(QStringLiteral("ID"), movementId))
            fail(QStringLiteral("Hareket bulunamadı: %1 (%2 carisinin hareketleri arasında yok)")
                     .arg(movementText, accountCode));
        setUp = reports::setUpStatementReport(rapor, entryText, account, movements);
    } else {
        setUp = reports::setUpReport(company, rapor, *entry, inputs);
    }
    // A set-up message goes to fail. An empty template for Makbuz or Dekont gets its own text
    // about B and A movements. Any other empty template means nothing is printed for this choice.
    if (!setUp.message.isEmpty()) fail(setUp.message);
    if (setUp.templatePath.isEmpty() && statement && needsMovement)
        fail(QStringLiteral("%1 yalnızca borç (B) ya da alacak (A) hareketi için yazdırılır; %2 "
                            "hareketi ikisi de değil.")
                 .arg(entryText, movementText));
    if (setUp.templatePath.isEmpty())
        fail(QStringLiteral("%1 bu seçim için bir şey yazdırmıyor.").arg(entryText));
    if (!QFileInfo::exists(setUp.templatePath))
        fail(QStringLiteral("Rapor şablonu bulunamadı: %1").arg(setUp.templatePath));

    std::optional<report::PreparedReport> pages = rapor.prepare(setUp.templatePath);
    // A failed prepare, or any error or warning shown meanwhile, ends with 1 and no further
    // message.
    if (!pages || dialogs.failed()) return 1;
    try {
        // output is set by now, since the checks above refused a run without one.
        switch (output->first) {
            case Format::Pdf:
                pages->exportPdf(output->second);
                break;
            case Format::Xlsx:
                report::exportXlsx(*pages, output->second);
                break;
            case Format::Csv:
                report::exportCsv(*pages, output->second);
                break;
        }
    } catch (const report::ReportError& e) {
        // Export errors are passed to fail with their own message.
        fail(e.message());
    }
    // Success prints the absolute output path and the page count; apart from --help, this is the
    // only path that returns 0.
    out << QStringLiteral("Rapor yazıldı: %1 (%2 sayfa)\n")
               .arg(output->second)
               .arg(pages->pageCount());
    return 0;
}

}  // namespace admin
