#!/usr/bin/env bash
# Draws pelkor_x.png: an open book, and an arrow from it up to the word XML.
# Needs ImageMagick's convert and the DejaVu fonts.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 128x128 xc:none \
  -fill '#f4efe1' -stroke '#3a2f24' -strokewidth 2 \
  -draw 'path "M 8,40 Q 26,32 44,40 L 44,100 Q 26,92 8,100 Z"' \
  -draw 'path "M 44,40 Q 62,32 80,40 L 80,100 Q 62,92 44,100 Z"' \
  -stroke '#1f4e8c' -strokewidth 4 -fill none \
  -draw 'path "M 6,102 Q 26,94 44,103 Q 62,94 82,102"' \
  -stroke '#8a7b66' -strokewidth 1.5 \
  -draw 'line 14,52 38,50' -draw 'line 14,62 38,60' -draw 'line 14,72 38,70' -draw 'line 14,82 38,80' \
  -draw 'line 50,50 74,52' -draw 'line 50,60 74,62' -draw 'line 50,70 74,72' -draw 'line 50,80 74,82' \
  -stroke '#d9822b' -strokewidth 6 -draw 'line 86,66 100,49' \
  -stroke none -fill '#d9822b' -draw 'polygon 92,40 111,33 107,54' \
  -fill '#1f4e8c' -stroke '#ffffff' -strokewidth 1 \
  -draw 'roundrectangle 70,6 124,30 5,5' \
  -stroke none -fill '#ffffff' -font DejaVu-Sans-Bold -pointsize 17 \
  -annotate +75+25 'XML' \
  -depth 8 -strip pelkor_x.png
