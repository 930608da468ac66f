#!/bin/sh
# Runs a command on an X server of its own, as on a user's desktop: Xvfb at a
# free display number, with the openbox window manager. Both end with the
# command, whose exit status is this script's.
# Usage: run_on_x_server.sh COMMAND [ARGUMENT...]
set -eu

work=$(mktemp -d)
xvfb=""
wm=""
finish() {
  [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT INT TERM

# Xvfb writes the display number it took once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
tries=0
until [ -s "$work/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 300 ] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY

# No session manager and no configuration of the user's: the same openbox
# everywhere.
HOME="$work" openbox --sm-disable --config-file "$(dirname "$0")/openbox_rc.xml" \
  >"$work/openbox.log" 2>&1 &
wm=$!

status=0
"$@" || status=$?
exit "$status"
