#pragma once

#include <QDateTime>
#include <QDialog>
#include <functional>

#include "data/registry_data.h"

class QPushButton;
class QTabWidget;

namespace ui {
class DataGrid;
class PropertyList;
}  // namespace ui

namespace admin {

// The company definitions window ("Firma Bilgisi"): the companies of the registry, their
// details, and new companies with a database of their own copied from the template.
//
// A new company is written to the registry at once, empty, and committed only by "Kaydet",
// which first creates its database file. When the file cannot be created (no template, a
// folder that cannot be written) the company is not saved: the user sees why and the window
// stays in editing, so that a registry row never points at a database that does not exist.
// A database name that is already taken, by a file in the folder or by another company's
// DATA_YOL, gets a suffix ("_2", "_3", ...) rather than sharing or replacing a database.
//
// Escape and closing the window go the way of "Kapat"; while a company is being edited they
// ask whether to save it, and "Evet" saves it exactly as "Kaydet" does.
class Frm_Firma_Tanimlari : public QDialog {
    Q_OBJECT
  public:
    enum Mode { Browsing = 0, Adding = 1, Changing = 2 };

    explicit Frm_Firma_Tanimlari(data::RegistryData& registry, QWidget* parent = nullptr);
    ~Frm_Firma_Tanimlari() override;

    // The moment that names a new company database; the wall clock unless replaced.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    Mode mode() const { return m_mode; }
    // The database folder as read when the window was shown.
    QString databaseFolder() const { return m_databaseFolder; }

    // The window's commands, as their buttons run them.
    void firmaEkle();
    void firmaDegistir();
    // True when the company was saved (or nothing was being edited).
    bool kaydet();
    void vazgec();
    void kapat();

  protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

  private:
    void buildList(QTabWidget* tabs);
    void buildDefinitions(QTabWidget* tabs);
    void openCompanies();
    void closeCompanies();
    void beginEditing(Mode mode);
    void endEditing();
    bool hasEmptyCode();
    // Creates the new company's database and puts its name into DATA_YOL; returns the name.
    QString createDatabase(data::RowSet& companies);
    bool isDatabaseNameTaken(const QString& name);
    void dropCreatedDatabase(const QString& name);
    void refreshLoggedInCompany();

    data::RegistryData& m_registry;
    std::function<QDateTime()> m_clock;
    QString m_databaseFolder;
    Mode m_mode = Browsing;
    bool m_shown = false;

    QTabWidget* m_tabs = nullptr;
    ui::DataGrid* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_change = nullptr;
    ui::PropertyList* m_rows = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_discard = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace admin
