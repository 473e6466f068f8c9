#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace data {
class CompanyData;
}
namespace ui {
class DataGrid;
}

namespace accounts {

class LatestNSelector;

// Page 2 of the main window, "carihareketler": the newest account movements of all accounts
// (the latest-N selector chooses how many), with the focused movement's account and totals.
// The windows it opens belong to other parts of the program and are reached through the hooks
// below, which the main window connects; a hook that is not set does nothing.
class Page_Cari_Hareketler : public QWidget {
    Q_OBJECT
  public:
    struct Hooks {
        // The account search with purpose "new movement"; true when it started a movement
        // on Tbl_Cari_Hareket.
        std::function<bool()> searchForNewMovement;
        // The movement window on Tbl_Cari_Hareket's current row, in the given mode.
        std::function<void(int mode)> movement;
        // Opens the window owning a movement of another origin ("SH", "ALIS", "SATIS") on the
        // focused movement of Tbl_Cari_Hareket.
        std::function<void(const QString& origin)> originWindow;
        std::function<void(int kind)> notes;  // Frm_Notlar by default
        std::function<void()> columnChooser;  // Frm_Kolon_Ayarla by default
    };
    // The movement window's mode for movements opened from this page: its "İşlem Ekle" goes
    // through the account search.
    static constexpr int kMovementMode = 2;

    explicit Page_Cari_Hareketler(data::CompanyData& company, QWidget* parent = nullptr);
    ~Page_Cari_Hareketler() override;

    Hooks& hooks() { return m_hooks; }

    void enter();
    void leave();

    // Lists the newest `count` movements (0: all).
    void showLatest(int count);
    void islemEkle();
    void islemGuncelle();
    void islemSil();
    void satirKopyala();
    void cariHareketNotu();

    int latestCount() const { return m_count; }
    QString statusText() const;
    ui::DataGrid* grid() const { return m_grid; }
    LatestNSelector* selector() const { return m_selector; }
    QPushButton* accountNotesButton() const { return m_accountNotes; }
    QPushButton* movementNotesButton() const { return m_movementNotes; }
    // The read-only field of the account band showing a column of Tbl_Cari_Hareket_Cari.
    QLineEdit* accountField(const QString& column) const;

  private:
    void buildLayout();
    void buildColumns();
    void buildMenu();
    void updateAccountBand();
    void afterWindow(int line);
    bool refusedByOrigin(const QString& action);

    data::CompanyData& m_company;
    Hooks m_hooks;
    int m_count = 10;
    bool m_entered = false;
    ui::DataGrid* m_grid = nullptr;
    LatestNSelector* m_selector = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_accountNotes = nullptr;
    QPushButton* m_movementNotes = nullptr;
    QMenu* m_menu = nullptr;
    QList<QPair<QString, QLineEdit*>> m_fields;
    QMetaObject::Connection m_accountLink;
    QMetaObject::Connection m_movementLink;
    QMetaObject::Connection m_resetLink;
};

}  // namespace accounts
