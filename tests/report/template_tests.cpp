/*
 * Tests the template file format. A template is built with every band kind and every object kind,
 * using values away from their defaults; it is saved to disk, loaded back and compared both as a
 * template and as XML bytes. A table of broken inputs must each be refused with a Turkish message
 * that names the template and the fault, and paths under a missing folder must fail in both
 * directions.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "../core/qt_printers.h"
#include "report/report_error.h"
#include "report/template.h"
#include "support/temp_dir.h"

namespace {

using namespace report;

// Builds an object of the given kind with name and geometry; the remaining fields keep their
// defaults.
ReportObject object(ObjectKind kind, const char* name, double x, double y, double w, double h) {
    ReportObject o;
    o.kind = kind;
    o.name = QString::fromLatin1(name);
    o.x = x;
    o.y = y;
    o.width = w;
    o.height = h;
    return o;
}

// Every kind of band and object with values away from their defaults, including text that
// XML must escape and lengths that do not print short.
ReportTemplate richTemplate() {
    ReportTemplate t;
    t.name = QStringLiteral("Zengin");
    Page p;
    p.paper = PaperSize::Custom;
    p.orientation = Orientation::Landscape;
    p.customWidth = 241.3;
    // The shortest decimal form of this double has 17 significant digits. Written with fewer
    // digits, it would load back as a different value and fail the equality check.
    p.customHeight = 0.1 + 0.2;  // 0.30000000000000004
    p.margins = {5, 7.5, 12.25, 3};
    const BandKind kinds[] = {
        BandKind::ReportTitle,  BandKind::PageHeader, BandKind::ColumnHeader, BandKind::GroupHeader,
        BandKind::MasterData,   BandKind::DetailData, BandKind::DetailFooter, BandKind::GroupFooter,
        BandKind::MasterFooter, BandKind::PageFooter, BandKind::ReportSummary};
    // n starts at 1 for the first band. It varies each band: height 4.2 × n, stretch on odd bands,
    // keepTogether on every third band, and startNewPage only on the fifth, MasterData.
    int n = 0;
    for (BandKind k : kinds) {
        Band b;
        b.kind = k;
        b.name = QStringLiteral("Band%1").arg(++n);
        b.height = 4.2 * n;
        b.stretch = n % 2;
        b.keepTogether = n % 3 == 0;
        b.startNewPage = n == 5;
        if (k == BandKind::MasterData) b.dataset = QStringLiteral("Fr_Rapor_Ust");
        if (k == BandKind::DetailData) b.dataset = QStringLiteral("Fr_Rapor_Alt");
        if (k == BandKind::GroupHeader)
            b.condition = QStringLiteral("[Fr_Rapor_Ust.\"GRUP\"] & <\"x\">");
        ReportObject text;
        text.name = QStringLiteral("Memo%1").arg(n);
        text.x = 1.5;
        text.y = 0.25;
        text.width = 80;
        text.height = 5;
        // The leading and trailing spaces and the embedded newline must come back unchanged after
        // the text passes through XML.
        text.text =
            QStringLiteral("  Toplam: [SUM(Fr_Rapor_Alt.\"TUTAR\")] <&> 'ğüşİıöç'\nikinci satır ");
        text.displayFormat = QStringLiteral("number:,0.00 ;-,0.00 ");
        text.font = {QStringLiteral("DejaVu Serif"), 8.5, true, n % 2 == 0, true};
        text.frame = {true, false, true, n % 2 == 0, 0.35};
        text.hAlign = HAlign::Right;
        text.vAlign = VAlign::Center;
        text.wordWrap = true;
        text.stretch = true;
        b.objects.push_back(text);
        b.objects.push_back(object(ObjectKind::Line, "Line", 0, 1, 100, 0));
        b.objects.back().lineWidthMm = 0.5;
        b.objects.push_back(object(ObjectKind::Rectangle, "Rect", 2, 2, 10, 3));
        ReportObject image = object(ObjectKind::Image, "Logo", 0, 0, 20, 20);
        // The data contains a zero byte and a non-ASCII byte, so it has to be stored encoded. The
        // explicit length keeps the bytes after the zero, which would otherwise end the literal.
        image.imageData = QByteArray("\x89PNG\r\n\x1a\n\0\x01\xff", 11);
        b.objects.push_back(image);
        ReportObject check = object(ObjectKind::CheckBox, "Onay", 0, 0, 4, 4);
        check.text = QStringLiteral("[Fr_Rapor.\"DURUM\"] = 1");
        b.objects.push_back(check);
        ReportObject code = object(ObjectKind::Barcode, "Kod", 0, 0, 30, 10);
        code.barcodeType = QStringLiteral("EAN13");
        code.text = QStringLiteral("[Fr_Rapor.\"BARKOD\"]");
        b.objects.push_back(code);
        p.bands.push_back(b);
    }
    t.pages.push_back(p);
    Page second;  // all defaults: written as a bare element
    second.paper = PaperSize::EnvelopeDL;
    t.pages.push_back(second);
    return t;
}

TEST(ReportTemplate, SavedFileLoadsToTheSameTemplate) {
    const ReportTemplate original = richTemplate();
    testsupport::TempDir dir;
    const QString path = dir.path() + QStringLiteral("/Zengin.fr3");
    original.saveFile(path);
    const ReportTemplate loaded = ReportTemplate::loadFile(path);
    EXPECT_TRUE(loaded == original);
    // Saving again gives the same bytes: a template under version control diffs cleanly.
    EXPECT_EQ(loaded.toXml(), original.toXml());
    // The second page's DL envelope is 110 × 220 portrait.
    EXPECT_EQ(loaded.pages.at(1).sizeMm(), QSizeF(110, 220));
    // Landscape swaps the custom size: the width becomes 0.1 + 0.2 and the height becomes 241.3.
    EXPECT_EQ(loaded.pages.at(0).sizeMm(), QSizeF(0.1 + 0.2, 241.3));
}

TEST(ReportTemplate, RefusesBadFilesWithATurkishMessage) {
    struct Case {
        const char* xml;
        const char* expected;
    };
    // Cases: empty or unclosed XML, a wrong root element, a missing or newer format, an unknown or
    // missing band kind (the unknown kind is named), a non-numeric or zero width, a negative
    // margin or height, markup inside a text, and image data that does not decode.
    const Case cases[] = {
        {"", "okunamadı"},
        {"<report format=\"1\"><page><band kind=\"masterData\"></page></report>", "okunamadı"},
        {"<rapor format=\"1\"/>", "rapor şablonu değil"},
        {"<report/>", "biçim sürümü"},
        {"<report format=\"2\"/>", "daha yeni bir biçimde"},
        {"<report format=\"1\"><page><band kind=\"sideBand\"/></page></report>", "sideBand"},
        {"<report format=\"1\"><page><band/></page></report>", "bandın türü yok"},
        {"<report format=\"1\"><page width=\"abc\"/></report>", "\"width\" değeri geçersiz"},
        {"<report format=\"1\"><page width=\"0\"/></report>", "sayfa boyutu geçersiz"},
        {"<report format=\"1\"><page left=\"-1\"/></report>", "kenar boşlukları geçersiz"},
        {"<report format=\"1\"><page><band kind=\"pageHeader\" height=\"-5\"/></page></report>",
         "yüksekliği geçersiz"},
        {"<report format=\"1\"><page><band "
         "kind=\"pageHeader\"><text><b/></text></band></page></report>",
         "okunamadı"},
        {"<report format=\"1\"><page><band "
         "kind=\"pageHeader\"><image>*?</image></band></page></report>",
         "resim verisi bozuk"},
    };
    for (const Case& c : cases) {
        try {
            ReportTemplate::fromXml(QByteArray(c.xml), QStringLiteral("Fatura"));
            ADD_FAILURE() << "accepted: " << c.xml;
        } catch (const ReportError& e) {
            // Every message must quote the template name, so the user knows which file failed.
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"Fatura\"")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected)))
                << e.message().toStdString();
        }
    }
}

// The folder yok does not exist inside the temporary directory, so saving cannot create the file
// and loading finds nothing; both must throw ReportError.
TEST(ReportTemplate, UnwritableOrMissingPathThrows) {
    testsupport::TempDir dir;
    const QString missingFolder = dir.path() + QStringLiteral("/yok/Fatura.fr3");
    EXPECT_THROW(richTemplate().saveFile(missingFolder), ReportError);
    EXPECT_THROW(ReportTemplate::loadFile(missingFolder), ReportError);
}

}  // namespace
