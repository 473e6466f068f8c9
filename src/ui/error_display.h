#pragma once

#include <functional>

namespace fb {
class DbError;
}

namespace ui {

// The one display of an error that stops an action: a message box captioned "Hata" with the
// database's text.
void showDatabaseError(const fb::DbError& error);

// Runs an action that a person started (a page, a menu entry, a button). A database error stops
// it and is shown; the program goes on. Returns whether the action ran to its end.
bool runShowingErrors(const std::function<void()>& action);

}  // namespace ui
