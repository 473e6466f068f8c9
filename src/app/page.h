#pragma once

#include <QVBoxLayout>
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

// A page made of a subject's own widget (the accounts pages, the stock pages, ...), which
// lives in a library below this one and only needs to offer enter() and leave().
template <class Content>
class ContentPage : public Page {
  public:
    explicit ContentPage(Content* content, QWidget* parent = nullptr)
        : Page(parent), m_content(content) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }
    void enter() override { m_content->enter(); }
    void leave() override { m_content->leave(); }
    Content* content() const { return m_content; }

  private:
    Content* m_content;
};

}  // namespace app
