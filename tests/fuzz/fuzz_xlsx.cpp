// libFuzzer target for .xlsx: a whole zip package, or a member list packed into one.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytesOf(data, size);
    fuzz::readSpreadsheet(input.startsWith("PK") ? input : fuzz::packZip(input),
                          QStringLiteral("girdi.xlsx"));
    return 0;
}
