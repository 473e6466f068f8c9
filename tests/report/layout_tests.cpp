/*
 * Tests Report::prepare, which lays the bands of a ReportTemplate out over the bound datasets into
 * a PreparedReport. Most tests use an account statement template: accounts as master rows, grouped
 * by GRUP, each followed by its movements found by key, with group and account totals and running
 * and per-page sums. The tests change one band's settings at a time through reportTemplate() and
 * check where texts land. The PDF test reads the text back with the external pdftotext tool.
 * Further tests cover errors, overflowing sums, variables and whether a total page count needs one
 * layout pass or two.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "../core/qt_printers.h"
#include "report/report.h"
#include "support/temp_dir.h"

namespace {

using namespace report;
using core::Decimal;

// Dereferences the parse result without a check, so the text must be a valid dot-decimal number.
QVariant dec(const char* text) {
    return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(text)));
}

// A statement of accounts grouped by account group, each account (master) with its
// movements (detail). Fixed band heights on a 100 × 120 mm page put the rows on three pages:
// page 1 holds C1's four movements and C2's first three, page 2 the rest, page 3 only the
// closing footer of group B and the summary.
const char* kStatement = R"(<?xml version="1.0" encoding="UTF-8"?>
<report format="1">
  <page paper="custom" width="100" height="120">
    <band kind="reportTitle" height="10">
      <text name="Baslik" width="80" height="6" size="12" style="bold">HESAP EKSTRESİ</text>
    </band>
    <band kind="pageHeader" height="10">
      <text name="Sayfa" width="40" height="5">Sayfa [Page#] / [TotalPages#]</text>
      <text name="DevredenEtiket" x="40" width="15" height="5">[IIF(Page# > 1, 'Devreden', '')]</text>
      <text name="Devreden" x="55" width="25" height="5" format="money" hAlign="right">[IIF(Page# > 1, SUM(Fr_Rapor_Alt."TUTAR", RUNNING), '')]</text>
    </band>
    <band kind="columnHeader" height="5">
      <text name="Kolonlar" width="80" height="5" frame="b">Tarih  Tutar</text>
    </band>
    <band kind="groupHeader" name="GrupBasi" height="6" condition="[Fr_Rapor_Ust.&quot;GRUP&quot;]">
      <text name="GrupAdi" width="80" height="6">Grup [Fr_Rapor_Ust."GRUP"]</text>
    </band>
    <band kind="masterData" name="Hesap" dataset="Fr_Rapor_Ust" height="8">
      <text name="HesapAdi" width="80" height="8">Hesap [Fr_Rapor_Ust."KOD"]</text>
    </band>
    <band kind="detailData" name="Hareket" dataset="Fr_Rapor_Alt" height="5">
      <text name="Tutar" x="40" width="40" height="5" format="money" hAlign="right">[Fr_Rapor_Alt."TUTAR"]</text>
    </band>
    <band kind="detailFooter" name="HesapSonu" height="5">
      <text name="HesapToplam" width="80" height="5">Hesap toplamı [SUM(Fr_Rapor_Alt."TUTAR")]</text>
    </band>
    <band kind="groupFooter" name="GrupSonu" height="6">
      <text name="GrupToplam" width="80" height="6">Grup [Fr_Rapor_Ust."GRUP"] toplamı [SUM(Fr_Rapor_Alt."TUTAR")] / [COUNT()] hesap</text>
    </band>
    <band kind="pageFooter" height="10">
      <text name="Nakli" width="80" height="5" format="money">Nakli Yekün [SUM(Fr_Rapor_Alt."TUTAR", RUNNING)]</text>
      <text name="SayfaToplam" y="5" width="80" height="5" format="money">Sayfa toplamı [SUM(Fr_Rapor_Alt."TUTAR")]</text>
    </band>
    <band kind="reportSummary" height="6">
      <text name="Genel" width="80" height="6" format="money">Genel toplam [SUM(Fr_Rapor_Alt."TUTAR")]</text>
    </band>
  </page>
</report>
)";

class StatementReport : public ::testing::Test {
  protected:
    // C1 and C2 form group A and C3 forms group B. Binding names differ in case from the
    // template's, so binding must ignore case.
    StatementReport()
        : accounts({QStringLiteral("KOD"), QStringLiteral("GRUP")},
                   {{QStringLiteral("C1"), QStringLiteral("A")},
                    {QStringLiteral("C2"), QStringLiteral("A")},
                    {QStringLiteral("C3"), QStringLiteral("B")}}),
          movements({QStringLiteral("HESAP"), QStringLiteral("TUTAR")}, movementRows()) {
        // Detail rows are matched to the current master by movements.HESAP = accounts.KOD.
        movements.linkTo(QStringLiteral("KOD"), QStringLiteral("HESAP"));
        report.setTemplate(
            ReportTemplate::fromXml(QByteArray(kStatement), QStringLiteral("Ekstre")));
        report.bindDataset(QStringLiteral("FR_RAPOR_UST"), &accounts);
        report.bindDataset(QStringLiteral("fr_rapor_alt"), &movements);
    }

    // Account totals are C1 1001.00, C3 17.5 and C2 210.21, so the grand total is 1228.71.
    static std::vector<QVariantList> movementRows() {
        std::vector<QVariantList> rows;
        for (const char* t : {"100.10", "200.20", "300.30", "400.40"})
            rows.push_back({QStringLiteral("C1"), dec(t)});
        // C3's rows come before C2's: the detail follows the master by key, not by order.
        for (const char* t : {"1.5", "2.5", "3.5", "4.5", "5.5"})
            rows.push_back({QStringLiteral("C3"), dec(t)});
        for (const char* t : {"10.01", "20.02", "30.03", "40.04", "50.05", "60.06"})
            rows.push_back({QStringLiteral("C2"), dec(t)});
        return rows;
    }

    MemoryDataset accounts;
    MemoryDataset movements;
    Report report;
};

// pdftotext separates pages with form feeds. On a timeout after 60 s or a nonzero exit, the
// returned marker text makes every later check fail while showing what happened.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Page 1 holds C1 (1001.00) and C2's first three movements (60.06), a page sum of 1061.06. Page 2
// holds 150.15 of C2 and C3's 17.5, so its page sum is 167.65 and the running sum 1228.71. Page 3
// adds nothing. Sums without a format print the Decimal as it is, so 1001,00 keeps two places and
// 17,5 one.
TEST_F(StatementReport, PdfCarriesPagesTotalsAndCarriedForwardSums) {
    const PreparedReport prepared = report.prepare();
    ASSERT_EQ(prepared.pageCount(), 3);
    testsupport::TempDir dir;
    const QString path = dir.path() + QStringLiteral("/ekstre.pdf");
    prepared.exportPdf(path);
    const QStringList pages = pdfText(path).split(u'\f');
    ASSERT_GE(pages.size(), 3) << pages.join(u'\f').toStdString();
    const auto simplified = [&pages](int i) { return pages[i].simplified(); };

    // Each page's texts in the order they appear; what must not appear is checked apart.
    const std::vector<std::vector<const char*>> expected = {
        {"HESAP EKSTRESİ", "Sayfa 1 / 3", "Tarih Tutar", "Grup A", "Hesap C1", "100,10", "400,40",
         "Hesap toplamı 1001,00", "Hesap C2", "30,03", "Nakli Yekün 1.061,06",
         "Sayfa toplamı 1.061,06"},
        {"Sayfa 2 / 3", "Devreden 1.061,06", "Tarih Tutar", "40,04", "60,06",
         "Hesap toplamı 210,21", "Grup A toplamı 1211,21 / 2 hesap", "Grup B", "Hesap C3", "1,50",
         "5,50", "Hesap toplamı 17,5", "Nakli Yekün 1.228,71", "Sayfa toplamı 167,65"},
        {"Sayfa 3 / 3", "Devreden 1.228,71", "Grup B toplamı 17,5 / 1 hesap",
         "Genel toplam 1.228,71", "Nakli Yekün 1.228,71", "Sayfa toplamı 0,00"},
    };
    // from moves to each match, so the texts must appear in the listed order.
    for (int i = 0; i < 3; ++i) {
        const QString text = simplified(i);
        qsizetype from = 0;
        for (const char* e : expected[i]) {
            const qsizetype at = text.indexOf(QString::fromUtf8(e), from);
            EXPECT_GE(at, 0) << "page " << i + 1 << " lacks or misorders \"" << e << "\":\n"
                             << text.toStdString();
            if (at >= 0) from = at;
        }
    }
    // The Devreden text depends on Page# > 1, so the first page shows neither label nor amount.
    EXPECT_FALSE(simplified(0).contains(QStringLiteral("Devreden")));
    EXPECT_FALSE(simplified(0).contains(QStringLiteral("40,04")));
    EXPECT_FALSE(simplified(1).contains(QStringLiteral("HESAP EKSTRESİ")));
    EXPECT_FALSE(simplified(1).contains(QStringLiteral("Hesap C2")));  // C2 began on page 1
    EXPECT_FALSE(simplified(2).contains(QStringLiteral("5,50")));
}

// The second run must start from the first row with all sums cleared, or its pages would differ.
TEST_F(StatementReport, PreparingTwiceGivesTheSamePages) {
    const PreparedReport first = report.prepare();
    const PreparedReport second = report.prepare();
    ASSERT_EQ(first.pageCount(), second.pageCount());
    for (int p = 0; p < first.pageCount(); ++p) {
        ASSERT_EQ(first.page(p).items.size(), second.page(p).items.size());
        for (std::size_t i = 0; i < first.page(p).items.size(); ++i) {
            EXPECT_EQ(first.page(p).items[i].text, second.page(p).items[i].text);
            EXPECT_EQ(first.page(p).items[i].rect, second.page(p).items[i].rect);
        }
    }
}

// The y of the first text item whose text starts so on the page.
double topOf(const PreparedPage& page, const QString& start) {
    // Returns -1 when no text item matches, which the tests read as absence.
    for (const DisplayItem& item : page.items)
        if (item.kind == DisplayItem::Kind::Text && item.text.startsWith(start))
            return item.rect.top();
    return -1;
}

// keepTogether keeps an account band with its movements on one page.
TEST_F(StatementReport, KeepTogetherMovesAnAccountWithItsMovements) {
    ReportTemplate& t = report.reportTemplate();
    for (Band& b : t.pages[0].bands)
        if (b.kind == BandKind::MasterData) b.keepTogether = true;
    const PreparedReport prepared = report.prepare();
    // C2 (8 + 6 × 5 + 5 = 43 mm) no longer fits below C1 on page 1: it opens page 2 whole.
    EXPECT_LT(topOf(prepared.page(0), QStringLiteral("Hesap C2")), 0);
    // 25 mm is the 10 mm top margin seen at y 10 in the A5 test, plus the 10 mm page header and
    // the 5 mm column header; the report title appears on page 1 only.
    EXPECT_DOUBLE_EQ(topOf(prepared.page(1), QStringLiteral("Hesap C2")), 25);
    EXPECT_GE(topOf(prepared.page(1), QStringLiteral("60,06")), 0);
}

// startNewPage does not push the first group off page 1, where nothing has been printed before it
// but headers.
TEST_F(StatementReport, GroupHeaderCanStartEachGroupOnANewPage) {
    for (Band& b : report.reportTemplate().pages[0].bands)
        if (b.kind == BandKind::GroupHeader) b.startNewPage = true;
    const PreparedReport prepared = report.prepare();
    // The first group stays below the title; group B leaves the rest of page 2 empty.
    EXPECT_DOUBLE_EQ(topOf(prepared.page(0), QStringLiteral("Grup A")), 35);
    ASSERT_EQ(prepared.pageCount(), 3);
    EXPECT_GE(topOf(prepared.page(1), QStringLiteral("Grup A toplamı")), 0);
    EXPECT_DOUBLE_EQ(topOf(prepared.page(2), QStringLiteral("Grup B")), 25);
    EXPECT_GE(topOf(prepared.page(2), QStringLiteral("Genel toplam")), 0);
}

// The master band and its text are both set to stretch and wrap, with text long enough to need
// several lines at 80 mm.
TEST_F(StatementReport, WrappedTextStretchesItsBand) {
    ReportTemplate& t = report.reportTemplate();
    for (Band& b : t.pages[0].bands) {
        if (b.kind != BandKind::MasterData) continue;
        b.stretch = true;
        ReportObject& o = b.objects[0];
        o.wordWrap = true;
        o.stretch = true;
        o.text = QStringLiteral("Hesap [Fr_Rapor_Ust.\"KOD\"] ") +
                 QString(QStringLiteral("uzun açıklama ")).repeated(12);
    }
    const PreparedReport prepared = report.prepare();
    const PreparedPage& page = prepared.page(0);
    const double master = topOf(page, QStringLiteral("Hesap C1"));
    const double firstMovement = topOf(page, QStringLiteral("100,10"));
    double textHeight = 0;
    for (const DisplayItem& item : page.items)
        if (item.text.startsWith(QStringLiteral("Hesap C1"))) textHeight = item.rect.height();
    EXPECT_GT(textHeight, 8);  // several lines at 80 mm
    // The text sits at the top of its band, so the first movement starts right below the grown
    // text.
    EXPECT_DOUBLE_EQ(firstMovement - master, textHeight);
}

// The message names the template, the object or band, and the field or dataset as written.
TEST_F(StatementReport, MissingFieldOrDatasetIsNamedInTheMessage) {
    ReportTemplate& t = report.reportTemplate();
    for (Band& b : t.pages[0].bands)
        if (b.kind == BandKind::DetailData)
            b.objects[0].text = QStringLiteral("[Fr_Rapor_Alt.\"TUTARR\"]");
    try {
        report.prepare();
        FAIL() << "prepared";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("\"Ekstre\" rapor şablonunda \"Tutar\" nesnesinin kullandığı "
                                 "Fr_Rapor_Alt.\"TUTARR\" alanı veri kümesinde yok."));
    }
    // Unbinding the detail dataset moves the error from the object to the band that reads the
    // dataset.
    report.bindDataset(QStringLiteral("Fr_Rapor_Alt"), nullptr);
    try {
        report.prepare();
        FAIL() << "prepared";
    } catch (const ReportError& e) {
        EXPECT_EQ(
            e.message(),
            QStringLiteral("\"Ekstre\" rapor şablonunda \"Hareket\" bandı \"Fr_Rapor_Alt\" veri "
                           "kümesini kullanıyor, ama bu adla bağlı bir veri kümesi yok."));
    }
}

// Each amount's first argument already fills most of the signed 64-bit range, and two of them
// overflow; the account and grand sums then print ### instead of a number.
TEST_F(StatementReport, OverflowingSumPrintsAMarkAndPageWithoutRoomIsRefused) {
    movements = MemoryDataset(
        {QStringLiteral("HESAP"), QStringLiteral("TUTAR")},
        {{QStringLiteral("C1"), QVariant::fromValue(Decimal(9000000000000000000, 2))},
         {QStringLiteral("C1"), QVariant::fromValue(Decimal(9000000000000000000, 2))}});
    movements.linkTo(QStringLiteral("KOD"), QStringLiteral("HESAP"));
    const PreparedReport prepared = report.prepare();
    EXPECT_GE(topOf(prepared.page(0), QStringLiteral("Hesap toplamı ###")), 0);
    EXPECT_GE(topOf(prepared.page(prepared.pageCount() - 1), QStringLiteral("Genel toplam ###")),
              0);

    // reportTemplate() returns the template by reference, so the change applies to the next
    // prepare.
    Page& page = report.reportTemplate().pages[0];
    page.customHeight = 45;  // 10 + 10 header + 5 column header + 10 footer + 10 leaves nothing
    try {
        report.prepare();
        FAIL() << "prepared";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("basılacak yer kalmıyor")))
            << e.message().toStdString();
    }
}

// Loading a missing file replaces the template set before with an empty one instead of throwing,
// and an empty template prepares to zero pages.
TEST(Report, MissingTemplateFileGivesAnEmptyReport) {
    testsupport::TempDir dir;
    Report r;
    r.setTemplate(ReportTemplate::fromXml(QByteArray(kStatement), QStringLiteral("Eski")));
    r.load(dir.path() + QStringLiteral("/Yok.fr3"));
    EXPECT_TRUE(r.reportTemplate().pages.empty());
    EXPECT_EQ(r.prepare().pageCount(), 0);
}

// A5 is 148 × 210 mm, and the band and object at 0 with the default margins put the text at (10,
// 10). The variable 1 makes the checkbox checked.
TEST(Report, VariablesAndSimpleReportWithoutData) {
    Report r;
    r.setTemplate(ReportTemplate::fromXml(
        QByteArray(R"(<report format="1"><page paper="A5"><band kind="reportTitle" height="20">
          <text name="Yazi" width="120" height="5">[Tutar_Yazi]</text>
          <checkbox name="Onay" x="0" y="6" width="4" height="4">[Onayli]</checkbox>
        </band></page></report>)"),
        QStringLiteral("Makbuz")));
    r.setVariables([](const QString& name) -> QVariant {
        // Variable names are compared regardless of case.
        if (name.compare(QStringLiteral("tutar_yazi"), Qt::CaseInsensitive) == 0)
            return amountInWords(*Decimal::parse(u"1250.75"));
        if (name.compare(QStringLiteral("onayli"), Qt::CaseInsensitive) == 0) return 1;
        return QVariant();
    });
    const PreparedReport prepared = r.prepare();
    ASSERT_EQ(prepared.pageCount(), 1);
    EXPECT_EQ(prepared.page(0).sizeMm, QSizeF(148, 210));
    ASSERT_EQ(prepared.page(0).items.size(), 2u);
    EXPECT_EQ(prepared.page(0).items[0].text, QStringLiteral("BİNİKİYÜZELLİ.TL / YETMİŞBEŞ.Kr "));
    EXPECT_EQ(prepared.page(0).items[0].rect, QRectF(10, 10, 120, 5));
    EXPECT_TRUE(prepared.page(0).items[1].checked);
}

// What a template does with its page total decides whether it is laid out once, its pages
// shown as they come, or twice. Ten rows of 9 mm on pages that hold five.
TEST(Report, PageTotalsAreRightWhetherLaidOutOnceOrTwice) {
    struct Case {
        const char* where;  // the band holding the text
        const char* text;
        const char* format;
        int passes;
        std::vector<const char*> perPage;
    } cases[] = {
        {"pageFooter", "Sayfa [Page#] / [TotalPages#]", "", 1, {"Sayfa 1 / 2", "Sayfa 2 / 2"}},
        {"pageHeader", "[TotalPages#] sayfa", "number:0.00", 1, {"2,00 sayfa", "2,00 sayfa"}},
        // A carried-over line on every page but the last, in either order of the operands.
        {"pageFooter", "[IIF(Page# &lt; TotalPages#, 'Nakli', 'Son')]", "", 1, {"Nakli", "Son"}},
        {"pageFooter", "[IIF(TotalPages# &gt;= Page#, 'a', 'b')][IIF(TotalPages# = Page#, 'c', 'd')]",
         "", 1, {"ad", "ac"}},
        // The page header does not know yet whether its page is the last.
        {"pageHeader", "[IIF(Page# = TotalPages#, 'Son', 'Devam')]", "", 2, {"Devam", "Son"}},
        {"pageFooter", "[TotalPages# - Page#] sayfa kaldı", "", 2, {"1 sayfa kaldı", "0 sayfa kaldı"}},
    };
    for (const Case& c : cases) {
        const QString xml = QStringLiteral(
                                R"(<report format="1"><page paper="custom" width="100" height="55" left="0" top="0" right="0" bottom="0">
              <band kind="%1" height="5"><text name="T" width="90" height="5" format="%3">%2</text></band>
              <band kind="masterData" dataset="Fr_Rapor" height="9"><text width="50" height="9">Satır [Fr_Rapor."N"]</text></band>
            </page></report>)")
                                .arg(QString::fromUtf8(c.where), QString::fromUtf8(c.text),
                                     QString::fromUtf8(c.format));
        std::vector<QVariantList> rows;
        for (int i = 1; i <= 10; ++i) rows.push_back({i});
        MemoryDataset data({QStringLiteral("N")}, rows);
        // Each case has its own Report, data and output.
        Report r;
        r.setTemplate(ReportTemplate::fromXml(xml.toUtf8(), QStringLiteral("Toplam")));
        r.bindDataset(QStringLiteral("Fr_Rapor"), &data);
        // The text under test: the one that is not a row's.
        const auto total = [](const PreparedPage& page) {
            for (const DisplayItem& d : page.items)
                if (!d.text.startsWith(QStringLiteral("Satır"))) return d.text;
            return QString();
        };
        PreparedReport out;
        int calls = 0;
        QString firstWhileGrowing;
        // The callback runs once per finished page in each pass and always returns true. On its
        // first call it records the first page as it then stands.
        r.setProgress([&](int) {
            if (++calls == 1 && out.pageCount() == 1) {
                EXPECT_FALSE(out.isComplete());
                firstWhileGrowing = total(out.page(0));
            }
            return true;
        });
        // Whether two passes are needed is decided from the template alone, before preparing.
        EXPECT_EQ(r.laysOutTwice(), c.passes == 2) << c.text;
        r.prepare(out);
        EXPECT_TRUE(out.isComplete());
        ASSERT_EQ(out.pageCount(), 2) << c.text;
        // Two pages per pass give two or four calls.
        EXPECT_EQ(calls, 2 * c.passes) << c.text;
        for (int p = 0; p < 2; ++p)
            EXPECT_EQ(total(out.page(p)), QString::fromUtf8(c.perPage[p]))
                << c.text << " page " << p + 1;
        // Before the total is known, a page shows a mark in its place, never a wrong number.
        if (c.passes == 1 && QByteArray(c.text).contains("[TotalPages#]")) {
            EXPECT_TRUE(firstWhileGrowing.contains(QStringLiteral("…")))
                << firstWhileGrowing.toStdString();
        } else if (c.passes == 2) {
            // The first call of two passes comes from the counting pass, which adds no page to
            // out, so nothing was recorded.
            EXPECT_TRUE(firstWhileGrowing.isEmpty()) << "the counting pass shows no page";
        }
    }
}

}  // namespace
