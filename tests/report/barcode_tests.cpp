#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include "report/barcode.h"
#include "report/exports.h"
#include "report/report.h"
#include "support/temp_dir.h"

namespace {

using namespace report;

// One row, three barcodes: a valid EAN-13, an EAN-13 given letters and a QR code.
const char* kLabels = R"(<?xml version="1.0" encoding="UTF-8"?>
<report format="1">
  <page paper="custom" width="100" height="100" left="0" top="0" right="0" bottom="0">
    <band kind="masterData" dataset="Fr_Rapor" height="90">
      <barcode name="Ean" x="10" y="5" width="60" height="25" barcode="ean13">[Fr_Rapor."KOD"]</barcode>
      <barcode name="Kotu" x="10" y="35" width="60" height="15" barcode="EAN13">[Fr_Rapor."ADI"]</barcode>
      <barcode name="Kare" x="10" y="55" width="40" height="30" barcode="qr">[Fr_Rapor."ADI"] [Fr_Rapor."KOD"]</barcode>
    </band>
  </page>
</report>
)";

// Dark runs along a row of pixels between two x positions: a bar each.
int darkRuns(const QImage& image, int y, int x0, int x1) {
    int runs = 0;
    bool dark = false;
    for (int x = x0; x < x1; ++x) {
        const bool d = image.pixelColor(x, y).lightness() < 128;
        if (d && !dark) ++runs;
        dark = d;
    }
    return runs;
}

int darkPixels(const QImage& image, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += image.pixelColor(x, y).lightness() < 128;
    return n;
}

class BarcodeReport : public ::testing::Test {
  protected:
    BarcodeReport()
        : rows({QStringLiteral("KOD"), QStringLiteral("ADI")},
               {{QStringLiteral("5901234123457"), QStringLiteral("Şeker ABC")}}) {
        report.setTemplate(ReportTemplate::fromXml(QByteArray(kLabels), QStringLiteral("Etiket")));
        report.bindDataset(QStringLiteral("Fr_Rapor"), &rows);
    }

    // The page at 200 dpi (8 dots a millimetre, near enough), as the image export draws it
    // and as pdftoppm draws the PDF.
    void checkPage(const QImage& page) {
        ASSERT_FALSE(page.isNull());
        const double perMm = page.width() / 100.0;
        const auto px = [perMm](double mm) { return int(mm * perMm); };
        // EAN-13: 30 bars (guards included) across the middle of the symbol.
        EXPECT_GE(darkRuns(page, px(15), px(10), px(70)), 30);
        EXPECT_LE(darkRuns(page, px(15), px(10), px(70)), 32);
        // The letters are printed as they are, no bars: a line of text has far fewer dark
        // runs in a row than a barcode, and the top of the box stays white.
        EXPECT_EQ(darkPixels(page, QRect(px(10), px(35), px(60), px(3))), 0);
        EXPECT_GT(darkPixels(page, QRect(px(10), px(38), px(60), px(9))), 0);
        // QR: a square of modules, centred in its box; the box's left edge stays white.
        EXPECT_GT(darkRuns(page, px(70), px(15), px(45)), 5);
        EXPECT_EQ(darkPixels(page, QRect(px(10), px(55), px(4), px(30))), 0);
    }

    MemoryDataset rows;
    Report report;
    testsupport::TempDir dir;
};

TEST_F(BarcodeReport, BarsAreDrawnAlikeInPicturesAndPdf) {
    const PreparedReport prepared = report.prepare();
    ASSERT_EQ(prepared.pageCount(), 1);
    const auto& items = prepared.page(0).items;
    ASSERT_EQ(items.size(), 3u);
    for (const DisplayItem& d : items) EXPECT_EQ(d.kind, DisplayItem::Kind::Barcode);
    EXPECT_EQ(items[0].text, QStringLiteral("5901234123457"));
    EXPECT_EQ(items[0].barcodeType, QStringLiteral("ean13"));

    {
        SCOPED_TRACE("png");
        checkPage(renderPage(prepared, 0, 200));
    }
    const QString pdf = dir.file(QStringLiteral("etiket.pdf"));
    prepared.exportPdf(pdf);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, dir.file(QStringLiteral("sayfa"))});
    ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().data();
    {
        SCOPED_TRACE("pdf");
        checkPage(
            QImage(dir.file(QStringLiteral("sayfa.png"))).convertToFormat(QImage::Format_RGB32));
    }
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Şeker ABC"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("901234")))
        << text.toStdString();  // digits under the bars
}

TEST_F(BarcodeReport, PreparedFileAndExportsKeepTheSymbologyAndOutline) {
    PreparedReport prepared = report.prepare();
    prepared.outline() = {{QStringLiteral("Grup A"), 0, 0}, {QStringLiteral("Şeker <&>"), 0, 1}};
    const QString path = dir.file(QStringLiteral("etiket.zrp"));
    prepared.saveFile(path);
    // Barcodes need a program that knows them: the file says so by its format version.
    EXPECT_TRUE(prepared.toFileData().contains("format=\"2\""));
    const PreparedReport loaded = PreparedReport::loadFile(path);
    ASSERT_EQ(loaded.pageCount(), 1);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.page(0).items[i].kind, DisplayItem::Kind::Barcode);
        EXPECT_EQ(loaded.page(0).items[i].barcodeType, prepared.page(0).items[i].barcodeType);
        EXPECT_EQ(loaded.page(0).items[i].text, prepared.page(0).items[i].text);
    }
    EXPECT_EQ(renderPage(loaded, 0, 100), renderPage(prepared, 0, 100));
    EXPECT_EQ(loaded.outline(), prepared.outline());

    const QString html = dir.file(QStringLiteral("etiket.html"));
    exportHtml(prepared, html, QStringLiteral("Etiket"));
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(f.readAll());
    EXPECT_EQ(content.count(QStringLiteral("<img")), 3);
    EXPECT_TRUE(content.contains(QStringLiteral("alt=\"5901234123457\"")));
}

TEST(Barcode, ValuesTheSymbologyCannotHoldAreRefused) {
    struct Case {
        const char* type;
        QString value;
        bool ok;
    };
    const Case cases[] = {
        {"ean13", QStringLiteral("590123412345"), true},    // check digit added
        {"ean13", QStringLiteral("5901234123457"), true},   // check digit right
        {"ean13", QStringLiteral("5901234123458"), false},  // check digit wrong
        {"ean13", QStringLiteral("59012341234A"), false},
        {"ean13", QStringLiteral("1234567"), false},  // an EAN-8's length
        {"ean8", QStringLiteral("1234567"), true},
        {"", QStringLiteral("ABC-123 şık"), false},  // Code 128 holds no Turkish letters
        {"code128", QStringLiteral("ABC-123"), true},
        {"qr", QStringLiteral("Şükrü Öz, İzmir"), true},
        {"datamatrix", QStringLiteral("STK-0001"), true},
        {"qr", QString(), false},
        {"olmayan", QStringLiteral("123"), false},
    };
    for (const Case& c : cases) {
        const QString why = barcode::problem(QLatin1String(c.type), c.value);
        EXPECT_EQ(why.isEmpty(), c.ok)
            << c.type << " " << c.value.toStdString() << ": " << why.toStdString();
    }
    // Whatever is refused still paints (its text) without harm.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const Case& c : cases)
        barcode::paint(painter, QRectF(0, 0, 200, 100), QLatin1String(c.type), c.value, Font(), 4);
}

// The layout reports each finished page and stops when told to.
TEST(ReportProgress, CountsPagesAndCancels) {
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<report format="1">
  <page paper="custom" width="100" height="50" left="0" top="0" right="0" bottom="0">
    <band kind="pageHeader" height="5"><text width="50" height="5">Sayfa [Page#] / [TotalPages#]</text></band>
    <band kind="masterData" dataset="Fr_Rapor" height="9">
      <text width="50" height="9">[Fr_Rapor."N"]</text>
    </band>
  </page>
</report>
)";
    std::vector<QVariantList> data;
    for (int i = 0; i < 50; ++i) data.push_back({i});
    MemoryDataset rows({QStringLiteral("N")}, data);
    Report r;
    r.setTemplate(ReportTemplate::fromXml(QByteArray(xml), QStringLiteral("Uzun")));
    r.bindDataset(QStringLiteral("Fr_Rapor"), &rows);
    std::vector<int> calls;
    r.setProgress([&calls](int pages) {
        calls.push_back(pages);
        return true;
    });
    const PreparedReport all = r.prepare();
    ASSERT_EQ(all.pageCount(), 10);  // 5 rows a page
    // One pass: the page total printed alone is filled in when the report is complete.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    r.setProgress([](int pages) { return pages < 3; });
    try {
        r.prepare();
        FAIL() << "not cancelled";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.message(), Report::kCancelledMessage);
    }
}

}  // namespace
