#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/decimal.h"
#include "core/dialogs.h"

namespace data {
class RowSet;
}
namespace fb {
class DbError;
}

namespace accounts {

// Pieces shared by the account movement window and the statement window; the stock side's
// twins use the same ones.

// The document types of account movements (EVRAK_TIPI) in the order they are offered; the
// stored value is the shown text.
const QStringList& accountDocumentTypes();

// An amount as a Decimal; an empty value is 0.
core::Decimal decimalOf(const QVariant& value);
// An amount in the company money format; an empty value shows as 0.
QString moneyText(const QVariant& value);

// BAKIYE_DURUM of an account as shown: "KAPALI", "BİZE BORÇLU", "BİZDEN ALACAKLI"; any other
// value as stored.
QString accountStateText(const QString& code);

// The general display of a database error: the database's own text in a message box; the
// action stops.
void showDbError(const fb::DbError& error);

// Commands that need a focused row: false, after the message, when the list is empty.
bool requireRows(int rowCount, const QString& caption, const QString& text,
                 core::Dialogs::Icon icon);

// What the statement windows refuse to do to a movement produced elsewhere.
enum class RefusedAction { Delete, Copy };
// The refusal text for a movement entered on the other side (an account movement in a stock
// list, a stock movement in an account list), or produced by a purchase or sale; empty for any
// other origin (the command then does nothing without a word). A list never asks about its
// own side's origin.
QString originRefusal(const QString& origin, RefusedAction action);

// Starts a hand-entered movement of a card (cardColumn: "CARI_KART_ID", "STOK_KART_ID") dated
// today with the list's own origin, writes it at once (uncommitted) and leaves it in editing,
// as the movement window expects to find it.
void startMovement(data::RowSet& movements, const QString& cardColumn, const QVariant& cardId,
                   const QString& origin);
// The same for an account movement.
void startAccountMovement(data::RowSet& movements, const QVariant& accountId);
// Starts a copy of the current movement (every column but the key), writes it at once and
// leaves it in editing.
void copyMovement(data::RowSet& movements);

}  // namespace accounts
