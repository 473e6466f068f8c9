/*
 * Exercises the report preview window: its side pane of thumbnails and outline, laying a report
 * out again after a page-setup change, the progress dialog while preparing and its cancel, and a
 * preview that opens before preparation ends. The fixture adds three accounts, writes a one-band
 * template that starts a new page per row, and binds Tbl_Rapor to Fr_Rapor on a report module, so
 * each run gives three pages in ID order. inPreview runs the report and acts on the preview once
 * shown, rejecting it afterwards so runReport returns; key sends keystrokes to whichever widget
 * has focus.
 */
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <functional>

#include "report/report.h"
#include "report_fixture.h"
#include "reports/frm_datamodule_rapor.h"
#include "reports/frm_rapor_onizleme.h"
#include "support/when_modal.h"

namespace reportstest {
namespace {

using Preview = reports::Frm_Rapor_Onizleme;

using testsupport::whenModal;

// Pixels drawn on the white page (a small page's thin lines come out grey).
int darkPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y).lightness() < 220;
    return n;
}

// Three accounts, each on a page of its own, run as the program runs a report.
class PreviewPaneTest : public ReportFixture {
  protected:
    void SetUp() override {
        ReportFixture::SetUp();
        for (const char* name : {"Ahmet Yılmaz", "Şükrü Öztürk", "Ceyda Işık"})
            addAccount(QString::fromUtf8(name));
        data::RowSet& rows = rs("Tbl_Rapor");
        rows.setSql(QStringLiteral("select UNVANI from CARI_KART order by ID"));
        // startNewPage gives each row its own page; the framed 24-point title leaves visible marks
        // on the thumbnails.
        m_template = writeTemplate(
            QStringLiteral("liste.fr3"),
            QStringLiteral(
                "<band kind=\"masterData\" dataset=\"Fr_Rapor\" height=\"20\" "
                "startNewPage=\"true\"><text name=\"U\" x=\"0\" y=\"0\" width=\"180\" "
                "height=\"15\" size=\"24\" frame=\"ltrb\">[Fr_Rapor.\"UNVANI\"]</text></band>"));
        // No registry is passed. The module is reset in TearDown before the base teardown, so it
        // goes before the data it was built on.
        m_module = std::make_unique<reports::Frm_DataModule_Rapor>(m_data, nullptr);
        m_module->bind(QStringLiteral("Fr_Rapor"), &rows);
    }
    void TearDown() override {
        m_module.reset();
        ReportFixture::TearDown();
    }

    // Runs the report and acts on its preview, which is closed afterwards.
    void inPreview(std::function<void(Preview&)> act) {
        bool ran = false;
        whenModal<Preview>([&](Preview& preview) {
            // ran shows the preview appeared at all; activating and waiting gives key() a focus
            // widget, and reject() lets runReport return.
            ran = true;
            QApplication::setActiveWindow(&preview);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&preview));
            act(preview);
            preview.reject();
        });
        m_module->runReport(m_template);
        EXPECT_TRUE(ran);
    }

    static void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // With nothing focused, keys go to the active modal widget.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget()
                                                      : QApplication::activeModalWidget();
        QTest::keyClick(target, Qt::Key(k), m);
    }

    QString m_template;
    std::unique_ptr<reports::Frm_DataModule_Rapor> m_module;
};

TEST_F(PreviewPaneTest, ThumbnailsAndOutlineGoToTheirPage) {
    inPreview([](Preview& preview) {
        EXPECT_FALSE(preview.sidePaneVisible());
        // Ctrl+L toggles the pane; opening it puts focus on the thumbnail list.
        key(Qt::Key_L, Qt::ControlModifier);
        ASSERT_TRUE(preview.sidePaneVisible());
        QListWidget* thumbs = preview.thumbnails();
        ASSERT_EQ(thumbs->count(), 3);
        EXPECT_EQ(QApplication::focusWidget(), thumbs);
        // A page drawn small, its framed title visible, the right way up.
        const QImage small = preview.thumbnail(1);
        // The A4 page is portrait, so taller than wide; more than 20 dark pixels shows the frame
        // and title were drawn.
        EXPECT_LT(small.width(), small.height());
        EXPECT_GT(darkPixels(small), 20);

        // A click goes to the page; the arrows only move the selection, Enter goes there.
        QTest::mouseClick(thumbs->viewport(), Qt::LeftButton, {},
                          thumbs->visualItemRect(thumbs->item(2)).center());
        EXPECT_EQ(preview.currentPage(), 2);
        // Up moves the selection to page 1 while the page shown stays 2; Return then goes to 1.
        key(Qt::Key_Up);
        EXPECT_EQ(preview.currentPage(), 2);
        key(Qt::Key_Return);
        EXPECT_EQ(preview.currentPage(), 1);
        // Paging elsewhere moves the selection with it.
        key(Qt::Key_PageDown);
        EXPECT_EQ(preview.currentPage(), 2);
        EXPECT_EQ(thumbs->currentRow(), 2);

        // The outline names each page by its first text.
        QTreeWidget* outline = preview.outline();
        ASSERT_EQ(outline->topLevelItemCount(), 3);
        // Outline texts count pages from 1, so item 1 reads "Sayfa 2".
        EXPECT_EQ(outline->topLevelItem(1)->text(0), QStringLiteral("Sayfa 2: Şükrü Öztürk"));
        // Ctrl+Tab within the pane goes to the outline.
        key(Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(QApplication::focusWidget(), outline);
        outline->setCurrentItem(outline->topLevelItem(0));
        key(Qt::Key_Return);
        EXPECT_EQ(preview.currentPage(), 0);

        key(Qt::Key_L, Qt::ControlModifier);
        EXPECT_FALSE(preview.sidePaneVisible());
    });
}

TEST_F(PreviewPaneTest, OutlineNestsTheHeadingsTheLayoutRecorded) {
    auto pages = m_module->prepare(m_template);
    ASSERT_TRUE(pages.has_value());
    // Each entry gives a title, the page it leads to and a depth; Ceyda jumps from depth 0 to 3
    // and is still expected as the only child of Grup B.
    pages->outline() = {{QStringLiteral("Grup A"), 0, 0},
                        {QStringLiteral("Ahmet Yılmaz"), 0, 1},
                        {QStringLiteral("Şükrü Öztürk"), 1, 1},
                        {QStringLiteral("Grup B"), 2, 0},
                        {QStringLiteral("Ceyda Işık"), 2, 3}};  // a level skipped
    // Built directly from prepared pages, with no exec, so the outline's signals are emitted by
    // hand.
    Preview preview(std::move(*pages), QStringLiteral("liste"));
    QTreeWidget* outline = preview.outline();
    ASSERT_EQ(outline->topLevelItemCount(), 2);
    QTreeWidgetItem* a = outline->topLevelItem(0);
    ASSERT_EQ(a->childCount(), 2);
    EXPECT_EQ(a->child(1)->text(0), QStringLiteral("Şükrü Öztürk"));
    ASSERT_EQ(outline->topLevelItem(1)->childCount(), 1);
    // Activation and click both move to the entry's page.
    emit outline->itemActivated(a->child(1), 0);
    EXPECT_EQ(preview.currentPage(), 1);
    emit outline->itemClicked(outline->topLevelItem(1)->child(0), 0);
    EXPECT_EQ(preview.currentPage(), 2);
}

TEST_F(PreviewPaneTest, PageSetupLaysTheReportOutAgain) {
    QFile file(m_template);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    inPreview([&](Preview& preview) {
        // Page setup is possible because the report came from a template; the default paper is A4.
        ASSERT_TRUE(preview.canSetUpPage());
        EXPECT_EQ(preview.pageSetup().paper, report::PaperSize::A4);
        // Page 1 is shown first to check that the current page survives the new layout.
        preview.showPage(1);
        // The user turns the page to landscape and widens the left margin.
        whenModal<QDialog>([](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sayfa Yapısı"));
            // Index 1 chooses landscape and the left margin becomes 30 mm; Ctrl+U opens this
            // dialog.
            dialog.findChild<QComboBox*>(QStringLiteral("orientation"))->setCurrentIndex(1);
            dialog.findChild<QDoubleSpinBox*>(QStringLiteral("left"))->setValue(30);
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        key(Qt::Key_U, Qt::ControlModifier);
        ASSERT_EQ(preview.pages().pageCount(), 3);
        // A4 landscape is 297 by 210 mm, and the first item now starts at the 30 mm margin.
        EXPECT_EQ(preview.pages().page(0).sizeMm, QSizeF(297, 210));
        EXPECT_DOUBLE_EQ(preview.pages().page(1).items.at(0).rect.x(), 30);
        EXPECT_EQ(preview.pages().page(1).items.at(0).text, QStringLiteral("Şükrü Öztürk"));
        EXPECT_EQ(preview.currentPage(), 1);
        EXPECT_EQ(preview.pageSetup().orientation, report::Orientation::Landscape);
        EXPECT_EQ(preview.thumbnail(0).width() > preview.thumbnail(0).height(), true);

        // Margins leaving no room: the runner says why, the report shown stays.
        report::Page impossible = preview.pageSetup();
        // 150 + 100 = 250 mm of margins exceeds the 210 mm landscape height, so nothing fits:
        // applyPageSetup refuses with one message, and the three pages and the 10 mm top margin
        // stay.
        impossible.margins.top = 150;
        impossible.margins.bottom = 100;
        m_dialogs.clear();
        EXPECT_FALSE(preview.applyPageSetup(impossible));
        ASSERT_EQ(m_dialogs.shown().size(), 1);
        EXPECT_TRUE(m_dialogs.shown()[0].text.contains(QStringLiteral("basılacak yer kalmıyor")));
        EXPECT_EQ(preview.pages().pageCount(), 3);
        EXPECT_DOUBLE_EQ(preview.pageSetup().margins.top, 10);

        // A prepared report from a file has no template to lay out again.
        const QString zrp = m_dir.file(QStringLiteral("liste.zrp"));
        // Saved and loaded back as prepared pages, the report has no template, so page setup and
        // its action are off.
        preview.savePrepared(zrp);
        preview.loadPrepared(zrp);
        EXPECT_FALSE(preview.canSetUpPage());
        for (QAction* a : preview.actions())
            if (a->objectName() == QLatin1String("pageSetup")) {
                EXPECT_FALSE(a->isEnabled());
            }
    });
    // The change was for the preview only.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(PreviewPaneTest, LongPreparationShowsItsProgressAndCanBeStopped) {
    // As if every report took long.
    m_module->setProgressDelay(0);
    QStringList labels;
    QTimer::singleShot(0, [&labels] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible()) {
                labels << dialog->labelText();
                dialog->cancel();
            }
    });
    // Cancelled preparation yields no pages and one information message; the label counted one
    // page when the dialog was seen.
    EXPECT_FALSE(m_module->prepare(m_template).has_value());
    EXPECT_EQ(labels, QStringList{QStringLiteral("Rapor hazırlanıyor... (1 sayfa)")});
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].text, report::Report::kCancelledMessage);
    EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Information);

    // Not stopped, it prepares the whole report and leaves no dialog behind.
    m_dialogs.clear();
    // Not cancelled: three pages, no message, and once events are processed no progress dialog
    // remains.
    const auto pages = m_module->prepare(m_template);
    ASSERT_TRUE(pages.has_value());
    EXPECT_EQ(pages->pageCount(), 3);
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QProgressDialog*>(w), nullptr);
}

// A long report opens on its first page while the rest is laid out; closing it then stops the
// preparation without a word, and left open it ends with its page totals filled in.
TEST_F(PreviewPaneTest, ALongReportShowsItsFirstPagesWhileTheRestIsLaidOut) {
    // The page footer shows page number and total, so a page laid out before the end shows the
    // total as "…".
    m_template = writeTemplate(
        QStringLiteral("sayili.fr3"),
        QStringLiteral(
            "<band kind=\"pageFooter\" height=\"6\"><text name=\"S\" width=\"80\" height=\"5\">"
            "Sayfa [Page#] / [TotalPages#]</text></band>"
            "<band kind=\"masterData\" dataset=\"Fr_Rapor\" height=\"20\" startNewPage=\"true\">"
            "<text name=\"U\" width=\"180\" height=\"15\">[Fr_Rapor.\"UNVANI\"]</text></band>"));
    // The preview opens before preparation ends; the zero-time timer reads its state at first
    // show.
    m_module->setPreviewDelay(0);  // as if every report took long
    // Returns false when no action carries the name.
    const auto enabled = [](const Preview& preview, const char* name) {
        for (QAction* a : preview.actions())
            if (a->objectName() == QLatin1String(name)) return a->isEnabled();
        return false;
    };
    struct Seen {
        int pages = -1;
        bool complete = true, print = true, exportPdf = true, preparing = false;
        QStringList texts;
    } seen;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<Preview*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        // At first show there is one page, not complete, print and PDF export off and the
        // preparing property set; rejecting then stops preparation with no message.
        seen = {preview->pages().pageCount(), preview->pages().isComplete(),
                enabled(*preview, "print"), enabled(*preview, "export_pdf"),
                preview->property("preparing").toBool(), texts(preview->pages())};
        EXPECT_EQ(preview->currentPage(), 0);
        preview->reject();
    });
    m_module->runReport(m_template);
    EXPECT_EQ(seen.pages, 1);
    EXPECT_FALSE(seen.complete);
    EXPECT_TRUE(seen.preparing);
    EXPECT_FALSE(seen.print);
    EXPECT_FALSE(seen.exportPdf);
    EXPECT_TRUE(seen.texts.contains(QStringLiteral("Sayfa 1 / …"))) << seen.texts.join(u'|').toStdString();
    EXPECT_TRUE(m_dialogs.shown().isEmpty());

    // The second run is checked finished: three pages, totals filled in, print on, three
    // thumbnails.
    inPreview([&](Preview& preview) {
        EXPECT_TRUE(preview.pages().isComplete());
        EXPECT_FALSE(preview.property("preparing").toBool());
        EXPECT_EQ(preview.pages().pageCount(), 3);
        EXPECT_TRUE(enabled(preview, "print"));
        const QStringList all = texts(preview.pages());
        EXPECT_TRUE(all.contains(QStringLiteral("Sayfa 1 / 3"))) << all.join(u'|').toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("Sayfa 3 / 3")));
        EXPECT_EQ(preview.thumbnails()->count(), 3);
    });
}

}  // namespace
}  // namespace reportstest
