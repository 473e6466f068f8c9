// zarvo-admin report, run as a process on a demo installation, without a display.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include "core/decimal.h"
#include "data/schema_upgrade.h"
#include "fb/statement.h"
#include "report/amount_in_words.h"
#include "sheet/workbook.h"
#include "support/fb_fixture.h"
#include "support/temp_dir.h"

namespace {

struct AdminRun {
    int status;
    QString out;
    QString err;
};

// Starts the tool built at ZARVO_ADMIN_EXE with the given arguments and the caller's environment
// plus an admin password, then waits for it and collects its exit code and its output, decoded as
// UTF-8. Every test in this file drives the tool only through this helper, so each run gets the
// same environment.
AdminRun admin(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The admin password goes in through the environment, not on the command line, so no argument
    // the tests build has to carry it.
    env.insert(QStringLiteral("ZARVO_ADMIN_PASSWORD"), QStringLiteral("Ç0k-gizli"));
    // The tool must do without a display and without being told which platform to use.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    // The edited copy is handed to the process before start; changing env afterwards would not
    // reach the child.
    p.setProcessEnvironment(env);
    // With standard input on the null device, any prompt the tool makes reads end of input at once
    // instead of blocking the run until the timeout.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(ZARVO_ADMIN_EXE), args);
    // The wait is bounded at 120 s, long enough for init --demo to build a whole installation, so
    // a hung tool cannot stall the suite.
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Gets a PDF's text by running the pdftotext utility with "-" as the output, which sends the text
// to standard output. If the utility cannot start or the file is missing, the result is empty and
// the content checks fail rather than crash.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test gets a fresh demo installation in its own temporary folder, made by the tool itself
// with init --demo, and the path of the demo company's database file.
class ReportCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // m_dir is the installation root, and every report call passes it with --dir.
        m_dir = m_tmp.file(QStringLiteral("kurulum"));
        const AdminRun init = admin({QStringLiteral("init"), m_dir, QStringLiteral("--demo")});
        ASSERT_EQ(init.status, 0) << init.err.toStdString();
        // The registry database FIRMA.FDB names the company's data file in FIRMA_TANIM.DATA_YOL.
        // The company path is built as the Veri folder, that name and .FDB; for a DATA_YOL of X it
        // becomes m_dir/Veri/X.FDB.
        fb::Database registry =
            fb::Database::attach(testsupport::embedded(m_dir + QStringLiteral("/Veri/FIRMA.FDB")));
        // The registry connection and its transaction end with SetUp's scope, before any test runs
        // the tool on the same embedded files.
        fb::Transaction tr(registry);
        m_db = m_dir + QStringLiteral("/Veri/") +
               fb::Statement::scalar(tr, QStringLiteral("SELECT DATA_YOL FROM FIRMA_TANIM"))
                   .toString() +
               QStringLiteral(".FDB");
    }

    // Builds "report DEMO <entry> <options> --dir <installation>", with DEMO as the company code
    // and --dir always placed after the entry's own options.
    AdminRun report(const QString& entry, const QStringList& options) {
        return admin(QStringList{QStringLiteral("report"), QStringLiteral("DEMO"), entry} +
                     options + QStringList{QStringLiteral("--dir"), m_dir});
    }
    // Output paths sit in the test's temporary folder, so a check that a file does not exist
    // starts from an empty place in each test.
    QString out(const QString& name) { return m_tmp.file(name); }

    // Runs a statement on the demo company and commits it.
    void run(const QString& sql) {
        // Each helper opens its own embedded connection and drops it on return, so nothing stays
        // attached when the tool next opens the file.
        fb::Database db = fb::Database::attach(testsupport::embedded(m_db));
        fb::Transaction tr(db);
        fb::Statement::run(tr, sql);
        tr.commit();
    }
    // It only reads, so the transaction is dropped without a commit.
    fb::Value scalar(const QString& sql) {
        fb::Database db = fb::Database::attach(testsupport::embedded(m_db));
        fb::Transaction tr(db);
        return fb::Statement::scalar(tr, sql);
    }

    testsupport::TempDir m_tmp;
    QString m_dir;
    QString m_db;
};

// A range wide enough to take in every demo movement, for the entries that need both dates. Dates
// are written as day.month.year.
const QStringList kAllDates{QStringLiteral("--from"), QStringLiteral("01.01.2000"),
                            QStringLiteral("--to"), QStringLiteral("31.12.2099")};

// The report help must list entries from every menu, the --movement option the receipt uses and
// the wording of the detailed listing. The general help must show the report usage line.
TEST(ReportCommandHelp, ListsTheEntriesOfEveryMenu) {
    const AdminRun help = admin({QStringLiteral("report"), QStringLiteral("--help")});
    ASSERT_EQ(help.status, 0) << help.err.toStdString();
    for (const char* entry :
         {"Cari Ekstre (Devirli)", "Cari Kart Listesi (Tümü)", "Detaylı Cari Hareket Dökümü (Grup)",
          "Stok Ekstre", "Cari Bazlı Stok Hareket Dökümü", "Cari Ekstre Detaylı", "Makbuz",
          "Dekont"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(entry))) << entry;
    EXPECT_TRUE(help.out.contains(QStringLiteral("--movement"))) << help.out.toStdString();
    // The detailed listing's terminal form is told.
    EXPECT_TRUE(help.out.contains(QStringLiteral("hareket tarihi"))) << help.out.toStdString();

    // Only the output of the top-level help is checked, not its status.
    const AdminRun general = admin({QStringLiteral("--help")});
    EXPECT_TRUE(general.out.contains(QStringLiteral("report KOD RAPOR")))
        << general.out.toStdString();
}

// Every lookup that finds nothing, or more than one, stops the command with its own message,
// and no file is written.
TEST_F(ReportCommand, RefusesWhatItCannotFind) {
    // A second group with the name Toptan, under PR_ID 99. The lowercase lookup for toptan below
    // then matches both this group and the demo's group with PR_ID 3, and must refuse the name as
    // ambiguous, listing both IDs.
    run(QStringLiteral(
        "INSERT INTO CARI_GRUP (PR_ID, PR_PARENT, PR_NAME) VALUES (99, -1, 'Toptan')"));
    // A stock card in stock group 2 that has no movements. The stock statement for it gets past
    // the card lookup and reaches its own refusal for a card without movements.
    run(
        QStringLiteral("INSERT INTO STOK_KART (ID, KODU, ADI, STOK_GRUP_ID) VALUES "
                       "(GEN_ID(GEN_STOK_KART_ID, 1), 'BOS-1', 'Hareketsiz Kart', 2)"));
    // A movement that is neither debit nor credit has no receipt.
    const QList<fb::Value> neither = [&] {
        fb::Database db = fb::Database::attach(testsupport::embedded(m_db));
        fb::Transaction tr(db);
        fb::Statement q(
            tr, QStringLiteral("SELECT FIRST 1 H.ID, K.CARI_KODU FROM CARI_HAREKET H JOIN "
                               "CARI_KART K ON K.ID = H.CARI_KART_ID WHERE H.BORC_ALACAK = '-'"));
        q.execute();
        return q.next() ? QList<fb::Value>{q.value(0), q.value(1)} : QList<fb::Value>{};
    }();
    // The demo data must hold such a movement; otherwise the receipt case below would index an
    // empty list.
    ASSERT_EQ(neither.size(), 2);
    // All failing cases share one output path, so the single existence check after each case shows
    // that none of them wrote a file.
    const QString pdf = out(QStringLiteral("rapor.pdf"));
    const QStringList toPdf{QStringLiteral("--pdf"), pdf};
    struct Case {
        QString entry;
        QStringList options;
        QString message;
    };
    // Each case gives an entry, its options and a fragment of the expected stderr message. --from
    // without --to tests the rule that both dates are required, 30.02.2026 is a date that does not
    // exist, and the case with empty options names no output format at all.
    const QList<Case> cases = {
        {QStringLiteral("Cari Ekstre (Devirli)"),
         QStringList{QStringLiteral("--account"), QStringLiteral("999.999")} + kAllDates + toPdf,
         QStringLiteral("Cari bulunamadı: 999.999")},
        {QStringLiteral("Stok Ekstre"),
         QStringList{QStringLiteral("--item"), QStringLiteral("YOK-1")} + toPdf,
         QStringLiteral("Stok kartı bulunamadı: YOK-1")},
        {QStringLiteral("Cari Kart Listesi (Grup)"),
         QStringList{QStringLiteral("--group"), QStringLiteral("Uzaylılar")} + toPdf,
         QStringLiteral("Cari grubu bulunamadı: Uzaylılar")},
        // A stock entry looks the name up among the stock groups only.
        {QStringLiteral("Stok Kart Listesi (Grup)"),
         QStringList{QStringLiteral("--group"), QStringLiteral("Perakende")} + toPdf,
         QStringLiteral("Stok grubu bulunamadı: Perakende")},
        {QStringLiteral("Cari Kart Listesi (Grup)"),
         QStringList{QStringLiteral("--group"), QStringLiteral("toptan")} + toPdf,
         QStringLiteral(
             "Birden çok cari grubu \"toptan\" adını taşıyor; grup belirsiz (PR_ID 3, 99)")},
        {QStringLiteral("Cari Ekstre (Devirli)"),
         QStringList{QStringLiteral("--account"), QStringLiteral("120.001"),
                     QStringLiteral("--from"), QStringLiteral("01.01.2026")} +
             toPdf,
         QStringLiteral("Başlangıç ve bitiş tarihini giriniz.")},
        {QStringLiteral("Bakiye Listesi (Tümü)"),
         QStringList{QStringLiteral("--from"), QStringLiteral("30.02.2026"), QStringLiteral("--to"),
                     QStringLiteral("31.12.2026")} +
             toPdf,
         QStringLiteral("Geçersiz tarih: --from 30.02.2026")},
        {QStringLiteral("Uçan Halı Raporu"), toPdf,
         QStringLiteral("Rapor bulunamadı: Uçan Halı Raporu")},
        {QStringLiteral("Mutabakat"), toPdf,
         QStringLiteral("Mutabakat için --account ile cari kodunu verin.")},
        {QStringLiteral("Makbuz"),
         QStringList{QStringLiteral("--account"), QStringLiteral("120.001"),
                     QStringLiteral("--movement"), QStringLiteral("999999")} +
             toPdf,
         QStringLiteral("Hareket bulunamadı: 999999")},
        {QStringLiteral("Cari Kart Listesi (Tümü)"),
         {},
         QStringLiteral("--pdf, --xlsx veya --csv")},
        {QStringLiteral("Makbuz"),
         QStringList{QStringLiteral("--account"), neither[1].toString(),
                     QStringLiteral("--movement"), neither[0].toString()} +
             toPdf,
         QStringLiteral("Makbuz yalnızca borç (B) ya da alacak (A) hareketi için yazdırılır")},
        // The entry's own refusal.
        {QStringLiteral("Stok Ekstre"),
         QStringList{QStringLiteral("--item"), QStringLiteral("BOS-1")} + toPdf,
         QStringLiteral("Stok Hareketi Bulunamadı.")},
    };
    // For each case the exit status must be non-zero, the message must be on stderr and the shared
    // PDF must still be absent. Since no case may write it, a file left by an earlier case would
    // also be caught.
    for (const Case& c : cases) {
        const AdminRun r = report(c.entry, c.options);
        EXPECT_NE(r.status, 0) << c.entry.toStdString();
        EXPECT_TRUE(r.err.contains(c.message))
            << c.message.toStdString() << " / " << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << c.entry.toStdString();
    }

    // A database of a newer program is not read.
    {
        // Records a schema version one above what this build knows for a company database. The
        // connection closes at the end of the block, before the tool runs.
        fb::Database db = fb::Database::attach(testsupport::embedded(m_db));
        data::recordSchemaVersion(db, data::currentSchemaVersion(data::Schema::Company) + 1);
    }
    const AdminRun newer = report(QStringLiteral("Cari Kart Listesi (Tümü)"), toPdf);
    EXPECT_NE(newer.status, 0);
    EXPECT_TRUE(newer.err.contains(QStringLiteral("bu programdan daha yeni")))
        << newer.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

// A template that is missing, or that the engine cannot read, fails the command with a word on
// stderr instead of writing an empty report.
TEST_F(ReportCommand, FailsOnAMissingOrBrokenTemplate) {
    const QString pdf = out(QStringLiteral("rapor.pdf"));
    // Moving the accounts template folder away leaves every accounts entry without its template.
    // The message must name the folder it looked in, with a trailing slash.
    ASSERT_TRUE(QDir().rename(m_dir + QStringLiteral("/Rapor/Cari"),
                              m_dir + QStringLiteral("/Rapor/Cari_eski")));
    // The same installation is used for both halves, so r is reused and the PDF path must still be
    // absent after each.
    AdminRun r = report(QStringLiteral("Cari Kart Listesi (Tümü)"), {QStringLiteral("--pdf"), pdf});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Rapor şablonu bulunamadı: ") + m_dir +
                               QStringLiteral("/Rapor/Cari/")))
        << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));

    // Overwrites every .fr3 file in the stock template folder with an XML text that breaks off.
    // The templates then exist but cannot be read, and the stock list must name its template,
    // Stok_Listesi, as unreadable.
    QDirIterator templates(m_dir + QStringLiteral("/Rapor/Stok"), {QStringLiteral("*.fr3")},
                           QDir::Files);
    while (templates.hasNext()) {
        QFile f(templates.next());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<?xml version=\"1.0\"?><bozuk");
    }
    r = report(QStringLiteral("Stok Kart Listesi (Tümü)"), {QStringLiteral("--pdf"), pdf});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("\"Stok_Listesi\" rapor şablonu okunamadı")))
        << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

// Entries of the accounts page, the stock page and the statement window, in each format.
TEST_F(ReportCommand, WritesReportsOfEveryMenuInEveryFormat) {
    // The accounts statement goes to PDF, and the tool must confirm the path it wrote on standard
    // output.
    const QString statement = out(QStringLiteral("ekstre.pdf"));
    AdminRun r = report(QStringLiteral("Cari Ekstre (Devirli)"),
                        QStringList{QStringLiteral("--account"), QStringLiteral("120.001")} +
                            kAllDates + QStringList{QStringLiteral("--pdf"), statement});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Rapor yazıldı: ") + statement))
        << r.out.toStdString();
    const QString statementText = pdfText(statement);
    EXPECT_TRUE(statementText.contains(QStringLiteral("Yılmaz Gıda")))
        << statementText.toStdString();
    // The heading's date range, as the filter window would give it.
    EXPECT_TRUE(statementText.contains(QStringLiteral("01.01.2000 - 31.12.2099")))
        << statementText.toStdString();

    const QString items = out(QStringLiteral("stok.pdf"));
    // The stock list of every card must include a known demo item.
    r = report(QStringLiteral("Stok Kart Listesi (Tümü)"), {QStringLiteral("--pdf"), items});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(pdfText(items).contains(QStringLiteral("Pirinç Baldo")))
        << pdfText(items).toStdString();

    // A group by its name: its items, and no other group's.
    const QString otherItem =
        scalar(QStringLiteral("SELECT FIRST 1 ADI FROM STOK_KART WHERE STOK_GRUP_ID = 5"))
            .toString();
    ASSERT_FALSE(otherItem.isEmpty());
    const QString csv = out(QStringLiteral("stok.csv"));
    r = report(
        QStringLiteral("Stok Kart Listesi (Grup)"),
        {QStringLiteral("--group"), QStringLiteral("Kuru Gıda"), QStringLiteral("--csv"), csv});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QFile csvFile(csv);
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly));
    const QByteArray csvBytes = csvFile.readAll();
    // The CSV must begin with the UTF-8 byte order mark, the bytes EF BB BF.
    EXPECT_TRUE(csvBytes.startsWith("\xEF\xBB\xBF"));
    const QString csvText = QString::fromUtf8(csvBytes);
    EXPECT_TRUE(csvText.contains(QStringLiteral("Pirinç Baldo"))) << csvText.toStdString();
    EXPECT_FALSE(csvText.contains(otherItem)) << csvText.toStdString();

    const QString xlsx = out(QStringLiteral("cariler.xlsx"));
    r = report(QStringLiteral("Cari Kart Listesi (Tümü)"), {QStringLiteral("--xlsx"), xlsx});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Scans the cells of the written workbook, with rows and columns counted from 1, and stops at
    // the first cell that contains the account name.
    const sheet::Workbook book = sheet::Workbook::open(xlsx);
    bool found = false;
    for (int row = 1; row <= book.rowCount() && !found; ++row)
        for (int col = 1; col <= book.columnCount() && !found; ++col)
            found = book.cellText(row, col).contains(QStringLiteral("Kaya Ticaret"));
    EXPECT_TRUE(found);

    // A receipt stands on the movement given: its amount in words is the movement's, and the
    // movement is not the account's first.
    qint64 movement = 0;
    QString inWords;
    {
        // Closed before the tool opens the embedded database.
        fb::Database db = fb::Database::attach(testsupport::embedded(m_db));
        fb::Transaction tr(db);
        // Credit ('A') movements of account 120.001, newest first by date and then by ID. The
        // first row taken is therefore the latest, not simply the first movement the account has.
        fb::Statement q(
            tr, QStringLiteral("SELECT H.ID, H.TUTAR FROM CARI_HAREKET H JOIN CARI_KART K ON "
                               "K.ID = H.CARI_KART_ID WHERE K.CARI_KODU = '120.001' AND "
                               "H.BORC_ALACAK = 'A' ORDER BY H.TARIH DESC, H.ID DESC"));
        q.execute();
        ASSERT_TRUE(q.next());
        movement = q.value(0).toLongLong();
        // The expected wording is made with report::amountInWords from the movement's own amount,
        // trimmed so that surrounding spaces do not affect the search in the PDF text.
        inWords = report::amountInWords(q.value(1).value<core::Decimal>()).trimmed();
    }
    // An empty wording would match any text, so it is ruled out before the receipt is checked.
    ASSERT_FALSE(inWords.isEmpty());
    const QString receipt = out(QStringLiteral("makbuz.pdf"));
    r = report(QStringLiteral("Makbuz"), {QStringLiteral("--account"), QStringLiteral("120.001"),
                                          QStringLiteral("--movement"), QString::number(movement),
                                          QStringLiteral("--pdf"), receipt});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString receiptText = pdfText(receipt);
    EXPECT_TRUE(receiptText.contains(QStringLiteral("Yılmaz Gıda"))) << receiptText.toStdString();
    EXPECT_TRUE(receiptText.contains(inWords)) << inWords.toStdString() << '\n'
                                               << receiptText.toStdString();
}

}  // namespace
