#!/usr/bin/env bash
# Takes docs/window.png, docs/review.png and docs/upload.png: starts the built window program on
# its own Xvfb display and photographs the main window; then types the example catalogue into its
# fields as a user would, opens "Ellenőrzés", selects the seventh book and photographs the review
# window; then opens "Feltöltés a webhelyre…", types an address and photographs that dialog.
# Needs import (imagemagick) and xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$PWD/build/pelkor-xml
display_file=$(mktemp)
Xvfb -displayfd 4 -screen 0 1280x800x24 -nolisten tcp 4>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$window" "$xvfb" 2>/dev/null; rm -f "$display_file"' EXIT
while [[ ! -s $display_file ]]; do sleep 0.1; done
export DISPLAY=:$(head -n1 "$display_file")
(cd resources && exec "$program") &
window=$!
sleep 2
import -window root -crop 500x380+0+0 +repage docs/window.png

# Without a window manager both windows open at the top left corner of the screen.
xdotool mousemove 150 52 click 1
xdotool type --delay 5 "../examples/katalogus.docx"  # from resources/
xdotool mousemove 150 109 click 1
xdotool type --delay 5 "../examples/borítók"
xdotool mousemove 458 310 click 1  # the link "Ellenőrzés"
sleep 2
# Over the preview, not the table, whose cut cells would show their whole text beside the pointer.
xdotool mousemove 1060 470
for _ in 1 2 3 4 5 6; do
  xdotool key Down
  sleep 0.2
done
sleep 1
import -window root -crop 1200x700+0+0 +repage docs/review.png

# The upload dialog opens over the review window, its address typed as a librarian would.
xdotool mousemove 370 675 click 1  # "Feltöltés a webhelyre…"
sleep 1
xdotool mousemove 200 20
xdotool type --delay 5 "sftp://konyvtar@tarhely.hu/public_html"
sleep 0.5
# The title is matched by its ASCII end: the search does not match the accented letters.
import -window "$(xdotool search --name 'webhelyre$' | head -n1)" docs/upload.png
