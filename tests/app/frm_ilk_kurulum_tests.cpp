/*
 * Tests the first-setup window, and the program's start when no installation exists. The fixture
 * points XDG_DATA_HOME at a private temporary folder so the per-user data folder starts empty, and
 * it clears any program-folder override. TearDown restores both. leftBehind() lists everything
 * under that folder, so a test can prove that a cancelled, refused or failed setup made nothing.
 * Entries are typed through type(), which follows the Enter chain field by field and stops when
 * focus does not move on, so a refusal shows up as focus staying on the field to mend. A finished
 * setup is checked by logging in through data::login and by querying the new databases directly.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "app/application.h"
#include "app/frm_giris.h"
#include "app/frm_ilk_kurulum.h"
#include "core/inifile.h"
#include "core/paths.h"
#include "core/qt_printers.h"
#include "data/connection_settings.h"
#include "data/login.h"
#include "fb/statement.h"
#include "support/fb_fixture.h"
#include "support/recording_dialogs.h"
#include "support/temp_dir.h"
#include "support/temp_installation.h"

namespace {

// Types text key by key; Turkish letters go as the text of a key that Qt has no code for.
void keys(QWidget* w, const QString& text) {
    // For ASCII characters, keyClick(char) sends a proper key code. Other letters get Key_unknown
    // but carry the character as event text, which a line edit still inserts.
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The program starts on a machine without an installation: the per-user data folder is a
// private temporary one and the program folder is looked for as the program does.
class FrmIlkKurulumTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An empty override makes the folder lookup follow the environment set on the next lines.
        core::ProgramFolder::setOverride(QString());
        // The previous value is saved so TearDown can put back exactly what was there.
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        // These guards stop the tests before anything could be written into a real user's data
        // folder or a setup be skipped as already installed.
        ASSERT_TRUE(core::ProgramFolder::userDataFolder().startsWith(m_home.path()));
        ASSERT_FALSE(app::Application::isInstalled());
    }
    void TearDown() override {
        core::ProgramFolder::setOverride(QString());
        // qgetenv returns a null QByteArray when the variable was unset, so null means it must be
        // unset again, not set to empty.
        if (m_oldDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_oldDataHome);
    }

    std::unique_ptr<app::Frm_Ilk_Kurulum> window() {
        auto w = std::make_unique<app::Frm_Ilk_Kurulum>();
        w->show();
        w->activateWindow();
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    // Types the entries that have no default, walking with Enter from the first password
    // field (where the window starts) to the last field; Enter there makes the installation.
    static void type(app::Frm_Ilk_Kurulum& w, const QString& password, const QString& again,
                     const QString& code, bool demo = false) {
        // The window is expected to start with focus on the first password field.
        EXPECT_EQ(QApplication::focusWidget(), w.passwordField());
        keys(w.passwordField(), password);
        QTest::keyClick(w.passwordField(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w.passwordAgainField());
        keys(w.passwordAgainField(), again);
        QTest::keyClick(w.passwordAgainField(), Qt::Key_Return);
        // If Enter did not move focus on, the window refused the passwords. The walk stops there
        // so later keys do not land in the wrong field.
        if (QApplication::focusWidget() != w.companyCodeField()) return;  // refused
        keys(w.companyCodeField(), code);
        QTest::keyClick(w.companyCodeField(), Qt::Key_Return);
        if (QApplication::focusWidget() != w.companyTitleField()) return;
        keys(w.companyTitleField(), QStringLiteral("Ağaç İşleri Ltd. Şti."));
        QTest::keyClick(w.companyTitleField(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w.demoBox());
        // setChecked fixes the box's state whatever it was; Return on the box then starts the
        // installation.
        w.demoBox()->setChecked(demo);
        QTest::keyClick(w.demoBox(), Qt::Key_Return);
    }
    // Every file and folder under the temporary home.
    QStringList leftBehind() const {
        QStringList found;
        QDirIterator it(m_home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) found << it.next().mid(m_home.path().size());
        // Sorting makes comparisons independent of the order the iterator visits entries in.
        found.sort();
        return found;
    }
    // Computed on each call because tests change XDG_DATA_HOME while they run.
    QString userFolder() const { return core::ProgramFolder::userDataFolder(); }

    testsupport::TempDir m_home;
    testsupport::RecordingDialogs m_dialogs;
    QByteArray m_oldDataHome;
};

// Logs in to the installation the program folder now holds, as the login window does.
data::LoginResult logIn(const QString& code, const QString& user, const QString& password,
                        int* mainWindows) {
    // Fresh data objects, like those the login window owns, so this login shares no state with the
    // setup window.
    data::RegistryData registry;
    data::CompanyData company;
    data::CredentialStore store(QStringLiteral("Zarvo Stok test"));
    const QString folder = core::databaseFolder();
    const QString dbAyar = core::ProgramFolder::settingsFile(QStringLiteral("Db_Ayar.ini"));
    // The registry connection is built from the new Db_Ayar.ini, so a wrong connection setting
    // written by the setup fails here.
    registry.connectTo(data::connectParams(core::registryPath(folder), dbAyar, folder));
    data::LoginContext ctx{registry,
                           company,
                           folder,
                           core::ProgramFolder::settingsFile(QStringLiteral("Acilis.ini")),
                           dbAyar,
                           store,
                           [mainWindows] { ++*mainWindows; }};
    // The final false means "do not remember", so the login writes no remembered entries.
    const data::LoginResult result = data::login(ctx, {code, user, password, false});
    // Both connections are closed before returning, so the test can attach the same databases
    // right after.
    company.disconnect();
    registry.disconnect();
    return result;
}

qint64 count(const QString& databasePath, const QString& table) {
    // Each call attaches on its own and counts every row of the named table; callers only test
    // whether the count is above zero.
    fb::Database db = fb::Database::attach(testsupport::embedded(databasePath));
    fb::Transaction tr(db);
    return fb::Statement::scalar(tr, QStringLiteral("SELECT COUNT(*) FROM ") + table, {})
        .toLongLong();
}

TEST_F(FrmIlkKurulumTest, TheDefaultsAndTheTypedEntriesMakeAnInstallationToLogInTo) {
    // Runs once without and once with sample data, each in its own fresh home so the second run
    // finds no installation from the first.
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "with sample data" : "empty");
        m_dialogs.clear();
        testsupport::TempDir home;
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        // The override is cleared after changing the environment so userFolder() follows the new
        // home.
        core::ProgramFolder::setOverride(QString());
        auto w = window();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("İlk Kurulum"));
        EXPECT_EQ(w->folderField()->text(), userFolder());
        EXPECT_EQ(w->databaseFolderField()->text(), userFolder() + QStringLiteral("/Veri"));
        EXPECT_TRUE(w->localChoice()->isChecked());
        EXPECT_EQ(w->adminField()->text(), QStringLiteral("YONETICI"));
        // OK being the default button is what lets Enter in the last field start the installation.
        EXPECT_TRUE(w->okButton()->isDefault());

        // The window goes on answering while the installation is made: its progress window
        // shows the steps as they come.
        QStringList steps;
        // The timer fires every 5 ms and can only run if the window keeps handling events during
        // the installation. Each distinct progress label it sees is added to steps.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const auto* progress = w->findChild<QProgressDialog*>();
            // A label is recorded only when it differs from the last one recorded, so steps holds
            // each shown step once in a row.
            if (progress && progress->isVisible() &&
                (steps.isEmpty() || steps.last() != progress->labelText()))
                steps << progress->labelText();
        });
        watch.start(5);
        type(*w, QStringLiteral("gizli"), QStringLiteral("gizli"), QStringLiteral("AĞAÇ"), demo);
        watch.stop();
        // If the setup did not finish, the recorded messages are printed to explain why.
        ASSERT_EQ(w->result(), QDialog::Accepted) << m_dialogs.texts().join(u'\n').toStdString();
        if (demo) {
            EXPECT_TRUE(steps.contains(QStringLiteral("Örnek veriler yazılıyor...")))
                << steps.join(u'|').toStdString();
        }
        EXPECT_TRUE(m_dialogs.texts().isEmpty());
        EXPECT_EQ(w->companyCode(), QStringLiteral("AĞAÇ"));
        EXPECT_EQ(w->adminName(), QStringLiteral("YONETICI"));

        // Found where the program looks at its next start, with no override.
        core::ProgramFolder::setOverride(QString());
        ASSERT_TRUE(app::Application::isInstalled());
        EXPECT_EQ(core::databaseFolder(), userFolder() + QStringLiteral("/Veri"));
        // Report folders, the empty template database and the custom-fields settings must all
        // exist after a setup.
        for (const char* sub :
             {"/Rapor/Cari", "/Rapor/Stok", "/Veri/Bos_Data/DATA.FDB", "/Ayarlar/OzelAlanlar.ini"})
            EXPECT_TRUE(QFileInfo::exists(userFolder() + QLatin1String(sub))) << sub;

        int mainWindows = 0;
        // A wrong password must be refused and must not start a main window; the correct one then
        // logs in, so the counter ends at exactly one.
        EXPECT_EQ(logIn(QStringLiteral("AĞAÇ"), QStringLiteral("YONETICI"),
                        QStringLiteral("yanlış"), &mainWindows),
                  data::LoginResult::WrongPassword);
        EXPECT_EQ(logIn(QStringLiteral("AĞAÇ"), QStringLiteral("YONETICI"), QStringLiteral("gizli"),
                        &mainWindows),
                  data::LoginResult::LoggedIn);
        EXPECT_EQ(mainWindows, 1);

        const QString registry = core::registryPath(core::databaseFolder());
        fb::Database db = fb::Database::attach(testsupport::embedded(registry));
        fb::Transaction tr(db);
        // The company title must come back from the registry unchanged, Turkish letters included.
        EXPECT_EQ(fb::Statement::scalar(tr,
                                        QStringLiteral("SELECT UNVANI FROM FIRMA_TANIM WHERE "
                                                       "FIRMA_KODU = 'AĞAÇ'"),
                                        {})
                      .toString(),
                  QStringLiteral("Ağaç İşleri Ltd. Şti."));
        // No filter is used here, because a new registry holds just the one company made by this
        // setup.
        const QString dataYol =
            fb::Statement::scalar(tr, QStringLiteral("SELECT DATA_YOL FROM FIRMA_TANIM"), {})
                .toString();
        const QString company = core::companyDatabasePath(core::databaseFolder(), dataYol);
        // The two card tables hold rows exactly when sample data was chosen.
        EXPECT_EQ(count(company, QStringLiteral("CARI_KART")) > 0, demo);
        EXPECT_EQ(count(company, QStringLiteral("STOK_KART")) > 0, demo);
        // Points the environment back at the fixture's home before this iteration's TempDir goes
        // away.
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
    }
}

TEST_F(FrmIlkKurulumTest, CancellingLeavesNothing) {
    auto w = window();
    QTest::keyClicks(w->passwordField(), QStringLiteral("gizli"));
    // Escape, sent to the window after a password was typed, must still close it as rejected.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_EQ(w->result(), QDialog::Rejected);
    // Assigning a new window destroys the first; the second is closed with the cancel button found
    // by its object name.
    w = window();
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("iptal")), Qt::LeftButton);
    EXPECT_EQ(w->result(), QDialog::Rejected);
    // Neither way of cancelling may leave a file or a message behind.
    EXPECT_EQ(leftBehind(), QStringList());
    EXPECT_TRUE(m_dialogs.texts().isEmpty());
}

// Entries that cannot make an installation are told in Turkish, with the field to mend focused
// and the window still open; nothing is made.
TEST_F(FrmIlkKurulumTest, RefusesEntriesThatCannotMakeAnInstallation) {
    // Each case names an optional prepare step, the three typed entries, the expected warning text
    // and the field expected to have focus afterwards.
    const struct {
        const char* name;
        std::function<void(app::Frm_Ilk_Kurulum&)> prepare;
        const char* password;
        const char* again;
        const char* code;
        const char* said;
        std::function<QWidget*(app::Frm_Ilk_Kurulum&)> focused;
    } cases[] = {
        {"passwords differ",
         {},
         "gizli",
         "gizlı",
         "A",
         "Parolalar aynı değil.",
         [](app::Frm_Ilk_Kurulum& w) { return w.passwordAgainField(); }},
        {"no password",
         {},
         "",
         "",
         "A",
         "Parola boş olamaz.",
         [](app::Frm_Ilk_Kurulum& w) { return w.passwordField(); }},
        {"no company code",
         {},
         "gizli",
         "gizli",
         "",
         "Firma Kodu boş bırakılamaz",
         [](app::Frm_Ilk_Kurulum& w) { return w.companyCodeField(); }},
        {"no administrator", [](app::Frm_Ilk_Kurulum& w) { w.adminField()->clear(); }, "gizli",
         "gizli", "A", "Yönetici adını yazın.",
         [](app::Frm_Ilk_Kurulum& w) { return w.adminField(); }},
        {"not a server path",
         [](app::Frm_Ilk_Kurulum& w) {
             // A server path given without a server name, so the check on the server path format
             // must refuse it.
             w.serverChoice()->setChecked(true);
             w.serverPathField()->setText(QStringLiteral("/yerel/klasör"));
         },
         "gizli", "gizli", "A",
         "Sunucu yolunu sunucu:/klasör veya sunucu/port:/klasör biçiminde yazın.",
         [](app::Frm_Ilk_Kurulum& w) { return w.serverPathField(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.clear();
        auto w = window();
        // Preparation runs before typing, because the check happens on the last Enter.
        if (c.prepare) c.prepare(*w);
        // Puts focus back on the first password field, where type() expects to start, whatever
        // prepare did.
        w->passwordField()->setFocus();
        type(*w, QString::fromUtf8(c.password), QString::fromUtf8(c.again),
             QString::fromUtf8(c.code));
        EXPECT_TRUE(w->isVisible());
        // QDialog::result() stays at its initial Rejected value until the dialog is done, so
        // Rejected together with a visible window means still open.
        EXPECT_EQ(w->result(), QDialog::Rejected);
        ASSERT_FALSE(m_dialogs.shown().isEmpty());
        EXPECT_EQ(m_dialogs.shown().last().text, QString::fromUtf8(c.said));
        EXPECT_EQ(m_dialogs.shown().last().caption, QStringLiteral("Uyarı"));
        EXPECT_EQ(QApplication::focusWidget(), c.focused(*w));
        EXPECT_EQ(leftBehind(), QStringList());
    }
}

// A folder where the program would not look for its settings at the next start is refused.
TEST_F(FrmIlkKurulumTest, RefusesAFolderThatTheProgramWouldNotFind) {
    testsupport::TempDir elsewhere;
    auto w = window();
    w->folderField()->setText(elsewhere.path());
    // The database folder field follows the folder field, appending "/Veri".
    EXPECT_EQ(w->databaseFolderField()->text(), elsewhere.path() + QStringLiteral("/Veri"));
    w->passwordField()->setFocus();
    type(*w, QStringLiteral("gizli"), QStringLiteral("gizli"), QStringLiteral("A"));
    EXPECT_EQ(w->result(), QDialog::Rejected);
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    // Only the opening words of the message are checked.
    EXPECT_TRUE(m_dialogs.shown()[0].text.startsWith(
        QStringLiteral("Program ayarlarını yalnız kendi klasöründe")));
    EXPECT_EQ(QApplication::focusWidget(), w->folderField());
    // The refused folder must still be empty.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
}

// A failure on the way undoes every step made before it, and keeps what was there before.
TEST_F(FrmIlkKurulumTest, AFailureMidwayLeavesNothingBehind) {
    // A database folder below a file cannot be made: the settings were written by then.
    {
        // A plain file named "dosya" is created, so any folder path below it cannot be made.
        testsupport::TempDir outside;
        QFile blocker(outside.file(QStringLiteral("dosya")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto w = window();
        w->databaseFolderField()->setText(blocker.fileName() + QStringLiteral("/Veri"));
        w->passwordField()->setFocus();
        type(*w, QStringLiteral("gizli"), QStringLiteral("gizli"), QStringLiteral("A"));
        EXPECT_EQ(w->result(), QDialog::Rejected);
        ASSERT_EQ(m_dialogs.shown().size(), 1);
        EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Hata"));
        EXPECT_TRUE(m_dialogs.shown()[0].text.startsWith(
            QStringLiteral("Kurulum oluşturulamadı; yapılanlar geri alındı.\nAyrıntı: Klasör "
                           "oluşturulamadı: ")))
            << m_dialogs.shown()[0].text.toStdString();
        // Everything under the home, including the settings already written, must be gone again.
        EXPECT_EQ(leftBehind(), QStringList());
        EXPECT_FALSE(app::Application::isInstalled());
    }
    // A file in the template's place refuses the template after the registry was made.
    m_dialogs.clear();
    // A file with known content sits at the template database's path before setup starts, so
    // writing the template must fail.
    const QString templ = userFolder() + QStringLiteral("/Veri/Bos_Data/DATA.FDB");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(templ).path()));
    QFile other(templ);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("önceden");
    other.close();
    // The snapshot includes the folders made just above, so the rollback must keep what existed
    // before it.
    const QStringList before = leftBehind();
    auto w = window();
    // Sample data is requested here, so setup reaches the database steps before it fails.
    type(*w, QStringLiteral("gizli"), QStringLiteral("gizli"), QStringLiteral("A"), true);
    EXPECT_EQ(w->result(), QDialog::Rejected);
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_TRUE(m_dialogs.shown()[0].text.startsWith(
        QStringLiteral("Kurulum oluşturulamadı; yapılanlar geri alındı.\nAyrıntı: Veri tabanı "
                       "hatası: ")))
        << m_dialogs.shown()[0].text.toStdString();
    // Rollback removes only what this attempt made; the pre-existing folders and file stay, and
    // the file keeps its bytes.
    EXPECT_EQ(leftBehind(), before);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("önceden"));
    // The window stays for another try.
    EXPECT_TRUE(w->isVisible());
}

// Runs `then` on the modal window of class T once one is shown. Looks again every 20 ms
// without waiting in between, so that the event loops under it go on.
template <class T>
void whenModal(std::function<void(T*)> then, int tries = 500) {
    // Each try is a new single-shot timer rather than a wait, so the modal's own exec() loop keeps
    // running. With 500 tries at 20 ms, it gives up after roughly ten seconds.
    QTimer::singleShot(20, [then, tries] {
        T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        // No matching modal yet: schedule the next try with one fewer left.
        if (!modal && tries > 0) return whenModal<T>(then, tries - 1);
        if (modal) {
            modal->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
        }
        // Called with null when every try ran out; callers return at once in that case.
        then(modal);
    });
}

// The program without an installation makes one first and then logs in to it, with the login
// window started from the new company and administrator.
TEST_F(FrmIlkKurulumTest, TheProgramMakesAnInstallationAndGoesOnToItsLogin) {
    // Both callbacks are scheduled before login() so they run inside the modal loops it starts.
    app::Application program;
    QString loginCompany, loginUser;
    bool passwordFocused = false;
    whenModal<app::Frm_Ilk_Kurulum>([&](app::Frm_Ilk_Kurulum* kurulum) {
        if (!kurulum) return;
        // The login-window watcher is scheduled before type() finishes the setup. Until the login
        // window appears, the active modal is still the setup window, the cast fails, and it keeps
        // retrying.
        whenModal<app::Frm_Giris>([&](app::Frm_Giris* giris) {
            if (!giris) return;
            loginCompany = giris->companyField()->currentText();
            loginUser = giris->userField()->text();
            // With company and user already filled from the setup, the password field is expected
            // to have focus.
            passwordFocused = QApplication::focusWidget() == giris->passwordField();
            QTest::keyClicks(giris->passwordField(), QStringLiteral("gizli"));
            QTest::keyClick(giris->passwordField(), Qt::Key_Return);
        });
        type(*kurulum, QStringLiteral("gizli"), QStringLiteral("gizli"), QStringLiteral("İLK"));
    });
    // The program must make the installation, log in with the typed password and report success.
    ASSERT_TRUE(program.login()) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(loginCompany, QStringLiteral("İLK"));
    EXPECT_EQ(loginUser, QStringLiteral("YONETICI"));
    EXPECT_TRUE(passwordFocused);
    // A successful login must leave a main window behind.
    EXPECT_NE(program.mainWindow(), nullptr);
    program.close();
}

// With an installation (however incomplete) the program goes straight to its login, as before.
TEST_F(FrmIlkKurulumTest, AnInstallationGoesStraightToTheLogin) {
    // An empty Ayarlar folder alone is expected to count as an installation.
    ASSERT_TRUE(QDir().mkpath(userFolder() + QStringLiteral("/Ayarlar")));
    app::Application program;
    QString shown;
    // Whatever modal dialog opens first is recorded by object name and closed, which makes login()
    // return false.
    whenModal<QDialog>([&](QDialog* w) {
        if (!w) return;
        shown = w->objectName();
        w->close();
    });
    EXPECT_FALSE(program.login());
    EXPECT_EQ(shown, QStringLiteral("Frm_Giris"));
    // Nothing beyond the folders made above may appear.
    EXPECT_EQ(leftBehind(), QStringList()
                                << QStringLiteral("/Zarvo") << QStringLiteral("/Zarvo/Zarvo Stok")
                                << QStringLiteral("/Zarvo/Zarvo Stok/Ayarlar"));
    program.close();
}

}  // namespace
