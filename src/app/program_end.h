#pragma once

namespace app {

// How the program ends, whatever ends it.
//
// The database client library shuts its engine down from handlers of its own: on SIGINT and
// SIGTERM (after which the program went on with dead connections and never ended) and inside
// exit() (where, with the display already gone, it could spin for ever while holding the
// embedded engine's machine-wide lock, so every other program on the machine hung). So the
// program ends only through finish(): the client is shut down from the program's own thread,
// which rolls back every open transaction and detaches every attachment, and the process leaves
// with _exit(), so that no exit() handler runs. The attachments are not detached one by one
// first: a detach there (at the login window, with only the registry open) could spin inside
// the embedded engine until the alarm below ended the process.
//
// - SIGTERM, SIGINT, SIGHUP (a logout, a shutdown, Ctrl+C, a closed terminal): what is not
//   saved is rolled back, as "Vazgeç" would; the process is gone within seconds, and if a
//   database call keeps it from getting there, a ten-second alarm ends it regardless.
// - The display connection breaks: the same, as soon as the windowing system says so.
// - Any other exit() call: the same.
void installProgramEnd();

// Put the program's signal and exit handlers back in front of any that a library installed
// since (the database client installs its own when it first connects). Does nothing before
// installProgramEnd().
void reassertProgramEnd();

// The normal way out, after the main window closed and the databases were disconnected.
[[noreturn]] void finish(int status);

}  // namespace app
