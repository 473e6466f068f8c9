#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <map>

#include "app/page.h"
#include "data/company_data.h"
#include "data/registry_data.h"

class QStackedWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace app {

// The main window: toolbar, eight pages of which one is visible, and the navigation tree on
// the home page.
class FRMANAFORM : public QMainWindow {
    Q_OBJECT
  public:
    static constexpr int kPageCount = 8;

    FRMANAFORM(data::RegistryData& registry, data::CompanyData& company, QWidget* parent = nullptr);
    ~FRMANAFORM() override;

    // Replaces the placeholder of page n (0 to 7) by the subject's own page.
    void setPage(int n, Page* page);
    Page* page(int n) const { return m_pages[size_t(n)]; }
    // Puts the subject of the home page (the due-date list) beside the navigation tree; its
    // enter and leave run with the home page's.
    template <class Content>
    void setHomeContent(Content* content) {
        placeHomeContent(content, [content] { content->enter(); }, [content] { content->leave(); });
    }
    int currentPage() const;
    void showPage(int n);

    // Runs the navigation tree's action with this number; numbers without an action do
    // nothing.
    void runAction(int action);
    // The window that an administrator action opens (2 "Firma Bilgisi", 3 "Kullanıcılar",
    // 10 "Tanımlar"), installed by the program; the administrator check runs first.
    void setAdminWindow(int action, std::function<void(QWidget* parent)> open);
    // What F5 on the stock page runs.
    void setBarcodeAction(std::function<void()> action) { m_barcode = std::move(action); }

    void exitAction();
    void homeAction();
    QTreeWidget* tree() const { return m_tree; }
    QToolBar* toolBar() const { return m_toolBar; }

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

  private:
    void placeHomeContent(QWidget* content, std::function<void()> enter, std::function<void()> leave);
    void buildToolBar();
    QWidget* buildHome();
    void buildTree();
    void placeOverWorkArea();
    void fitFrameToWorkArea();
    void switchCapsLockOn();
    void showProgramFolder();

    data::RegistryData& m_registry;
    data::CompanyData& m_company;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_homeRight = nullptr;
    std::array<Page*, kPageCount> m_pages{};
    QToolBar* m_toolBar = nullptr;
    QTreeWidget* m_tree = nullptr;
    QTreeWidgetItem* m_cariHesaplarNode = nullptr;
    std::map<int, std::function<void(QWidget*)>> m_adminWindows;
    std::function<void()> m_barcode;
    bool m_shownOnce = false;
    bool m_pageEntered = false;  // the current page's last entry reached its end
    QRect m_workArea;
    QPoint m_fixedPosition;
    bool m_positionFixed = false;
};

inline const QString kExitQuestion = QStringLiteral("Programdan çıkmak istiyor musunuz ?");

}  // namespace app
