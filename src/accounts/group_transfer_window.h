#pragma once

#include <QDialog>

class QPushButton;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data
namespace ui {
class DataGrid;
}

namespace accounts {

class GroupTree;

// What differs between the account and the stock transfer windows.
struct GroupTransferSetup {
    QString objectName;    // "Frm_Cari_Grup_Aktar"
    QString caption;       // window title
    QString title;         // title band
    QString sourceGroups;  // read-only group trees, on IBTransaction1
    QString targetGroups;
    QString sourceMembers;  // writable card lists linked to the trees
    QString targetMembers;
    QString groupColumn;    // the card's group column ("CARI_GRUP_ID")
    QString titleColumn;    // the card column shown ("UNVANI")
    QString titleCaption;   // "Cari Ünvanı"
    QString sourceCaption;  // "Kaynak Cari Grup"
    QString targetCaption;  // "Hedef Cari Grup (Aktarılacak)"
    QString hint;           // the two lines at the bottom
    QString pageList;       // the page's card list, re-read on closing
};

// Moves cards from a source group to a target group, one or all at a time; each move is
// committed at once.
class GroupTransferWindow : public QDialog {
    Q_OBJECT
  public:
    GroupTransferWindow(data::CompanyData& company, GroupTransferSetup setup,
                        QWidget* parent = nullptr);
    ~GroupTransferWindow() override;

    GroupTree* sourceTree() const { return m_sourceTree; }
    GroupTree* targetTree() const { return m_targetTree; }
    ui::DataGrid* sourceList() const { return m_sourceList; }
    ui::DataGrid* targetList() const { return m_targetList; }

    void moveOne();  // "Tekli Aktar >>"
    void moveAll();  // "Tümünü Aktar >>"

  protected:
    void done(int result) override;

  private:
    bool mayMove();
    void moveCurrent(const QVariant& target);
    void finish();
    ui::DataGrid* makeList(const QString& name, data::RowSet& rows);

    data::CompanyData& m_company;
    GroupTransferSetup m_setup;
    data::RowSet& m_sourceGroups;
    data::RowSet& m_targetGroups;
    data::RowSet& m_sourceMembers;
    data::RowSet& m_targetMembers;
    GroupTree* m_sourceTree = nullptr;
    GroupTree* m_targetTree = nullptr;
    ui::DataGrid* m_sourceList = nullptr;
    ui::DataGrid* m_targetList = nullptr;
    bool m_closed = false;
};

}  // namespace accounts
