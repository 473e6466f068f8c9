/*
 * Sets up the sales page. It fills a TradePageSpec with the Tbl_Satis record set, the SATIS table,
 * the sales list, its layout file, its captions group and the sale-window link, then hands
 * everything to TradePage.
 */
#include "trade/page_satislar.h"

#include "core/settingsfiles.h"
#include "ui/custom_captions.h"

namespace trade {

namespace {

TradePageSpec spec() {
    TradePageSpec s;
    s.objectName = QStringLiteral("satislar");
    s.heading = QStringLiteral("SATIŞ İŞLEMLERİ");
    s.word = QStringLiteral("Satış");
    s.nameWord = QStringLiteral("satis");
    s.rowSet = QStringLiteral("Tbl_Satis");
    s.table = QStringLiteral("SATIS");
    s.list = TradeList::Sales;
    s.layoutFile = core::settingsfiles::layout::kSatis;
    s.captionsGroup = ui::customfields::kSatis;
    // A pointer to a member of TradeLinks, not a function, so the sale window is looked up on that
    // member when it is used.
    s.window = &TradeLinks::saleWindow;
    return s;
}

}  // namespace

Page_Satislar::Page_Satislar(data::CompanyData& company, QWidget* parent)
    : TradePage(spec(), company, parent) {}

}  // namespace trade
