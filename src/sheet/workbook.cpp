/*
 * Turns a path or in-memory bytes into a filled CellStore: the first bytes pick the container, a
 * compound file goes to the .xls reader, a zip to the .ods or .xlsx reader, and the other
 * recognised starts become specific messages. readWith wraps every read, calls finish() on the
 * store and turns the store's limit exceptions and out-of-memory into SheetError; Workbook then
 * owns the store and answers 1-based cell queries from it.
 */
#include "sheet/workbook.h"

#include <QFile>
#include <QFileInfo>
#include <new>

#include "sheet/cell_store.h"
#include "sheet/gsf_support.h"
#include "sheet/ods_reader.h"
#include "sheet/sheet_error.h"
#include "sheet/xls_reader.h"
#include "sheet/xlsx_reader.h"

namespace sheet {
namespace {

enum class Container { CompoundFile, Zip, OldExcel, Markup, Unknown };

// head holds at most 512 bytes, and a file shorter than two bytes can only come out as Markup or
// Unknown.
Container containerOf(const QByteArray& head) {
    if (head.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")))
        return Container::CompoundFile;
    if (head.startsWith(QByteArrayLiteral("PK\x03\x04")) ||
        head.startsWith(QByteArrayLiteral("PK\x05\x06")))
        return Container::Zip;
    // Excel 2.1 to 4.0 saved a bare record stream that starts with a BOF record.
    if (head.size() >= 2 && head[0] == '\x09' &&
        (head[1] == '\x00' || head[1] == '\x02' || head[1] == '\x04'))
        return Container::OldExcel;
    // Web pages and XML that programs save under an .xls name.
    QByteArray start = head.trimmed();
    // Three leading bytes are dropped, with the white space after them, before looking for '<';
    // for example those bytes followed by "  <html>" count as Markup.
    if (start.startsWith("\xEF\xBB\xBF")) start = start.mid(3).trimmed();
    if (start.startsWith('<')) return Container::Markup;
    return Container::Unknown;
}

void readCompoundFile(const gsf::Input& input, CellStore& store) {
    const gsf::CompoundFile file = gsf::readCompoundFile(input);
    switch (file.content) {
        case gsf::CompoundContent::Workbook:
            return readXls(input.path, file.workbookStream, store);
        case gsf::CompoundContent::EncryptedPackage:
            throw readError(input.path, passwordProtected());
        case gsf::CompoundContent::Other:
            throw readError(input.path, notASpreadsheet());
    }
}

bool isOpenDocumentSpreadsheet(const gsf::ZipPackage& package) {
    if (!package.contains(QStringLiteral("content.xml"))) return false;
    // A zip with content.xml but no mimetype member is still taken as .ods; when mimetype exists,
    // at most 1024 bytes of it are read and they must start with the spreadsheet type.
    if (!package.contains(QStringLiteral("mimetype"))) return true;
    return package.readAll(QStringLiteral("mimetype"), 1024)
        .startsWith("application/vnd.oasis.opendocument.spreadsheet");
}

void readZip(const gsf::Input& input, CellStore& store) {
    const gsf::ZipPackage package(input);
    if (isOpenDocumentSpreadsheet(package)) return readOds(package, input.path, store);
    // Any other package that has content.xml is refused here instead of being handed to the .xlsx
    // reader.
    if (package.contains(QStringLiteral("content.xml")))
        throw readError(input.path, notASpreadsheet());
    readXlsx(package, input.path, store);
}

// head: the first bytes of the file, which tell its container.
void readContent(const gsf::Input& input, const QByteArray& head, CellStore& store) {
    const QString& path = input.path;
    switch (containerOf(head)) {
        case Container::CompoundFile:
            return readCompoundFile(input, store);
        case Container::Zip:
            return readZip(input, store);
        case Container::OldExcel:
            throw readError(path,
                            QStringLiteral("Excel 4.0 ve öncesinin biçimi okunamıyor; dosyayı "
                                           "Excel'de .xls ya da .xlsx olarak yeniden kaydedin."));
        case Container::Markup:
            throw readError(path,
                            QStringLiteral("Dosya gerçek bir Excel dosyası değil (web sayfası ya "
                                           "da XML olarak kaydedilmiş); Excel'de açıp .xls ya da "
                                           ".xlsx olarak yeniden kaydedin."));
        case Container::Unknown:
            throw readError(path, notASpreadsheet());
    }
}

void readFile(const QString& path, CellStore& store) {
    const QFileInfo info(path);
    if (!info.exists()) throw readError(path, QStringLiteral("Dosya bulunamadı."));
    if (info.isDir()) throw readError(path, QStringLiteral("Bu bir klasör."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw readError(path, QStringLiteral("Dosya açılamadı. ") + file.errorString());
    // Checked after opening, so a zero-length file gets its own message rather than being
    // classified from an empty head.
    if (file.size() == 0) throw readError(path, QStringLiteral("Dosya boş."));
    // Only the first 512 bytes are kept to choose the container; the file is closed and the chosen
    // reader opens it again by path.
    const QByteArray head = file.read(512);
    file.close();
    readContent(gsf::Input{path}, head, store);
}

void readBytes(const QByteArray& content, const QString& name, CellStore& store) {
    if (content.isEmpty()) throw readError(name, QStringLiteral("Dosya boş."));
    // Input keeps a pointer to content, which stays alive because this runs inside Workbook::read
    // while the caller's array is still referenced.
    readContent(gsf::Input{name, &content}, content.left(512), store);
}

// Runs a reader, turning the limits it meets into messages for the user.
template <class Read>
std::unique_ptr<CellStore> readWith(const QString& path, Read&& read) {
    auto cells = std::make_unique<CellStore>();
    try {
        read(*cells);
        // finish() runs inside the try so limits it reaches are reported the same way; a
        // SheetError from any reader passes through unchanged.
        cells->finish();
    } catch (const CellStore::TooManyCells&) {
        throw readError(path, QStringLiteral("Çalışma sayfası okunamayacak kadar büyük (en çok "
                                             "2.000.000 dolu hücre okunabilir)."));
    } catch (const CellStore::TooLongText&) {
        throw readError(path, QStringLiteral("Bir hücrenin metni okunamayacak kadar uzun (en çok "
                                             "32.767 karakter okunabilir)."));
    } catch (const std::bad_alloc&) {
        throw readError(path, QStringLiteral("Bellek yetersiz."));
    }
    return cells;
}

}  // namespace

Workbook Workbook::open(const QString& path) {
    return Workbook(readWith(path, [&](CellStore& cells) { readFile(path, cells); }));
}

Workbook Workbook::read(const QByteArray& content, const QString& name) {
    return Workbook(readWith(name, [&](CellStore& cells) { readBytes(content, name, cells); }));
}

Workbook::Workbook(std::unique_ptr<CellStore> cells) : m_cells(std::move(cells)) {}
Workbook::~Workbook() = default;
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;

int Workbook::rowCount() const {
    return m_cells ? m_cells->rowCount() : 0;
}
int Workbook::columnCount() const {
    return m_cells ? m_cells->columnCount() : 0;
}

QString Workbook::cellText(int row, int column) const {
    // A moved-from Workbook has no store and answers empty text and zero counts; row and column 1
    // map to the store's 0 and 0.
    if (!m_cells || row < 1 || column < 1) return {};
    return m_cells->text(row - 1, column - 1);
}

}  // namespace sheet
