#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>
#include <utility>
#include <vector>

#include "sheet/biff_records.h"

// Spreadsheet files built at test time: zip packages (.xlsx, .ods) and compound files (.xls)
// assembled from their parts, so each test shows the very bytes it feeds the reader.
namespace sheettest {

using ZipMember = std::pair<QString, QByteArray>;

void writeZip(const QString& path, const std::vector<ZipMember>& members);
// A zip whose one member "name" is `prefix`, then `fill` repeated `count` times, then
// `suffix`: a member that unpacks to far more than the file holds, written without
// building it in memory.
void writeZipBomb(const QString& path, const QString& name, const QByteArray& prefix,
                  const QByteArray& fill, qint64 count, const QByteArray& suffix);
void writeCompoundFile(const QString& path, const QString& streamName, const QByteArray& stream);
// The named stream of a compound file; empty when it is missing.
QByteArray readCompoundStream(const QString& path, const QString& streamName);

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// A BIFF record stream for hand-made .xls fixtures.
class BiffStream {
  public:
    BiffStream& record(quint16 type, const sheet::biff::Body& body = {});
    BiffStream& record(quint16 type, const QByteArray& body);
    qsizetype size() const { return m_bytes.size(); }
    const QByteArray& bytes() const { return m_bytes; }
    // Overwrites 4 bytes, for stream positions known only later.
    void patchU32(qsizetype at, quint32 value);

  private:
    QByteArray m_bytes;
};

}  // namespace sheettest

// Failing comparisons of cell texts print the texts, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
