#!/usr/bin/env bash
# What scripts/run-velora does at a start with the data an installation image
# ships, over a small image of its own whose VELORA.EXE ends at once:
#
#   shipped.sh changed|before WORK
#
# changed: a run folder that run-velora made; the person changes the sample's
#   input file and project and a shipped report, and the image then ships a
#   newer input file, report, untouched report and program; then the person
#   edits the new input file put beside theirs, and the image ships newer ones.
# before: a run folder made before run-velora noted what it shipped, with the
#   sample's input file changed by the person.
set -euo pipefail
. "$(dirname "$0")/testing.sh"
now=$(date +%s)

# ship PATH TEXT AGE: the image holds TEXT at PATH with a time AGE seconds
# ago, as a build gives a file whose source changed.
ship() {
  mkdir -p "$image/$(dirname "$1")"
  printf '%s\n' "$2" >"$image/$1"
  touch -d "@$((now - $3))" "$image/$1"
}

# change PATH TEXT AGE: the person's own content at PATH in the run folder.
change() {
  printf '%s\n' "$2" >"$drive_c/$1"
  touch -d "@$((now - $3))" "$drive_c/$1"
}

program() {
  mkdir -p "$image/VELORA"
  printf '#!/bin/sh\n# %s\nexit 0\n' "$1" >"$image/VELORA/VELORA.EXE"
  chmod +x "$image/VELORA/VELORA.EXE"
  touch -d "@$((now - $2))" "$image/VELORA/VELORA.EXE"
}

# A start, its output kept in $work/out.
start() {
  if ! DISPLAY=:stub VELORA_LINK_DIR="$work/link" "$run_velora" "$work/build" "$drive_c" >"$work/out" 2>&1; then
    fail "run-velora failed: $(cat "$work/out")"
  fi
}

holds() { # PATH TEXT
  if [ ! -f "$drive_c/$1" ]; then
    fail "$1 is missing from the run folder"
  elif [ "$(cat "$drive_c/$1")" != "$2" ]; then
    fail "$1 holds '$(cat "$drive_c/$1")', not '$2'"
  fi
}

# told PATH: the start said once that PATH was kept and where the shipped
# copy lies beside it (PATH.new).
told() {
  local lines
  lines=$(grep -cF "$1" "$work/out" || true)
  if [ "$lines" != 1 ] || ! grep -F "$1" "$work/out" | grep -qF "$(basename "$1").new"; then
    fail "the start did not say once that $1 was kept, with its new copy beside it; it said: $(cat "$work/out")"
  fi
}

quiet() {
  if grep -qF ".new" "$work/out"; then
    fail "the start spoke of new copies again: $(cat "$work/out")"
  fi
}

sample=VELORA/PROJECTS/SAMPLE
ship "$sample/SAMPLE.INP" "shipped input 1" 3000
ship "$sample/SAMPLE.VLP" "shipped project 1" 3000
ship VELORA/REPORTS/MONTHLY.RPT "shipped monthly 1" 3000
ship VELORA/REPORTS/WEATHER.RPT "shipped weather 1" 3000
ship WINDOWS/WIN.INI "shipped win.ini" 3000
program 1 3000

case $case in
changed)
  start
  holds "$sample/SAMPLE.INP" "shipped input 1"
  holds VELORA/REPORTS/WEATHER.RPT "shipped weather 1"
  # The person saves the sample (its model and project as a pair) and edits a
  # shipped report; later the image ships new versions (a pull and a build).
  change "$sample/SAMPLE.INP" "my input" 2000
  change "$sample/SAMPLE.VLP" "my project" 2000
  change VELORA/REPORTS/MONTHLY.RPT "my monthly" 2000
  change WINDOWS/WIN.INI "my win.ini" 2000
  ship "$sample/SAMPLE.INP" "shipped input 2" 1000
  ship VELORA/REPORTS/MONTHLY.RPT "shipped monthly 2" 1000
  ship VELORA/REPORTS/WEATHER.RPT "shipped weather 2" 1000
  ship WINDOWS/WIN.INI "shipped win.ini 2" 1000
  program 2 1000
  start
  holds "$sample/SAMPLE.INP" "my input"
  holds "$sample/SAMPLE.VLP" "my project"
  holds VELORA/REPORTS/MONTHLY.RPT "my monthly"
  holds VELORA/REPORTS/WEATHER.RPT "shipped weather 2"
  holds WINDOWS/WIN.INI "my win.ini"
  holds "$sample/SAMPLE.INP.new" "shipped input 2"
  holds VELORA/REPORTS/MONTHLY.RPT.new "shipped monthly 2"
  grep -qF "# 2" "$drive_c/VELORA/VELORA.EXE" || fail "the program was not refreshed from the image"
  told "$sample/SAMPLE.INP"
  told VELORA/REPORTS/MONTHLY.RPT
  if grep -qF -e SAMPLE.VLP -e WEATHER.RPT "$work/out"; then
    fail "the start spoke of a file whose shipped copy did not change or that it refreshed: $(cat "$work/out")"
  fi
  # Said once: the next start is quiet, and a file refreshed from the image
  # is still the shipped one, refreshed again when the image changes it.
  ship VELORA/REPORTS/WEATHER.RPT "shipped weather 3" 500
  start
  quiet
  holds "$sample/SAMPLE.INP" "my input"
  holds VELORA/REPORTS/MONTHLY.RPT "my monthly"
  holds VELORA/REPORTS/WEATHER.RPT "shipped weather 3"
  # The person works in the new input file beside theirs; the image ships
  # yet newer versions. That NAME.new stays, and the start names the image's
  # copy instead; the one left as shipped is replaced.
  change "$sample/SAMPLE.INP.new" "my merged input" 400
  ship "$sample/SAMPLE.INP" "shipped input 3" 300
  ship VELORA/REPORTS/MONTHLY.RPT "shipped monthly 3" 300
  start
  holds "$sample/SAMPLE.INP" "my input"
  holds "$sample/SAMPLE.INP.new" "my merged input"
  holds VELORA/REPORTS/MONTHLY.RPT.new "shipped monthly 3"
  told VELORA/REPORTS/MONTHLY.RPT
  if ! grep -F "SAMPLE.INP.new" "$work/out" | grep -qF "$image/$sample/SAMPLE.INP"; then
    fail "the start did not say it kept the edited SAMPLE.INP.new and where the new one is: $(cat "$work/out")"
  fi
  start
  quiet
  holds "$sample/SAMPLE.INP.new" "my merged input"
  ;;
before)
  # A run folder of an earlier run-velora: a copy of the image without a
  # note of what was shipped, the sample's input changed since.
  mkdir -p "$drive_c"
  cp -a "$image/." "$drive_c/"
  change "$sample/SAMPLE.INP" "my input" 2000
  start
  holds "$sample/SAMPLE.INP" "my input"
  holds "$sample/SAMPLE.INP.new" "shipped input 1"
  told "$sample/SAMPLE.INP"
  ship "$sample/SAMPLE.INP" "shipped input 2" 1000
  ship VELORA/REPORTS/WEATHER.RPT "shipped weather 2" 1000
  start
  holds "$sample/SAMPLE.INP" "my input"
  holds "$sample/SAMPLE.INP.new" "shipped input 2"
  holds VELORA/REPORTS/WEATHER.RPT "shipped weather 2"
  told "$sample/SAMPLE.INP"
  start
  quiet
  ;;
*)
  echo "usage: shipped.sh changed|before WORK" >&2
  exit 2
  ;;
esac

passed "run-velora kept what the person changed and refreshed the rest ($case)"
