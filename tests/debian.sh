#!/usr/bin/env bash
# The Debian packages as a distribution builds them: built here with
# dev/package, lintian quiet on source and binary, the autopkgtest passing on
# this machine; built again from the source package alone in a fresh Debian
# chroot that has only the declared build dependencies, elsewhere and later,
# to the same bytes; and installed for real. Needs root, as apt-get,
# debootstrap, chroot and autopkgtest do.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
chroot="$work/chroot"
cleanup() {
    if mountpoint -q "$chroot/proc"; then
        umount "$chroot/proc"
    fi
    mountpoint -q "$chroot/proc" || rm -rf "$work"
}
trap cleanup EXIT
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

autopkgtest "$work"/here/*.changes -- null >"$work/autopkgtest" 2>&1 || { cat "$work/autopkgtest" >&2; fail "the autopkgtest fails"; }
pass "the autopkgtest passes"

# A fresh system of the same release, from the archive this machine uses.
# Debian 12 and 13 list it in a .sources file; a system made by debootstrap in sources.list.
mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1 || true)
[[ -n "$mirror" ]] || mirror=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list)
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
debootstrap --variant=buildd "$release" "$chroot" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 30 "$work/debootstrap.log" >&2; fail "debootstrap cannot make a $release system"; }
mount -t proc proc "$chroot/proc"
elsewhere="$chroot/build/in/another/folder"
mkdir -p "$elsewhere"
cp "$work"/here/*.dsc "$work"/here/*.tar.* "$elsewhere"
start=$SECONDS
chroot "$chroot" bash -ec "cd /build/in/another/folder
    apt-get update -q
    dpkg-source -x *.dsc kippfeld
    cd kippfeld
    DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q ./
    dpkg-buildpackage -us -uc" >"$work/chroot.log" 2>&1 ||
    { tail -n 60 "$work/chroot.log" >&2; fail "the source package does not build with only its build dependencies"; }
for deb in "$work"/here/*.deb; do
    cmp "$deb" "$elsewhere/$(basename "$deb")" || fail "$(basename "$deb") differs between the two builds"
done
pass "built again in a fresh $release chroot in $((SECONDS - start)) s, to the same bytes: $(cd "$work/here" && sha256sum *.deb | cut -c1-16 | tr '\n' ' ')"

DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$work"/here/kippfeld_[0-9]*.deb >"$work/install" 2>&1 ||
    { cat "$work/install" >&2; fail "apt cannot install the package"; }
[[ -x /usr/games/kippfeld4 ]] || fail "the installed package has no /usr/games/kippfeld4"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q kippfeld >"$work/purge" 2>&1 || { cat "$work/purge" >&2; fail "apt cannot remove it"; }
pass "apt installs the package, with /usr/games/kippfeld4, and removes it"
