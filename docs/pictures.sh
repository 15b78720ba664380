#!/usr/bin/env bash
# The README's pictures of the two programs, taken with scripts/snap on a
# virtual display from a copy of a built installation:
#     docs/pictures.sh [BUILD]      (build/release, which make run builds)
# velora.png: the sample project open in the floor view with a space's data;
# lumira.png: the sample run, reviewed, on the first page of "Monthly Loads".
# The clicks are places on the 1024x768 screen. Needs xdotool, Xvfb and
# ImageMagick (scripts/setup virtual).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/link"

# Starts VELORA on a fresh copy of drive C, opens the sample, then clicks
# the places given ("x y seconds-after" each) and says it is ready.
cat >"$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
work=$1; shift
rm -rf "$work/drive_c" && cp -a "$BUILD/drive_c" "$work/drive_c"
(cd "$work/drive_c/VELORA" && VELORA_DRIVE_C="$work/drive_c" VELORA_LINK_DIR="$work/link" exec ./VELORA.EXE) &
sleep 10
click() { xdotool mousemove "$1" "$2" click 1; sleep "$3"; }
click 602 472 1   # Continue without Overview
click 720 535 6   # OK: the sample project
# "run" waits for the run's key file, written at the run's end.
while [ $# -ge 1 ]; do
    if [ "$1" = run ]; then
        for _ in $(seq 600); do [ -e "$work/drive_c/VELORA/PROJECTS/SAMPLE/sample.NHK" ] && break; sleep 0.5; done
        sleep 3
        shift
    else
        click "$1" "$2" "$3"
        shift 3
    fi
done
touch "$work/ready"
wait
DRIVE
chmod +x "$work/drive.sh"
export BUILD=$build
snap() { SNAP_READY=$work/ready "$root/scripts/snap" "$root/docs/$1" 400 "$work/drive.sh" "$work" "${@:2}"; }
snap velora.png 511 386 4  326 74 4    # Describe Building, Floor View
snap lumira.png 511 463 3  568 563 1  run  511 427 2  511 541 6  60 737 8
# Run Calculations, Execute Simulation, the run's end, OK, Review Results,
# View Report
