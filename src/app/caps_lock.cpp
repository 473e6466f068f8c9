#include "app/caps_lock.h"

#ifdef ZARVO_HAVE_XTEST
#include <QtGui/qguiapplication_platform.h>

#include <QGuiApplication>
// X11's headers define names (None, Bool, True) that clash with Qt's: they come last, in this
// file of their own.
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

namespace app {

void switchCapsLockOn() {
#ifdef ZARVO_HAVE_XTEST
    auto* x11 = qApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display()) return;  // not on X11: the step is left out
    Display* d = x11->display();
    unsigned int indicators = 0;
    if (XkbGetIndicatorState(d, XkbUseCoreKbd, &indicators) != Success) return;
    if (indicators & 1u) return;  // already on
    const KeyCode caps = XKeysymToKeycode(d, XK_Caps_Lock);
    if (caps == 0) return;
    XTestFakeKeyEvent(d, caps, True, CurrentTime);
    XTestFakeKeyEvent(d, caps, False, CurrentTime);
    XFlush(d);
#endif
}

}  // namespace app
