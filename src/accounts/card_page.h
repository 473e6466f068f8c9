#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QWidget>
#include <functional>

#include "fb/value.h"
#include "ui/grid_column.h"

class QAction;
class QHBoxLayout;
class QMenu;
class QSplitter;
class QToolButton;
class QVBoxLayout;

namespace data {
class CompanyData;
}
namespace ui {
class DataGrid;
}

namespace accounts {

class GroupTree;

// What sets one card page apart from its twin. The object names and captions of the page's
// buttons, menus, tree and list are made from the two words: "Cari"/"cari" gives "Cari Ekle"
// (cariEkle), "Cari Gruplar" (cariGruplar), cariListe, cariListeMenu, CariListe, ...
struct CardPageSpec {
    QString objectName;
    QString word;      // in captions: "Cari", "Stok"
    QString nameWord;  // in object names: "cari", "stok"
    QString heading;
    QString listName;  // the list's accessible name
    QString listRowSet;
    QString groupRowSet;
    QString cardRowSet;
    QString groupViewSql;  // the cards of the group :PR_ID
    QString allViewSql;
    QString oneCardSql;    // the card :ID
    QString movementsSql;  // any movement of the card :ID, which keeps it from being deleted
    QString searchColumn;
    QStringList notCopied;  // columns a copied card does not take over
    QStringView layoutFile;
    QString captionsGroup;
    int notesKind = 0;
    // "Satır Kopyala" stands before "Filtreleme İptal" and "Sıralama İptal" rather than after.
    bool copyBeforeFilters = false;
    // A database error while entering or leaving the page is shown here; otherwise it reaches
    // the caller (the main window), for which the page was not entered or left.
    bool showsListErrors = false;
};

// The windows a card page opens; a hook that is empty does nothing.
struct CardPageHooks {
    std::function<void()> groups;            // the group window
    std::function<void(bool newCard)> card;  // the card window on the card row set
    std::function<void()> search;            // the search, purpose locate
    std::function<void(int kind)> notes;     // Frm_Notlar by default
};

// A page of the main window: a group tree beside the cards of the focused group (or of all
// groups), with the commands that add, change, copy and delete cards. The subclass gives the
// columns, the extra buttons and what "İşlemler >>" opens, and calls build() once.
class CardPage : public QWidget {
    Q_OBJECT
  public:
    ~CardPage() override;

    void enter();
    void leave();

    void notlar();
    void tumunuGoster();  // also "Gruplandır"
    void filtrelemeIptal();
    void siralamaIptal();

    bool isAllCardsView() const { return m_allCards; }
    ui::DataGrid* grid() const { return m_grid; }
    GroupTree* groupTree() const { return m_tree; }
    QAction* tumunuGosterAction() const { return m_tumunuGoster; }

  protected:
    CardPage(const CardPageSpec& spec, data::CompanyData& company, QWidget* parent);

    void build();

    virtual CardPageHooks& cardHooks() = 0;
    // The buttons after "Excel'e Aktar" in the title band, and above the tree.
    virtual void addBandButtons(QHBoxLayout* band) = 0;
    virtual void addTreeButtons(QVBoxLayout* panel, QWidget* parent) = 0;
    virtual void buildColumns() = 0;
    // The column toggles heading the "Görünüm" menu.
    virtual void addViewActions(QMenu* menu) = 0;
    // The entries of the "Raporlar" menu; a page that adds none shows no "Raporlar".
    virtual void addReportActions(QMenu* menu) { Q_UNUSED(menu); }
    // "İşlemler >>", also a double click on the list.
    virtual void islemler() = 0;
    // Asked before every command that changes cards.
    virtual bool mayChange() const { return true; }
    // The all-cards view hides the group pane; the grouped view shows it again.
    virtual void showGroupPane(bool shown);

    // The commands shared by both pages.
    void ekle();
    void guncelle();
    void sil();
    void arama();
    void grupIslemler();
    void copyCard();  // "Satır Kopyala"

    // The list's first column, which marks the cards with notes, and its state column, whose
    // three codes stand for the standing, plus and minus states ("K", "A", "B" icons).
    struct StateCode {
        QString code;
        QString text;
    };
    static ui::GridColumn notesColumn();
    static ui::GridColumn stateColumn(const QString& description, const StateCode (&codes)[3]);

    bool listEmpty(const QString& text, const QString& caption) const;
    fb::Value focusedId() const;
    // A column of the focused card; null when no card is focused.
    fb::Value focusedValue(const QString& column) const;
    // The group a group report prints: the one focused in the tree, or, while the page shows
    // every card without the tree, the focused card's group (groupColumn of the card).
    fb::Value reportGroupId(const QString& groupColumn) const;
    void afterWindow(const fb::Value& rememberedId);
    // Database errors stop the command and are shown with the database's text; the page goes on.
    static void guarded(const std::function<void()>& run);

    const CardPageSpec m_spec;
    data::CompanyData& m_company;
    bool m_entered = false;
    QWidget* m_treePanel = nullptr;
    QSplitter* m_splitter = nullptr;

  private:
    void buildLayout();
    void buildMenus();
    void setListToGroupView();
    void setListToAllView();
    void listErrors(const std::function<void()>& run) const;

    bool m_allCards = false;
    ui::DataGrid* m_grid = nullptr;
    GroupTree* m_tree = nullptr;
    QToolButton* m_gorunum = nullptr;
    QMenu* m_gorunumMenu = nullptr;
    QToolButton* m_raporlar = nullptr;
    QMenu* m_contextMenu = nullptr;
    QAction* m_tumunuGoster = nullptr;
};

}  // namespace accounts
