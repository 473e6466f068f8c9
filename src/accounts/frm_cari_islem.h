#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data
namespace ui {
class PropertyList;
}

namespace accounts {

// The account movement window: edits the current row of Tbl_Cari_Hareket, which the opener
// has written and put in editing, beside the movement's account (Tbl_Cari_Hareket_Cari).
// Every change of an amount, direction, due date or document number is written and re-read
// at once, so the account's totals move while the user types; everything written while the
// window is open stays uncommitted in IBTransaction until "Kaydet" commits it or "Vazgeç"
// undoes it.
class Frm_Cari_Islem : public QDialog {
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

    int mode() const { return m_mode; }

    // The buttons.
    void addMovement();
    void deleteMovement();
    void save();
    void discard();

    ui::PropertyList* infoList() const { return m_info; }
    ui::PropertyList* detailList() const { return m_detail; }
    ui::PropertyList* bankList() const { return m_bank; }
    QPlainTextEdit* notes() const { return m_notes; }
    // The shown account: title, and totals as texts ("Alacak :", "Borç :", "Bakiye :",
    // "Bakiye Durum :").
    QString accountTitle() const;
    QString creditText() const;
    QString debitText() const;
    QString balanceText() const;
    QString stateText() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

  private:
    void buildLayout();
    QWidget* buildAccountPanel();
    QPushButton* button(const QString& text, const char* name);
    void bindLists();
    void onValueChanged(const QString& name);
    void writeThrough();
    void showAccount();
    void showNotes();
    // False when a field refused what was typed (the user has been told).
    bool commitTyping();
    bool shownAsStored();
    void loadValueLists();
    void saveValueLists();

    data::CompanyData& m_company;
    data::RowSet& m_movements;
    data::RowSet& m_account;
    int m_mode;
    bool m_finished = false;  // "Kaydet" or "Vazgeç" has run
    bool m_showingNotes = false;

    ui::PropertyList* m_info = nullptr;
    ui::PropertyList* m_detail = nullptr;
    ui::PropertyList* m_bank = nullptr;
    QPlainTextEdit* m_notes = nullptr;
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
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

// Opens the account movement window in mode 1 on the account movement with this key, for a
// window of another side that lists a movement produced from it: Tbl_Cari_Hareket is set to
// that single row and put in editing, with its account following it; both are closed after.
void openAccountMovement(data::CompanyData& company, qint64 movementId, QWidget* parent);

}  // namespace accounts
