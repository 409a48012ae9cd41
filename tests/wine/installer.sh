#!/usr/bin/env bash
# The Windows packages of a build as a player meets them. The zip: the game
# with the libraries it loads and the licences of all of it, the program
# naming itself, its version and maker and carrying every size of its icon,
# as Explorer reads them. The installer, silently and under Wine, in a
# prefix and on an X server of the test's own: for the player alone, over an
# older version, which it replaces; the Start-menu shortcut with the game's
# icon and the entry under installed apps; the game started from the
# shortcut shows its board, having loaded every library the folder holds;
# the uninstaller leaves nothing but its own copy, which Windows deletes at
# its next start, after which nothing at all is left; and the same for all
# users.
#   installer.sh OUT      OUT: the folder dev/cross-build windows-x64 builds in (build-windows/)
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/lib.sh"
cd "$(dirname "$0")/../.."
out=$(realpath "$1")

# What the package is to say, read from the sources as a packager reads them.
version=$(dpkg-parsechangelog -S Version)
product=$(sed -n 's|^  <name>\(.*\)</name>$|\1|p' data/org.example.kippfeld.metainfo.xml)
maker=$(sed -n '/<developer/,/<\/developer>/s|^ *<name>\(.*\)</name>$|\1|p' data/org.example.kippfeld.metainfo.xml)
copyright="Copyright $(sed -n 's/^Copyright: //p' debian/copyright | head -n 1)"
zip="$out/kippfeld-$version-windows-x64.zip"
setup="$out/kippfeld-$version-windows-x64-setup.exe"
# shellcheck source=../../dev/platforms/windows-x64
source dev/platforms/windows-x64

unzip -q "$zip" -d "$work/zip"
folder="$work/zip/kippfeld-$version"
[[ -d "$folder" ]] || fail "the zip holds no folder kippfeld-$version"

# version_info FILE: the program file's version resource, a NAME=VALUE a line (version_info.py).
version_info() {
    wrestool -x --raw -t 16 "$1" >"$work/version.res" 2>/dev/null && [[ -s "$work/version.res" ]] || return 1
    python3 tests/wine/version_info.py "$work/version.res"
}

# expect_lines FILE LINE...: every line is one of FILE's.
expect_lines() {
    local file=$1 line
    shift
    for line in "$@"; do
        grep -qxF -- "$line" "$file" || fail "${file##*/} lacks \"$line\"; it has: $(tr '\n' ' ' <"$file")"
    done
}

# icon_sizes FILE: the sizes of the program file's icon, one "WIDTHxHEIGHT" a line, in order.
icon_sizes() {
    wrestool -x -t 14 "$1" >"$work/icon.ico" 2>/dev/null && [[ -s "$work/icon.ico" ]] || return 1
    icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\).*/\1x\2/p' | sort -n
}

# The program, as Explorer's properties and the task manager show it.
numbers=$(grep -oE '^[0-9]+(\.[0-9]+)*' <<<"$version").0.0.0
numbers=$(cut -d. -f1-4 <<<"$numbers")
version_info "$folder/kippfeld4.exe" >"$work/game.version" || fail "kippfeld4.exe has no version resource"
expect_lines "$work/game.version" "ProductName=$product" "FileDescription=$product" "ProductVersion=$version" \
    "FileVersion=$version" "CompanyName=$maker" "LegalCopyright=$copyright" "FileVersion_numbers=$numbers" \
    "ProductVersion_numbers=$numbers"
version_info "$setup" >"$work/setup.version" || fail "the installer has no version resource"
expect_lines "$work/setup.version" "ProductName=$product" "ProductVersion=$version" "CompanyName=$maker" \
    "LegalCopyright=$copyright"
for picture in data/icons/kippfeld-*.png; do
    python3 -c 'import struct, sys; print("%dx%d" % struct.unpack(">II", open(sys.argv[1], "rb").read()[16:24]))' "$picture"
done | sort -n >"$work/icon.expected"
for program in "$folder/kippfeld4.exe" "$setup"; do
    icon_sizes "$program" >"$work/icon.sizes" || fail "${program##*/} has no icon"
    cmp -s "$work/icon.expected" "$work/icon.sizes" ||
        fail "${program##*/}'s icon has the sizes $(tr '\n' ' ' <"$work/icon.sizes"), the icon files $(tr '\n' ' ' <"$work/icon.expected")"
done
pass "the program and its installer name the game ($product $version, $maker, $copyright) and carry its icon at $(tr '\n' ' ' <"$work/icon.expected")"

# The licences: the game's own, Qt's with how it was built from which source,
# the third-party code Qt's configure line builds in, GCC's runtime exception.
cmp -s LICENSE "$folder/LICENSE.txt" || fail "LICENSE.txt is not the game's licence"
grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$folder/licenses/LGPL-3.0.txt" || fail "licenses/LGPL-3.0.txt is not the LGPL"
grep -q "GNU GENERAL PUBLIC LICENSE" "$folder/licenses/GPL-3.0.txt" || fail "licenses/GPL-3.0.txt is not the GPL"
note=$(tr -s ' \\\n' ' ' <"$folder/licenses/README.txt")
version_info "$folder/Qt6Core.dll" >"$work/qt.version" || fail "Qt6Core.dll has no version resource"
# Qt's libraries count their version in four numbers, of which the fourth is naught.
qt_version=$(sed -n 's/^ProductVersion=\(.*\)\.0$/\1/p' "$work/qt.version")
[[ "$note" == *"These are Qt $qt_version,"* ]] || fail "licenses/README.txt does not name Qt $qt_version, which Qt6Core.dll is"
[[ "$note" == *"apt-get source qt6-base=$qt_version+"* ]] || fail "licenses/README.txt names no source package of Qt $qt_version"
[[ "$note" == *" ${qt_configure[*]} "* ]] || fail "licenses/README.txt lacks Qt's configure options: ${qt_configure[*]}"
# noticed NAME: whether a notice of Qt-third-party.txt is headed by NAME, with or without a version.
noticed() {
    local heading
    while read -r heading; do
        [[ "$heading" == "$1" || ("$heading" == "$1 "* && "${heading#"$1 "}" != *" "*) ]] && return 0
    done < <(awk 'previous ~ /^=+$/ {print} {previous = $0}' "$folder/licenses/Qt-third-party.txt")
    return 1
}
# What each -qt-X of Qt's configure line builds in, as the notices name it.
declare -A bundled=([zlib]="Data Compression Library (zlib)" [pcre]="PCRE2" [harfbuzz]="HarfBuzz-NG" [libpng]="LibPNG"
                    [doubleconversion]="Efficient Binary-Decimal and Decimal-Binary Conversion Routines for IEEE Doubles" [freetype]="Freetype 2")
for option in "${qt_configure[@]}"; do
    [[ $option == -qt-* ]] || continue
    [[ -n "${bundled[${option#-qt-}]:-}" ]] || fail "which library $option builds into Qt is for this test to learn"
    noticed "${bundled[${option#-qt-}]}" ||
        fail "licenses/Qt-third-party.txt has no notice of ${bundled[${option#-qt-}]}, which $option builds into Qt"
done
grep -q "GCC RUNTIME LIBRARY EXCEPTION" "$folder"/licenses/*.txt || fail "no licence file holds GCC's runtime library exception"
pass "the zip holds the game's licence, Qt's LGPL with its source and configure line, the notices of what Qt builds in and GCC's runtime exception"

# Wine, as a player's Windows: its bridge to the Linux desktop's menus is none of Windows.
start_screen
start_wine
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
user=$(basename "$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 ! -name Public)")
drive_c="$WINEPREFIX/drive_c"
menu="$drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
# Where the uninstaller runs a copy of itself, the player's temporary folder,
# as drive C's files name it: Wine 8 has it in the user's folder, Wine 10 as
# Windows has it, in AppData\Local.
temp=./$(realpath -m --relative-to="$drive_c" "$(winepath -u "$(wine cmd /c echo %TEMP% | tr -d '\r')")")
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Kippfeld'

# snapshot NAME: the prefix's files, as NAME.files, and its registry, all Wine has written down, as NAME.reg.
snapshot() {
    wineserver -w
    (cd "$drive_c" && find . | LC_ALL=C sort) >"$work/$1.files"
    cat "$WINEPREFIX"/*.reg >"$work/$1.reg"
}

# value ROOT NAME: a value of the game's uninstall entry under HKCU or HKLM.
value() {
    { wine reg query "$1\\$key" /v "$2" 2>/dev/null || true; } | tr -d '\r' | sed -n "s/^    $2    REG_[A-Z]*    //p"
}

# uninstall_from ROOT: runs, silently, the uninstaller the game's entry under HKCU or HKLM names.
uninstall_from() {
    wine "$(value "$1" QuietUninstallString | sed 's/^"\(.*\)" .*/\1/')" /S
}

# expect_entry ROOT FOLDER: the entry under installed apps for the game installed in FOLDER (Windows' path).
expect_entry() {
    local root=$1 installed=$2 size files
    [[ "$(value "$root" DisplayName)" == "$product" ]] || fail "the entry's name is '$(value "$root" DisplayName)'"
    [[ "$(value "$root" DisplayVersion)" == "$version" ]] || fail "the entry's version is '$(value "$root" DisplayVersion)'"
    [[ "$(value "$root" Publisher)" == "$maker" ]] || fail "the entry's publisher is '$(value "$root" Publisher)'"
    [[ "$(value "$root" DisplayIcon)" == "$installed\\kippfeld4.exe,0" ]] || fail "the entry's icon is '$(value "$root" DisplayIcon)'"
    [[ "$(value "$root" QuietUninstallString)" == "\"$installed\\uninstall.exe\" /S" ]] ||
        fail "the entry removes the game with '$(value "$root" QuietUninstallString)'"
    # In KiB, as Windows counts each file's size down.
    size=$(value "$root" EstimatedSize)
    [[ -n "$size" ]] || fail "the entry has no size"
    size=$((size))
    files=$(find "$(winepath -u "$installed")" -type f | wc -l)
    local bytes
    bytes=$(find "$(winepath -u "$installed")" -type f -printf '%s\n' | awk '{sum += $1} END {print sum}')
    ((size <= bytes / 1024 && size >= bytes / 1024 - files)) || fail "the entry's size is $size KiB for $bytes bytes"
}

# expect_installed FOLDER ROOT MENU: the game installed in FOLDER, Windows' path, as the zip holds it,
# with its uninstaller; its entry under ROOT; its shortcut in the Start menu's folder MENU.
expect_installed() {
    local installed=$1 unix
    unix=$(winepath -u "$installed")
    [[ -d "$unix" ]] || fail "nothing is installed in $installed"
    diff <(cd "$folder" && find . | LC_ALL=C sort) <(cd "$unix" && find . ! -name uninstall.exe | LC_ALL=C sort) \
        >"$work/installed.diff" || fail "the installed folder differs from the zip's: $(cat "$work/installed.diff")"
    (cd "$folder" && find . -type f -exec cmp -s {} "$unix/{}" \; -o -type f -print) >"$work/changed"
    [[ ! -s "$work/changed" ]] || fail "installed files differ from the zip's: $(cat "$work/changed")"
    [[ -f "$unix/uninstall.exe" ]] || fail "there is no uninstall.exe in $installed"
    expect_entry "$2" "$installed"
    python3 tests/wine/shortcut.py "$3/Kippfeld.lnk" >"$work/shortcut" || fail "no shortcut Kippfeld in $3"
    expect_lines "$work/shortcut" "target=$installed\\kippfeld4.exe" "icon=$installed\\kippfeld4.exe" "icon_index=0"
}

# expect_removed BEFORE: nothing left of the game since the snapshot BEFORE but the uninstaller's
# copy, queued for deletion at Windows' next start; after that start, not even that.
expect_removed() {
    snapshot removed
    grep -i kippfeld "$work/removed.reg" >"$work/left.reg" && fail "the registry still names the game: $(cat "$work/left.reg")"
    comm -13 "$work/$1.files" "$work/removed.files" >"$work/left"
    local left
    while read -r left; do
        [[ "$left" == "$temp/~nsu"* ]] || fail "left behind: $left ($(tr '\n' ' ' <"$work/left"))"
        # As the registry file writes the path: every backslash doubled.
        local path=${left#.}
        path="\\\\??\\\\C:${path//\//\\\\}"
        grep PendingFileRenameOperations "$work/removed.reg" | grep -qF "$path" ||
            fail "left behind, and not to be deleted at the next start: $left"
    done <"$work/left"
    comm -23 "$work/$1.files" "$work/removed.files" >"$work/gone"
    [[ ! -s "$work/gone" ]] || fail "the uninstaller removed more than the game: $(cat "$work/gone")"
    wineboot -r >>"$work/wineboot.log" 2>&1
    snapshot restarted
    diff "$work/$1.files" "$work/restarted.files" >"$work/left" || fail "left behind after a restart: $(cat "$work/left")"
}

snapshot before

# An older version, made as the build makes it, of the same files and one more, which the newer one lacks.
old=0.9
mkdir -p "$work/old/build/data/windows" "$work/old/build/src" "$work/old/package"
sed "s/^!define VERSION .*/!define VERSION \"$old\"/; s/^!define VERSION_NUMBERS .*/!define VERSION_NUMBERS \"$old.0.0\"/" \
    "$out/build/data/windows/identity.nsh" >"$work/old/build/data/windows/identity.nsh"
cp "$out/build/src/kippfeld4.ico" "$work/old/build/src/"
cp -r "$folder" "$work/old/package/kippfeld-$old"
cp "$out/runtime/platforms/qoffscreen.dll" "$work/old/package/kippfeld-$old/platforms/"
installer "$work/old" "$work/old/package/kippfeld-$old" "$work/old/kippfeld-$old-windows-x64-setup.exe"
wine "$work/old/kippfeld-$old-windows-x64-setup.exe" /S
wineserver -w
installed="C:\\users\\$user\\AppData\\Local\\Programs\\Kippfeld"
[[ "$(value HKCU DisplayVersion)" == "$old" && -e "$(winepath -u "$installed")/platforms/qoffscreen.dll" ]] ||
    fail "the older version is not installed"

wine "$setup" /S
wineserver -w
expect_installed "$installed" HKCU "$menu"
[[ -z "$(value HKLM DisplayName)" ]] || fail "installed for the player alone, the game has an entry for all users"
pass "installed for the player alone over version $old, which it replaced: the zip's files in $installed, the shortcut, the entry"

# The game as its shortcut starts it (Wine's start would leave it running on its own); the libraries
# it loads, as Wine reports them.
launch_game "$(sed -n 's/^target=//p' "$work/shortcut")" env WINEDEBUG=+loaddll wine
game_window=$(wait_for_window Kippfeld)
eventually 60 "the installed game shows its board of 8" size_is "$game_window" 8
xdotool windowfocus --sync "$game_window" key alt+e
expect_clean_exit
tr -s '\\' <"$work/game.log" | sed -n 's/.*Loaded L"\([^"]*\)".*/\1/p' >"$work/loaded"
while read -r library; do
    library=${library#./}
    grep -qixF "$installed\\${library//\//\\}" "$work/loaded" || fail "the game does not load $library, which it ships"
done < <(cd "$folder" && find . -name '*.dll')
pass "the game started as its shortcut starts it shows its board and loads every library the folder holds"

uninstall_from HKCU
expect_removed before
pass "the uninstaller removed the game, its shortcut and its entry; its copy went at the next start"

# For all users, as administrator (as Wine runs every program).
snapshot before_all
wine "$setup" /S /AllUsers
wineserver -w
expect_installed "C:\\Program Files\\Kippfeld" HKLM "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
[[ -z "$(value HKCU DisplayName)" ]] || fail "installed for all users, the game has an entry for the player alone"
uninstall_from HKLM
expect_removed before_all
pass "for all users: installed in Program Files with the shortcut and entry of all users, and removed again"
