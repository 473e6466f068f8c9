#pragma once

#include <QWidget>
#include <functional>

#include "fb/value.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;

namespace data {
class CompanyData;
}
namespace ui {
class DataGrid;
}

namespace accounts {

class GroupTree;

// Page 1 of the main window, "carihesaplar": the account group tree beside the accounts of the
// focused group (or of all groups), with footers of debit, credit and balance. The windows it
// opens are reached through the hooks below, which open the accounts windows unless replaced;
// a hook that is empty does nothing.
class Page_Cari_Hesaplar : public QWidget {
    Q_OBJECT
  public:
    struct Hooks {
        std::function<void()> groups;             // "Cari Grup İşlemler"
        std::function<void()> groupTransfer;      // "Cari Grup Aktar"
        std::function<void(bool newCard)> card;   // the card window on Tbl_Cari_Kart
        std::function<void()> search;             // the account search, purpose locate
        std::function<void()> statement;          // the statement on prepared row sets
        std::function<void()> import;             // "<< Excel'den Aktar"
        std::function<void(int kind)> notes;      // Frm_Notlar by default
    };

    explicit Page_Cari_Hesaplar(data::CompanyData& company, QWidget* parent = nullptr);
    ~Page_Cari_Hesaplar() override;

    Hooks& hooks() { return m_hooks; }

    void enter();
    void leave();

    // The commands, by what they are called on the page.
    void cariEkle();
    void cariGuncelle();
    void cariSil();
    void cariArama();
    void notlar();
    void cariIslemler();
    void satirKopyala();
    void telefonlar();
    void bakiyeler();
    void tumunuGoster();  // also "Gruplandır"
    void filtrelemeIptal();
    void siralamaIptal();

    bool isAllAccountsView() const { return m_allAccounts; }
    ui::DataGrid* grid() const { return m_grid; }
    GroupTree* groupTree() const { return m_tree; }
    QAction* tumunuGosterAction() const { return m_tumunuGoster; }

  private:
    void buildLayout();
    void buildColumns();
    void buildMenus();
    void setListToGroupView();
    void setListToAllView();
    void afterWindow(const fb::Value& rememberedId);
    bool listEmpty(const QString& text, const QString& caption) const;
    fb::Value focusedId() const;

    data::CompanyData& m_company;
    Hooks m_hooks;
    bool m_allAccounts = false;
    bool m_entered = false;
    ui::DataGrid* m_grid = nullptr;
    GroupTree* m_tree = nullptr;
    QWidget* m_treePanel = nullptr;
    QSplitter* m_splitter = nullptr;
    QToolButton* m_gorunum = nullptr;
    QMenu* m_gorunumMenu = nullptr;
    QMenu* m_contextMenu = nullptr;
    QAction* m_tumunuGoster = nullptr;
};

}  // namespace accounts
