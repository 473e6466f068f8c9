/*
 * Sets up the purchases page. It fills a TradePageSpec with the Tbl_Alis record set, the ALIS
 * table, the purchases list, its layout file, its captions group and the purchase-window link,
 * then hands everything to TradePage.
 */
#include "trade/page_alislar.h"

#include "core/settingsfiles.h"
#include "ui/custom_captions.h"

namespace trade {

namespace {

TradePageSpec spec() {
    TradePageSpec s;
    s.objectName = QStringLiteral("alislar");
    s.heading = QStringLiteral("ALIŞ İŞLEMLERİ");
    s.word = QStringLiteral("Alış");
    s.nameWord = QStringLiteral("alis");
    s.rowSet = QStringLiteral("Tbl_Alis");
    s.table = QStringLiteral("ALIS");
    s.list = TradeList::Purchases;
    s.layoutFile = core::settingsfiles::layout::kAlis;
    s.captionsGroup = ui::customfields::kAlis;
    // A pointer to a member of TradeLinks, not a function, so the purchase window is looked up on
    // that member when it is used.
    s.window = &TradeLinks::purchaseWindow;
    return s;
}

}  // namespace

Page_Alislar::Page_Alislar(data::CompanyData& company, QWidget* parent)
    : TradePage(spec(), company, parent) {}

}  // namespace trade
