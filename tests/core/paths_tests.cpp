#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "core/inifile.h"
#include "core/paths.h"
#include "core/settingsfiles.h"
#include "file_bytes.h"
#include "support/temp_dir.h"

namespace {

using core::ProgramFolder;
using testsupport::writeBytes;

// Every test starts without an override and with the per-user data folder inside a temporary
// folder; both are put back afterwards.
class PathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_savedDataHome = qgetenv("XDG_DATA_HOME");
        m_hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
        ProgramFolder::setOverride({});
    }
    void TearDown() override {
        ProgramFolder::setOverride({});
        if (m_hadDataHome)
            qputenv("XDG_DATA_HOME", m_savedDataHome);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    testsupport::TempDir dataHome;
    testsupport::TempDir install;

  private:
    QByteArray m_savedDataHome;
    bool m_hadDataHome = false;
};

// A settings folder beside the test executable for as long as the object lives.
class SettingsBesideExecutable {
  public:
    SettingsBesideExecutable()
        : m_folder(QCoreApplication::applicationDirPath() + QStringLiteral("/Ayarlar")) {
        m_created = QDir().mkdir(m_folder);
    }
    ~SettingsBesideExecutable() {
        if (m_created) QDir().rmdir(m_folder);
    }
    bool created() const { return m_created; }

  private:
    QString m_folder;
    bool m_created = false;
};

TEST_F(PathsTest, ProgramFolderIsTheExecutablesFolderWhenItHoldsAyarlar) {
    {
        const SettingsBesideExecutable settings;
        if (!settings.created()) GTEST_SKIP() << "an Ayarlar folder already sits beside the test";
        EXPECT_EQ(ProgramFolder::path(), QCoreApplication::applicationDirPath());
        EXPECT_EQ(ProgramFolder::settingsFile(u"Db_Ayar.ini"),
                  QCoreApplication::applicationDirPath() + "/Ayarlar/Db_Ayar.ini");
    }
    // Formed afresh: without the folder the next call falls back at once.
    EXPECT_EQ(ProgramFolder::path(), dataHome.path() + "/Zarvo/Zarvo Stok");
    EXPECT_EQ(ProgramFolder::userDataFolder(), dataHome.path() + "/Zarvo/Zarvo Stok");
}

TEST_F(PathsTest, SettingsAndReportPathsFollowTheOverride) {
    ProgramFolder::setOverride(install.path() + "/");
    const QString root = install.path();
    EXPECT_EQ(ProgramFolder::path(), root);
    EXPECT_EQ(ProgramFolder::settingsFolder(), root + "/Ayarlar");
    EXPECT_EQ(ProgramFolder::settingsFile("Db_Ayar.ini"), root + "/Ayarlar/Db_Ayar.ini");
    EXPECT_EQ(ProgramFolder::settingsFile(core::settingsfiles::layout::kSatisSevk),
              root + "/Ayarlar/Satis_Sevk");
    EXPECT_EQ(ProgramFolder::reportFolder(), root + "/Rapor");
    EXPECT_EQ(ProgramFolder::reportFolder("Cari"), root + "/Rapor/Cari");
    EXPECT_EQ(ProgramFolder::valueListFile(1), root + "/Ayarlar/Mru.ini");
    EXPECT_EQ(ProgramFolder::valueListFile(32), root + "/Ayarlar/SV_Teslim_Alan.ini");
    EXPECT_EQ(ProgramFolder::valueListFile(0), QString());
    EXPECT_EQ(ProgramFolder::valueListFile(33), QString());

    // A relative override is taken from the current folder.
    ProgramFolder::setOverride("kurulum");
    EXPECT_EQ(ProgramFolder::path(), QDir::currentPath() + "/kurulum");
}

TEST_F(PathsTest, SettingsFileNamesInListOrder) {
    using namespace core::settingsfiles;
    // Spot checks at the group boundaries of the list numbers.
    EXPECT_EQ(valueListFileName(5), u"Mru_Hesap_Sahibi.ini");
    EXPECT_EQ(valueListFileName(9), u"Cari_Ozel_Kod.ini");
    EXPECT_EQ(valueListFileName(13), u"Uretici.ini");
    EXPECT_EQ(valueListFileName(17), u"SH_Mru.ini");
    EXPECT_EQ(valueListFileName(21), u"Arac_Turu.ini");
    EXPECT_EQ(valueListFileName(24), u"A_Teslim_Alan.ini");
    EXPECT_EQ(valueListFileName(28), u"SV_Ozel_Alan1.ini");
    QSet<QString> distinct;
    for (const QStringView name : kValueLists) distinct.insert(name.toString().toLower());
    for (const QStringView name : kLayoutFiles) distinct.insert(name.toString().toLower());
    EXPECT_EQ(distinct.size(), 42);
}

TEST_F(PathsTest, DatabaseFolderIsReadUnchanged) {
    ProgramFolder::setOverride(install.path());
    EXPECT_EQ(core::databaseFolder(), QString());  // no Db_Ayar.ini yet
    EXPECT_EQ(core::registryPath(core::databaseFolder()), "/FIRMA.FDB");

    QDir(install.path()).mkdir("Ayarlar");
    writeBytes(install.file("Ayarlar/Db_Ayar.ini"),
               "[db_yol]\r\nveri tabani yol=/srv/zarvo/veri/\r\n");
    const QString folder = core::databaseFolder();
    EXPECT_EQ(folder, "/srv/zarvo/veri/");
    EXPECT_EQ(core::registryPath(folder), "/srv/zarvo/veri//FIRMA.FDB");
    EXPECT_EQ(core::templatePath(folder), "/srv/zarvo/veri//Bos_Data/DATA.FDB");

    ASSERT_TRUE(core::writeDatabaseFolder("C:\\Zarvo\\Veri"));
    EXPECT_EQ(core::databaseFolder(), "C:\\Zarvo\\Veri");
    EXPECT_EQ(core::registryPath(core::databaseFolder()), "C:\\Zarvo\\Veri/FIRMA.FDB");
}

TEST_F(PathsTest, RecognisesServerFolders) {
    struct Case {
        const char* folder;
        bool server;
    };
    const Case cases[] = {
        {"/srv/zarvo", false},
        {"", false},
        {"C:\\Zarvo\\Veri", false},
        {"C:/Zarvo/Veri", false},
        {"\\\\nas\\paylasim\\veri", false},
        {"/mnt/a:b", false},
        {"./veri:x", false},
        {"sunucu:/srv/zarvo", true},
        {"sunucu/3051:/srv/zarvo", true},
        {"192.168.1.5:C:\\Zarvo\\Veri", true},
        {"[::1]:/srv/zarvo", true},
        {"inet://sunucu/srv/zarvo", true},
        {"xnet://zarvo", true},
    };
    for (const Case& c : cases) EXPECT_EQ(core::isServerPath(c.folder), c.server) << c.folder;
}

class CompanyDatabasePathTest : public ::testing::Test {
  protected:
    testsupport::TempDir db;
    void createFile(const QString& name) { writeBytes(db.file(name), "x"); }
};

TEST_F(CompanyDatabasePathTest, ExtensionIsMatchedWithoutRegardToLetterCase) {
    const QString base = db.path() + "/2024_14_05_33";
    EXPECT_EQ(core::companyDatabasePath(db.path(), "2024_14_05_33"), base + ".Fdb");

    createFile("2024_14_05_33.FDB");  // as a new company's file is created
    EXPECT_EQ(core::companyDatabasePath(db.path(), "2024_14_05_33"), base + ".FDB");
    // The folder with a trailing separator: found through the doubled separator, kept as is.
    EXPECT_EQ(core::companyDatabasePath(db.path() + "/", "2024_14_05_33"),
              db.path() + "//2024_14_05_33.FDB");

    createFile("2024_14_05_33.Fdb");
    EXPECT_EQ(core::companyDatabasePath(db.path(), "2024_14_05_33"), base + ".Fdb");

    createFile("ESKI.fdb");
    EXPECT_EQ(core::companyDatabasePath(db.path(), "ESKI"), db.path() + "/ESKI.fdb");
    // Only the extension's case is free: the name itself must match.
    EXPECT_EQ(core::companyDatabasePath(db.path(), "eski"), db.path() + "/eski.Fdb");
    createFile("ESKI.fdb.bak");
    createFile("ESKI2.fdb");
    EXPECT_EQ(core::companyDatabasePath(db.path(), "ESKI"), db.path() + "/ESKI.fdb");
}

// A server's disk cannot be listed and may tell letter cases apart: the spelling the program
// creates comes first, the others after it.
TEST_F(CompanyDatabasePathTest, ServerFolderIsJoinedWithoutLookingAtTheDisk) {
    EXPECT_EQ(core::companyDatabasePath("sunucu:/srv/zarvo", "2024_14_05_33"),
              "sunucu:/srv/zarvo/2024_14_05_33.FDB");
    EXPECT_EQ(core::companyDatabasePaths("sunucu:/srv/zarvo", "A"),
              (QStringList{"sunucu:/srv/zarvo/A.FDB", "sunucu:/srv/zarvo/A.Fdb",
                           "sunucu:/srv/zarvo/A.fdb"}));
    EXPECT_EQ(core::companyDatabasePaths(db.path(), "A"), QStringList{db.path() + "/A.Fdb"});
    EXPECT_EQ(core::registryPath("sunucu/3051:/srv/zarvo/"), "sunucu/3051:/srv/zarvo//FIRMA.FDB");
}

// The shipped files are found from the executable's own folder, so an installed tree works under
// any prefix and after being moved; a program in the build folder reads the sources instead.
TEST(ShippedDataFolderTest, FollowsTheExecutable) {
    testsupport::TempDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("usr/bin"));
    ASSERT_TRUE(QDir(root.path()).mkpath("usr/share/zarvo-stok/db"));
    ASSERT_TRUE(QDir(root.path()).mkpath("opt/zarvo/bin"));
    ASSERT_TRUE(QDir(root.path()).mkpath("opt/zarvo/share/zarvo-stok"));
    ASSERT_TRUE(QDir(root.path()).mkpath("bare/bin"));

    EXPECT_EQ(core::shippedDataFolder(root.path() + "/usr/bin"),
              root.path() + "/usr/share/zarvo-stok");
    EXPECT_EQ(core::shippedDataFolder(root.path() + "/opt/zarvo/bin/"),
              root.path() + "/opt/zarvo/share/zarvo-stok");
    // Installed without its shared files, away from any build folder: nothing to offer.
    EXPECT_EQ(core::shippedDataFolder(root.path() + "/bare/bin"), QString());
    EXPECT_EQ(core::shippedDataFolder(QString()), QString());

    // This test runs from the build folder, where the sources stand in for the shipped files.
    const QString source = QDir::cleanPath(QStringLiteral(ZARVO_SOURCE_DIR));
    EXPECT_EQ(core::shippedDataFolder(), source);
    EXPECT_TRUE(QFileInfo::exists(core::shippedDataFolder() + "/db/company.sql"));
}

}  // namespace
