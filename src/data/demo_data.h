#pragma once

#include <QDate>

#include "fb/database.h"

namespace data {

// Fills an empty company database with a realistic sample business: account and stock groups,
// about 50 accounts, 100 items with barcodes, account and stock movements of every document
// type, purchases, sales with payment plans and shipments, and due dates around `today`.
// Everything goes through ordinary inserts and updates, so the database derives the amounts,
// totals and produced movements exactly as it does for the program's own writes. The same
// `today` always gives the same data.
void fillDemoCompany(fb::Database& db, const QDate& today);

}  // namespace data
