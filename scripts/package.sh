#!/usr/bin/env bash
# Sets up the machine, builds, makes the Debian package build/zarvo-stok_<version>_<arch>.deb
# and checks what it holds. Exits non-zero, saying what is missing, when the package lacks a
# file or a dependency that an installation needs.
#
# Install it with:  sudo apt install ./build/zarvo-stok_*.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZARVO_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" zarvo-stok zarvo-admin

rm -f "$build"/zarvo-stok_*.deb
(cd "$build" && cpack -G DEB)
debs=("$build"/zarvo-stok_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "HATA: cpack bir zarvo-stok_*.deb paketi üretmedi ($build)" >&2
    exit 1
fi
deb="${debs[0]}"

missing=0
miss() {
    echo "HATA: $*" >&2
    missing=1
}

contents="$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')"
for f in /usr/bin/zarvo-stok /usr/bin/zarvo-admin \
         /usr/share/applications/tr.com.zarvoyazilim.ZarvoStok.desktop \
         /usr/share/icons/hicolor/scalable/apps/zarvo-stok.svg \
         /usr/share/icons/hicolor/48x48/apps/zarvo-stok.png \
         /usr/share/icons/hicolor/256x256/apps/zarvo-stok.png \
         /usr/share/metainfo/tr.com.zarvoyazilim.ZarvoStok.metainfo.xml \
         /usr/share/man/man1/zarvo-admin.1.gz; do
    grep -qxF "$f" <<<"$contents" || miss "pakette yok: $f"
done
for schema in "$root"/db/*.sql; do
    f="/usr/share/zarvo-stok/db/$(basename "$schema")"
    grep -qxF "$f" <<<"$contents" || miss "pakette şema yok: $f"
done
while IFS= read -r -d '' template; do
    f="/usr/share/zarvo-stok/Rapor/${template#"$root"/templates/Rapor/}"
    grep -qxF "$f" <<<"$contents" || miss "pakette rapor şablonu yok: $f"
done < <(find "$root/templates/Rapor" -name '*.fr3' -print0)
for d in Rapor/Cari Rapor/Stok translations; do
    grep -qxF "/usr/share/zarvo-stok/$d/" <<<"$contents" || miss "pakette klasör yok: /usr/share/zarvo-stok/$d/"
done

package="$(dpkg-deb -f "$deb" Package)"
depends="$(dpkg-deb -f "$deb" Depends)"
[ "$package" = "zarvo-stok" ] || miss "paket adı zarvo-stok değil: '$package'"
if [ -z "$depends" ]; then
    miss "paketin bağımlılıkları (Depends) boş"
else
    # Whole package names only: libqt6widgets6 must not pass for libqt6widgets6-foo.
    names="$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g')"
    for p in libfbclient2 libqt6widgets6 firebird3.0-server-core; do
        grep -qxF "$p" <<<"$names" || miss "Depends içinde $p yok: $depends"
    done
fi

if [ "$missing" -ne 0 ]; then
    echo "Paket eksik: $deb" >&2
    exit 1
fi
dpkg-deb --info "$deb"
echo
echo "Paket hazır: $deb"
echo "Kurmak için: sudo apt install $deb"
