#include "admin/frm_firma_tanimlari.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/dialogs.h"
#include "core/paths.h"
#include "core/settingsfiles.h"
#include "data/company_files.h"
#include "data/connection_settings.h"
#include "fb/statement.h"
#include "ui/data_grid.h"
#include "ui/property_list.h"

namespace admin {
namespace {

using core::Dialogs;
using ui::PropertyRow;

const QString kId = QStringLiteral("ID");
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

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Enter belongs to the rows and the list, never to a default button.
    b->setAutoDefault(false);
    return b;
}

void showDbError(const fb::DbError& e) {
    Dialogs::current().message(QStringLiteral("Hata"), e.text(), Dialogs::Icon::Error);
}

// The database file as createCompanyDatabase names it.
QString databaseFile(const QString& folder, const QString& name) {
    return folder + QStringLiteral("/") + name + QStringLiteral(".FDB");
}

}  // namespace

Frm_Firma_Tanimlari::Frm_Firma_Tanimlari(data::RegistryData& registry, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_registry(registry),
      m_clock([] { return QDateTime::currentDateTime(); }) {
    setObjectName(QStringLiteral("Frm_Firma_Tanimlari"));
    setWindowTitle(QStringLiteral("Firma Bilgisi"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("sayfalar"));
    m_tabs->setAccessibleName(QStringLiteral("Firma Bilgisi"));
    buildList(m_tabs);
    buildDefinitions(m_tabs);

    m_close = button(QStringLiteral("Kapat"), "kapat", this);
    connect(m_close, &QPushButton::clicked, this, &Frm_Firma_Tanimlari::kapat);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(bottom);
    setFixedSize(620, 560);

    openCompanies();
    endEditing();
}

Frm_Firma_Tanimlari::~Frm_Firma_Tanimlari() {
    try {
        // Destroyed in the middle of an edit (never through "Kapat"): a company started here
        // must not be committed later by whatever saves the registry next.
        if (m_mode != Browsing) {
            m_registry.Tbl_Firma_Tanim().cancel();
            m_registry.transaction().rollbackRetaining();
        }
        closeCompanies();
    } catch (...) {
        // Nobody is left to tell.
    }
}

void Frm_Firma_Tanimlari::buildList(QTabWidget* tabs) {
    auto* page = new QWidget(tabs);
    page->setObjectName(QStringLiteral("firmaListesiSayfasi"));
    m_list = new ui::DataGrid(page);
    m_list->setObjectName(QStringLiteral("firmaListesi"));
    m_list->setAccessibleName(QStringLiteral("Firma Listesi"));
    m_list->setColumns(listColumns());
    m_list->setFilterRowVisible(false);
    m_list->setGroupBoxVisible(false);
    connect(m_list, &ui::DataGrid::rowActivated, this, [this] { firmaDegistir(); });

    m_add = button(QStringLiteral("Firma Ekle"), "firmaEkle", page);
    m_change = button(QStringLiteral("Firma Değiştir"), "firmaDegistir", page);
    connect(m_add, &QPushButton::clicked, this, &Frm_Firma_Tanimlari::firmaEkle);
    connect(m_change, &QPushButton::clicked, this, &Frm_Firma_Tanimlari::firmaDegistir);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_change);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    tabs->addTab(page, QStringLiteral("Firma Listesi"));
}

void Frm_Firma_Tanimlari::buildDefinitions(QTabWidget* tabs) {
    auto* page = new QWidget(tabs);
    page->setObjectName(QStringLiteral("firmaTanimlariSayfasi"));
    auto* note = new QLabel(QStringLiteral("Uyarı : Firma Kodunu boş bırakmayınız."), page);
    note->setObjectName(QStringLiteral("uyari"));
    m_save = button(QStringLiteral("Kaydet"), "kaydet", page);
    m_save->setShortcut(Qt::Key_F2);
    m_discard = button(QStringLiteral("Vazgeç"), "vazgec", page);
    m_discard->setShortcut(Qt::Key_F3);
    connect(m_save, &QPushButton::clicked, this, [this] { kaydet(); });
    connect(m_discard, &QPushButton::clicked, this, &Frm_Firma_Tanimlari::vazgec);

    m_rows = new ui::PropertyList(definitionRows(), page);
    m_rows->setObjectName(QStringLiteral("firmaTanimlari"));
    m_rows->setAccessibleName(QStringLiteral("Firma Tanımları"));

    auto* top = new QHBoxLayout;
    top->addWidget(note);
    top->addStretch();
    top->addWidget(m_save);
    top->addWidget(m_discard);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(m_rows);
    tabs->addTab(page, QStringLiteral("Firma Tanımları"));
}

void Frm_Firma_Tanimlari::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    // Read afresh at each opening: the folder may have been changed since the login.
    m_databaseFolder = core::databaseFolder();
    m_list->setFocus();
}

void Frm_Firma_Tanimlari::openCompanies() {
    try {
        data::RowSet& companies = m_registry.Tbl_Firma_Tanim();
        if (companies.isOpen())
            companies.refresh();
        else
            companies.open();
        m_list->setRowSet(&companies);
        m_rows->bind(companies);
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
}

void Frm_Firma_Tanimlari::closeCompanies() {
    data::RowSet* companies = m_list->rowSet();
    m_rows->unbind();
    m_list->setRowSet(nullptr);
    if (companies) companies->close();
}

void Frm_Firma_Tanimlari::beginEditing(Mode mode) {
    m_mode = mode;
    m_tabs->setCurrentIndex(1);
    // The list stays out of reach while editing: moving its row would save the company being
    // edited unchecked and show another one in the rows.
    m_tabs->setTabEnabled(0, false);
    m_rows->setEnabled(true);
    m_save->setEnabled(true);
    m_discard->setEnabled(true);
    m_close->setEnabled(false);
    m_rows->focusRow(kCode);
}

void Frm_Firma_Tanimlari::endEditing() {
    m_mode = Browsing;
    m_rows->setEnabled(false);
    m_save->setEnabled(false);
    m_discard->setEnabled(false);
    m_close->setEnabled(true);
    m_tabs->setTabEnabled(0, true);
    m_tabs->setCurrentIndex(0);
    m_list->setFocus();
}

void Frm_Firma_Tanimlari::firmaEkle() {
    if (m_mode != Browsing) return;
    try {
        data::RowSet& companies = m_registry.Tbl_Firma_Tanim();
        companies.append();
        try {
            companies.post();
        } catch (const fb::DbError&) {
            companies.cancel();
            throw;
        }
    } catch (const fb::DbError& e) {
        showDbError(e);
        return;
    }
    beginEditing(Adding);
}

void Frm_Firma_Tanimlari::firmaDegistir() {
    if (m_mode != Browsing) return;
    const data::RowSet* companies = m_list->rowSet();
    if (!companies || !companies->isOpen() || companies->currentRow() < 0) {
        Dialogs::current().message(QStringLiteral("Bilgi"),
                                   QStringLiteral("Değiştirilecek firma kaydı bulunamadı !"),
                                   Dialogs::Icon::Information);
        return;
    }
    beginEditing(Changing);
}

bool Frm_Firma_Tanimlari::hasEmptyCode() {
    const data::RowSet* companies = m_list->rowSet();
    // A code of blanks cannot be told from none in the list or at the login.
    return !companies || companies->value(kCode).toString().trimmed().isEmpty();
}

bool Frm_Firma_Tanimlari::kaydet() {
    if (m_mode == Browsing) return true;
    m_rows->commitCurrent();
    if (hasEmptyCode()) {
        Dialogs::current().message(QStringLiteral("Uyarı"),
                                   QStringLiteral("Firma Kodu boş bırakılamaz"),
                                   Dialogs::Icon::Warning);
        m_rows->focusRow(kCode);
        return false;
    }
    try {
        data::RowSet& companies = m_registry.Tbl_Firma_Tanim();
        QString created;
        if (m_mode == Adding) created = createDatabase(companies);
        try {
            companies.post();
            m_registry.transaction().commitRetaining();
        } catch (const fb::DbError&) {
            // The company is not saved, so its new database belongs to nobody.
            if (!created.isEmpty()) {
                dropCreatedDatabase(created);
                companies.setValue(kDataYol, fb::Value());
            }
            throw;
        }
    } catch (const fb::DbError& e) {
        showDbError(e);
        return false;
    }
    try {
        m_registry.Tbl_Firma_Tanim().refresh();
        refreshLoggedInCompany();
    } catch (const fb::DbError& e) {
        showDbError(e);  // saved all the same; the lists show it after the next reading
    }
    endEditing();
    return true;
}

QString Frm_Firma_Tanimlari::createDatabase(data::RowSet& companies) {
    const QString name = data::newCompanyDatabaseName(
        m_clock(), [this](const QString& n) { return isDatabaseNameTaken(n); });
    const QString dbAyar = core::ProgramFolder::settingsFile(core::settingsfiles::kDbAyar);
    data::createCompanyDatabase(
        m_databaseFolder, name,
        data::connectParams(databaseFile(m_databaseFolder, name), dbAyar, m_databaseFolder));
    companies.setValue(kDataYol, name);
    return name;
}

bool Frm_Firma_Tanimlari::isDatabaseNameTaken(const QString& name) {
    if (data::companyDatabaseExists(m_databaseFolder, name)) return true;
    // A company whose file has gone missing still owns its name: a new file under that name
    // would open as the old company's database.
    const fb::Value used = fb::Statement::scalar(
        m_registry.transaction(),
        QStringLiteral("SELECT COUNT(*) FROM FIRMA_TANIM WHERE DATA_YOL = :DATA_YOL"),
        {{kDataYol, name}});
    return used.toLongLong() > 0;
}

void Frm_Firma_Tanimlari::dropCreatedDatabase(const QString& name) {
    // A database made on a server is left there; it is empty and no company refers to it.
    if (core::isServerPath(m_databaseFolder)) return;
    QFile::remove(databaseFile(m_databaseFolder, name));
}

void Frm_Firma_Tanimlari::refreshLoggedInCompany() {
    if (!m_registry.isLoggedIn()) return;
    data::RowSet& login = m_registry.Tbl_Firmalar();
    if (!login.isOpen() || login.currentRow() < 0) return;
    // The login's list is read-only and keeps no key to hold its place by: find the
    // logged-in company again by its ID. A company gone from the registry leaves the list as
    // it stands rather than moving the login onto another company.
    const fb::Value id = login.value(kId);
    data::RowSet& all = m_registry.Tbl_Firma_Tanim();
    bool present = false;
    for (int row = 0; row < all.rowCount() && !present; ++row) present = all.value(row, kId) == id;
    if (!present) return;
    login.refresh();
    login.locate(kId, id);
}

void Frm_Firma_Tanimlari::vazgec() {
    if (m_mode == Browsing) return;
    try {
        data::RowSet& companies = m_registry.Tbl_Firma_Tanim();
        companies.cancel();
        m_registry.transaction().rollbackRetaining();
        companies.refresh();
    } catch (const fb::DbError& e) {
        showDbError(e);
    }
    endEditing();
}

void Frm_Firma_Tanimlari::kapat() {
    if (m_mode != Browsing) {
        const bool save = Dialogs::current().ask(
            QStringLiteral("Onay"),
            QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"),
            Dialogs::Icon::Information);
        if (save) {
            if (!kaydet()) return;
        } else {
            vazgec();
        }
    }
    closeCompanies();
    accept();
}

void Frm_Firma_Tanimlari::reject() {
    kapat();
}

}  // namespace admin
