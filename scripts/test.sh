#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test. Prints CTest's summary.
# Before the tests, fuzzes each spreadsheet reader for ZARVO_FUZZ_SECONDS (60; 0 leaves it out)
# when Clang and libFuzzer are there (scripts/fuzz.sh); a finding fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build="${ZARVO_BUILD_DIR:-$root/build}"
fuzz_rc=0
if [ "${ZARVO_FUZZ_SECONDS:-60}" -gt 0 ]; then
    "$root/scripts/fuzz.sh" "${ZARVO_FUZZ_SECONDS:-60}" || fuzz_rc=$?
fi
cd "$build"
# Widget tests need no display; the keychain tests start their own Secret Service.
export QT_QPA_PLATFORM=offscreen
# The embedded engine keeps its lock tables in files that every process of the machine shares;
# a private folder keeps a stray program elsewhere on the machine from stalling the tests.
FIREBIRD_LOCK="$(mktemp -d)"
export FIREBIRD_LOCK
trap 'rm -rf "$FIREBIRD_LOCK"' EXIT
ctest_rc=0
ctest --output-on-failure -j"$(nproc)" "$@" || ctest_rc=$?
if [ $fuzz_rc -ne 0 ]; then
    echo "Fuzzing found a fault in a spreadsheet reader (see above)."
    exit $fuzz_rc
fi
exit $ctest_rc
