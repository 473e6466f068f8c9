#pragma once

#include <QDialog>
#include <functional>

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

// "Cari Hesap Arama": finds an account by the beginning of its title, then shows it on the
// accounts page or starts a movement for it.
class Frm_Cari_Arama : public QDialog {
    Q_OBJECT
  public:
    enum class Purpose { Locate, NewMovement };

    // pageShowsGroups: the accounts page shows its group tree, so locating also moves the
    // page's group.
    Frm_Cari_Arama(data::CompanyData& company, Purpose purpose, bool pageShowsGroups = true,
                   QWidget* parent = nullptr);
    ~Frm_Cari_Arama() override;

    // Set by a successful "Cari Seç" for a new movement: Tbl_Cari_Hareket holds the movement.
    bool movementStarted() const { return m_movementStarted; }

    QLineEdit* searchBox() const { return m_search; }
    ui::DataGrid* list() const { return m_list; }
    QPushButton* chooseButton() const { return m_choose; }

    void search(const QString& text);
    void choose();   // "Cari Seç"
    void addCard();  // "Cari Ekle"

    // Shows the card window for a card just started; tests replace it.
    std::function<void(data::CompanyData&)> openCardWindow;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    void openSearch();
    void locateOnPage(const QVariant& id, const QVariant& group);
    void startMovement(const QVariant& id);

    data::CompanyData& m_company;
    data::RowSet& m_rows;
    Purpose m_purpose;
    bool m_pageShowsGroups;
    bool m_movementStarted = false;
    bool m_closed = false;
    QLineEdit* m_search = nullptr;
    ui::DataGrid* m_list = nullptr;
    QPushButton* m_choose = nullptr;
};

}  // namespace accounts
