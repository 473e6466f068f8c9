#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "fb/value.h"

class QAction;
class QMenu;
class QSplitter;
class QToolButton;

namespace data {
class CompanyData;
class RegistryData;
}  // namespace data
namespace ui {
class DataGrid;
}
namespace accounts {
class GroupTree;
}

namespace stock {

// Page 3 of the main window, "Stoklar": the stock group tree beside the items of the focused
// group (or of all items), with footers of the quantities in and out and what remains. The
// stock windows of this folder are reached through the hooks below (replaceable by tests); the
// statement, barcode and import windows through stock::links().
class Page_Stoklar : public QWidget {
    Q_OBJECT
  public:
    struct Hooks {
        std::function<void()> groups;            // "Stok Grup İşlemler"
        std::function<void(bool newCard)> card;  // the card window on Tbl_Stok_Kart
        std::function<void()> search;            // the stock search, purpose locate
        std::function<void(int kind)> notes;     // Frm_Notlar by default
    };

    // The registry answers the administrator check of the commands that change data.
    Page_Stoklar(data::CompanyData& company, const data::RegistryData& registry,
                 QWidget* parent = nullptr);
    ~Page_Stoklar() override;

    Hooks& hooks() { return m_hooks; }

    void enter();
    void leave();

    // The commands, by what they are called on the page.
    void stokEkle();
    void stokGuncelle();
    void stokSil();
    void stokArama();
    void notlar();
    void stokIslemler();
    void satirKopyala();
    void filtrelemeIptal();
    void siralamaIptal();
    void kalanlar();
    void fiyatlar();
    void tumunuGoster();  // also "Gruplandır"
    void stokGrupIslemler();
    void exceldenAktar();
    void barkodOkut();  // also F5 on the main window while this page is shown
    void barkodluGiris();
    void barkodluCikis();
    void sayim();

    bool isAllItemsView() const { return m_allItems; }
    ui::DataGrid* grid() const { return m_grid; }
    accounts::GroupTree* groupTree() const { return m_tree; }
    QAction* tumunuGosterAction() const { return m_tumunuGoster; }

  private:
    void buildLayout();
    void buildColumns();
    void buildMenus();
    void setListToGroupView();
    void setListToAllView();
    void openBarcode(int mode);
    void afterWindow(const fb::Value& rememberedId);
    bool administrator() const;
    bool listEmpty(const QString& text, const QString& caption) const;
    fb::Value focusedId() const;

    data::CompanyData& m_company;
    const data::RegistryData& m_registry;
    Hooks m_hooks;
    bool m_allItems = false;
    bool m_entered = false;
    ui::DataGrid* m_grid = nullptr;
    accounts::GroupTree* m_tree = nullptr;
    QWidget* m_treePanel = nullptr;
    QSplitter* m_splitter = nullptr;
    QToolButton* m_gorunum = nullptr;
    QMenu* m_gorunumMenu = nullptr;
    QMenu* m_contextMenu = nullptr;
    QAction* m_tumunuGoster = nullptr;
    QList<int> m_groupedSizes;
};

}  // namespace stock
