// libFuzzer target for .ods: a whole zip package, or a member list packed into one with the
// spreadsheet's mimetype unless the list brings its own.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytesOf(data, size);
    fuzz::readSpreadsheet(
        input.startsWith("PK")
            ? input
            : fuzz::packZip(input,
                            QByteArrayLiteral("application/vnd.oasis.opendocument.spreadsheet")),
        QStringLiteral("girdi.ods"));
    return 0;
}
