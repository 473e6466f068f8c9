/*
 * Checks every way a prepared report leaves the program: page pictures, HTML, CSV, XLSX, RTF, XML,
 * fixed-grid text for dot-matrix printers, and the report's own file, which must load back into
 * equal pages. The fixture gives each test a fresh three-page sampleReport() and its own temporary
 * directory. renderPage serves as the reference picture, and sampleRows gives the expected rows of
 * each page. Failing files and folders must raise ReportError naming the file. A separate test
 * builds a report long enough that its pages are held in a temporary file, and reads them back
 * from it and from a copy.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <functional>

#include "report/exports.h"
#include "report/report_error.h"
#include "sample_report.h"
#include "sheet/workbook.h"
#include "support/temp_dir.h"

namespace reporttest {
namespace {

using report::PreparedReport;

// A failed open is recorded as a test failure with the path, and the empty result then makes the
// caller's own check fail too.
QByteArray readAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Fields of semicolon-separated values as RFC 4180 quotes them.
QList<QStringList> parseCsv(const QString& text) {
    // A semicolon or CRLF ends a field or a row only outside quotes, so a bare LF inside a quoted
    // field stays part of the text. For example `"a""b";c` followed by CRLF gives the single row
    // {a"b, c}.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled-quote test must come before the closing-quote test, or the first quote
            // of an escaped pair would end the field; ++i skips the pair's second half.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                   text[i + 1] == QLatin1Char('\n')) {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Every row must be closed by CRLF; text left over here belongs to an unterminated last row,
    // which is not added to the result.
    EXPECT_TRUE(field.isEmpty() && row.isEmpty()) << "the last row is not ended by CRLF";
    return rows;
}

class ExportTest : public ::testing::Test {
  protected:
    // The expected content of the exports that have no page breaks: the three pages' sampleRows
    // joined in page order.
    QList<QStringList> allRows() const {
        QList<QStringList> rows;
        for (int p = 0; p < 3; ++p) rows += sampleRows(p);
        return rows;
    }
    // gtest builds a new fixture for each test, so a test that changes m_report with setPage
    // leaves the others untouched.
    PreparedReport m_report = sampleReport();
    testsupport::TempDir m_dir;
};

TEST_F(ExportTest, PicturesArePaintedPageByPageInEveryFormat) {
    const QImage first = report::renderPage(m_report, 0, 100);
    // 297 mm at 100 dpi is 1169.3 px and the expected height is 1170, and 210 mm is 826.8 px
    // against 827. Both sizes are consistent with rounding up.
    ASSERT_EQ(first.size(), QSize(827, 1170));  // A4 at 100 dots per inch
    // The heading's frame (10 mm from the corner) is drawn; the middle of the page is blank.
    bool framed = false;
    for (int x = 37; x <= 42; ++x) framed = framed || first.pixelColor(x, 55).lightness() < 128;
    EXPECT_TRUE(framed);
    // (400, 900) is about 102 mm by 229 mm, well inside the page and away from every printed
    // object.
    EXPECT_EQ(first.pixelColor(400, 900), QColor(Qt::white));
    // The extension of the given path picks the image format that is written.
    for (const char* ext : {"png", "tif", "bmp", "jpg"}) {
        SCOPED_TRACE(ext);
        const QString path = m_dir.file(QStringLiteral("liste.%1").arg(QLatin1String(ext)));
        // With several pages, each file takes the page number from 1 before the extension, so
        // liste.png becomes liste_1.png, liste_2.png and liste_3.png.
        const QStringList files = report::exportImages(m_report, path, 100);
        ASSERT_EQ(files.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(QFileInfo(files[i]).fileName(),
                      QStringLiteral("liste_%1.%2").arg(i + 1).arg(QLatin1String(ext)));
            QImage image(files[i]);
            ASSERT_FALSE(image.isNull());
            // The third sample page is landscape, so its width and height are swapped.
            EXPECT_EQ(image.size(), i == 2 ? QSize(1170, 827) : QSize(827, 1170));
            // The lossless formats hold exactly what the preview and the printer paint.
            if (QLatin1String(ext) != QLatin1String("jpg"))
                EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32),
                          report::renderPage(m_report, i, 100));
        }
    }
    // A single page is written under the name given.
    PreparedReport one;
    // A report holding only a copy of the first page checks the single-page naming rule.
    one.addPage(m_report.page(0));
    const QString single = m_dir.file(QStringLiteral("tek.bmp"));
    // No page number is added when there is one page, so the list holds exactly the path passed
    // in.
    EXPECT_EQ(report::exportImages(one, single, 50), QStringList{single});
    // At 50 dpi the page is 413.4 by 584.6 px, written as 414 by 585.
    EXPECT_EQ(QImage(single).size(), QSize(414, 585));
}

// The title attribute passes through HTML escaping, each page gets one element of class "page",
// and each object is placed in absolute millimetres. Each page also carries one embedded PNG and
// one <line element.
TEST_F(ExportTest, HtmlPlacesEveryPageAndEscapesItsTexts) {
    const QString path = m_dir.file(QStringLiteral("liste.html"));
    report::exportHtml(m_report, path, QStringLiteral("Liste <1>"));
    const QString html = QString::fromUtf8(readAll(path));
    EXPECT_EQ(html.count(QStringLiteral("class=\"page\"")), 3);
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Liste &lt;1&gt;</title>")));
    // Only the landscape third page has these dimensions.
    EXPECT_TRUE(html.contains(QStringLiteral("width:297mm;height:210mm")));
    // kAwkward appears once on each page, and only in escaped form.
    EXPECT_EQ(html.count(kAwkward.toHtmlEscaped()), 3);
    // The escaped form must really differ from the raw text, or the count above would also match
    // unescaped output.
    EXPECT_TRUE(kAwkward.toHtmlEscaped().contains(QStringLiteral("&lt;&amp;&gt;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<&>")));
    EXPECT_TRUE(html.contains(QStringLiteral("left:10mm;top:30mm;width:100mm;height:5mm;")));
    EXPECT_EQ(html.count(QStringLiteral("data:image/png;base64,")), 3);
    EXPECT_EQ(html.count(QStringLiteral("<line ")), 3);
}

// Both exports must hold exactly the rows of allRows(), with no page breaks between them.
TEST_F(ExportTest, CsvAndXlsxHoldTheRowsOfEveryPage) {
    const QString csvPath = m_dir.file(QStringLiteral("liste.csv"));
    report::exportCsv(m_report, csvPath);
    const QByteArray csv = readAll(csvPath);
    // A UTF-8 byte order mark is required, and the parse skips those three bytes.
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(parseCsv(QString::fromUtf8(csv.mid(3))), allRows());
    // Only the fields that need it are quoted.
    EXPECT_TRUE(csv.contains(
        "\r\nSayfa 2\r\n\"" +
        QString(kAwkward).replace(QStringLiteral("\""), QStringLiteral("\"\"")).toUtf8() +
        "\";1.250,11\r\n\"İki\nsatır\"\r\n"));

    // Workbook cells are 1-based, and a row shorter than two fields must leave its second cell
    // empty.
    const QString xlsx = m_dir.file(QStringLiteral("liste.xlsx"));
    report::exportXlsx(m_report, xlsx);
    const sheet::Workbook book = sheet::Workbook::open(xlsx);
    const QList<QStringList> rows = allRows();
    ASSERT_EQ(book.rowCount(), rows.size());
    EXPECT_EQ(book.columnCount(), 2);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(book.cellText(r + 1, c + 1), c < rows[r].size() ? rows[r][c] : QString())
                << r << ',' << c;
}

TEST_F(ExportTest, RtfEscapesSpecialsAndEveryLetterBeyondAscii) {
    const QString path = m_dir.file(QStringLiteral("liste.rtf"));
    report::exportRtf(m_report, path);
    const QByteArray rtf = readAll(path);
    for (const char c : rtf) ASSERT_GE(c, 0) << "a byte beyond ASCII";
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    // Pages are separated rather than terminated, so three pages give two \page control words.
    EXPECT_EQ(rtf.count("\\page"), 2);
    // RTF sizes are in twips, 1/1440 inch: 210 mm is 11905.5 and 297 mm is 16837.8, rounded to
    // 11906 and 16838.
    EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838"));
    // Ş 350, ü 252, Ö 214, İ 304, ı 305, ğ 287, Ğ 286; the specials get a backslash.
    EXPECT_EQ(rtf.count("\\u350?\\u252?kr\\u252? \"\\u214?z\" <&> a;b \\{c\\}\\\\d "
                        "\\u304?\\u305?\\u287?\\u286?\\tab 1.250,1"),
              3);
    // The LF inside the two-line text becomes \line, and the end of the text becomes \par; both
    // strings occur once on each of the three pages.
    EXPECT_EQ(rtf.count("\\u304?ki\\line sat\\u305?r\\par"), 3);
}

// The root <report> carries the title, and one <page> per page carries its 1-based number and
// width in mm. Each object element holds the rect as x, y, width and height, its kind, and its
// text as content, in the order of the page's items.
TEST_F(ExportTest, XmlListsPagesAndObjectsAndReadsBack) {
    const QString path = m_dir.file(QStringLiteral("liste.xml"));
    report::exportXml(m_report, path, QStringLiteral("Cari Liste"));
    QXmlStreamReader xml(readAll(path));
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QStringLiteral("report"));
    EXPECT_EQ(xml.attributes().value(QStringLiteral("title")), QStringLiteral("Cari Liste"));
    int page = 0;
    // readNextStartElement returns false at the end tag of the current element, so the inner loop
    // stops at </page> and the outer one at </report>.
    while (xml.readNextStartElement()) {
        ASSERT_EQ(xml.name(), QStringLiteral("page"));
        const report::PreparedPage& expected = m_report.page(page);
        EXPECT_EQ(xml.attributes().value(QStringLiteral("number")).toInt(), page + 1);
        EXPECT_EQ(xml.attributes().value(QStringLiteral("width")).toDouble(),
                  expected.sizeMm.width());
        size_t item = 0;
        while (xml.readNextStartElement()) {
            // This assert stops a surplus XML item from indexing past the expected list.
            ASSERT_LT(item, expected.items.size());
            const report::DisplayItem& d = expected.items[item++];
            const auto a = xml.attributes();
            EXPECT_EQ(QRectF(a.value(QStringLiteral("x")).toDouble(),
                             a.value(QStringLiteral("y")).toDouble(),
                             a.value(QStringLiteral("width")).toDouble(),
                             a.value(QStringLiteral("height")).toDouble()),
                      d.rect);
            const QString kind = a.value(QStringLiteral("kind")).toString();
            EXPECT_EQ(xml.readElementText(), d.text) << kind.toStdString();
            EXPECT_EQ(kind == QStringLiteral("text"), d.kind == report::DisplayItem::Kind::Text);
        }
        // The page must list every item, not a prefix of them.
        EXPECT_EQ(item, expected.items.size());
        ++page;
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(page, 3);
}

// The grid spreads the given number of columns over the page width at six lines per inch. At 80
// columns a column is 2.625 mm, so x 10 mm is column round(3.81) = 4, the 100 mm width is 38
// columns, and y 10 mm is line round(2.36) = 2. At 136 columns those become 6 and 65.
TEST_F(ExportTest, SimpleTextPutsEachTextOnTheCharacterGrid) {
    for (const int columns : {80, 136}) {
        SCOPED_TRACE(columns);
        const QString text = report::simpleText(m_report, columns);
        const QStringList pages = text.split(QLatin1Char('\f'));
        // Three pages each end with \f, so the split leaves an empty fourth part.
        ASSERT_EQ(pages.size(), 4);  // each page ends with a form feed
        EXPECT_TRUE(pages[3].isEmpty());
        const QStringList lines = pages[0].split(QStringLiteral("\r\n"));
        const double columnMm = 210.0 / columns, lineMm = 25.4 / 6;
        // QStringList::value returns an empty string past the end, so a missing line fails the
        // comparison instead of crashing.
        const auto at = [&](double yMm) { return lines.value(qRound(yMm / lineMm)); };
        const int left = qRound(10 / columnMm);
        EXPECT_EQ(at(10), QString(left, QLatin1Char(' ')) + QStringLiteral("Sayfa 1"));
        // Cut at its object's width; the right-aligned amount ends at its object's right edge.
        const int width = qRound(100 / columnMm);
        EXPECT_EQ(at(30).mid(left, width), kAwkward.left(width).leftJustified(width));
        EXPECT_TRUE(at(30).endsWith(QStringLiteral("1.250,10")));
        // At 80 columns, round(57.14) + round(19.05) gives a line of 76 characters.
        EXPECT_EQ(at(30).size(), qRound(150 / columnMm) + qRound(50 / columnMm));
        // A text of two lines takes two grid lines.
        EXPECT_EQ(at(50).trimmed(), QStringLiteral("İki"));
        // The second line of the text sits on the grid line right below the first.
        EXPECT_EQ(lines.value(qRound(50 / lineMm) + 1).trimmed(), QStringLiteral("satır"));
        // Splitting on any run of CR, LF and FF checks every printed line of every page against
        // the column count.
        for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\r\n\f]+"))))
            EXPECT_LE(line.size(), columns);
        // The landscape page spreads the same columns over its greater width.
        EXPECT_TRUE(pages[2].contains(QStringLiteral("Sayfa 3")));
    }
    // Dot-matrix printers take their own code page; what it lacks prints as "?".
    const QString turkish = QStringLiteral("ÇçĞğİıÖöŞşÜü€");
    // Each character maps to exactly one byte, and the euro sign becomes "?" in both code pages.
    EXPECT_EQ(report::encodeForPrinter(turkish, report::PrinterEncoding::Cp857),
              QByteArray("\x80\x87\xA6\xA7\x98\x8D\x99\x94\x9E\x9F\x9A\x81?"));
    EXPECT_EQ(report::encodeForPrinter(turkish, report::PrinterEncoding::Windows1254),
              QByteArray("\xC7\xE7\xD0\xF0\xDD\xFD\xD6\xF6\xDE\xFE\xDC\xFC?"));
    // The .prn file must be exactly the grid text for 80 columns, encoded in the given code page.
    const QString prn = m_dir.file(QStringLiteral("liste.prn"));
    report::exportSimpleText(m_report, prn, 80, report::PrinterEncoding::Cp857);
    EXPECT_EQ(readAll(prn), report::encodeForPrinter(report::simpleText(m_report, 80),
                                                     report::PrinterEncoding::Cp857));
}

// The page texts are changed before saving, so the file must keep the texts as they are rather
// than as the template produced them.
TEST_F(ExportTest, PreparedReportFileGivesBackTheSamePages) {
    const QString path = m_dir.file(QStringLiteral("liste.zrp"));
    // Blanks, tabs and line ends as a Windows memo field holds them come back as they were.
    report::PreparedPage second = m_report.page(1);
    // Leading and trailing blanks, a tab and an LF test that no white space is trimmed or folded.
    second.items[1].text = QStringLiteral("  boşluklu\n\tsekmeli  ");
    // An XML parser turns CR LF into LF, and XML 1.0 allows no U+0001, so this text only survives
    // if the file keeps such characters in some other way.
    second.items[3].text = QStringLiteral("bir\r\niki\x01");
    m_report.setPage(1, second);
    m_report.saveFile(path);
    const PreparedReport loaded = PreparedReport::loadFile(path);
    EXPECT_EQ(loaded.title(), QStringLiteral("Cari Liste"));
    ASSERT_EQ(loaded.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        const report::PreparedPage& a = m_report.page(p);
        const report::PreparedPage& b = loaded.page(p);
        EXPECT_EQ(b.sizeMm, a.sizeMm);
        ASSERT_EQ(b.items.size(), a.items.size());
        for (size_t i = 0; i < a.items.size(); ++i) {
            const report::DisplayItem &x = a.items[i], &y = b.items[i];
            EXPECT_EQ(y.kind, x.kind);
            EXPECT_EQ(y.rect, x.rect);
            EXPECT_EQ(y.text, x.text);
            EXPECT_EQ(y.font, x.font);
            EXPECT_EQ(y.frame, x.frame);
            EXPECT_EQ(y.hAlign, x.hAlign);
            EXPECT_EQ(y.lineWidthMm, x.lineWidthMm);
            EXPECT_EQ(y.imageData, x.imageData);
            EXPECT_EQ(y.checked, x.checked);
        }
        // Equal rendering at 72 dpi covers anything the field checks above may miss.
        EXPECT_EQ(report::renderPage(loaded, p, 72), report::renderPage(m_report, p, 72)) << p;
    }
    // Saving what was loaded gives the same bytes.
    EXPECT_EQ(loaded.toFileData(), readAll(path));
}

// Each bad input must throw a ReportError whose message has the expected phrase and the file name
// passed to fromFileData. The inputs are empty data, a foreign root element, a newer format
// number, an unknown item kind, and a document cut off before its end tags. The cut-off document
// gets the same phrase as the empty one.
TEST_F(ExportTest, UnreadableAndUnwritableFilesAreRefusedWithAMessage) {
    const struct {
        QByteArray data;
        const char* message;
    } cases[] = {
        {"", "okunamadı"},
        {"<report format=\"1\"/>", "hazır rapor dosyası değil"},
        {"<preparedReport format=\"3\"/>", "daha yeni bir sürümüyle"},
        {"<preparedReport format=\"1\"><page width=\"210\" height=\"297\"><item kind=\"oval\"/>",
         "\"kind\" değeri geçersiz"},
        {"<preparedReport format=\"1\"><page width=\"210\" height=\"297\">", "okunamadı"},
    };
    for (const auto& c : cases) {
        try {
            // Reaching ADD_FAILURE means the data was accepted; the data is printed to show which
            // case it was.
            PreparedReport::fromFileData(c.data, QStringLiteral("bozuk.zrp"));
            ADD_FAILURE() << c.data.constData();
        } catch (const report::ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message)))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("bozuk.zrp")));
        }
    }
    // A folder that is not there: each export names the file and leaves nothing behind.
    const QString missing = m_dir.file(QStringLiteral("yok/liste"));
    // Every export, including saveFile, is given a path inside a folder that does not exist. Each
    // must throw, name the path, and create nothing on the way.
    const std::function<void(const QString&)> exports[] = {
        [&](const QString& p) { report::exportHtml(m_report, p + ".html", {}); },
        [&](const QString& p) { report::exportCsv(m_report, p + ".csv"); },
        [&](const QString& p) { report::exportXlsx(m_report, p + ".xlsx"); },
        [&](const QString& p) { report::exportRtf(m_report, p + ".rtf"); },
        [&](const QString& p) { report::exportXml(m_report, p + ".xml", {}); },
        [&](const QString& p) { report::exportSimpleText(m_report, p + ".prn", 80); },
        [&](const QString& p) { report::exportImages(m_report, p + ".tif", 50); },
        [&](const QString& p) { m_report.saveFile(p + ".zrp"); },
    };
    for (const auto& run : exports) {
        try {
            run(missing);
            ADD_FAILURE();
        } catch (const report::ReportError& e) {
            EXPECT_TRUE(e.message().contains(missing)) << e.message().toStdString();
        }
    }
    // Not even the missing folder may be created by a failed export.
    EXPECT_FALSE(QDir(m_dir.file(QStringLiteral("yok"))).exists());
}

// A report of thousands of pages keeps them in a temporary file: every page comes back as it
// went in, and a copy stands on its own.
TEST(PreparedPages, ALongReportGoesToATemporaryFileAndComesBackWhole) {
    // Page n is rebuilt from n alone, so the expected page can be made again for comparison: odd
    // pages portrait, even pages landscape, and 120 items whose place, boldness and alignment
    // follow from the item index. Rects are compared exactly, so the stored doubles must come back
    // bit for bit.
    const auto pageNumbered = [](int n) {
        report::PreparedPage page;
        page.sizeMm = n % 2 ? QSizeF(210, 297) : QSizeF(297, 210);
        for (int i = 0; i < 120; ++i) {
            report::DisplayItem d;
            d.rect = QRectF(10 + i % 7, 5.3 * i, 60.25, 4.7);
            d.text = QStringLiteral("Sayfa %1, satır %2: Şükrü Öztürk İç Ticaret").arg(n).arg(i);
            d.font.bold = i % 3 == 0;
            // i % 3 cycles through HAlign values 0, 1 and 2.
            d.hAlign = report::HAlign(i % 3);
            page.items.push_back(d);
        }
        return page;
    };
    PreparedReport small;
    small.addPage(pageNumbered(0));
    // One page stays in memory.
    EXPECT_FALSE(small.pagesInFile());
    {
        PreparedReport report;
        for (int n = 0; n < 400; ++n) report.addPage(pageNumbered(n));
        // 400 pages of 120 items each go to the temporary file.
        EXPECT_TRUE(report.pagesInFile());
        // The copy is read as well, and both objects are destroyed at the end of this block.
        const PreparedReport copy = report;
        // Pages are read out of order, with 3 coming after 399, so reading must not depend on
        // going forward.
        for (int n : {0, 1, 200, 399, 3}) {
            const report::PreparedPage expected = pageNumbered(n);
            for (const PreparedReport* r : {static_cast<const PreparedReport*>(&report), &copy}) {
                const report::PreparedPage got = r->page(n);
                EXPECT_EQ(got.sizeMm, expected.sizeMm);
                ASSERT_EQ(got.items.size(), expected.items.size());
                for (std::size_t i = 0; i < got.items.size(); ++i) {
                    EXPECT_EQ(got.items[i].text, expected.items[i].text);
                    EXPECT_EQ(got.items[i].rect, expected.items[i].rect);
                    EXPECT_EQ(got.items[i].font, expected.items[i].font);
                    EXPECT_EQ(got.items[i].hAlign, expected.items[i].hAlign);
                }
            }
        }
    }
}

}  // namespace
}  // namespace reporttest
