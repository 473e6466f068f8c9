/*
 * Attaches F6 and Shift+F6 shortcuts to a page; they move the keyboard focus round the given
 * panes. The panes are held as QPointer, so a pane deleted after setup reads as null and is passed
 * over. step finds the pane that holds the focus and hands the focus to the next visible pane in
 * the chosen direction, wrapping at either end.
 */
#include "ui/pane_switch.h"

#include <QApplication>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace ui {

namespace {

void step(const QList<QPointer<QWidget>>& panes, int direction) {
    const int n = int(panes.size());
    if (n == 0) return;
    QWidget* focus = QApplication::focusWidget();
    int current = -1;
    for (int i = 0; i < n; ++i)
        if (panes[i] && focus && (panes[i] == focus || panes[i]->isAncestorOf(focus))) current = i;
    // With no pane holding the focus, the walk starts just outside the list. Going forward from -1
    // tries pane 0 first; going back from n tries pane n-1 first.
    const int start = current >= 0 ? current : (direction > 0 ? -1 : n);
    // k runs up to n, so every pane is tried once, with the current pane tried last. If none is
    // visible, the focus stays where it is.
    for (int k = 1; k <= n; ++k) {
        // Adding n before the second modulo keeps the index non-negative. With 3 panes, start 0
        // and direction -1 give (-1 % 3 + 3) % 3 = 2; start 2 and direction +1 give 0.
        const int i = ((start + direction * k) % n + n) % n;
        if (panes[i] && panes[i]->isVisible()) {
            panes[i]->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

}  // namespace

void addPaneSwitch(QWidget* page, const QList<QWidget*>& panes) {
    QList<QPointer<QWidget>> guarded;
    for (QWidget* p : panes) guarded << QPointer<QWidget>(p);
    auto* next = new QShortcut(QKeySequence(Qt::Key_F6), page);
    // The keys act only while the focus is inside the page, so pages that each have their own
    // switch do not clash.
    next->setContext(Qt::WidgetWithChildrenShortcut);
    // Each lambda holds its own copy of the guarded list. Using the page as the context object
    // ends the connection when the page is deleted.
    QObject::connect(next, &QShortcut::activated, page, [guarded] { step(guarded, 1); });
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), page);
    previous->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(previous, &QShortcut::activated, page, [guarded] { step(guarded, -1); });
}

}  // namespace ui
