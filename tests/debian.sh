#!/usr/bin/env bash
# The Debian packages as a distribution builds them: built here with
# dev/package (DEB_BUILD_OPTIONS as this environment sets them), lintian quiet
# on source and binary. Then, in a fresh system of this release made by
# dev/debian-system: apt installs the package and what it depends on, and the
# game starts; the package is removed; the source package alone builds again
# there, with only its declared build dependencies, elsewhere and later, to
# the same bytes; and the autopkgtest passes on the installed package. The
# machine itself is left as it was. Needs root, as apt-get and chroot do.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "PASS: $*"; }

start=$SECONDS
dev/package "$work/here" >"$work/here.log" 2>&1 || { tail -n 60 "$work/here.log" >&2; fail "the packages do not build"; }
pass "the source and binary packages built in $((SECONDS - start)) s: $(cd "$work/here" && ls *.dsc *.deb | tr '\n' ' ')"

# The package follows the policy of the newest release it is built for; the
# lintian of an older release does not know that policy yet, and says only that.
lintian --pedantic --display-info --fail-on error,warning,info,pedantic --suppress-tags newer-standards-version \
    "$work"/here/*.changes >"$work/lintian" 2>&1 ||
    fail "lintian finds fault with the packages: $(cat "$work/lintian")"
pass "lintian reports nothing on the source and binary packages"

release=$(. /etc/os-release && echo "$VERSION_CODENAME")
start=$SECONDS
KIPPFELD_PACKAGES="$work/here" dev/debian-system "$release" tests/debian-clean-system.sh ||
    fail "the packages fail in a fresh Debian $release system"
pass "the checks in a fresh Debian $release system took $((SECONDS - start)) s"
