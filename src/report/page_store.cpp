// Where a prepared report keeps its pages: encoded, each item a reference into a table of
// the styles the report uses and its own text and place, in memory while small and in a
// temporary file beyond that. A listing of thousands of pages then holds a few megabytes
// however long it is; the display lists of every page would hold hundreds.

#include <QDir>
#include <QHash>
#include <QTemporaryFile>
#include <algorithm>
#include <cstring>
#include <deque>

#include "core/decimal.h"
#include "report/expression.h"
#include "report/prepared.h"
#include "report/report_error.h"

namespace report {

// Styles (report items without their own parts) in a hash table: equal styles agree on these.
static size_t qHash(const DisplayItem& s, size_t seed = 0) {
    return qHashMulti(seed, int(s.kind), s.font.family, s.font.sizePt, s.font.bold,
                      int(s.hAlign), s.frame.any(), s.lineWidthMm, s.totalFormat);
}

namespace {

// What items share: all of an item but its place, its text, its picture and its tick.
DisplayItem styleOf(DisplayItem d) {
    d.rect = QRectF();
    d.text.clear();
    d.imageData.clear();
    d.checked = false;
    return d;
}

// Puts a value in a table once; its place there.
template <typename T>
quint32 intern(std::vector<T>& table, QHash<T, quint32>& places, const T& value) {
    const auto found = places.constFind(value);
    if (found != places.constEnd()) return *found;
    table.push_back(value);
    return *places.insert(value, quint32(table.size() - 1));
}

template <typename T>
void put(QByteArray& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

class Cursor {
  public:
    explicit Cursor(const QByteArray& data) : m_data(data) {}
    template <typename T>
    T take() {
        T value;
        need(sizeof value);
        std::memcpy(&value, m_data.constData() + m_at, sizeof value);
        m_at += qsizetype(sizeof value);
        return value;
    }
    QString text(quint32 length) {
        need(qsizetype(length) * 2);
        QString s(reinterpret_cast<const QChar*>(m_data.constData() + m_at), qsizetype(length));
        m_at += qsizetype(length) * 2;
        return s;
    }

  private:
    void need(qsizetype bytes) const {
        if (m_at + bytes > m_data.size())
            throw ReportError(QStringLiteral("Hazırlanan raporun bir sayfası okunamadı."));
    }
    const QByteArray& m_data;
    qsizetype m_at = 0;
};

// Encoded pages stay in memory up to this; the rest of a longer report goes to a file.
constexpr qsizetype kMemoryBytes = 4 * 1024 * 1024;
// Pages kept decoded: the preview's page and its neighbours, a few thumbnails.
constexpr std::size_t kDecodedPages = 4;

}  // namespace

class PreparedReport::Store {
  public:
    int count() const { return int(m_pages.size()); }
    bool inFile() const { return m_file != nullptr; }
    // Whether some item of the report is of the kind, without reading a page.
    bool holds(DisplayItem::Kind kind) const {
        return std::any_of(m_styles.begin(), m_styles.end(),
                           [kind](const DisplayItem& s) { return s.kind == kind; });
    }
    QSizeF size(int index) const { return m_pages.at(std::size_t(index)).sizeMm; }

    void add(const PreparedPage& page) {
        m_pages.push_back({page.sizeMm, 0, 0});
        write(m_pages.size() - 1, page);
    }

    void set(int index, const PreparedPage& page) {
        m_pages.at(std::size_t(index)).sizeMm = page.sizeMm;
        // The old encoding stays where it was, unreferenced: a page is replaced seldom.
        write(std::size_t(index), page);
        std::erase_if(m_decoded, [index](const auto& d) { return d.first == index; });
    }

    PreparedPage get(int index) const {
        for (const auto& d : m_decoded)
            if (d.first == index) return d.second;
        const Entry& e = m_pages.at(std::size_t(index));
        PreparedPage page;
        page.sizeMm = e.sizeMm;
        const QByteArray data = bytes(e);
        Cursor in(data);
        const quint32 items = in.take<quint32>();
        page.items.reserve(items);
        for (quint32 i = 0; i < items; ++i) {
            const quint32 style = in.take<quint32>();
            if (style >= m_styles.size())
                throw ReportError(QStringLiteral("Hazırlanan raporun bir sayfası okunamadı."));
            DisplayItem d = m_styles[style];
            const double x = in.take<double>(), y = in.take<double>();
            const double w = in.take<double>(), h = in.take<double>();
            d.rect = QRectF(x, y, w, h);
            d.checked = in.take<quint8>() != 0;
            d.text = in.text(in.take<quint32>());
            const qint32 image = in.take<qint32>();
            if (image >= 0) d.imageData = m_images.at(std::size_t(image));
            page.items.push_back(std::move(d));
        }
        m_decoded.emplace_back(index, page);
        if (m_decoded.size() > kDecodedPages) m_decoded.pop_front();
        return page;
    }

  private:
    struct Entry {
        QSizeF sizeMm;
        qint64 offset = 0;  // in m_memory, or in the file once it is there
        qint64 length = 0;
    };

    void write(std::size_t index, const PreparedPage& page) {
        QByteArray out;
        out.reserve(qsizetype(page.items.size()) * 80 + 4);
        put<quint32>(out, quint32(page.items.size()));
        for (const DisplayItem& d : page.items) {
            put<quint32>(out, intern(m_styles, m_styleIndex, styleOf(d)));
            put<double>(out, d.rect.x());
            put<double>(out, d.rect.y());
            put<double>(out, d.rect.width());
            put<double>(out, d.rect.height());
            put<quint8>(out, d.checked ? 1 : 0);
            put<quint32>(out, quint32(d.text.size()));
            out.append(reinterpret_cast<const char*>(d.text.constData()), d.text.size() * 2);
            put<qint32>(out, d.imageData.isEmpty()
                                 ? -1
                                 : qint32(intern(m_images, m_imageIndex, d.imageData)));
        }
        Entry& e = m_pages[index];
        e.length = out.size();
        if (!m_file && m_memory.size() + out.size() > kMemoryBytes) spill();
        if (m_file) {
            e.offset = m_file->size();
            if (!m_file->seek(e.offset) || m_file->write(out) != out.size()) fileFailed();
        } else {
            e.offset = m_memory.size();
            m_memory.append(out);
        }
    }

    QByteArray bytes(const Entry& e) const {
        if (!m_file) return m_memory.mid(e.offset, e.length);
        if (!m_file->seek(e.offset)) fileFailed();
        const QByteArray data = m_file->read(e.length);
        if (data.size() != e.length) fileFailed();
        return data;
    }

    // Moves what is in memory to a temporary file. Where none can be made the pages stay in
    // memory: a report that costs memory beats one that cannot be shown.
    void spill() {
        auto file = std::make_unique<QTemporaryFile>(
            QDir::temp().filePath(QStringLiteral("zarvo-rapor-XXXXXX")));
        if (!file->open() || file->write(m_memory) != m_memory.size()) return;
        m_file = std::move(file);
        m_memory = QByteArray();
    }

    [[noreturn]] void fileFailed() const {
        throw ReportError(
            QStringLiteral("Hazırlanan raporun sayfaları geçici dosyaya yazılamadı ya da "
                           "okunamadı (%1): diskte yer olduğunu denetleyiniz.")
                .arg(m_file->errorString()));
    }

    std::vector<Entry> m_pages;
    std::vector<DisplayItem> m_styles;
    QHash<DisplayItem, quint32> m_styleIndex;
    std::vector<QByteArray> m_images;
    QHash<QByteArray, quint32> m_imageIndex;
    QByteArray m_memory;
    std::unique_ptr<QTemporaryFile> m_file;
    mutable std::deque<std::pair<int, PreparedPage>> m_decoded;
};

PreparedReport::PreparedReport() : m_store(std::make_unique<Store>()) {}
PreparedReport::~PreparedReport() = default;
PreparedReport::PreparedReport(PreparedReport&& other) noexcept
    : m_store(std::exchange(other.m_store, std::make_unique<Store>())),
      m_outline(std::move(other.m_outline)),
      m_title(std::move(other.m_title)),
      m_complete(other.m_complete) {}

PreparedReport& PreparedReport::operator=(PreparedReport&& other) noexcept {
    std::swap(m_store, other.m_store);
    m_outline = std::move(other.m_outline);
    m_title = std::move(other.m_title);
    m_complete = other.m_complete;
    return *this;
}

PreparedReport::PreparedReport(const PreparedReport& other)
    : m_store(std::make_unique<Store>()),
      m_outline(other.m_outline),
      m_title(other.m_title),
      m_complete(other.m_complete) {
    for (int i = 0; i < other.pageCount(); ++i) m_store->add(other.m_store->get(i));
}

PreparedReport& PreparedReport::operator=(const PreparedReport& other) {
    if (this != &other) *this = PreparedReport(other);
    return *this;
}

int PreparedReport::pageCount() const {
    return m_store->count();
}

QSizeF PreparedReport::pageSize(int index) const {
    return m_store->size(index);
}

PreparedPage PreparedReport::page(int index) const {
    PreparedPage page = m_store->get(index);
    for (DisplayItem& d : page.items) {
        if (!d.lateTotal) continue;
        d.text.replace(QChar(kLateTotalMark),
                       m_complete ? displayText(QVariant::fromValue(
                                                    core::Decimal::fromInteger(pageCount())),
                                                d.totalFormat)
                                  : QStringLiteral("…"));
        d.lateTotal = false;
        d.totalFormat.clear();
    }
    return page;
}

void PreparedReport::addPage(const PreparedPage& page) {
    m_store->add(page);
}

void PreparedReport::setPage(int index, const PreparedPage& page) {
    m_store->set(index, page);
}

void PreparedReport::clearPages() {
    m_store = std::make_unique<Store>();
}

bool PreparedReport::pagesInFile() const {
    return m_store->inFile();
}

bool PreparedReport::holds(DisplayItem::Kind kind) const {
    return m_store->holds(kind);
}

void PreparedReport::setComplete(bool complete) {
    m_complete = complete;
}

}  // namespace report
