#!/usr/bin/env bash
# kw9100-settings over a fleet: N simulated devices on this machine, each on a loopback address of
# its own (127.0.1.1, 127.0.1.2 ...), optionally answering LATENCY_MS late (a WAN). Prints:
#   - one export next to snmpbulkwalk -Cr20 of the device's private subtree;
#   - the time of one export (fastest, median, slowest) and the exchanges it needed, counted in
#     the devices' journals (GETs, GETBULKs, GET-NEXTs and the variables they carried);
#   - the fleet exported one device after the other, JOBS processes at a time, and with one
#     `export --inventory --into` (its --jobs default), with the devices per minute and the
#     program's peak resident memory.
# Usage: [LATENCY_MS=20] [FLEET_ONLY=1] [FLEET_JOBS=32] \
#          scripts/bench-settings.sh [N] [BUILD_DIR] [PROFILE] [JOBS]   (100, build, recent, 4)
# FLEET_ONLY=1 leaves out the exports one by one (for large N).
#        scripts/bench-settings.sh apply [BUILD_DIR] [LATENCY_MS]   (benchmarks/apply/bench-apply.sh)
set -euo pipefail
# "apply [BUILD_DIR] [LATENCY_MS]": the one-setting apply benchmark instead.
if [ "${1:-}" = apply ]; then
  shift
  exec bash "$(dirname "$0")/../benchmarks/apply/bench-apply.sh" "$@"
fi
n=${1:-100}
build=$(realpath "${2:-build}")
profile=${3:-recent}
jobs=${4:-4}
latency=${LATENCY_MS:-0}
fleet_only=${FLEET_ONLY:-0}
fleet_jobs=${FLEET_JOBS:-32}
cd "$(dirname "$0")/.."
[ -x "$build/bin/kw9100-settings" ] && [ -x "$build/bin/kw9100-sim" ] ||
  { echo "build $build first (targets kw9100-settings kw9100-sim)" >&2; exit 2; }
. scripts/sim-env.sh
top=$(mktemp -d)
pids=()
stop_all() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$top"
}
trap stop_all EXIT

address_of() { echo "127.0.$((1 + ($1 - 1) / 250)).$((1 + ($1 - 1) % 250))"; }

echo "starting $n simulated devices ($profile, answers ${latency} ms late) ..." >&2
mkdir -p "$top/files" "$top/into"
: >"$top/inventory"
for i in $(seq "$n"); do
  a=$(address_of "$i")
  start_sim "$build" "$top/d$i" "$profile" 10 "$a" >/dev/null
  pids+=("$sim")
  sim=
  echo "$a $port" >"$top/d$i/address"
  cp "$top/d$i/$a.cfg" "$top/files/"
  echo "$a" >>"$top/inventory"
  if [ "$latency" -gt 0 ]; then
    "$build/bin/kw9100-sim" --control "$a:$port" delay 1.3 "$latency" any >/dev/null
  fi
done
sed "s|Path=.*|Path=$top/files/|" "$top/d1/registry.ini" >"$top/files/registry.ini"

export_one() { # DIR: one export of that directory's device; prints its seconds
  local d=$1 a t0 t1
  read -r a _ <"$d/address"
  t0=$(date +%s.%N)
  (cd "$d" && KW9100_REGISTRY=$d/registry.ini "$build/bin/kw9100-settings" export "/I$a" \
    /Rfenrow -q -o "$d/export.txt") || { echo "export of $d failed" >&2; return 1; }
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc
}

# One export next to net-snmp's own bulk walk of the private subtree.
read -r a1 p1 <"$top/d1/address"
t0=$(date +%s.%N)
snmpbulkwalk -v2c -c fenrow -Cr20 -On -t 5 -r 0 "$a1:$p1" 1.3.6.1.4.1.32473 >/dev/null
t1=$(date +%s.%N)
walk=$(echo "$t1 - $t0" | bc)
one=$(export_one "$top/d1")
printf "snmpbulkwalk -Cr20 of the private subtree: %.3f s; one export: %.3f s (%.2f times)\n" \
  "$walk" "$one" "$(echo "$one / $walk" | bc -l)"

for i in $(seq "$n"); do : >"$top/d$i/journal.jsonl"; done
t0=$(date +%s.%N)
if [ "$fleet_only" = 1 ]; then : >"$top/times"; else
  for i in $(seq "$n"); do export_one "$top/d$i"; done >"$top/times"
fi
t1=$(date +%s.%N)
sequential=$(echo "$t1 - $t0" | bc)

# The whole fleet in one run, as from cron.
[ "$fleet_only" = 1 ] || for i in $(seq "$n"); do : >"$top/d$i/journal.jsonl"; done
t0=$(date +%s.%N)
(cd "$top" && KW9100_REGISTRY=$top/files/registry.ini /usr/bin/time -f "%M %U %S" -o "$top/rss" \
  "$build/bin/kw9100-settings" export -q --inventory "$top/inventory" --into "$top/into" \
  --jobs "$fleet_jobs") >"$top/summary" || true
t1=$(date +%s.%N)
fleet=$(echo "$t1 - $t0" | bc)
read -r rss user system <"$top/rss"

# Exchanges per export, from each device's journal (the export was its only client).
count() { grep -c "\"op\":\"$1\"" "$2" || true; }
for i in $(seq "$n"); do
  j=$top/d$i/journal.jsonl
  echo "$(count get "$j") $(count getbulk "$j") $(count getnext "$j") $(grep -o '"oid"' "$j" | wc -l)"
done >"$top/requests"
lines=$(grep -vc '^#\|^$\|^\[' "$top/d1/export.txt")
unanswered=$(grep -c '^# not answered' "$top/d1/export.txt" || true)
pages=$(grep -c '^\[' "$top/d1/export.txt")

export -f export_one
export build
t0=$(date +%s.%N)
[ "$fleet_only" = 1 ] ||
  for i in $(seq "$n"); do echo "$top/d$i"; done | xargs -P "$jobs" -I{} bash -c 'export_one {}' >/dev/null
t1=$(date +%s.%N)
parallel=$(echo "$t1 - $t0" | bc)

[ "$fleet_only" = 1 ] || sort -n "$top/times" | awk -v n="$n" '
  { t[NR] = $1 } END {
    printf "one export: fastest %.3f s, median %.3f s, slowest %.3f s (%d devices)\n",
      t[1], t[int((NR + 1) / 2)], t[NR], n }'
sort -u "$top/requests" | while read -r g b x v; do
  echo "exchanges per export: $g GET + $b GETBULK + $x GET-NEXT = $((g + b + x))," \
    "carrying $v variables ($(grep -c "^$g $b $x $v\$" "$top/requests") of $n devices)"
done
echo "export: $pages pages, $lines settings, $unanswered variables not answered"
[ "$fleet_only" = 1 ] ||
  printf "%d devices one after the other: %.1f s; %d processes at a time: %.1f s\n" "$n" \
    "$sequential" "$jobs" "$parallel"
printf "%d devices with --inventory --jobs %d: %.1f s (%.0f devices a minute), %.1f s CPU," \
  "$n" "$fleet_jobs" "$fleet" "$(echo "$n * 60 / $fleet" | bc -l)" "$(echo "$user + $system" | bc)"
printf " peak resident %d MiB\n" "$((rss / 1024))"
head -1 "$top/summary"
