#pragma once

#include <QList>

class QWidget;

namespace ui {

// F6 moves the keys to the next of a page's panes (a group tree, its list), Shift+F6 to the
// previous one; hidden panes are passed over. Tab cannot do it: a list keeps Tab for its cells.
void addPaneSwitch(QWidget* page, const QList<QWidget*>& panes);

}  // namespace ui
