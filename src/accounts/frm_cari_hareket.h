#pragma once

#include "accounts/statement_window.h"
#include "fb/value.h"

namespace accounts {

class AccountBand;

// How a statement's movements stand while the list is not sorted (after "Sıralama İptal"):
// by date when the accounts page opens it, as stored when the due-date list does.
enum class StatementOrder { ByDate, AsStored };

// The statement of one account: every movement of the account in Tbl_Cari_Hareket with a
// running balance, the account (Tbl_Cari_Hareket_Cari) with its totals and state, and the
// commands that add, change, copy and delete its movements. The opener prepares both row sets
// (see prepareAccountStatement); movements produced elsewhere open in their own windows
// through openByOrigin and are neither copied nor deleted here.
class Frm_Cari_Hareket : public StatementWindow {
    Q_OBJECT
  public:
    explicit Frm_Cari_Hareket(data::CompanyData& company, QWidget* parent = nullptr,
                              StatementOrder order = StatementOrder::ByDate);
    ~Frm_Cari_Hareket() override;

    // The list's column table.
    static ui::GridColumns columns();
    // The layout file of the list.
    static QString layoutFile() { return QStringLiteral("CariHareket"); }

    void showAccountNotes() { showPartyNotes(); }
    // "Taksit Girişi": a payment plan for the account (Frm_Taksit_Giris).
    void enterInstallments();
    QPushButton* accountNotesButton() const;
    // The account band's values as shown ("TOPLAM_ALACAK", "BAKIYE_DURUM", ...).
    QString accountText(const QString& key) const;

    // An entry of "Yazdır": the statement's account and movements, standing on the selected
    // movement, printed through the entry's template.
    void print(const QString& entry);
    // An entry of "Çıktı Tasarla": the designer on the entry's template, with the same data.
    void design(const QString& entry);

  private:
    void buildPrintMenus();
};

// What the opener does before the window opens: Tbl_Cari_Hareket_Cari on the one account,
// standing on its own, and Tbl_Cari_Hareket on the account's movements following it; both
// open. By date, the movements are read in entry order, the first ones at once and the rest
// while the window is in use: the list shows entry order at first, so its first screen and
// running balances are right before the last row is in. As stored, they are read whole. The
// accounts page and the due-date list open the statement this way.
void prepareAccountStatement(data::CompanyData& company, const fb::Value& accountId,
                             StatementOrder order = StatementOrder::ByDate);

// Movements a statement reads before it shows.
inline constexpr int kStatementFirstRows = 200;

}  // namespace accounts
