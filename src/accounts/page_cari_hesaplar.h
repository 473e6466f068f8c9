#pragma once

#include "accounts/card_page.h"

namespace accounts {

// Page 1 of the main window, "carihesaplar": the account group tree beside the accounts of the
// focused group (or of all groups), with footers of debit, credit and balance. The windows it
// opens are reached through the hooks below, which open the accounts windows unless replaced;
// a hook that is empty does nothing.
class Page_Cari_Hesaplar : public CardPage {
    Q_OBJECT
  public:
    // groups: "Cari Grup İşlemler"; card: the card window on Tbl_Cari_Kart; search: the account
    // search, purpose locate.
    struct Hooks : CardPageHooks {
        std::function<void()> groupTransfer;  // "Cari Grup Aktar"
        std::function<void()> statement;      // the statement on prepared row sets
        std::function<void()> import;         // "<< Excel'den Aktar"
    };

    explicit Page_Cari_Hesaplar(data::CompanyData& company, QWidget* parent = nullptr);
    ~Page_Cari_Hesaplar() override;

    Hooks& hooks() { return m_hooks; }

    // The commands, by what they are called on the page.
    void cariEkle() { ekle(); }
    void cariGuncelle() { guncelle(); }
    void cariSil() { sil(); }
    void cariArama() { arama(); }
    void cariIslemler() { islemler(); }
    void satirKopyala() { copyCard(); }
    void telefonlar();
    void bakiyeler();

    bool isAllAccountsView() const { return isAllCardsView(); }

  protected:
    CardPageHooks& cardHooks() override { return m_hooks; }
    void addBandButtons(QHBoxLayout* band) override;
    void addTreeButtons(QVBoxLayout* panel, QWidget* parent) override;
    void buildColumns() override;
    void addViewActions(QMenu* menu) override;
    void addReportActions(QMenu* menu) override;
    void islemler() override;

  private:
    Hooks m_hooks;
};

}  // namespace accounts
