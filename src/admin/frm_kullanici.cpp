#include "admin/frm_kullanici.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/dialogs.h"
#include "data/password.h"
#include "ui/data_grid.h"
#include "ui/property_list.h"
#include "ui/property_list_editors.h"

namespace admin {
namespace {

using core::Dialogs;
using ui::PropertyRow;

const QString kId = QStringLiteral("ID");
const QString kName = QStringLiteral("KULLANICI_ADI");
const QString kStoredPassword = QStringLiteral("SIFRE");
const QString kAdministrator = QStringLiteral("YONETICI");
// The password row is bound to no column, so the stored hash never reaches it.
const QString kTypedPassword = QStringLiteral("YENI_SIFRE");

QList<PropertyRow> definitionRows() {
    return {
        PropertyRow::text(kName, QStringLiteral("Kullanıcı Adı")).withMaxLength(50),
        PropertyRow::text(kTypedPassword, QStringLiteral("Şifre")),
        PropertyRow::check(kAdministrator, QStringLiteral("Yönetici"), QStringLiteral("True"),
                           QStringLiteral("False")),
    };
}

ui::GridColumns listColumns() {
    // The password column reads no column at all: every user shows the same mask.
    ui::GridColumn mask;
    mask.name = QStringLiteral("SIFRE_MASKESI");
    mask.caption = QStringLiteral("Şifre");
    mask.emptyAs(QStringLiteral("********")).notFilterable().notSortable();
    return {ui::GridColumn::forField(kName, QStringLiteral("Kullanıcı Adı")), mask};
}

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Enter belongs to the rows and the list, never to a default button.
    b->setAutoDefault(false);
    return b;
}

void showError(const QString& text) {
    Dialogs::current().message(QStringLiteral("Hata"), text, Dialogs::Icon::Error);
}

void warn(const QString& text) {
    Dialogs::current().message(QStringLiteral("Uyarı"), text, Dialogs::Icon::Warning);
}

}  // namespace

Frm_Kullanici::Frm_Kullanici(data::RegistryData& registry, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_registry(registry) {
    setObjectName(QStringLiteral("Frm_Kullanici"));
    setWindowTitle(QStringLiteral("Kullanıcı Bilgisi"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("sayfalar"));
    m_tabs->setAccessibleName(QStringLiteral("Kullanıcı Bilgisi"));
    buildList(m_tabs);
    buildDefinitions(m_tabs);

    m_close = button(QStringLiteral("Kapat"), "kapat", this);
    connect(m_close, &QPushButton::clicked, this, &Frm_Kullanici::kapat);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(bottom);
    setFixedSize(460, 400);

    openUsers();
    endEditing();
}

Frm_Kullanici::~Frm_Kullanici() {
    try {
        // Destroyed in the middle of an edit (never through "Kapat"): a user started here
        // must not be committed later by whatever saves the registry next.
        if (m_mode != Browsing) {
            m_registry.Tbl_Kullanici().cancel();
            m_registry.transaction().rollbackRetaining();
        }
        closeUsers();
    } catch (...) {
        // Nobody is left to tell.
    }
}

void Frm_Kullanici::buildList(QTabWidget* tabs) {
    auto* page = new QWidget(tabs);
    page->setObjectName(QStringLiteral("kullaniciListesiSayfasi"));
    m_list = new ui::DataGrid(page);
    m_list->setObjectName(QStringLiteral("kullaniciListesi"));
    m_list->setAccessibleName(QStringLiteral("Kullanıcı Listesi"));
    m_list->setColumns(listColumns());
    m_list->setFilterRowVisible(false);
    m_list->setGroupBoxVisible(false);
    connect(m_list, &ui::DataGrid::rowActivated, this, [this] { kullaniciDegistir(); });

    auto* add = button(QStringLiteral("Kullanıcı Ekle"), "kullaniciEkle", page);
    auto* change = button(QStringLiteral("Kullanıcı Değiştir"), "kullaniciDegistir", page);
    auto* remove = button(QStringLiteral("Kullanıcı Sil"), "kullaniciSil", page);
    connect(add, &QPushButton::clicked, this, &Frm_Kullanici::kullaniciEkle);
    connect(change, &QPushButton::clicked, this, &Frm_Kullanici::kullaniciDegistir);
    connect(remove, &QPushButton::clicked, this, &Frm_Kullanici::kullaniciSil);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(change);
    buttons->addWidget(remove);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    tabs->addTab(page, QStringLiteral("Kullanıcı Listesi"));
}

void Frm_Kullanici::buildDefinitions(QTabWidget* tabs) {
    auto* page = new QWidget(tabs);
    page->setObjectName(QStringLiteral("kullaniciTanimlariSayfasi"));
    m_rows = new ui::PropertyList(definitionRows(), page);
    m_rows->setObjectName(QStringLiteral("kullaniciTanimlari"));
    m_rows->setAccessibleName(QStringLiteral("Kullanıcı Tanımları"));
    m_rows->editorAs<ui::TextEdit>(kTypedPassword)->setEchoMode(QLineEdit::Password);

    m_save = button(QStringLiteral("Kaydet"), "kaydet", page);
    m_save->setShortcut(Qt::Key_F2);
    m_discard = button(QStringLiteral("Vazgeç"), "vazgec", page);
    m_discard->setShortcut(Qt::Key_F3);
    connect(m_save, &QPushButton::clicked, this, [this] { kaydet(); });
    connect(m_discard, &QPushButton::clicked, this, &Frm_Kullanici::vazgec);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_discard);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_rows);
    layout->addLayout(buttons);
    tabs->addTab(page, QStringLiteral("Kullanıcı Tanımları"));
}

void Frm_Kullanici::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    m_list->setFocus();
}

void Frm_Kullanici::openUsers() {
    try {
        data::RowSet& all = m_registry.Tbl_Kullanici();
        if (all.isOpen())
            all.refresh();
        else
            all.open();
        m_list->setRowSet(&all);
        m_rows->bind(all);
    } catch (const fb::DbError& e) {
        showError(e.text());
    }
}

void Frm_Kullanici::closeUsers() {
    data::RowSet* all = users();
    m_rows->unbind();
    m_list->setRowSet(nullptr);
    if (all) all->close();
}

data::RowSet* Frm_Kullanici::users() const {
    data::RowSet* all = m_list->rowSet();
    return all && all->isOpen() ? all : nullptr;
}

bool Frm_Kullanici::hasUsers() const {
    const data::RowSet* all = users();
    return all && !all->isEmpty();
}

void Frm_Kullanici::beginEditing(Mode mode) {
    m_mode = mode;
    m_rows->setValue(kTypedPassword, QVariant());
    m_tabs->setCurrentIndex(1);
    // The list stays out of reach while editing: moving its row would save the user being
    // edited unchecked and show another one in the rows.
    m_tabs->setTabEnabled(0, false);
    m_rows->setEnabled(true);
    m_save->setEnabled(true);
    m_discard->setEnabled(true);
    m_close->setEnabled(false);
    m_rows->focusRow(kName);
}

void Frm_Kullanici::endEditing() {
    m_mode = Browsing;
    m_rows->setValue(kTypedPassword, QVariant());
    m_rows->setEnabled(false);
    m_save->setEnabled(false);
    m_discard->setEnabled(false);
    m_close->setEnabled(true);
    m_tabs->setTabEnabled(0, true);
    m_tabs->setCurrentIndex(0);
    m_list->setFocus();
}

void Frm_Kullanici::kullaniciEkle() {
    if (m_mode != Browsing) return;
    try {
        data::RowSet& all = m_registry.Tbl_Kullanici();
        all.append();
        try {
            all.setValue(kAdministrator, QStringLiteral("False"));
            all.post();
        } catch (const fb::DbError&) {
            all.cancel();
            throw;
        }
    } catch (const fb::DbError& e) {
        showError(e.text());
        return;
    }
    beginEditing(Adding);
}

void Frm_Kullanici::kullaniciDegistir() {
    if (m_mode != Browsing) return;
    if (!hasUsers()) {
        Dialogs::current().message(QStringLiteral("Bilgi"),
                                   QStringLiteral("Değiştirilecek kullanici kaydı bulunamadı !"),
                                   Dialogs::Icon::Information);
        return;
    }
    beginEditing(Changing);
}

void Frm_Kullanici::kullaniciSil() {
    if (m_mode != Browsing) return;
    if (!hasUsers()) {
        Dialogs::current().message(QStringLiteral("Bilgi"),
                                   QStringLiteral("Silinecek kullanıcı kaydı bulunamadı !"),
                                   Dialogs::Icon::Information);
        return;
    }
    if (!Dialogs::current().ask(QStringLiteral("Bilgi"),
                                QStringLiteral("Kullanıcı kaydını silmek istiyor musunuz ?"),
                                Dialogs::Icon::Warning))
        return;
    try {
        users()->remove();
    } catch (const fb::DbError& e) {
        showError(e.text());
    }
}

bool Frm_Kullanici::isReadyToSave() {
    const data::RowSet* all = users();
    if (!all) return false;
    // A name of blanks cannot be told from none in the list.
    if (all->value(kName).toString().trimmed().isEmpty()) {
        warn(QStringLiteral("Kullanıcı Adı boş bırakılamaz"));
        m_rows->focusRow(kName);
        return false;
    }
    if (m_rows->value(kTypedPassword).toString().isEmpty() &&
        all->value(kStoredPassword).toString().isEmpty()) {
        warn(QStringLiteral("Şifre boş bırakılamaz"));
        m_rows->focusRow(kTypedPassword);
        return false;
    }
    return true;
}

bool Frm_Kullanici::kaydet() {
    if (m_mode == Browsing) return true;
    m_rows->commitCurrent();
    if (!isReadyToSave()) return false;
    try {
        data::RowSet& all = m_registry.Tbl_Kullanici();
        const QString typed = m_rows->value(kTypedPassword).toString();
        if (!typed.isEmpty()) all.setValue(kStoredPassword, data::hashPassword(typed));
        all.post();
        m_registry.transaction().commitRetaining();
    } catch (const fb::DbError& e) {
        showError(e.text());
        return false;
    } catch (const std::runtime_error& e) {
        // Hashing failed (out of memory): nothing was written.
        showError(QString::fromLocal8Bit(e.what()));
        return false;
    }
    try {
        m_registry.Tbl_Kullanici().refresh();
        refreshLoggedInUser();
    } catch (const fb::DbError& e) {
        showError(e.text());  // saved all the same; the lists show it after the next reading
    }
    endEditing();
    return true;
}

void Frm_Kullanici::refreshLoggedInUser() {
    if (!m_registry.isLoggedIn()) return;
    data::RowSet& login = m_registry.Tbl_Kullanicilar();
    if (!login.isOpen() || login.currentRow() < 0) return;
    // The login's list is read-only and keeps no key to hold its place by: find the
    // logged-in user again by its ID. A deleted user is not replaced by another one: the list
    // stays as it stands, and the administrator check, which reads the user's row afresh by
    // its ID, finds no rights any more.
    const fb::Value id = login.value(kId);
    const data::RowSet& all = m_registry.Tbl_Kullanici();
    bool present = false;
    for (int row = 0; row < all.rowCount() && !present; ++row) present = all.value(row, kId) == id;
    if (!present) return;
    login.refresh();
    login.locate(kId, id);
}

void Frm_Kullanici::vazgec() {
    if (m_mode == Browsing) return;
    try {
        data::RowSet& all = m_registry.Tbl_Kullanici();
        all.cancel();
        m_registry.transaction().rollbackRetaining();
        all.refresh();
    } catch (const fb::DbError& e) {
        showError(e.text());
    }
    endEditing();
}

void Frm_Kullanici::kapat() {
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
    // Asked after the edit is settled: dropping a first user just started must not let the
    // window close on an empty registry.
    if (users() && !hasUsers()) {
        warn(QStringLiteral("Kullanıcı ekleyiniz"));
        return;
    }
    closeUsers();
    accept();
}

void Frm_Kullanici::reject() {
    kapat();
}

}  // namespace admin
