#!/usr/bin/env bash
# What a desktop sees of an install under a user's prefix: the program where
# that prefix's PATH finds it, and beside it the desktop entry, the metainfo,
# the icons and the manual page, all valid. (The Debian package: tests/debian.sh.)
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "PASS: $*"; }

root="$work/home/.local"
cmake --install "$build" --prefix "$root" >/dev/null
for file in bin/kippfeld4 share/applications/org.example.kippfeld.desktop \
            share/metainfo/org.example.kippfeld.metainfo.xml \
            share/icons/hicolor/16x16/apps/org.example.kippfeld.png \
            share/icons/hicolor/32x32/apps/org.example.kippfeld.png \
            share/icons/hicolor/256x256/apps/org.example.kippfeld.png \
            share/icons/hicolor/scalable/apps/org.example.kippfeld.svg \
            share/man/man6/kippfeld4.6.gz share/doc/kippfeld/copyright share/doc/kippfeld/changelog.gz; do
    [[ -f "$root/$file" ]] || fail "cmake --install leaves out $file"
done
[[ "$(identify -format '%wx%h %[type]' "$root/share/icons/hicolor/32x32/apps/org.example.kippfeld.png")" == "32x32 PaletteAlpha" ]] ||
    fail "the 32 × 32 icon is not a palette picture"
# At 16 pixels the icon must read as coloured cells, not as a black grid.
coloured=$(/usr/bin/convert "$root/share/icons/hicolor/16x16/apps/org.example.kippfeld.png" -alpha off txt:- |
    grep -cE '#(FFFF00|FF0000)')
((coloured * 2 > 256)) || fail "only $coloured of the 16-pixel icon's 256 pixels are yellow or red"
desktop-file-validate "$root/share/applications/org.example.kippfeld.desktop" || fail "the desktop entry does not validate"
validation=$(appstreamcli validate --pedantic --no-net "$root/share/metainfo/org.example.kippfeld.metainfo.xml" 2>&1) ||
    fail "the metainfo does not validate: $validation"
# AppStream 0.16 (Debian 12) predates the <developer> of AppStream 1.0, which replaces <developer_name>.
findings=$(grep -E '^[EWIP]: ' <<<"$validation" || true)
[[ $(appstreamcli --version) != *" 0."* ]] || findings=$(grep -v ': unknown-tag developer$' <<<"$findings" || true)
[[ -z $findings ]] || fail "appstreamcli --pedantic finds: $findings"
man --warnings -l "$root/share/man/man6/kippfeld4.6.gz" 2>"$work/man" >/dev/null
[[ ! -s "$work/man" ]] || fail "the manual page has faults: $(cat "$work/man")"
pass "cmake --install under a user's prefix: bin/kippfeld4, desktop entry, metainfo, icons, manual page, all valid"
