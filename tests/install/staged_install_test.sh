#!/usr/bin/env bash
# Installs the built tree into a staging folder (DESTDIR, prefix /usr), as a package would lay
# it out, then uses it as a person would: the staged zarvo-admin makes a demo installation in
# the per-user data folder, and the staged program, started with no settings beside it, finds
# that installation, takes the login typed on its keyboard (under Xvfb, through xdotool) and
# shows its main window, which is then closed the way a user closes it.
#
# Usage: staged_install_test.sh BUILD_DIR [CMAKE]
set -euo pipefail

build="${1:?Kullanım: staged_install_test.sh DERLEME_KLASÖRÜ [CMAKE]}"
cmake="${2:-cmake}"
for tool in "$cmake" xdotool Xvfb desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "HATA: $tool bulunamadı (scripts/setup.sh kurar)" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=
program_pid=
cleanup() {
    local status=$?
    if [ -n "$program_pid" ]; then
        kill "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

fail() {
    echo "HATA: $*" >&2
    if [ -s "$work/program.log" ]; then
        echo "--- zarvo-stok çıktısı:" >&2
        cat "$work/program.log" >&2
    fi
    exit 1
}

# --- the staged tree
stage="$work/stage"
DESTDIR="$stage" "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install başarısız"; }
for f in usr/bin/zarvo-stok usr/bin/zarvo-admin \
         usr/share/applications/tr.com.zarvoyazilim.ZarvoStok.desktop \
         usr/share/metainfo/tr.com.zarvoyazilim.ZarvoStok.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/zarvo-stok.svg \
         usr/share/icons/hicolor/48x48/apps/zarvo-stok.png \
         usr/share/icons/hicolor/256x256/apps/zarvo-stok.png \
         usr/share/man/man1/zarvo-admin.1.gz \
         usr/share/zarvo-stok/db/company.sql usr/share/zarvo-stok/db/registry.sql; do
    [ -f "$stage/$f" ] || fail "kurulumda yok: /$f"
done
for d in Rapor/Cari Rapor/Stok translations; do
    [ -d "$stage/usr/share/zarvo-stok/$d" ] || fail "kurulumda klasör yok: /usr/share/zarvo-stok/$d"
done
source="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
templates="$(cd "$source/templates/Rapor" && find . -name '*.fr3' | sort)"
[ -n "$templates" ] || fail "kaynak ağacında rapor şablonu yok: $source/templates/Rapor"
for t in $templates; do
    cmp -s "$source/templates/Rapor/$t" "$stage/usr/share/zarvo-stok/Rapor/$t" ||
        fail "kurulumda rapor şablonu yok ya da farklı: /usr/share/zarvo-stok/Rapor/${t#./}"
done
# The installed programs depend on nothing in the build tree.
for exe in zarvo-stok zarvo-admin; do
    if ldd "$stage/usr/bin/$exe" | grep -E "not found|$build" >&2; then
        fail "$exe sistem dışı bir kitaplığa bağlı"
    fi
done
desktop-file-validate "$stage/usr/share/applications/tr.com.zarvoyazilim.ZarvoStok.desktop" ||
    fail "masaüstü dosyası geçersiz"
appstreamcli validate --no-net --no-color \
    "$stage/usr/share/metainfo/tr.com.zarvoyazilim.ZarvoStok.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "AppStream bilgisi geçersiz"; }

# The manual page keeps up with the tool: every command that --help lists is described there.
manual="$(gzip -dc "$stage/usr/share/man/man1/zarvo-admin.1.gz")"
commands="$("$stage/usr/bin/zarvo-admin" --help | sed -n 's/^  \([a-z][a-z-]*\)\( .*\)\{0,1\}$/\1/p')"
[ -n "$commands" ] || fail "zarvo-admin --help komut listelemedi"
for command in $commands; do
    grep -qE "^\.BI? \"?$command( |\"|$)" <<<"$manual" ||
        fail "zarvo-admin(1) \"$command\" komutunu anlatmıyor"
done

# --- a user with nothing set up yet; the installation goes to his data folder
export HOME="$work/home"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export FIREBIRD_LOCK="$work/firebird-lock"
mkdir -p "$FIREBIRD_LOCK"
unset ISC_USER ISC_PASSWORD
# Digits only: the program switches Caps Lock on, which would turn the letters of a password.
password=975310
installation="$XDG_DATA_HOME/Zarvo/Zarvo Stok"
ZARVO_ADMIN_PASSWORD="$password" "$stage/usr/bin/zarvo-admin" init "$installation" --demo \
    >"$work/init.log" 2>&1 || { cat "$work/init.log" >&2; fail "zarvo-admin init başarısız"; }
[ -f "$installation/Ayarlar/Db_Ayar.ini" ] || fail "zarvo-admin init Ayarlar/Db_Ayar.ini yazmadı"
# The installed zarvo-admin finds the templates beside it, not in the build tree.
for t in $templates; do
    cmp -s "$source/templates/Rapor/$t" "$installation/Rapor/$t" ||
        fail "zarvo-admin init rapor şablonunu kopyalamadı: Rapor/${t#./}"
done

# --- a display of our own
# Xvfb picks a free display number and writes it once it listens.
Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 150; i++)); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.2
done
[ -s "$work/display" ] || fail "Xvfb başlamadı: $(cat "$work/xvfb.log")"
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# Waits up to $2 seconds for a window whose title matches $1; prints its id.
wait_window() {
    local pattern="$1" seconds="$2" id
    for ((i = 0; i < seconds * 5; i++)); do
        id="$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)" || true
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        kill -0 "$program_pid" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}

(cd "$work" && exec "$stage/usr/bin/zarvo-stok") >"$work/program.log" 2>&1 &
program_pid=$!

login="$(wait_window '^Zarvo Yaz.* - Stok Takip Program' 60)" || fail "giriş penceresi açılmadı"
xdotool windowfocus --sync "$login"
sleep 1  # the registry is read once the window shows; the window takes no keys meanwhile
# --clearmodifiers lifts Caps Lock (switched on by the program) while typing, so capitals stay.
xdotool type --clearmodifiers --delay 40 "DEMO"
xdotool key --clearmodifiers Return
xdotool type --clearmodifiers --delay 40 "YONETICI"
xdotool key --clearmodifiers Return
xdotool type --clearmodifiers --delay 40 "$password"
xdotool key --clearmodifiers Return

main="$(wait_window '^Zarvo Yaz.* - Stok Takip [0-9.]+$' 60)" || fail "girişten sonra ana pencere açılmadı"
echo "ana pencere açıldı: $(xdotool getwindowname "$main")"

# Escape asks "Uyarı" whether to leave; its default button is Yes.
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers Escape
question="$(wait_window '^Uyar' 30)" || fail "çıkış sorusu gelmedi"
xdotool windowfocus --sync "$question"
xdotool key --clearmodifiers Return

for ((i = 0; i < 150; i++)); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.2
done
if kill -0 "$program_pid" 2>/dev/null; then
    fail "program kapatıldıktan sonra 30 saniyede bitmedi"
fi
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || fail "program $status durumuyla bitti"
echo "kurulu program giriş yaptı ve kapandı"
