/*
 * Keeps the process-wide Dialogs pointer, which starts at a static do-nothing instance and returns
 * to it on install(nullptr), so current() always has an object to return.
 */
#include "core/dialogs.h"

namespace core {
namespace {

class Silent : public Dialogs {
public:
    void message(const QString&, const QString&, Icon) override {}
    bool ask(const QString&, const QString&, Icon) override { return false; }
};

Silent g_silent;
Dialogs* g_current = &g_silent;

}  // namespace

Dialogs& Dialogs::current() { return *g_current; }

void Dialogs::install(Dialogs* d) { g_current = d ? d : &g_silent; }

}  // namespace core
