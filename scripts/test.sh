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
# The embedded engine keeps its lock tables in files that every process of the machine shares;
# a private folder keeps a stray program elsewhere on the machine from stalling the tests.
FIREBIRD_LOCK="$(mktemp -d)"
export FIREBIRD_LOCK
trap 'rm -rf "$FIREBIRD_LOCK"' EXIT
ctest --output-on-failure -j"$(nproc)" "$@"
