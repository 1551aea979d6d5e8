#!/usr/bin/env bash
# Opens the cover report of the example catalogue in headless Chromium and checks that the
# covers are on the screen: every cover's colour must cover a thumbnail's worth of pixels more
# than in the same page drawn with pictures turned off. One cover is a BMP, which the page cannot
# make a thumbnail of, so that a linked picture (relative file URL) is checked as well as the
# embedded thumbnails.
#
#   scripts/browser_check.sh [BUILD_FOLDER]      (default: build)
#
# Installs chromium and imagemagick with apt-get when they are missing. Set
# PELKOR_BROWSER_CHECK_KEEP to a folder to keep the page and the screenshots there.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages chromium imagemagick fonts-dejavu-core

cli="${1:-build}/pelkor-xml-cli"
[[ -x $cli ]] || { echo "browser check: $cli is missing; build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r examples/borítók "$work/borítók"
mkdir "$work/out"

# A format that browsers show but the page does not decode: linked, not embedded.
big_colour='#00a0b0'
rm "$work/borítók/Az ajtó - Szabó Magda.jpg"
big_cover="$work/borítók/Az ajtó - Szabó Magda.bmp"
convert -size 400x600 "xc:$big_colour" "$big_cover"

page="$work/out/borítók és könyvek.html"
"$cli" --report-html "$page" -o "$work/out/import.xml" examples/katalogus.docx "$work/borítók" \
  >/dev/null

# Every byte but / and the unreserved ones as %XX, as the page encodes its picture links.
percent_encode_path() {
  local hex out=''
  for hex in $(printf '%s' "$1" | od -An -tx1 -v); do
    case $hex in
      2f|2d|2e|5f|7e|3[0-9]|4[1-9a-f]|5[0-9a]|6[1-9a-f]|7[0-9a]) out+=$(printf "\\x$hex") ;;
      *) out+="%${hex^^}" ;;
    esac
  done
  printf '%s' "$out"
}

shoot() {  # shoot OUTPUT [extra chromium options...]
  local out=$1
  shift
  local profile
  profile=$(mktemp -d -p "$work")
  local url
  url="file://$(percent_encode_path "$page")"
  # Headless Chromium shoots only the window: it must be taller than the page of twelve books
  # (some 2,900 pixels), or the last cover falls below it.
  timeout 120 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$profile" --hide-scrollbars --window-size=1280,4000 \
    --virtual-time-budget=5000 --screenshot="$out" "$@" "$url" >/dev/null 2>&1
  [[ -s $out ]] || { echo "browser check: chromium made no screenshot" >&2; exit 1; }
}

shoot "$work/with.png"
shoot "$work/without.png" --blink-settings=imagesEnabled=false

# Pixels within 8% of a colour: those turn transparent, and the alpha channel counts them.
pixels_of() {  # pixels_of SCREENSHOT COLOUR
  convert "$1" -alpha off -fuzz 8% -transparent "$2" -alpha extract -precision 15 \
    -format '%[fx:int((1-mean)*w*h+0.5)]' info:
}

colours=("$big_colour" '#1f4e79' '#2e7d32' '#6a1b9a' '#5d4037' '#00695c' '#c28f00' '#37474f'
         '#ad1457' '#4e342e' '#212121' '#0277bd')
passed=0
failed=0
for colour in "${colours[@]}"; do
  with=$(pixels_of "$work/with.png" "$colour")
  without=$(pixels_of "$work/without.png" "$colour")
  if (( with - without >= 2000 )); then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "browser check: cover colour $colour: $with pixels with pictures, $without without" >&2
  fi
done

if [[ -n ${PELKOR_BROWSER_CHECK_KEEP:-} ]]; then
  mkdir -p "$PELKOR_BROWSER_CHECK_KEEP"
  cp "$page" "$work/with.png" "$work/without.png" "$PELKOR_BROWSER_CHECK_KEEP/"
fi
echo "browser check: $passed passed, $failed failed"
(( failed == 0 ))
