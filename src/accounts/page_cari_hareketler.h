#pragma once

#include <QWidget>
#include <functional>

class QMenu;
class QPushButton;

namespace data {
class CompanyData;
}
namespace ui {
class DataGrid;
}

namespace accounts {

class AccountBand;
class AccountMovementCommands;
class LatestNSelector;

// Page 2 of the main window, "carihareketler": the newest account movements of all accounts
// (the latest-N selector chooses how many), with the focused movement's account and totals.
class Page_Cari_Hareketler : public QWidget {
    Q_OBJECT
  public:
    struct Hooks {
        // The account search with purpose "new movement"; true when it started a movement
        // on Tbl_Cari_Hareket.
        std::function<bool()> searchForNewMovement;
        // Notes of the focused movement's account (kind 3); Frm_Notlar by default.
        std::function<void()> accountNotes;
        std::function<void()> columnChooser;  // Frm_Kolon_Ayarla by default
    };
    // The movement window's mode for movements opened from this page: its "İşlem Ekle" goes
    // through the account search.
    static constexpr int kMovementMode = 2;
    // Rows "Tüm Kayıtlar" reads before the list shows; the rest arrive while the user works.
    static constexpr int kFirstRowsOfAll = 200;

    explicit Page_Cari_Hareketler(data::CompanyData& company, QWidget* parent = nullptr);
    ~Page_Cari_Hareketler() override;

    Hooks& hooks() { return m_hooks; }
    // "İşlem Güncelle", "İşlem Sil", "Satır Kopyala", "Cari Hareket Notu" and their hooks.
    AccountMovementCommands& commands() const { return *m_commands; }

    void enter();
    void leave();

    // Lists the newest `count` movements (0: all).
    void showLatest(int count);
    void islemEkle();
    void islemGuncelle();
    void islemSil();
    void satirKopyala();
    void cariHareketNotu();
    void siralamaIptal();
    void filtrelemeIptal();
    void kolonGizleGoster();

    int latestCount() const { return m_count; }
    QString statusText() const;
    ui::DataGrid* grid() const { return m_grid; }
    LatestNSelector* selector() const { return m_selector; }
    QPushButton* accountNotesButton() const;
    QPushButton* movementNotesButton() const { return m_movementNotes; }
    // The account band's text for a column of Tbl_Cari_Hareket_Cari.
    QString accountText(const QString& column) const;

  private:
    void buildLayout();
    void buildMenu();
    void updateAccountBand();

    data::CompanyData& m_company;
    Hooks m_hooks;
    int m_count = 10;
    bool m_entered = false;
    ui::DataGrid* m_grid = nullptr;
    LatestNSelector* m_selector = nullptr;
    AccountBand* m_band = nullptr;
    AccountMovementCommands* m_commands = nullptr;
    QPushButton* m_movementNotes = nullptr;
    QMenu* m_menu = nullptr;
    QList<QMetaObject::Connection> m_links;
    QMetaObject::Connection m_fetchLink;
};

}  // namespace accounts
