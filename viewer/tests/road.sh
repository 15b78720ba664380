#!/usr/bin/env bash
# The editor and the viewer side by side on a virtual display, driven by
# mouse clicks as a person drives them, on a copy of the built installation:
#     viewer/tests/road.sh [BUILD] [OUTDIR] [names]
# (BUILD build/asan, OUTDIR run). VELORA opens the sample project, runs it
# and hands it to the viewer with Review Results; the viewer shows "Space
# Loads" page by page, its Go To > Building > Building View brings the editor
# back from its icon in the building view, and its File > Exit ends both
# programs. A screen is saved after each step (road-*.png) and the script
# fails when a program is still running at the end.
# With "names" the sample's copy has lost its space "Meeting room first"
# (with its walls, window and zone); "Space Loads" then asks in Fix Missing
# Names for a replacement, "Open office first" is chosen, and the pages are
# shown (names-*.png) before the programs are ended. Needs xdotool, Xvfb, xwd
# and ImageMagick; the clicks are places on the 1024x768 screen.
set -euo pipefail
build=${1:-build/asan}
out=${2:-run}
mode=${3:-}
# The one set-up of the scripts that drive the programs on a virtual display.
root=$(cd "$(dirname "$0")" && pwd)
until [ -f "$root/scripts/virtual-desktop" ] || [ "$root" = / ]; do root=$(dirname "$root"); done
. "$root/scripts/virtual-desktop"
virtual_desktop road "$build" "$out" 150 190
if [ "$mode" = names ]; then
    input=$drive/VELORA/PROJECTS/SAMPLE/SAMPLE.INP
    gone='Meeting room first|South wall meeting first|Window meeting first|East wall first|'
    gone+='North wall meeting first|Roof meeting room|Meeting wall first|Meeting room first zone'
    # Each component is its header line ("NAME" = COMMAND) to its ".." line.
    awk -v names="$gone" '
        BEGIN { n = split(names, list, "|"); for (i = 1; i <= n; i++) drop["\"" list[i] "\""] = 1 }
        /^"[^"]*" = / { name = $0; sub(/ = .*/, "", name); skipping = (name in drop) }
        { if (!skipping) print }
        /^ *\.\. *$/ { skipping = 0 }' "$input" >"$input.new"
    mv "$input.new" "$input"
fi

shot() { xwd -root -silent | convert xwd:- "$out/road-$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-1}"; }
# The X window a program draws the screen in, by its main window's title.
raise() { xdotool windowraise "$(xdotool search --name "$1" | head -1)"; sleep 0.5; }

(cd "$drive/VELORA" && exec ./VELORA.EXE) >"$out/road-velora.log" 2>&1 &
editor=$!
sleep 12
raise '^Velora'
shot 1-open
click 602 472     # Continue without Overview
click 720 535 6   # OK: the sample project
click 511 463 3   # Run Calculations
click 568 563 30  # Execute Simulation
shot 2-run
click 511 541 4   # Review Results
raise 'LUMIRA'
shot 3-review
if [ "$mode" = names ]; then
    grep -A4 'KEYOBJ,  2070' "$drive/VELORA/PROJECTS/SAMPLE/sample.NHK"
    click 75 147      # Space Loads
    click 60 737 6    # View Report
    shot names-1-dialog
    click 676 280     # the replacement's cell
    click 721 281     # its list
    shot names-2-choices
    click 670 346     # Open office first
    click 458 526 6   # OK
    shot names-3-first-page
    for page in 1 2 3 4; do click 378 737 2.5; done
    shot names-4-last-page
    click 519 737 2   # Return: the changed report may be saved
    shot names-5-save
    exit 0
fi
click 75 147      # Space Loads
click 60 737 6    # View Report
shot 4-spaces
click 378 737 3   # the next page: the first space's
click 378 737 3
shot 5-space-page
click 519 737 3   # Return
raise '^Velora'
click 511 541 3   # Review Results once more
click 995 8 2     # the editor to its icon
raise 'LUMIRA'
click 195 27      # Go To
click 210 83      # Building
click 350 102 5   # Building View
raise '^Velora'
shot 6-building-view
raise 'LUMIRA'
click 900 650 2   # the viewer's window, brought on top
click 16 27       # File
click 26 128 5    # Exit
shot 7-exit
sleep 3
if kill -0 "$editor" 2>/dev/null || pgrep -f "$drive/VELORA/LUMIRA.EXE" >/dev/null; then
    echo "road: a program is still running after the viewer's Exit" >&2
    exit 1
fi
editor=""
echo "road: both programs ended; screens in $out/road-*.png"
