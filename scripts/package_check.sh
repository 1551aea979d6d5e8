#!/usr/bin/env bash
# Makes the Debian package with ./package and checks it unpacked into a temporary root (nothing
# is installed into the system): its command-line converter writes the same import file of
# examples/ as the build tree's, its window finds its icon in the package data folder, the bash
# completion completes, the versions agree, and desktop-file-validate, appstreamcli and lintian
# pass.
#
#   scripts/package_check.sh [BUILD_FOLDER]      (default: build, which holds the built CLI)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${PELKOR_TEST_PACKAGES[@]}" "${PELKOR_PACKAGE_TEST_PACKAGES[@]}"

built_cli="${1:-build}/pelkor-xml-cli"
[[ -x $built_cli ]] || { echo "package check: $built_cli is missing; build first" >&2; exit 1; }

fail() {
  echo "package check: $*" >&2
  exit 1
}

deb=$(./package | tail -n 1)
[[ -f $deb ]] || fail "./package did not name a .deb: $deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
dpkg-deb -x "$deb" "$root"

# The same import file from the packaged program as from the built one.
"$built_cli" -o "$work/built.xml" examples/katalogus.docx examples/borítók >/dev/null
"$root/usr/bin/pelkor-xml-cli" -o "$work/packaged.xml" examples/katalogus.docx examples/borítók \
  >/dev/null
cmp "$work/built.xml" "$work/packaged.xml" || fail "the packaged CLI writes a different import file"

# The window, started for a moment from a folder without the picture, finds its icon in
# /usr/share/pelkor-xml of the unpacked root; a picture it cannot load it names on standard
# output. Without the picture the same run names it, which shows that the run got that far.
run_window() {
  mkdir -p "$work/elsewhere"
  local status=0
  (cd "$work/elsewhere" && xvfb-run -a -s '-screen 0 1024x768x24' \
    timeout 4 "$root/usr/bin/pelkor-xml" >"$work/window.out" 2>"$work/window.err") || status=$?
  [[ $status -eq 124 ]] || fail "the window ended with $status: $(cat "$work/window.err")"
}
run_window
[[ ! -s $work/window.out ]] ||
  fail "the packaged window did not load its icon: $(cat "$work/window.out")"
mv "$root/usr/share/pelkor-xml/pelkor_x.png" "$work/pelkor_x.png"
run_window
[[ $(cat "$work/window.out") == "Ikon hiba: "*pelkor_x.png* ]] ||
  fail "without its picture the window did not say so: $(cat "$work/window.out")"
mv "$work/pelkor_x.png" "$root/usr/share/pelkor-xml/pelkor_x.png"

# The bash completion offers options, catalogue documents and folders where each belongs.
mkdir -p "$work/completion/borítók"
touch "$work/completion/katalógus.docx" "$work/completion/katalógus.odt" "$work/completion/x.txt"
completions() {
  (cd "$work/completion" && bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$0"
    compopt() { :; }  # completion options only exist inside a real completion
    COMP_WORDS=(pelkor-xml-cli "$@")
    COMP_CWORD=$#
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    _pelkor_xml_cli pelkor-xml-cli "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd " "' \
    "$root/usr/share/bash-completion/completions/pelkor-xml-cli" "$@")
}
expect_completions() {
  local expected=$1
  shift
  local got
  got=$(completions "$@")
  [[ $got == "$expected" ]] || fail "completing 'pelkor-xml-cli $*': '$got', not '$expected'"
}
expect_completions "--replace-changed --report --report-html=" --rep
expect_completions "borítók katalógus.docx katalógus.odt" ''
expect_completions "borítók" katalógus.docx ''
expect_completions "borítók" --covers-to ''
expect_completions "borítók katalógus.docx katalógus.odt x.txt" -o ''
expect_completions "borítók" --check -o x.xml katalógus.odt ''

# The changelog's latest entry and the AppStream release name the package's version.
version=$(dpkg-deb -f "$deb" Version)
[[ $(zcat "$root/usr/share/doc/pelkor-xml/changelog.Debian.gz" | head -n 1) == \
  "pelkor-xml ($version) "* ]] || fail "the changelog's latest entry is not $version"
grep -q "<release version=\"${version%-*}\"" "$root"/usr/share/metainfo/*.metainfo.xml ||
  fail "the AppStream data has no release ${version%-*}"

desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml
# The tree as a whole too: the launchable desktop entry and the icons that go with the data.
appstreamcli validate-tree --no-net --pedantic "$root"
# lintian warns that it runs as root, which CI does; that line is not a finding.
lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2)
echo "package check: $deb passes"
