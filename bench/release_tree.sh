# Sourced by the benchmark scripts: sets `top` (the top of the tree) and `build` (build-bench/
# below it), and build_release_tree TARGET... installs what the benchmarks need and builds those
# targets there in Release.

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$top/build-bench

build_release_tree() {
  source "$top/scripts/packages.sh"
  ensure_packages "${PELKOR_BUILD_PACKAGES[@]}" "${PELKOR_BENCH_PACKAGES[@]}"
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPELKOR_BENCH=ON -DPELKOR_TESTS=OFF \
    -DPELKOR_WINDOW=OFF >/dev/null
  cmake --build "$build" -j2 --target "$@" >/dev/null
}
