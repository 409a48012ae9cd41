#!/usr/bin/env bash
# What a packager and a desktop see: the installed tree validates, and the
# Debian package declares what it needs and starts once unpacked.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "PASS: $*"; }

root="$work/root/usr"
cmake --install "$build" --prefix "$root" >/dev/null
for file in bin/kippfeld4 share/applications/org.example.Kippfeld.desktop \
            share/metainfo/org.example.Kippfeld.metainfo.xml \
            share/icons/hicolor/32x32/apps/org.example.Kippfeld.png \
            share/icons/hicolor/256x256/apps/org.example.Kippfeld.png \
            share/icons/hicolor/scalable/apps/org.example.Kippfeld.svg; do
    [[ -f "$root/$file" ]] || fail "cmake --install leaves out $file"
done
[[ "$(identify -format '%wx%h %[type]' "$root/share/icons/hicolor/32x32/apps/org.example.Kippfeld.png")" == "32x32 PaletteAlpha" ]] ||
    fail "the 32 × 32 icon is not a palette picture"
desktop-file-validate "$root/share/applications/org.example.Kippfeld.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$root/share/metainfo/org.example.Kippfeld.metainfo.xml" >/dev/null ||
    fail "the metainfo does not validate"
pass "cmake --install: program, desktop entry, metainfo and icons, all valid"

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/kippfeld_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *libqt6widgets6* && "$depends" == *libqt6gui6* ]] || fail "the package depends on: $depends"
apt-get install --simulate -q "$deb" >"$work/simulate" 2>&1 || { cat "$work/simulate" >&2; fail "apt cannot install the package"; }
dpkg-deb -x "$deb" "$work/unpacked"
QT_QPA_PLATFORM=offscreen "$work/unpacked/usr/bin/kippfeld4" >/dev/null 2>&1 &
pid=$!
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the packaged program did not stay up"
kill "$pid"
wait "$pid" 2>/dev/null || true
pass "the package ($(basename "$deb")) declares its dependencies, apt can install it, and its program starts"
