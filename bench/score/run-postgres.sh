#!/usr/bin/env bash
# The post benchmark (post.lua, the same mix as run.sh) against the service on a PostgreSQL
# of its own: a temporary cluster on a free loopback port, seeded with PLAYERS players by
# SQL with the seeder's country and score per id. Prints each round's rate and p99.
#   bench/score/run-postgres.sh [BUILD_DIR]   (env: PLAYERS=1000000 ROUNDS=3 SECONDS_EACH=10)
# Started as root, the cluster runs as `nobody` (PostgreSQL refuses root).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-$here/../../build}
players=${PLAYERS:-1000000}
rounds=${ROUNDS:-3}
secs=${SECONDS_EACH:-10}
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | tail -1)
work=$(mktemp -d /tmp/tz-score-pg-XXXXXX)
chmod 755 "$work"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
U=""; if [ "$(id -u)" = 0 ]; then U="runuser -u nobody --"; chown nobody $work; fi
$U $PGBIN/initdb -D $work/db -U tz --auth=trust >/dev/null
$U $PGBIN/pg_ctl -D $work/db -o "-p $port -k $work -c listen_addresses=127.0.0.1 -c shared_buffers=1GB -c max_wal_size=8GB" -l $work/pg.log start >/dev/null
spid=""
trap '{ [ -n "$spid" ] && kill $spid 2>/dev/null; } || true; $U $PGBIN/pg_ctl -D $work/db stop -m fast >/dev/null; rm -rf $work' EXIT
$PGBIN/createdb -h 127.0.0.1 -p $port -U tz tz
db="postgresql://tz@127.0.0.1:$port/tz"
bin=$build/app/tramzoom-score
"$bin" --listen 127.0.0.1:0 --database "$db" --threads 4 --rate-per-address 0 --log-level warn >$work/out 2>$work/err &
spid=$!
for _ in $(seq 100); do grep -q ready $work/out && break; sleep 0.1; done
kill $spid; wait $spid || true
spid=""
psql -q -h 127.0.0.1 -p $port -U tz -v players="$players" tz <<'SQL'
INSERT INTO players (id_user, name, avatar, country, score, score_at, updated_at, win, lose, fail)
SELECT 'seed-' || i, 'Player ' || i,
  CASE WHEN i % 3 = 0 THEN 'https://avatars.example/' || i || '.png' ELSE 'Null' END,
  CASE WHEN k = 0 THEN 'VN' ELSE chr((65 + k / 26)::int) || chr((65 + k % 26)::int) END,
  h % 5000000, i, i, CASE WHEN i % 4 = 0 THEN i % 50 ELSE 0 END, CASE WHEN i % 4 = 0 THEN (i / 7) % 50 ELSE 0 END, 0
FROM (SELECT i, (i * 2654435761) % 4294967296 AS h, ((i * 2654435761) % 4294967296 / 65536) % 50 AS k
      FROM generate_series(0::bigint, :players - 1) i) s;
VACUUM ANALYZE players;
SQL
"$bin" --listen 127.0.0.1:0 --database "$db" --threads 4 --rate-per-address 0 --log-level warn >$work/out 2>$work/err &
spid=$!
for _ in $(seq 100); do grep -q ready $work/out && break; sleep 0.1; done
base=$(sed -n 's/.*ready on \([^ ]*\).*/\1/p' "$work/out")
for r in $(seq "$rounds"); do
  out=$(wrk -t4 -c64 -d"${secs}s" --latency -s "$here/post.lua" "$base" -- "$r" 4 "$players" 2>&1)
  echo "postgresql post round $r: $(awk '/^Requests\/sec/ {print $2}' <<<"$out") req/s p99 $(awk '$1=="99%"{print $2}' <<<"$out") $(grep Non-2xx <<<"$out" || true) load $(cut -d' ' -f1 /proc/loadavg)"
done
kill $spid; wait $spid || true
