#!/usr/bin/env bash
# Runs ./test in a fresh minimal Debian system of another release, as a new user of that release
# would: scripts/release_check.sh RELEASE (bookworm or trixie). The system is made with
# debootstrap under build-release/RELEASE; the project's committed HEAD is cloned into it with
# ../shared beside it. Then the package that ./test made there is installed with apt into a second
# fresh system, where the installed converter must write the import file of examples/ that the
# build wrote. Prints the verdict and the path of the log. Needs root (debootstrap, mounts,
# chroot). PELKOR_JOBS, PELKOR_SANITIZERS and PELKOR_BROWSER_TEST, when set, are handed on to
# ./test inside.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

release=${1:-}
case $release in
  bookworm | trixie) ;;
  *)
    echo "usage: $0 bookworm|trixie" >&2
    exit 2
    ;;
esac
if [[ $(id -u) -ne 0 ]]; then
  echo "release check: needs root (debootstrap, mounts, chroot)" >&2
  exit 2
fi
ensure_packages "${PELKOR_RELEASE_CHECK_PACKAGES[@]}"

repo=$PWD
work=$repo/build-release/$release
test_root=$work/root
install_root=$work/install-root
log=$work/test.log
# Downloads are kept between runs, so that a second check does not fetch LibreOffice again; the
# systems themselves are made anew each time.
cache=$repo/build-release/cache/$release
mirror=http://deb.debian.org/debian
security=http://deb.debian.org/debian-security
mkdir -p "$work" "$cache/debootstrap" "$cache/apt/partial"

# Paths mounted below $work, in the order of /proc/self/mounts (parents first).
mounted_below_work() {
  awk -v w="$work" 'index($2, w "/") == 1 { print $2 }' /proc/self/mounts
}

# Ends what still runs inside the systems (a server a test left behind, a build cut short), then
# takes the mounts down in reverse order. Runs on every exit, Ctrl-C included.
teardown() {
  local pid link
  # debootstrap runs on the host, not inside: it is ended by its own id, and takes down what it
  # mounted itself once its children inside are gone.
  [[ -n ${child:-} ]] && { kill -TERM "$child" 2>/dev/null || true; }
  for pid in /proc/[0-9]*; do
    link=$(readlink "$pid/root" 2>/dev/null) || continue
    [[ $link == "$work/"* ]] && kill -KILL "${pid#/proc/}" 2>/dev/null || true
  done
  [[ -n ${child:-} ]] && { wait "$child" 2>/dev/null || true; }
  local points=() i
  mapfile -t points < <(mounted_below_work)
  for ((i = ${#points[@]} - 1; i >= 0; i--)); do
    umount "${points[i]}" 2>/dev/null || umount -l "${points[i]}" || true
  done
}
# Long steps run as a child that the script waits for, since bash runs a trap only once its
# foreground child has ended; so Ctrl-C or a kill takes the systems down at once.
child=
waited() {
  "$@" &
  child=$!
  local status=0
  wait "$child" || status=$?
  child=
  return "$status"
}
trap teardown EXIT
trap 'echo "release check $release: interrupted" >&2; exit 130' INT
trap 'echo "release check $release: stopped" >&2; exit 143' TERM

# An earlier run cut short may have left its mounts: never delete through a bind mount of /dev.
teardown
if [[ -n $(mounted_below_work) ]]; then
  echo "release check: $work still has mounts; not removing it" >&2
  exit 1
fi
rm -rf --one-file-system "$test_root" "$install_root"

start=$SECONDS
verdict() {
  echo "release check $release: $1 in $(((SECONDS - start + 59) / 60)) min; log: $2"
}

# make_system ROOT: a minimal system of the release with its updates and security fixes, whose
# packages start no service on the host's network and namespaces, ready to chroot into.
make_system() {
  local root=$1
  mkdir -p "$root"
  waited debootstrap --variant=minbase --cache-dir="$cache/debootstrap" "$release" "$root" \
    "$mirror" >>"$work/debootstrap.log" 2>&1 || {
    verdict "FAIL (debootstrap)" "$work/debootstrap.log"
    exit 1
  }
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod 755 "$root/usr/sbin/policy-rc.d"
  cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $release main
deb $mirror $release-updates main
deb $security $release-security main
EOF
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # The root is a mount of its own, so that the tests' servers can make their private mount
  # namespace (mount --make-rprivate /) inside it as on a machine of that release.
  bind_private "$root" "$root"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  bind_private /dev "$root/dev"
  bind_private /dev/pts "$root/dev/pts"
  mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
  bind_private "$cache/apt" "$root/var/cache/apt/archives"
}

# Private binds: where / is shared (systemd's default), the system's own /dev/shm would otherwise
# reach the host's /dev.
bind_private() {
  mount --bind "$1" "$2"
  mount --make-private "$2"
}

# in_system ROOT COMMAND: runs a bash command inside ROOT with a clean environment, its output
# appended to the log.
in_system() {
  local env_vars=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
                  LANG=C.UTF-8 CI=true DEBIAN_FRONTEND=noninteractive)
  local name
  for name in PELKOR_JOBS PELKOR_SANITIZERS PELKOR_BROWSER_TEST; do
    [[ -n ${!name:-} ]] && env_vars+=("$name=${!name}")
  done
  waited chroot "$1" /usr/bin/env -i "${env_vars[@]}" /bin/bash -c "$2" </dev/null >>"$log" 2>&1
}

: >"$work/debootstrap.log"
: >"$log"
echo "release check $release: making a fresh system in $test_root"
make_system "$test_root"
# The committed state, as a clone gives it; the shared corpus beside it, as CI lays it out.
git clone --quiet --no-hardlinks "$repo" "$test_root/src/pelkor"
cp -a "$repo/../shared" "$test_root/src/shared"

echo "release check $release: ./test (log: $log)"
status=0
in_system "$test_root" 'cd /src/pelkor && ./test' || status=$?
if [[ $status -ne 0 ]]; then
  verdict "FAIL (./test exited $status)" "$log"
  exit "$status"
fi

echo "release check $release: installing the package with apt into a fresh system"
debs=("$test_root"/src/pelkor/build-package/pelkor-xml_*.deb)
make_system "$install_root"
mkdir -p "$install_root/src"
cp "${debs[@]}" "$install_root/src/"
cp -r "$test_root/src/pelkor/examples" "$install_root/src/examples"
in_system "$test_root" 'cd /src/pelkor && build/pelkor-xml-cli -o /src/built.xml \
  examples/katalogus.docx examples/borítók >/dev/null' || status=$?
cp "$test_root/src/built.xml" "$install_root/src/built.xml" 2>/dev/null || status=1
in_system "$install_root" 'set -e
  cd /src
  apt-get update -qq
  apt-get install -y -qq ./pelkor-xml_*.deb
  pelkor-xml-cli -o installed.xml examples/katalogus.docx examples/borítók >/dev/null
  cmp built.xml installed.xml
  apt-get remove -y -qq pelkor-xml
  echo "== installed, converted and removed"' || status=$?
if [[ $status -ne 0 ]]; then
  verdict "FAIL (the package's install)" "$log"
  exit "$status"
fi
verdict "PASS (${debs[0]##*/})" "$log"
