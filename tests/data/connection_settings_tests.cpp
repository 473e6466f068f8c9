/*
 * Tests how data::connectParams picks the Firebird user and password for a database path. The user
 * comes from the Kullanici key of the DB_YOL section in the settings file, else from ISC_USER,
 * else it is SYSDBA. The password comes from ISC_PASSWORD. EnvVar changes a variable only for one
 * scope, so no test leaves its environment to the next.
 */
#include <gtest/gtest.h>

#include "core/inifile.h"
#include "data/connection_settings.h"
#include "support/temp_dir.h"

namespace {

// Sets an environment variable for the length of a scope.
class EnvVar {
  public:
    // The old value and whether it was set are read before the change. A null QByteArray unsets
    // the variable, while an empty but non-null one would set it to an empty value.
    EnvVar(const char* name, const QByteArray& value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Restores the variable: a variable that was unset before is unset again, not set to an empty
    // value.
    ~EnvVar() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

TEST(ConnectionSettings, UserNameFromSettingsThenEnvironmentThenDefault) {
    testsupport::TempDir dir;
    const QString ini = dir.file(QStringLiteral("Db_Ayar.ini"));
    const QString path = QStringLiteral("/veri/FIRMA.FDB");
    // Held for the whole test. The inner scopes' EnvVar objects put ISC_PASSWORD back to unset
    // when they end.
    EnvVar noPassword("ISC_PASSWORD", QByteArray());
    {
        EnvVar noUser("ISC_USER", QByteArray());
        const fb::ConnectParams p = data::connectParams(path, ini, QStringLiteral("/veri"));
        EXPECT_EQ(p.user, QStringLiteral("SYSDBA"));
        EXPECT_EQ(p.path, path);
        EXPECT_TRUE(p.password.isEmpty());  // embedded: no password is looked up
    }
    {
        EnvVar user("ISC_USER", "MUHASEBE");
        EnvVar password("ISC_PASSWORD", "ortamdan");
        fb::ConnectParams p = data::connectParams(path, ini, QStringLiteral("/veri"));
        EXPECT_EQ(p.user, QStringLiteral("MUHASEBE"));
        EXPECT_EQ(p.password, QStringLiteral("ortamdan"));

        // Written after ISC_USER is set, so the next call shows the settings file winning over the
        // environment.
        ASSERT_TRUE(core::IniFile::write(ini, QStringLiteral("DB_YOL"), QStringLiteral("Kullanici"),
                                         QStringLiteral("ZARVO")));
        p = data::connectParams(path, ini, QStringLiteral("/veri"));
        EXPECT_EQ(p.user, QStringLiteral("ZARVO"));
    }
}

}  // namespace
