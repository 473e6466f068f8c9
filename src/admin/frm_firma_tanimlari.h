#pragma once

#include <QDateTime>
#include <functional>

#include "admin/registry_edit_window.h"
#include "data/company_data.h"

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
class Frm_Firma_Tanimlari : public RegistryEditWindow {
    Q_OBJECT
  public:
    explicit Frm_Firma_Tanimlari(data::RegistryData& registry, QWidget* parent = nullptr);

    // The moment that names a new company database; the wall clock unless replaced.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // The database folder as read when the window was shown.
    QString databaseFolder() const { return m_databaseFolder; }

    // The window's commands, as their buttons run them (and "Kaydet", "Vazgeç", "Kapat").
    void firmaEkle() { addRow(); }
    void firmaDegistir() { changeRow(); }
    // A verified backup of the listed company into the backups folder (data::backupCompany).
    void yedekle();
    // Replaces the listed company's database with a backup the user picks, after confirming;
    // the database in use is backed up first and replaced only when nobody has it open.
    void geriYukle();
    // The backups folder and how many backups of each company are kept.
    void yedekAyarlari();

    // Asks for the backup file to restore (an open-file dialog in the backups folder unless
    // replaced); an empty text when the user gives none.
    using FileChooser = std::function<QString(QWidget* parent, const QString& folder)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // The company this program has open: restoring it moves the open windows onto the
    // restored database.
    void setOpenCompany(data::CompanyData* company) { m_openCompany = company; }

  protected:
    void prepareFirstShow() override;
    bool isReadyToSave() override;
    // Creates a new company's database and puts its name into DATA_YOL.
    void prepareSave(data::RowSet& companies) override;
    // The company is not saved, so its new database belongs to nobody.
    void undoPreparedSave(data::RowSet& companies) override;

  private:
    bool isDatabaseNameTaken(const QString& name);
    // The listed company's code, registry ID and database; false, after telling the user,
    // when there is none.
    bool listedCompany(const QString& nothingText, QString* code, qint64* id, QString* dataYol);
    fb::ConnectParams databaseParams(const QString& dataYol) const;

    std::function<QDateTime()> m_clock;
    data::CompanyData* m_openCompany = nullptr;
    FileChooser m_chooseFile;
    QString m_databaseFolder;
    // The database made for the company being saved; empty when none was.
    QString m_createdDatabase;
};

}  // namespace admin
