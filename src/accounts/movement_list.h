#pragma once

#include <QHash>
#include <QObject>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "ui/grid_column.h"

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

// The account band: the title in large bold letters, the phones and the totals as read-only
// fields, and " Notu Var !" while the account has notes. Shows whatever row the account row
// set stands on; blank when it is closed or empty.
class AccountBand : public QWidget {
    Q_OBJECT
  public:
    explicit AccountBand(QWidget* parent = nullptr);

    void showAccount(const data::RowSet& account);
    // The text shown for a column ("UNVANI", "TEL_NO_1", "TOPLAM_BAKIYE", "BAKIYE_DURUM", ...).
    QString text(const QString& column) const;
    QPushButton* notesButton() const { return m_notes; }
    // A line at the right end (the movements page tells there what is listed).
    void setStatus(const QString& text);
    QString status() const;

  Q_SIGNALS:
    void notesRequested();

  private:
    QLabel* m_title = nullptr;
    QLabel* m_status = nullptr;
    QHash<QString, QLineEdit*> m_fields;
    QPushButton* m_notes = nullptr;
};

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
