#!/bin/sh
# Runs a command inside a private D-Bus session with a freshly unlocked GNOME keyring, so that
# credential store tests use a real Secret Service without touching the user's own keyring.
# The command's own exit status is returned: a pipeline's status would be the filter's.
set -u
home=$(mktemp -d)
{
    HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home" \
        dbus-run-session -- sh -c '
            printf "%s" zarvo-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
            exec "$@"' sh "$@" 2>&1
    echo $? >"$home/status"
} | grep -v "Failed to set fd limit"
status=$(cat "$home/status" 2>/dev/null || echo 1)
rm -rf "$home"
exit "$status"
