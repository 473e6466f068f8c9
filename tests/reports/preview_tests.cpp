#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QtTest/QTest>
#include <cmath>

#include "report_fixture.h"
#include "reports/frm_datamodule_rapor.h"
#include "reports/frm_rapor_onizleme.h"

namespace reportstest {
namespace {

using Preview = reports::Frm_Rapor_Onizleme;

// A report of three pages, one account on each, its title big enough to see in pictures.
class PreviewTest : public ReportFixture {
  protected:
    void SetUp() override {
        ReportFixture::SetUp();
        for (const char* name : {"Ahmet Yılmaz", "Şükrü Öztürk", "Ceyda Işık"})
            addAccount(QString::fromUtf8(name));
        data::RowSet& rows = rs("Tbl_Rapor");
        rows.setSql(QStringLiteral("select UNVANI from CARI_KART order by ID"));
        const QString path = writeTemplate(
            QStringLiteral("liste.fr3"),
            QStringLiteral(
                "<band kind=\"masterData\" dataset=\"Fr_Rapor\" height=\"20\" "
                "startNewPage=\"true\"><text name=\"U\" x=\"0\" y=\"0\" width=\"180\" "
                "height=\"15\" size=\"24\" frame=\"ltrb\">[Fr_Rapor.\"UNVANI\"]</text></band>"));
        reports::Frm_DataModule_Rapor module(m_data, nullptr);
        module.bind(QStringLiteral("Fr_Rapor"), &rows);
        auto pages = module.prepare(path);
        ASSERT_TRUE(pages.has_value());
        ASSERT_EQ(pages->pageCount(), 3);
        m_preview = std::make_unique<Preview>(std::move(*pages), QStringLiteral("liste"));
        m_preview->show();
        QApplication::setActiveWindow(m_preview.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_preview.get()));
    }
    void TearDown() override {
        m_preview.reset();
        ReportFixture::TearDown();
    }

    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* target =
            QApplication::focusWidget() ? QApplication::focusWidget() : m_preview.get();
        QTest::keyClick(target, Qt::Key(k), m);
    }

    std::unique_ptr<Preview> m_preview;
};

TEST_F(PreviewTest, OpensOnTheFirstPageAndMovesByKeys) {
    EXPECT_EQ(m_preview->windowTitle(), QStringLiteral("Önizleme - liste"));
    EXPECT_EQ(m_preview->currentPage(), 0);
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        int page;
    } steps[] = {
        {Qt::Key_PageUp, Qt::NoModifier, 0},   {Qt::Key_PageDown, Qt::NoModifier, 1},
        {Qt::Key_PageDown, Qt::NoModifier, 2}, {Qt::Key_PageDown, Qt::NoModifier, 2},
        {Qt::Key_Home, Qt::NoModifier, 0},     {Qt::Key_End, Qt::NoModifier, 2},
        {Qt::Key_PageUp, Qt::NoModifier, 1},
    };
    for (const auto& s : steps) {
        key(s.key, s.mods);
        EXPECT_EQ(m_preview->currentPage(), s.page) << QKeySequence(s.key).toString().toStdString();
    }
    // Ctrl+G goes to the page number field; a number and Enter show that page.
    key(Qt::Key_G, Qt::ControlModifier);
    auto* pageBox = qobject_cast<QSpinBox*>(QApplication::focusWidget());
    ASSERT_NE(pageBox, nullptr);
    QTest::keyClicks(pageBox, QStringLiteral("3"));
    QTest::keyClick(pageBox, Qt::Key_Return);
    EXPECT_EQ(m_preview->currentPage(), 2);
    EXPECT_EQ(pageBox->value(), 3);
    // Esc closes.
    key(Qt::Key_Escape);
    EXPECT_FALSE(m_preview->isVisible());
    EXPECT_EQ(m_preview->result(), QDialog::Rejected);
}

TEST_F(PreviewTest, ZoomsByKeysAndToFitTheWindow) {
    const double natural = m_preview->logicalDpiX() / 25.4;
    m_preview->setZoom(Preview::Zoom::Percent100);
    EXPECT_NEAR(m_preview->scale(), natural, 1e-9);
    key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(m_preview->zoom(), Preview::Zoom::Percent150);
    key(Qt::Key_Minus, Qt::ControlModifier);
    key(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(m_preview->zoom(), Preview::Zoom::Percent75);
    EXPECT_NEAR(m_preview->scale(), natural * 0.75, 1e-9);
    EXPECT_EQ(m_preview->findChild<QComboBox*>()->currentText(), QStringLiteral("%75"));

    // The whole page fits inside the visible area, the page width fills its width.
    auto* scroll = m_preview->findChild<QScrollArea*>();
    key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(m_preview->zoom(), Preview::Zoom::WholePage);
    const QSize room = scroll->maximumViewportSize();
    EXPECT_LE(scroll->widget()->height(), room.height());
    EXPECT_LE(scroll->widget()->width(), room.width());
    const double whole = m_preview->scale();
    key(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(m_preview->zoom(), Preview::Zoom::PageWidth);
    EXPECT_GT(m_preview->scale(), whole);
    EXPECT_LE(scroll->widget()->width(), room.width());
    EXPECT_GT(scroll->widget()->width(), room.width() * 3 / 4);

    // At 200 % the page is larger than the window; the arrows move over it. From the page
    // width, zooming in goes to the next percentage above what it shows.
    const double widthPercent = m_preview->scale() / natural;
    key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_GT(m_preview->scale() / natural, widthPercent);
    EXPECT_LE(m_preview->scale() / natural, widthPercent + 0.5);
    m_preview->setZoom(Preview::Zoom::Percent150);
    key(Qt::Key_Plus, Qt::ControlModifier);
    key(Qt::Key_Plus, Qt::ControlModifier);  // stays at the largest
    EXPECT_EQ(m_preview->zoom(), Preview::Zoom::Percent200);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    const int down = scroll->verticalScrollBar()->value();
    EXPECT_GT(down, 0);
    key(Qt::Key_Up);
    EXPECT_LT(scroll->verticalScrollBar()->value(), down);
    key(Qt::Key_Right);
    EXPECT_GT(scroll->horizontalScrollBar()->value(), 0);
    key(Qt::Key_2, Qt::ControlModifier);

    // The screen shows the page painted: white paper with the framed title on it.
    const QImage shown = scroll->widget()->grab().toImage();
    const double s = m_preview->scale();
    const int border = (scroll->widget()->width() - int(std::lround(210 * s))) / 2;
    EXPECT_EQ(shown.pixelColor(border + int(100 * s), border + int(200 * s)), QColor(Qt::white));
    int inked = 0;  // the frame's top line, antialiased at this scale
    for (int x = border + int(5 * s); x < border + int(60 * s); ++x)
        for (int y = border + int(9 * s); y <= border + int(11 * s); ++y)
            if (shown.pixelColor(x, y) != QColor(Qt::white)) {
                ++inked;
                break;
            }
    EXPECT_GT(inked, int(50 * s));
}

// The page shown at a fitting zoom takes the size the pages get once the window is laid out
// again, not the one it had when the window last changed size.
TEST_F(PreviewTest, FittingZoomFollowsTheRoomThePagesGet) {
    auto* scroll = m_preview->findChild<QScrollArea*>();
    m_preview->setZoom(Preview::Zoom::PageWidth);
    for (const QSize size : {QSize(500, 400), QSize(1200, 900), QSize(700, 600)}) {
        m_preview->resize(size);
        QApplication::processEvents();
        const int room = scroll->maximumViewportSize().width();
        const int page = scroll->widget()->width();
        EXPECT_LE(page, room) << size.width();
        EXPECT_GT(page, room * 3 / 4) << size.width();
    }
}

TEST_F(PreviewTest, SearchFindsTextOnALaterPageWhateverTheCase) {
    // Typed in the search field, found with Enter.
    key(Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ZT"));
    key(Qt::Key_Return);
    EXPECT_EQ(m_preview->currentPage(), 1);
    ASSERT_GE(m_preview->markedItem(), 0);
    EXPECT_EQ(m_preview->pages().page(1).items[m_preview->markedItem()].text,
              QStringLiteral("Şükrü Öztürk"));
    EXPECT_TRUE(m_dialogs.shown().isEmpty());

    // "ı" of Işık and Yılmaz: F3 goes on to the next match and round to the first.
    EXPECT_TRUE(m_preview->findNext(QStringLiteral("IŞIK")));
    EXPECT_EQ(m_preview->currentPage(), 2);
    EXPECT_TRUE(m_preview->findNext(QStringLiteral("ı")));
    EXPECT_EQ(m_preview->currentPage(), 2);
    key(Qt::Key_F3);
    EXPECT_EQ(m_preview->currentPage(), 0);

    EXPECT_FALSE(m_preview->findNext(QStringLiteral("Zeynep")));
    EXPECT_EQ(m_preview->markedItem(), -1);
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_TRUE(m_dialogs.texts().front().contains(QStringLiteral("Zeynep")));
}

TEST_F(PreviewTest, ExportsPdfImagesAndText) {
    const QString pdf = m_dir.file(QStringLiteral("liste.pdf"));
    m_preview->exportPdf(pdf);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << text.toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Ahmet Yılmaz")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Şükrü Öztürk")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Ceyda Işık")));

    const QStringList images =
        m_preview->exportImages(m_dir.file(QStringLiteral("liste.png")), 100);
    ASSERT_EQ(images.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QFileInfo(images[i]).fileName(), QStringLiteral("liste_%1.png").arg(i + 1));
        const QImage image(images[i]);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(827, 1170));  // A4 at 100 dots per inch
        // The frame of the title is drawn near the top left corner (10 mm margins).
        EXPECT_NE(image.pixelColor(39, 60), QColor(Qt::white)) << i;
        EXPECT_EQ(image.pixelColor(400, 900), QColor(Qt::white)) << i;
    }
    const QStringList jpeg = m_preview->exportImages(m_dir.file(QStringLiteral("liste.jpg")), 50);
    ASSERT_EQ(jpeg.size(), 3);
    EXPECT_EQ(QImage(jpeg[2]).size(), QSize(414, 585));

    const QString txt = m_dir.file(QStringLiteral("liste.txt"));
    m_preview->exportText(txt);
    QFile file(txt);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("Ahmet Yılmaz\n\fŞükrü Öztürk\n\fCeyda Işık\n"));

    // Printing takes the same painting; a range prints only its pages.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_dir.file(QStringLiteral("yazici.pdf")));
    m_preview->print(printer, 1, 2);
    QProcess printed;
    printed.start(QStringLiteral("pdftotext"), {printer.outputFileName(), QStringLiteral("-")});
    ASSERT_TRUE(printed.waitForFinished(30000));
    const QStringList printedPages = QString::fromUtf8(printed.readAllStandardOutput())
                                         .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(printedPages.size(), 2);
    EXPECT_TRUE(printedPages[0].contains(QStringLiteral("Şükrü Öztürk")));
    EXPECT_TRUE(printedPages[1].contains(QStringLiteral("Ceyda Işık")));

    // A folder that is not there: the message names the file, nothing is half written.
    EXPECT_THROW(m_preview->exportPdf(m_dir.file(QStringLiteral("yok/liste.pdf"))),
                 report::ReportError);
}

}  // namespace
}  // namespace reportstest
