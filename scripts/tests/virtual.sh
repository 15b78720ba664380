#!/usr/bin/env bash
# How scripts/run-velora --virtual ends, over a small image of its own whose
# VELORA.EXE never shows a window, so that the keys the run sends reach
# nothing, and starts a stand-in for LUMIRA in a group of its own, as the
# editor starts the viewer:
#
#   virtual.sh stubborn|obedient WORK
#
# stubborn: the program and its viewer stay on the terminate signal: the run
#   still comes back, kills both and says so.
# obedient: both end on it, and the run says nothing of killing.
set -euo pipefail
. "$(dirname "$0")/testing.sh"
mkdir -p "$image/VELORA"
program=$image/VELORA/VELORA.EXE
case $case in
stubborn) stays="trap '' TERM" ;;
obedient) stays="" ;;
*)
  echo "usage: virtual.sh stubborn|obedient WORK" >&2
  exit 2
  ;;
esac
cat >"$program" <<EOF
#!/bin/bash
$stays
echo \$\$ >"\$VELORA_DRIVE_C/velora.pid"
set -m # the viewer in a group of its own
sleep 600 &
echo \$! >"\$VELORA_DRIVE_C/lumira.pid"
wait
EOF
chmod +x "$program"

# running PID: whether PID still runs (an ended one no one has collected
# yet does not).
running() {
  local line
  { read -r line <"/proc/$1/stat"; } 2>/dev/null || return 1
  line=${line##*) }
  [ "${line%% *}" != Z ]
}

# The time limit only keeps a run that never comes back from holding up the
# tests; the run itself takes its 2 s and a grace.
status=0
timeout 60 "$run_velora" "$work/build" "$drive_c" --virtual 2 >"$work/out" 2>&1 || status=$?
[ "$status" = 0 ] || fail "run-velora did not come back as it should (status $status): $(cat "$work/out")"
grep -qF "what it showed is in $work/run/velora.png" "$work/out" ||
  fail "the run did not say where its picture is: $(cat "$work/out")"
[ -s "$work/run/velora.png" ] || fail "the run took no picture"
for name in velora lumira; do
  pid=$(cat "$drive_c/$name.pid" 2>/dev/null || true)
  if [ -z "$pid" ]; then
    fail "the stand-in for $name did not start"
  elif running "$pid"; then
    fail "the stand-in for $name still runs after the run"
    kill -KILL "$pid" 2>/dev/null || true
  fi
done
case $case in
stubborn)
  said=$(grep "killed what had not ended" "$work/out" || true)
  for name in VELORA.EXE sleep; do
    [[ $said == *" $name ("* ]] || fail "the run did not say it killed $name: $(cat "$work/out")"
  done
  ;;
obedient)
  if grep -q killed "$work/out"; then
    fail "the run spoke of killing programs that ended as told: $(cat "$work/out")"
  fi
  ;;
esac

passed "run-velora came back and ended what it started ($case)"
