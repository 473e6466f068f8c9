#pragma once

#include <QString>

namespace sheet {

// A file that is written under a temporary name in the target's folder and takes the target's
// name only when it is complete, so a failed or abandoned export never leaves a half-written
// file behind and never destroys the file that was there before.
class TempTarget {
  public:
    // Creates the empty temporary file at once, so an unwritable folder is reported before any
    // work is done. Throws SheetError.
    explicit TempTarget(const QString& target);
    ~TempTarget();
    TempTarget(const TempTarget&) = delete;
    TempTarget& operator=(const TempTarget&) = delete;

    const QString& target() const { return m_target; }
    const QString& tempPath() const { return m_tempPath; }

    // Replaces the target with the temporary file. Throws SheetError.
    void commit();

  private:
    QString m_target;
    QString m_tempPath;
    bool m_committed = false;
};

}  // namespace sheet
