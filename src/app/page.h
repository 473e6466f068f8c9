#pragma once

#include <QWidget>

namespace app {

// One page of the main window. enter() runs when the page becomes the visible page, leave()
// when it stops being it: pages open their row sets and restore their list layouts on
// entering, and store the layouts on leaving.
class Page : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;
    virtual void enter() {}
    virtual void leave() {}
};

}  // namespace app
