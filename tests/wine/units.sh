#!/usr/bin/env bash
# The units of the Windows build through CTest, under Wine, in a prefix and
# on an X server of the run's own, with a window manager for the windows
# platform's windows.
#   units.sh BUILD [CTEST-ARGUMENT...]
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/lib.sh"
build=$1
shift
start_screen
start_wine
echo "=== the units under $(wine --version)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
