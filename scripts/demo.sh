#!/usr/bin/env bash
# Sets up the machine, builds, lays out a demo installation on first run and starts the
# program on it with the embedded database.
#
# The demo installation lives in demo/ beside the sources (ZARVO_DEMO_DIR to choose another
# place). On first run the administrator's password is taken from ZARVO_ADMIN_PASSWORD or
# asked twice on the terminal; the user name is YONETICI and the company code DEMO.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" zarvo-stok zarvo-admin
build="${ZARVO_BUILD_DIR:-$root/build}"
demo="${ZARVO_DEMO_DIR:-$root/demo}"

if [ ! -f "$demo/Ayarlar/Db_Ayar.ini" ]; then
    "$build/tools/zarvo-admin" init "$demo" --demo
fi

# The program finds its settings in the folder of its executable: run a copy placed there.
install -m 755 "$build/src/app/zarvo-stok" "$demo/zarvo-stok"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a "$demo/zarvo-stok"
fi
exec "$demo/zarvo-stok"
