#pragma once

#include <QDialog>

class QMenu;
class QPushButton;
class QToolButton;

namespace data {
class CompanyData;
class RowSet;
}  // namespace data

namespace accounts {

class GroupTree;

// What differs between the account and the stock group windows.
struct GroupWindowSetup {
    QString objectName;      // "Frm_Cari_Grup"
    QString caption;         // window title
    QString groups;          // writable group row set, on IBTransaction1
    QString groupList;       // the page's group tree, re-opened after "Kaydet"
    QString memberList;      // the page's list of the focused group's cards
    QString memberCheckSql;  // a row for every card filed in :PR_ID
    QString memberRefusal;   // shown when the group still files cards
    QString childCheckSql;   // a row for every group under :PARENT
};

// Maintains a group tree: groups beside and under the focused one, names typed in place,
// empty groups deleted. Every change waits in IBTransaction1 for "Kaydet" or "Vazgeç".
class GroupTreeWindow : public QDialog {
    Q_OBJECT
  public:
    GroupTreeWindow(data::CompanyData& company, GroupWindowSetup setup, QWidget* parent = nullptr);
    ~GroupTreeWindow() override;

    GroupTree* tree() const { return m_tree; }
    QMenu* commandMenu() const { return m_menu; }

    void addGroup();     // "Grup Ekle"
    void addSubgroup();  // "Alt Grup Ekle"
    void deleteGroup();  // "Grup Sil"
    void save();         // "Kaydet"
    void cancel();       // "Vazgeç"

    void reject() override;  // Esc is "Vazgeç"

  private:
    bool hasRows(const QString& sql, const QVariant& key);
    void closeRowSet();

    data::CompanyData& m_company;
    GroupWindowSetup m_setup;
    data::RowSet& m_groups;
    GroupTree* m_tree = nullptr;
    QMenu* m_menu = nullptr;
    QToolButton* m_commands = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_closed = false;
};

}  // namespace accounts
