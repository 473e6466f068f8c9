/*
 * Tests how the report engine lays out sections: a summary template whose master, detail and
 * footer bands run over three in-memory datasets; label sheets whose rows fill across columns and
 * onto further sheets; templates of several pages, each on its own paper; and the XML attributes
 * behind these features. In the summary fixture, the movements dataset is linked to the accounts
 * dataset, and all three are bound under the names the template uses. Each test then sets a
 * template before it calls prepare, and checks the prepared pages' texts in order or the positions
 * of items found by their text.
 */
#include <gtest/gtest.h>

#include "../core/qt_printers.h"
#include "report/report.h"

// Several data bands on a page, row filters, multi-column bands and templates of several pages.

namespace {

using namespace report;
using core::Decimal;

// Wraps a parsed Decimal in a QVariant, so dataset cells hold a decimal rather than a string and
// SUM in the templates adds them as numbers. The parse result is dereferenced directly, so only
// literals that parse are passed.
QVariant dec(const char* text) {
    return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(text)));
}

// Keeps only Text items and skips lines, boxes and images. Each expected list is therefore the
// printed words, in the order the engine emitted them onto the page.
QStringList texts(const PreparedPage& page) {
    QStringList out;
    for (const DisplayItem& item : page.items)
        if (item.kind == DisplayItem::Kind::Text) out << item.text;
    return out;
}

// Joins the texts of all pages in page order, so a test can compare the whole report with one
// list.
QStringList texts(const PreparedReport& prepared) {
    QStringList out;
    for (int p = 0; p < prepared.pageCount(); ++p) out << texts(prepared.page(p));
    return out;
}

// Returns the first item whose text matches, or nullptr if none does. The tests give each searched
// text only once per page, so the first match is the one meant.
const DisplayItem* find(const PreparedPage& page, const QString& text) {
    for (const DisplayItem& item : page.items)
        if (item.text == text) return &item;
    return nullptr;
}

// A summary: the accounts with their non-zero movements, then under a heading of their own the
// document types of a second dataset without the zero ones, then the grand totals.
const char* kSummary = R"(<report format="1">
  <page>
    <band kind="masterData" name="Hesap" dataset="Fr_Rapor_Ust" height="5">
      <text width="50" height="5">Hesap [Fr_Rapor_Ust."KOD"]</text>
    </band>
    <band kind="detailData" name="Hareket" dataset="Fr_Rapor_Alt" height="5" filter="Fr_Rapor_Alt.&quot;TUTAR&quot; &lt;&gt; 0">
      <text width="50" height="5">[Fr_Rapor_Alt."TUTAR"]</text>
    </band>
    <band kind="detailFooter" name="HesapSonu" height="5"%1>
      <text width="50" height="5">Ara toplam [SUM(Fr_Rapor_Alt."TUTAR")] / [COUNT()]</text>
    </band>
    <band kind="masterFooter" name="HesaplarSonu" height="5">
      <text width="50" height="5">Hesaplar [COUNT()]</text>
    </band>
    <band kind="groupHeader" name="TipBasi" height="5">
      <text width="50" height="5">TÜRLERE GÖRE</text>
    </band>
    <band kind="masterData" name="Tip" dataset="Fr_Rapor" height="5" filter="[Fr_Rapor.TUTAR &gt; 0]">
      <text width="50" height="5">Tip [Fr_Rapor."TIP"] [Fr_Rapor."TUTAR"]</text>
    </band>
    <band kind="groupFooter" name="TipSonu" height="5">
      <text width="50" height="5">Türler [SUM(Fr_Rapor."TUTAR")] / [COUNT()]</text>
    </band>
    <band kind="reportSummary" height="5">
      <text width="90" height="5">Genel [SUM(Fr_Rapor_Alt."TUTAR")] [SUM(Fr_Rapor."TUTAR")] [COUNT()]</text>
    </band>
  </page>
</report>)";

// The parameter decides whether the detail footer in kSummary gets printIfEmpty="true" through its
// %1 placeholder.
class SummaryReport : public ::testing::TestWithParam<bool> {
  protected:
    // Three accounts; five movements keyed by HESAP, including two zero amounts that the detail
    // filter must drop; and three document types that are not linked to anything, one of them
    // zero.
    SummaryReport()
        : accounts({QStringLiteral("KOD")},
                   {{QStringLiteral("C1")}, {QStringLiteral("C2")}, {QStringLiteral("C3")}}),
          movements({QStringLiteral("HESAP"), QStringLiteral("TUTAR")},
                    {{QStringLiteral("C1"), dec("10")},
                     {QStringLiteral("C1"), dec("0")},
                     {QStringLiteral("C1"), dec("5")},
                     {QStringLiteral("C2"), dec("0")},
                     {QStringLiteral("C3"), dec("7")}}),
          types({QStringLiteral("TIP"), QStringLiteral("TUTAR")},
                {{QStringLiteral("Fatura"), dec("100")},
                 {QStringLiteral("Çek"), dec("0")},
                 {QStringLiteral("Senet"), dec("30")}}) {
        // Ties each movement's HESAP to the current account's KOD, so the detail band sees only
        // that account's rows. For C1 these are 10, 0 and 5, and the filter then leaves 10 and 5.
        movements.linkTo(QStringLiteral("KOD"), QStringLiteral("HESAP"));
        // These names must match the dataset attributes in kSummary, because the bands find their
        // data by name.
        report.bindDataset(QStringLiteral("Fr_Rapor_Ust"), &accounts);
        report.bindDataset(QStringLiteral("Fr_Rapor_Alt"), &movements);
        report.bindDataset(QStringLiteral("Fr_Rapor"), &types);
    }

    // bindDataset is handed the addresses of these datasets, so they must outlive report. Declared
    // before it, they are destroyed after it.
    MemoryDataset accounts, movements, types;
    Report report;
};

TEST_P(SummaryReport, DataBandsPrintInFileOrderOverTheirFilteredRows) {
    const bool printIfEmpty = GetParam();
    // Fills kSummary's %1 either with the printIfEmpty attribute or with nothing, and then parses
    // the result as the template named Icmal.
    report.setTemplate(ReportTemplate::fromXml(
        QString::fromUtf8(kSummary)
            .arg(printIfEmpty ? QStringLiteral(" printIfEmpty=\"true\"") : QString())
            .toUtf8(),
        QStringLiteral("Icmal")));
    const PreparedReport prepared = report.prepare();
    ASSERT_EQ(prepared.pageCount(), 1);

    // C2's only movement is filtered out: it has no detail rows, so no subtotal of its own
    // unless the footer asks to print when empty. Sums and counts take the printed rows only.
    QStringList expected = {QStringLiteral("Hesap C1"), QStringLiteral("10"), QStringLiteral("5"),
                            QStringLiteral("Ara toplam 15 / 2"), QStringLiteral("Hesap C2")};
    // C2's only movement is zero and is filtered out. Only with printIfEmpty does its footer still
    // print, with a sum of 0 over 0 rows.
    if (printIfEmpty) expected << QStringLiteral("Ara toplam 0 / 0");
    // Çek's 0 is dropped by the Tip band's filter, so Türler is 100 + 30 = 130 over 2 rows. In the
    // summary line, 22 is 10 + 5 + 7 from the movements that passed their filter, and 130 comes
    // from the types.
    expected << QStringLiteral("Hesap C3") << QStringLiteral("7")
             << QStringLiteral("Ara toplam 7 / 1") << QStringLiteral("Hesaplar 3")
             << QStringLiteral("TÜRLERE GÖRE") << QStringLiteral("Tip Fatura 100")
             << QStringLiteral("Tip Senet 30") << QStringLiteral("Türler 130 / 2")
             << QStringLiteral("Genel 22 130 3");
    EXPECT_EQ(texts(prepared), expected);
}

// Runs the test once with false and once with true.
INSTANTIATE_TEST_SUITE_P(DetailFooter, SummaryReport, ::testing::Bool());

// Each case swaps one bad filter into the Tip band. The error message must name either the unknown
// field or the band that holds the filter: here an unknown field, an aggregate inside a row
// filter, and a cut-off expression.
TEST_F(SummaryReport, BadFiltersStopThePreparationWithAMessage) {
    const struct {
        const char* filter;
        const char* named;
    } cases[] = {
        {"Fr_Rapor.\"YOK\" > 0", "YOK"},
        {"Fr_Rapor.TUTAR > AVG(Fr_Rapor.TUTAR)", "Tip"},
        {"Fr_Rapor.TUTAR >", "Tip"},
    };
    for (const auto& c : cases) {
        auto t = ReportTemplate::fromXml(QString::fromUtf8(kSummary).arg(QString()).toUtf8(),
                                         QStringLiteral("Icmal"));
        // bands[5] is the sixth band of kSummary, the masterData band Tip over Fr_Rapor.
        t.pages[0].bands[5].filter = QString::fromUtf8(c.filter);
        report.setTemplate(t);
        // prepare must throw ReportError for every case; reaching ADD_FAILURE means the filter was
        // accepted.
        try {
            report.prepare();
            ADD_FAILURE() << "accepted " << c.filter;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.named)))
                << e.message().toStdString();
        }
    }
}

// Builds one UNVANI column with the rows "Alıcı 1" to "Alıcı count".
MemoryDataset labels(int count) {
    std::vector<QVariantList> rows;
    for (int i = 1; i <= count; ++i) rows.push_back({QStringLiteral("Alıcı %1").arg(i)});
    return MemoryDataset({QStringLiteral("UNVANI")}, std::move(rows));
}

// Worked layout: with left and right margins of 0, the 210 mm width splits into two 105 mm
// columns. A label's text at x=5 lands at 5 or 110. Rows start at the 0.45 mm top margin, so the
// first text sits at 0.45 + 5 = 5.45 and the next row's at 47.75. Seven rows take 296.1 mm, which
// with both margins makes exactly 297.
TEST(LabelSheet, RowsFillAcrossThenDownAndOntoTheNextSheet) {
    // 2 × 7 labels of 105 × 42.3 mm on A4, the sheet's rows centred on its height.
    Report r;
    r.setTemplate(ReportTemplate::fromXml(QByteArray(R"(<report format="1">
          <page left="0" right="0" top="0.45" bottom="0.45" columns="2">
            <band kind="masterData" dataset="Fr_Rapor_Ust" height="42.3">
              <text x="5" y="5" width="95" height="5">[Fr_Rapor_Ust."UNVANI"]</text>
            </band>
            <band kind="masterFooter" height="5"><text width="50" height="5">Son</text></band>
          </page></report>)"),
                                          QStringLiteral("Etiket")));
    MemoryDataset rows = labels(17);
    r.bindDataset(QStringLiteral("Fr_Rapor_Ust"), &rows);
    const PreparedReport prepared = r.prepare();
    // 17 labels at 14 per sheet need two sheets; the second holds 15 and 16 in its first row and
    // 17 alone in its second.
    ASSERT_EQ(prepared.pageCount(), 2);
    EXPECT_EQ(texts(prepared.page(0)).size(), 14);

    const struct {
        int page;
        const char* text;
        double x, y;
    } cases[] = {
        {0, "Alıcı 1", 5, 5.45},
        {0, "Alıcı 2", 110, 5.45},
        {0, "Alıcı 3", 5, 47.75},
        {0, "Alıcı 14", 110, 5.45 + 6 * 42.3},
        {1, "Alıcı 15", 5, 5.45},
        {1, "Alıcı 17", 5, 47.75},
        // A band across the page starts below the row the last label opened.
        {1, "Son", 0, 0.45 + 2 * 42.3},
    };
    for (const auto& c : cases) {
        const PreparedPage page = prepared.page(c.page);
        const DisplayItem* item = find(page, QString::fromUtf8(c.text));
        ASSERT_NE(item, nullptr) << c.text;
        EXPECT_NEAR(item->rect.left(), c.x, 1e-9) << c.text;
        EXPECT_NEAR(item->rect.top(), c.y, 1e-9) << c.text;
    }
}

// The band's three columns override the page's two. With the default 10 mm margins the usable
// width is 190 mm: (190 − 2 × 5) / 3 = 60 mm per column. Columns start at 10, 75 and 140, and the
// fourth label wraps to y = 10 + 20 = 30.
TEST(LabelSheet, BandColumnsAndGapOverrideThePageAndMustFit) {
    auto t = ReportTemplate::fromXml(QByteArray(R"(<report format="1">
          <page columns="2"><band kind="masterData" dataset="Fr_Rapor_Ust" height="20" columns="3" columnGap="5">
            <text width="60" height="5">[Fr_Rapor_Ust."UNVANI"]</text>
          </band></page></report>)"),
                                     QStringLiteral("Etiket"));
    MemoryDataset rows = labels(4);
    Report r;
    r.bindDataset(QStringLiteral("Fr_Rapor_Ust"), &rows);
    r.setTemplate(t);
    PreparedReport prepared = r.prepare();
    ASSERT_EQ(prepared.pageCount(), 1);
    // 190 mm across three columns with 5 mm between them: a column every 65 mm.
    const double xs[] = {10, 75, 140, 10};
    const double ys[] = {10, 10, 10, 30};
    for (int i = 0; i < 4; ++i) {
        const PreparedPage page = prepared.page(0);
        const DisplayItem* item = find(page, QStringLiteral("Alıcı %1").arg(i + 1));
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(item->rect.left(), xs[i], 1e-9) << i;
        EXPECT_NEAR(item->rect.top(), ys[i], 1e-9) << i;
    }

    // Two gaps of 100 mm already exceed the 190 mm usable width and leave no room for the columns,
    // so prepare must refuse the band.
    t.pages[0].bands[0].columnGap = 100;
    r.setTemplate(t);
    EXPECT_THROW(r.prepare(), ReportError);
}

// Each template page runs its own bands over the same dataset from its first row.
// Page#/TotalPages# count sheets across the whole report, which is why the landscape page prints 2
// / 2. Its filter drops Alıcı 2, so COUNT() gives 2 there against 3 on the A5 page.
TEST(TemplatePages, EachPagePrintsOnItsOwnSheetsWithItsOwnBands) {
    MemoryDataset rows = labels(3);
    Report r;
    r.bindDataset(QStringLiteral("Fr_Rapor"), &rows);
    r.setTemplate(ReportTemplate::fromXml(QByteArray(R"(<report format="1">
          <page paper="A5">
            <band kind="reportTitle" height="10"><text width="50" height="5">LİSTE</text></band>
            <band kind="masterData" dataset="Fr_Rapor" height="5">
              <text width="50" height="5">[Fr_Rapor.UNVANI]</text>
            </band>
            <band kind="reportSummary" height="5"><text width="50" height="5">[COUNT()] satır</text></band>
          </page>
          <page orientation="landscape">
            <band kind="reportTitle" height="10"><text width="50" height="5">ÖZET</text></band>
            <band kind="pageHeader" height="5"><text width="50" height="5">Sayfa [Page#] / [TotalPages#]</text></band>
            <band kind="masterData" dataset="Fr_Rapor" height="5" filter="Fr_Rapor.UNVANI &lt;&gt; 'Alıcı 2'">
              <text width="50" height="5">[Fr_Rapor.UNVANI]</text>
            </band>
            <band kind="reportSummary" height="5"><text width="50" height="5">[COUNT()] satır</text></band>
          </page></report>)"),
                                          QStringLiteral("Iki")));
    const PreparedReport prepared = r.prepare();
    ASSERT_EQ(prepared.pageCount(), 2);
    // A5 portrait; the second page has no paper attribute, and the default A4 turned landscape
    // gives 297 × 210.
    EXPECT_EQ(prepared.page(0).sizeMm, QSizeF(148, 210));
    EXPECT_EQ(prepared.page(1).sizeMm, QSizeF(297, 210));
    EXPECT_EQ(
        texts(prepared.page(0)),
        QStringList({QStringLiteral("LİSTE"), QStringLiteral("Alıcı 1"), QStringLiteral("Alıcı 2"),
                     QStringLiteral("Alıcı 3"), QStringLiteral("3 satır")}));
    EXPECT_EQ(texts(prepared.page(1)),
              QStringList({QStringLiteral("ÖZET"), QStringLiteral("Sayfa 2 / 2"),
                           QStringLiteral("Alıcı 1"), QStringLiteral("Alıcı 3"),
                           QStringLiteral("2 satır")}));
}

// Set values must survive toXml and fromXml. A band's columnGap is optional, so an explicit 0 is
// kept apart from an unset gap that would follow the page.
TEST(TemplateFile, NewBandAndPageAttributesRoundTripAndBadValuesAreRefused) {
    const QByteArray xml = R"(<report format="1">
      <page columns="2" columnGap="2.5">
        <band kind="masterData" dataset="Fr_Rapor" filter="Fr_Rapor.TIP = 'Çek'" columns="3" columnGap="0"/>
        <band kind="detailFooter" printIfEmpty="true"/>
      </page></report>)";
    const ReportTemplate t = ReportTemplate::fromXml(xml, QStringLiteral("Yeni"));
    const Page& page = t.pages.at(0);
    EXPECT_EQ(page.columns, 2);
    EXPECT_EQ(page.columnGap, 2.5);
    EXPECT_EQ(page.bands.at(0).filter, QStringLiteral("Fr_Rapor.TIP = 'Çek'"));
    EXPECT_EQ(page.bands.at(0).columns, 3);
    EXPECT_EQ(page.bands.at(0).columnGap, std::optional<double>(0));
    EXPECT_TRUE(page.bands.at(1).printIfEmpty);
    EXPECT_FALSE(page.bands.at(0).printIfEmpty);
    // Saving and reloading must give an equal template, compared with the type's operator==.
    EXPECT_EQ(ReportTemplate::fromXml(t.toXml(), t.name), t);
    // Left out, they take the defaults and are not written.
    const QByteArray plain =
        ReportTemplate::fromXml(
            R"(<report format="1"><page><band kind="masterData"/></page></report>)",
            QStringLiteral("Eski"))
            .toXml();
    // A template written with default values must not contain these attribute names.
    for (const char* attr : {"columns", "columnGap", "filter", "printIfEmpty"})
        EXPECT_FALSE(plain.contains(attr)) << attr;

    // Zero or non-numeric columns, negative gaps or band columns, and a printIfEmpty that is not a
    // boolean must each make fromXml throw ReportError.
    for (const char* bad :
         {R"(<page columns="0"/>)", R"(<page columns="x"/>)", R"(<page columnGap="-1"/>)",
          R"(<page><band kind="masterData" columns="-2"/></page>)",
          R"(<page><band kind="masterData" columnGap="-3"/></page>)",
          R"(<page><band kind="detailFooter" printIfEmpty="evet"/></page>)"})
        EXPECT_THROW(
            ReportTemplate::fromXml(QByteArray("<report format=\"1\">") + bad + "</report>",
                                    QStringLiteral("Bozuk")),
            ReportError)
            << bad;
}

}  // namespace
