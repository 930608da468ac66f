#!/bin/sh
# Builds the Debian package from a finished build, unpacks it into a scratch
# root as dpkg would install it, and checks what a user gets: the programs on
# the PATH with their manual pages, the help document beside the window
# program, the desktop entry, icon and metainfo (with this version's release),
# the library dependencies, and programs that start.
# Usage: debian_package.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "debian package: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
set -- "$scratch"/out/vorlix_*_amd64.deb
[ -f "$1" ] || fail "no vorlix_<version>_amd64.deb was made"
deb=$1
root=$scratch/root
dpkg-deb -x "$deb" "$root"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6svg6 libqt6charts6 libstdc++6; do
  case "$depends" in *"$library"*) ;; *) fail "Depends lacks $library: $depends" ;; esac
done

[ -n "$(ls "$root/usr/bin")" ] || fail "nothing on the PATH"
for program in "$root"/usr/bin/*; do
  name=$(basename "$program")
  [ -x "$program" ] || fail "$name on the PATH is not a program"
  page=$root/usr/share/man/man1/$name.1.gz
  [ -f "$page" ] || fail "$name has no manual page"
  warnings=$(gzip -dc "$page" | groff -man -ww -z -Tutf8 2>&1)
  [ -z "$warnings" ] || fail "manual page of $name: $warnings"
done

program=$(readlink -f "$root/usr/bin/vorlix")
[ -f "$(dirname "$program")/vorlix.htm" ] || fail "no help document beside $program"

entry=$root/usr/share/applications/vorlix.desktop
desktop-file-validate "$entry" || fail "desktop entry is not valid"
icon=$(sed -n 's/^Icon=//p' "$entry")
ls "$root"/usr/share/icons/hicolor/*/apps/"$icon".* >/dev/null 2>&1 ||
  fail "no icon $icon for the desktop entry"
appstreamcli validate-tree --no-net "$root" || fail "metainfo does not match the tree"
version=$(dpkg-deb -f "$deb" Version)
grep -q "<release version=\"$version\"" "$root"/usr/share/metainfo/*.metainfo.xml ||
  fail "the metainfo names no release $version"

# The command-line programs, all on the PATH but the window program, start.
for program in "$root"/usr/bin/*; do
  [ "$(basename "$program")" = vorlix ] && continue
  "$program" --help >/dev/null || fail "$(basename "$program") --help failed"
done

# Still running after three seconds: it started and waits for the user.
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/vorlix" || status=$?
[ "$status" -eq 124 ] || fail "vorlix ended at start with status $status"
echo "$(basename "$deb") unpacks and starts"
