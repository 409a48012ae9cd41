#!/usr/bin/env bash
# What tests/debian.sh checks of the packages in KIPPFELD_PACKAGES inside the
# fresh Debian system at DEBIAN_SYSTEM (see dev/debian-system), in an order
# in which each step meets a system that no earlier step has prepared for it;
# the rebuild from the source package only where KIPPFELD_REBUILD is yes.
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "PASS: $*"; }
# in_system COMMAND: runs the shell command in the system, as a clean build would, its output in LOG.
log=/dev/null
in_system() {
    chroot "$DEBIAN_SYSTEM" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive bash -ec "$1" >>"$log" 2>&1
}
log_tail() { tail -n 60 "$log" >&2; }

packages=/build/packages
mkdir -p "$DEBIAN_SYSTEM$packages"
find "$KIPPFELD_PACKAGES" -maxdepth 1 -type f -exec cp -t "$DEBIAN_SYSTEM$packages" {} +
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# The package on a system that has nothing but what it depends on: without a
# display the game says so in one line, which shows that all it links loads.
in_system "apt-get update -q
    apt-get install -y -q $packages/kippfeld_[0-9]*.deb
    test -x /usr/games/kippfeld4
    if /usr/games/kippfeld4 2>/build/said; then exit 1; fi
    grep -q 'Kann kein Fenster öffnen' /build/said" || { log_tail; fail "apt cannot install the package, or the game does not start"; }
in_system "apt-get purge -y -q kippfeld
    apt-get autoremove --purge -y -q
    test ! -e /usr/games/kippfeld4" || { log_tail; fail "apt cannot remove the package"; }
pass "apt installs the package with what it depends on, the game starts, and apt removes it again"

# Elsewhere, later, with only the declared build dependencies.
if [[ $KIPPFELD_REBUILD == yes ]]; then
    in_system "cd /build && mkdir -p in/another/folder && cd in/another/folder
        dpkg-source -x $packages/*.dsc kippfeld
        cd kippfeld
        apt-get build-dep -y -q ./
        dpkg-buildpackage -us -uc" || { log_tail; fail "the source package does not build with only its build dependencies"; }
    for deb in "$KIPPFELD_PACKAGES"/*.deb; do
        cmp "$deb" "$DEBIAN_SYSTEM/build/in/another/folder/$(basename "$deb")" ||
            fail "$(basename "$deb") differs between the two builds"
    done
    pass "the source package builds again, with its units, to the same bytes: $(cd "$KIPPFELD_PACKAGES" && sha256sum *.deb | cut -c1-16 | tr '\n' ' ')"
fi

in_system "apt-get install -y -q --no-install-recommends autopkgtest
    autopkgtest $packages/*.changes -- null" || { log_tail; fail "the autopkgtest fails"; }
pass "the autopkgtest passes"
