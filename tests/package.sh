#!/usr/bin/env bash
# What a packager and a desktop see: an install under a user's prefix puts the
# program where that prefix's PATH finds it and validates; the Debian package
# puts it in /usr/games, declares what it needs, passes lintian and starts.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "PASS: $*"; }

root="$work/home/.local"
cmake --install "$build" --prefix "$root" >/dev/null
for file in bin/kippfeld4 share/applications/org.example.Kippfeld.desktop \
            share/metainfo/org.example.Kippfeld.metainfo.xml \
            share/icons/hicolor/16x16/apps/org.example.Kippfeld.png \
            share/icons/hicolor/32x32/apps/org.example.Kippfeld.png \
            share/icons/hicolor/256x256/apps/org.example.Kippfeld.png \
            share/icons/hicolor/scalable/apps/org.example.Kippfeld.svg \
            share/man/man6/kippfeld4.6.gz share/doc/kippfeld/copyright share/doc/kippfeld/changelog.gz; do
    [[ -f "$root/$file" ]] || fail "cmake --install leaves out $file"
done
[[ "$(identify -format '%wx%h %[type]' "$root/share/icons/hicolor/32x32/apps/org.example.Kippfeld.png")" == "32x32 PaletteAlpha" ]] ||
    fail "the 32 × 32 icon is not a palette picture"
# At 16 pixels the icon must read as coloured cells, not as a black grid.
coloured=$(/usr/bin/convert "$root/share/icons/hicolor/16x16/apps/org.example.Kippfeld.png" -alpha off txt:- |
    grep -cE '#(FFFF00|FF0000)')
((coloured * 2 > 256)) || fail "only $coloured of the 16-pixel icon's 256 pixels are yellow or red"
desktop-file-validate "$root/share/applications/org.example.Kippfeld.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$root/share/metainfo/org.example.Kippfeld.metainfo.xml" >/dev/null ||
    fail "the metainfo does not validate"
man --warnings -l "$root/share/man/man6/kippfeld4.6.gz" 2>"$work/man" >/dev/null
[[ ! -s "$work/man" ]] || fail "the manual page has faults: $(cat "$work/man")"
pass "cmake --install under a user's prefix: bin/kippfeld4, desktop entry, metainfo, icons, manual page, all valid"

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack" 2>&1) || { cat "$work/cpack" >&2; fail "cpack cannot build the package"; }
deb=$(ls "$work"/package/kippfeld_*.deb)
contents=$(dpkg-deb -c "$deb")
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *libqt6widgets6* && "$depends" == *libqt6gui6* ]] || fail "the package depends on: $depends"
grep -q ' \./usr/games/kippfeld4$' <<<"$contents" || fail "the package's program is not /usr/games/kippfeld4"
grep -q ' \./usr/bin/' <<<"$contents" && fail "the package still has a /usr/bin"
lintian --fail-on error,warning,info,pedantic --display-info --pedantic "$deb" >"$work/lintian" 2>&1 ||
    fail "lintian finds fault with the package: $(cat "$work/lintian")"
apt-get install --simulate -q "$deb" >"$work/simulate" 2>&1 || { cat "$work/simulate" >&2; fail "apt cannot install the package"; }
dpkg-deb -x "$deb" "$work/unpacked"
QT_QPA_PLATFORM=offscreen "$work/unpacked/usr/games/kippfeld4" >/dev/null 2>&1 &
pid=$!
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the packaged program did not stay up"
kill "$pid"
wait "$pid" 2>/dev/null || true
pass "the package ($(basename "$deb")) puts the game in /usr/games, declares its dependencies, passes lintian, apt can install it, and its program starts"
