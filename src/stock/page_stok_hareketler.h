#pragma once

#include <QWidget>
#include <functional>

class QMenu;
class QPushButton;

namespace accounts {
class AccountMovementCommands;
class LatestNSelector;
}  // namespace accounts
namespace data {
class CompanyData;
}
namespace ui {
class DataGrid;
}

namespace stock {

class StockBand;

// The stock movements page of the main window, "stokhareketler": the newest stock movements
// of all items (the latest-N selector chooses how many), with the focused movement's item and
// its totals.
class Page_Stok_Hareketler : public QWidget {
    Q_OBJECT
  public:
    struct Hooks {
        // Notes of the focused movement's item (kind 6); Frm_Notlar by default.
        std::function<void()> itemNotes;
        std::function<void()> columnChooser;  // Frm_Kolon_Ayarla by default
    };
    // The movement window's mode for movements opened from this page: its "İşlem Ekle" goes
    // through the stock search.
    static constexpr int kMovementMode = 2;
    // Rows "Tüm Kayıtlar" reads before the list shows; the rest arrive while the user works.
    static constexpr int kFirstRowsOfAll = 200;

    explicit Page_Stok_Hareketler(data::CompanyData& company, QWidget* parent = nullptr);
    ~Page_Stok_Hareketler() override;

    Hooks& hooks() { return m_hooks; }
    // "İşlem Güncelle", "İşlem Sil", "Satır Kopyala", "Stok Hareket Notu" and their hooks.
    accounts::AccountMovementCommands& commands() const { return *m_commands; }

    void enter();
    void leave();

    // Lists the newest `count` movements (0: all).
    void showLatest(int count);
    void islemEkle();
    void islemGuncelle();
    void islemSil();
    void satirKopyala();
    void stokHareketNotu();
    void siralamaIptal();
    void filtrelemeIptal();
    void kolonGizleGoster();

    int latestCount() const { return m_count; }
    QString statusText() const;
    ui::DataGrid* grid() const { return m_grid; }
    accounts::LatestNSelector* selector() const { return m_selector; }
    QPushButton* itemNotesButton() const;
    QPushButton* movementNotesButton() const { return m_movementNotes; }
    // The item band's text for a column of Tbl_Stok_Hareket_Stok.
    QString itemText(const QString& column) const;

  private:
    void buildLayout();
    void buildMenu();
    void updateItemBand();

    data::CompanyData& m_company;
    Hooks m_hooks;
    int m_count = 10;
    bool m_entered = false;
    ui::DataGrid* m_grid = nullptr;
    accounts::LatestNSelector* m_selector = nullptr;
    StockBand* m_band = nullptr;
    accounts::AccountMovementCommands* m_commands = nullptr;
    QPushButton* m_movementNotes = nullptr;
    QMenu* m_menu = nullptr;
    QList<QMetaObject::Connection> m_links;
    QMetaObject::Connection m_fetchLink;
};

}  // namespace stock
