#!/usr/bin/env bash
# Draws the icon from its one design, hu.pelkor.xml_generator.svg (an open book, and an arrow from
# it up to the word XML): pelkor_x.png, the window's own picture at 128 pixels, which is also the
# menu icon of that size, and the menu icons of 48 and 256 pixels in icons/. The pictures are
# kept in the repository, so that building and packaging need no SVG renderer.
# Needs rsvg-convert and the DejaVu fonts; installs them when they are missing.
set -euo pipefail
cd "$(dirname "$0")"
source ../scripts/packages.sh
ensure_packages librsvg2-bin fonts-dejavu-core

design=hu.pelkor.xml_generator.svg
rsvg-convert -w 128 -h 128 "$design" -o pelkor_x.png
for size in 48 256; do
  mkdir -p "icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$design" -o "icons/${size}x${size}/hu.pelkor.xml_generator.png"
done
