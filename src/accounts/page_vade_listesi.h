#pragma once

#include <QWidget>
#include <functional>

class QMenu;

namespace data {
class CompanyData;
}
namespace ui {
class DataGrid;
}

namespace accounts {

// The due-date list of the home page, "VADESİ GELEN İŞLEMLER": account movements due today or,
// on request, all of them ordered by due date. The main window puts it on page 0 beside its
// navigation tree. "Cari İşleme Git" prepares the statement row sets and calls the statement
// hook, which opens the statement window unless replaced.
class Page_Vade_Listesi : public QWidget {
    Q_OBJECT
  public:
    enum class Content { DueToday, All };

    explicit Page_Vade_Listesi(data::CompanyData& company, QWidget* parent = nullptr);

    std::function<void()>& statementHook() { return m_statement; }

    void enter();
    void leave();

    void vadesiBuGun();
    void tumunuGoster();
    void cariIslemeGit();
    void kayitAra();
    // Prints every row of the current content (today's or all) through "Vade_Listesi.fr3".
    void yazdir();

    Content content() const { return m_content; }
    ui::DataGrid* grid() const { return m_grid; }

  private:
    void load(Content content);

    data::CompanyData& m_company;
    std::function<void()> m_statement;
    Content m_content = Content::DueToday;
    ui::DataGrid* m_grid = nullptr;
    QMenu* m_menu = nullptr;
};

}  // namespace accounts
