/*
 * Tests Frm_Firma_Tanimlari against a registry fixture that starts with one company, DEMO, and one
 * user. FirmaTanimlariTest covers adding, changing and cancelling companies: saving a new one
 * copies the template database to a file named from the injected clock and registers it. It also
 * covers a missing template or Db_Ayar.ini, a taken name and closing with Escape. FirmaYedekTest
 * adds a second company and checks backup, confirmed restore onto a new database file, restoring
 * the company the program has open, and the backup settings dialog, reading results through
 * committed(), the database folder's files and m_dialogs.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "admin/frm_firma_tanimlari.h"
#include "core/qt_printers.h"
#include "data/backup.h"
#include "data/password.h"
#include "fb/statement.h"
#include "registry_window_fixture.h"
#include "support/fb_fixture.h"

using admin::Frm_Firma_Tanimlari;

namespace {

// 2024_14_05_33: the name every new company of these tests gets first.
const QDateTime kNow(QDate(2024, 3, 9), QTime(14, 5, 33));

class FirmaTanimlariTest : public admintest::RegistryWindowTest<Frm_Firma_Tanimlari> {
  protected:
    FirmaTanimlariTest() : RegistryWindowTest("firmaListesi", "firmaTanimlari") {}

    // One company and one user, so the list starts with a single row and committedCompanies() with
    // 1; DEMO's database is named 2024_10_00_00.
    void SetUp() override {
        m_inst.addCompany(QStringLiteral("DEMO"), QStringLiteral("2024_10_00_00"));
        m_inst.addUser(QStringLiteral("patron"), data::hashPassword(QStringLiteral("p")));
    }
    // Runs before the window shows. The fixed clock makes every new company's database name that
    // moment, or that name with a suffix when it is taken.
    void beforeShow(Frm_Firma_Tanimlari& w) override {
        w.setClock([] { return kNow; });
    }

    qint64 committedCompanies() {
        return committed(QStringLiteral("SELECT COUNT(*) FROM FIRMA_TANIM")).toLongLong();
    }
    // Lists only company databases. FIRMA.FDB is dropped, and the template under Bos_Data is not
    // seen because entryList does not descend into subfolders.
    QStringList databaseFiles() const {
        QStringList files =
            QDir(m_inst.databaseFolder())
                .entryList({QStringLiteral("*.FDB"), QStringLiteral("*.fdb")}, QDir::Files);
        files.removeAll(QStringLiteral("FIRMA.FDB"));
        return files;
    }
    QString file(const QString& name) const {
        return m_inst.databaseFolder() + QLatin1Char('/') + name;
    }
    // Editing means the second tab is current, the row editors, kaydet and vazgec are enabled, and
    // kapat is disabled.
    void expectEditing(Frm_Firma_Tanimlari& w, Frm_Firma_Tanimlari::Mode mode) {
        EXPECT_EQ(w.mode(), mode);
        EXPECT_EQ(child<QTabWidget>("sayfalar")->currentIndex(), 1);
        EXPECT_TRUE(rows()->isEnabled());
        EXPECT_TRUE(child<QPushButton>("kaydet")->isEnabled());
        EXPECT_TRUE(child<QPushButton>("vazgec")->isEnabled());
        EXPECT_FALSE(child<QPushButton>("kapat")->isEnabled());
    }
    // Browsing is the reverse, except that vazgec is left unchecked.
    void expectBrowsing(Frm_Firma_Tanimlari& w) {
        EXPECT_EQ(w.mode(), Frm_Firma_Tanimlari::Browsing);
        EXPECT_EQ(child<QTabWidget>("sayfalar")->currentIndex(), 0);
        EXPECT_FALSE(rows()->isEnabled());
        EXPECT_FALSE(child<QPushButton>("kaydet")->isEnabled());
        EXPECT_TRUE(child<QPushButton>("kapat")->isEnabled());
    }
};

TEST_F(FirmaTanimlariTest, AddingSavesTheCompanyWithANewDatabaseCopiedFromTheTemplate) {
    Frm_Firma_Tanimlari& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Firma Bilgisi"));
    EXPECT_EQ(w.databaseFolder(), m_inst.databaseFolder());
    expectBrowsing(w);

    click("firmaEkle");
    expectEditing(w, Frm_Firma_Tanimlari::Adding);
    EXPECT_EQ(QApplication::focusWidget(), rows()->editor(QStringLiteral("FIRMA_KODU")));
    EXPECT_EQ(list()->rowCount(), 2);  // the new row is written at once
    type(QStringLiteral("FIRMA_KODU"), QStringLiteral("YENI"));
    type(QStringLiteral("UNVANI"), QStringLiteral("Yeni Şirket Ltd."));
    // The GSM is typed as ten digits and, as checked below, stored formatted: 5321234567 becomes
    // (532)123-4567.
    type(QStringLiteral("GSM"), QStringLiteral("5321234567"));
    click("kaydet");

    // A good save shows no dialog; the streamed text lists any that did appear.
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();
    expectBrowsing(w);
    EXPECT_EQ(committed(QStringLiteral("SELECT UNVANI FROM FIRMA_TANIM WHERE FIRMA_KODU = 'YENI'"))
                  .toString(),
              QStringLiteral("Yeni Şirket Ltd."));
    EXPECT_EQ(committed(QStringLiteral("SELECT GSM FROM FIRMA_TANIM WHERE FIRMA_KODU = 'YENI'"))
                  .toString(),
              QStringLiteral("(532)123-4567"));
    // DATA_YOL takes the name built from the fixed clock.
    EXPECT_EQ(
        committed(QStringLiteral("SELECT DATA_YOL FROM FIRMA_TANIM WHERE FIRMA_KODU = 'YENI'"))
            .toString(),
        QStringLiteral("2024_14_05_33"));
    // A real copy of the template: the new company can be opened.
    EXPECT_NO_THROW(
        fb::Database::attach(testsupport::embedded(file(QStringLiteral("2024_14_05_33.FDB"))))
            .close());

    // Still two rows after the save, with the current line on the new company.
    EXPECT_EQ(list()->rowCount(), 2);
    EXPECT_EQ(list()->text(list()->currentLine(), QStringLiteral("DATA_YOL")),
              QStringLiteral("2024_14_05_33"));
    // The login's list was re-read and still stands on the logged-in company.
    EXPECT_EQ(m_registry.Tbl_Firmalar().rowCount(), 2);
    EXPECT_EQ(m_registry.company(QStringLiteral("FIRMA_KODU")).toString(), QStringLiteral("DEMO"));
}

TEST_F(FirmaTanimlariTest, CancellingAnAddedCompanyLeavesTheRegistryAsItWas) {
    Frm_Firma_Tanimlari& w = open();
    click("firmaEkle");
    type(QStringLiteral("FIRMA_KODU"), QStringLiteral("YENI"));
    click("vazgec");

    expectBrowsing(w);
    // Cancelling removes the row that firmaEkle had written at once, and leaves neither a
    // committed registry row nor a database file.
    EXPECT_EQ(list()->rowCount(), 1);
    EXPECT_EQ(committedCompanies(), 1);
    EXPECT_EQ(databaseFiles(), QStringList{QStringLiteral("2024_10_00_00.FDB")});
    // Committing the registry later (the next save) does not bring the company back.
    click("firmaDegistir");
    click("kaydet");
    EXPECT_EQ(committedCompanies(), 1);
}

TEST_F(FirmaTanimlariTest, AnEmptyCodeKeepsTheCompanyInEditing) {
    // A null code and a code of only spaces must both be refused.
    for (const QString& code : {QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(code.toStdString());
        Frm_Firma_Tanimlari& w = open();
        click("firmaEkle");
        // The null case leaves the editor as firmaEkle set it.
        if (!code.isEmpty()) type(QStringLiteral("FIRMA_KODU"), code);
        m_dialogs.clear();
        click("kaydet");

        ASSERT_EQ(m_dialogs.shown().size(), 1);
        EXPECT_EQ(m_dialogs.shown()[0].text, QStringLiteral("Firma Kodu boş bırakılamaz"));
        expectEditing(w, Frm_Firma_Tanimlari::Adding);
        EXPECT_EQ(databaseFiles().size(), 1);
        EXPECT_EQ(committedCompanies(), 1);
        // vazgec ends the add so the next pass starts from browsing again.
        click("vazgec");
    }
}

// Where the company's database cannot be made, the company is not saved and stays in
// editing with the reason shown.
TEST_F(FirmaTanimlariTest, ACompanyWhoseDatabaseCannotBeCreatedIsNotSaved) {
    const QString templ = m_inst.databaseFolder() + QStringLiteral("/Bos_Data/DATA.FDB");
    const QString moved = m_inst.dir() + QStringLiteral("/DATA.FDB");
    struct Case {
        const char* what;
        std::function<void()> breakIt;
    };
    // The cases run in turn on one installation. The template moved in the first pass is put back
    // at its end, so each pass fails for one reason only.
    const Case cases[] = {
        {"template missing", [&] { ASSERT_TRUE(QFile::rename(templ, moved)); }},
        {"Db_Ayar.ini missing",
         [&] { ASSERT_TRUE(QFile::remove(m_inst.settingsFile(QStringLiteral("Db_Ayar.ini")))); }},
    };
    logIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        Frm_Firma_Tanimlari& w = open();
        click("firmaEkle");
        type(QStringLiteral("FIRMA_KODU"), QStringLiteral("YENI"));
        m_dialogs.clear();
        click("kaydet");

        ASSERT_EQ(m_dialogs.shown().size(), 1);
        EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Error);
        EXPECT_FALSE(m_dialogs.shown()[0].text.isEmpty());
        expectEditing(w, Frm_Firma_Tanimlari::Adding);
        EXPECT_EQ(committedCompanies(), 1);
        EXPECT_EQ(databaseFiles(), QStringList{QStringLiteral("2024_10_00_00.FDB")});
        // DATA_YOL stays null on the row, so a failed attempt reserves no name.
        EXPECT_TRUE(rows()->value(QStringLiteral("DATA_YOL")).isNull());
        click("vazgec");
        // Only the first case moved the template, hence the check before moving it back.
        if (QFile::exists(moved)) {
            ASSERT_TRUE(QFile::rename(moved, templ));
        }
    }
}

TEST_F(FirmaTanimlariTest, SavingSucceedsOnceTheTemplateIsBack) {
    const QString templ = m_inst.databaseFolder() + QStringLiteral("/Bos_Data/DATA.FDB");
    const QString moved = m_inst.dir() + QStringLiteral("/DATA.FDB");
    ASSERT_TRUE(QFile::rename(templ, moved));
    Frm_Firma_Tanimlari& w = open();
    click("firmaEkle");
    type(QStringLiteral("FIRMA_KODU"), QStringLiteral("YENI"));
    click("kaydet");
    // With the template gone the first save fails and leaves the window in Adding.
    ASSERT_EQ(w.mode(), Frm_Firma_Tanimlari::Adding);

    // With the template back, the same edit saves without re-entering the code, and the file takes
    // the clock's plain name because the failed attempt created none.
    ASSERT_TRUE(QFile::rename(moved, templ));
    click("kaydet");
    expectBrowsing(w);
    EXPECT_EQ(committedCompanies(), 2);
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("2024_14_05_33.FDB"))));
}

TEST_F(FirmaTanimlariTest, ATakenDatabaseNameGetsASuffixAndNothingIsOverwritten) {
    // Taken by a file without a company, and by a company whose file has gone.
    QFile other(file(QStringLiteral("2024_14_05_33.FDB")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("someone else's");
    other.close();
    m_inst.registrySql(
        QStringLiteral("INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, DATA_YOL) "
                       "VALUES (NEXT VALUE FOR GEN_FIRMA_TANIM_ID, 'KAYIP', '2024_14_05_33_2')"));

    Frm_Firma_Tanimlari& w = open();
    click("firmaEkle");
    type(QStringLiteral("FIRMA_KODU"), QStringLiteral("YENI"));
    click("kaydet");

    expectBrowsing(w);
    // Both taken names are skipped, 2024_14_05_33 because of the file and 2024_14_05_33_2 because
    // of KAYIP's row, so the next try, _3, is used.
    EXPECT_EQ(
        committed(QStringLiteral("SELECT DATA_YOL FROM FIRMA_TANIM WHERE FIRMA_KODU = 'YENI'"))
            .toString(),
        QStringLiteral("2024_14_05_33_3"));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("2024_14_05_33_3.FDB"))));
    // No file is made under KAYIP's name, and the existing file keeps its bytes.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("2024_14_05_33_2.FDB"))));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("someone else's"));
}

TEST_F(FirmaTanimlariTest, ChangingTheCodeKeepsTheDatabaseAndTheLogin) {
    Frm_Firma_Tanimlari& w = open();
    click("firmaDegistir");
    expectEditing(w, Frm_Firma_Tanimlari::Changing);
    // Changing starts from the current company's values.
    EXPECT_EQ(rows()->value(QStringLiteral("FIRMA_KODU")).toString(), QStringLiteral("DEMO"));
    type(QStringLiteral("FIRMA_KODU"), QStringLiteral("DEMO2"));
    click("kaydet");

    expectBrowsing(w);
    // A new code keeps DATA_YOL, so the database is neither renamed nor copied and only one file
    // remains after the save.
    EXPECT_EQ(
        committed(QStringLiteral("SELECT DATA_YOL FROM FIRMA_TANIM WHERE FIRMA_KODU = 'DEMO2'"))
            .toString(),
        QStringLiteral("2024_10_00_00"));
    EXPECT_EQ(databaseFiles().size(), 1);
    // The login's list shows the change and still stands on the logged-in company.
    EXPECT_EQ(m_registry.company(QStringLiteral("FIRMA_KODU")).toString(), QStringLiteral("DEMO2"));
}

TEST_F(FirmaTanimlariTest, ChangingWithNoCompanyListedIsRefused) {
    m_inst.registrySql(QStringLiteral("DELETE FROM FIRMA_TANIM"));
    // Reconnecting re-reads the emptied registry into the login's lists before the window opens.
    m_registry.connectTo(testsupport::embedded(m_inst.registryPath()));
    Frm_Firma_Tanimlari& w = open();
    click("firmaDegistir");

    // Changing with nothing listed gives one information dialog, and the window stays in browsing.
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Bilgi"));
    EXPECT_EQ(m_dialogs.shown()[0].text, QStringLiteral("Değiştirilecek firma kaydı bulunamadı !"));
    EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Information);
    expectBrowsing(w);
}

// Escape while a company is being added asks first; "Evet" saves it as "Kaydet" does, with
// its database, "Hayır" drops it. Either way the window closes and lets go of its list.
TEST_F(FirmaTanimlariTest, ClosingWhileAddingAsksWhetherToSave) {
    // The "no" pass runs first, so the "yes" pass starts from the same single committed company
    // and no database file under the clock's name.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Evet" : "Hayır");
        Frm_Firma_Tanimlari& w = open();
        click("firmaEkle");
        type(QStringLiteral("FIRMA_KODU"), QStringLiteral("YENI"));
        m_dialogs.clear();
        m_dialogs.answer(yes);
        // Escape goes to the window itself, and the question is the only dialog either way.
        QTest::keyClick(&w, Qt::Key_Escape);

        ASSERT_EQ(m_dialogs.shown().size(), 1);
        EXPECT_TRUE(m_dialogs.shown()[0].question);
        EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Onay"));
        EXPECT_EQ(m_dialogs.shown()[0].text,
                  QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"));
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(m_registry.Tbl_Firma_Tanim().isOpen());
        EXPECT_EQ(committedCompanies(), yes ? 2 : 1);
        EXPECT_EQ(QFile::exists(file(QStringLiteral("2024_14_05_33.FDB"))), yes);
    }
}

}  // namespace

// Backups from the window; the logged-in company is open here, through the embedded engine.
class FirmaYedekTest : public FirmaTanimlariTest {
  protected:
    // A second company with its own database, so backup and restore can act on a company other
    // than the logged-in DEMO.
    void SetUp() override {
        FirmaTanimlariTest::SetUp();
        m_inst.addCompany(QStringLiteral("IKI"), QStringLiteral("2024_11_00_00"));
    }
    // Moves the list's current line to the first row with that code; an unknown code records a
    // failure and leaves the current line where it was.
    void select(const QString& code) {
        for (int line = 0; line < list()->rowCount(); ++line)
            if (list()->text(line, QStringLiteral("FIRMA_KODU")) == code) {
                list()->setCurrentLine(line);
                return;
            }
        ADD_FAILURE() << "not listed: " << code.toStdString();
    }
    // Connection parameters for a company's database, found through its committed DATA_YOL, so the
    // path follows a restore that moved the company to a new file.
    fb::ConnectParams company(const QString& code) {
        return testsupport::embedded(file(
            committed(QStringLiteral("SELECT DATA_YOL FROM FIRMA_TANIM WHERE FIRMA_KODU = '%1'")
                          .arg(code))
                .toString() +
            QStringLiteral(".FDB")));
    }
    // Counts the company's account cards through its own connection and transaction.
    qint64 accounts(const QString& code) {
        fb::Database db = fb::Database::attach(company(code));
        fb::Transaction tr(db);
        return fb::Statement::scalar(tr, QStringLiteral("SELECT COUNT(*) FROM CARI_KART"))
            .toLongLong();
    }
    // Adds one account card and commits, so accounts() grows by exactly one.
    void addAccount(const QString& code) {
        fb::Database db = fb::Database::attach(company(code));
        fb::Transaction tr(db);
        fb::Statement::run(tr, QStringLiteral("INSERT INTO CARI_KART (ID, UNVANI, CARI_GRUP_ID) "
                                              "VALUES (GEN_ID(GEN_CARI_KART_ID, 1), 'Yeni', -1)"));
        tr.commit();
    }
    // Lists the files matching the pattern in Yedek under the installation, where the window's
    // backups land by default.
    QStringList backups(const QString& pattern) const {
        return QDir(m_inst.dir() + QStringLiteral("/Yedek")).entryList({pattern}, QDir::Files);
    }
};

TEST_F(FirmaYedekTest, YedekleMakesAVerifiedBackupOfTheSelectedCompany) {
    addAccount(QStringLiteral("IKI"));
    open();
    select(QStringLiteral("IKI"));
    click("yedekle");

    // The backup file is named after the company code, and exactly one is expected.
    const QStringList made = backups(QStringLiteral("IKI_*.fbk"));
    ASSERT_EQ(made.size(), 1);
    const QString path = m_inst.dir() + QStringLiteral("/Yedek/") + made[0];
    ASSERT_EQ(m_dialogs.shown().size(), 1) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(m_dialogs.shown()[0].text, QStringLiteral("Yedek alındı: %1").arg(path));
    EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Information);
    // What the file holds comes back whole.
    testsupport::TempDir tmp;
    // Restoring into a temporary file and counting cards checks that the backup holds the account
    // added above.
    data::restoreDatabase(path, testsupport::embedded(tmp.file(QStringLiteral("geri.fdb"))));
    fb::Database db =
        fb::Database::attach(testsupport::embedded(tmp.file(QStringLiteral("geri.fdb"))));
    fb::Transaction tr(db);
    EXPECT_EQ(
        fb::Statement::scalar(tr, QStringLiteral("SELECT COUNT(*) FROM CARI_KART")).toLongLong(),
        accounts(QStringLiteral("IKI")));

    // The company the user is logged in to is backed up while it stays open.
    m_dialogs.clear();
    // DEMO is the logged-in company; its backup must still end in an information dialog.
    select(QStringLiteral("DEMO"));
    click("yedekle");
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].icon, core::Dialogs::Icon::Information)
        << m_dialogs.shown()[0].text.toStdString();
    EXPECT_EQ(backups(QStringLiteral("DEMO_*")).size(), 1);
}

TEST_F(FirmaYedekTest, GeriYukleReplacesTheSelectedCompanyOnlyWhenConfirmed) {
    const qint64 before = accounts(QStringLiteral("IKI"));
    testsupport::TempDir tmp;
    const QString backup = tmp.file(QStringLiteral("iki.fbk"));
    // The backup is taken before addAccount, so it holds the original card count while the live
    // database holds one more.
    data::backupDatabase(company(QStringLiteral("IKI")), backup);
    addAccount(QStringLiteral("IKI"));

    Frm_Firma_Tanimlari& w = open();
    QString offeredFolder;
    // The chooser is replaced so no file dialog opens; it records the folder offered and returns
    // the backup.
    w.setFileChooser([&](QWidget*, const QString& folder) {
        offeredFolder = folder;
        return backup;
    });
    select(QStringLiteral("IKI"));
    // Declining the question leaves the card count and both database files untouched.
    m_dialogs.answer(false);
    click("geriYukle");
    EXPECT_EQ(offeredFolder, m_inst.dir() + QStringLiteral("/Yedek"));
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_TRUE(m_dialogs.shown()[0].question);
    EXPECT_EQ(accounts(QStringLiteral("IKI")), before + 1);
    EXPECT_EQ(databaseFiles().size(), 2);

    m_dialogs.clear();
    m_dialogs.answer(true);
    click("geriYukle");
    // Once confirmed there are two dialogs: the question and the result.
    ASSERT_EQ(m_dialogs.shown().size(), 2) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(m_dialogs.shown()[1].text.startsWith(QStringLiteral("Geri yüklendi: \"IKI\"")))
        << m_dialogs.shown()[1].text.toStdString();
    // The data goes to a new file named from the clock and IKI's DATA_YOL moves to it. The old
    // 2024_11_00_00 file is gone, so only DEMO's file and the new one remain.
    EXPECT_EQ(committed(QStringLiteral("SELECT DATA_YOL FROM FIRMA_TANIM WHERE FIRMA_KODU = 'IKI'"))
                  .toString(),
              QStringLiteral("2024_14_05_33"));
    EXPECT_EQ(accounts(QStringLiteral("IKI")), before);
    EXPECT_EQ(databaseFiles(), (QStringList{QStringLiteral("2024_10_00_00.FDB"),
                                            QStringLiteral("2024_14_05_33.FDB")}));
    EXPECT_EQ(backups(QStringLiteral("IKI_*.fbk")).size(), 1);  // the replaced data
    EXPECT_EQ(list()->text(list()->currentLine(), QStringLiteral("DATA_YOL")),
              QStringLiteral("2024_14_05_33"));

    // The logged-in company is in use: nothing is replaced and nothing is left behind.
    m_dialogs.clear();
    select(QStringLiteral("DEMO"));
    m_dialogs.answer(true);
    click("geriYukle");
    // For DEMO the question is still asked, then an error follows, with DATA_YOL and the file
    // count unchanged.
    ASSERT_EQ(m_dialogs.shown().size(), 2);
    EXPECT_EQ(m_dialogs.shown()[1].icon, core::Dialogs::Icon::Error);
    EXPECT_EQ(
        committed(QStringLiteral("SELECT DATA_YOL FROM FIRMA_TANIM WHERE FIRMA_KODU = 'DEMO'"))
            .toString(),
        QStringLiteral("2024_10_00_00"));
    EXPECT_EQ(databaseFiles().size(), 2);
}

// Told which company the program has open, the window restores that one too: the program lets
// go of it for the replacement and its lists then show the restored data.
TEST_F(FirmaYedekTest, RestoringTheOpenCompanyMovesTheProgramOntoTheRestoredDatabase) {
    testsupport::TempDir tmp;
    const QString backup = tmp.file(QStringLiteral("demo.fbk"));
    data::backupDatabase(company(QStringLiteral("DEMO")), backup);
    const qint64 before = accounts(QStringLiteral("DEMO"));
    addAccount(QStringLiteral("DEMO"));
    Frm_Firma_Tanimlari& w = open();
    // setOpenCompany hands the window the program's own connection, which is what lets DEMO be
    // restored here.
    w.setOpenCompany(&m_company);
    // The card list is opened before the restore so it can show it was re-read: it holds the
    // original count plus one now and the original count afterwards.
    data::RowSet& cards = m_company.rowSet(QStringLiteral("Tbl_Cari_Kart"));
    cards.open();
    ASSERT_EQ(cards.rowCount(), before + 1);

    w.setFileChooser([&](QWidget*, const QString&) { return backup; });
    select(QStringLiteral("DEMO"));
    m_dialogs.answer(true);
    click("geriYukle");
    ASSERT_EQ(m_dialogs.shown().size(), 2) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(m_dialogs.shown()[0].text.contains(QStringLiteral("bu programda açık")));
    EXPECT_TRUE(m_dialogs.shown()[1].text.startsWith(QStringLiteral("Geri yüklendi: \"DEMO\"")))
        << m_dialogs.shown()[1].text.toStdString();

    const QString dataYol =
        committed(QStringLiteral("SELECT DATA_YOL FROM FIRMA_TANIM WHERE FIRMA_KODU = 'DEMO'")).toString();
    // The restored data gets a new name, m_company ends up connected to that file, and the old
    // 2024_10_00_00 file is removed.
    EXPECT_NE(dataYol, QStringLiteral("2024_10_00_00"));
    ASSERT_TRUE(m_company.isConnected());
    EXPECT_TRUE(m_company.databasePath().endsWith(dataYol + QStringLiteral(".FDB")))
        << m_company.databasePath().toStdString();
    EXPECT_EQ(cards.rowCount(), before);
    EXPECT_EQ(accounts(QStringLiteral("DEMO")), before);
    EXPECT_FALSE(databaseFiles().contains(QStringLiteral("2024_10_00_00.FDB")));
}

TEST_F(FirmaYedekTest, YedekAyarlariSetsTheFolderAndTheKeptCount) {
    open();
    const QString folder = m_inst.dir() + QStringLiteral("/Baska/Yedekler");
    QString shownFolder;
    int shownKept = 0;
    // The settings dialog is modal, so a zero-delay timer that fires once click() has opened it
    // reads and changes its contents. It records the shown folder and count, sets a new folder and
    // 3 kept backups, and presses OK.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->objectName(), QStringLiteral("Frm_Yedek_Ayarlari"));
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("yedekKlasoru"));
        auto* kept = dialog->findChild<QSpinBox*>(QStringLiteral("yedekSayisi"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("dugmeler"));
        ASSERT_TRUE(edit && kept && buttons);
        shownFolder = edit->text();
        shownKept = kept->value();
        edit->setText(folder);
        kept->setValue(3);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    click("yedekAyarlari");

    // The dialog starts from the defaults: Yedek under the installation and kDefaultKeptBackups.
    EXPECT_EQ(shownFolder, m_inst.dir() + QStringLiteral("/Yedek"));
    EXPECT_EQ(shownKept, data::kDefaultKeptBackups);
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();
    // After OK the folder is stored and created on disk although it did not exist before, and the
    // kept count is 3.
    EXPECT_EQ(data::backupFolder(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(data::keptBackupCount(), 3);
}
