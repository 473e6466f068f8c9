// The account reports of the accounts page and the statement window, and the date filter
// window: what the report row sets hold for each entry, and what the shipped templates print
// from them.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/decimal.h"
#include "core/number_format.h"
#include "core/paths.h"
#include "data/registry_data.h"
#include "data/report_templates.h"
#include "fb/statement.h"
#include "report_fixture.h"
#include "reports/filter_dates.h"
#include "reports/frm_datamodule_rapor.h"
#include "reports/frm_rapor_filtre.h"
#include "reports/frm_rapor_onizleme.h"
#include "reports/report_catalog.h"
#include "support/temp_installation.h"
#include "ui/date_edit.h"
#include "ui/property_list.h"
#include "support/when_modal.h"

// Readable failures for texts and lists of texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// PrintTo sits in Qt's namespace so that googletest finds it by argument-dependent lookup when it
// prints a failing QString or QStringList.
QT_END_NAMESPACE

namespace {

using core::Decimal;
using reports::Frm_DataModule_Rapor;
using reports::ReportEntry;
using reports::ReportInputs;
using reports::ReportMenu;
using reports::ReportSetUp;

// The company added to the registry, whose title every account template prints in its heading.
const QString kCompany = QStringLiteral("Zarvo Deneme Gıda Ltd. Şti.");

Decimal D(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

// A decimal as text without the trailing zeros of its column's scale.
QString plain(const Decimal& d) {
    // Trailing zeros are stripped only after a decimal point, so "100" stays "100". "30.00"
    // becomes "30" once the bare point goes, and "10.50" becomes "10.5".
    QString t = d.toString();
    if (t.contains(u'.')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    return t;
}

QString money(const char* text) {
    // Formats an amount as the templates display money, trimmed so it can be searched for inside
    // pdfText's collapsed text.
    return core::moneyFormat().display(D(text)).trimmed();
}

QString pdfText(const report::PreparedReport& pages, const QString& pdf) {
    // Exports the pages to a PDF and reads its text with pdftotext, waiting up to 60 s. On failure
    // it returns a marker that no expectation looks for, so the checks that follow fail.
    // simplified() collapses the layout's runs of spaces to one, so expected texts use single
    // spaces.
    pages.exportPdf(pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// A company under an installation that holds the shipped templates in its Rapor folder and
// a registry whose company row heads the reports.
class AccountReportsTest : public reportstest::ReportFixture {
  protected:
    // The shipped templates are installed before the company and registry are added. The data
    // module comes last because it takes the registry's address.
    void SetUp() override {
        ReportFixture::SetUp();
        m_installation = std::make_unique<testsupport::TempInstallation>();
        ASSERT_FALSE(data::installReportTemplates(m_installation->dir()).isEmpty());
        m_installation->addCompany(kCompany, QStringLiteral("A"));
        m_registry.connectTo(m_installation->params(m_installation->registryPath()));
        m_module = std::make_unique<Frm_DataModule_Rapor>(m_data, &m_registry);
    }
    // Steps run in reverse of SetUp: the report row sets are closed before the module that uses
    // them goes, and the registry is disconnected before its installation folder is removed.
    void TearDown() override {
        reports::closeReportRowSets(m_data);
        m_module.reset();
        m_registry.disconnect();
        m_installation.reset();
        ReportFixture::TearDown();
    }

    // gen_id advances the named generator by one and returns the new value, which becomes the
    // inserted row's ID.
    qint64 nextId(const char* generator) {
        return fb::Statement::scalar(m_data.IBTransaction(),
                                     QStringLiteral("select gen_id(%1, 1) from rdb$database")
                                         .arg(QLatin1String(generator)))
            .toLongLong();
    }
    qint64 group(const QString& name) {
        const qint64 id = nextId("GEN_CARI_GRUP_ID");
        // commitRetaining makes the row visible to the report statements while the transaction
        // stays open for the next insert.
        fb::Statement::run(m_data.IBTransaction(),
                           QStringLiteral("insert into CARI_GRUP (PR_ID, PR_NAME) values (:I, :N)"),
                           {{QStringLiteral("I"), id}, {QStringLiteral("N"), name}});
        m_data.IBTransaction().commitRetaining();
        return id;
    }
    // Each account gets the code "C<id>" and a fixed address and city. An empty groupId stores a
    // null group.
    qint64 account(const QString& title, const QVariant& groupId = {}) {
        const qint64 id = nextId("GEN_CARI_KART_ID");
        fb::Statement::run(
            m_data.IBTransaction(),
            QStringLiteral("insert into CARI_KART (ID, CARI_KODU, UNVANI, CARI_GRUP_ID, ADRES_1, "
                           "IL) values (:I, :K, :U, :G, 'Atatürk Cad. 5', 'İzmir')"),
            {{QStringLiteral("I"), id},
             {QStringLiteral("K"), QStringLiteral("C%1").arg(id)},
             {QStringLiteral("U"), title},
             {QStringLiteral("G"), groupId}});
        m_data.IBTransaction().commitRetaining();
        return id;
    }
    // direction is written to BORC_ALACAK as given: "B", "A", or values such as "-" that are
    // neither. amount is parsed as a Decimal.
    qint64 move(qint64 accountId, const QDate& date, const char* direction, const char* amount,
                const QString& text = {}, const QString& type = QStringLiteral("FATURA")) {
        const qint64 id = nextId("GEN_CARI_HAREKET_ID");
        fb::Statement::run(
            m_data.IBTransaction(),
            QStringLiteral("insert into CARI_HAREKET (ID, CARI_KART_ID, TARIH, ACIKLAMA, "
                           "EVRAK_TIPI, BORC_ALACAK, TUTAR) values (:I, :C, :T, :A, :E, :B, :U)"),
            {{QStringLiteral("I"), id},
             {QStringLiteral("C"), accountId},
             {QStringLiteral("T"), date},
             {QStringLiteral("A"), text},
             {QStringLiteral("E"), type},
             {QStringLiteral("B"), QString::fromLatin1(direction)},
             {QStringLiteral("U"), QVariant::fromValue(D(amount))}});
        m_data.IBTransaction().commitRetaining();
        return id;
    }

    // What the accounts page hands over with this account selected and this group focused in
    // its tree.
    ReportInputs inputs(qint64 accountId, const QVariant& treeGroup = {}, QDate from = {},
                        QDate to = {}) {
        ReportInputs in;
        in.accountId = accountId;
        // The group is read back from CARI_KART as the page would read it, while treeGroup stands
        // for the group focused in the tree, which may be a different one.
        in.accountGroupId = fb::Statement::scalar(
            m_data.IBTransaction(),
            QStringLiteral("select CARI_GRUP_ID from CARI_KART where ID = :I"),
            {{QStringLiteral("I"), accountId}});
        in.accountTreeGroupId = treeGroup;
        in.from = from;
        in.to = to;
        return in;
    }

    ReportSetUp setUp(const QString& entryText, const ReportInputs& in) {
        // A text that names no entry records a failure and returns an empty ReportSetUp, whose
        // templatePath is empty.
        const ReportEntry* entry = reports::findReportEntry(ReportMenu::Accounts, entryText);
        if (!entry) {
            ADD_FAILURE() << "no entry " << entryText.toStdString();
            return {};
        }
        return reports::setUpAccountReport(m_data, *m_module, *entry, in);
    }

    static QStringList column(data::RowSet& rows, const QString& name) {
        QStringList out;
        // Reads the named field of every row as text, in the row set's order.
        for (int r = 0; r < rows.rowCount(); ++r) out << rows.value(r, name).toString();
        return out;
    }
    static Decimal amount(data::RowSet& rows, int row, const char* name) {
        return rows.value(row, QLatin1String(name)).value<Decimal>();
    }

    // Prepares the template as the preview would and reads back what the PDF shows; empty
    // when it could not be prepared (the message is in m_dialogs).
    QString render(const QString& templatePath, const QString& name = QStringLiteral("r")) {
        // prepare gives no pages when the template cannot be prepared; an empty result then makes
        // the text checks fail rather than crash.
        auto pages = m_module->prepare(templatePath);
        if (!pages) return {};
        return pdfText(*pages, m_dir.file(name + QStringLiteral(".pdf")));
    }

    // Kept behind a pointer so TearDown can remove the installation before the base fixture tears
    // down.
    std::unique_ptr<testsupport::TempInstallation> m_installation;
    data::RegistryData m_registry;
    std::unique_ptr<Frm_DataModule_Rapor> m_module;
};

// The page's menu: the entries in order, the separators between their groups, then the
// designer's entry.
TEST_F(AccountReportsTest, RaporlarMenuListsTheEntriesInTheirGroups) {
    QMenu menu;
    // Fills the menu for the Accounts page with an inputs callback that returns empty inputs; no
    // entry is run here.
    reports::fillReportMenu(
        &menu, m_data, ReportMenu::Accounts, 1, [] { return ReportInputs{}; }, nullptr);
    QStringList shown;
    // Separators are written as "|", so the whole menu can be compared as one joined string.
    for (const QAction* a : menu.actions())
        shown << (a->isSeparator() ? QStringLiteral("|") : a->text());
    EXPECT_EQ(shown.join(u';'),
              QStringLiteral(
                  "Cari Ekstre;Cari Ekstre (Devirli);Cari Ekstre (Aylık);|;Mutabakat (Devirli);|;"
                  "Cari Kart Listesi (Grup);Cari Kart Listesi (Tümü);|;Bakiye Listesi (Grup);"
                  "Bakiye Listesi (Tümü);|;Bakiye Listesi Borçlular (Grup);Bakiye Listesi "
                  "Alacaklılar (Grup);Bakiye Listesi Borçlular (Tümü);Bakiye Listesi Alacaklılar "
                  "(Tümü);|;Cari Etiket (Grup);Cari Etiket (Tümü);Zarf;Kargo;|;Cari Hareket Dökümü "
                  "(Grup);Cari Hareket Dökümü (Tümü);|;Detaylı Cari Hareket Dökümü (Grup);Detaylı "
                  "Cari Hareket Dökümü (Tümü);|;Cari Hareket İcmal (Grup);Cari Hareket İcmal "
                  "(Tümü);|;Cari Hareket Aylık İcmal (Grup);Cari Hareket Aylık İcmal (Tümü);|;"
                  "Çıktı Tasarla"));
    // The filter windows' kinds, in menu order.
    QList<int> dates, detailed;
    // Collects each entry's kind by the filter window it opens, in the order accountReportEntries
    // returns them.
    for (const ReportEntry& e : reports::accountReportEntries()) {
        if (e.filter == ReportEntry::Filter::Dates) dates << e.kind;
        if (e.filter == ReportEntry::Filter::Detailed) detailed << e.kind;
    }
    EXPECT_EQ(dates, (QList<int>{1, 2, 3, 6, 7, 8, 9, 10, 11, 16, 17, 20, 21, 22, 23}));
    EXPECT_EQ(detailed, (QList<int>{18, 19}));
}

TEST_F(AccountReportsTest, CariEkstreRefusesAnAccountWithoutMovementsAndListsTheOthersByDate) {
    const qint64 empty = account(QStringLiteral("Hareketsiz Hesap"));
    const qint64 busy = account(QStringLiteral("Şükrü Öğütçü"));
    move(busy, QDate(2026, 3, 5), "A", "40", QStringLiteral("ikinci"));
    move(busy, QDate(2026, 1, 5), "B", "100", QStringLiteral("birinci"));
    move(account(QStringLiteral("Başka")), QDate(2026, 1, 1), "B", "1",
         QStringLiteral("başkasının"));

    // An account with no movements gets no template, only a warning message and caption.
    const ReportSetUp refused = setUp(QStringLiteral("Cari Ekstre"), inputs(empty));
    EXPECT_TRUE(refused.templatePath.isEmpty());
    EXPECT_EQ(refused.message, QStringLiteral("Cari Hareket Bulunamadı."));
    EXPECT_EQ(refused.caption, QStringLiteral("Uyarı"));
    EXPECT_TRUE(refused.warning);
    // Printed from the menu: the message, and no preview (a preview would block here).
    reports::printReport(
        m_data, *m_module,
        *reports::findReportEntry(ReportMenu::Accounts, QStringLiteral("Cari Ekstre")),
        inputs(empty), nullptr);
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].text, QStringLiteral("Cari Hareket Bulunamadı."));
    EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Warning);
    EXPECT_FALSE(rs("Tbl_Rapor_Alt").isOpen()) << "the report row sets are closed again";
    m_dialogs.clear();

    const ReportSetUp ok = setUp(QStringLiteral("Cari Ekstre"), inputs(busy));
    // The template comes from the Cari subfolder of the program's report folder.
    EXPECT_EQ(ok.templatePath,
              core::ProgramFolder::reportFolder(QStringLiteral("Cari")) + "/Cari_Ekstre.fr3");
    EXPECT_TRUE(ok.message.isEmpty());
    // The movement dated January comes first even though it was inserted after the March one, so
    // the lower rows are ordered by date.
    EXPECT_EQ(column(rs("Tbl_Rapor_Alt"), QStringLiteral("ACIKLAMA")),
              (QStringList{"birinci", "ikinci"}));
    // This entry binds nothing under Fr_Rapor.
    EXPECT_EQ(m_module->boundRowSet(QStringLiteral("Fr_Rapor")), nullptr);
    const QString text = render(ok.templatePath);
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Şükrü Öğütçü"))) << text.toStdString();
    EXPECT_TRUE(text.contains(kCompany)) << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("birinci")), text.indexOf(QStringLiteral("ikinci")));
    EXPECT_FALSE(text.contains(QStringLiteral("başkasının")));
}

// Kinds 1 to 3: the balance brought forward holds what lies before the start date, the range
// holds both of its ends.
TEST_F(AccountReportsTest, CarriedForwardStatementsSplitAtTheStartDate) {
    // Worked split for 1–28 February. The 10 January debit of 100 is brought forward, with credit
    // 0. In range are the 1 February credit of 30 and the 28 February debit of 50, both ends
    // included. The grand total is debit 150, credit 30 and balance 120. The 1 March movement and
    // account y are left out.
    const qint64 x = account(QStringLiteral("Ayşe Çınar"));
    const qint64 y = account(QStringLiteral("Başka Hesap"));
    move(x, QDate(2026, 1, 10), "B", "100", QStringLiteral("ocak"));
    move(x, QDate(2026, 2, 1), "A", "30", QStringLiteral("şubat başı"));
    move(x, QDate(2026, 2, 28), "B", "50", QStringLiteral("şubat sonu"));
    move(x, QDate(2026, 3, 1), "B", "7", QStringLiteral("mart"));
    move(y, QDate(2026, 1, 5), "B", "999", QStringLiteral("başkasının"));
    data::RowSet& rapor = rs("Tbl_Rapor");
    data::RowSet& alt = rs("Tbl_Rapor_Alt");

    // The report's dates come from the open filter window.
    QDate from(2026, 2, 1), to(2026, 2, 28);
    // The report variables take their dates from this registration. The lambda captures from and
    // to by reference, so later reassignments change what the next setUp sees.
    reports::FilterWindowRegistration window(QStringLiteral("Frm_Rapor_Filtre"), [&] {
        return std::pair{from, to};
    });

    ReportSetUp run = setUp(QStringLiteral("Cari Ekstre (Devirli)"), inputs(x, {}, from, to));
    ASSERT_EQ(rapor.rowCount(), 1);
    EXPECT_EQ(amount(rapor, 0, "BORCTOPLAM"), D("100"));
    EXPECT_EQ(amount(rapor, 0, "ALACAKTOPLAM"), D("0"));
    EXPECT_EQ(column(alt, QStringLiteral("ACIKLAMA")), (QStringList{"şubat başı", "şubat sonu"}));
    EXPECT_EQ(column(alt, QStringLiteral("AY_DEGER")), (QStringList{"2", "2"}));
    QString text = render(run.templatePath);
    EXPECT_TRUE(
        text.contains(QStringLiteral("Önceki Dönemden Devir %1 %2").arg(money("100"), money("0"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(
        QStringLiteral("Genel Toplam %1 %2 %3").arg(money("150"), money("30"), money("120"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("01.02.2026"))) << text.toStdString();

    // A start after every movement: everything is brought forward, nothing listed.
    from = QDate(2026, 4, 1);
    to = QDate(2026, 4, 30);
    run = setUp(QStringLiteral("Cari Ekstre (Devirli)"), inputs(x, {}, from, to));
    EXPECT_EQ(amount(rapor, 0, "BORCTOPLAM"), D("157"));
    EXPECT_EQ(amount(rapor, 0, "ALACAKTOPLAM"), D("30"));
    EXPECT_EQ(alt.rowCount(), 0);
    text = render(run.templatePath);
    EXPECT_TRUE(text.contains(
        QStringLiteral("Genel Toplam %1 %2 %3").arg(money("157"), money("30"), money("127"))))
        << text.toStdString();

    // Reconciliation: the range's sums in one row.
    from = QDate(2026, 2, 1);
    to = QDate(2026, 3, 1);
    run = setUp(QStringLiteral("Mutabakat (Devirli)"), inputs(x, {}, from, to));
    EXPECT_TRUE(run.templatePath.endsWith(QStringLiteral("/Mutabakat_Devirli.fr3")));
    EXPECT_EQ(amount(rapor, 0, "BORCTOPLAM"), D("100"));
    ASSERT_EQ(alt.rowCount(), 1);
    EXPECT_EQ(amount(alt, 0, "BORCTOPLAM"), D("57"));
    EXPECT_EQ(amount(alt, 0, "ALACAKTOPLAM"), D("30"));
    text = render(run.templatePath);
    // pdftotext reads "fi" as its ligature: the words after it.
    EXPECT_TRUE(text.contains(QStringLiteral("%1 TL").arg(money("127")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("lehine BORÇ"))) << text.toStdString();
    EXPECT_TRUE(text.contains(
        QStringLiteral("Toplam %1 %2 %3").arg(money("157"), money("30"), money("127"))))
        << text.toStdString();

    // Without dates the range matches nothing rather than everything.
    run = setUp(QStringLiteral("Cari Ekstre (Aylık)"), inputs(x));
    EXPECT_TRUE(run.templatePath.endsWith(QStringLiteral("/Cari_Ekstre_Aylik.fr3")));
    EXPECT_EQ(amount(rapor, 0, "BORCTOPLAM"), D("0"));
    EXPECT_EQ(alt.rowCount(), 0);
}

// Kinds 6 to 11: the group is the selected account's; debtors and creditors are told apart by
// the difference taken to two decimals, so an account that comes out even is in neither list.
TEST_F(AccountReportsTest, BalanceListsSplitDebtorsAndCreditorsAndLeaveTheEvenOnesOut) {
    // Worked balances: Ahmet is 100 − 100 = 0, and Deniz is 10.004 − 10 = 0.004, which rounds to
    // 0.00. Both appear in the full lists but are neither debtors nor creditors. Emre's only
    // movement is dated 2025 and falls outside every range used here.
    const qint64 g1 = group(QStringLiteral("Müşteriler"));
    const qint64 g2 = group(QStringLiteral("Tedarikçiler"));
    const QDate in(2026, 5, 5);
    const qint64 even = account(QStringLiteral("Ahmet Eşit"), g1);
    move(even, in, "B", "100");
    move(even, in, "A", "100");
    move(account(QStringLiteral("Berk Borçlu"), g1), in, "B", "50");
    move(account(QStringLiteral("Cem Alacaklı"), g1), in, "A", "20");
    const qint64 almost = account(QStringLiteral("Deniz Kuruş"), g1);
    move(almost, in, "B", "10.004");
    move(almost, in, "A", "10");
    move(account(QStringLiteral("Emre Dışarıda"), g1), QDate(2025, 12, 31), "B", "5");
    // Two accounts that read alike keep their own lines.
    move(account(QStringLiteral("Hakan İkiz"), g1), in, "B", "10");
    move(account(QStringLiteral("Hakan İkiz"), g1), in, "B", "10");
    move(account(QStringLiteral("Fatma Borçlu"), g2), in, "B", "10");
    move(account(QStringLiteral("Gül Alacaklı"), g2), in, "A", "5");

    // The tree stands on the other group: these kinds go by the selected account's.
    const ReportInputs selected = inputs(even, g2, QDate(2026, 1, 1), QDate(2026, 12, 31));
    const struct {
        const char* entry;
        QStringList titles;
    } cases[] = {
        {"Bakiye Listesi (Grup)",
         {"Ahmet Eşit", "Berk Borçlu", "Cem Alacaklı", "Deniz Kuruş", "Hakan İkiz", "Hakan İkiz"}},
        {"Bakiye Listesi (Tümü)",
         {"Ahmet Eşit", "Berk Borçlu", "Cem Alacaklı", "Deniz Kuruş", "Fatma Borçlu",
          "Gül Alacaklı", "Hakan İkiz", "Hakan İkiz"}},
        {"Bakiye Listesi Borçlular (Grup)", {"Berk Borçlu", "Hakan İkiz", "Hakan İkiz"}},
        {"Bakiye Listesi Alacaklılar (Grup)", {"Cem Alacaklı"}},
        {"Bakiye Listesi Borçlular (Tümü)",
         {"Berk Borçlu", "Fatma Borçlu", "Hakan İkiz", "Hakan İkiz"}},
        {"Bakiye Listesi Alacaklılar (Tümü)", {"Cem Alacaklı", "Gül Alacaklı"}},
    };
    data::RowSet& rapor = rs("Tbl_Rapor");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const ReportSetUp run = setUp(QString::fromUtf8(c.entry), selected);
        EXPECT_TRUE(run.templatePath.endsWith(QStringLiteral("/Genel_Bakiye.fr3")));
        // The list holds each account by its title, with the two accounts called Hakan İkiz kept
        // as separate rows.
        EXPECT_EQ(column(rapor, QStringLiteral("UNVANI")), c.titles);
        // Balance lists bind only Fr_Rapor; the upper and lower names stay unbound.
        EXPECT_EQ(m_module->boundRowSet(QStringLiteral("Fr_Rapor")), &rapor);
        EXPECT_EQ(m_module->boundRowSet(QStringLiteral("Fr_Rapor_Ust")), nullptr);
        EXPECT_EQ(m_module->boundRowSet(QStringLiteral("Fr_Rapor_Alt")), nullptr);
        // locate moves the current row to Ahmet. The row carries both gross sides, though their
        // difference is zero.
        if (rapor.locate(QStringLiteral("UNVANI"), QStringLiteral("Ahmet Eşit"))) {
            EXPECT_EQ(amount(rapor, rapor.currentRow(), "BORC_TUTAR"), D("100"));
            EXPECT_EQ(amount(rapor, rapor.currentRow(), "ALACAK_TUTAR"), D("100"));
        }
    }
    // The total of the debtors' list.
    const QString text =
        render(setUp(QStringLiteral("Bakiye Listesi Borçlular (Tümü)"), selected).templatePath);
    // The debtors' total is 50 + 10 + 10 + 10 = 80, from Berk, Fatma and the two Hakan accounts.
    EXPECT_TRUE(text.contains(money("80"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Cem Alacaklı")));
}

// The movement listings and summaries go by the group focused in the tree; the card lists
// and labels by the selected account's group.
TEST_F(AccountReportsTest, GroupReportsTakeTheirGroupFromTheTreeOrTheSelectedAccount) {
    const qint64 g1 = group(QStringLiteral("Bayiler"));
    const qint64 g2 = group(QStringLiteral("Perakende"));
    const qint64 ali = account(QStringLiteral("Ali Yılmaz"), g1);
    // The lower-case title checks that alphabetical order ignores letter case.
    account(QStringLiteral("banu Kaya"), g1);
    const qint64 can = account(QStringLiteral("Can Öz"), g2);
    move(ali, QDate(2025, 12, 15), "B", "10", QStringLiteral("aralık"));
    move(ali, QDate(2026, 1, 10), "B", "20", QStringLiteral("ocak faturası"));
    move(ali, QDate(2026, 1, 20), "A", "5", QStringLiteral("ocak nakit"), QStringLiteral("NAKİT"));
    move(ali, QDate(2026, 2, 1), "B", "99", QStringLiteral("şubat"));
    move(can, QDate(2026, 1, 5), "B", "7", QStringLiteral("can çeki"), QStringLiteral("ÇEK"));

    // The selected account is Can in g2, and the tree is on g1. The range, 1 December 2025 to 31
    // January 2026, leaves out Ali's February movement.
    const ReportInputs in = inputs(can, g1, QDate(2025, 12, 1), QDate(2026, 1, 31));
    data::RowSet& rapor = rs("Tbl_Rapor");
    data::RowSet& ust = rs("Tbl_Rapor_Ust");
    data::RowSet& alt = rs("Tbl_Rapor_Alt");
    // Each upper row with what its detail holds for it.
    const auto perAccount = [&](const QString& col) {
        QStringList out;
        for (int r = 0; r < ust.rowCount(); ++r) {
            ust.moveTo(r);
            out << ust.value(QStringLiteral("UNVANI")).toString() + u':' +
                       column(alt, col).join(u',');
        }
        return out;
    };

    setUp(QStringLiteral("Cari Hareket Dökümü (Grup)"), in);
    EXPECT_EQ(perAccount(QStringLiteral("ACIKLAMA")),
              (QStringList{"Ali Yılmaz:aralık,ocak faturası,ocak nakit", "banu Kaya:"}));
    setUp(QStringLiteral("Cari Hareket Dökümü (Tümü)"), in);
    EXPECT_EQ(perAccount(QStringLiteral("ACIKLAMA")),
              (QStringList{"Ali Yılmaz:aralık,ocak faturası,ocak nakit",
                           "banu Kaya:", "Can Öz:can çeki"}));

    // Per document type: the debit and credit sums and the latest date.
    const auto byType = [&](data::RowSet& rows) {
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(rows.value(r, QStringLiteral("EVRAK_TIPI")).toString(),
                            plain(amount(rows, r, "BORC_TUTAR")),
                            plain(amount(rows, r, "ALACAK_TUTAR")),
                            rows.value(r, QStringLiteral("TARIH")).toDate().toString(Qt::ISODate));
        out.sort();
        return out;
    };
    setUp(QStringLiteral("Cari Hareket İcmal (Grup)"), in);
    // Ali's FATURA is 10 + 20 = 30, with the latest date 10 January. His NAKİT is a credit of 5.
    const QStringList aliTypes = {QStringLiteral("FATURA 30 0 2026-01-10"),
                                  QStringLiteral("NAKİT 0 5 2026-01-20")};
    EXPECT_EQ(byType(rapor), aliTypes);
    // The first upper row is Ali, so the lower rows show his types too.
    ust.moveTo(0);
    EXPECT_EQ(byType(alt), aliTypes);
    setUp(QStringLiteral("Cari Hareket İcmal (Tümü)"), in);
    QStringList allTypes = aliTypes;
    allTypes << QStringLiteral("ÇEK 7 0 2026-01-05");
    allTypes.sort();
    EXPECT_EQ(byType(rapor), allTypes);

    // Per month: December before January, though 12 > 1.
    const auto byMonth = [&](data::RowSet& rows) {
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out << QStringLiteral("%1/%2 %3 %4")
                       .arg(rows.value(r, QStringLiteral("AY_DEGER")).toString(),
                            rows.value(r, QStringLiteral("YIL_DEGER")).toString(),
                            plain(amount(rows, r, "BORC_TUTAR")),
                            plain(amount(rows, r, "ALACAK_TUTAR")));
        return out;
    };
    setUp(QStringLiteral("Cari Hareket Aylık İcmal (Grup)"), in);
    // December 2025 holds 10 and January 2026 holds 20 against 5, ordered by year and then month.
    const QStringList aliMonths = {QStringLiteral("12/2025 10 0"), QStringLiteral("1/2026 20 5")};
    EXPECT_EQ(byMonth(rapor), aliMonths);
    ust.moveTo(0);
    EXPECT_EQ(byMonth(alt), aliMonths);
    // A month row's TARIH is the latest date in that month, 20 January for Ali.
    EXPECT_EQ(rapor.value(1, QStringLiteral("TARIH")).toDate(), QDate(2026, 1, 20));
    setUp(QStringLiteral("Cari Hareket Aylık İcmal (Tümü)"), in);
    // Across all accounts, Can's 7 on 5 January joins Ali's January debit: 20 + 7 = 27.
    EXPECT_EQ(byMonth(rapor),
              (QStringList{QStringLiteral("12/2025 10 0"), QStringLiteral("1/2026 27 5")}));

    // The card lists: the selected account's group, or every account in alphabetical order
    // whatever the letter case.
    for (const char* entry : {"Cari Kart Listesi (Grup)", "Cari Etiket (Grup)"}) {
        // Card lists and labels follow the selected account's group, g2, which holds only Can.
        setUp(QString::fromUtf8(entry), in);
        EXPECT_EQ(column(ust, QStringLiteral("UNVANI")), (QStringList{"Can Öz"})) << entry;
    }
    for (const char* entry : {"Cari Kart Listesi (Tümü)", "Cari Etiket (Tümü)"}) {
        setUp(QString::fromUtf8(entry), in);
        EXPECT_EQ(column(ust, QStringLiteral("UNVANI")),
                  (QStringList{"Ali Yılmaz", "banu Kaya", "Can Öz"}))
            << entry;
        // Card lists bind no lower row set.
        EXPECT_EQ(m_module->boundRowSet(QStringLiteral("Fr_Rapor_Alt")), nullptr);
    }
}

// Every entry of the page (but the detailed listings, which have their own window) prints its
// shipped template from the rows its statements return, without a field the template misses.
TEST_F(AccountReportsTest, EveryEntryPrintsItsShippedTemplate) {
    const qint64 g = group(QStringLiteral("Bayiler"));
    const qint64 x = account(QStringLiteral("Şükrü Öğütçü Ltd."), g);
    move(x, QDate(2026, 1, 10), "B", "1250.75", QStringLiteral("ilk fatura"));
    move(x, QDate(2026, 2, 10), "A", "250", QStringLiteral("tahsilat"), QStringLiteral("NAKİT"));
    move(x, QDate(2026, 3, 10), "A", "100", QStringLiteral("çek"), QStringLiteral("ÇEK"));
    const ReportInputs in = inputs(x, g, QDate(2026, 2, 1), QDate(2026, 12, 31));

    // The envelope before any report gave the lower row set a statement.
    QStringList order = {QStringLiteral("Zarf")};
    for (const ReportEntry& e : reports::accountReportEntries())
        if (e.filter != ReportEntry::Filter::Detailed) order << e.text;
    for (const QString& entry : order) {
        SCOPED_TRACE(entry.toStdString());
        m_dialogs.clear();
        // The account is a debtor only with January's invoice in the range.
        ReportInputs entryInputs = in;
        // With the range from 1 February the account holds only credits of 250 + 100 and is a
        // creditor. From 1 January the 1250.75 debit joins, leaving it a debtor of 900.75, so the
        // debtors' entries have a row to print.
        if (entry.contains(QStringLiteral("Borçlular"))) entryInputs.from = QDate(2026, 1, 1);
        const ReportSetUp run = setUp(entry, entryInputs);
        EXPECT_TRUE(run.message.isEmpty());
        ASSERT_TRUE(QFileInfo::exists(run.templatePath)) << run.templatePath.toStdString();
        const QString text = render(run.templatePath, QStringLiteral("rapor"));
        EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join('\n').toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Şükrü Öğütçü Ltd."))) << text.toStdString();
        // Closes the row sets between entries, so each entry starts from closed row sets.
        reports::closeReportRowSets(m_data);
    }
}

// The statement window prints its account and listed movements; the receipts and vouchers
// follow the selected movement's direction.
TEST_F(AccountReportsTest, StatementWindowPrintsTheSelectedMovementsReceipt) {
    using reports::statementDesignTemplate;
    using reports::statementTemplate;
    const QString dir = core::ProgramFolder::reportFolder(QStringLiteral("Cari")) + u'/';
    // Makbuz and Dekont pick their template by the movement's direction and give nothing for any
    // other direction. The remaining entries ignore the direction.
    const struct {
        const char* entry;
        const char* direction;
        const char* file;  // empty: nothing printed
    } cases[] = {
        {"Makbuz", "B", "Tediye_Makbuzu.fr3"},
        {"Makbuz", "A", "Tahsilat_Makbuzu.fr3"},
        {"Makbuz", "-", ""},
        {"Dekont", "B", "Borc_Dekontu.fr3"},
        {"Dekont", "A", "Alacak_Dekontu.fr3"},
        {"Dekont", "", ""},
        {"Cari Ekstre", "-", "Cari_Ekstre.fr3"},
        {"Cari Ekstre Detaylı", "A", "Cari_Ekstre_Detayli.fr3"},
        {"Detaylı Çek / Senet Raporu", "B", "Cek_Senet.fr3"},
        {"Mutabakat", "", "Mutabakat.fr3"},
    };
    for (const auto& c : cases) {
        const QString file = QString::fromLatin1(c.file);
        EXPECT_EQ(statementTemplate(QString::fromUtf8(c.entry), QLatin1String(c.direction)),
                  file.isEmpty() ? QString() : dir + file)
            << c.entry << " " << c.direction;
    }
    // The designer takes a template's display name; the bare word Makbuz names no single file.
    EXPECT_EQ(statementDesignTemplate(QStringLiteral("Tahsilat Makbuzu")),
              dir + "Tahsilat_Makbuzu.fr3");
    EXPECT_EQ(statementDesignTemplate(QStringLiteral("Borç Dekontu")), dir + "Borc_Dekontu.fr3");
    EXPECT_EQ(statementDesignTemplate(QStringLiteral("Makbuz")), QString());

    const qint64 x = account(QStringLiteral("Nur Çelik"));
    data::RowSet& movements = rs("Tbl_Cari_Hareket");
    data::RowSet& card = rs("Tbl_Cari_Hareket_Cari");
    // The movements of one account joined with its title and ordered by date, as the statement
    // window lists them.
    movements.setSql(QStringLiteral(
        "select cari_hareket.*, cari_kart.unvani from cari_hareket left outer join cari_kart on "
        "cari_hareket.cari_kart_id = cari_kart.id where cari_hareket.cari_kart_id = :id order "
        "by cari_hareket.tarih"));
    movements.setParam(QStringLiteral("id"), x);
    movements.open();
    card.open();

    // With no movements there is no template and a "Kayıt bulunamadı." message. Unlike the menu's
    // refusal, warning is false.
    ReportSetUp run =
        reports::setUpStatementReport(*m_module, QStringLiteral("Cari Ekstre"), card, movements);
    EXPECT_TRUE(run.templatePath.isEmpty());
    EXPECT_EQ(run.message, QStringLiteral("Kayıt bulunamadı."));
    EXPECT_EQ(run.caption, QStringLiteral("Uyarı"));
    EXPECT_FALSE(run.warning);

    move(x, QDate(2026, 1, 1), "B", "99", QStringLiteral("borç"));
    move(x, QDate(2026, 1, 2), "A", "1250.75", QStringLiteral("peşin ödeme"));
    move(x, QDate(2026, 1, 3), "-", "5", QStringLiteral("yön yok"));
    movements.refresh();
    // Row 1 by date is the 1250.75 credit "A", so Makbuz picks the collection receipt.
    ASSERT_TRUE(movements.moveTo(1));

    run = reports::setUpStatementReport(*m_module, QStringLiteral("Makbuz"), card, movements);
    EXPECT_EQ(run.templatePath, dir + "Tahsilat_Makbuzu.fr3");
    EXPECT_TRUE(run.message.isEmpty());
    EXPECT_EQ(m_module->boundRowSet(QStringLiteral("Fr_Rapor_Ust")), &card);
    EXPECT_EQ(m_module->boundRowSet(QStringLiteral("Fr_Rapor_Alt")), &movements);
    const QString text = render(run.templatePath);
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join('\n').toStdString();
    // The receipt spells 1250.75 out in words, lira and kuruş.
    EXPECT_TRUE(text.contains(QStringLiteral("BİNİKİYÜZELLİ.TL / YETMİŞBEŞ.Kr")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("peşin ödeme"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Nur Çelik"))) << text.toStdString();
    EXPECT_EQ(movements.currentRow(), 1) << "the window stays on the selected movement";

    // Row 2's direction is "-", so Dekont picks no template and gives no message either.
    ASSERT_TRUE(movements.moveTo(2));
    run = reports::setUpStatementReport(*m_module, QStringLiteral("Dekont"), card, movements);
    EXPECT_TRUE(run.templatePath.isEmpty());
    EXPECT_TRUE(run.message.isEmpty()) << "nothing printed, nothing said";

    // Every "Yazdır" entry prints from the statement's rows.
    ASSERT_TRUE(movements.moveTo(0));
    for (const char* entry : {"Cari Ekstre", "Cari Ekstre Detaylı", "Detaylı Çek / Senet Raporu",
                              "Mutabakat", "Makbuz", "Dekont"}) {
        run = reports::setUpStatementReport(*m_module, QString::fromUtf8(entry), card, movements);
        const QString printed = render(run.templatePath);
        EXPECT_TRUE(m_dialogs.shown().isEmpty())
            << entry << m_dialogs.texts().join('\n').toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("Nur Çelik")))
            << entry << printed.toStdString();
    }
}

using testsupport::whenModal;

// From the menu: the filter window asks for the dates, the preview shows the report over
// them while the window is still open, and closing the preview closes the window; the next
// report opens it afresh, its dates empty.
TEST_F(AccountReportsTest, MenuEntryRunsThroughTheFilterWindowAndItsPreview) {
    const qint64 g = group(QStringLiteral("Bayiler"));
    const qint64 x = account(QStringLiteral("Ali Yılmaz"), g);
    move(x, QDate(2026, 3, 3), "B", "75", QStringLiteral("mart"));
    // The 2025 movement lies outside the dates entered below, so its 1000 must not show.
    move(x, QDate(2025, 3, 3), "B", "1000", QStringLiteral("geçen yıl"));
    const ReportEntry* entry =
        reports::findReportEntry(ReportMenu::Accounts, QStringLiteral("Bakiye Listesi (Tümü)"));
    ASSERT_TRUE(entry);
    ASSERT_EQ(Frm_DataModule_Rapor::current(), m_module.get());

    QString previewed;
    bool filterClosedAfter = false;
    // The handler runs when the filter window opens modally. It registers the preview's handler
    // before raporla, because raporla opens the preview modally and returns only after
    // preview.close.
    whenModal<reports::Frm_Rapor_Filtre>([&](reports::Frm_Rapor_Filtre& window) {
        // The entry's kind number as it appears in the Dates list above.
        EXPECT_EQ(window.kind(), 7);
        window.setDates(QDate(2026, 1, 1), QDate(2026, 12, 31));
        whenModal<reports::Frm_Rapor_Onizleme>([&](reports::Frm_Rapor_Onizleme& preview) {
            previewed = pdfText(preview.pages(), m_dir.file(QStringLiteral("onizleme.pdf")));
            preview.close();
        });
        window.raporla();
        filterClosedAfter = !window.isVisible();
    });
    reports::runReportEntry(
        m_data, *entry, [&] { return inputs(x); }, nullptr);
    EXPECT_TRUE(filterClosedAfter);
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(previewed.contains(QStringLiteral("01.01.2026 - 31.12.2026")))
        << previewed.toStdString();
    EXPECT_TRUE(previewed.contains(QStringLiteral("Ali Yılmaz"))) << previewed.toStdString();
    EXPECT_TRUE(previewed.contains(money("75"))) << previewed.toStdString();
    EXPECT_FALSE(previewed.contains(money("1000"))) << previewed.toStdString();
    // After the preview closes, the report row sets are closed again and no filter window answers
    // openFilterDates.
    EXPECT_FALSE(rs("Tbl_Rapor").isOpen());
    EXPECT_FALSE(reports::openFilterDates(nullptr, nullptr));

    bool emptyAgain = false;
    // A second run opens a new window with empty dates. reject then ends the run without a report.
    whenModal<reports::Frm_Rapor_Filtre>([&](reports::Frm_Rapor_Filtre& window) {
        emptyAgain = !window.startDate().isValid() && !window.endDate().isValid();
        window.reject();
    });
    reports::runReportEntry(
        m_data, *entry, [&] { return inputs(x); }, nullptr);
    EXPECT_TRUE(emptyAgain);
}

// --- the date filter window ---

class FilterWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The window is built for kind 7. Its callback records each run's dates and checks that,
        // during the run, openFilterDates reports the same dates and the window is still visible.
        m_window =
            std::make_unique<reports::Frm_Rapor_Filtre>(7, [this](const QDate& s, const QDate& e) {
                m_runs << std::pair{s, e};
                QDate vs, ve;
                m_openWhileRunning = reports::openFilterDates(&vs, &ve) && vs == s && ve == e &&
                                     m_window->isVisible();
            });
        m_window->show();
        m_window->activateWindow();
        // Waits until the window is active, so focus and key clicks reach its editors.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        m_list = m_window->findChild<ui::PropertyList*>();
        ASSERT_TRUE(m_list);
        // The date editors are found by field name inside the property list.
        m_start = m_list->editorAs<ui::DateEdit>(QStringLiteral("BASLANGIC_TARIHI"));
        m_end = m_list->editorAs<ui::DateEdit>(QStringLiteral("BITIS_TARIHI"));
        ASSERT_TRUE(m_start && m_end);
        m_raporla = button(QStringLiteral("Raporla"));
        ASSERT_TRUE(m_raporla);
    }
    QPushButton* button(const QString& text) {
        for (QPushButton* b : m_window->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    // Types digits as a user would: day, month and year with no separators, for example "01022026"
    // for 1 February 2026.
    static void typeDate(QWidget* editor, const char* digits) {
        QTest::keyClicks(editor, QLatin1String(digits));
    }

    // Records the message boxes the window shows, instead of opening them.
    testsupport::RecordingDialogs m_dialogs;
    std::unique_ptr<reports::Frm_Rapor_Filtre> m_window;
    ui::PropertyList* m_list = nullptr;
    ui::DateEdit* m_start = nullptr;
    ui::DateEdit* m_end = nullptr;
    QPushButton* m_raporla = nullptr;
    QList<std::pair<QDate, QDate>> m_runs;
    bool m_openWhileRunning = false;
};

TEST_F(FilterWindowTest, TwoDatesAndEntersRunTheReportWithTheWindowOpenThenCloseIt) {
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Sorgulama"));
    EXPECT_TRUE(m_window->isModal());
    EXPECT_EQ(m_list->caption(QStringLiteral("BITIS_TARIHI")),
              QStringLiteral("Bitiş Tarihi         :"));
    EXPECT_EQ(QApplication::focusWidget(), m_start);
    EXPECT_FALSE(m_start->date().isValid());
    EXPECT_FALSE(m_end->date().isValid());

    // Return moves the focus from the start date to the end date, and from there to Raporla.
    typeDate(m_start, "01022026");
    QTest::keyClick(m_start, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), m_end);
    typeDate(m_end, "28022026");
    QTest::keyClick(m_end, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), m_raporla);
    // The report variables read the window while it is open.
    QDate s, e;
    ASSERT_TRUE(reports::openFilterDates(&s, &e));
    EXPECT_EQ(s, QDate(2026, 2, 1));
    EXPECT_EQ(e, QDate(2026, 2, 28));

    // Return on Raporla runs the report exactly once, accepts the window and closes it.
    QTest::keyClick(m_raporla, Qt::Key_Return);
    ASSERT_EQ(m_runs.size(), 1);
    EXPECT_EQ(m_runs[0], (std::pair{QDate(2026, 2, 1), QDate(2026, 2, 28)}));
    EXPECT_TRUE(m_openWhileRunning);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_FALSE(reports::openFilterDates(nullptr, nullptr)) << "closed, it answers no more";
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

TEST_F(FilterWindowTest, AMissingDateIsAskedForAndTheWindowStaysOpen) {
    // No end date: asked for, focus in it, nothing run.
    typeDate(m_start, "01022026");
    QTest::keyClick(m_start, Qt::Key_Return);
    // With the end date missing, the run is refused with a warning, and the focus goes to the
    // empty field.
    QTest::mouseClick(m_raporla, Qt::LeftButton);
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(m_dialogs.shown()[0].text, QStringLiteral("Başlangıç ve bitiş tarihini giriniz."));
    EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Warning);
    EXPECT_TRUE(m_runs.isEmpty());
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), m_end);

    // No start date: the focus goes there. Down in the end date also reaches "Raporla".
    m_dialogs.clear();
    // An invalid start date with a valid end sends the focus to the start.
    m_window->setDates({}, QDate(2026, 3, 1));
    m_window->raporla();
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), m_start);
    typeDate(m_start, "15012026");
    // Down in the end date also moves to Raporla. The start date typed earlier takes effect once
    // its editor loses focus.
    m_end->setFocus();
    QTest::keyClick(m_end, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), m_raporla);
    EXPECT_EQ(m_window->startDate(), QDate(2026, 1, 15)) << "what was typed counts once left";
    m_raporla->click();
    ASSERT_EQ(m_runs.size(), 1);
    EXPECT_EQ(m_runs[0], (std::pair{QDate(2026, 1, 15), QDate(2026, 3, 1)}));
}

TEST_F(FilterWindowTest, KapatClosesWithoutRunning) {
    // Kapat closes the window without running, even though both dates are filled.
    m_window->setDates(QDate(2026, 1, 1), QDate(2026, 1, 31));
    button(QStringLiteral("Kapat"))->click();
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_TRUE(m_runs.isEmpty());
    EXPECT_FALSE(reports::openFilterDates(nullptr, nullptr));
}

}  // namespace
