/*
 * Tests the delivery layer and the preview window that drives it: listing printer queues, sending
 * raw encoded text to a queue, and opening a mail program with a PDF attached. Fake lp, lpstat and
 * xdg-email scripts are put first on PATH, and each records its arguments and a copy of its input
 * file in a log folder, which args() and data() read back. The preview tests export each file
 * format, save and reload a prepared report, and answer the printer dialog from a zero-delay timer
 * so that the modal call can return. Failures reach the tests as report::ReportError messages,
 * which errorOf() catches.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "../report/sample_report.h"
#include "report/exports.h"
#include "report/report_error.h"
#include "reports/frm_rapor_onizleme.h"
#include "reports/report_delivery.h"
#include "support/recording_dialogs.h"
#include "support/temp_dir.h"

namespace reportstest {
namespace {

using namespace reports;

// Stand-ins for lp, lpstat and xdg-email, first on PATH: a printer queue and a person's mail
// program are what no test can drive. Each writes its arguments, one a line, to <name>.args
// and copies a file it is given to <name>.data.
class DeliveryTest : public ::testing::Test {
  protected:
    // Prepending the bin folder makes the fakes win over any real command of the same name. The
    // old value is kept so that TearDown can restore it, because some tests below replace PATH
    // outright to act as a machine without these programs.
    void SetUp() override {
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", m_bin.path().toLocal8Bit() + ':' + m_oldPath);
    }
    void TearDown() override { qputenv("PATH", m_oldPath); }

    // body runs in sh with $LOG, the folder of the records.
    void fake(const QString& name, const QString& body) {
        // Each run of the script truncates <name>.args with `: >` and then appends one argument
        // per line, so the record always holds only the latest call. The body runs after that.
        QFile f(m_bin.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral(
                    "#!/bin/sh\nLOG='%1'\n: > \"$LOG/%2.args\"\n"
                    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$LOG/%2.args\"; done\n%3\n")
                    .arg(m_log.path(), name, body)
                    .toUtf8());
        f.close();
        // Without the owner's execute bit the file could not be run as a command from PATH.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // A fake that never ran gives the marker "<not run>", while one run with no arguments gives an
    // empty list, so a failed expectation shows which of the two happened.
    QStringList args(const QString& name) const {
        QFile f(m_log.file(name + QStringLiteral(".args")));
        if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<not run>")};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Empty when the fake copied nothing, so a comparison with real output then fails.
    QByteArray data(const QString& name) const {
        QFile f(m_log.file(name + QStringLiteral(".data")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Returns an empty string when f does not throw, so comparing with an expected message also
    // fails when the call succeeds. Exceptions of any other type are not caught and fail the test.
    template <typename F>
    QString errorOf(F&& f) {
        try {
            f();
        } catch (const report::ReportError& e) {
            return e.message();
        }
        return {};
    }

    // The records live in a folder of their own, which holds no commands. The missing-program
    // tests set PATH to m_log alone for that reason.
    testsupport::TempDir m_bin, m_log;
    QByteArray m_oldPath;
    // A freshly prepared sample for each test. The preview test below expects it to span three
    // pages.
    report::PreparedReport m_report = reporttest::sampleReport();
};

TEST_F(DeliveryTest, SimpleTextGoesRawToTheChosenQueue) {
    fake(QStringLiteral("lpstat"), QStringLiteral("printf 'Muhasebe\\nDepo LX-300\\n'"));
    // The file is gone once lp returns, so the stand-in keeps a copy: the last argument.
    fake(QStringLiteral("lp"),
         QStringLiteral("for a in \"$@\"; do last=\"$a\"; done; cp \"$last\" \"$LOG/lp.data\""));
    // The expected list has the two queues in a different order from lpstat's output, and "Depo
    // LX-300" stays one name with its space. lpstat is asked with -e alone.
    EXPECT_EQ(delivery::printerQueues(),
              (QStringList{QStringLiteral("Depo LX-300"), QStringLiteral("Muhasebe")}));
    EXPECT_EQ(args(QStringLiteral("lpstat")), QStringList{QStringLiteral("-e")});

    // A queue name with shell characters reaches lp as one argument, run by no shell.
    const QString queue = QStringLiteral("Depo; touch '%1/yapildi'").arg(m_log.path());
    // The data lp receives must equal what encodeForPrinter makes of simpleText at the same 136
    // columns and the same code page. This is checked at the end of the test.
    delivery::printSimpleText(m_report, queue, 136, report::PrinterEncoding::Cp857,
                              QStringLiteral("Cari Liste"));
    const QStringList lp = args(QStringLiteral("lp"));
    // Eight arguments: six option words, the `--` that ends the options, and the temporary file's
    // path last, so a path cannot be read as an option.
    ASSERT_EQ(lp.size(), 8) << lp.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lp.mid(0, 7), (QStringList{QStringLiteral("-d"), queue, QStringLiteral("-o"),
                                         QStringLiteral("raw"), QStringLiteral("-t"),
                                         QStringLiteral("Cari Liste"), QStringLiteral("--")}));
    // lp[7] is the temporary file, and it must be gone once printSimpleText returns.
    EXPECT_FALSE(QFileInfo::exists(lp[7])) << "the temporary file is left behind";
    // The queue name carries `; touch …`, so a shell parsing it would have created this file.
    EXPECT_FALSE(QFileInfo::exists(m_log.file(QStringLiteral("yapildi"))));
    EXPECT_EQ(data(QStringLiteral("lp")),
              report::encodeForPrinter(report::simpleText(m_report, 136),
                                       report::PrinterEncoding::Cp857));
}

TEST_F(DeliveryTest, PrintingFailuresAreToldInTurkish) {
    fake(QStringLiteral("lp"),
         QStringLiteral("echo 'lp: The printer or class does not exist.' >&2; exit 1"));
    // The message puts the queue name on its first line and lp's stderr text unchanged on the
    // second.
    QString message = errorOf([&] { delivery::printRaw(QStringLiteral("Yok"), "x", {}); });
    EXPECT_EQ(message, QStringLiteral("\"Yok\" yazıcısına gönderilemedi.\n"
                                      "lp: The printer or class does not exist."));
    // When lpstat fails with no output, the message starts with a fixed line and then reports the
    // exit code.
    fake(QStringLiteral("lpstat"), QStringLiteral("exit 1"));
    message = errorOf([&] { delivery::printerQueues(); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Yazıcı listesi alınamadı.\nlpstat 1 koduyla")))
        << message.toStdString();

    // No CUPS client at all: nothing on PATH answers to lp.
    qputenv("PATH", m_log.path().toLocal8Bit());
    // Both entry points give the same leading text for a missing program, which differs from the
    // exit-code message above.
    for (const auto& run : std::initializer_list<std::function<void()>>{
             [&] { delivery::printerQueues(); },
             [&] { delivery::printRaw(QStringLiteral("Depo"), "x", {}); }}) {
        message = errorOf(run);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Yazıcı sistemi (CUPS) bulunamadı")))
            << message.toStdString();
    }
}

TEST_F(DeliveryTest, MailOpensWithThePdfAttached) {
    // The fake is called as `--attach <pdf>`, so $2 is the PDF path.
    fake(QStringLiteral("xdg-email"), QStringLiteral("cp \"$2\" \"$LOG/xdg-email.data\""));
    // Characters a file name cannot take become underscores: "Cari/Liste: Aralık" becomes
    // "Cari_Liste_ Aralık.pdf", with the blank after the colon kept.
    const QString pdf = delivery::mailPdf(m_report, QStringLiteral("Cari/Liste: Aralık"));
    EXPECT_EQ(args(QStringLiteral("xdg-email")), (QStringList{QStringLiteral("--attach"), pdf}));
    // Named after the report, with the characters no file name takes replaced.
    EXPECT_EQ(QFileInfo(pdf).fileName(), QStringLiteral("Cari_Liste_ Aralık.pdf"));
    // It stays for the mail program, which reads it when the mail goes.
    EXPECT_TRUE(QFileInfo::exists(pdf));
    // The fake's copy begins with the PDF header, so the attachment was already written when the
    // mail program ran.
    EXPECT_TRUE(data(QStringLiteral("xdg-email")).startsWith("%PDF"));
    // mailPdf leaves the file in place, so the test removes its folder itself.
    QDir(QFileInfo(pdf).absolutePath()).removeRecursively();

    // When xdg-email exits 3 with a line on stderr, the message is a fixed first line followed by
    // that stderr text.
    fake(QStringLiteral("xdg-email"),
         QStringLiteral("echo 'xdg-email: no method available' >&2; exit 3"));
    EXPECT_EQ(errorOf([&] { delivery::mailPdf(m_report, QStringLiteral("Liste")); }),
              QStringLiteral("E-posta programı açılamadı.\nxdg-email: no method available"));
    // With no xdg-email on PATH, the message names the missing command instead.
    qputenv("PATH", m_log.path().toLocal8Bit());
    EXPECT_TRUE(errorOf([&] {
                    delivery::mailPdf(m_report, QStringLiteral("Liste"));
                }).contains(QStringLiteral("\"xdg-email\" komutu kurulu değil")));
}

TEST_F(DeliveryTest, PreviewOffersEveryFormatAndShowsALoadedReportAsSaved) {
    Frm_Rapor_Onizleme preview(m_report, QStringLiteral("Cari Liste"));
    QStringList kinds;
    for (QAction* a : preview.actions())
        if (a->objectName().startsWith(QLatin1String("export_"))) kinds << a->objectName().mid(7);
    // Every export action is named export_<kind>, and the list follows the order in which
    // preview.actions() returns them.
    EXPECT_EQ(kinds, (QStringList{"pdf", "png", "jpg", "tif", "bmp", "html", "xlsx", "csv", "rtf",
                                  "xml", "txt", "prn", "raw", "mail"}));
    // The first twelve kinds write files. raw and mail go to lp and xdg-email instead and are
    // tested in the next test.
    for (const QString& kind : kinds.mid(0, 12)) {
        const QStringList files =
            preview.exportAs(kind, m_log.file(QStringLiteral("rapor.") + kind), 30, 80);
        // Image formats write one file per page, three for the sample report. Every other format
        // writes a single file.
        EXPECT_EQ(files.size(),
                  kind == "png" || kind == "jpg" || kind == "tif" || kind == "bmp" ? 3 : 1)
            << kind.toStdString();
        for (const QString& f : files) EXPECT_GT(QFileInfo(f).size(), 0) << f.toStdString();
    }

    const QString saved = m_log.file(QStringLiteral("rapor.zrp"));
    preview.savePrepared(saved);
    Frm_Rapor_Onizleme other(report::PreparedReport{}, QString{});
    // An empty report has no page to show, so the current page is -1.
    EXPECT_EQ(other.currentPage(), -1);
    other.loadPrepared(saved);
    // `other` was built with an empty title, so this title can only have come from the saved file.
    EXPECT_EQ(other.windowTitle(), QStringLiteral("Önizleme - Cari Liste"));
    ASSERT_EQ(other.pages().pageCount(), 3);
    EXPECT_EQ(other.currentPage(), 0);
    // Equal renders of every page at the same argument show that the reloaded pages keep their
    // layout.
    for (int p = 0; p < 3; ++p) EXPECT_EQ(other.renderPage(p, 60), preview.renderPage(p, 60)) << p;
    // The loaded report exports like the first: the same PDF text, the same pages.
    other.showPage(2);
    EXPECT_EQ(other.currentPage(), 2);
    EXPECT_EQ(other.pageText(2), preview.pageText(2));

    // A damaged file leaves the report shown as it was.
    QFile bad(m_log.file(QStringLiteral("bozuk.zrp")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The XML stops inside a tag and has a non-numeric width, so it cannot be read as a prepared
    // report.
    bad.write("<preparedReport format=\"1\"><page width=\"x\"");
    bad.close();
    // The load throws, and the page count and current page stay at 3 and 2 as they were before.
    EXPECT_THROW(other.loadPrepared(bad.fileName()), report::ReportError);
    EXPECT_EQ(other.pages().pageCount(), 3);
    EXPECT_EQ(other.currentPage(), 2);
}

TEST_F(DeliveryTest, PreviewSendsToThePrinterChosenInItsDialogAndShowsFailures) {
    // Message boxes are recorded instead of shown, so shown() and texts() can check them, and no
    // box blocks the test.
    testsupport::RecordingDialogs dialogs;
    Frm_Rapor_Onizleme preview(m_report, QStringLiteral("Cari Liste"));
    const auto trigger = [&](const char* name) {
        QAction* action = preview.findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    };
    fake(QStringLiteral("lpstat"), QStringLiteral("printf 'Depo\\nMuhasebe\\n'"));
    fake(QStringLiteral("lp"),
         QStringLiteral("for a in \"$@\"; do last=\"$a\"; done; cp \"$last\" \"$LOG/lp.data\""));
    bool answered = false;
    // The printer dialog runs modally inside trigger(). The answer is queued beforehand and runs
    // once the dialog's event loop starts.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* queue = dialog->findChild<QComboBox*>(QStringLiteral("queue"));
        EXPECT_EQ(queue->count(), 2);
        // Muhasebe is the second of the two queues, so the check on lp's arguments shows that the
        // choice made here reached lp, rather than the first entry.
        queue->setCurrentText(QStringLiteral("Muhasebe"));
        dialog->findChild<QComboBox*>(QStringLiteral("columns"))
            ->setCurrentText(QStringLiteral("136"));
        // The data check below expects index 1 to give Windows-1254 encoding.
        dialog->findChild<QComboBox*>(QStringLiteral("codePage"))->setCurrentIndex(1);
        // The send button is found by its caption, and clicking it closes the dialog so that
        // trigger() returns.
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Gönder")) b->click();
        answered = true;
    });
    trigger("export_raw");
    // Without this, the action could have printed with default settings and never opened the
    // dialog.
    EXPECT_TRUE(answered);
    EXPECT_EQ(args(QStringLiteral("lp")).mid(0, 2),
              (QStringList{QStringLiteral("-d"), QStringLiteral("Muhasebe")}));
    EXPECT_EQ(data(QStringLiteral("lp")),
              report::encodeForPrinter(report::simpleText(m_report, 136),
                                       report::PrinterEncoding::Windows1254));
    // A successful send shows no message.
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // No queue at all, and no mail program: a message each, and the preview goes on.
    fake(QStringLiteral("lpstat"), QStringLiteral("exit 0"));
    trigger("export_raw");
    fake(QStringLiteral("xdg-email"),
         QStringLiteral("echo 'xdg-email: no method available' >&2; exit 3"));
    trigger("export_mail");
    // Each failure gives exactly one message, and the preview stays usable for the next action.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Hata"));
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Tanımlı yazıcı bulunamadı."),
                                            QStringLiteral("E-posta programı açılamadı.\n"
                                                           "xdg-email: no method available")}));
}

}  // namespace
}  // namespace reportstest
