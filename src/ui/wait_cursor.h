#pragma once

#include <QApplication>

namespace ui {

// The hourglass for as long as the object lives, or until release() (before a message box,
// which should not show it).
class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { release(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void release() {
        if (m_held) QApplication::restoreOverrideCursor();
        m_held = false;
    }

  private:
    bool m_held = true;
};

}  // namespace ui
