/*
 * Writes and reads the spreadsheet fixtures the sheet tests use: zip packages, a one-stream
 * compound file, raw bytes, and hand-built BIFF record streams. Zip and compound output both go
 * through libgsf: a stdio sink is opened, wrapped in a zip or OLE outfile, children are written,
 * then the outer file is closed before the sink. withZip owns that sequence for zips and hands the
 * caller a member maker. Each member is opened, filled through a writer callback that may be
 * called any number of times, and closed before the maker returns. Any failed step throws
 * std::runtime_error through check.
 */
#include "sheet_fixtures.h"

#include <algorithm>
#include <functional>

#include <gsf/gsf.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>
#include <stdexcept>

namespace sheettest {
namespace {

// Accepts null, so cleanup lines need no guard of their own.
template <class T>
void unref(T* object) {
    if (object) g_object_unref(object);
}

// Failures surface as std::runtime_error whose message is the short label, so a test stops there
// instead of going on with a half-written file.
void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

}  // namespace

namespace {

// Writes a zip at path; addMembers adds its members through the member maker it is given.
using MemberWriter = std::function<void(const QByteArray&)>;
using MemberMaker = std::function<void(const QString& name, const std::function<void(const MemberWriter&)>&)>;

// The maker it passes holds the zip pointer, so it may only be used inside addMembers; members
// land in the order add is called.
void withZip(const QString& path, const std::function<void(const MemberMaker&)>& addMembers) {
    gsf_init();
    GError* error = nullptr;
    GsfOutput* sink = gsf_output_stdio_new(QFile::encodeName(path).constData(), &error);
    check(sink != nullptr, "zip file");
    GsfOutfile* zip = gsf_outfile_zip_new(sink, &error);
    check(zip != nullptr, "zip");
    addMembers([zip](const QString& name, const std::function<void(const MemberWriter&)>& fill) {
        // The OpenDocument "mimetype" member must come first and stay uncompressed.
        GsfOutput* member = name == QLatin1String("mimetype")
                                ? gsf_outfile_new_child_full(zip, "mimetype", FALSE,
                                                             "compression-level", 0, nullptr)
                                : gsf_outfile_new_child(zip, name.toUtf8().constData(), FALSE);
        check(member != nullptr, "zip member");
        fill([member](const QByteArray& bytes) {
            check(gsf_output_write(member, bytes.size(), reinterpret_cast<const guint8*>(bytes.constData())),
                  "zip write");
        });
        // Each member is closed and released before add returns, so the next add starts a fresh
        // child.
        gsf_output_close(member);
        unref(member);
    });
    gsf_output_close(GSF_OUTPUT(zip));
    unref(zip);
    // Closing the zip outfile may already have closed the sink it wraps, so the sink is closed
    // only if it is still open before its last reference is dropped.
    if (!gsf_output_is_closed(sink)) gsf_output_close(sink);
    unref(sink);
}

}  // namespace

// Members are written in vector order, so a package that needs "mimetype" first must list it
// first.
void writeZip(const QString& path, const std::vector<ZipMember>& members) {
    withZip(path, [&](const MemberMaker& add) {
        for (const auto& [name, content] : members)
            add(name, [&content](const MemberWriter& write) { write(content); });
    });
}

void writeZipBomb(const QString& path, const QString& name, const QByteArray& prefix,
                  const QByteArray& fill, qint64 count, const QByteArray& suffix) {
    withZip(path, [&](const MemberMaker& add) {
        add(name, [&](const MemberWriter& write) {
            write(prefix);
            // Writes go in blocks of about 1 MiB: a 10-byte fill gives 104,857 copies per block,
            // and a fill of 1 MiB or more gives one copy. With count 250,000 that is two full
            // blocks (209,714 copies) and one tail write of 40,286.
            const QByteArray block = fill.repeated(int(std::max<qint64>(1, (1 << 20) / fill.size())));
            const qint64 perBlock = block.size() / fill.size();
            qint64 left = count;
            for (; left >= perBlock; left -= perBlock) write(block);
            if (left > 0) write(fill.repeated(int(left)));
            write(suffix);
        });
    });
}

void writeCompoundFile(const QString& path, const QString& streamName, const QByteArray& stream) {
    gsf_init();
    GError* error = nullptr;
    GsfOutput* sink = gsf_output_stdio_new(QFile::encodeName(path).constData(), &error);
    check(sink != nullptr, "compound file");
    GsfOutfile* ole = gsf_outfile_msole_new(sink);
    GsfOutput* child = gsf_outfile_new_child(ole, streamName.toUtf8().constData(), FALSE);
    check(
        gsf_output_write(child, stream.size(), reinterpret_cast<const guint8*>(stream.constData())),
        "stream write");
    gsf_output_close(child);
    unref(child);
    gsf_output_close(GSF_OUTPUT(ole));
    unref(ole);
    if (!gsf_output_is_closed(sink)) gsf_output_close(sink);
    unref(sink);
}

// The stream is read whole in one call into a buffer sized from gsf_input_size; a missing stream
// leaves the result empty rather than throwing, while an unopenable file throws.
QByteArray readCompoundStream(const QString& path, const QString& streamName) {
    gsf_init();
    GError* error = nullptr;
    GsfInput* file = gsf_input_stdio_new(QFile::encodeName(path).constData(), &error);
    check(file != nullptr, "open compound file");
    GsfInfile* ole = gsf_infile_msole_new(file, &error);
    check(ole != nullptr, "compound file");
    QByteArray bytes;
    if (GsfInput* stream = gsf_infile_child_by_name(ole, streamName.toUtf8().constData())) {
        bytes.resize(gsf_input_size(stream));
        gsf_input_read(stream, bytes.size(), reinterpret_cast<guint8*>(bytes.data()));
        unref(stream);
    }
    unref(ole);
    unref(file);
    return bytes;
}

// A file that cannot be opened yields an empty array, the same as an empty file.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Truncates any existing file; an open failure throws.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "write file");
    file.write(bytes);
}

// Both overloads append header and body through appendRecord and return the stream, so records
// chain.
BiffStream& BiffStream::record(quint16 type, const sheet::biff::Body& body) {
    sheet::biff::appendRecord(m_bytes, type, body);
    return *this;
}

BiffStream& BiffStream::record(quint16 type, const QByteArray& body) {
    sheet::biff::appendRecord(m_bytes, type, body);
    return *this;
}

// Stores value little-endian at byte offset at; the caller must keep at+4 within bytes already
// written, as workbookStream does when it fills BOUNDSHEET positions once the sheet offsets are
// known.
void BiffStream::patchU32(qsizetype at, quint32 value) {
    qToLittleEndian(value, m_bytes.data() + at);
}

}  // namespace sheettest
