#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data

namespace ui {

// The notes window: shows the NOTLAR of one record read-only and lets the user change them.
// The opener names the kind of notes, which fixes the row set whose current row is shown:
//
//   1 Tbl_Cari_Liste          the account of the accounts page
//   2 Tbl_Cari_Hareket        an account movement (titled with its account)
//   3 Tbl_Cari_Hareket_Cari   the account of a movement or statement
//   4 Tbl_Stok_Liste          the item of the stock page
//   5 Tbl_Stok_Hareket        a stock movement (titled with its item)
//   6 Tbl_Stok_Hareket_Stok   the item of a movement or statement
//
// All six run on IBTransaction: "Kaydet" commits it and "Vazgeç" rolls it back, both
// retaining. While the notes are being changed "Kapat" is disabled, and so are Esc and any
// other way of closing the window.
class Frm_Notlar : public QDialog {
    Q_OBJECT
  public:
    // Throws std::invalid_argument for a kind outside 1 to 6.
    Frm_Notlar(data::CompanyData& company, int kind, QWidget* parent = nullptr);

    // Opens the window modally on the current row of the kind's row set and waits until it
    // closes.
    static void showNotes(data::CompanyData& company, int kind, QWidget* parent = nullptr);

    int kind() const { return m_kind; }
    data::RowSet& rowSet() const { return m_rows; }

    // The buttons "Not Ekle", "Kaydet", "Vazgeç".
    void addNote();
    void save();
    void discard();

    QPlainTextEdit* notes() const { return m_notes; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* closeButton() const { return m_close; }

    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QPushButton* button(const QString& text, const char* name);
    QString title() const;
    void showRow();
    void setChanging(bool changing);
    void rereadAccountMovements();
    void finishSaveOrDiscard();

    data::CompanyData& m_company;
    int m_kind;
    data::RowSet& m_rows;
    QPlainTextEdit* m_notes;
    QPushButton* m_add;
    QPushButton* m_save;
    QPushButton* m_cancel;
    QPushButton* m_close;
};

}  // namespace ui
