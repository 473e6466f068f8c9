#pragma once

// What the zarvo-admin commands share: failures for the user, the command line, the
// installation folder and the registry's companies.

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <utility>

#include "data/installation.h"
#include "fb/statement.h"

namespace admin {

// A failure with a message for the user.
struct Failure {
    QString text;
};

[[noreturn]] inline void fail(const QString& text) {
    throw Failure{text};
}

// Command-line options of the form "--name value" and "--flag", and positional words.
struct Args {
    QStringList words;
    std::map<QString, QString> values;
    QStringList flags;

    static Args parse(const QStringList& raw, const QStringList& valued, const QStringList& flags) {
        Args a;
        for (int i = 0; i < raw.size(); ++i) {
            const QString& w = raw[i];
            if (!w.startsWith(QLatin1String("--"))) {
                a.words << w;
            } else if (valued.contains(w)) {
                if (i + 1 >= raw.size()) fail(QStringLiteral("%1 bir değer bekliyor.").arg(w));
                a.values[w] = raw[++i];
            } else if (flags.contains(w)) {
                a.flags << w;
            } else {
                fail(QStringLiteral("Bilinmeyen seçenek: %1").arg(w));
            }
        }
        return a;
    }
    QString value(const QString& name, const QString& fallback = {}) const {
        const auto it = values.find(name);
        return it == values.end() ? fallback : it->second;
    }
    bool has(const QString& flag) const { return flags.contains(flag); }
};

// One installation folder, named by --dir or the current folder.
struct Installation : data::Installation {
    using data::Installation::Installation;

    static Installation open(const Args& a) {
        Installation inst(a.value(QStringLiteral("--dir"), QDir::currentPath()));
        if (!QFileInfo::exists(inst.dbAyar()))
            fail(QStringLiteral("Kurulum bulunamadı: %1 yok. --dir ile kurulum klasörünü verin.")
                     .arg(inst.dbAyar()));
        if (inst.databaseFolder().isEmpty())
            fail(QStringLiteral("%1 içinde \"Veri Tabani Yol\" boş.").arg(inst.dbAyar()));
        return inst;
    }
};

// The first company with the code, as at login: its registry ID and DATA_YOL.
inline std::optional<std::pair<qint64, QString>> findCompany(fb::Transaction& tr,
                                                             const QString& code) {
    fb::Statement q(tr,
                    QStringLiteral("SELECT ID, DATA_YOL FROM FIRMA_TANIM WHERE FIRMA_KODU = :KOD "
                                   "ORDER BY ID"));
    q.set(QStringLiteral("KOD"), code);
    q.execute();
    if (!q.next()) return std::nullopt;
    return std::make_pair(q.value(0).toLongLong(), q.value(1).toString());
}

}  // namespace admin
