// Writes the seed corpus of the fuzz targets: files made by our own writers, the same files
// unpacked into the forms the targets pack again (member lists, bare BIFF streams), and
// hand-made files for what the writers never produce (older BIFF, shared strings split over
// CONTINUE records, OpenDocument repeats and spans, ...).
//
//     fuzz_make_seeds tests/fuzz/corpus
#include <gsf/gsf.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>
#include <cstdio>
#include <functional>

#include "core/cp1254.h"
#include "fuzz_support.h"
#include "sheet/biff_records.h"
#include "sheet/cell.h"
#include "sheet/gsf_support.h"
#include "sheet/writer.h"

namespace {

using sheet::Cell;
using sheet::biff::Body;

// The corpus folder from the command line. main sets it before the first save, and each seed goes
// into a subfolder named after its format.
QString g_root;

// Writes one seed to <root>/<format>/<name>, creating the folder first. A failed open or a short
// write stops the program with status 1, so the run fails rather than leaving a missing or
// truncated seed.
void save(const QString& format, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(g_root + "/" + format);
    QFile file(g_root + "/" + format + "/" + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// The result of open is not checked, so a file that cannot be opened gives an empty array.
QByteArray readFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A small list as the program exports it.
QByteArray written(sheet::FileFormat format, const QString& path) {
    // The writer builds the file at path, which is read back only after finish. The header and
    // rows use Turkish letters, a fixed two-decimal number, a leap-day date and a time.
    auto writer = sheet::Writer::create(path, format, {"Ünvanı", "Bakiye", "Tarih", "Saat"});
    writer->addRow({Cell::text("Çağrı Işık Şeker"),
                    Cell::number(1234.5, sheet::NumberFormat::fixed(2)),
                    Cell::date(QDate(2024, 2, 29)), Cell::time(QTime(13, 5, 9))});
    // Second row: a text with a line break, a ten-digit number, an empty cell and a negative
    // fraction.
    writer->addRow(
        {Cell::text("satır\nikinci"), Cell::number(5321234567.0), Cell(), Cell::number(-0.125)});
    // Third row: an empty first cell, dotted and dotless capitals, 1e-7, and a run of forty x
    // characters.
    writer->addRow(
        {Cell(), Cell::text("ğüşöçİı"), Cell::number(1e-7), Cell::text(QString(40, 'x'))});
    writer->finish();
    return readFile(path);
}

// The members of a zip as a member list.
QByteArray memberList(const QString& path) {
    // Initialises gsf before the first gsf object in this function is made.
    sheet::gsf::initialise();
    // path is the .xlsx that main has just written. The zip reader reads through this stdio input,
    // so it is released first at the end.
    GsfInput* file = gsf_input_stdio_new(QFile::encodeName(path).constData(), nullptr);
    GsfInfile* zip = gsf_infile_zip_new(file, nullptr);
    QByteArray list;
    // Walks the zip folders recursively. Each member becomes a "==> name" line, then its bytes,
    // then a newline, and folder names join the prefix with "/", giving names such as
    // xl/worksheets/sheet1.xml. std::function is needed because the lambda calls itself.
    std::function<void(GsfInfile*, const QByteArray&)> walk = [&](GsfInfile* folder,
                                                                  const QByteArray& prefix) {
        for (int i = 0; i < gsf_infile_num_children(folder); ++i) {
            GsfInput* child = gsf_infile_child_by_index(folder, i);
            const QByteArray name = prefix + gsf_input_name(child);
            // A child that is an infile reporting zero or more children is walked as a folder.
            // Anything else is read as a member.
            if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0) {
                walk(GSF_INFILE(child), name + "/");
            } else {
                // The buffer is sized to the member's whole length and filled with one read.
                QByteArray content(gsf_input_size(child), '\0');
                gsf_input_read(child, content.size(), reinterpret_cast<guint8*>(content.data()));
                list += "==> " + name + "\n" + content + "\n";
            }
            // Each child taken by index is released after use, and a folder is released only after
            // its walk returns.
            g_object_unref(child);
        }
    };
    walk(zip, {});
    // Released in reverse order of creation: first the zip reader, then the input it reads.
    g_object_unref(zip);
    g_object_unref(file);
    return list;
}

// Frames one BIFF record as a standalone byte array with sheet::biff::appendRecord. The Body
// overload below defaults to an empty body, which the end-of-substream records use.
QByteArray record(quint16 type, const QByteArray& body) {
    QByteArray stream;
    sheet::biff::appendRecord(stream, type, body);
    return stream;
}
QByteArray record(quint16 type, const Body& body = {}) {
    return record(type, body.bytes());
}

// BOF record: the version, 0x0600 for BIFF8 or 0x0500 for BIFF5 in the callers, then the substream
// type (0x0005 workbook globals, 0x0010 worksheet, 0x0020 chart), then zeros for the remaining
// fields.
QByteArray bof(quint16 version, quint16 substream) {
    return record(0x0809, Body().u16(version).u16(substream).u16(0).u16(0).u32(0).u32(0));
}

// A BIFF8 workbook with what our writer leaves out: a custom date format, the 1904 date system,
// a shared string table continued over a CONTINUE record that switches to wide characters,
// rich text, formulas with string, boolean and error results, MULRK, BOOLERR and a chart
// inside the sheet.
QByteArray handMadeBiff8() {
    // Globals: code page 1200 (UTF-16), then DATEMODE 1 for the 1904 date system, then FORMAT 164
    // with the custom date-time pattern.
    QByteArray globals = bof(0x0600, 0x0005);
    globals += record(0x0042, Body().u16(1200));
    globals += record(0x0022, Body().u16(1));
    globals += record(0x041E, Body().u16(164).longString("dd/mm/yyyy hh:mm"));
    // XFs 0 to 15 use format 0, except XF 15, which uses format 164. The next two lines add XF 16
    // with built-in format 14 and XF 17 with built-in format 21. Cells below select these by their
    // XF index.
    for (int i = 0; i < 16; ++i)
        globals += record(0x00E0, Body().u16(0).u16(i == 15 ? 164 : 0).u32(0));
    globals += record(0x00E0, Body().u16(0).u16(14).u32(0));
    globals += record(0x00E0, Body().u16(0).u16(21).u32(0));
    // Remembers where the BOUNDSHEET record starts. Its sheet-position field is written as 0 now
    // and patched at the end, once the length of the globals is known.
    const qsizetype boundSheetAt = globals.size();
    globals += record(0x0085, Body().u32(0).u8(0).u8(0).shortString("Sayfa1"));
    // SST: "Kısa", then "ABCDEF" split after "ABC" with the rest wide, then a rich string.
    Body sst;
    // The SST header says 3 total and 3 unique strings. The first string, "Kısa", has option byte
    // 1, so its four characters are 16 bits each.
    sst.u32(3).u32(3);
    sst.u16(4).u8(1);
    for (QChar c : QString("Kısa")) sst.u16(c.unicode());
    // The second string declares 6 characters but ends this record after three one-byte ones. The
    // CONTINUE record starts with its own option byte 1, so D, U+011F and F follow as 16-bit
    // characters.
    sst.u16(6).u8(0).u8('A').u8('B').u8('C');
    Body continued;
    continued.u8(1).u16('D').u16(0x011F).u16('F');
    // Third string: 3 characters. Option 0x08 marks rich text with 1 formatting run, then come the
    // bytes x, y and z, then that run's 4 bytes, all zero.
    continued.u16(3).u8(0x08).u16(1).u8('x').u8('y').u8('z').u32(0);
    globals += record(0x00FC, sst);
    globals += record(0x003C, continued);
    globals += record(0x000A);

    // Worksheet: three LABELSST cells in row 0, all with XF 15, pointing at SST entries 0, 1 and
    // 2.
    QByteArray sheet = bof(0x0600, 0x0010);
    sheet += record(0x00FD, Body().u16(0).u16(0).u16(15).u32(0));
    sheet += record(0x00FD, Body().u16(0).u16(1).u16(15).u32(1));
    sheet += record(0x00FD, Body().u16(0).u16(2).u16(15).u32(2));
    // NUMBER cells in row 1: 45000.75 under XF 15, which uses format 164, and 45000 under XF 16.
    sheet += record(0x0203, Body().u16(1).u16(0).u16(15).f64(45000.75));
    sheet += record(0x0203, Body().u16(1).u16(1).u16(16).f64(45000));
    // An RK at row 1, column 2. The low bits 3 mark an integer that is divided by 100, so (1234 <<
    // 2) | 3 reads as 12.34.
    sheet += record(0x027E, Body().u16(1).u16(2).u16(0).u32((1234 << 2) | 3));
    // MULRK in row 2, starting at column 0, as (XF, RK) pairs. First XF 0 with the high word of
    // the double 1.0. Then XF 0 with the integer 7. Then XF 17 with the high word of 100.0. The
    // last u16 is the final column, 2.
    sheet += record(0x00BD, Body()
                                .u16(2)
                                .u16(0)
                                .u16(0)
                                .u32(0x3FF00000)
                                .u16(0)
                                .u32((7 << 2) | 2)
                                .u16(17)
                                .u32(0x40590000)
                                .u16(2));
    // BOOLERR in row 3: column 0 has value 1 with flag 0, a boolean. Column 1 has 0x07 with flag
    // 1, an error code.
    sheet += record(0x0205, Body().u16(3).u16(0).u16(0).u8(1).u8(0));
    sheet += record(0x0205, Body().u16(3).u16(1).u16(0).u8(0x07).u8(1));
    // A formula with a string result, then its STRING continued over a CONTINUE record.
    sheet += record(0x0006, Body()
                                .u16(4)
                                .u16(0)
                                .u16(0)
                                .u8(0)
                                .u8(0)
                                .u8(0)
                                .u8(0)
                                .u8(0)
                                .u8(0)
                                .u16(0xFFFF)
                                .u16(0)
                                .u32(0)
                                .u16(0));
    // The STRING record after the string-result formula declares 5 one-byte characters but holds
    // only "fo". The CONTINUE record switches to 16-bit and supplies U+0130, r and m, which
    // completes the five.
    sheet += record(0x0207, Body().u16(5).u8(0).u8('f').u8('o'));
    sheet += record(0x003C, Body().u8(1).u16(0x0130).u16('r').u16('m'));
    // In each formula the top two bytes of the result are 0xFFFF, so the result is not a double,
    // and the first byte picks its kind. This one is kind 1, boolean, value 1, and the next one is
    // kind 2, error, code 0x2A. Every formula has a zero-length expression.
    sheet += record(0x0006, Body()
                                .u16(4)
                                .u16(1)
                                .u16(0)
                                .u8(1)
                                .u8(0)
                                .u8(1)
                                .u8(0)
                                .u8(0)
                                .u8(0)
                                .u16(0xFFFF)
                                .u16(0)
                                .u32(0)
                                .u16(0));
    sheet += record(0x0006, Body()
                                .u16(4)
                                .u16(2)
                                .u16(0)
                                .u8(2)
                                .u8(0)
                                .u8(0x2A)
                                .u8(0)
                                .u8(0)
                                .u8(0)
                                .u16(0xFFFF)
                                .u16(0)
                                .u32(0)
                                .u16(0));
    // Column 3 holds a plain numeric formula result, 2.5.
    sheet += record(0x0006, Body().u16(4).u16(3).u16(0).f64(2.5).u16(0).u32(0).u16(0));
    // A BIFF8 LABEL in row 5 holding "Etiket" as a long string.
    sheet += record(0x0204, Body().u16(5).u16(0).u16(0).longString("Etiket"));
    // A chart substream nested inside the worksheet, holding one NUMBER at row 9, column 9. The
    // first EOF ends the chart and the second ends the worksheet.
    sheet += bof(0x0600, 0x0020);
    sheet += record(0x0203, Body().u16(9).u16(9).u16(0).f64(99));
    sheet += record(0x000A);
    sheet += record(0x000A);

    // The sheet starts right after the globals, so its offset is globals.size(). It is written
    // little-endian over the placeholder 4 bytes into BOUNDSHEET, just after that record's type
    // and length.
    QByteArray stream = globals + sheet;
    const quint32 sheetAt = static_cast<quint32>(globals.size());
    for (int i = 0; i < 4; ++i) stream[boundSheetAt + 4 + i] = char((sheetAt >> (8 * i)) & 0xFF);
    return stream;
}

// Excel 5/95: code-page texts (Windows-1254) in LABEL records, a BIFF5 FORMAT.
QByteArray handMadeBiff5() {
    // BIFF5 globals with code page 1254. The FORMAT body is built by hand: index 164, a one-byte
    // length 10, then the 10 pattern bytes with no option byte.
    QByteArray stream = bof(0x0500, 0x0005);
    stream += record(0x0042, Body().u16(1254));
    QByteArray format = Body().u16(164).bytes();
    format += char(10);
    format += "dd.mm.yyyy";
    stream += record(0x041E, format);
    stream += record(0x000A);
    stream += bof(0x0500, 0x0010);
    // BIFF5 LABEL: row 0, column 0, XF 0, then a 16-bit byte count and the text encoded in
    // Windows-1254, one byte per letter.
    QByteArray label = Body().u16(0).u16(0).u16(0).bytes();
    const QByteArray text = core::cp1254::encode(QStringLiteral("Şişli Çarşı"));
    label += Body().u16(static_cast<quint16>(text.size())).bytes() + text;
    stream += record(0x0204, label);
    // A NUMBER of 3 next to the label, at row 0, column 1.
    stream += record(0x0203, Body().u16(0).u16(1).u16(0).f64(3));
    stream += record(0x000A);
    return stream;
}

// Globals whose BOF is followed directly by a FILEPASS record, so the stream is marked as
// encrypted, with only six bytes of body after it.
QByteArray encryptedBiff() {
    return bof(0x0600, 0x0005) + record(0x002F, Body().u16(1).u32(0)) + record(0x000A);
}

// The smallest content-types part the hand-made xlsx uses: defaults for the rels and xml
// extensions only.
const char* kContentTypes = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/></Types>)";

// An xlsx member list: shared strings with runs and phonetic guides, inline strings, styles
// with a custom date format, the 1904 date system, an absolute part name, ISO dates, errors,
// booleans, escaped characters, and cells and rows without a reference.
QByteArray handMadeXlsx() {
    // Members are written in the same "==> name" form that memberList produces, and main also
    // passes this list to fuzz::packZip.
    QByteArray list;
    list += QByteArray("==> [Content_Types].xml\n") + kContentTypes + "\n";
    // Besides the cases listed above, the worksheet target passes through worksheets/../ and an
    // external hyperlink relationship sits among the parts. The shared strings hold an _x000D_
    // escape and an empty t element, a t="d" cell holds text that is not a date, and the last row
    // reaches cell XFD1048576.
    list += R"(==> _rels/.rels
<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="/xl/workbook.xml"/></Relationships>
==> xl/_rels/workbook.xml.rels
<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="/xl/styles.xml"/><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/../worksheets/sheet1.xml"/><Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="http://example.invalid/" TargetMode="External"/></Relationships>
==> xl/workbook.xml
<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr date1904="true"/><sheets><sheet name="Sayfa1" sheetId="1" r:id="rId1"/></sheets></workbook>
==> xl/sharedStrings.xml
<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3"><si><t>Düz</t></si><si><r><rPr><b/></rPr><t xml:space="preserve">Kalın </t></r><r><t>ince_x000D_satır</t></r><rPh sb="0" eb="1"><t>ふり</t></rPh><phoneticPr fontId="1"/></si><si><t/></si></sst>
==> xl/styles.xml
<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="2"><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/><numFmt numFmtId="165" formatCode="[h]:mm:ss"/></numFmts><cellStyleXfs count="1"><xf numFmtId="0"/></cellStyleXfs><cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="22"/><xf numFmtId="4"/></cellXfs></styleSheet>
==> xl/worksheets/sheet1.xml
<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c t="inlineStr"><is><t>satır içi</t></is></c><c r="D1" t="inlineStr"><is><r><t>iki</t></r><r><t> parça</t></r></is></c></row><row r="2"><c r="A2" s="1"><v>45000</v></c><c r="B2" s="2"><v>1.5</v></c><c r="C2" s="3"><v>45000.5</v></c><c r="D2" s="4"><v>1234567.891</v></c><c r="E2" t="b"><v>1</v></c><c r="F2" t="e"><v>#DIV/0!</v></c></row><row><c t="str"><f>A1&amp;B1</f><v>DüzKalın</v></c><c t="d"><v>2024-02-29T00:00:00</v></c><c t="d"><v>2024-02-29T13:05:09.250</v></c><c t="d"><v>bozuk</v></c></row><row r="1048576"><c r="XFD1048576"><v>1E+300</v></c></row></sheetData><extLst><ext uri="x"/></extLst></worksheet>
)";
    return list;
}

// OpenDocument content: repeated rows and cells, spans and links, counted spaces, tabs and
// line breaks, several paragraphs, annotations, covered cells, every value type, row groups
// and header rows.
QByteArray handMadeOds(const QByteArray& mimetype) {
    // The caller picks the mimetype. The last row repeats 1048000 times with 1024 repeated cells,
    // so repeat counts alone describe about 1.07 billion empty cells, and a second sheet follows
    // it.
    return "==> mimetype\n" + mimetype + "\n" + R"(==> content.xml
<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" xmlns:xlink="http://www.w3.org/1999/xlink" office:version="1.3"><office:body><office:spreadsheet><table:named-expressions/><table:table table:name="Sayfa1"><table:table-column table:number-columns-repeated="3"/><table:table-header-rows><table:table-row><table:table-cell office:value-type="string"><text:p>Ünvanı</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>a<text:s text:c="3"/>b<text:tab/>c<text:line-break/>d   e</text:p><text:p><text:span>iç<text:a xlink:href="x">bağ</text:a></text:span></text:p></table:table-cell></table:table-row></table:table-header-rows><table:table-row-group><table:table-row table:number-rows-repeated="2"><table:table-cell office:value-type="float" office:value="1234.5" table:number-columns-repeated="2"><text:p>1.234,50</text:p></table:table-cell><table:covered-table-cell/><table:table-cell office:value-type="percentage" office:value="0.25"/><table:table-cell office:value-type="currency" office:value="bozuk"><text:p>₺</text:p></table:table-cell></table:table-row></table:table-row-group><table:table-row><table:table-cell office:value-type="date" office:date-value="2024-02-29"/><table:table-cell office:value-type="date" office:date-value="2024-02-29T13:05:09"/><table:table-cell office:value-type="time" office:time-value="PT13H05M09.6S"/><table:table-cell office:value-type="time" office:time-value="P1DT25H"/><table:table-cell office:value-type="boolean" office:boolean-value="true"/><table:table-cell office:value-type="float" office:value="0" calcext:value-type="error"><text:p>#DIV/0!</text:p></table:table-cell><table:table-cell office:value-type="string" office:string-value="öz"><office:annotation><text:p>not</text:p></office:annotation></table:table-cell></table:table-row><table:table-row table:number-rows-repeated="1048000"><table:table-cell table:number-columns-repeated="1024"/></table:table-row></table:table><table:table table:name="Sayfa2"><table:table-row><table:table-cell office:value-type="string"><text:p>ikinci</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet></office:body></office:document-content>
)";
}

}  // namespace

// Takes exactly one argument, the corpus folder. Any other count prints the usage and returns 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    g_root = QFile::decodeName(argv[1]);
    // Writer outputs go to this temporary folder before being read back. The folder is removed
    // when temp goes out of scope at the end of main.
    QTemporaryDir temp;

    const QString xlsPath = temp.filePath("liste.xls");
    // Each written .xls is also saved as its bare workbook stream taken from the compound file.
    // These match the two forms fuzz_xls accepts.
    save("xls", "writer.xls", written(sheet::FileFormat::Xls, xlsPath));
    save("xls", "writer.biff", sheet::gsf::readCompoundFile({xlsPath}).workbookStream);
    // The hand-made BIFF8 stream is saved both bare and packed into a compound file. The BIFF5 and
    // encrypted seeds are saved bare only.
    save("xls", "hand-biff8.biff", handMadeBiff8());
    save("xls", "hand-biff8.xls", fuzz::packCompoundFile(handMadeBiff8()));
    save("xls", "hand-biff5.biff", handMadeBiff5());
    save("xls", "encrypted.biff", encryptedBiff());

    const QString xlsxPath = temp.filePath("liste.xlsx");
    save("xlsx", "writer.xlsx", written(sheet::FileFormat::Xlsx, xlsxPath));
    // The written xlsx is unpacked into a member list, so the fuzzer can mutate member contents
    // directly.
    save("xlsx", "writer.members", memberList(xlsxPath));
    save("xlsx", "hand.members", handMadeXlsx());
    save("xlsx", "hand.xlsx", fuzz::packZip(handMadeXlsx()));

    const QByteArray mimetype = "application/vnd.oasis.opendocument.spreadsheet";
    save("ods", "hand.members", handMadeOds(mimetype));
    save("ods", "hand.ods", fuzz::packZip(handMadeOds(mimetype)));
    // The same content under a text-document mimetype, so a reader sees an otherwise valid
    // spreadsheet package with the wrong type.
    save("ods", "text-document.members", handMadeOds("application/vnd.oasis.opendocument.text"));
    return 0;
}
