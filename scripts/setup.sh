#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Zarvo Stok needs.
# Safe to run again: it installs only what is missing and asks nothing.
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake ninja-build pkg-config
    # windows, lists, printing; Qt's own texts in Turkish
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
    # TIFF (and other) pictures for the report exports; raw printing to a CUPS queue; mail
    # with the report attached through the desktop's mail program
    qt6-image-formats-plugins cups-client xdg-utils
    # database: client library, headers, the embedded engine, and the server that the tests of
    # several users start privately on 127.0.0.1
    firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
    # password hashes, remembered passwords
    libsodium-dev qtkeychain-qt6-dev
    # spreadsheets (FreeXL only checks our .xls output in the tests) and barcodes
    libfreexl-dev libxlsxwriter-dev libgsf-1-dev libzint-dev
    # Caps Lock at start (X11 XTest)
    libx11-dev libxtst-dev
    # tests and benchmarks
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    # reading the text of the PDF files that the report tests export
    poppler-utils
    # fuzzing the spreadsheet readers: Clang, its libFuzzer and sanitizer runtimes, the symbolizer
    clang libclang-rt-dev llvm
    # a display for the program where there is none, and a Secret Service for the keychain tests
    xvfb xauth dbus dbus-x11 gnome-keyring
    # the icon's raster sizes; the staged install: typing into the program, checking the
    # desktop entry and the AppStream data
    librsvg2-bin xdotool desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Kurulacak paketler: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
