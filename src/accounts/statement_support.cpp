/*
 * Small helpers the statement windows share: reading amounts as Decimal, showing them in the money
 * format, turning account state codes and movement origins into texts, showing database errors and
 * guarding commands against an empty list. The three movement starters follow one pattern: append
 * a row, fill it, post it at once, then put it back into editing so the movement window finds it
 * in edit mode.
 */
#include "accounts/statement_support.h"

#include <QDate>

#include "accounts/origin_dispatch.h"
#include "core/number_format.h"
#include "data/row_set.h"
#include "fb/error.h"
#include "ui/error_display.h"

namespace accounts {

const QStringList& accountDocumentTypes() {
    // Built on the first call and returned by reference afterwards; the list order is the order
    // offered.
    static const QStringList types = {
        QStringLiteral("ALIŞ"),        QStringLiteral("AÇIK HESAP"), QStringLiteral("DEKONT"),
        QStringLiteral("DEVİR"),       QStringLiteral("FATURA"),     QStringLiteral("HAVALE"),
        QStringLiteral("KREDİ KARTI"), QStringLiteral("MASRAF"),     QStringLiteral("MUTABAKAT"),
        QStringLiteral("NAKİT"),       QStringLiteral("PEŞİNAT"),    QStringLiteral("POLİÇE"),
        QStringLiteral("SATIŞ"),       QStringLiteral("SENET"),      QStringLiteral("TAKSİT"),
        QStringLiteral("VADE FARKI"),  QStringLiteral("ÇEK"),        QStringLiteral("İADE"),
        QStringLiteral("İŞÇİLİK"),     QStringLiteral("MAKBUZ")};
    return types;
}

// Tries the stored Decimal first, then a whole number, then parses the text. Text that does not
// parse also gives 0. Example: a double 12.5 skips the integer path, where toLongLong would drop
// its fraction, and is parsed from its text.
core::Decimal decimalOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return core::Decimal::fromInteger(0);
    if (value.canConvert<core::Decimal>() && value.userType() == qMetaTypeId<core::Decimal>())
        return value.value<core::Decimal>();
    bool ok = false;
    const qint64 whole = value.toLongLong(&ok);
    // Texts are kept out of the integer path so that every text amount goes through
    // Decimal::parse.
    if (ok && value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Double)
        return core::Decimal::fromInteger(whole);
    return core::Decimal::parse(value.toString()).value_or(core::Decimal::fromInteger(0));
}

QString moneyText(const QVariant& value) { return core::moneyFormat().display(decimalOf(value)); }

QString accountStateText(const QString& code) {
    if (code == QLatin1String("K")) return QStringLiteral("KAPALI");
    if (code == QLatin1String("B")) return QStringLiteral("BİZE BORÇLU");
    if (code == QLatin1String("A")) return QStringLiteral("BİZDEN ALACAKLI");
    // Any other code, an empty one included, comes back as it is.
    return code;
}

void showDbError(const fb::DbError& error) {
    ui::showDatabaseError(error);
}

bool requireRows(int rowCount, const QString& caption, const QString& text,
                 core::Dialogs::Icon icon) {
    // A count of 0 or below shows the message.
    if (rowCount > 0) return true;
    core::Dialogs::current().message(caption, text, icon);
    return false;
}

QString originRefusal(const QString& origin, RefusedAction action) {
    const QString what = action == RefusedAction::Delete ? QStringLiteral("Silme işlemi yapılamaz.")
                                                         : QStringLiteral("Kopyalama yapılamaz.");
    if (origin == kOriginAccount)
        return QStringLiteral("İşlem cari hareketlerde yapılmıştır. ") + what;
    if (origin == kOriginStock)
        return QStringLiteral("İşlem stok hareketlerinde yapılmıştır. ") + what;
    if (origin == kOriginPurchase) return QStringLiteral("İşlem alışlardan yapılmıştır. ") + what;
    if (origin == kOriginSale) return QStringLiteral("İşlem satışlardan yapılmıştır. ") + what;
    // Also reached for the list's own origin; the caller then does nothing.
    return {};
}

void startMovement(data::RowSet& movements, const QString& cardColumn, const QVariant& cardId,
                   const QString& origin) {
    movements.append();
    movements.setValue(cardColumn, cardId);
    movements.setValue(QStringLiteral("TARIH"), QDate::currentDate());
    movements.setValue(QStringLiteral("ISLEM_YERI"), origin);
    // Posting writes the new row before the movement window opens. edit() runs only when post()
    // has left the row out of editing.
    movements.post();
    if (!movements.isEditing()) movements.edit();
}

void startAccountMovement(data::RowSet& movements, const QVariant& accountId) {
    startMovement(movements, QStringLiteral("CARI_KART_ID"), accountId, kOriginAccount);
}

void copyMovement(data::RowSet& movements) {
    // Only the columns the definition lists as written are copied. Values are read before
    // append(), because after append() the current row is the new, empty one.
    const QStringList written = movements.definition().written;
    QHash<QString, QVariant> copied;
    for (const QString& column : written) copied.insert(column, movements.value(column));
    movements.append();
    for (auto it = copied.constBegin(); it != copied.constEnd(); ++it)
        movements.setValue(it.key(), it.value());
    movements.post();
    if (!movements.isEditing()) movements.edit();
}

}  // namespace accounts
