#!/bin/bash
# Times pelkor-xml-cli end to end on generated catalogues of 1,000, 10,000 and 100,000 books, each
# against a cover folder of as many names, and prints a table: wall time (the least of several
# runs), CPU time of that run, peak memory, the sizes of the document and the import file, and the
# yardstick: `unzip -p` of the document's main part, which only inflates the XML and throws it
# away, timed the same way in the same run, with the ratio of the two wall times. The last row is
# 10,000 books again as an OpenDocument text that LibreOffice Writer would save.
#
#   bench/end_to_end.sh [RUNS]        (from the top of the tree; RUNS defaults to 7)
#
# CATALOGUES="300 3000 10000-plain" picks other rows: a number of books, with -plain for a Word
# document with far less markup (--plain) or -odt for an OpenDocument text.
#
# On a machine busy with other work, REALTIME=1 (as root) runs the converter at a real-time
# priority (chrt -f), so that its wall time is its own rather than the other processes' share.
#
# Builds a Release tree in build-bench/ and keeps the catalogues in build-bench/catalogues/ (remove
# that folder to generate them anew).
set -euo pipefail

runs=${1:-7}
source "$(dirname "$0")/release_tree.sh"
work=$build/catalogues
build_release_tree pelkor-xml-cli pelkor_make_catalogue

# The converter reads on one processor and matches on another, so it is not pinned.
pin=()
if [ "${REALTIME:-0}" = 1 ]; then pin+=(chrt -f 50); fi

# Runs a command `runs` times; sets best_wall to the least wall time, cpu and rss to that run's.
time_runs() {
  best_wall=""
  local run start end wall
  for ((run = 0; run < runs; run++)); do
    start=$EPOCHREALTIME
    # The "Figyelem" line of the doubts goes to standard error; it is not the table's.
    /usr/bin/time -v -o "$work/time.txt" "${pin[@]}" "$@" >/dev/null 2>"$work/stderr.txt"
    end=$EPOCHREALTIME
    wall=$(awk "BEGIN { print $end - $start }")
    if [ -z "$best_wall" ] || awk "BEGIN { exit !($wall < $best_wall) }"; then
      best_wall=$wall
      cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { printf "%.2f", s }' \
        "$work/time.txt")
      rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
    fi
  done
}

mkdir -p "$work"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) processors, $runs runs each"
echo
echo "| Books | Names | Document | Import file | Wall (least) | CPU user+sys | Peak RSS | RSS limit | \`unzip -p\` main part | Ratio |"
echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for catalogue in ${CATALOGUES:-1000 10000 100000 10000-odt}; do
  books=${catalogue%%-*}
  markup=()
  extension=docx
  main_part=word/document.xml
  case $catalogue in
    *-plain) markup=(--plain) ;;
    *-odt) extension=odt main_part=content.xml ;;
  esac
  document=$work/catalogue-$catalogue.$extension
  covers=$work/covers-$catalogue
  if [ ! -f "$document" ]; then
    rm -rf "$covers"
    "$build/bench/pelkor_make_catalogue" "${markup[@]}" "$books" "$document" "$covers" >/dev/null
  fi
  out=$work/import-$catalogue.xml
  # The yardstick runs right before the converter, on the same document.
  time_runs unzip -p "$document" "$main_part"
  unzip_wall=$best_wall
  time_runs "$build/pelkor-xml-cli" -o "$out" "$document" "$covers"
  names=$(find "$covers" -mindepth 1 -maxdepth 1 | wc -l)
  document_bytes=$(stat -c %s "$document")
  import_bytes=$(stat -c %s "$out")
  awk -v books="$catalogue" -v names="$names" -v document="$document_bytes" -v import="$import_bytes" \
    -v wall="$best_wall" -v cpu="$cpu" -v rss="$rss" -v unzip="$unzip_wall" 'BEGIN {
      printf "| %s | %d | %.1f MB | %.1f MB | %.3f s | %.2f s | %.1f MB | %.1f MB | %.3f s | %.2f× |\n",
        books, names, document / 1e6, import / 1e6, wall, cpu, rss * 1024 / 1e6,
        (3 * import + 30e6) / 1e6, unzip, wall / unzip }'
done
echo
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
