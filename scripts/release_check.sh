#!/usr/bin/env bash
# Runs ./test in a fresh minimal Debian system of another release, as a new user of that release
# would: scripts/release_check.sh RELEASE (bookworm or trixie). The system is made with
# debootstrap under build-release/RELEASE; the project's committed HEAD is cloned into it with
# ../shared beside it. Prints the verdict and the path of the log. Needs root (debootstrap,
# mounts, chroot). PELKOR_JOBS, when set, is handed on to ./test inside.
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
root=$work/root
log=$work/test.log
# Downloads are kept between runs, so that a second check does not fetch LibreOffice again; the
# system itself is made anew each time.
cache=$repo/build-release/cache/$release
mirror=http://deb.debian.org/debian
mkdir -p "$work" "$cache/debootstrap" "$cache/apt/partial"

# Paths mounted below $root, deepest last, as /proc/self/mounts spells them.
mounted_below_root() {
  awk -v r="$root" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/self/mounts
}

# Ends what still runs inside the system (a server a test left behind, a build cut short), then
# takes the mounts down in reverse order. Runs on every exit, Ctrl-C included.
teardown() {
  local pid link
  for pid in /proc/[0-9]*; do
    link=$(readlink "$pid/root" 2>/dev/null) || continue
    [[ $link == "$root" ]] && kill -KILL "${pid#/proc/}" 2>/dev/null || true
  done
  local points=() point
  mapfile -t points < <(mounted_below_root)
  for ((i = ${#points[@]} - 1; i >= 0; i--)); do
    point=${points[i]}
    umount "$point" 2>/dev/null || umount -l "$point" || true
  done
}
# Long steps run as a child that the script waits for, since bash runs a trap only once its
# foreground child has ended; so Ctrl-C or a kill takes the system down at once.
waited() {
  "$@" &
  wait "$!"
}
trap teardown EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# An earlier run cut short may have left its mounts: never delete through a bind mount of /dev.
teardown
if [[ -n $(mounted_below_root) ]]; then
  echo "release check: $root still has mounts; not removing it" >&2
  exit 1
fi
rm -rf --one-file-system "$root"
mkdir -p "$root"

start=$SECONDS
echo "release check $release: debootstrap into $root"
waited debootstrap --variant=minbase --cache-dir="$cache/debootstrap" "$release" "$root" "$mirror" \
  >"$work/debootstrap.log" 2>&1 || {
  echo "release check $release: FAIL (debootstrap); log: $work/debootstrap.log"
  exit 1
}

# No package installed inside may start its service on the host's network and namespaces.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
# The release as its users have it: with its updates and security fixes.
security=http://deb.debian.org/debian-security
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $release main
deb $mirror $release-updates main
deb $security $release-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"

mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
# Private binds: where / is shared (systemd's default), the system's own /dev/shm would otherwise
# reach the host's /dev.
bind() {
  mount --bind "$1" "$2"
  mount --make-private "$2"
}
bind /dev "$root/dev"
bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
bind "$cache/apt" "$root/var/cache/apt/archives"

# The committed state, as a clone gives it; the shared corpus beside it, as CI lays it out.
git clone --quiet --no-hardlinks "$repo" "$root/src/pelkor"
cp -a "$repo/../shared" "$root/src/shared"

env_vars=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
          LANG=C.UTF-8 CI=true)
[[ -n ${PELKOR_JOBS:-} ]] && env_vars+=("PELKOR_JOBS=$PELKOR_JOBS")
echo "release check $release: ./test (log: $log)"
status=0
waited chroot "$root" /usr/bin/env -i "${env_vars[@]}" /bin/bash -c 'cd /src/pelkor && ./test' \
  </dev/null >"$log" 2>&1 || status=$?
minutes=$(((SECONDS - start + 59) / 60))
if [[ $status -eq 0 ]]; then
  echo "release check $release: PASS in $minutes min; log: $log"
else
  echo "release check $release: FAIL (./test exited $status) in $minutes min; log: $log"
fi
exit "$status"
