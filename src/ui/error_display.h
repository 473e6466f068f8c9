#pragma once

#include <functional>

namespace fb {
class DbError;
}

namespace ui {

// The one display of an error that stops an action: a message box captioned "Hata" with the
// database's text. A broken connection is told with the offer to connect again, when the
// program has said how (setReconnect).
void showDatabaseError(const fb::DbError& error);

// How the program opens its databases again after the connection broke: returns the count of
// changes that were written but not saved and are lost with the old connection, or throws
// while the server cannot be reached. An empty function (the default) offers nothing.
void setReconnect(std::function<int()> reconnect);

// Runs an action that a person started (a page, a menu entry, a button). A database error stops
// it and is shown; the program goes on. Returns whether the action ran to its end.
bool runShowingErrors(const std::function<void()>& action);

}  // namespace ui
