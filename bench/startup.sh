#!/usr/bin/env bash
# Start-up until the first frame and memory after 2 s, game against a bare Qt
# window in interleaved runs, so that both meet the same machine load; then
# the CPU time each uses while idle for 10 s.
#   startup.sh FIRST_FRAME GAME BARE [RUNS]
source "$(dirname "$0")/../tests/window/lib.sh"
first_frame=$1 game=$2 bare=$3 runs=${4:-20}

start_xvfb 1280x1024
start_session_bus

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ratio() { awk "BEGIN {printf \"%.2f\", $1 / $2}"; }

for ((i = 0; i < runs; ++i)); do
    "$first_frame" startup "$game" >>"$work/game"
    "$first_frame" startup "$bare" >>"$work/bare"
done
game_ms=$(cut -d' ' -f1 "$work/game" | median) bare_ms=$(cut -d' ' -f1 "$work/bare" | median)
game_kb=$(cut -d' ' -f2 "$work/game" | median) bare_kb=$(cut -d' ' -f2 "$work/bare" | median)
echo "start-up to first frame (median of $runs): game $game_ms ms, bare window $bare_ms ms, ratio $(ratio "$game_ms" "$bare_ms")"
echo "resident memory after 2 s (median of $runs): game $game_kb kB, bare window $bare_kb kB, ratio $(ratio "$game_kb" "$bare_kb")"
echo "CPU time idle for 10 s: game $("$first_frame" idle "$game") ticks, bare window $("$first_frame" idle "$bare") ticks (1 tick = 1/$(getconf CLK_TCK) s)"
