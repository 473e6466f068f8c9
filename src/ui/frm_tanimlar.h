#pragma once

#include <QDialog>
#include <QHash>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data

namespace ui {

// The definitions window: the company's decimals for quantities and money and the captions
// of its custom fields, all in the one row of TANIMLAR (Tbl_Tanimlar, on IBTransaction1).
// Every change goes into the row at once; "Kaydet" writes and commits it and applies the
// number formats, "Vazgeç" rolls the transaction back. The window has no other way out:
// no title-bar buttons, and Esc does nothing.
class Frm_Tanimlar : public QDialog {
    Q_OBJECT
  public:
    explicit Frm_Tanimlar(data::CompanyData& company, QWidget* parent = nullptr);

    // Opens the window modally on Tbl_Tanimlar and waits until it closes; the window is made
    // anew at each opening.
    static void showDefinitions(data::CompanyData& company, QWidget* parent = nullptr);

    // "Kaydet": post, commit retaining, re-read, apply the formats, close. A database error
    // is shown and the window stays open with the row in editing.
    void save();
    // "Vazgeç": cancel, roll back retaining, re-read, close.
    void discard();

    QComboBox* quantityDecimals() const { return m_quantityDecimals; }
    QComboBox* moneyDecimals() const { return m_moneyDecimals; }
    QTabWidget* tabs() const { return m_tabs; }
    // The text field bound to a TANIMLAR caption column ("STOK_KART_OZEL_ALAN_2").
    QLineEdit* captionField(const QString& column) const { return m_captionFields.value(column); }

    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QWidget* buildDecimalsBand();
    QWidget* buildCaptionsBand();
    QWidget* buildCaptionsTab(const QString& group);
    QComboBox* decimalsCombo(const char* name, const QString& column, int maxDecimals);
    QPushButton* button(const QString& text, const char* name, const QKeySequence& key);
    void centreOnDesktop();

    void load();
    void write(const QString& column, const QString& text, bool number);
    void closeWith(int result);

    data::CompanyData& m_company;
    data::RowSet& m_tanimlar;
    QComboBox* m_quantityDecimals = nullptr;
    QComboBox* m_moneyDecimals = nullptr;
    QTabWidget* m_tabs = nullptr;
    QHash<QString, QLineEdit*> m_captionFields;
    bool m_loading = false;
    bool m_closing = false;
};

}  // namespace ui
