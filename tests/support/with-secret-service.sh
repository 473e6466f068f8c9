#!/bin/sh
# Runs a command inside a private D-Bus session with a freshly unlocked GNOME keyring, so that
# credential store tests use a real Secret Service without touching the user's own keyring.
set -u
home=$(mktemp -d)
status=0
HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home" \
    dbus-run-session -- sh -c '
        printf "%s" zarvo-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
        exec "$@"' sh "$@" 2>&1 | grep -v "Failed to set fd limit" || status=$?
rm -rf "$home"
exit $status
