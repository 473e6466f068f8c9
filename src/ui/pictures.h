#pragma once

#include <QIcon>
#include <QString>

namespace ui {

// Small pictures of the lists and trees, drawn at run time so that they follow no file and
// stay sharp at any scale. Each is made once per process and shared.

// A group of a group tree: a folder, coloured by its depth (0 for a top-level group), drawn
// open while its subgroups are shown.
QIcon groupIcon(int level, bool open);
// The mark of a row that has notes: a sheet of paper with lines.
QIcon notesIcon();
// The balance state of a card: "K" closed, "B" owes us, "A" we owe; a null icon for anything
// else.
QIcon balanceStateIcon(const QString& state);

}  // namespace ui
