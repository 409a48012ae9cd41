#!/usr/bin/env bash
# A played session under valgrind's memcheck: no memory errors, and nothing
# definitely lost that our code allocated.
source "$(dirname "$0")/lib.sh"
log="$work/memcheck.log"

open_game "$1" valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --num-callers=40 --suppressions="$(dirname "$0")/system.supp" --log-file="$log"
play_session
expect_clean_exit 120

grep -q "ERROR SUMMARY: 0 errors" "$log" || { cat "$log" >&2; fail "memcheck found errors"; }
if grep -q "definitely lost in" "$log"; then
    cat "$log" >&2
    fail "memory definitely lost"
fi
pass "a session under memcheck: no errors, nothing definitely lost"
