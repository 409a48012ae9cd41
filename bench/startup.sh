#!/usr/bin/env bash
# Start-up until the first frame and memory after 2 s: the game against a
# bare Qt window and against one showing a line of text, in interleaved runs
# so that all meet the same machine load; then the CPU time each uses while
# idle for 10 s.
#   startup.sh FIRST_FRAME GAME BARE [RUNS]
source "$(dirname "$0")/../tests/window/lib.sh"
first_frame=$1 game=$2 bare=$3 runs=${4:-20}

start_xvfb 1280x1024
start_session_bus

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ratio() { awk "BEGIN {printf \"%.2f\", $1 / $2}"; }

for ((i = 0; i < runs; ++i)); do
    "$first_frame" startup "$game" >>"$work/game" 2>/dev/null
    "$first_frame" startup "$bare" >>"$work/bare" 2>/dev/null
    "$first_frame" startup "$bare" --text >>"$work/text" 2>/dev/null
done
for kind in game bare text; do
    read -r "${kind}_ms" < <(cut -d' ' -f1 "$work/$kind" | median)
    read -r "${kind}_kb" < <(cut -d' ' -f2 "$work/$kind" | median)
done
echo "medians of $runs interleaved runs:"
echo "start-up to first frame: game $game_ms ms; bare window $bare_ms ms (ratio $(ratio "$game_ms" "$bare_ms")); with text $text_ms ms (ratio $(ratio "$game_ms" "$text_ms"))"
echo "resident memory after 2 s: game $game_kb kB; bare window $bare_kb kB (ratio $(ratio "$game_kb" "$bare_kb")); with text $text_kb kB (ratio $(ratio "$game_kb" "$text_kb"))"
echo "CPU time idle for 10 s, in ticks of 1/$(getconf CLK_TCK) s: game $("$first_frame" idle "$game" 2>/dev/null), bare window $("$first_frame" idle "$bare" 2>/dev/null)"
