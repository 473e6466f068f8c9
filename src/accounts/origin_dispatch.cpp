/*
 * Keeps a registry mapping each movement origin to the function that opens the window owning that
 * record, so callers can open it without linking to those windows.
 */
#include "accounts/origin_dispatch.h"

#include <QHash>

namespace accounts {

namespace {

QHash<QString, OriginOpener>& openers() {
    // A function-local static is constructed on first call, so a registration made from another
    // library's start-up code always finds it ready.
    static QHash<QString, OriginOpener> registry;
    return registry;
}

}  // namespace

void registerOriginOpener(const QString& origin, OriginOpener opener) {
    // An empty function removes the origin, so hasOriginOpener() reports false afterwards.
    if (opener)
        openers().insert(origin, std::move(opener));
    else
        openers().remove(origin);
}

bool hasOriginOpener(const QString& origin) { return openers().contains(origin); }

QString originRecordColumn(const QString& origin) {
    if (origin == kOriginStock) return QStringLiteral("STOK_HAREKET_ID");
    if (origin == kOriginPurchase) return QStringLiteral("ALIS_ID");
    if (origin == kOriginSale) return QStringLiteral("SATIS_ID");
    return {};
}

bool openByOrigin(data::CompanyData& company, const QString& origin, qint64 recordId,
                  QWidget* parent) {
    const auto found = openers().constFind(origin);
    // Ids of zero or below (a movement with no owning record) open nothing, even when an opener
    // exists.
    if (found == openers().constEnd() || recordId <= 0) return false;
    (*found)(company, recordId, parent);
    return true;
}

}  // namespace accounts
