# shellcheck shell=bash
# The runs of bench/upload_speed.sh, sourced by it once the servers listen: each client from an
# empty covers folder and again with nothing to send, each through a proxy of its own, and the
# tables. Uses the servers' variables that upload_speed.sh sets.

user=$(id -un)
sftp_covers=$sftp_root/components/com_booklibrary/covers
ftp_covers=$ftp_root/components/com_booklibrary/covers
declare -A fresh again runs

# Starts the proxy for `protocol` with `delay` ms, unless the delay is "direct".
start_proxy() {
  local delay=$1 protocol=$2 ports
  [ "$delay" = direct ] && return
  if [ "$protocol" = sftp ]; then ports=("$sftp_port"); else
    ports=("$ftp_port" "$pasv_first-$pasv_last"); fi
  "$proxy_program" --limit $((limit + 60)) "$delay" "${ports[@]}" >"$work/proxy.out" \
    2>"$work/proxy.err" &
  proxy=$!
  for _ in {1..100}; do
    grep -q ready "$work/proxy.out" && return
    sleep 0.05
  done
  echo "the proxy did not start:" >&2
  cat "$work/proxy.err" >&2
  exit 1
}

# Stops the proxy and sets `wire` to what passed it.
stop_proxy() {
  wire=""
  [ -z "$proxy" ] && return
  kill "$proxy"
  wait "$proxy" || true
  proxy=""
  wire=$(awk '/^connections/ { printf "%d connections, %.1f MB up, %.1f MB down, %d exchanges",
    $2, $6 / 1e6, $8 / 1e6, $10 }' "$work/proxy.out")
}

# Feeds lftp its commands through a pipe, so that the password is on no command line.
lftp_commands() {
  local protocol=$1 host=$2 source=$3
  printf 'set cmd:fail-exit yes\nset net:max-retries 2\nset net:timeout 30\n'
  if [ "$protocol" = sftp ]; then
    printf 'set sftp:connect-program "ssh -a -x -F /dev/null -o UserKnownHostsFile=%s -o IdentityFile=%s -o IdentitiesOnly=yes -o BatchMode=yes"\n' \
      "$home/.ssh/known_hosts" "$key"
    printf 'open -u %s, sftp://%s:%s\n' "$user" "$host" "$sftp_port"
    printf 'mirror -R --parallel=4 "%s" "%s"\n' "$source" "$sftp_covers"
  else
    printf 'set ftp:ssl-force yes\nset ftp:ssl-protect-data yes\nset ssl:ca-file "%s"\n' \
      "$ftp/server.crt"
    printf 'open -u %s,%s ftp://%s:%s\n' "$ftp_user" "$password" "$host" "$ftp_port"
    printf 'mirror -R --parallel=4 "%s" /public_html/components/com_booklibrary/covers\n' "$source"
  fi
}

# Runs one client once under the time limit; sets `status`.
run_client() {
  local client=$1 protocol=$2 host=$3 document=$4 source=$5
  local limited=(timeout -k 5 "$limit" "${client_env[@]}")
  status=0
  case $client-$protocol in
    tool-sftp)
      "${limited[@]}" "$build/pelkor-xml-cli" --check --upload \
        "sftp://$user@$host:$sftp_port$sftp_root" "$document" "$source" || status=$? ;;
    tool-ftps)
      "${limited[@]}" "$build/pelkor-xml-cli" --check --upload \
        "ftps://$ftp_user@$host:$ftp_port/public_html" --ca-file "$ftp/server.crt" \
        --password-file "$work/password" "$document" "$source" || status=$? ;;
    lftp-*)
      lftp_commands "$protocol" "$host" "$source" | "${limited[@]}" lftp -f /dev/stdin ||
        status=$? ;;
    rclone-sftp)
      "${limited[@]}" rclone copy --transfers 4 "$source" \
        ":sftp,host=$host,port=$sftp_port,user=$user,key_file=$key,known_hosts_file=$home/.ssh/known_hosts:$sftp_covers" \
        || status=$? ;;
  esac
}

# Files and bytes in a folder, as "COUNT BYTES".
folder_total() {
  find "$1" -maxdepth 1 -type f ! -name '.*' -printf '%s\n' 2>/dev/null |
    awk '{ n++; s += $1 } END { printf "%d %d", n, s }'
}

# One run, timed; sets `cell` to its time or what went wrong.
timed_run() {
  local client=$1 protocol=$2 delay=$3 document=$4 source=$5 expected=$6 kind=$7
  local host=127.0.0.2 covers=$sftp_covers start end
  [ "$delay" = direct ] && host=127.0.0.1
  [ "$protocol" = ftps ] && covers=$ftp_covers
  start_proxy "$delay" "$protocol"
  start=$EPOCHREALTIME
  run_client "$client" "$protocol" "$host" "$document" "$source" >"$work/client.log" 2>&1
  end=$EPOCHREALTIME
  stop_proxy
  cell=$(awk "BEGIN { printf \"%.2f s\", $end - $start }")
  if [ "$status" = 124 ] || [ "$status" = 137 ]; then
    cell="> $limit s"
  elif [ "$status" != 0 ]; then
    cell="failed ($status)"
    tail -5 "$work/client.log" >&2
  elif [ "$(folder_total "$covers")" != "$expected" ]; then
    cell="incomplete: $(folder_total "$covers")"
  fi
  echo "$set $protocol D=$delay $client $kind: $cell; ${wire:-no proxy}" >&2
  runs[$set $client $protocol $delay $kind]="$cell; ${wire:-no proxy}"
}

print_table() {
  local -n cells=$1
  local title=$2 row client protocol delay
  printf '\n| %s |' "$title"
  for delay in $delays; do
    if [ "$delay" = direct ]; then printf ' direct |'; else printf ' D = %s ms |' "$delay"; fi
  done
  printf '\n|---|'
  for delay in $delays; do printf -- '---:|'; done
  printf '\n'
  for row in "tool sftp" "lftp sftp" "rclone sftp" "tool ftps" "lftp ftps"; do
    read -r client protocol <<<"$row"
    [[ " $clients " == *" $client "* && " $protocols " == *" $protocol "* ]] || continue
    case $client in
      tool) printf '| this tool, %s |' "${protocol^^}" ;;
      lftp) printf '| lftp `mirror -R --parallel=4`, %s |' "${protocol^^}" ;;
      rclone) printf '| rclone `copy --transfers 4`, %s |' "${protocol^^}" ;;
    esac
    for delay in $delays; do printf ' %s |' "${cells[$set $client $protocol $delay]:-}"; done
    printf '\n'
  done
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) processors"
for set in $sets; do
  case $set in
    large) count=300 bytes=325000 heading="300 covers of ~325 KB" ;;
    small) count=1500 bytes=43000 heading="1,500 covers of ~43 KB" ;;
    probe) count=20 bytes=325000 heading="20 covers of ~325 KB" ;;
    *) echo "unknown set: $set" >&2; exit 2 ;;
  esac
  document=$work/$set.docx source=$work/$set
  "$build/bench/pelkor_make_upload_set" "$count" "$bytes" "$document" "$source"
  expected=$(folder_total "$source")
  for protocol in $protocols; do
    for delay in $delays; do
      for client in $clients; do
        [ "$client-$protocol" = rclone-ftps ] && continue
        rm -rf "$sftp_covers" "$ftp_covers"
        timed_run "$client" "$protocol" "$delay" "$document" "$source" "$expected" fresh
        fresh[$set $client $protocol $delay]=$cell
        timed_run "$client" "$protocol" "$delay" "$document" "$source" "$expected" again
        again[$set $client $protocol $delay]=$cell
      done
    done
  done
  print_table fresh "$heading, from an empty covers folder"
  print_table again "$heading, nothing to send"
done
echo
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "What passed the proxy in each run:"
for run in "${!runs[@]}"; do echo "- $run: ${runs[$run]}"; done | sort
