#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace data {
class CompanyData;
}

namespace accounts {

// The windows that own movements produced elsewhere (a stock movement, a purchase, a sale)
// live in libraries above this one, so the statement windows and movement pages reach them
// through this registry: each of those libraries registers its opener for its origin at
// start. Until one is registered, a movement of that origin opens nothing.
//
// An opener receives the key of the owning record (STOK_HAREKET.ID, ALIS.ID or SATIS.ID),
// prepares its row sets, shows its window modally in the window's "opened from a statement"
// mode and closes its row sets again before it returns.
using OriginOpener =
    std::function<void(data::CompanyData& company, qint64 recordId, QWidget* parent)>;

// Origins of movements (ISLEM_YERI).
inline const QString kOriginAccount = QStringLiteral("CH");
inline const QString kOriginStock = QStringLiteral("SH");
inline const QString kOriginPurchase = QStringLiteral("ALIS");
inline const QString kOriginSale = QStringLiteral("SATIS");

// Replaces the opener of an origin; an empty function removes it.
void registerOriginOpener(const QString& origin, OriginOpener opener);
bool hasOriginOpener(const QString& origin);

// The column of an account movement that holds the key of its owning record for an origin
// ("STOK_HAREKET_ID" for "SH", "ALIS_ID", "SATIS_ID"); empty for any other origin.
QString originRecordColumn(const QString& origin);

// Opens the window that owns a record of the origin; false when nothing was opened (no
// opener registered, or no record).
bool openByOrigin(data::CompanyData& company, const QString& origin, qint64 recordId,
                  QWidget* parent);

}  // namespace accounts
