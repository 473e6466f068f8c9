/*
 * Tests the user registry window through RegistryWindowTest, which logs in as patron on DEMO and
 * drives the window by the object names of its buttons, list and property rows. Each test clicks
 * buttons such as kullaniciEkle, kaydet, vazgec and kullaniciSil, types into rows, and then checks
 * the window's mode, tabs and buttons. It also checks what a separate connection reads from the
 * KULLANICI table, so a change that has been written but not committed still reads as before.
 * Question outcomes come from the answers scripted in m_dialogs, and its recorded texts are
 * compared with the expected Turkish messages.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "admin/frm_kullanici.h"
#include "core/qt_printers.h"
#include "data/password.h"
#include "registry_window_fixture.h"

using admin::Frm_Kullanici;

namespace {

// Binds the fixture to the list named kullaniciListesi and the property rows named
// kullaniciTanimlari.
class KullaniciTest : public admintest::RegistryWindowTest<Frm_Kullanici> {
  protected:
    KullaniciTest() : RegistryWindowTest("kullaniciListesi", "kullaniciTanimlari") {}

    void SetUp() override {
        // Runs before any open(), so the registry already holds these two users when the fixture
        // logs in. patron's password "p" is the one logIn uses. Administrator rights are stored as
        // the strings "True" and "False".
        m_inst.addCompany(QStringLiteral("DEMO"), QStringLiteral("2024_10_00_00"));
        m_inst.addUser(QStringLiteral("patron"), data::hashPassword(QStringLiteral("p")),
                       QStringLiteral("True"));
        m_inst.addUser(QStringLiteral("kasiyer"), data::hashPassword(QStringLiteral("k")),
                       QStringLiteral("False"));
    }

    // Returns null if the YENI_SIFRE row's editor is not a QLineEdit.
    QLineEdit* passwordField() {
        return qobject_cast<QLineEdit*>(rows()->editor(QStringLiteral("YENI_SIFRE")));
    }
    QCheckBox* administratorBox() {
        return qobject_cast<QCheckBox*>(rows()->editor(QStringLiteral("YONETICI")));
    }
    // Makes the first row whose name matches current. If no row matches, it records a non-fatal
    // failure and leaves the current line unchanged.
    void select(const QString& user) {
        for (int line = 0; line < list()->rowCount(); ++line)
            if (list()->text(line, QStringLiteral("KULLANICI_ADI")) == user)
                return list()->setCurrentLine(line);
        ADD_FAILURE() << "no user " << user.toStdString();
    }

    // Reads one column of the named user through the fixture's separate connection. The value is
    // null when no committed row matches.
    fb::Value committedOf(const QString& user, const QString& column) {
        return committed(QStringLiteral("SELECT %1 FROM KULLANICI WHERE KULLANICI_ADI = '%2'")
                             .arg(column, user));
    }
    // Starts at 2 after SetUp.
    qint64 committedUsers() {
        return committed(QStringLiteral("SELECT COUNT(*) FROM KULLANICI")).toLongLong();
    }
};

TEST_F(KullaniciTest, AddingStoresTheNameAHashedPasswordAndNoAdministratorRight) {
    Frm_Kullanici& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kullanıcı Bilgisi"));
    // The list shows a mask for every password, never what is stored.
    EXPECT_EQ(list()->text(0, QStringLiteral("SIFRE_MASKESI")), QStringLiteral("********"));

    // While adding, the window moves to the detail tab, disables kapat and puts focus on the name
    // row.
    click("kullaniciEkle");
    EXPECT_EQ(w.mode(), Frm_Kullanici::Adding);
    EXPECT_EQ(child<QTabWidget>("sayfalar")->currentIndex(), 1);
    EXPECT_FALSE(child<QPushButton>("kapat")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), rows()->editor(QStringLiteral("KULLANICI_ADI")));
    EXPECT_FALSE(administratorBox()->isChecked());
    EXPECT_EQ(passwordField()->echoMode(), QLineEdit::Password);
    type(QStringLiteral("KULLANICI_ADI"), QStringLiteral("ali"));
    type(QStringLiteral("YENI_SIFRE"), QStringLiteral("s3cret"));
    click("kaydet");

    // On failure, the streamed text prints every recorded dialog message.
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(w.mode(), Frm_Kullanici::Browsing);
    EXPECT_EQ(child<QTabWidget>("sayfalar")->currentIndex(), 0);
    EXPECT_TRUE(child<QPushButton>("kapat")->isEnabled());
    // After saving, the typed plain password does not stay in the editor.
    EXPECT_TRUE(passwordField()->text().isEmpty());
    const QString stored = committedOf(QStringLiteral("ali"), QStringLiteral("SIFRE")).toString();
    EXPECT_TRUE(data::isPasswordHash(stored)) << stored.toStdString();
    EXPECT_TRUE(data::verifyPassword(stored, QStringLiteral("s3cret")));
    EXPECT_EQ(committedOf(QStringLiteral("ali"), QStringLiteral("YONETICI")).toString(),
              QStringLiteral("False"));
    // 2 users from SetUp plus ali gives 3.
    EXPECT_EQ(list()->rowCount(), 3);
}

TEST_F(KullaniciTest, SavingRefusesAnEmptyNameOrAMissingPassword) {
    struct Case {
        const char* name;
        const char* password;
        const char* message;
    };
    const Case cases[] = {
        {"", "x", "Kullanıcı Adı boş bırakılamaz"},
        {"   ", "x", "Kullanıcı Adı boş bırakılamaz"},
        {"ali", "", "Şifre boş bırakılamaz"},
    };
    for (const Case& c : cases) {
        // Labels failures with the case's name, which is empty for the first case.
        SCOPED_TRACE(c.name);
        Frm_Kullanici& w = open();
        click("kullaniciEkle");
        // An empty name or password is not typed, so that row stays blank. The "   " case is
        // typed, which shows that a name of only spaces is refused like an empty one.
        if (*c.name) type(QStringLiteral("KULLANICI_ADI"), QString::fromUtf8(c.name));
        if (*c.password) type(QStringLiteral("YENI_SIFRE"), QString::fromUtf8(c.password));
        // Clears after typing so only the dialogs raised by kaydet are counted.
        m_dialogs.clear();
        click("kaydet");

        ASSERT_EQ(m_dialogs.shown().size(), 1);
        EXPECT_EQ(m_dialogs.shown()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(w.mode(), Frm_Kullanici::Adding);
        EXPECT_TRUE(child<QPushButton>("kaydet")->isEnabled());
        EXPECT_EQ(committedUsers(), 2);
        // Ends the add so the next case starts from Browsing in a freshly opened window.
        click("vazgec");
    }
}

TEST_F(KullaniciTest, ChangingKeepsThePasswordUnlessANewOneIsTyped) {
    const QString before =
        committedOf(QStringLiteral("kasiyer"), QStringLiteral("SIFRE")).toString();
    Frm_Kullanici& w = open();
    select(QStringLiteral("kasiyer"));
    click("kullaniciDegistir");
    EXPECT_EQ(w.mode(), Frm_Kullanici::Changing);
    EXPECT_EQ(rows()->value(QStringLiteral("KULLANICI_ADI")).toString(), QStringLiteral("kasiyer"));
    EXPECT_TRUE(passwordField()->text().isEmpty());  // the stored hash is never shown
    // kasiyer starts as "False", so one click sets the right to "True".
    administratorBox()->click();
    click("kaydet");
    // With YENI_SIFRE left empty, the stored hash stays byte for byte the same.
    EXPECT_EQ(committedOf(QStringLiteral("kasiyer"), QStringLiteral("SIFRE")).toString(), before);
    EXPECT_EQ(committedOf(QStringLiteral("kasiyer"), QStringLiteral("YONETICI")).toString(),
              QStringLiteral("True"));

    select(QStringLiteral("kasiyer"));
    click("kullaniciDegistir");
    EXPECT_TRUE(administratorBox()->isChecked());
    type(QStringLiteral("YENI_SIFRE"), QStringLiteral("yeni"));
    click("kaydet");
    const QString after =
        committedOf(QStringLiteral("kasiyer"), QStringLiteral("SIFRE")).toString();
    EXPECT_TRUE(data::verifyPassword(after, QStringLiteral("yeni")));
    // The old password "k" no longer verifies against the new hash.
    EXPECT_FALSE(data::verifyPassword(after, QStringLiteral("k")));
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();
}

TEST_F(KullaniciTest, CancellingAnAddedUserLeavesTheRegistryAsItWas) {
    Frm_Kullanici& w = open();
    click("kullaniciEkle");
    type(QStringLiteral("KULLANICI_ADI"), QStringLiteral("ali"));
    type(QStringLiteral("YENI_SIFRE"), QStringLiteral("s3cret"));
    click("vazgec");

    EXPECT_EQ(w.mode(), Frm_Kullanici::Browsing);
    EXPECT_EQ(list()->rowCount(), 2);
    EXPECT_TRUE(passwordField()->text().isEmpty());
    EXPECT_EQ(committedUsers(), 2);
    // A later save commits nothing of it.
    click("kullaniciDegistir");
    // Saving an unchanged row commits the transaction. A count still at 2 shows the cancelled add
    // was dropped, not left pending.
    click("kaydet");
    EXPECT_EQ(committedUsers(), 2);
}

TEST_F(KullaniciTest, DeletingAsksAndIsCommittedWithTheNextSave) {
    open();
    select(QStringLiteral("kasiyer"));
    // Declines the next question, so the row stays and the list still has 2 lines.
    m_dialogs.answer(false);
    click("kullaniciSil");
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Bilgi"));
    EXPECT_EQ(m_dialogs.shown()[0].text,
              QStringLiteral("Kullanıcı kaydını silmek istiyor musunuz ?"));
    EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Warning);
    EXPECT_EQ(list()->rowCount(), 2);

    m_dialogs.answer(true);
    click("kullaniciSil");
    EXPECT_EQ(list()->rowCount(), 1);
    EXPECT_EQ(committedUsers(), 2);  // written, not yet committed

    click("kullaniciDegistir");  // now on patron
    // Saving this edit is what commits the pending deletion: 2 becomes 1.
    click("kaydet");
    EXPECT_EQ(committedUsers(), 1);
    // Null because kasiyer no longer has a committed row.
    EXPECT_TRUE(committedOf(QStringLiteral("kasiyer"), QStringLiteral("ID")).isNull());
}

TEST_F(KullaniciTest, TheWindowDoesNotCloseWhileTheRegistryHoldsNoUser) {
    // With no administrator at all, no user is the last one and every user can be deleted.
    m_inst.registrySql(QStringLiteral("UPDATE KULLANICI SET YONETICI = 'False'"));
    Frm_Kullanici& w = open();
    // Both deletions succeed because neither user is an administrator after the UPDATE.
    for (int i = 0; i < 2; ++i) {
        m_dialogs.answer(true);
        click("kullaniciSil");
    }
    ASSERT_EQ(list()->rowCount(), 0);
    m_dialogs.clear();
    // With an empty list, each button shows one message instead of acting.
    click("kullaniciSil");
    click("kullaniciDegistir");
    EXPECT_EQ(m_dialogs.texts(),
              (QStringList{QStringLiteral("Silinecek kullanıcı kaydı bulunamadı !"),
                           QStringLiteral("Değiştirilecek kullanici kaydı bulunamadı !")}));

    m_dialogs.clear();
    // Closing is refused while the list holds no user, so the window stays visible.
    click("kapat");
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Kullanıcı ekleyiniz")});
    EXPECT_TRUE(w.isVisible());

    click("kullaniciEkle");
    type(QStringLiteral("KULLANICI_ADI"), QStringLiteral("ali"));
    type(QStringLiteral("YENI_SIFRE"), QStringLiteral("s3cret"));
    click("kaydet");
    // With ali saved, kapat accepts the dialog and closes the KULLANICI table.
    click("kapat");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(m_registry.Tbl_Kullanici().isOpen());
    // Only ali remains; the two deletions were committed with ali's save.
    EXPECT_EQ(committedUsers(), 1);
}

// A registry delivered without users: a first user started and then dropped on closing
// still leaves nobody to log in, so the window stays.
TEST_F(KullaniciTest, AFirstUserDroppedOnClosingKeepsTheWindowOpen) {
    m_inst.registrySql(QStringLiteral("DELETE FROM KULLANICI"));
    // Connecting here makes open() skip logIn, which would need a patron row to succeed.
    m_registry.connectTo(testsupport::embedded(m_inst.registryPath()));
    Frm_Kullanici& w = open();
    click("kullaniciEkle");
    type(QStringLiteral("KULLANICI_ADI"), QStringLiteral("ali"));
    // Declines the save question that Escape raises during the add.
    m_dialogs.answer(false);
    // Escape asks to save, drops the add once declined, and then refuses to close because no user
    // is left.
    QTest::keyClick(&w, Qt::Key_Escape);

    EXPECT_EQ(m_dialogs.texts(),
              (QStringList{QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"),
                           QStringLiteral("Kullanıcı ekleyiniz")}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.mode(), Frm_Kullanici::Browsing);
    EXPECT_EQ(committedUsers(), 0);
}

TEST_F(KullaniciTest, ClearingTheLoggedInUsersAdministratorFlagTakesEffectAtOnce) {
    m_inst.addUser(QStringLiteral("mudur"), data::hashPassword(QStringLiteral("m")),
                   QStringLiteral("True"));  // patron is not the last administrator
    open();
    select(QStringLiteral("patron"));
    click("kullaniciDegistir");
    administratorBox()->click();
    click("kaydet");

    // The logged-in user's record in m_registry reflects the saved flag without a new login.
    EXPECT_EQ(m_registry.user(QStringLiteral("KULLANICI_ADI")).toString(),
              QStringLiteral("patron"));
    EXPECT_EQ(m_registry.user(QStringLiteral("YONETICI")).toString(), QStringLiteral("False"));
    m_dialogs.clear();
    // With the flag now "False", the check fails and shows the no-access message.
    EXPECT_FALSE(m_registry.checkAdministrator());
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Giriş Yetkiniz Yok !")});
}

// Deleting one's own row is allowed and the login goes on with its right, so the deleting
// administrator can still open this window and take the deletion back; nor is the login
// handed over to the next user in the re-read list.
TEST_F(KullaniciTest, DeletingTheLoggedInUserKeepsTheLoginAndCanBeTakenBack) {
    m_inst.addUser(QStringLiteral("mudur"), data::hashPassword(QStringLiteral("m")),
                   QStringLiteral("True"));
    open();
    select(QStringLiteral("patron"));
    m_dialogs.answer(true);
    click("kullaniciSil");
    // 3 users minus the deleted patron.
    ASSERT_EQ(list()->rowCount(), 2);
    m_dialogs.clear();
    // The login keeps its administrator right although its own row is deleted.
    EXPECT_TRUE(m_registry.checkAdministrator());
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();

    // Reopened, the window takes the deletion back with "Vazgeç" of an edit.
    open();
    // The reopened window still lists 2, since the deletion is pending in the registry's
    // transaction.
    ASSERT_EQ(list()->rowCount(), 2);
    click("kullaniciEkle");
    click("vazgec");
    // Cancelling an empty add rolls back the pending deletion, bringing patron back.
    EXPECT_EQ(list()->rowCount(), 3);

    // Committed, the deletion leaves the login as it was.
    select(QStringLiteral("patron"));
    m_dialogs.answer(true);
    click("kullaniciSil");
    select(QStringLiteral("kasiyer"));
    click("kullaniciDegistir");
    click("kaydet");
    // 3 committed users minus patron.
    EXPECT_EQ(committedUsers(), 2);
    EXPECT_EQ(m_registry.user(QStringLiteral("KULLANICI_ADI")).toString(),
              QStringLiteral("patron"));
    EXPECT_TRUE(m_registry.isAdministrator());
}

TEST_F(KullaniciTest, TheLastAdministratorCanNeitherBeDeletedNorLoseTheRight) {
    const QString deleted = QStringLiteral(
        "Son yönetici silinemez. Önce başka bir kullanıcıya yönetici yetkisi veriniz.");
    const QString right = QStringLiteral(
        "Son yöneticinin yönetici yetkisi kaldırılamaz. Önce başka bir kullanıcıya yönetici "
        "yetkisi veriniz.");
    // mudur makes patron one of two administrators; eski's "TRUE" does not count.
    m_inst.addUser(QStringLiteral("mudur"), data::hashPassword(QStringLiteral("m")),
                   QStringLiteral("True"));
    // A flag of other letter case is no right, so it does not make patron one of two.
    m_inst.addUser(QStringLiteral("eski"), data::hashPassword(QStringLiteral("e")),
                   QStringLiteral("TRUE"));
    Frm_Kullanici& w = open();
    // Another administrator may go; deleted, though not yet committed, it no longer counts.
    select(QStringLiteral("mudur"));
    m_dialogs.answer(true);
    click("kullaniciSil");
    // 4 users minus mudur's uncommitted deletion.
    ASSERT_EQ(list()->rowCount(), 3);

    m_dialogs.clear();
    select(QStringLiteral("patron"));
    click("kullaniciSil");  // refused before any question
    // Exactly one warning, captioned Uyarı, and no confirmation question.
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].text, deleted);
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Warning);
    EXPECT_EQ(list()->rowCount(), 3);

    m_dialogs.clear();
    select(QStringLiteral("patron"));
    click("kullaniciDegistir");
    administratorBox()->click();
    click("kaydet");
    // The save is refused with the right-removal message, and the edit stays open.
    EXPECT_EQ(m_dialogs.texts(), QStringList{right});
    EXPECT_EQ(w.mode(), Frm_Kullanici::Changing);
    // "Kapat" saving the edit is refused alike, and the window stays.
    m_dialogs.answer(true);
    // Answering yes to the save question on closing runs the same refusal.
    click("kapat");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.mode(), Frm_Kullanici::Changing);
    // Rolls back both the flag edit and mudur's pending deletion.
    click("vazgec");
    EXPECT_EQ(committedOf(QStringLiteral("patron"), QStringLiteral("YONETICI")).toString(),
              QStringLiteral("True"));
    EXPECT_EQ(list()->rowCount(), 4);  // "Vazgeç" took mudur's deletion back too

    // With mudur back, patron may lose the right.
    select(QStringLiteral("patron"));
    click("kullaniciDegistir");
    administratorBox()->click();
    m_dialogs.clear();
    // With mudur counting again, patron is no longer the last administrator, so the save goes
    // through without a dialog.
    click("kaydet");
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(committedOf(QStringLiteral("patron"), QStringLiteral("YONETICI")).toString(),
              QStringLiteral("False"));
}

}  // namespace
