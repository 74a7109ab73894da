#!/usr/bin/env bash
# kw9100-settings apply of one setting (System Contact) to a simulated device that holds every
# answer LATENCY ms, on a device with save-and-activate (recent) and one without (early): the
# time of the apply and its exchanges, counted in the device's journal by kind, beside what the
# page itself sends (its SET) and the two reads (the one before and the one that verifies, each
# as many exchanges as an apply of the same file with nothing to change needs for its read).
# Usage: benchmarks/apply/bench-apply.sh [BUILD_DIR] [LATENCY_MS] [RESTART_SECONDS]
#        (build, 20, 2)
set -euo pipefail
build=$(realpath "${1:-build}")
latency=${2:-20}
restart=${3:-2}
cd "$(dirname "$0")/../.."
[ -x "$build/bin/kw9100-settings" ] && [ -x "$build/bin/kw9100-sim" ] ||
  { echo "build $build first (targets kw9100-settings kw9100-sim)" >&2; exit 2; }
top=$(mktemp -d)
sim=
stop() {
  if [ -n "$sim" ]; then kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; fi
  sim=
}
trap 'stop; rm -rf "$top"' EXIT

# A device on a free loopback port with the latency; sets $sim and $port.
start() { # PROFILE DIR
  local profile=$1 work=$2
  mkdir -p "$work/help"
  for _ in 1 2 3 4 5; do
    rm -f "$work/port"
    "$build/bin/kw9100-sim" --listen 127.0.0.1:0 --profile "$profile" --port-file "$work/port" \
      --journal "$work/journal.jsonl" --restart-seconds "$restart" --latency "$latency" \
      2>"$work/sim.err" &
    sim=$!
    for _ in $(seq 200); do [ -s "$work/port" ] && break; sleep 0.05; done
    [ -s "$work/port" ] && break
    stop
  done
  port=$(cat "$work/port")
  printf '%s\n' '[Program Information]' "AgentPort=$port" Version=1 ContextName= \
    ContextEngineID= SecurityModel=3 SecurityLevel=0 SecurityName= AuthProtocol=0 \
    PrivProtocol=0 AuthPassword= PrivPassword= >"$work/127.0.0.1.cfg"
  printf '[\\SOFTWARE\\Velkor\\Halvren5.1\\MibFile]\nPath=%s/\n' "$work" >"$work/registry.ini"
}

count() { # JOURNAL OP
  grep -c "\"op\":\"$2\"" "$1" || true
}

settings() { # DIR ARGS...: runs kw9100-settings against the device of DIR
  local d=$1
  shift
  (cd "$d" && KW9100_REGISTRY=$d/registry.ini "$build/bin/kw9100-settings" "$@" \
    /I127.0.0.1 /Rfenrow /Wquillet)
}

for profile in recent early; do
  d=$top/$profile
  start "$profile" "$d"
  printf '# kw9100-settings export\n[Home \\ Information]\nSystem Contact = %s\n' \
    "noc-$profile@example.net" >"$d/one.txt"
  # What a read of the file's page costs: an apply with nothing to change reads once.
  settings "$d" export -q -o "$d/export.txt"
  awk '/^\[Home \\ Information\]/,/^$/' "$d/export.txt" |
    { echo '# kw9100-settings export'; cat; } >"$d/same.txt"
  : >"$d/journal.jsonl"
  settings "$d" apply "$d/same.txt" -q >/dev/null
  read_exchanges=$(($(count "$d/journal.jsonl" get) + $(count "$d/journal.jsonl" getnext) +
    $(count "$d/journal.jsonl" getbulk)))
  : >"$d/journal.jsonl"
  t0=$(date +%s.%N)
  settings "$d" apply "$d/one.txt" -q >"$d/out.txt" || { cat "$d/out.txt" >&2; exit 1; }
  t1=$(date +%s.%N)
  j=$d/journal.jsonl
  gets=$(($(count "$j" get) + $(count "$j" getnext) + $(count "$j" getbulk)))
  sets=$(count "$j" set)
  # Reads before the first SET (the plan) and after the last (the wait and the verification).
  first=$(grep -n '"op":"set"' "$j" | head -1 | cut -d: -f1)
  last=$(grep -n '"op":"set"' "$j" | tail -1 | cut -d: -f1)
  before=$(head -n "$first" "$j" | grep -c '"op":"get' || true)
  after=$(tail -n +"$last" "$j" | grep -c '"op":"get' || true)
  printf '%s: one-setting apply at %s ms latency: %.2f s, %d exchanges (%d SET, %d reads:' \
    "$profile" "$latency" "$(echo "$t1 - $t0" | bc)" $((gets + sets)) "$sets" "$gets"
  printf ' %d before the first SET, %d after the last);' "$before" "$after"
  printf ' the page sends 1 SET, %s, a read of the page and the flags is %d exchanges;' \
    "$([ "$profile" = recent ] && echo "then save and activate (1 SET)" ||
      echo "no restart")" "$read_exchanges"
  printf ' the restart wait: %s\n' "$([ "$profile" = recent ] &&
    echo "polls until the device answers (restart $restart s)" || echo none)"
  stop
done
