#pragma once

#include <QString>
#include <QStringList>

#include "report/exports.h"
#include "report/prepared.h"

namespace reports {

// Sending a prepared report out of the program: raw to a printer queue of CUPS, and to the
// desktop's mail program as a PDF attachment. The outside programs run from an argument list,
// never through a shell, so no queue or file name is read as a command. Every failure throws
// report::ReportError with a Turkish message for the user.
namespace delivery {

// The CUPS queues ("lpstat -e"), sorted.
QStringList printerQueues();

// Sends the bytes unchanged to the queue ("lp -d QUEUE -o raw FILE"): for dot-matrix printers,
// which take the text and their own control codes as they come.
void printRaw(const QString& queue, const QByteArray& data, const QString& title);

// The report as simple text on the grid of the given columns, in the printer's code page.
void printSimpleText(const report::PreparedReport& report, const QString& queue, int columns,
                     report::PrinterEncoding encoding, const QString& title);

// Writes the report as a PDF named after the title into a folder of its own under the
// temporary folder and opens a new mail with it attached ("xdg-email --attach FILE"). The
// file stays: the mail program reads it when the mail is sent, after this returns. Returns
// the file.
QString mailPdf(const report::PreparedReport& report, const QString& title);

// How long a helper program may take before it counts as failed, in milliseconds.
constexpr int kProgramTimeoutMs = 30000;
// xdg-email may stay until the mail program it started closes: after this long it is left to
// run and the mail counts as opened.
constexpr int kMailWaitMs = 5000;

}  // namespace delivery

}  // namespace reports
