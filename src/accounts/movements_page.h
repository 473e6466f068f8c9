#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QWidget>

#include "ui/grid_column.h"

class QMenu;
class QPushButton;

namespace data {
class CompanyData;
}
namespace ui {
class DataGrid;
}

namespace accounts {

class AccountMovementCommands;
class LatestNSelector;
class PartyBand;

// What sets one movements page apart from its twin.
struct MovementsPageSpec {
    QString objectName;
    QString heading;
    QString listName;  // the list's object and accessible names
    QString listCaption;
    QString menuName;
    ui::GridColumns columns;
    QStringView layoutFile;
    QString captionsGroup;
    QString movementsRowSet;
    QString partyRowSet;  // the focused movement's account or item, following the list
    QString selectFrom;   // the movements' columns and joins
    QString newestFirst;  // order of the newest N
    QString entryOrder;   // order of all movements, read while the user works
    QString partyOfMovementSql;
    QString partyKey;      // the movement's column that refers to the party
    QString partyParam;    // the party query's parameter
    QString notesCaption;  // the movement notes button
    QString notesName;
};

// A page of the main window listing the newest movements of all accounts or items (the
// latest-N selector chooses how many), with the focused movement's party and its totals. The
// subclass calls build() and makes the commands.
class MovementsPage : public QWidget {
    Q_OBJECT
  public:
    // The movement window's mode for movements opened from this page: its "İşlem Ekle" goes
    // through the search.
    static constexpr int kMovementMode = 2;
    // Rows "Tüm Kayıtlar" reads before the list shows; the rest arrive while the user works.
    static constexpr int kFirstRowsOfAll = 200;

    ~MovementsPage() override;

    // "İşlem Güncelle", "İşlem Sil", "Satır Kopyala", the movement notes and their hooks.
    AccountMovementCommands& commands() const { return *m_commands; }

    void enter();
    void leave();

    // Lists the newest `count` movements (0: all).
    void showLatest(int count);
    void islemEkle();
    void islemGuncelle();
    void islemSil();
    void satirKopyala();
    void siralamaIptal();
    void filtrelemeIptal();
    void kolonGizleGoster();

    int latestCount() const { return m_count; }
    QString statusText() const;
    ui::DataGrid* grid() const { return m_grid; }
    LatestNSelector* selector() const { return m_selector; }
    QPushButton* movementNotesButton() const { return m_movementNotes; }

  protected:
    MovementsPage(const MovementsPageSpec& spec, data::CompanyData& company, QWidget* parent);

    void build();
    void updateBand();
    void movementNotes();

    // The band of the focused movement's party, under the title band.
    virtual PartyBand* createBand() = 0;
    // Asked before "İşlem Ekle" searches.
    virtual bool mayAdd() { return true; }
    // True when the search started a movement.
    virtual bool searchForNewMovement() = 0;
    virtual void chooseColumns() = 0;

    const MovementsPageSpec m_spec;
    data::CompanyData& m_company;
    AccountMovementCommands* m_commands = nullptr;

    PartyBand* m_band = nullptr;

  private:
    int m_count = 10;
    bool m_entered = false;
    ui::DataGrid* m_grid = nullptr;
    LatestNSelector* m_selector = nullptr;
    QPushButton* m_movementNotes = nullptr;
    QMenu* m_menu = nullptr;
    QList<QMetaObject::Connection> m_links;
    QMetaObject::Connection m_fetchLink;
};

}  // namespace accounts
