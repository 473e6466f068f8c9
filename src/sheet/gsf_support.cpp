/*
 * Wraps libgsf to read two container formats. Zip package members are streamed in 64 KB chunks,
 * and the Workbook or Book stream of an OLE compound file is read whole. Input comes either from
 * an in-memory byte array or from a file path; openInput initialises libgsf once and opens the
 * matching source. GObject references are held in Ref handles released through Unref, and failures
 * to open or read become readErrors that carry the path. Size limits on members and streams bound
 * how much a damaged file can make the program allocate.
 */
#include "sheet/gsf_support.h"

#include <gsf/gsf.h>

#include <QFile>
#include <QStringList>
#include <mutex>
#include <vector>

#include "sheet/sheet_error.h"

namespace sheet::gsf {

void initialise() {
    static std::once_flag once;
    // call_once runs gsf_init a single time, even when several threads open files at once.
    std::call_once(once, [] { gsf_init(); });
}

void Unref::operator()(void* object) const {
    // Accepts null, so an empty Ref can be destroyed.
    if (object) g_object_unref(object);
}

namespace {

constexpr size_t kChunkBytes = 64 * 1024;
constexpr gsf_off_t kMaxPartBytes = 512LL * 1024 * 1024;

QString tooLargePart() {
    return QStringLiteral(
        "Dosyanın içeriği okunamayacak kadar büyük (sıkıştırılmamış hâli "
        "512 MB'ı aşıyor).");
}

// Takes ownership of the error: it returns the message (empty for null) and frees the error.
QString errorText(GError* error) {
    const QString text = error ? QString::fromUtf8(error->message) : QString();
    if (error) g_error_free(error);
    return text;
}

Ref<GsfInput> openInput(const Input& input) {
    initialise();
    if (input.bytes) {
        // FALSE tells libgsf not to free the bytes, so the byte array must outlive the input and
        // everything read from it.
        return Ref<GsfInput>(gsf_input_memory_new(
            reinterpret_cast<const guint8*>(input.bytes->constData()), input.bytes->size(), FALSE));
    }
    GError* error = nullptr;
    Ref<GsfInput> file(gsf_input_stdio_new(QFile::encodeName(input.path).constData(), &error));
    if (!file) throw readError(input.path, QStringLiteral("Dosya açılamadı. ") + errorText(error));
    // An error reported alongside a valid file is still freed.
    if (error) g_error_free(error);
    return file;
}

}  // namespace

ZipPackage::ZipPackage(const Input& input) : m_path(input.path), m_file(openInput(input)) {
    GError* error = nullptr;
    m_zip.reset(gsf_infile_zip_new(m_file.get(), &error));
    if (!m_zip) {
        // The message is discarded and the error freed, so the reader sees only the generic
        // damaged-file text.
        errorText(error);
        throw readError(m_path, damagedFile());
    }
    if (error) g_error_free(error);
}

ZipPackage::~ZipPackage() = default;

Ref<GsfInput> ZipPackage::child(const QString& name) const {
    // Splits a path such as "xl/worksheets/sheet1.xml" into names for gsf_infile_child_by_aname,
    // which takes a null-terminated array. Empty parts from leading or doubled slashes are
    // dropped, and an empty name finds nothing.
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return nullptr;
    std::vector<QByteArray> encoded;
    // names points into the UTF-8 bytes held by encoded, so both vectors must live until the call
    // returns.
    for (const QString& part : parts) encoded.push_back(part.toUtf8());
    std::vector<const char*> names;
    for (const QByteArray& part : encoded) names.push_back(part.constData());
    names.push_back(nullptr);
    return Ref<GsfInput>(gsf_infile_child_by_aname(m_zip.get(), names.data()));
}

bool ZipPackage::contains(const QString& name) const {
    return child(name) != nullptr;
}

ChunkSource ZipPackage::open(const QString& name) const {
    // The shared_ptr lets the returned function be copied; the input is unreferenced once, when
    // the last copy goes.
    std::shared_ptr<GsfInput> input(child(name).release(), Unref());
    if (!input) throw readError(m_path, damagedFile());
    // A few kilobytes of a zip can unpack to gigabytes: a part larger than any worksheet of
    // the most cells we read is refused before it is unpacked.
    if (gsf_input_size(input.get()) > kMaxPartBytes) throw readError(m_path, tooLargePart());
    // Each call returns the next chunk of at most 64 KB, and an empty array means the member is
    // used up.
    return [input, path = m_path]() -> QByteArray {
        const gsf_off_t remaining = gsf_input_remaining(input.get());
        if (remaining <= 0) return {};
        const size_t size = std::min<size_t>(kChunkBytes, static_cast<size_t>(remaining));
        // Zeroed first: when a member's compressed data ends early, libgsf hands back the
        // buffer without filling its rest, and the zeros then fail as XML.
        QByteArray chunk(static_cast<qsizetype>(size), '\0');
        if (!gsf_input_read(input.get(), size, reinterpret_cast<guint8*>(chunk.data())))
            throw readError(path, damagedFile());
        return chunk;
    };
}

QByteArray ZipPackage::readAll(const QString& name, qint64 maxBytes) const {
    // The limit is checked after each chunk, so content can pass maxBytes by up to one chunk
    // before the error is thrown.
    const ChunkSource source = open(name);
    QByteArray content;
    for (QByteArray chunk = source(); !chunk.isEmpty(); chunk = source()) {
        content += chunk;
        if (content.size() > maxBytes) throw readError(m_path, damagedFile());
    }
    return content;
}

namespace {

// Far more than a workbook of 65,536 rows needs; a larger stream is a damaged file.
constexpr qint64 kMaxWorkbookStream = 1024LL * 1024 * 1024;

// Compound file stream names are compared case-insensitively, and a null name never matches.
bool sameName(const char* name, const char* wanted) {
    return name && QString::fromUtf8(name).compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

int childIndex(GsfInfile* ole, const char* wanted) {
    for (int i = 0; i < gsf_infile_num_children(ole); ++i) {
        if (sameName(gsf_infile_name_by_index(ole, i), wanted)) return i;
    }
    return -1;
}

QByteArray readWhole(GsfInput* input, const QString& path) {
    const gsf_off_t size = gsf_input_size(input);
    // A negative size or one above 1 GB counts as damage, and it is checked before the buffer is
    // allocated.
    if (size < 0 || size > kMaxWorkbookStream) throw readError(path, damagedFile());
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    // A zero-size stream skips the read and comes back empty.
    if (size > 0 &&
        !gsf_input_read(input, static_cast<size_t>(size), reinterpret_cast<guint8*>(bytes.data())))
        throw readError(path, damagedFile());
    return bytes;
}

}  // namespace

CompoundFile readCompoundFile(const Input& input) {
    const QString& path = input.path;
    const Ref<GsfInput> file = openInput(input);
    GError* error = nullptr;
    const Ref<GsfInfile> ole(gsf_infile_msole_new(file.get(), &error));
    if (!ole) {
        errorText(error);
        throw readError(path, damagedFile());
    }
    if (error) g_error_free(error);
    // An EncryptedPackage stream marks an encrypted package, which is reported without reading
    // anything.
    if (childIndex(ole.get(), "EncryptedPackage") >= 0)
        return {CompoundContent::EncryptedPackage, {}};
    int index = childIndex(ole.get(), "Workbook");
    // Falls back to "Book" when there is no "Workbook"; when neither exists the file is reported
    // as holding other content.
    if (index < 0) index = childIndex(ole.get(), "Book");
    if (index < 0) return {CompoundContent::Other, {}};
    const Ref<GsfInput> stream(gsf_infile_child_by_index(ole.get(), index));
    if (!stream) throw readError(path, damagedFile());
    return {CompoundContent::Workbook, readWhole(stream.get(), path)};
}

}  // namespace sheet::gsf
