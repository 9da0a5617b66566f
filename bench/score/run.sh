#!/usr/bin/env bash
# The score service under wrk beside nginx on this machine: keep-alive, 64 connections,
# the country top-30 and the score post against a store of PLAYERS players, and nginx
# answering a static reply of the same size. Prints the median of ROUNDS runs of each.
#   bench/score/run.sh [BUILD_DIR]      (env: PLAYERS=1000000 ROUNDS=3 SECONDS_EACH=10
#                                        THREADS=4 WRK_THREADS=4 CONNECTIONS=64 SYNC=normal|full
#                                        LOG_BOUND_MIB=the service's default)
# Every post changes what is stored, the same mix in every round (post.lua): a new best
# score of a stored player, race counters to add, or a new player.
# THREADS (the service's HTTP threads, and nginx's workers) and WRK_THREADS default to 4:
# with the service's writer and checkpoint threads that is 10 busy threads on the 15 cores.
# 2+2, 2+4 and 3+3 gave the same post rates within the machine's noise.
# The limit per client address is off (every request comes from 127.0.0.1); the limit per
# player stays at its default, as deployed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-$here/../../build}
players=${PLAYERS:-1000000}
rounds=${ROUNDS:-3}
secs=${SECONDS_EACH:-10}
threads=${THREADS:-4}
wthreads=${WRK_THREADS:-4}
conns=${CONNECTIONS:-64}
sync=${SYNC:-normal}
work=$(mktemp -d /tmp/tz-score-bench-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

echo "seeding $players players..." >&2
"$build/bench/tz_score_seed" "$work" "$players" 2>/dev/null

"$build/app/tramzoom-score" --listen 127.0.0.1:0 --data-dir "$work" --threads "$threads" \
  --rate-per-address 0 --sync "$sync" ${LOG_BOUND_MIB:+--log-bound-mib "$LOG_BOUND_MIB"} \
  --log-level warn >"$work/score.out" 2>"$work/score.err" &
pids+=($!)
score_pid=$!
for _ in $(seq 100); do grep -q ready "$work/score.out" && break; sleep 0.1; done
base=$(sed -n 's/.*ready on \([^ ]*\).*/\1/p' "$work/score.out")
reply=$(curl -s -d 'table=useTramzoom&limit=30&country=VN' "${base}GetScoreCountryTZ.php")

nport=$(free_port)
mkdir -p "$work/nginx"
printf '%s' "$reply" >"$work/nginx/reply.txt"
cat >"$work/nginx.conf" <<CONF
daemon off;
worker_processes $threads;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $work/nginx;
  server {
    listen 127.0.0.1:$nport;
    location / { default_type text/plain; return 200 '$(sed "s/'/\\\\'/g" "$work/nginx/reply.txt")'; }
  }
}
CONF
nginx -c "$work/nginx.conf" -p "$work" &
pids+=($!)
sleep 0.5

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# One wrk run; prints "rps p99_ms".
run() {
  local out
  out=$(wrk -t"$wthreads" -c"$conns" -d"${secs}s" --latency -s "$here/$1" "$2" -- "${@:3}" 2>&1)
  local rps p99
  if grep -q 'Non-2xx' <<<"$out"; then echo "$1: $(grep 'Non-2xx' <<<"$out")" >&2; fi
  rps=$(awk '/^Requests\/sec/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {v=$2; if (v ~ /us$/) {sub(/us/,"",v); v=v/1000} else if (v ~ /ms$/) {sub(/ms/,"",v)} else if (v ~ /s$/) {sub(/s/,"",v); v=v*1000}; print v}' <<<"$out")
  echo "$rps $p99"
}
declare -A rps p99
for r in $(seq "$rounds"); do
  for kind in nginx country post; do
    case $kind in
      nginx) res=$(run static.lua "http://127.0.0.1:$nport/") ;;
      country) res=$(run country.lua "${base}") ;;
      post) res=$(run post.lua "${base}" "$r" "$wthreads" "$players") ;;
    esac
    rps[$kind]+="${res% *} "
    p99[$kind]+="${res#* } "
    wal=""
    if [ "$kind" = post ] && [ -f "$work/scores.sqlite3-wal" ]; then
      wal=" (log file $(($(stat -c %s "$work/scores.sqlite3-wal") / 1048576)) MiB)"
    fi
    echo "round $r $kind: $res$wal" >&2
  done
done
rss=$(awk '/VmRSS/ {print $2}' "/proc/$score_pid/status")
anon=$(awk '/RssAnon/ {print $2}' "/proc/$score_pid/status")
n_rps=$(tr ' ' '\n' <<<"${rps[nginx]}" | grep . | median)
for kind in nginx country post; do
  m=$(tr ' ' '\n' <<<"${rps[$kind]}" | grep . | median)
  p=$(tr ' ' '\n' <<<"${p99[$kind]}" | grep . | median)
  ratio=$(awk -v a="$m" -v b="$n_rps" 'BEGIN {printf "%.2f", a / b}')
  printf '%-8s median %10.0f req/s  p99 %7.2f ms  ratio to nginx %s\n' "$kind" "$m" "$p" "$ratio"
done
echo "tramzoom-score resident memory with $players players: $((rss / 1024)) MiB ($((anon / 1024)) MiB not backed by a file)"
# The writer's batches: how many, the posts in them, and the share stored within 2.5 ms.
curl -s "${base}metrics" | awk '
  /^tz_score_posts_stored_total / {posts = $2}
  /^tz_score_commit_batches_total / {batches = $2}
  /^tz_score_commit_seconds_bucket\{le="0.002500"\}/ {fast = $2}
  /^tz_score_commit_seconds_bucket\{le="0.050000"\}/ {slow = $2}
  END {
    if (batches) printf "writer: %d posts in %d batches (%.1f a batch)", posts, batches, posts / batches
    if (batches && fast) printf ", %.2f %% of batches within 2.5 ms, %d over 50 ms", 100 * fast / batches, batches - slow
    print ""
  }' || true
