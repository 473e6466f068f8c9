/*
 * Tests for the report data module: a RowSet is filled through the fixture helpers, given SQL
 * through rs(), and either read directly through RowSetDataset or bound under a template dataset
 * name with Frm_DataModule_Rapor::bind. prepare(path) lays a template out and returns optional
 * pages whose texts() are compared in print order, while m_dialogs records every message the
 * module shows. The module also answers named variables: an amount in words from the current
 * account movement, and start and end dates from whichever filter window is registered. Bindings
 * stay on the module between prepare calls, so the order of bind and prepare calls within a test
 * matters.
 */
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>

#include "core/decimal.h"
#include "data/registry_data.h"
#include "report_fixture.h"
#include "reports/filter_dates.h"
#include "reports/frm_datamodule_rapor.h"
#include "reports/frm_rapor_onizleme.h"
#include "reports/row_set_dataset.h"
#include "support/temp_installation.h"

namespace reportstest {
namespace {

using reports::Frm_DataModule_Rapor;
using reports::RowSetDataset;

// Dereferences the parse result unchecked, so only well-formed decimal literals may be passed; the
// tests then compare with exact Decimal equality, not floating point.
core::Decimal dec(const char* text) {
    return *core::Decimal::parse(QString::fromLatin1(text));
}

using RunnerTest = ReportFixture;

// The three amounts cover two decimals, six decimals and a twelve-digit integer part, so an amount
// read through anything with fewer significant digits than Decimal would fail the equality checks
// below.
TEST_F(RunnerTest, DatasetReadsEveryRowWithExactAmountsAndTurkishText) {
    const qint64 a = addAccount(QStringLiteral("Çağrı Şişli Ünal İğdır"));
    addMovement(a, QStringLiteral("Peşinat"), QStringLiteral("1250.75"));
    addMovement(a, QStringLiteral("Öğle"), QStringLiteral("0.000001"));
    addMovement(a, QStringLiteral("Büyük"), QStringLiteral("123456789012.123456"));
    data::RowSet& rows = rs("Tbl_Rapor");
    rows.setSql(
        QStringLiteral("select k.UNVANI, h.ACIKLAMA, h.TUTAR from CARI_HAREKET h "
                       "join CARI_KART k on k.ID = h.CARI_KART_ID order by h.ID"));
    // Rows that would otherwise arrive later from the event loop are all there for the report.
    rows.setIncremental(1);
    RowSetDataset ds(rows);
    // readAll has to drain a fetching row set; the isFetching check right after it confirms
    // nothing is still pending when the report starts reading.
    ds.readAll();
    EXPECT_FALSE(rows.isFetching());
    ASSERT_EQ(ds.rowCount(), 3);
    EXPECT_EQ(ds.fieldNames(), (QStringList{"UNVANI", "ACIKLAMA", "TUTAR"}));
    // Field lookup ignores letter case and answers with the spelling the row set uses, so "tutar"
    // resolves to "TUTAR".
    EXPECT_EQ(ds.findField(QStringLiteral("tutar")), QStringLiteral("TUTAR"));

    const struct {
        int row;
        const char* text;
        const char* amount;
    } cases[] = {
        {0, "Peşinat", "1250.75"}, {1, "Öğle", "0.000001"}, {2, "Büyük", "123456789012.123456"}};
    for (const auto& c : cases) {
        // setRow moves the dataset's own cursor, and every value() call reads that row, so the
        // loop also checks that rows keep the order by h.ID.
        ds.setRow(c.row);
        const QVariant amount = ds.value(QStringLiteral("TUTAR"));
        // ASSERT rather than EXPECT: if the amount arrived as another type, value<Decimal>() on
        // the next line would compare a meaningless value.
        ASSERT_EQ(amount.metaType(), QMetaType::fromType<core::Decimal>()) << c.row;
        EXPECT_EQ(amount.value<core::Decimal>(), dec(c.amount)) << c.row;
        EXPECT_EQ(ds.value(QStringLiteral("ACIKLAMA")).toString(), QString::fromUtf8(c.text));
        EXPECT_EQ(ds.value(QStringLiteral("UNVANI")).toString(),
                  QStringLiteral("Çağrı Şişli Ünal İğdır"));
    }
    // A field the query does not return gives an invalid QVariant instead of failing.
    EXPECT_FALSE(ds.value(QStringLiteral("YOK")).isValid());
}

TEST_F(RunnerTest, DetailRowsFollowTheMasterAndRowSetsKeepTheirRows) {
    const qint64 a = addAccount(QStringLiteral("Ahmet"));
    const qint64 b = addAccount(QStringLiteral("Berk"));
    const qint64 c = addAccount(QStringLiteral("Cem"));  // no movements, so no subtotal
    addMovement(a, QStringLiteral("a1"), QStringLiteral("10"));
    addMovement(b, QStringLiteral("b1"), QStringLiteral("5.5"));
    addMovement(a, QStringLiteral("a2"), QStringLiteral("2.25"));
    Q_UNUSED(c);
    data::RowSet& ust = rs("Tbl_Rapor_Ust");
    data::RowSet& alt = rs("Tbl_Rapor_Alt");
    ust.setSql(QStringLiteral("select ID, UNVANI from CARI_KART order by ID"));
    alt.setSql(QStringLiteral(
        "select ACIKLAMA, TUTAR from CARI_HAREKET where CARI_KART_ID = :id order by ID"));
    // Ties alt's :id parameter to ust's ID column, so each move of ust re-runs alt for that
    // account; the report walks ust and the detail band follows it.
    alt.setMaster(&ust, QStringLiteral("ID"), QStringLiteral("id"));
    ust.open();
    ust.moveTo(1);  // the window behind the report stands on Berk

    const QString path = writeTemplate(
        QStringLiteral("ust_alt.fr3"),
        QStringLiteral("<band kind=\"masterData\" dataset=\"Fr_Rapor_Ust\" height=\"6\">"
                       "<text name=\"U\" x=\"0\" y=\"0\" width=\"80\" "
                       "height=\"5\">[Fr_Rapor_Ust.\"UNVANI\"]</text></band>"
                       "<band kind=\"detailData\" dataset=\"Fr_Rapor_Alt\" height=\"6\">"
                       "<text name=\"A\" x=\"10\" y=\"0\" width=\"80\" "
                       "height=\"5\">[Fr_Rapor_Alt.\"ACIKLAMA\"]</text></band>"
                       "<band kind=\"detailFooter\" height=\"6\">"
                       "<text name=\"S\" x=\"10\" y=\"0\" width=\"80\" "
                       "height=\"5\">=[SUM(Fr_Rapor_Alt.\"TUTAR\")]</text></band>"));
    // With no registry the module has no company row to offer, and this template does not ask for
    // one.
    Frm_DataModule_Rapor module(m_data, nullptr);
    module.bind(QStringLiteral("Fr_Rapor_Ust"), &ust);
    module.bind(QStringLiteral("Fr_Rapor_Alt"), &alt);
    const auto pages = module.prepare(path);
    // On failure the streamed dialog texts say why prepare refused the template.
    ASSERT_TRUE(pages.has_value()) << m_dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    // The footer text is a literal "=" followed by the sum: Ahmet's 10 + 2.25 = 12.25 prints as
    // "12,250000", with a comma and six decimals; Berk's 5.5 gives "=5,500000". Each footer
    // follows its master's detail lines.
    EXPECT_EQ(texts(*pages), (QStringList{"Ahmet", "a1", "a2", "=12,250000", "Berk", "b1",
                                          "=5,500000", "Cem"}));
    // After the run the master is back on Berk and the detail holds Berk's single movement again,
    // so the window behind the report sees the rows it had before.
    EXPECT_EQ(ust.currentRow(), 1);
    EXPECT_EQ(alt.rowCount(), 1);
    EXPECT_EQ(alt.value(QStringLiteral("ACIKLAMA")).toString(), QStringLiteral("b1"));
}

// Fr_Firma is answered from the registry's Tbl_Firmalar at its current row; the test locates the
// second company and checks that the header prints it and that the report leaves the row where it
// was.
TEST_F(RunnerTest, CompanyHeaderReadsTheLoggedInCompanyRow) {
    testsupport::TempInstallation installation;
    installation.addCompany(QStringLiteral("Birinci"), QStringLiteral("A"));
    installation.addCompany(QStringLiteral("İkinci Gıda Ltd. Şti."), QStringLiteral("B"));
    data::RegistryData registry;
    registry.connectTo(installation.params(installation.registryPath()));
    data::RowSet& companies = registry.Tbl_Firmalar();
    companies.open();
    ASSERT_TRUE(
        companies.locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("İkinci Gıda Ltd. Şti.")));
    const int logged = companies.currentRow();
    addAccount(QStringLiteral("Ahmet"));
    addAccount(QStringLiteral("Berk"));
    data::RowSet& rows = rs("Tbl_Rapor");
    rows.setSql(QStringLiteral("select UNVANI from CARI_KART order by ID"));

    const QString path = writeTemplate(
        QStringLiteral("baslik.fr3"),
        QStringLiteral(
            "<band kind=\"pageHeader\" height=\"6\"><text name=\"F\" x=\"0\" y=\"0\" "
            "width=\"80\" height=\"5\">[Fr_Firma.\"UNVANI\"]</text></band>"
            "<band kind=\"masterData\" dataset=\"Fr_Rapor\" height=\"6\"><text name=\"U\" "
            "x=\"0\" y=\"0\" width=\"80\" height=\"5\">[Fr_Rapor.\"UNVANI\"]</text></band>"));
    Frm_DataModule_Rapor module(m_data, &registry);
    module.bind(QStringLiteral("Fr_Rapor"), &rows);
    auto pages = module.prepare(path);
    ASSERT_TRUE(pages.has_value()) << m_dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(texts(*pages), (QStringList{"İkinci Gıda Ltd. Şti.", "Ahmet", "Berk"}));
    EXPECT_EQ(companies.currentRow(), logged);

    // A report may bind it to a row set of its own; the binding stays until changed.
    data::RowSet& other = rs("Tbl_Rapor_Ust");
    // rdb$database is Firebird's one-row system table, so this select gives exactly one row.
    other.setSql(QStringLiteral("select 'Şube' as UNVANI from rdb$database"));
    // Bound in capitals, yet it replaces the registry row for "Fr_Firma": binding names match
    // regardless of case.
    module.bind(QStringLiteral("FR_FIRMA"), &other);
    pages = module.prepare(path);
    ASSERT_TRUE(pages.has_value());
    EXPECT_EQ(texts(*pages).value(0), QStringLiteral("Şube"));
    // A second prepare with no new bind still prints the row set's text, so the binding persists
    // across runs.
    pages = module.prepare(path);
    ASSERT_TRUE(pages.has_value());
    EXPECT_EQ(texts(*pages).value(0), QStringLiteral("Şube"));
    // Binding nullptr drops the override, and the header falls back to the registry's current
    // company.
    module.bind(QStringLiteral("Fr_Firma"), nullptr);
    pages = module.prepare(path);
    ASSERT_TRUE(pages.has_value());
    EXPECT_EQ(texts(*pages).value(0), QStringLiteral("İkinci Gıda Ltd. Şti."));
    // Disconnect while the installation it points into still exists; both go out of scope at the
    // end of the test.
    registry.disconnect();
}

// A missing template file is not an error: prepare succeeds with zero pages and shows no dialog.
TEST_F(RunnerTest, MissingTemplateGivesAnEmptyReportSilently) {
    Frm_DataModule_Rapor module(m_data, nullptr);
    const QString missing = m_dir.file(QStringLiteral("Rapor/Cari/Yok.fr3"));
    const auto pages = module.prepare(missing);
    ASSERT_TRUE(pages.has_value());
    EXPECT_EQ(pages->pageCount(), 0);

    // The preview still opens, with no pages, and Esc closes it.
    int shownPages = -1;
    // runReport blocks in a modal preview; the zero-delay timer runs once that modal loop spins,
    // inspects the preview, and presses Esc so runReport can return. With no pages the current
    // page is -1.
    QTimer::singleShot(0, [&] {
        auto* preview =
            qobject_cast<reports::Frm_Rapor_Onizleme*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        shownPages = preview->pages().pageCount();
        EXPECT_EQ(preview->currentPage(), -1);
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    module.runReport(missing);
    // shownPages stays -1 if the lambda never found a preview.
    EXPECT_EQ(shownPages, 0);
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

// An unknown field and an unknown dataset each make prepare fail; the dialog log is cleared per
// case so the counts do not add up across cases.
TEST_F(RunnerTest, TemplateErrorsAreShownOnceAndNothingOpens) {
    addAccount(QStringLiteral("Ahmet"));
    data::RowSet& rows = rs("Tbl_Rapor");
    rows.setSql(QStringLiteral("select UNVANI from CARI_KART"));
    const struct {
        const char* name;
        const char* expression;
        const char* named;
    } cases[] = {
        {"field", "[Fr_Rapor.\"BAKIYE_YOK\"]", "BAKIYE_YOK"},
        {"dataset", "[Fr_Rapor_Alt.\"ACIKLAMA\"]", "Fr_Rapor_Alt"},
    };
    Frm_DataModule_Rapor module(m_data, nullptr);
    module.bind(QStringLiteral("Fr_Rapor"), &rows);
    for (const auto& c : cases) {
        m_dialogs.clear();
        const QString path = writeTemplate(
            QString::fromLatin1(c.name) + QStringLiteral(".fr3"),
            QStringLiteral(
                "<band kind=\"masterData\" dataset=\"Fr_Rapor\" height=\"6\">"
                "<text name=\"T\" x=\"0\" y=\"0\" width=\"80\" height=\"5\">%1</text></band>")
                .arg(QString::fromLatin1(c.expression)));
        EXPECT_FALSE(module.prepare(path).has_value()) << c.name;
        // runReport shows the message and returns without a preview to close.
        module.runReport(path);
        // Two messages: one from the direct prepare call above and one from runReport, which shows
        // its message and opens nothing. The first names the missing field or dataset and carries
        // the error icon.
        ASSERT_EQ(m_dialogs.shown().size(), 2) << c.name;
        EXPECT_TRUE(m_dialogs.shown()[0].text.contains(QString::fromLatin1(c.named)))
            << m_dialogs.shown()[0].text.toStdString();
        EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Error);
    }
}

TEST_F(RunnerTest, AmountInWordsReadsTheCurrentAccountMovement) {
    const qint64 a = addAccount(QStringLiteral("Ahmet"));
    const qint64 first = addMovement(a, QStringLiteral("x"), QStringLiteral("1250.75"));
    addMovement(a, QStringLiteral("y"), QStringLiteral("-5.05"));
    Frm_DataModule_Rapor module(m_data, nullptr);
    // No movement stands current yet.
    EXPECT_FALSE(module.variable(QStringLiteral("Tutar_Yazi")).isValid());

    data::RowSet& movements = rs("Tbl_Cari_Hareket");
    movements.open();
    ASSERT_TRUE(movements.locate(QStringLiteral("ID"), first));
    EXPECT_EQ(module.variable(QStringLiteral("TUTAR_YAZI")).toString(),
              QStringLiteral("BİNİKİYÜZELLİ.TL / YETMİŞBEŞ.Kr "));

    const QString path = writeTemplate(
        QStringLiteral("makbuz.fr3"),
        QStringLiteral("<band kind=\"reportTitle\" height=\"6\"><text name=\"Y\" x=\"0\" y=\"0\" "
                       "width=\"150\" height=\"5\">Yalnız [Tutar_Yazi]</text></band>"));
    // The variable is read when prepare runs, so moving to the first row, the -5.05 movement,
    // changes what the template prints.
    movements.first();  // the latest movement comes first
    const auto pages = module.prepare(path);
    ASSERT_TRUE(pages.has_value());
    EXPECT_EQ(texts(*pages), QStringList{QStringLiteral("Yalnız EKSİ BEŞ.TL / BEŞ.Kr ")});
}

// The date variables come from the callback of the registered filter window.
// FilterWindowRegistration registers on construction and unregisters when its scope ends, as the
// invalid result after the block shows.
TEST_F(RunnerTest, DateVariablesComeFromTheOpenFilterWindow) {
    Frm_DataModule_Rapor module(m_data, nullptr);
    EXPECT_FALSE(module.variable(QStringLiteral("Baslangic_Tarihi")).isValid());
    QDate start(2026, 1, 1), end(2026, 3, 31);
    {
        reports::FilterWindowRegistration open(QStringLiteral("Frm_Rapor_Filtre"),
                                               [&] { return std::pair(start, end); });
        EXPECT_EQ(module.variable(QStringLiteral("baslangic_tarihi")).toDate(), start);
        // Read when asked: what the window shows now.
        end = QDate(2026, 6, 30);
        EXPECT_EQ(module.variable(QStringLiteral("BITIS_TARIHI")).toDate(), end);

        const QString path = writeTemplate(
            QStringLiteral("aralik.fr3"),
            QStringLiteral(
                "<band kind=\"reportTitle\" height=\"6\"><text name=\"D\" x=\"0\" y=\"0\" "
                "width=\"150\" height=\"5\" format=\"date\">[Baslangic_Tarihi]</text></band>"));
        const auto pages = module.prepare(path);
        ASSERT_TRUE(pages.has_value());
        // format="date" prints a two-digit day and month and a four-digit year, separated by dots.
        EXPECT_EQ(texts(*pages), QStringList{QStringLiteral("01.01.2026")});

        // Another filter window over it answers while it is open; its name closes it
        // whatever the letter case.
        reports::registerFilterWindow(QStringLiteral("Frm_Detayli_Rapor_Filtre"),
                                      [] { return std::pair(QDate(2025, 5, 5), QDate()); });
        EXPECT_EQ(module.variable(QStringLiteral("Baslangic_Tarihi")).toDate(), QDate(2025, 5, 5));
        EXPECT_FALSE(module.variable(QStringLiteral("Bitis_Tarihi")).isValid());
        // Unregistering by a name in lower case removes it, and the earlier window answers again.
        reports::unregisterFilterWindow(QStringLiteral("frm_detayli_rapor_filtre"));
        EXPECT_EQ(module.variable(QStringLiteral("Baslangic_Tarihi")).toDate(), start);
    }
    EXPECT_FALSE(module.variable(QStringLiteral("Bitis_Tarihi")).isValid());
}

}  // namespace
}  // namespace reportstest
