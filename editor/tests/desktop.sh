#!/usr/bin/env bash
# The editor and the viewer on a virtual display, driven by keys and a click
# as a person drives them, on a copy of the built installation:
#     editor/tests/desktop.sh BUILD OUTDIR [MANAGER]
# without a window manager, or under MANAGER (openbox) as on a person's
# desktop. At each step the program that should be in front is on top and
# has the keyboard: the editor at its start (its first keys answer its
# start-up dialogs and open the sample), while its companion viewer, started
# as an icon, has no window on the desktop (under a manager it is the
# manager's icon, with the viewer's own picture); the viewer after Go To >
# Review Results; the editor again after the viewer's Describe Building; and
# the editor's File > Exit ends both (under a manager, the viewer's File >
# Exit after Alt+Tab there and back). Started again, the editor reports a
# damaged project once, and a box either program waits on stays in reach
# of a click beside it. Under a manager each program's window has one title
# bar, its own, and lies within the desktop's work area. A
# screen is saved after each step (desktop-*.png in OUTDIR). It needs Xvfb,
# xdotool and ImageMagick, which scripts/setup installs, and a manager with
# xprop and xwininfo, which `scripts/setup virtual` adds: without them it
# fails.
set -euo pipefail
build=$1
out=$2
manager=${3:-}
tools=(Xvfb xdotool import)
[ -n "$manager" ] && tools+=("$manager" xprop xwininfo)
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "desktop: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done
# The one set-up of the scripts that drive the programs on a virtual display.
root=$(cd "$(dirname "$0")" && pwd)
until [ -f "$root/scripts/virtual-desktop" ] || [ "$root" = / ]; do root=$(dirname "$root"); done
. "$root/scripts/virtual-desktop"
virtual_desktop desktop "$build" "$out" 200 260 "$manager"
unset VELORA_DISPLAY

failed=0
shot() { import -window root "$out/desktop-$1.png"; }
viewer_pid() { pgrep -f "$drive/VELORA/LUMIRA.EXE" | head -1; }
# The process whose host window has the keyboard, and the one whose host
# window is on top in the middle of the screen.
keyboard_pid() { xdotool getwindowfocus getwindowpid 2>/dev/null || true; }
front_pid() {
    local child
    xdotool mousemove 512 400 >/dev/null
    eval "$(xdotool getmouselocation --shell)"
    xdotool getwindowpid "$WINDOW" 2>/dev/null && return
    # Under a manager the window on top is its frame, around the program's.
    for child in $(xwininfo -children -id "$WINDOW" 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
        xdotool getwindowpid "$child" 2>/dev/null && return
    done
    true
}
# Waits up to 60 s for the program (NAME PID) to be in front with the
# keyboard at the step named.
expect_front() {
    local name=$1 pid=$2 step=$3
    for _ in $(seq 1 300); do
        [ "$(keyboard_pid)" = "$pid" ] && [ "$(front_pid)" = "$pid" ] && return 0
        sleep 0.2
    done
    echo "desktop: at $step $name ($pid) is not in front with the keyboard:" \
        "keyboard $(keyboard_pid), in front $(front_pid)" >&2
    tell_state
    failed=1
}
# Gives the program (PID) the keyboard at its window (WINDOW), as a click on
# it does: under a manager the manager activates it.
give_keyboard() {
    if [ -n "$manager" ]; then
        xdotool windowactivate --sync "$(host_window "$1")" >/dev/null 2>&1 || true
    else
        xdotool windowfocus --sync "$2" >/dev/null 2>&1 || true
    fi
}
visible_windows() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }
# The program's (PID) host window as the manager manages it.
host_window() {
    local window
    for window in $(xdotool search --pid "$1" 2>/dev/null); do
        xprop -id "$window" WM_STATE 2>/dev/null | grep -q 'window state' && { echo "$window"; return; }
    done
}
# Under a manager, the program (NAME PID) at the step named has its window
# without the manager's frame (its own caption is its one title bar) and
# within the desktop's work area, and the manager shows its own icon.
expect_own_window() {
    local name=$1 pid=$2 step=$3 window extents area x y w h
    window=$(host_window "$pid")
    if [ -z "$window" ]; then
        echo "desktop: at $step the manager manages no window of $name ($pid)" >&2
        failed=1
        return
    fi
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')
    if [ "$extents" != "0, 0, 0, 0" ]; then
        echo "desktop: at $step the manager frames $name's window (frame ${extents:-unknown})" >&2
        failed=1
    fi
    read -r -a area < <(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d ',' | cut -d' ' -f1-4)
    eval "$(xwininfo -id "$window" | sed -n \
        -e 's/^ *Absolute upper-left X: *\(-\?[0-9]*\)/x=\1/p' -e 's/^ *Absolute upper-left Y: *\(-\?[0-9]*\)/y=\1/p' \
        -e 's/^ *Width: *\([0-9]*\)/w=\1/p' -e 's/^ *Height: *\([0-9]*\)/h=\1/p')"
    if [ "$x" -lt "${area[0]}" ] || [ "$y" -lt "${area[1]}" ] ||
        [ $((x + w)) -gt $((area[0] + area[2])) ] || [ $((y + h)) -gt $((area[1] + area[3])) ]; then
        echo "desktop: at $step $name's window (${w}x$h at $x,$y) leaves the work area (${area[*]})" >&2
        failed=1
    fi
    if ! xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (32 x 32)'; then
        echo "desktop: at $step $name's window shows the manager no icon of its own" >&2
        failed=1
    fi
}
# What a failed step leaves to go on: whether each program still runs, the
# windows on the desktop, and the end of what the programs printed.
tell_state() {
    local window pid
    for pid in "$editor" "${viewer:-}"; do
        [ -n "$pid" ] || continue
        if kill -0 "$pid" 2>/dev/null; then echo "desktop: $pid runs" >&2; else echo "desktop: $pid has ended" >&2; fi
    done
    for window in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        pid=$(xdotool getwindowpid "$window" 2>/dev/null) || continue # the manager's own
        echo "desktop: window $window of $pid: $(xdotool getwindowname "$window" 2>/dev/null)" >&2
    done
    tail -n 20 "$out/desktop-velora.log" >&2
}

# Under a manager: Alt+Tab to the viewer and back, the manager taking the
# keyboard between Alt's press and its release (neither program may take the
# release for Alt pressed alone and stay in a menu mode), then the viewer's
# File > Exit, the viewer brought forward as from the manager's window list:
# it is the editor's Exit, and both programs end within a few seconds.
alt_tab_there_and_back_then_exit_from_viewer() {
    xdotool key alt+Tab
    expect_front LUMIRA "$viewer" "Alt+Tab to the viewer"
    sleep 2
    xdotool key alt+Tab
    expect_front VELORA "$editor" "Alt+Tab back to the editor"
    sleep 2
    shot 5-alt-tab
    # No menu mode is left behind: the editor's File title is not selected.
    local x y colour
    eval "$(xwininfo -id "$(host_window "$editor")" | sed -n \
        -e 's/^ *Absolute upper-left X: *\(-\?[0-9]*\)/x=\1/p' -e 's/^ *Absolute upper-left Y: *\(-\?[0-9]*\)/y=\1/p')"
    colour=$(convert "$out/desktop-5-alt-tab.png" -crop "1x1+$((x + 6))+$((y + 22))" -depth 8 txt:- |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p')
    if [ "$colour" = 000080 ]; then
        echo "desktop: after Alt+Tab there and back the editor's File title is selected: a menu mode was left behind" >&2
        failed=1
    fi
    xdotool windowactivate "$(host_window "$viewer")"
    expect_front LUMIRA "$viewer" "the viewer brought forward after Alt+Tab"
    sleep 1
    file_exit_ends_both 10 6-viewer-exit "the viewer's Exit (after Alt+Tab there and back)"
}

# File > Exit by its keys in the program in front, at the step STEP: both
# programs end within SECONDS; the screen is saved then (desktop-NAME.png).
#     file_exit_ends_both SECONDS NAME STEP
file_exit_ends_both() {
    local seconds=$1 name=$2 step=$3
    xdotool key alt+f
    sleep 1
    xdotool key x
    for _ in $(seq 1 $((seconds * 5))); do
        kill -0 "$editor" 2>/dev/null || kill -0 "$viewer" 2>/dev/null || break
        sleep 0.2
    done
    shot "$name"
    if kill -0 "$editor" 2>/dev/null || kill -0 "$viewer" 2>/dev/null; then
        echo "desktop: a program is still running $seconds s after $step" >&2
        tell_state
        failed=1
    else
        editor=""
    fi
}

# Whether the editor has opened the sample within SECONDS: its caption
# names it (--all: a window both of the editor and so named).
sample_opened() {
    local _
    for _ in $(seq 1 $(($1 * 5))); do
        xdotool search --all --pid "$editor" --name "sample.vlp" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    return 1
}

(cd "$drive/VELORA" && exec ./VELORA.EXE) >"$out/desktop-velora.log" 2>&1 &
editor=$!
expect_front VELORA "$editor" "the editor's start"
viewer=""
for _ in $(seq 1 300); do viewer=$(viewer_pid) && [ -n "$viewer" ] && break; sleep 0.2; done
[ -n "$viewer" ] || { echo "desktop: the editor started no viewer" >&2; tell_state; exit 1; }
if [ -n "$manager" ]; then
    # The manager has the viewer's window once the viewer has shown its own.
    for _ in $(seq 1 300); do [ -n "$(host_window "$viewer")" ] && break; sleep 0.2; done
fi
sleep 3
shot 1-start
if [ "$(visible_windows "$viewer")" != 0 ]; then
    echo "desktop: the viewer, started as an icon, shows a window on the desktop" >&2
    failed=1
fi
expect_front VELORA "$editor" "the viewer's start as an icon"
if [ -n "$manager" ]; then
    expect_own_window VELORA "$editor" "the editor's start"
    # The viewer is the manager's icon, with the viewer's own picture.
    if ! xprop -id "$(host_window "$viewer")" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; then
        echo "desktop: the viewer, started as an icon, is not iconic to $manager" >&2
        failed=1
    fi
    if ! xprop -id "$(host_window "$viewer")" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (32 x 32)'; then
        echo "desktop: the viewer's icon shows $manager no picture of its own" >&2
        failed=1
    fi
fi

# The start-up notice without the overview, then the sample project.
xdotool key Escape
sleep 5
xdotool key Return
sample_opened 120 || { echo "desktop: the editor did not open the sample" >&2; tell_state; exit 1; }
sleep 2
shot 2-sample

xdotool key alt+g
sleep 1
xdotool key v
expect_front LUMIRA "$viewer" "Review Results"
sleep 3
shot 3-review
[ -z "$manager" ] || expect_own_window LUMIRA "$viewer" "Review Results"

# The navigation bar's Describe Building, under the viewer's menu bar.
xdotool mousemove 290 52 click 1
expect_front VELORA "$editor" "the viewer's Describe Building"
sleep 3
shot 4-describe
[ -z "$manager" ] || expect_own_window VELORA "$editor" "the viewer's Describe Building"

if [ -n "$manager" ]; then
    alt_tab_there_and_back_then_exit_from_viewer
else
    file_exit_ends_both 30 5-exit "the editor's Exit"
fi

# A damaged project in the projects folder: the person who starts the
# editor is told of it once, by the editor, in a box over its open dialog
# once the start-up notice is answered; the viewer it starts as an icon
# leaves it to the editor and shows nothing on the desktop. The editor's
# Exit, after the sample is opened, still ends both.
damaged_project_road() {
    local _
    mkdir -p "$drive/VELORA/PROJECTS/GARBAGE"
    # 2 KB of random bytes, fixed: no project file.
    cp "$root/editor/tests/projects/GARBAGE.VLP" "$drive/VELORA/PROJECTS/GARBAGE/GARBAGE.VLP"
    (cd "$drive/VELORA" && exec ./VELORA.EXE) >"$out/desktop-damaged.log" 2>&1 &
    editor=$!
    viewer=""
    for _ in $(seq 1 300); do viewer=$(viewer_pid) && [ -n "$viewer" ] && break; sleep 0.2; done
    [ -n "$viewer" ] || { echo "desktop: the editor started no viewer beside a damaged project" >&2; failed=1; return; }
    expect_front VELORA "$editor" "the editor's start beside a damaged project"
    # The viewer reads the projects' folder as it makes its window (hidden,
    # or the manager's icon under a manager); a report of its own would
    # show at once after that.
    for _ in $(seq 1 300); do xdotool search --pid "$viewer" >/dev/null 2>&1 && break; sleep 0.2; done
    sleep 3
    shot 6-damaged-start
    if [ "$(visible_windows "$viewer")" != 0 ]; then
        echo "desktop: beside a damaged project the viewer shows a window on the desktop (its own report?)" >&2
        tell_state
        failed=1
    fi
    # Escape answers the editor's start-up notice; then the editor's report
    # of the damaged project comes over its open dialog, Enter answers it
    # (desktop-6-damaged-editor.png), and Enter opens the sample.
    expect_front VELORA "$editor" "the editor's start beside a damaged project, the viewer started"
    xdotool key Escape
    sleep 5
    shot 6-damaged-editor
    xdotool key Return
    sleep 3
    xdotool key Return
    if ! sample_opened 60; then
        echo "desktop: beside a damaged project the editor did not open the sample" >&2
        tell_state
        tail -n 20 "$out/desktop-damaged.log" >&2
        failed=1
        return
    fi
    sleep 2
    shot 6-damaged
    xdotool key alt+f
    sleep 1
    xdotool key x
    for _ in $(seq 1 300); do
        kill -0 "$editor" 2>/dev/null || kill -0 "$viewer" 2>/dev/null || break
        sleep 0.2
    done
    shot 7-damaged-exit
    if kill -0 "$editor" 2>/dev/null || kill -0 "$viewer" 2>/dev/null; then
        echo "desktop: beside a damaged project a program is still running after the editor's Exit" >&2
        tell_state
        tail -n 20 "$out/desktop-damaged.log" >&2
        # A viewer left waiting takes no close: it goes, so that no later
        # run finds it; an editor that has ended is not ended again.
        kill -KILL "$viewer" 2>/dev/null
        kill -0 "$editor" 2>/dev/null || editor=""
        failed=1
    else
        editor=""
    fi
}
damaged_project_road

# Starts the editor on the sample, as its person does (Esc answers the
# start-up notice, Enter opens the sample), and waits for the viewer it
# starts; false (the step named) when either does not come.
start_on_sample() {
    local step=$1 _
    (cd "$drive/VELORA" && exec ./VELORA.EXE) >>"$out/desktop-boxes.log" 2>&1 &
    editor=$!
    viewer=""
    for _ in $(seq 1 300); do viewer=$(viewer_pid) && [ -n "$viewer" ] && break; sleep 0.2; done
    [ -n "$viewer" ] || { echo "desktop: at $step the editor started no viewer" >&2; failed=1; return 1; }
    expect_front VELORA "$editor" "$step"
    sleep 3
    xdotool key Escape
    sleep 5
    xdotool key Return
    if ! sample_opened 60; then
        shot 8-not-opened
        echo "desktop: at $step the editor did not open the sample" >&2
        tell_state
        failed=1
        return 1
    fi
    sleep 2
}
# Whether the program (PID) has ended within SECONDS.
ends_within() {
    local pid=$1 seconds=$2 _
    for _ in $(seq 1 $((seconds * 5))); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.2
    done
    return 1
}
# At the question the program (NAME PID) asks at its Exit: a click at X Y
# beside it, Esc (its Cancel), and the program runs on; then its Exit by
# the keys, to ask again. The screens are desktop-8-NAME-*.png.
#     click_beside_then_escape_then_exit_again NAME PID X Y
click_beside_then_escape_then_exit_again() {
    local name=$1 pid=$2 x=$3 y=$4
    shot "8-$name-question"
    xdotool mousemove "$x" "$y" click 1
    sleep 3
    shot "8-$name-click-beside"
    xdotool key Escape
    sleep 3
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "desktop: Esc at the $name's question, after a click beside it, ended the $name" >&2
        failed=1
        return 1
    fi
    xdotool key alt+f
    sleep 1
    xdotool key x
    sleep 3
    shot "8-$name-asked-again"
}
# A box a program waits on stays in reach. The editor's question at its
# Exit ("Save Changes to sample.vlp?", the title changed in Project Data):
# a click beside it on the main menu's "Project Data..." button opens
# nothing, Esc answers it (Cancel) and the editor runs on; its Exit asks
# again, and No ends it with its viewer. The viewer's question about a new
# report, asked as the editor's end closes it: a click beside it on the
# page bar's "Format Page..." opens nothing, Esc answers it and the viewer
# runs on; its Exit asks again, and No ends it. (desktop-8-*.png)
box_in_reach_road() {
    rm -rf "$drive/VELORA/PROJECTS/GARBAGE" # told by the road before
    start_on_sample "the editor's start for its question" || return
    xdotool key alt+e
    sleep 1
    xdotool key p
    sleep 4
    xdotool type Waiting
    xdotool key Return
    sleep 3
    xdotool key alt+f
    sleep 1
    xdotool key x
    sleep 3
    click_beside_then_escape_then_exit_again editor "$editor" 806 299 || return
    xdotool key n
    if ! ends_within "$editor" 20 || ! ends_within "$viewer" 10; then
        echo "desktop: after a click beside the editor's question, Esc, its Exit and No, a program still runs" >&2
        tell_state
        kill -KILL "$editor" "$viewer" 2>/dev/null || true
        failed=1
        return
    fi
    editor=""

    start_on_sample "the editor's start for the viewer's question" || return
    xdotool key alt+g
    sleep 1
    xdotool key v
    expect_front LUMIRA "$viewer" "Review Results, for the viewer's question"
    sleep 3
    # New Report, OK in its page layout: a report not yet saved.
    xdotool mousemove 549 737 click 1
    sleep 5
    xdotool key Return
    sleep 4
    # The viewer's Exit is the editor's, whose end closes the viewer: the
    # viewer asks about its report.
    xdotool key alt+f
    sleep 1
    xdotool key x
    if ends_within "$editor" 20; then
        editor=""
    else
        echo "desktop: the viewer's Exit did not end the editor" >&2
        tell_state
        failed=1
    fi
    sleep 3
    click_beside_then_escape_then_exit_again viewer "$viewer" 55 737 || return
    xdotool key n
    if ! ends_within "$viewer" 20; then
        echo "desktop: after a click beside the viewer's question, Esc, its Exit and No, the viewer still runs" >&2
        tell_state
        kill -KILL "$viewer" 2>/dev/null || true
        failed=1
    fi
}
box_in_reach_road

[ "$failed" = 0 ] && echo "desktop: each step had the right program in front; screens in $out/desktop-*.png"
exit "$failed"
