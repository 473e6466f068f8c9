/*
 * A temporary folder that throws when QTemporaryDir could not create it, plus paths to the db
 * scripts.
 */
#include "support/temp_dir.h"

#include <QDir>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() : m_dir(QDir::tempPath() + QStringLiteral("/zarvo-test-XXXXXX")) {
    if (!m_dir.isValid()) throw std::runtime_error("cannot create a temporary folder");
}

QString sourceDir() {
    return QStringLiteral(ZARVO_SOURCE_DIR);
}

QString sqlScript(const QString& name) {
    return sourceDir() + QStringLiteral("/db/") + name;
}

}  // namespace testsupport
