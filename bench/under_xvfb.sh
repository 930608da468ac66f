#!/bin/sh
# Runs a command on the xcb platform against an X server of its own: starts
# Xvfb on a free display, runs the command there, stops the server and exits
# with the command's status.
# Usage: under_xvfb.sh command [arguments...]
set -eu
fifo_dir=$(mktemp -d)
trap 'kill "${server:-}" 2>/dev/null || true; rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo_dir/display" 2>/dev/null &
server=$!
read -r display <"$fifo_dir/display"
status=0
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
