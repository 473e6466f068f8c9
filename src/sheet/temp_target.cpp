/*
 * Writes an export beside its target under a random dot-prefixed name and moves it over the target
 * only in commit(); the destructor deletes the temporary file unless commit() succeeded, so
 * callers construct, write to tempPath(), then commit.
 */
#include "sheet/temp_target.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "sheet/sheet_error.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#endif

namespace sheet {
namespace {

QString temporaryNameBeside(const QString& target) {
    const QFileInfo info(target);
    // A random 64-bit value in base 36; with NewOnly in the constructor, a name that already
    // exists makes the open fail instead of overwriting another file.
    const QString random = QString::number(QRandomGenerator::global()->generate64(), 36);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
           random + QStringLiteral(".tmp");
}

// Unlike QFile::rename, replaces an existing target in one step.
bool replaceFile(const QString& from, const QString& to, QString* error) {
#ifdef Q_OS_WIN
    // MOVEFILE_WRITE_THROUGH makes the call return only after the move has been flushed to disk.
    if (MoveFileExW(reinterpret_cast<LPCWSTR>(from.utf16()), reinterpret_cast<LPCWSTR>(to.utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *error = qt_error_string(static_cast<int>(GetLastError()));
#else
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = qt_error_string(errno);
#endif
    return false;
}

}  // namespace

TempTarget::TempTarget(const QString& target) : m_target(target) {
    if (QFileInfo(target).isDir())
        throw writeError(target, QStringLiteral("Bu adda bir klasör var."));
    m_tempPath = temporaryNameBeside(target);
    QFile file(m_tempPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw writeError(target, file.errorString());
}

TempTarget::~TempTarget() {
    if (!m_committed) QFile::remove(m_tempPath);
}

void TempTarget::commit() {
    QString error;
    // On failure m_committed stays false, so the destructor still removes the temporary file and
    // the old target is left in place.
    if (!replaceFile(m_tempPath, m_target, &error)) throw writeError(m_target, error);
    m_committed = true;
}

}  // namespace sheet
