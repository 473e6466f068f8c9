// libFuzzer target for .xls: a whole compound file, or a BIFF record stream that is put into
// one as its "Workbook" stream.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytesOf(data, size);
    const bool compoundFile = input.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    fuzz::readSpreadsheet(compoundFile ? input : fuzz::packCompoundFile(input),
                          QStringLiteral("girdi.xls"));
    return 0;
}
