#pragma once

namespace app {

// Switches Caps Lock on when it is off, so that typing starts in capitals. Done through X11's
// XTest where the program runs on X11; elsewhere it does nothing.
void switchCapsLockOn();

}  // namespace app
