#!/usr/bin/env bash
# The game on KDE Plasma's KWin on Wayland where KWin has no title bars to
# draw (a KWin without a decoration theme), so that Qt draws its own: the
# window keeps its client area, the whole 8 × 8 board shows above the panel,
# read off the screen, and the counters under it.
#   title_bar.sh PROGRAM
source "$(dirname "$0")/lib.sh"
program=$1
kwin_title_bars=no
source "$(dirname "$0")/desktops/kwin_wayland.sh" wayland

# whole_board: whether the screen shows all of the all-yellow 8 × 8 board, each
# cell whole, and below it the counters as the window's layout gives them.
whole_board() {
    desktop_screenshot "$work/screen.png" || return 1
    /usr/bin/python3 "$(dirname "$0")/board_grid.py" "$work/screen.png" 8 >"$work/grid" || return 1
    grep -q "cells YYYYYYYY" <(sed -n 2p "$work/grid") && grep -q "cells YYYYYYYY" <(sed -n 3p "$work/grid") ||
        { echo "the board reads $(tr '\n' ';' <"$work/grid")" >&2; return 1; }
    local x y seen
    read -r _ x y <"$work/grid"
    seen=$(read_counters "$work/screen.png" $((x - 1)) $((y - 1)) 2>/dev/null)
    [[ $seen == ". . 0 8" ]] || { echo "the counters read '$seen'" >&2; return 1; }
}

desktop_start
desktop_launch "$program"
eventually 30 "the game shows its whole board and its counters under Qt's own title bar" whole_board
pass "under Qt's own title bar on KWin the window keeps its client area: $(sed 1d "$work/grid" | tr '\n' ';')"
