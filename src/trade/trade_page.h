#pragma once

#include <QString>
#include <QStringView>
#include <QWidget>
#include <functional>

#include "fb/value.h"
#include "trade/trade_links.h"
#include "ui/grid_column.h"

class QMenu;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data
namespace ui {
class DataGrid;
}

namespace trade {

// The lists of purchases and sales that the main window's pages show.
enum class TradeList {
    Purchases,    // the purchases page
    Sales,        // the sales page
    SalesToShip,  // the upper list of the shipments page
};

// Every purchase (table "ALIS") or sale ("SATIS") with its item's name and its account's title
// and telephone, by account and date; with toShip only the sales still to be delivered.
QString tradeListSql(const QString& table, bool toShip = false);
// The columns of a list, in three bands, with their footers.
ui::GridColumns tradeColumns(TradeList list);
// The prompt of an empty filter row.
QString filterRowPrompt();

// Database errors stop the command and are shown with the database's text; the page goes on.
void guarded(const std::function<void()>& run);
// True, after showing `text` ("Bilgi"), when the list has no focused row.
bool noRows(const ui::DataGrid& grid, const data::RowSet& rows, const QString& text);

// What sets the purchases page apart from the sales page.
struct TradePageSpec {
    QString objectName;  // "alislar"
    QString heading;     // "ALIŞ İŞLEMLERİ"
    QString word;        // in captions: "Alış"
    QString nameWord;    // in object names: "alis"
    QString rowSet;      // "Tbl_Alis"
    QString table;       // "ALIS"
    TradeList list = TradeList::Purchases;
    QStringView layoutFile;
    QString captionsGroup;
    // The window that edits the current row.
    std::function<void(data::CompanyData&, QWidget*)> TradeLinks::*window = nullptr;
};

// A page of the main window that lists every purchase or every sale and opens the purchase or
// sale window on them. Both pages are this one, set up by their spec.
class TradePage : public QWidget {
    Q_OBJECT
  public:
    ~TradePage() override;

    void enter();
    void leave();

    // "... Ekle", "... Güncelle", "... Sil" and the other commands of the page.
    void ekle();
    void guncelle();
    void sil();
    void satirKopyala();
    void filtrelemeIptal();
    void siralamaIptal();
    void kayitAra();

    ui::DataGrid* grid() const { return m_grid; }
    QMenu* contextMenu() const { return m_menu; }

  protected:
    TradePage(TradePageSpec spec, data::CompanyData& company, QWidget* parent);

  private:
    data::RowSet& rows() const;
    void openWindow();
    void showAll();
    // The copy's write bypasses the database's processing for exactly this row in this
    // transaction; a null key takes the mark back.
    void markCopy(const fb::Value& key);

    const TradePageSpec m_spec;
    data::CompanyData& m_company;
    ui::DataGrid* m_grid = nullptr;
    QMenu* m_menu = nullptr;
    bool m_entered = false;
};

}  // namespace trade
