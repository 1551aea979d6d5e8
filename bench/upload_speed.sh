#!/bin/bash
# Times the upload of covers against OpenSSH's sshd and vsftpd started here on 127.0.0.1, through
# a proxy on 127.0.0.2 that holds every chunk D ms in each direction (bench/latency_proxy.cc),
# side by side with lftp (`mirror -R --parallel=4`) and rclone (`copy --transfers 4`, SFTP only),
# and prints a table for each set of covers: from an empty covers folder, and once more with
# nothing left to send.
#
#   bench/upload_speed.sh [--protocols "sftp ftps"] [--delays "0 10 25 50"] [--sets "large small"]
#                         [--clients "tool lftp rclone"] [--limit SECONDS]
#
# Sets: large is 300 covers of about 325 KB, small 1,500 of about 43 KB, probe 20 of about 325 KB
# (for a look at the servers' logs). A delay of "direct"
# bypasses the proxy, to see that at 0 ms the proxy is not what limits. --limit bounds each run
# (default 1800 s); a run that hits it shows as "> LIMIT s". Every server, proxy and client
# ends with the script. KEEP=1 keeps the work folder (its logs) for a look afterwards;
# SERVER_LOGS=1 has the servers log every request (sftp-server) and command (vsftpd) there,
# which slows them.
set -euo pipefail

# All of it in braces, so that bash has read the whole script before it runs any of it: an edit
# of the file during a long run does not change the run.
{

top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-bench

# vsftpd's user exists only in the mount namespace the server runs in: there the work folder's
# passwd, shadow and ftpusers lie over the system's.
if [ "${1:-}" = --serve-ftps ]; then
  ftp=$2
  mount --bind "$ftp/passwd" /etc/passwd
  mount --bind "$ftp/shadow" /etc/shadow
  mount --bind "$ftp/ftpusers" /etc/ftpusers
  exec /usr/sbin/vsftpd "$ftp/vsftpd.conf"
fi

protocols="sftp ftps" delays="0 10 25 50" sets="large small" clients="tool lftp rclone"
limit=1800
while [ $# -gt 0 ]; do
  case $1 in
    --protocols) protocols=$2 ;;
    --delays) delays=$2 ;;
    --sets) sets=$2 ;;
    --clients) clients=$2 ;;
    --limit) limit=$2 ;;
    *) echo "usage: $0 [--protocols P] [--delays D] [--sets S] [--clients C] [--limit SECONDS]" >&2
       exit 2 ;;
  esac
  shift 2
done

source "$top/scripts/packages.sh"
ensure_packages "${PELKOR_BUILD_PACKAGES[@]}" "${PELKOR_BENCH_PACKAGES[@]}" \
  openssh-server openssh-client vsftpd openssl
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPELKOR_BENCH=ON -DPELKOR_TESTS=OFF \
  -DPELKOR_WINDOW=OFF >/dev/null
cmake --build "$build" -j4 --target pelkor-xml-cli pelkor_latency_proxy pelkor_make_upload_set \
  >/dev/null
proxy_program=$build/bench/pelkor_latency_proxy

work=$(mktemp -d /tmp/pelkor-upload-speed.XXXXXX)
servers=()
proxy=""
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  local pid
  [ -n "$proxy" ] && kill "$proxy" 2>/dev/null
  # Each server leads a process group of its own, with its sessions in it.
  for pid in "${servers[@]}"; do kill -- "-$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -f "$work/password"
  if [ "${KEEP:-0}" = 1 ]; then echo "kept: $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A port free on both loopback addresses, so that the proxy can take it on 127.0.0.2.
free_port() {
  local port
  for _ in {1..50}; do
    port=$((20000 + RANDOM % 30000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null &&
       ! (exec 3<>"/dev/tcp/127.0.0.2/$port") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
  echo "no free port" >&2
  exit 1
}

wait_for_port() {
  for _ in {1..100}; do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return
    sleep 0.1
  done
  echo "nothing listens on 127.0.0.1:$1; $2:" >&2
  cat "$2" >&2
  exit 1
}

# The clients read nothing of the real user: their home is the work folder's.
home=$work/home
mkdir -p "$home/.ssh" "$work/config"
client_env=(env -u SSH_AUTH_SOCK -u SSH_AGENT_PID "HOME=$home" "XDG_CONFIG_HOME=$work/config"
            "RCLONE_CONFIG=$work/config/rclone.conf")
key=$home/.ssh/id_ed25519
ssh-keygen -q -t ed25519 -N "" -C pelkor-meres -f "$key"

# sshd as the tests start it (testing/sftp_server.cc), logging less.
sftp=$work/sftp
sftp_root=$sftp/www
mkdir -p "$sftp_root/components/com_booklibrary" /run/sshd
ssh-keygen -q -t ed25519 -N "" -C pelkor-meres -f "$sftp/host_key"
cp "$key.pub" "$sftp/authorized_keys"
sftp_port=$(free_port)
sftp_log="" sshd_log=INFO
[ "${SERVER_LOGS:-0}" = 1 ] && sftp_log="-l DEBUG3" sshd_log=VERBOSE
cat >"$sftp/sshd_config" <<EOF
ListenAddress 127.0.0.1
Port $sftp_port
HostKey $sftp/host_key
PidFile none
AuthorizedKeysFile $sftp/authorized_keys
StrictModes no
UsePAM no
PermitRootLogin yes
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
Subsystem sftp internal-sftp $sftp_log
MaxStartups 100
LogLevel $sshd_log
EOF
host_key=$(cut -d' ' -f1-2 "$sftp/host_key.pub")
printf '[127.0.0.1]:%s %s\n[127.0.0.2]:%s %s\n' "$sftp_port" "$host_key" "$sftp_port" \
  "$host_key" >"$home/.ssh/known_hosts"
setsid setpriv --pdeathsig TERM /usr/sbin/sshd -D -e -f "$sftp/sshd_config" \
  >"$sftp/sshd.log" 2>&1 &
servers+=($!)
wait_for_port "$sftp_port" "$sftp/sshd.log"

# vsftpd as the tests start it (testing/ftps_server.cc), with a certificate for both addresses
# and its passive ports announced on the proxy's. The password is made for this run and lives in
# this shell's memory, in vsftpd's shadow file as a hash, and in a file of the owner only for the
# tool's --password-file, as in the tool's tests.
ftp=$work/ftp
ftp_root=$ftp/ftp/public_html
mkdir -p "$ftp_root/components/com_booklibrary" "$ftp/empty"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 \
  -addext "subjectAltName=IP:127.0.0.1,IP:127.0.0.2" -keyout "$ftp/server.key" \
  -out "$ftp/server.crt" 2>/dev/null
ftp_user=konyvtaros
password=$(head -c 24 /dev/urandom | base64 | tr -d '/+=')
hash=$(printf '%s\n' "$password" | openssl passwd -6 -stdin)
cp /etc/passwd "$ftp/passwd"
echo "$ftp_user:x:0:0:Meres:$ftp/ftp:/bin/sh" >>"$ftp/passwd"
cp /etc/shadow "$ftp/shadow"
echo "$ftp_user:$hash:19000:0:99999:7:::" >>"$ftp/shadow"
: >"$ftp/ftpusers"
(umask 077 && printf '%s\n' "$password" >"$work/password")
ftp_port=$(free_port)
pasv_first=$(free_port)
pasv_last=$((pasv_first + 40))
cat >"$ftp/vsftpd.conf" <<EOF
listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port=$ftp_port
background=NO
anonymous_enable=NO
local_enable=YES
write_enable=YES
local_umask=022
chroot_local_user=YES
allow_writeable_chroot=YES
secure_chroot_dir=$ftp/empty
seccomp_sandbox=NO
delay_failed_login=0
xferlog_enable=NO
pasv_enable=YES
pasv_address=127.0.0.2
pasv_min_port=$pasv_first
pasv_max_port=$pasv_last
ssl_enable=YES
force_local_logins_ssl=YES
force_local_data_ssl=YES
ssl_ciphers=HIGH
rsa_cert_file=$ftp/server.crt
rsa_private_key_file=$ftp/server.key
EOF
if [ "${SERVER_LOGS:-0}" = 1 ]; then
  printf 'vsftpd_log_file=%s\nlog_ftp_protocol=YES\ndual_log_enable=YES\n' "$ftp/protocol.log" \
    >>"$ftp/vsftpd.conf"
fi
setsid setpriv --pdeathsig TERM unshare --mount --propagation private -- "$0" --serve-ftps "$ftp" \
  >"$ftp/vsftpd.log" 2>&1 &
servers+=($!)
wait_for_port "$ftp_port" "$ftp/vsftpd.log"

# shellcheck source=bench/upload_speed_runs.sh
source "$top/bench/upload_speed_runs.sh"
exit
}
