#include "admin/frm_firma_tanimlari.h"

#include "core/paths.h"
#include "core/settingsfiles.h"
#include "data/company_files.h"
#include "data/connection_settings.h"
#include "data/schema.h"
#include "fb/statement.h"
#include "ui/property_list.h"

namespace admin {
namespace {

using ui::PropertyRow;

const QString kCode = QStringLiteral("FIRMA_KODU");
const QString kDataYol = QStringLiteral("DATA_YOL");

// A text row whose length is that of its registry column, so nothing typed is cut off by the
// database.
PropertyRow text(const char* column, const QString& caption, int length) {
    return PropertyRow::text(QString::fromLatin1(column), caption).withMaxLength(length);
}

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

ui::GridColumns listColumns() {
    return {
        ui::GridColumn::forField(kCode, QStringLiteral("Firma Kodu")),
        ui::GridColumn::forField(QStringLiteral("UNVANI"), QStringLiteral("Firma Ünvanı")),
        ui::GridColumn::forField(kDataYol, QStringLiteral("Veri Tabanı Adı")),
    };
}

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
                          [window] { window->firmaDegistir(); }}},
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
    return folder + QStringLiteral("/") + name + QStringLiteral(".FDB");
}

}  // namespace

Frm_Firma_Tanimlari::Frm_Firma_Tanimlari(data::RegistryData& registry, QWidget* parent)
    : RegistryEditWindow(registry, shape(this), parent),
      m_clock([] { return QDateTime::currentDateTime(); }) {}

void Frm_Firma_Tanimlari::prepareFirstShow() {
    // Read afresh at each opening: the folder may have been changed since the login.
    m_databaseFolder = core::databaseFolder();
}

bool Frm_Firma_Tanimlari::isReadyToSave() {
    return isFilled(kCode, QStringLiteral("Firma Kodu boş bırakılamaz"));
}

void Frm_Firma_Tanimlari::prepareSave(data::RowSet& companies) {
    m_createdDatabase.clear();
    if (mode() != Adding) return;
    const QString name = data::newCompanyDatabaseName(
        m_clock(), [this](const QString& n) { return isDatabaseNameTaken(n); });
    const QString dbAyar = core::ProgramFolder::settingsFile(core::settingsfiles::kDbAyar);
    data::createCompanyDatabase(
        m_databaseFolder, name,
        data::connectParams(databaseFile(m_databaseFolder, name), dbAyar, m_databaseFolder));
    m_createdDatabase = name;
    companies.setValue(kDataYol, name);
}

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

void Frm_Firma_Tanimlari::undoPreparedSave(data::RowSet& companies) {
    if (m_createdDatabase.isEmpty()) return;
    const QString dbAyar = core::ProgramFolder::settingsFile(core::settingsfiles::kDbAyar);
    data::removeDatabase(
        data::connectParams(databaseFile(m_databaseFolder, m_createdDatabase), dbAyar, m_databaseFolder));
    m_createdDatabase.clear();
    companies.setValue(kDataYol, fb::Value());
}

}  // namespace admin
