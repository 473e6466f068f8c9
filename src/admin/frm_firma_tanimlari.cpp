/*
 * Implements the company definitions window on top of RegistryEditWindow. shape() supplies the
 * list columns, the definition rows and the command buttons, whose lambdas call back into this
 * window. Saving a new company runs prepareSave, which creates the database file and writes its
 * name into DATA_YOL. m_createdDatabase carries that name to undoPreparedSave, which removes the
 * file when the post or commit fails. Backup and restore act on the company selected in the list,
 * found by listedCompany, and show the data layer's progress steps in a BusyDialog.
 * m_databaseFolder stays empty until prepareFirstShow runs at the first show, and every database
 * path is built from it.
 */
#include "admin/frm_firma_tanimlari.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>

#include "core/dialogs.h"
#include "core/paths.h"
#include "core/settingsfiles.h"
#include "data/backup.h"
#include "data/company_files.h"
#include "data/connection_settings.h"
#include "data/schema.h"
#include "fb/statement.h"
#include "ui/property_list.h"

namespace admin {
namespace {

using ui::PropertyRow;

// The company code column. It is the first row focused when editing begins, the required field
// checked by isReadyToSave, and the code handed to the backup and restore calls.
const QString kCode = QStringLiteral("FIRMA_KODU");
// Holds a database name rather than a full path: databaseFile and databaseParams join it to
// m_databaseFolder. Only prepareSave and a restore write it, so its definition row is read-only.
const QString kDataYol = QStringLiteral("DATA_YOL");

// A text row whose length is that of its registry column, so nothing typed is cut off by the
// database.
PropertyRow text(const char* column, const QString& caption, int length) {
    // Example: text("FAKS", caption, 30) gives a row for the FAKS column that accepts at most 30
    // characters.
    return PropertyRow::text(QString::fromLatin1(column), caption).withMaxLength(length);
}

// Rows are shown in this order. GSM is entered through an input mask and NOTLAR through a memo
// editor, and neither of these sets a maximum length.
QList<PropertyRow> definitionRows() {
    return {
        text("FIRMA_KODU", QStringLiteral("Firma Kodu"), 30),
        text("UNVANI", QStringLiteral("Firma Ünvanı"), 150),
        text("ADRES_1", QStringLiteral("Adresi"), 100),
        text("ADRES_2", QStringLiteral("Adres Devamı"), 100),
        text("TELEFON_1", QStringLiteral("Telefon No"), 30),
        text("FAKS", QStringLiteral("Faks No"), 30),
        PropertyRow::masked(QStringLiteral("GSM"), QStringLiteral("Gsm No"),
                            QStringLiteral("!\\(999\\)000-0000;1;_")),
        text("VERGI_DAIRESI", QStringLiteral("Vergi Dairesi"), 50),
        text("VERGI_NO", QStringLiteral("Vergi No"), 30),
        text("WEB_ADRESI", QStringLiteral("Web Adresi"), 100),
        text("EMAIL_ADRESI", QStringLiteral("E-Mail Adresi"), 100),
        text("OZEL_ALAN_1", QStringLiteral("Banka Adı"), 100),
        text("OZEL_ALAN_2", QStringLiteral("Banka Şube"), 100),
        text("OZEL_ALAN_3", QStringLiteral("Şube Kodu"), 100),
        text("OZEL_ALAN_4", QStringLiteral("Hesap No"), 100),
        PropertyRow::memo(QStringLiteral("NOTLAR"), QStringLiteral("Notlar")),
        PropertyRow::text(kDataYol, QStringLiteral("Veri Tabanı Adı")).withReadOnly(),
    };
}

// Three list columns: code, title and the database name from DATA_YOL.
ui::GridColumns listColumns() {
    return {
        ui::GridColumn::forField(kCode, QStringLiteral("Firma Kodu")),
        ui::GridColumn::forField(QStringLiteral("UNVANI"), QStringLiteral("Firma Ünvanı")),
        ui::GridColumn::forField(kDataYol, QStringLiteral("Veri Tabanı Adı")),
    };
}

// This is called from the constructor's initializer list, before the derived object exists. The
// command lambdas only keep the pointer and run when a button is clicked, by which time the window
// is complete. Because .note is not empty, buildDefinitions places "Kaydet" and "Vazgeç" above the
// rows. loginRowSet names the list that refreshLoginList re-reads after a save.
RegistryWindowShape shape(Frm_Firma_Tanimlari* window) {
    return {
        .objectName = "Frm_Firma_Tanimlari",
        .title = QStringLiteral("Firma Bilgisi"),
        .size = QSize(620, 560),
        .rowSet = &data::RegistryData::Tbl_Firma_Tanim,
        .loginRowSet = &data::RegistryData::Tbl_Firmalar,
        .listName = "firmaListesi",
        .listCaption = QStringLiteral("Firma Listesi"),
        .columns = listColumns(),
        .listCommands = {{QStringLiteral("Firma Ekle"), "firmaEkle",
                          [window] { window->firmaEkle(); }},
                         {QStringLiteral("Firma Değiştir"), "firmaDegistir",
                          [window] { window->firmaDegistir(); }},
                         {QStringLiteral("Yedekle"), "yedekle", [window] { window->yedekle(); }},
                         {QStringLiteral("Geri Yükle"), "geriYukle",
                          [window] { window->geriYukle(); }},
                         {QStringLiteral("Yedek Ayarları"), "yedekAyarlari",
                          [window] { window->yedekAyarlari(); }}},
        .definitionsName = "firmaTanimlari",
        .definitionsCaption = QStringLiteral("Firma Tanımları"),
        .definitions = definitionRows(),
        .firstRow = kCode,
        .unboundRows = {},
        .note = QStringLiteral("Uyarı : Firma Kodunu boş bırakmayınız."),
        .nothingToChange = QStringLiteral("Değiştirilecek firma kaydı bulunamadı !"),
    };
}

// The database file as createCompanyDatabase names it.
QString databaseFile(const QString& folder, const QString& name) {
    // Example: folder "/db" and name "ABC" give "/db/ABC.FDB". A forward slash is used whatever
    // the platform.
    return folder + QStringLiteral("/") + name + QStringLiteral(".FDB");
}

// A busy dialog that shows the current step of a backup or restore; it keeps the window from
// input while gbak runs and the window stays painted.
class BusyDialog {
  public:
    // A 0..0 range shows a busy indicator with no percentage. With no cancel button, the running
    // step cannot be interrupted. A minimum duration of 0 with show() displays the dialog at once
    // rather than after QProgressDialog's default delay.
    BusyDialog(QWidget* parent, const QString& title) : m_dialog(parent) {
        m_dialog.setObjectName(QStringLiteral("yedekIlerleme"));
        m_dialog.setWindowTitle(title);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setRange(0, 0);
        m_dialog.setCancelButton(nullptr);
        m_dialog.setMinimumDuration(0);
        m_dialog.setLabelText(title);
        m_dialog.show();
    }
    // The callback captures this, so it must not be called after the BusyDialog is gone. Both
    // callers create it inside the same try block that uses it.
    data::BackupProgress progress() {
        return [this](const QString& step) { m_dialog.setLabelText(step); };
    }

  private:
    // Held by value, so the dialog closes when the BusyDialog leaves scope, also when an exception
    // leaves the try block. The error or result message therefore appears after it is gone.
    QProgressDialog m_dialog;
};

}  // namespace

// The default clock is the wall clock; setClock replaces it.
Frm_Firma_Tanimlari::Frm_Firma_Tanimlari(data::RegistryData& registry, QWidget* parent)
    : RegistryEditWindow(registry, shape(this), parent),
      m_clock([] { return QDateTime::currentDateTime(); }) {}

// Not the constructor: showEvent calls prepareFirstShow once, at the first show only.
void Frm_Firma_Tanimlari::prepareFirstShow() {
    // Read afresh at each opening: the folder may have been changed since the login.
    m_databaseFolder = core::databaseFolder();
}

bool Frm_Firma_Tanimlari::isReadyToSave() {
    return isFilled(kCode, QStringLiteral("Firma Kodu boş bırakılamaz"));
}

// Cleared first so that a failure in this save never removes a database left over from an earlier
// save. Only Adding creates a file; Changing leaves DATA_YOL as it is.
void Frm_Firma_Tanimlari::prepareSave(data::RowSet& companies) {
    m_createdDatabase.clear();
    if (mode() != Adding) return;
    // The name is derived from the clock, and isDatabaseNameTaken is consulted for each candidate
    // so that the chosen name is free both on disk and in the registry.
    const QString name = data::newCompanyDatabaseName(
        m_clock(), [this](const QString& n) { return isDatabaseNameTaken(n); });
    const QString dbAyar = core::ProgramFolder::settingsFile(core::settingsfiles::kDbAyar);
    data::createCompanyDatabase(
        m_databaseFolder, name,
        data::connectParams(databaseFile(m_databaseFolder, name), dbAyar, m_databaseFolder));
    // Recorded only after createCompanyDatabase returned. If creation throws, this stays empty, so
    // undoPreparedSave has nothing to remove.
    m_createdDatabase = name;
    companies.setValue(kDataYol, name);
}

// Checks the file first, then the registry. The count runs in the registry transaction, so it also
// sees rows posted but not yet committed in this window.
bool Frm_Firma_Tanimlari::isDatabaseNameTaken(const QString& name) {
    if (data::companyDatabaseExists(m_databaseFolder, name)) return true;
    // A company whose file has gone missing still owns its name: a new file under that name
    // would open as the old company's database.
    const fb::Value used = fb::Statement::scalar(
        registry().transaction(),
        QStringLiteral("SELECT COUNT(*) FROM FIRMA_TANIM WHERE DATA_YOL = :DATA_YOL"),
        {{kDataYol, name}});
    return used.toLongLong() > 0;
}

// kaydet calls this when the post or the commit throws. It removes the file made by prepareSave
// and clears DATA_YOL, so the row still being edited no longer names a removed database.
void Frm_Firma_Tanimlari::undoPreparedSave(data::RowSet& companies) {
    if (m_createdDatabase.isEmpty()) return;
    const QString dbAyar = core::ProgramFolder::settingsFile(core::settingsfiles::kDbAyar);
    data::removeDatabase(data::connectParams(databaseFile(m_databaseFolder, m_createdDatabase),
                                             dbAyar, m_databaseFolder));
    m_createdDatabase.clear();
    companies.setValue(kDataYol, fb::Value());
}

// Only in Browsing mode, with an open, non-empty list that has a current row. The out parameters
// are left untouched when false is returned.
bool Frm_Firma_Tanimlari::listedCompany(const QString& nothingText, QString* code, qint64* id,
                                        QString* dataYol) {
    data::RowSet* rows = listedRows();
    if (mode() != Browsing || !rows || rows->isEmpty() || rows->currentRow() < 0) {
        inform(nothingText);
        return false;
    }
    *code = rows->value(kCode).toString();
    *id = rows->value(QStringLiteral("ID")).toLongLong();
    *dataYol = rows->value(kDataYol).toString();
    return true;
}

// Unlike databaseFile, the path comes from core::companyDatabasePath, built from the stored
// DATA_YOL.
fb::ConnectParams Frm_Firma_Tanimlari::databaseParams(const QString& dataYol) const {
    const QString dbAyar = core::ProgramFolder::settingsFile(core::settingsfiles::kDbAyar);
    return data::connectParams(core::companyDatabasePath(m_databaseFolder, dataYol), dbAyar,
                               m_databaseFolder);
}

void Frm_Firma_Tanimlari::yedekle() {
    QString code, dataYol;
    qint64 id = 0;
    if (!listedCompany(QStringLiteral("Yedeklenecek firma kaydı bulunamadı !"), &code, &id,
                       &dataYol))
        return;
    QString file;
    try {
        BusyDialog busy(this, QStringLiteral("Yedek alınıyor"));
        // Returns the backup file's path, which is shown in native separators once the busy dialog
        // has closed.
        file = data::backupCompany(databaseParams(dataYol), code, busy.progress());
    } catch (const fb::DbError& e) {
        showError(e.text());
        return;
    }
    inform(QStringLiteral("Yedek alındı: %1").arg(QDir::toNativeSeparators(file)));
}

void Frm_Firma_Tanimlari::geriYukle() {
    QString code, dataYol;
    qint64 id = 0;
    if (!listedCompany(QStringLiteral("Geri yüklenecek firma kaydı bulunamadı !"), &code, &id,
                       &dataYol))
        return;
    // backupFolder throws when the folder cannot be used; the open dialog then starts in the
    // program folder.
    QString folder;
    try {
        folder = data::backupFolder();
    } catch (const fb::DbError&) {
        folder = core::ProgramFolder::path();  // the user picks the file anywhere all the same
    }
    // A chooser set by setFileChooser takes the place of the file dialog. An empty result, for
    // example a cancelled dialog, ends the restore before anything is asked or changed.
    const QString file = m_chooseFile
                             ? m_chooseFile(this, folder)
                             : QFileDialog::getOpenFileName(
                                   this, QStringLiteral("Geri Yüklenecek Yedek"), folder,
                                   QStringLiteral("Yedek dosyaları (*.fbk);;Tüm dosyalar (*)"));
    if (file.isEmpty()) return;
    const fb::ConnectParams current = databaseParams(dataYol);
    // The open company matters only when it is connected to this company's database. Paths are
    // compared first as text, then through QFileInfo, which matches the same file even when it is
    // spelt differently.
    data::CompanyData* open =
        m_openCompany && m_openCompany->isConnected() &&
                (m_openCompany->databasePath() == current.path ||
                 QFileInfo(m_openCompany->databasePath()) == QFileInfo(current.path))
            ? m_openCompany
            : nullptr;
    // The question warns about unsaved work only when the company is open here. Answering no ends
    // the restore with nothing changed.
    if (!core::Dialogs::current().ask(
            QStringLiteral("Onay"),
            QStringLiteral("\"%1\" firmasının veri tabanı seçilen yedektekiyle değiştirilecek. "
                           "Şimdiki veri tabanının yedeği önce alınacak.%2 Devam edilsin mi?")
                .arg(code,
                     open ? QStringLiteral(" Bu firma şu anda bu programda açık: kaydedilmemiş "
                                           "değişiklikler bırakılacak ve açık pencereler geri "
                                           "yüklenen veri tabanını gösterecek.")
                          : QString()),
            core::Dialogs::Icon::Question))
        return;
    // Set by the let-go callback, so that on failure the open company is reconnected only if it
    // was actually released.
    bool released = false;

    // Path of the backup taken of the database being replaced; it is reported in the final
    // message.
    QString saved;
    try {
        BusyDialog busy(this, QStringLiteral("Geri yükleniyor"));
        // The backup goes into a new database beside the old one, named as a new company's
        // would be; the company is switched to it by its registry row only at the end.
        const QString name = data::newCompanyDatabaseName(
            m_clock(), [this](const QString& n) { return isDatabaseNameTaken(n); });
        // Captured by reference in the switch callback below, which writes the new DATA_YOL
        // through the registry transaction.
        fb::Transaction& tr = registry().transaction();
        const fb::ConnectParams replacement = data::connectParams(
            databaseFile(m_databaseFolder, name),
            core::ProgramFolder::settingsFile(core::settingsfiles::kDbAyar), m_databaseFolder);
        // replaceDatabase receives the backup file, the current and new connection parameters, the
        // company code and callbacks. The callbacks switch the registry row, report progress and,
        // only for an open company, release its connection.
        saved = data::replaceDatabase(
            file, current, replacement, code,
            [&] {
                fb::Statement::run(
                    tr, QStringLiteral("UPDATE FIRMA_TANIM SET DATA_YOL = :YOL WHERE ID = :ID"),
                    {{QStringLiteral("YOL"), name}, {QStringLiteral("ID"), id}});
                // commitRetaining keeps the transaction open for the window's row sets. It commits
                // every change pending in the registry transaction, not only this update.
                tr.commitRetaining();
            },
            busy.progress(),
            open ? std::function<void()>([&] {
                open->letGo();
                released = true;
            })
                 : std::function<void()>());
        // Moves the open windows onto the restored database. This is reached only when
        // replaceDatabase returned normally.
        if (open) open->moveTo(replacement);
    } catch (const fb::DbError& e) {
        showError(e.text());
        // The reconnect is needed only when the company was let go and is still disconnected. A
        // second failure is reported as well, but it ends the restore the same way.
        if (released && !open->isConnected()) {
            // The company stayed as it was: the windows go back to it.
            try {
                open->moveTo(current);
            } catch (const fb::DbError& again) {
                showError(again.text());
            }
        }
        return;
    }
    // The restore has already succeeded here. A failure to re-read the list is shown, and the
    // success message follows anyway.
    try {
        if (data::RowSet* rows = listedRows()) {
            rows->refresh();
            // After the refresh, the cursor is put back on the restored company by its registry
            // ID.
            rows->locate(QStringLiteral("ID"), id);
        }
    } catch (const fb::DbError& e) {
        showError(e.text());
    }
    inform(QStringLiteral("Geri yüklendi: \"%1\" firmasının veri tabanı yedektekiyle "
                          "değiştirildi.\nÖnceki veri tabanının yedeği: %2")
               .arg(code, QDir::toNativeSeparators(saved)));
}

// A modal dialog on the stack; exec() blocks, so the lambdas below may capture it and its child
// widgets by reference.
void Frm_Firma_Tanimlari::yedekAyarlari() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("Frm_Yedek_Ayarlari"));
    dialog.setWindowTitle(QStringLiteral("Yedek Ayarları"));
    auto* folder = new QLineEdit(&dialog);
    folder->setObjectName(QStringLiteral("yedekKlasoru"));
    try {
        folder->setText(QDir::toNativeSeparators(data::backupFolder()));
    } catch (const fb::DbError&) {
        // An unusable folder is shown empty: the default is taken until another is chosen.
    }
    auto* browse = new QPushButton(QStringLiteral("Gözat..."), &dialog);
    browse->setObjectName(QStringLiteral("gozat"));
    connect(browse, &QPushButton::clicked, &dialog, [&dialog, folder] {
        const QString chosen = QFileDialog::getExistingDirectory(
            &dialog, QStringLiteral("Yedek Klasörü"), folder->text());
        if (!chosen.isEmpty()) folder->setText(QDir::toNativeSeparators(chosen));
    });
    auto* kept = new QSpinBox(&dialog);
    kept->setObjectName(QStringLiteral("yedekSayisi"));
    // Between 1 and 999 backups are kept for each company.
    kept->setRange(1, 999);
    kept->setValue(data::keptBackupCount());
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder, 1);
    folderRow->addWidget(browse);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("Yedek Klasörü"), folderRow);
    form->addRow(QStringLiteral("Saklanacak Yedek Sayısı"), kept);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("dugmeler"));
    form->addRow(buttons);
    // accept() is called only when both calls succeed. On an error, the dialog stays open so
    // another folder can be chosen. The folder text is trimmed and converted back from native
    // separators before it is stored.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        try {
            data::setBackupSettings(QDir::fromNativeSeparators(folder->text().trimmed()),
                                    kept->value());
            data::backupFolder();  // made now, so that a folder that cannot be is told at once
        } catch (const fb::DbError& e) {
            showError(e.text());
            return;
        }
        dialog.accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.exec();
}

}  // namespace admin
