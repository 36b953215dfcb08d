#!/usr/bin/env bash
# Starts the installed bench through its command link on a virtual X display, clicks the help
# key and checks that the desktop is asked to open exactly the installed manual and, as no viewer
# takes it, then the installed pages of the same manual. The desktop's opener is a stand-in
# xdg-open that writes down what it was given and fails for a CHM file, as without a viewer.
#   help_key_test.sh PREFIX
set -uo pipefail
prefix=$1
tmp=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

mkdir "$tmp/bin"
cat >"$tmp/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" >>"$tmp/opened"
case \$1 in *.chm) exit 4 ;; esac
SCRIPT
chmod +x "$tmp/bin/xdg-open"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s $tmp/display ]] && break; sleep 0.05; done
[[ -s $tmp/display ]] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }

export DISPLAY=":$(cat "$tmp/display")" QT_QPA_PLATFORM=xcb XDG_CURRENT_DESKTOP=
export DBUS_SESSION_BUS_ADDRESS=disabled: PATH="$tmp/bin:$PATH"
unset KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID DESKTOP_SESSION
# A data folder of its own, so no unfinished report of another run is offered back.
XDG_DATA_HOME="$tmp/data" "$prefix/bin/trevalon" >"$tmp/log" 2>&1 &
pids+=($!)
app=$!

window=
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -1)
    [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || { echo "FAIL: no bench window; output:" >&2; cat "$tmp/log" >&2; exit 1; }
sleep 1

# The help key K61 sits at (484, 436) of the 714 x 524 panel and is 26 x 30; it acts on release.
# The panel fills the window below its menu bar. On a loaded machine the first click can come
# before the panel is laid out, so it is tried again before giving up.
height=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p')
below=$((height - 524))
for _ in 1 2 3; do
    xdotool mousemove --window "$window" 497 $((451 + below)) click 1
    for _ in $(seq 50); do [[ $(wc -l <"$tmp/opened" 2>/dev/null) == 2 ]] && break; sleep 0.1; done
    [[ -s $tmp/opened ]] && break
done

manual=$(readlink -f "$prefix/lib/trevalon")
expected="$manual/Trevalon.chm
$manual/Trevalon-help/index.html"
opened=$(cat "$tmp/opened" 2>/dev/null)
if [[ $opened != "$expected" ]]; then
    echo "FAIL: the help key opened '${opened}', expected '${expected}'" >&2
    exit 1
fi
[[ -s $manual/Trevalon-help/index.html ]] || { echo "FAIL: the pages are not installed" >&2; exit 1; }
echo "help key opened" $opened
