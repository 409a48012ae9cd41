#!/usr/bin/env bash
# The Debian packages as a distribution builds them: built here with
# dev/package (DEB_BUILD_OPTIONS as this environment sets them), lintian quiet
# on source and binary. Then, in a fresh system of this release made by
# dev/debian-system: apt installs the package and what it depends on, and the
# game starts; the package is removed; the source package alone builds again
# there, with only its declared build dependencies, elsewhere and later, to
# the same bytes (not with --without-rebuild); and the autopkgtest passes on
# the installed package. The machine itself is left as it was. Needs root, as
# apt-get and chroot do.
#   tests/debian.sh [--without-rebuild]
set -euo pipefail
cd "$(dirname "$0")/.."
rebuild=yes
case ${1:-} in
    '') ;;
    --without-rebuild) rebuild=no ;;
    *) sed -n 's/^#   //p' "$0" >&2; exit 2 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "PASS: $*"; }

start=$SECONDS
dev/package "$work/here" >"$work/here.log" 2>&1 || { tail -n 60 "$work/here.log" >&2; fail "the packages do not build"; }
pass "the source and binary packages built in $((SECONDS - start)) s: $(cd "$work/here" && ls *.dsc *.deb | tr '\n' ' ')"

# One source package for Debian 12, 13 and testing. The policy it follows is
# the newest, which an older lintian does not know yet, and says only that.
# A newer lintian asks for what Debian 12 cannot take: debhelper compat 14
# (Debian 12's debhelper offers 13 at most), and no Priority: optional nor
# Rules-Requires-Root: no, which have become the defaults (without them Debian
# 12's dpkg gives the packages no priority and builds them as root).
known_to_lintian() { lintian-explain-tags "$1" >/dev/null 2>&1; }
suppressed=()
for tag in newer-standards-version package-uses-old-debhelper-compat-version redundant-priority-optional-field \
           redundant-rules-requires-root-no-field; do
    known_to_lintian "$tag" && suppressed+=("$tag")
done
lintian --pedantic --display-info --fail-on error,warning,info,pedantic --suppress-tags "$(IFS=,; echo "${suppressed[*]}")" \
    "$work"/here/*.changes >"$work/lintian" 2>&1 ||
    fail "lintian finds fault with the packages: $(cat "$work/lintian")"
pass "lintian reports nothing on the source and binary packages"

release=$(. /etc/os-release && echo "$VERSION_CODENAME")
start=$SECONDS
KIPPFELD_PACKAGES="$work/here" KIPPFELD_REBUILD=$rebuild dev/debian-system "$release" tests/debian-clean-system.sh ||
    fail "the packages fail in a fresh Debian $release system"
pass "the checks in a fresh Debian $release system took $((SECONDS - start)) s"
