#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include "report/prepared.h"

namespace report {

// The exports of a prepared report other than PDF (PreparedReport::exportPdf). Pictures are
// painted through PreparedReport::paintPage like the preview and the printer; the text formats
// take the page's text objects. Every export writes beside the target and renames, so a
// failure leaves an older file as it was, and throws ReportError with a Turkish message that
// names the file. The layouts are described in docs/report-templates.md.

// A page drawn at the resolution, white under it.
QImage renderPage(const PreparedReport& report, int index, int dotsPerInch);

// One picture per page: the path itself for a single page, otherwise "<name>_<n>.<ext>"
// beside it. The kind comes from the extension: png, jpg/jpeg, tif/tiff, bmp. Returns the
// files written.
QStringList exportImages(const PreparedReport& report, const QString& path, int dotsPerInch);

// Rows of text: the text objects of a page whose tops lie within a millimetre of the row's
// first, left to right. Line breaks inside a text are kept.
std::vector<QStringList> pageRows(const PreparedPage& page);

// The page's texts in reading order, one line per row, a tab between the texts of a row.
QString pageText(const PreparedReport& report, int index);
// Every page's text, a form feed between pages.
void exportText(const PreparedReport& report, const QString& path);

// One HTML file: each page a block of its size, each object placed at its position.
QByteArray toHtml(const PreparedReport& report, const QString& title);
void exportHtml(const PreparedReport& report, const QString& path, const QString& title);

// The rows of every page as semicolon-separated values (quoted as RFC 4180 says, with ";"
// for ","), UTF-8 with a byte-order mark so spreadsheets read the Turkish letters.
QByteArray toCsv(const PreparedReport& report);
void exportCsv(const PreparedReport& report, const QString& path);

// The same rows as an .xlsx workbook of one sheet, each text in a cell of its own.
void exportXlsx(const PreparedReport& report, const QString& path);

// The rows of each page as paragraphs, a tab between texts, a page break between pages.
QByteArray toRtf(const PreparedReport& report);
void exportRtf(const PreparedReport& report, const QString& path);

// Pages and their objects with position, size, kind and text.
QByteArray toXml(const PreparedReport& report, const QString& title);
void exportXml(const PreparedReport& report, const QString& path, const QString& title);

// "Simple text" for dot-matrix printers: each page on a grid of the given number of columns
// spread over the page's width and lines of a sixth of an inch, each text written where its
// object's top left corner falls, cut at its object's width; a form feed ends every page.
QString simpleText(const PreparedReport& report, int columns);

// The character sets a dot-matrix printer may take.
enum class PrinterEncoding { Utf8, Cp857, Windows1254 };
// Characters the code page lacks become "?".
QByteArray encodeForPrinter(const QString& text, PrinterEncoding encoding);
void exportSimpleText(const PreparedReport& report, const QString& path, int columns,
                      PrinterEncoding encoding = PrinterEncoding::Utf8);

}  // namespace report
