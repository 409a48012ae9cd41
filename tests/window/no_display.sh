#!/usr/bin/env bash
# Without a display the game says what is missing in one line and ends with
# exit code 1, without aborting or leaving a core file; with one, everything
# Qt has to say on the way still reaches the terminal.
source "$(dirname "$0")/lib.sh"
program=$1
mkdir -m 0700 "$work/runtime"

# no_display WANTED ENVIRONMENT...: started without the display's variables, plus those given.
no_display() {
    local wanted=$1 code=0
    shift
    rm -rf "$work/cwd" && mkdir "$work/cwd"
    (cd "$work/cwd" && ulimit -c unlimited &&
        exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$program" >"$work/out" 2>"$work/err") || code=$?
    local lines
    lines=$(wc -l <"$work/err")
    [[ "$code" == 1 ]] || fail "with $* the game ended with exit code $code; it said: $(cat "$work/err")"
    [[ "$lines" == 1 && ! -s "$work/out" ]] || fail "with $* the game said $lines lines: $(cat "$work/out" "$work/err")"
    grep -qi -- "$wanted" "$work/err" || fail "with $* the game said '$(cat "$work/err")', not what is missing: $wanted"
    grep -q "xvfb-run -a $program" "$work/err" || fail "with $* the game did not say how to start it"
    [[ -z "$(ls "$work/cwd")" ]] || fail "with $* the game left $(ls "$work/cwd")"
    pass "with $*: $(cat "$work/err")"
}

no_display "weder DISPLAY noch WAYLAND_DISPLAY"
no_display "DISPLAY=:4242" DISPLAY=:4242
no_display "„fehlt“ ist nicht installiert" QT_QPA_PLATFORM=fehlt
# With qt6-wayland installed Qt finds no compositor; without it, no plugin.
no_display "wayland" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=nix XDG_RUNTIME_DIR="$work/runtime"

# A style the environment asks for that Qt does not have: Qt says so while it starts.
export QT_STYLE_OVERRIDE=nichtda
open_game "$program"
eventually 10 "Qt's own word on the style it does not have reaches the terminal" \
    grep -q "invalid style override 'nichtda'" "$work/game.log"
pass "with a display the game starts, and Qt's messages on the way are shown"
xdotool key alt+e
expect_clean_exit
