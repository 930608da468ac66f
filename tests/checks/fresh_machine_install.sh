#!/bin/sh
# Installs a Debian package of the program on a fresh Debian 12 system and
# starts it: builds a bare system with mmdebstrap (as root, from the Debian
# archive), installs the package there with apt-get, which brings in every
# dependency, starts the programs (the window program headless), checks their
# manual pages and removes the package again.
# Usage (as root): fresh_machine_install.sh vorlix_<version>_amd64.deb
set -eu
deb=$(readlink -f "$1")
root=$(mktemp -d)
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "fresh install: $*" >&2; exit 1; }
in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive HOME=/root "$@"; }

mmdebstrap --quiet --variant=apt --mode=root bookworm "$root"
mount -t proc proc "$root/proc"
cp "$deb" "$root/root/"
log=$root/root/install.log
{ in_root apt-get -qq update && in_root apt-get -qq install -y "/root/$(basename "$deb")"; } \
  >"$log" 2>&1 || { cat "$log" >&2; fail "apt-get could not install it"; }

for program in $(in_root dpkg -L vorlix | grep '^/usr/bin/'); do
  in_root test -x "$program" || fail "$program is not a program"
  in_root test -f "/usr/share/man/man1/$(basename "$program").1.gz" ||
    fail "$program has no manual page"
  if [ "$program" != /usr/bin/vorlix ]; then
    in_root "$program" --help >/dev/null || fail "$program --help failed"
  fi
done
status=0
in_root env QT_QPA_PLATFORM=offscreen timeout 4 vorlix 2>/dev/null || status=$?
[ "$status" -eq 124 ] || fail "vorlix ended at start with status $status"

in_root apt-get -qq remove -y vorlix >"$log" 2>&1 || { cat "$log" >&2; fail "no removal"; }
in_root test ! -e /usr/bin/vorlix || fail "vorlix is still there after its removal"
echo "$(basename "$deb") installs on a fresh system, starts and is removed"
