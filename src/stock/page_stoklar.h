#pragma once

#include <QList>

#include "accounts/card_page.h"

namespace data {
class RegistryData;
}

namespace stock {

// Page 3 of the main window, "Stoklar": the stock group tree beside the items of the focused
// group (or of all items), with footers of the quantities in and out and what remains. The
// stock windows of this folder are reached through the hooks below (replaceable by tests); the
// statement, barcode and import windows through stock::links().
class Page_Stoklar : public accounts::CardPage {
    Q_OBJECT
  public:
    // groups: "Stok Grup İşlemler"; card: the card window on Tbl_Stok_Kart; search: the stock
    // search, purpose locate.
    using Hooks = accounts::CardPageHooks;

    // The registry answers the administrator check of the commands that change data.
    Page_Stoklar(data::CompanyData& company, const data::RegistryData& registry,
                 QWidget* parent = nullptr);
    ~Page_Stoklar() override;

    Hooks& hooks() { return m_hooks; }

    // The commands, by what they are called on the page.
    void stokEkle() { ekle(); }
    void stokGuncelle() { guncelle(); }
    void stokSil() { sil(); }
    void stokArama() { arama(); }
    void stokIslemler() { islemler(); }
    void satirKopyala() { copyCard(); }
    void stokGrupIslemler() { grupIslemler(); }
    void kalanlar();
    void fiyatlar();
    void exceldenAktar();
    void barkodOkut();  // also F5 on the main window while this page is shown
    void barkodluGiris();
    void barkodluCikis();
    void sayim();

    bool isAllItemsView() const { return isAllCardsView(); }

  protected:
    accounts::CardPageHooks& cardHooks() override { return m_hooks; }
    void addBandButtons(QHBoxLayout* band) override;
    void addTreeButtons(QVBoxLayout* panel, QWidget* parent) override;
    void buildColumns() override;
    void addViewActions(QMenu* menu) override;
    void addReportActions(QMenu* menu) override;
    void islemler() override;
    bool mayChange() const override;
    void showGroupPane(bool shown) override;

  private:
    void openBarcode(int mode);

    const data::RegistryData& m_registry;
    Hooks m_hooks;
    QList<int> m_groupedSizes;
};

}  // namespace stock
