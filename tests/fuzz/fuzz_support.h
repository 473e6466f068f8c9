#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What the three spreadsheet fuzz targets share. Each target reads its input through the
// program's own entry point, sheet::Workbook::read(); refusals (SheetError) are expected,
// anything else is a finding.
//
// Zip members are checksummed and usually deflated, so a mutation of a real package rarely
// reaches the XML inside. Inputs that are not a whole file are therefore taken as a list of
// members in plain text and packed into a package first:
//
//     ==> xl/workbook.xml
//     <workbook ...>...</workbook>
//     ==> xl/worksheets/sheet1.xml
//     ...
//
// Likewise a BIFF record stream is put into a compound file as its "Workbook" stream.
namespace fuzz {

// Packs a member list into a zip (members stored, not deflated). mimetype, when not empty, is
// put first as the "mimetype" member unless the list has one.
QByteArray packZip(const QByteArray& memberList, const QByteArray& mimetype = {});
// A compound file whose one stream "Workbook" holds the bytes.
// Both give empty bytes when the library cannot pack the input.
QByteArray packCompoundFile(const QByteArray& workbookStream);

// Reads the content as a spreadsheet file and the texts of its first cells.
void readSpreadsheet(const QByteArray& content, const QString& name);
// How the last read ended, for the replay's log: the sheet's size and first cell, or the
// refusal.
const QString& lastOutcome();

inline QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
