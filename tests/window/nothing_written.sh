#!/usr/bin/env bash
# A played session under strace: the game creates, writes, renames or removes
# no file of its own, and opens no network socket. The platform's own doings
# are allowed: the X display's and the session bus's sockets, Qt's runtime
# folder, fontconfig's cache and device files.
source "$(dirname "$0")/lib.sh"
trace="$work/trace"

# LeakSanitizer cannot work under ptrace; the other tests look for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
open_game "$1" strace -f -qq -o "$trace" -e trace=%file,%network
play_session
expect_clean_exit 20

grep -q 'connect(.*X11-unix' "$trace" || fail "the trace shows no display connection: strace saw nothing"
platform="^(/dev/|/proc/|/tmp/runtime-|${XDG_RUNTIME_DIR:-/nonexistent}/|$HOME/.cache/fontconfig/|/var/cache/fontconfig/)"
# Calls that succeeded and may change a file, with the path they name.
changed=$(grep -v ' = -1 ' "$trace" |
    grep -E '^[0-9]+ +(open(at)?\(.*O_(WRONLY|RDWR|CREAT|TRUNC)|(creat|rename(at2?)?|unlink(at)?|mkdir(at)?|rmdir|link(at)?|symlink(at)?|truncate|f?chmod(at)?|f?chown(at)?)\()' |
    grep -oE '"[^"]*"' | tr -d '"' | grep -vE "$platform" || true)
[[ -z "$changed" ]] || fail "the game changed files: $changed"
pass "no file created, written, renamed or removed"

network=$(grep -E '^[0-9]+ +socket\(' "$trace" | grep -v 'socket(AF_UNIX' || true)
[[ -z "$network" ]] || fail "the game opened a network socket: $network"
bus_path=${DBUS_SESSION_BUS_ADDRESS#unix:*path=}
bus_path=${bus_path%%,*}
others=$(grep -E '^[0-9]+ +connect\(' "$trace" | grep -v ' = -1 ' | grep -v 'X11-unix' | grep -vF "${bus_path:-/nonexistent}" || true)
[[ -z "$others" ]] || fail "the game connected elsewhere: $others"
pass "no network socket; only the display and the session bus are connected"
