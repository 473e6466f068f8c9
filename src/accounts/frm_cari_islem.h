#pragma once

#include <functional>

#include "accounts/movement_window.h"

namespace accounts {

// The account movement window: edits the current row of Tbl_Cari_Hareket, which the opener
// has written and put in editing, beside the movement's account (Tbl_Cari_Hareket_Cari).
// Every change of an amount, direction, due date or document number is written and re-read
// at once, so the account's totals move while the user types.
class Frm_Cari_Islem : public MovementWindow {
    Q_OBJECT
  public:
    // 1: opened from a statement or stock window, further movements are for the same
    // account; 2: opened from the movements page, further movements go through the search.
    enum Mode { FromStatement = 1, FromMovementsPage = 2 };

    Frm_Cari_Islem(data::CompanyData& company, int mode, QWidget* parent = nullptr);
    ~Frm_Cari_Islem() override;

    // Opens the window modally on the prepared row; true when it was closed by "Kaydet".
    static bool showMovement(data::CompanyData& company, int mode, QWidget* parent = nullptr);

    // The search that "İşlem Ekle" opens in mode 2: the account search window, which writes
    // the new movement for the chosen account and returns true. Tests replace it.
    using AccountSearch = std::function<bool(data::CompanyData&, QWidget* parent)>;
    static void setAccountSearch(AccountSearch search);

    ui::PropertyList* bankList() const { return m_bank; }
    // The shown account: title, and totals as texts ("Alacak :", "Borç :", "Bakiye :",
    // "Bakiye Durum :").
    QString accountTitle() const;
    QString creditText() const;
    QString debitText() const;
    QString balanceText() const;
    QString stateText() const;

  protected:
    ui::PropertyList* createInfoList(QWidget* parent) override;
    ui::PropertyList* createDetailList(QWidget* parent) override;
    QWidget* createPartyPanel() override;
    void addAboveNotes(QVBoxLayout* layout, QWidget* parent) override;
    void showParty() override;
    void searchForNext() override;

  private:
    ui::PropertyList* m_bank = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_address1 = nullptr;
    QLabel* m_address2 = nullptr;
    QLabel* m_phone1 = nullptr;
    QLabel* m_phone2 = nullptr;
    QLabel* m_fax = nullptr;
    QLabel* m_gsm = nullptr;
    QLabel* m_credit = nullptr;
    QLabel* m_debit = nullptr;
    QLabel* m_balance = nullptr;
    QLabel* m_state = nullptr;
};

// Opens the account movement window in mode 1 on the account movement with this key, for a
// window of another side that lists a movement produced from it: Tbl_Cari_Hareket is set to
// that single row and put in editing, with its account following it; both are closed after.
void openAccountMovement(data::CompanyData& company, qint64 movementId, QWidget* parent);

}  // namespace accounts
