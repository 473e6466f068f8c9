#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "ui/command_bar.h"
#include "ui/grid_column.h"

class QBoxLayout;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data
namespace ui {
class DataGrid;
}

namespace accounts {

// What the statement window and the movements page share: the column table of an account
// movement list, the band that shows an account with its totals, and the commands that
// change a listed movement. The stock side's statement window and pages have the same shape.

enum class MovementList {
    Statement,    // one account's movements, with the running balance
    AllAccounts,  // every account's movements, with the account's title
};
ui::GridColumns accountMovementColumns(MovementList list);

// The badge picture of a coded value, made from its text.
QIcon valueBadge(const QString& text);
// A column of coded values, each shown as its text with the text's badge.
ui::GridColumn codedColumn(const QString& field, const QString& caption,
                           std::initializer_list<std::pair<QString, QString>> values);

// The band of a statement or movements page above its list: the movement's account or item
// as read-only fields, " Notu Var !" while it has notes, and a status line. Shows whatever row
// the party row set stands on; blank when it is closed or empty.
class PartyBand : public QWidget {
    Q_OBJECT
  public:
    virtual void showRow(const data::RowSet& party) = 0;
    // The text shown for a column.
    QString text(const QString& column) const;
    QPushButton* notesButton() const { return m_notes; }
    // A line at the right end (the movements page tells there what is listed).
    void setStatus(const QString& text);
    QString status() const;

  Q_SIGNALS:
    void notesRequested();

  protected:
    explicit PartyBand(QWidget* parent);
    // The hidden " Notu Var !" button and the status line.
    QPushButton* addNotesButton();
    QLabel* addStatus();

    QHash<QString, QLabel*> m_labels;  // the large names, by column
    QHash<QString, QLineEdit*> m_fields;
    QPushButton* m_notes = nullptr;
    QLabel* m_status = nullptr;
};

// The account band: the title in large bold letters, the phones and the totals as read-only
// fields, and " Notu Var !" while the account has notes.
class AccountBand : public PartyBand {
    Q_OBJECT
  public:
    explicit AccountBand(QWidget* parent = nullptr);

    void showAccount(const data::RowSet& account);
    void showRow(const data::RowSet& party) override { showAccount(party); }
};

// True when the row set stands on a row whose notes are not blank: a movement list shows its
// movement notes button then.
bool hasNotes(const data::RowSet& rows);

// The button row of a statement window or a movements page: the commands on the movements,
// the movement notes button (captioned after the side) and the column chooser.
template <class Window>
struct MovementButtons {
    using Run = void (Window::*)();
    const char* notesCaption;  // UTF-8
    const char* notesName;
    Run add, update, remove, copy, cancelSorting, cancelFilter, notes, chooseColumns;
};
// Adds the buttons to the layout; returns the movement notes button.
template <class Window>
QPushButton* addMovementButtons(QBoxLayout* layout, Window* window, QWidget* parent,
                                const MovementButtons<Window>& b) {
    using C = ui::Command<Window>;
    ui::addCommandButtons<Window>(layout, window, parent,
                                  {C{"İşlem Ekle", "islemEkle", b.add},
                                   C{"İşlem Güncelle", "islemGuncelle", b.update},
                                   C{"İşlem Sil", "islemSil", b.remove},
                                   C{"Satır Kopyala", "satirKopyala", b.copy},
                                   C{"Sıralama İptal", "siralamaIptal", b.cancelSorting},
                                   C{"Filtreleme İptal", "filtrelemeIptal", b.cancelFilter}});
    QPushButton* notes =
        ui::addCommandButtons<Window>(layout, window, parent, {C{b.notesCaption, b.notesName, b.notes}});
    ui::addCommandButtons<Window>(layout, window, parent,
                                  {C{"Kolon Gizle/Göster", "kolonGizleGoster", b.chooseColumns}});
    return notes;
}

// A read-only field of a band: its column, caption (UTF-8) and style sheet (none: nullptr).
struct BandField {
    const char* column;
    const char* caption;
    const char* style;
};
// Adds to the band's layout a form of read-only fields out of the keys' way, each named after
// its column and kept in `fields` under it; the accessible name is the caption, its spaces
// folded when foldSpaces.
void addBandForm(QBoxLayout* layout, QWidget* band, QHash<QString, QLineEdit*>& fields,
                 std::initializer_list<BandField> list, bool foldSpaces);

// The context menu of a movements page: the commands on the movements, then the cancels.
template <class Window>
void addMovementPageActions(QMenu* menu, Window* window, const MovementButtons<Window>& b) {
    using C = ui::Command<Window>;
    ui::addCommandActions<Window>(menu, window,
                                  {C{"İşlem Ekle", "menuIslemEkle", b.add},
                                   C{"İşlem Güncelle", "menuIslemGuncelle", b.update},
                                   C{"İşlem Sil", "menuIslemSil", b.remove},
                                   C{"Satır Kopyala", "menuSatirKopyala", b.copy}, C{},
                                   C{"Filtreleme İptal", "menuFiltrelemeIptal", b.cancelFilter},
                                   C{"Sıralama İptal", "menuSiralamaIptal", b.cancelSorting}});
}

// What a movement list's commands need to know of its side (accounts or stock): the row set
// of its movements, the card column and origin of the movements entered on this side, the
// column that holds the owning record's key of a movement of another origin (empty when such
// a movement has no window to open), and the kind of the movements' notes (Frm_Notlar).
struct MovementSide {
    QString rowSet;
    QString cardColumn;
    QString ownOrigin;
    std::function<QString(const QString& origin)> ownerColumn;
    int notesKind = 0;
};
// Tbl_Cari_Hareket: "CH" movements of CARI_KART_ID; owners by originRecordColumn; notes kind 2.
const MovementSide& accountMovementSide();

// The commands on the focused movement of a side's movements (Tbl_Cari_Hareket unless told
// otherwise) shown in a grid: "İşlem Güncelle", "İşlem Sil", "Satır Kopyala" and the movement
// notes, with their checks and messages. A movement entered on this side opens in its movement
// window in the given mode; a movement of another origin opens in its owner's window and is
// neither copied nor deleted here. Afterwards the list is re-read and goes back to the same line, and
// `afterChange` runs (the owner re-reads its account).
class AccountMovementCommands : public QObject {
    Q_OBJECT
  public:
    struct Hooks {
        // The movement window on the row being edited; Frm_Cari_Islem by default.
        std::function<void(int mode)> movementWindow;
        // The window owning a produced movement; openByOrigin by default.
        std::function<void(const QString& origin, qint64 recordId)> originWindow;
        // Notes of the focused movement (kind 2); Frm_Notlar by default.
        std::function<void()> movementNotes;
        std::function<void()> afterChange;
        // Asked first by the commands that change data (add, update, delete, copy); false
        // stops the command. None: every user may.
        std::function<bool()> mayChange;
    };

    // The default hooks open the account windows; another side replaces movementWindow.
    AccountMovementCommands(data::CompanyData& company, ui::DataGrid& grid, int movementMode,
                            QWidget* window, const MovementSide& side = accountMovementSide());

    Hooks& hooks() { return m_hooks; }

    // "İşlem Ekle" of a statement: a new hand-entered movement of the card, dated today.
    void add(const QVariant& cardId);
    void update();
    void remove();
    void copy();
    void notes();
    // Re-reads the list, goes back to the line (or the nearest one) and runs afterChange.
    void reread(int line);

  private:
    bool refusedByOrigin(bool deleting) const;
    bool mayChange() const;
    void openMovementWindow();

    data::CompanyData& m_company;
    MovementSide m_side;
    data::RowSet& m_movements;
    ui::DataGrid& m_grid;
    int m_mode;
    QWidget* m_window;
    Hooks m_hooks;
};

}  // namespace accounts
