#pragma once

#include <QDialog>

namespace app {

// The about window: product, version and the maker's contact details.
class FRMHAKKINDA : public QDialog {
    Q_OBJECT
  public:
    explicit FRMHAKKINDA(QWidget* parent = nullptr);
};

}  // namespace app
