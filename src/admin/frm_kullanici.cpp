#include "admin/frm_kullanici.h"

#include <QLineEdit>

#include "core/dialogs.h"
#include "data/password.h"
#include "fb/statement.h"
#include "ui/property_list.h"
#include "ui/property_list_editors.h"

namespace admin {
namespace {

using core::Dialogs;
using ui::PropertyRow;

const QString kName = QStringLiteral("KULLANICI_ADI");
const QString kStoredPassword = QStringLiteral("SIFRE");
const QString kAdministrator = QStringLiteral("YONETICI");
// The password row is bound to no column, so the stored hash never reaches it.
const QString kTypedPassword = QStringLiteral("YENI_SIFRE");
const QString kTrue = QStringLiteral("True");

const QString kLastAdministratorDeleted =
    QStringLiteral("Son yönetici silinemez. Önce başka bir kullanıcıya yönetici yetkisi veriniz.");
const QString kLastAdministratorRight = QStringLiteral(
    "Son yöneticinin yönetici yetkisi kaldırılamaz. Önce başka bir kullanıcıya yönetici "
    "yetkisi veriniz.");

// Whether the user with this key is the only one whose stored YONETICI is "True", as the
// registry transaction sees the users (its own deletions included). Letter case counts, as
// in the administrator check, so the comparison is made here and not by the collation.
bool isLastAdministrator(data::RegistryData& registry, const fb::Value& id) {
    bool isAdministrator = false;
    int others = 0;
    fb::Statement st(registry.transaction(), QStringLiteral("SELECT ID, YONETICI FROM KULLANICI"));
    st.execute();
    while (st.next()) {
        if (st.value(1).toString() != kTrue) continue;
        if (st.value(0) == id)
            isAdministrator = true;
        else
            ++others;
    }
    return isAdministrator && others == 0;
}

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

RegistryWindowShape shape(Frm_Kullanici* window) {
    return {
        .objectName = "Frm_Kullanici",
        .title = QStringLiteral("Kullanıcı Bilgisi"),
        .size = QSize(460, 400),
        .rowSet = &data::RegistryData::Tbl_Kullanici,
        .loginRowSet = &data::RegistryData::Tbl_Kullanicilar,
        .listName = "kullaniciListesi",
        .listCaption = QStringLiteral("Kullanıcı Listesi"),
        .columns = listColumns(),
        .listCommands = {{QStringLiteral("Kullanıcı Ekle"), "kullaniciEkle",
                          [window] { window->kullaniciEkle(); }},
                         {QStringLiteral("Kullanıcı Değiştir"), "kullaniciDegistir",
                          [window] { window->kullaniciDegistir(); }},
                         {QStringLiteral("Kullanıcı Sil"), "kullaniciSil",
                          [window] { window->kullaniciSil(); }}},
        .definitionsName = "kullaniciTanimlari",
        .definitionsCaption = QStringLiteral("Kullanıcı Tanımları"),
        .definitions = definitionRows(),
        .firstRow = kName,
        .unboundRows = {kTypedPassword},
        .note = {},
        .nothingToChange = QStringLiteral("Değiştirilecek kullanici kaydı bulunamadı !"),
    };
}

}  // namespace

Frm_Kullanici::Frm_Kullanici(data::RegistryData& registry, QWidget* parent)
    : RegistryEditWindow(registry, shape(this), parent) {
    rowsEditor()->editorAs<ui::TextEdit>(kTypedPassword)->setEchoMode(QLineEdit::Password);
}

void Frm_Kullanici::fillNewRow(data::RowSet& user) {
    user.setValue(kAdministrator, QStringLiteral("False"));
}

void Frm_Kullanici::kullaniciSil() {
    if (mode() != Browsing) return;
    if (!hasListedRows()) {
        inform(QStringLiteral("Silinecek kullanıcı kaydı bulunamadı !"));
        return;
    }
    // Somebody must be left who can open this window and the other guarded ones.
    try {
        if (isLastAdministrator(registry(), listedRows()->value(QStringLiteral("ID")))) {
            warn(kLastAdministratorDeleted);
            return;
        }
    } catch (const fb::DbError& e) {
        showError(e.text());
        return;
    }
    if (!Dialogs::current().ask(QStringLiteral("Bilgi"),
                                QStringLiteral("Kullanıcı kaydını silmek istiyor musunuz ?"),
                                Dialogs::Icon::Warning))
        return;
    try {
        listedRows()->remove();
    } catch (const fb::DbError& e) {
        showError(e.text());
    }
}

bool Frm_Kullanici::isReadyToSave() {
    const data::RowSet* all = listedRows();
    if (!all) return false;
    if (!isFilled(kName, QStringLiteral("Kullanıcı Adı boş bırakılamaz"))) return false;
    if (rowsEditor()->value(kTypedPassword).toString().isEmpty() &&
        all->value(kStoredPassword).toString().isEmpty()) {
        warn(QStringLiteral("Şifre boş bırakılamaz"));
        rowsEditor()->focusRow(kTypedPassword);
        return false;
    }
    if (all->value(kAdministrator).toString() != kTrue) {
        try {
            if (isLastAdministrator(registry(), all->value(QStringLiteral("ID")))) {
                warn(kLastAdministratorRight);
                rowsEditor()->focusRow(kAdministrator);
                return false;
            }
        } catch (const fb::DbError& e) {
            showError(e.text());
            return false;
        }
    }
    return true;
}

void Frm_Kullanici::prepareSave(data::RowSet& user) {
    // Hashing throws std::runtime_error when it fails (out of memory): nothing is written.
    const QString typed = rowsEditor()->value(kTypedPassword).toString();
    if (!typed.isEmpty()) user.setValue(kStoredPassword, data::hashPassword(typed));
}

bool Frm_Kullanici::mayClose() {
    // Asked after the edit is settled: dropping a first user just started must not let the
    // window close on an empty registry.
    if (listedRows() && !hasListedRows()) {
        warn(QStringLiteral("Kullanıcı ekleyiniz"));
        return false;
    }
    return true;
}

}  // namespace admin
