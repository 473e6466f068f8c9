/*
 * Helpers for the spreadsheet fuzz targets. packZip turns a plain-text member list into a zip with
 * stored members, packCompoundFile wraps bytes as the Workbook stream of a compound file, and
 * readSpreadsheet feeds content to sheet::Workbook::read and records how the read ended. Both
 * packers write into a gsf memory output, close the writer so the library finishes the container,
 * and then copy the bytes out. A library failure becomes PackingFailed and empty bytes. The
 * outcome lives in g_outcome, which lastOutcome returns until the next read clears it.
 */
#include "fuzz_support.h"

#include <gsf/gsf.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "sheet/gsf_support.h"
#include "sheet/sheet_error.h"
#include "sheet/workbook.h"

namespace fuzz {
namespace {

// Unrefs gsf objects when their Ref leaves scope, including while a PackingFailed is in flight;
// null is skipped.
struct Unref {
    void operator()(void* object) const {
        if (object) g_object_unref(object);
    }
};
template <class T>
using Ref = std::unique_ptr<T, Unref>;

// Packing is the harness's own work: when it fails, the input is not worth reading.
struct PackingFailed {};

void check(bool ok) {
    if (!ok) throw PackingFailed();
}

using Member = std::pair<QByteArray, QByteArray>;

// Splits at lines that begin with "==> ": the rest of such a line, trimmed, is the name, and
// everything up to the next marker line is the content. Text before the first marker is dropped,
// and a list without any marker gives no members. E.g. "junk\n==> a\nxy\n==> b" gives (a, "xy")
// and (b, empty).
std::vector<Member> membersOf(const QByteArray& list) {
    static const QByteArray marker = QByteArrayLiteral("==> ");
    std::vector<Member> members;
    qsizetype at = list.startsWith(marker) ? 0 : list.indexOf("\n" + marker);
    // Steps past the newline so that at points at the marker itself.
    if (at > 0) ++at;
    while (at >= 0) {
        const qsizetype nameEnd = list.indexOf('\n', at);
        const QByteArray name =
            list.mid(at + marker.size(), nameEnd < 0 ? -1 : nameEnd - at - marker.size()).trimmed();
        if (nameEnd < 0) {
            members.emplace_back(name, QByteArray());
            break;
        }
        const qsizetype next = list.indexOf("\n" + marker, nameEnd);
        members.emplace_back(name, list.mid(nameEnd + 1, next < 0 ? -1 : next - nameEnd - 1));
        // next + 1 skips the newline so that the next round again starts at a marker.
        at = next < 0 ? -1 : next + 1;
    }
    return members;
}

// Copies the bytes, because the memory output is unreffed when the packer returns.
QByteArray contentOf(GsfOutput* memory) {
    const auto* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
    return QByteArray(reinterpret_cast<const char*>(bytes),
                      static_cast<qsizetype>(gsf_output_size(memory)));
}

// compression-level 0 stores the member uncompressed, so the fuzzer's bytes appear verbatim inside
// the package.
void writeMember(GsfOutfile* zip, const QByteArray& name, const QByteArray& content) {
    const Ref<GsfOutput> member(
        gsf_outfile_new_child_full(zip, name.constData(), FALSE, "compression-level", 0, nullptr));
    check(member != nullptr);
    check(gsf_output_write(member.get(), content.size(),
                           reinterpret_cast<const guint8*>(content.constData())));
    check(gsf_output_close(member.get()));
}

}  // namespace

QByteArray packZip(const QByteArray& memberList, const QByteArray& mimetype) try {
    sheet::gsf::initialise();
    std::vector<Member> members = membersOf(memberList);
    // Names the zip writer cannot store (empty, with a NUL, or twice) are left out.
    std::vector<QByteArray> seen;
    // Of duplicated names, only the first is kept.
    std::erase_if(members, [&seen](const Member& member) {
        if (member.first.isEmpty() || member.first.contains('\0') ||
            std::find(seen.begin(), seen.end(), member.first) != seen.end())
            return true;
        seen.push_back(member.first);
        return false;
    });
    // The mimetype member is put first, where OpenDocument packages carry it, unless the list
    // already names one.
    if (!mimetype.isEmpty() &&
        std::none_of(members.begin(), members.end(),
                     [](const Member& member) { return member.first == "mimetype"; }))
        members.insert(members.begin(), {QByteArrayLiteral("mimetype"), mimetype});

    const Ref<GsfOutput> memory(gsf_output_memory_new());
    {
        // The inner scope releases the zip writer before the bytes are copied out.
        const Ref<GsfOutfile> zip(gsf_outfile_zip_new(memory.get(), nullptr));
        check(zip != nullptr);
        for (const auto& [name, content] : members) writeMember(zip.get(), name, content);
        // Closing the zip writes its central directory; without this the memory would not hold a
        // complete zip.
        check(gsf_output_close(GSF_OUTPUT(zip.get())));
    }
    return contentOf(memory.get());
} catch (const PackingFailed&) {
    return {};
}

// The same pattern for BIFF input: a new compound file with one stream named Workbook.
QByteArray packCompoundFile(const QByteArray& workbookStream) try {
    sheet::gsf::initialise();
    const Ref<GsfOutput> memory(gsf_output_memory_new());
    {
        const Ref<GsfOutfile> ole(gsf_outfile_msole_new(memory.get()));
        check(ole != nullptr);
        {
            const Ref<GsfOutput> stream(gsf_outfile_new_child(ole.get(), "Workbook", FALSE));
            check(stream != nullptr);
            check(gsf_output_write(stream.get(), workbookStream.size(),
                                   reinterpret_cast<const guint8*>(workbookStream.constData())));
            check(gsf_output_close(stream.get()));
        }
        check(gsf_output_close(GSF_OUTPUT(ole.get())));
    }
    return contentOf(memory.get());
} catch (const PackingFailed&) {
    return {};
}

namespace {
QString g_outcome;
}

const QString& lastOutcome() {
    return g_outcome;
}

// The outcome is cleared first; any exception other than SheetError passes through to the fuzzer
// and leaves it empty.
void readSpreadsheet(const QByteArray& content, const QString& name) {
    g_outcome.clear();
    try {
        const sheet::Workbook book = sheet::Workbook::read(content, name);
        g_outcome = QStringLiteral("%1 x %2, A1 \"%3\"")
                        .arg(book.rowCount())
                        .arg(book.columnCount())
                        .arg(book.cellText(1, 1));
        // The texts are made when they are asked for (numbers, dates, times).
        const int rows = std::min(book.rowCount(), 64), columns = std::min(book.columnCount(), 64);
        // Touches at most 64 × 64 cells, so the lazily made texts are formed while the work on
        // large sheets stays bounded.
        for (int row = 1; row <= rows; ++row) {
            for (int column = 1; column <= columns; ++column) (void)book.cellText(row, column);
        }
    } catch (const sheet::SheetError& error) {
        // An empty refusal text raises logic_error, which escapes to the fuzzer as a finding.
        g_outcome = error.text().simplified();
        // A refusal must say something to the user.
        if (error.text().isEmpty()) throw std::logic_error("a refusal without a message");
    }
}

}  // namespace fuzz
