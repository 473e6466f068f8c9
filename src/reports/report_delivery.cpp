#include "reports/report_delivery.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <memory>

#include "report/report_error.h"

namespace reports::delivery {

namespace {

struct Outcome {
    QString output;
    QString errors;
};

// Runs the program found on PATH with the arguments and waits for it; throws with the
// message beginning `what` when it is missing, cannot start, takes too long or fails.
// A program that goes on running past the timeout counts as failed, unless keepRunning says
// it may: a mail program started by xdg-email can stay open until the mail is sent.
Outcome run(const QString& program, const QStringList& arguments, const QString& what,
            const QString& missing, bool keepRunning = false) {
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) throw report::ReportError(missing);
    auto owned = std::make_unique<QProcess>();
    QProcess& process = *owned;
    process.setProgram(found);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(kProgramTimeoutMs))
        throw report::ReportError(
            QStringLiteral("%1\n%2 çalıştırılamadı: %3").arg(what, program, process.errorString()));
    if (!process.waitForFinished(keepRunning ? kMailWaitMs : kProgramTimeoutMs)) {
        if (keepRunning) {
            // Left to finish on its own; the object goes when it does.
            QObject::connect(&process, &QProcess::finished, &process, &QObject::deleteLater);
            owned.release();
            return {};
        }
        process.kill();
        process.waitForFinished(1000);
        throw report::ReportError(QStringLiteral("%1\n%2 yanıt vermedi.").arg(what, program));
    }
    Outcome outcome{QString::fromLocal8Bit(process.readAllStandardOutput()),
                    QString::fromLocal8Bit(process.readAllStandardError()).trimmed()};
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        QString reason = outcome.errors;
        if (reason.isEmpty())
            reason = QStringLiteral("%1 %2 koduyla sonlandı.").arg(program).arg(process.exitCode());
        throw report::ReportError(QStringLiteral("%1\n%2").arg(what, reason));
    }
    return outcome;
}

const QString kNoCups = QStringLiteral(
    "Yazıcı sistemi (CUPS) bulunamadı: \"lp\" ve \"lpstat\" komutları kurulu değil.\n"
    "Ham yazdırma için \"cups-client\" paketini kurun.");

// A name that is safe as a file name everywhere: no folder separators or control characters.
QString fileNameFor(const QString& title) {
    QString name = title;
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")),
                 QStringLiteral("_"));
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Rapor") : name;
}

}  // namespace

QStringList printerQueues() {
    const Outcome out = run(QStringLiteral("lpstat"), {QStringLiteral("-e")},
                            QStringLiteral("Yazıcı listesi alınamadı."), kNoCups);
    QStringList queues = out.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& q : queues) q = q.trimmed();
    queues.removeAll(QString());
    queues.sort();
    return queues;
}

void printRaw(const QString& queue, const QByteArray& data, const QString& title) {
    if (queue.isEmpty())
        throw report::ReportError(QStringLiteral("Yazdırılacak yazıcı seçilmedi."));
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("zarvo-ham-XXXXXX.txt")));
    if (!file.open() || file.write(data) != data.size() || !file.flush())
        throw report::ReportError(
            QStringLiteral("Yazdırılacak geçici dosya yazılamadı: %1").arg(file.errorString()));
    file.close();
    QStringList arguments{QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw")};
    if (!title.isEmpty()) arguments << QStringLiteral("-t") << title;
    // The file last, after "--", so no name is ever taken for an option.
    arguments << QStringLiteral("--") << file.fileName();
    run(QStringLiteral("lp"), arguments,
        QStringLiteral("\"%1\" yazıcısına gönderilemedi.").arg(queue), kNoCups);
}

void printSimpleText(const report::PreparedReport& report, const QString& queue, int columns,
                     report::PrinterEncoding encoding, const QString& title) {
    printRaw(queue, report::encodeForPrinter(report::simpleText(report, columns), encoding), title);
}

QString mailPdf(const report::PreparedReport& report, const QString& title) {
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("zarvo-eposta-XXXXXX")));
    if (!folder.isValid())
        throw report::ReportError(QStringLiteral("E-posta eki için geçici klasör açılamadı: %1")
                                      .arg(folder.errorString()));
    const QString path = folder.filePath(fileNameFor(title) + QStringLiteral(".pdf"));
    report.exportPdf(path);
    // On failure nothing refers to the file: it goes with its folder.
    run(QStringLiteral("xdg-email"), {QStringLiteral("--attach"), path},
        QStringLiteral("E-posta programı açılamadı."),
        QStringLiteral("E-posta programı açılamadı: \"xdg-email\" komutu kurulu değil.\n"
                       "\"xdg-utils\" paketini kurun."),
        true);
    folder.setAutoRemove(false);
    return path;
}

}  // namespace reports::delivery
