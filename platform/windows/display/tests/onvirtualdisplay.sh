#!/usr/bin/env bash
# Runs a test program of the display on a virtual X display of its own
# (Xvfb), ended with it:
#     platform/windows/display/tests/onvirtualdisplay.sh BUILD OUTDIR PROGRAM [ARGS...]
# It needs Xvfb and xdotool, which scripts/setup installs: without them it
# fails.
set -euo pipefail
build=$1
out=$2
shift 2
root=$(cd "$(dirname "$0")" && pwd)
until [ -f "$root/scripts/virtual-desktop" ] || [ "$root" = / ]; do root=$(dirname "$root"); done
. "$root/scripts/virtual-desktop"
virtual_desktop display "$build" "$out" 300 340
set +e
"$@"
status=$?
set -e
exit "$status"
