#!/bin/bash
# Runs pelkor-xml-cli on catalogues of awkward shapes (bench/catalogue_shapes.h), each at BOOKS and
# at eight times as many, as a plain conversion and as `--check --report-html`, and prints a table:
# peak memory and wall time at both sizes, and how much each grew. A cost that grows with the
# catalogue grows about eightfold (a little more where a sort is needed); one that grows with its
# square, 64-fold.
#
#   bench/shapes.sh [BOOKS [RUNS]]    (from the top of the tree; BOOKS defaults to 2000, RUNS to 3)
#
# SHAPES="one-picture every-fits" picks shapes. Each figure is the least wall time of RUNS runs and
# that run's peak memory (/usr/bin/time -v). Builds a Release tree in build-bench/ and keeps the
# catalogues in build-bench/shapes/ (remove that folder to generate them anew).
set -euo pipefail

books=${1:-2000}
runs=${2:-3}
source "$(dirname "$0")/release_tree.sh"
work=$build/shapes
build_release_tree pelkor-xml-cli pelkor_make_shape

# Runs a command `runs` times; sets wall to the least wall time and rss (kB) to that run's peak,
# or wall to "failed" when the command fails.
time_runs() {
  wall=""
  local run start end took
  for ((run = 0; run < runs; run++)); do
    start=$EPOCHREALTIME
    if ! /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt"; then
      wall=failed
      return
    fi
    end=$EPOCHREALTIME
    took=$(awk "BEGIN { print $end - $start }")
    if [ -z "$wall" ] || awk "BEGIN { exit !($took < $wall) }"; then
      wall=$took
      rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
    fi
  done
}

# Sets wall_N, rss_N and page_N for one shape, mode and size N.
measure() {
  local shape=$1 mode=$2 n=$3
  local dir=$work/$shape-$n
  if [ ! -f "$dir/catalogue.docx" ]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    "$build/bench/pelkor_make_shape" "$shape" "$n" "$dir/catalogue.docx" "$dir/covers" >/dev/null
  fi
  rm -f "$dir/page.html"
  if [ "$mode" = plain ]; then
    time_runs "$build/pelkor-xml-cli" -o "$dir/import.xml" "$dir/catalogue.docx" "$dir/covers"
  else
    time_runs "$build/pelkor-xml-cli" --check --report-html "$dir/page.html" \
      "$dir/catalogue.docx" "$dir/covers"
  fi
  printf -v "wall_$n" '%s' "$wall"
  printf -v "rss_$n" '%s' "${rss:-0}"
  printf -v "page_$n" '%s' "$( [ -f "$dir/page.html" ] && stat -c %s "$dir/page.html" || echo 0)"
}

mkdir -p "$work"
large=$((8 * books))
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) processors, $runs runs each"
echo
echo "| Shape | Mode | Memory $books → $large | Growth | Time $books → $large | Growth | Page $large |"
echo "|---|---|---:|---:|---:|---:|---:|"
for shape in ${SHAPES:-ordinary one-picture every-fits one-isbn ratio long-titles few-books long-table}; do
  for mode in plain check; do
    measure "$shape" "$mode" "$books"
    measure "$shape" "$mode" "$large"
    small_wall=wall_$books small_rss=rss_$books large_wall=wall_$large large_rss=rss_$large
    large_page=page_$large
    label=$([ "$mode" = plain ] && echo "plain run" || echo "\`--check --report-html\`")
    if [ "${!small_wall}" = failed ] || [ "${!large_wall}" = failed ]; then
      echo "| $shape | $label | failed: $(head -c 200 "$work/stderr.txt" | tr '\n' ' ') | | | | |"
      continue
    fi
    awk -v shape="$shape" -v mode="$label" -v r1="${!small_rss}" -v r2="${!large_rss}" \
      -v w1="${!small_wall}" -v w2="${!large_wall}" -v page="${!large_page}" 'BEGIN {
        shown = "—"
        if (page > 0) shown = sprintf("%.1f MB", page / 1e6)
        printf "| %s | %s | %.0f → %.0f MiB | %.1f× | %.2f → %.2f s | %.1f× | %s |\n",
          shape, mode, r1 / 1024, r2 / 1024, r2 / r1, w1, w2, w2 / w1, shown }'
  done
done
echo
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
