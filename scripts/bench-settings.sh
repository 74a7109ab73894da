#!/usr/bin/env bash
# kw9100-settings over a fleet: N simulated devices served by one simulator process, each on a
# loopback address of its own (127.0.1.1, 127.0.1.2 ...), every answer held LATENCY_MS late (a
# WAN). Prints:
#   - one export next to snmpbulkwalk -Cr20 of the device's private subtree;
#   - the time of one export (fastest, median, slowest) and the exchanges it needed, counted per
#     device in the simulator's journal (GETs, GETBULKs, GET-NEXTs and the variables they carried);
#   - the fleet exported one device after the other, JOBS processes at a time, and with one
#     `export --inventory --into` (its --jobs default), with the devices per minute and the
#     program's peak resident memory;
#   - one setting applied with `apply --inventory` to APPLY_DEVICES of them (APPLY_JOBS devices
#     side by side, each a process of its own, saved and waited for through its restart of
#     RESTART_SECONDS), with the devices per minute and the exchanges per device.
# Usage: [LATENCY_MS=20] [FLEET_ONLY=1] [FLEET_JOBS=32] [APPLY_DEVICES=100] [APPLY_JOBS=8] \
#          [RESTART_SECONDS=1] \
#          scripts/bench-settings.sh [N] [BUILD_DIR] [PROFILE] [JOBS]   (100, build, recent, 4)
# FLEET_ONLY=1 leaves out the exports one by one (for large N); APPLY_DEVICES=0 the apply.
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
apply_devices=${APPLY_DEVICES:-100}
apply_jobs=${APPLY_JOBS:-8}
restart=${RESTART_SECONDS:-1}
[ "$apply_devices" -le "$n" ] || apply_devices=$n
cd "$(dirname "$0")/.."
[ -x "$build/bin/kw9100-settings" ] && [ -x "$build/bin/kw9100-sim" ] ||
  { echo "build $build first (targets kw9100-settings kw9100-sim)" >&2; exit 2; }
top=$(mktemp -d)
sim=
stop_all() {
  if [ -n "$sim" ]; then kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; fi
  rm -rf "$top"
}
trap stop_all EXIT

address_of() { echo "127.0.$((1 + ($1 - 1) / 250)).$((1 + ($1 - 1) % 250))"; }

# The fleet: one line a device, its port chosen by the system, the address as its journal tag.
echo "starting one simulator serving $n devices ($profile, answers ${latency} ms late) ..." >&2
mkdir -p "$top/files/help" "$top/into"
for i in $(seq "$n"); do
  a=$(address_of "$i")
  echo "$a:0 $profile $a"
done >"$top/fleet"
latency_args=()
[ "$latency" -gt 0 ] && latency_args=(--latency "$latency")
"$build/bin/kw9100-sim" --fleet "$top/fleet" --port-file "$top/ports" --journal "$top/journal.jsonl" \
  --restart-seconds "$restart" "${latency_args[@]}" 2>"$top/sim.err" &
sim=$!
for _ in $(seq 1200); do
  [ -s "$top/ports" ] && break
  kill -0 "$sim" 2>/dev/null || break
  sleep 0.05
done
[ -s "$top/ports" ] || { echo "the simulator did not start:" >&2; cat "$top/sim.err" >&2; exit 1; }

# Per device: its work directory (boot counter, export), its address and port, its device file
# (the numeric keys must all be present) beside the others; the inventory.
: >"$top/inventory"
i=0
while read -r endpoint _; do
  i=$((i + 1))
  a=${endpoint%:*}
  p=${endpoint##*:}
  mkdir -p "$top/d$i"
  echo "$a $p" >"$top/d$i/address"
  printf '%s\n' '[Program Information]' "AgentPort=$p" Version=1 ContextName= ContextEngineID= \
    SecurityModel=3 SecurityLevel=0 SecurityName= AuthProtocol=0 PrivProtocol=0 AuthPassword= \
    PrivPassword= >"$top/files/$a.cfg"
  echo "$a" >>"$top/inventory"
done <"$top/ports"
printf '[\\SOFTWARE\\Velkor\\Halvren5.1\\MibFile]\nPath=%s/\n' "$top/files" >"$top/files/registry.ini"
printf '[\\SOFTWARE\\Velkor\\Modules\\HelpPath]\n1.3.6.1.4.1.32473.2.20=%s/help/kw9100hp.hlp\n' \
  "$top/files" >>"$top/files/registry.ini"
export KW9100_REGISTRY=$top/files/registry.ini

export_one() { # DIR: one export of that directory's device; prints its seconds
  local d=$1 a t0 t1
  read -r a _ <"$d/address"
  t0=$(date +%s.%N)
  (cd "$d" && "$build/bin/kw9100-settings" export "/I$a" /Rfenrow -q -o "$d/export.txt") ||
    { echo "export of $d failed" >&2; return 1; }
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

# Exchanges per device from the one journal (each device's lines carry its address as tag), in
# the inventory's order: GET GETBULK GET-NEXT SET and the variables they carried.
per_device() {
  awk 'NR == FNR { order[++n] = $1; next }
    match($0, /"device":"[^"]*"/) {
      d = substr($0, RSTART + 10, RLENGTH - 11)
      if (match($0, /"op":"[a-z]*"/)) {
        c[d, substr($0, RSTART + 6, RLENGTH - 7)]++
        v[d] += gsub(/"oid"/, "&")
      }
    }
    END {
      for (i = 1; i <= n; i++) {
        d = order[i]
        printf "%d %d %d %d %d\n", c[d, "get"], c[d, "getbulk"], c[d, "getnext"], c[d, "set"], v[d]
      }
    }' "$1" "$top/journal.jsonl"
}

: >"$top/journal.jsonl"
t0=$(date +%s.%N)
if [ "$fleet_only" = 1 ]; then : >"$top/times"; else
  for i in $(seq "$n"); do export_one "$top/d$i"; done >"$top/times"
fi
t1=$(date +%s.%N)
sequential=$(echo "$t1 - $t0" | bc)

# The whole fleet in one run, as from cron.
: >"$top/journal.jsonl"
t0=$(date +%s.%N)
(cd "$top" && /usr/bin/time -f "%M %U %S" -o "$top/rss" \
  "$build/bin/kw9100-settings" export -q --inventory "$top/inventory" --into "$top/into" \
  --jobs "$fleet_jobs") >"$top/summary" || true
t1=$(date +%s.%N)
fleet=$(echo "$t1 - $t0" | bc)
read -r rss user system <"$top/rss"

# Exchanges per export (the fleet's run was every device's only client).
per_device "$top/inventory" | cut -d' ' -f1-3,5 >"$top/requests"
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

# One setting applied over the fleet's first devices (a write community on each line).
if [ "$apply_devices" -gt 0 ]; then
  head -n "$apply_devices" "$top/inventory" | sed 's|$| /Wquillet|' >"$top/apply-inventory"
  printf '# kw9100-settings export\n[Home \\ Information]\nSystem Contact = %s\n' \
    noc-bench@example.net >"$top/one.txt"
  : >"$top/journal.jsonl"
  t0=$(date +%s.%N)
  (cd "$top" && /usr/bin/time -f "%M %U %S" -o "$top/apply-rss" \
    "$build/bin/kw9100-settings" apply -q --inventory "$top/apply-inventory" --jobs "$apply_jobs" \
    "$top/one.txt") \
    >"$top/apply-summary" || true
  t1=$(date +%s.%N)
  applied=$(echo "$t1 - $t0" | bc)
  read -r apply_rss apply_user apply_system <"$top/apply-rss"
  per_device "$top/apply-inventory" | cut -d' ' -f1-4 >"$top/apply-requests"
fi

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
if [ "$apply_devices" -gt 0 ]; then
  printf "%d devices, one setting with apply --inventory --jobs %d (each saved and waited" \
    "$apply_devices" "$apply_jobs"
  printf " for through a restart of %s s): %.1f s (%.0f devices a minute), %.1f s CPU," "$restart" \
    "$applied" "$(echo "$apply_devices * 60 / $applied" | bc -l)" \
    "$(echo "$apply_user + $apply_system" | bc)"
  printf " peak resident %d MiB\n" "$((apply_rss / 1024))"
  sort "$top/apply-requests" | uniq -c | while read -r k g b x s; do
    echo "exchanges per device applied: $((g + b + x)) reads ($g GET, $b GETBULK, $x GET-NEXT)" \
      "+ $s SET ($k of $apply_devices devices)"
  done
  head -1 "$top/apply-summary"
fi
