# Installs the Debian packages that are missing, and nothing else. Sourced by ./run and ./test.

# Packages that every build needs.
PELKOR_BUILD_PACKAGES=(
  g++ cmake make pkg-config
  libzip-dev libisal-dev libexpat1-dev libicu-dev
  libturbojpeg0-dev libpng-dev libgif-dev libwebp-dev
  tcl8.6-dev tk8.6-dev
  libssh-dev libcurl4-openssl-dev
  googletest libgtest-dev
)
# Packages that the tests need on top: an X server without a screen for the window tests, zlib,
# with which the tests write hostile archives and pictures, strace, which records the system
# calls by which the outputs replace the old files, LibreOffice Writer without its windows, which
# saves the tests' .doc and RTF documents and converts them back, and the servers that the upload's
# tests start on 127.0.0.1 (OpenSSH's sshd, vsftpd) with their keys and certificates (ssh-keygen,
# openssl).
PELKOR_TEST_PACKAGES=(xvfb xauth zlib1g-dev strace libreoffice-writer-nogui
                      openssh-server openssh-client vsftpd openssl)

# Packages that the benchmarks need on top: Google Benchmark, for bench/end_to_end.sh GNU time
# and unzip, the yardstick, and for bench/upload_speed.sh the clients the upload is timed beside
# (it also starts the test packages' servers).
PELKOR_BENCH_PACKAGES=(libbenchmark-dev time unzip lftp rclone)

# Packages that ./package needs on top: dpkg-shlibdeps and dpkg-buildflags (dpkg-dev), and file,
# with which CPack finds the programs to give to dpkg-shlibdeps.
PELKOR_PACKAGE_PACKAGES=(dpkg-dev file)
# Packages that the test of the package needs on top: the checkers of the package, its desktop
# entry and its AppStream data, and bash-completion, under which its completion is tried.
PELKOR_PACKAGE_TEST_PACKAGES=(lintian desktop-file-utils appstream bash-completion)

# Packages that ./fuzz needs on top: clang with its libFuzzer and sanitizer runtimes.
PELKOR_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  local sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
