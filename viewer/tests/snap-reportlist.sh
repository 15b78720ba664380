#!/usr/bin/env bash
# Shows LUMIRA's report list on a virtual display, on a copy of the built
# installation filled with the report, project and weather fixtures the tests
# use, and saves the screen:
#     viewer/tests/snap-reportlist.sh [BUILD] [OUT.png]
# (BUILD build/asan, OUT run/reportlist.png; the drive is kept beside OUT).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build/asan}
out=${2:-run/reportlist.png}
mkdir -p "$(dirname "$out")"
drive=$(cd "$(dirname "$out")" && pwd)/reportlist_drive_c
rm -rf "$drive"
cp -a "$build/drive_c" "$drive"
"$build/viewer/tests/lumira_reportdrive" "$drive"
# The report with two runs, a weather file and EEI data selected.
printf '[SelectedReport]\r\nFileName=%s\r\n' 'c:\velora\reports\v11.rpt' >>"$drive/WINDOWS/Lumira.INI"
link=$(mktemp -d)
trap 'rm -rf "$link"' EXIT
export VELORA_DRIVE_C=$drive VELORA_LINK_DIR=$link
"$root/scripts/snap" "$out" "${SNAP_SECONDS:-10}" bash -c 'cd "$VELORA_DRIVE_C/VELORA" && exec ./LUMIRA.EXE'
