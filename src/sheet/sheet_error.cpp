/*
 * Builds the Turkish messages carried by SheetError: readError and writeError put a headline
 * before the file's native path and add the reason on a second line, and the reason functions
 * return fixed sentences shared by the readers.
 */
#include "sheet/sheet_error.h"

#include <QDir>

namespace sheet {

// Keeps the QString alongside the UTF-8 copy given to runtime_error, so text() needs no conversion
// back.
SheetError::SheetError(const QString& text)
    : std::runtime_error(text.toStdString()), m_text(text) {}

namespace {

SheetError fileError(const QString& headline, const QString& path, const QString& reason) {
    QString text = headline + QDir::toNativeSeparators(path);
    // An empty reason leaves the message as the single headline line, with no trailing line break.
    if (!reason.isEmpty()) text += QLatin1Char('\n') + reason;
    return SheetError(text);
}

}  // namespace

SheetError readError(const QString& path, const QString& reason) {
    return fileError(QStringLiteral("Dosya okunamadı: "), path, reason);
}

SheetError writeError(const QString& path, const QString& reason) {
    return fileError(QStringLiteral("Dosya yazılamadı: "), path, reason);
}

QString damagedFile() {
    return QStringLiteral("Dosya bozuk ya da eksik.");
}

QString passwordProtected() {
    return QStringLiteral("Dosya parola ile korunuyor; parolasını kaldırıp yeniden kaydedin.");
}

QString notASpreadsheet() {
    return QStringLiteral(
        "Dosya tanınan bir hesap tablosu biçiminde değil (.xls, .xlsx ya da .ods olmalı).");
}

QString noWorksheet() {
    return QStringLiteral("Çalışma kitabında çalışma sayfası yok.");
}

QString tooManySharedStrings() {
    return QStringLiteral(
        "Çalışma kitabının metin tablosu okunamayacak kadar büyük (en çok "
        "2.000.000 farklı metin okunabilir).");
}

}  // namespace sheet
