#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test. Prints CTest's summary.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build="${ZARVO_BUILD_DIR:-$root/build}"
cd "$build"
# Widget tests need no display; the keychain tests start their own Secret Service.
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure -j"$(nproc)" "$@"
