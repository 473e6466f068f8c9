#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A temporary folder removed with the object; its path never ends with a separator.
class TempDir {
  public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const { return m_dir.filePath(relative); }

  private:
    QTemporaryDir m_dir;
};

// The folder that holds the db/*.sql scripts of the source tree.
QString sourceDir();
QString sqlScript(const QString& name);

}  // namespace testsupport
