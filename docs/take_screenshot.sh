#!/usr/bin/env bash
# Takes docs/window.png: starts the built window program on its own Xvfb display, in the resources
# folder so that it finds its icon, and photographs the window.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$PWD/build/pelkor-xml
display_file=$(mktemp)
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$window" "$xvfb" 2>/dev/null; rm -f "$display_file"' EXIT
while [[ ! -s $display_file ]]; do sleep 0.1; done
export DISPLAY=:$(head -n1 "$display_file")
(cd resources && exec "$program") &
window=$!
sleep 2
import -window root -crop 500x380+0+0 +repage docs/window.png
