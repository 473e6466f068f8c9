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
// The refusal text for a movement of a stock movement, purchase or sale; empty for any other
// origin (the command then does nothing without a word).
QString accountOriginRefusal(const QString& origin, RefusedAction action);

// Starts a hand-entered movement of the account dated today, writes it at once (uncommitted)
// and leaves it in editing, as the movement window expects to find it.
void startAccountMovement(data::RowSet& movements, const QVariant& accountId);
// Starts a copy of the current movement (every column but the key), writes it at once and
// leaves it in editing.
void copyAccountMovement(data::RowSet& movements);

}  // namespace accounts
