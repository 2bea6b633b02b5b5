#!/usr/bin/env bash
# Starts the client on the sample data on the X display of the caller (the
# test runs it under Xvfb), waits for its window, takes a screenshot of the
# screen into <out dir>/client_window.png (and of the window alone into
# client_window_only.png), checks that the desktop's caption icons are drawn,
# closes the client with Alt+F4 and expects a clean exit; starts it again with
# full screen saved in its settings and expects a window over the whole
# screen. Then starts it without a display, where it must run
# on the headless window backend, and stops it with SIGTERM.
# Usage: client_window_test.sh <vyr> <vyr_sample_data> <out dir>
set -euo pipefail
vyr=$1
sample_data=$2
out=$3
mkdir -p "$out"
rm -rf "$out/data" "$out/run"
"$sample_data" "$out/data" > /dev/null
# A private place for the running-client search, so a client the user runs
# elsewhere is not found.
mkdir -p "$out/run" && chmod 700 "$out/run"
export XDG_RUNTIME_DIR=$out/run

fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/client_window.sh"

# Mesa unloads its driver before the leak check runs, so the driver's
# allocations cannot be told apart by module: leak checking is off for the
# windowed run (it stays on for the headless one below).
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$vyr" -tarrow /path "$out/data" > "$out/client.out" 2>&1 &
pid=$!
window=$(vyr_client_window 180) || fail "no client window"
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry"
grep -q "Geometry: 1024x768" <<< "$geometry" || fail "window is not 1024x768 (the default WinX x WinY)"

# The desktop draws its caption icons (quit, minimise, system options) in the
# top-right corner of the window: 16 pixels apart from (right - 18, 3), each
# 14 x 14. Each must hold drawn (non-black) pixels.
icons_drawn() {
    local left bright
    for left in 1006 990 974; do
        bright=$(convert "$out/client_window_only.png" -crop "14x14+$left+3" +repage -colorspace Gray \
                 -threshold 10% -format "%[fx:mean*w*h]" info:)
        [ "${bright%.*}" -ge 20 ] || { echo "no caption icon drawn at x=$left (bright pixels: $bright)"; return 1; }
    done
}
# The first frames of the sanitizer build take a few seconds, more on a loaded machine.
icons_on_screen() {
    kill -0 "$pid" || fail "the client ended early"
    vyr_screenshot "$window" "$out/client_window_only.png"
    [ -s "$out/client_window_only.png" ] && icons_drawn > /dev/null
}
vyr_wait_pause=1 vyr_wait_until 180 "the caption icons" icons_on_screen || true
import -window root "$out/client_window.png"
[ -s "$out/client_window.png" ] && [ -s "$out/client_window_only.png" ] || fail "no screenshot"
why=$(icons_drawn) || fail "$why"

# Alt+F4 asks the window procedure to close; the client shuts down and saves its settings.
xdotool windowfocus --sync "$window" key --delay 50 alt+F4
client_ended() { ! kill -0 "$pid" 2> /dev/null; }
vyr_wait_pause=0.1 vyr_wait_until 120 "the client to end" client_ended || { kill -TERM "$pid"; fail "Alt+F4 did not close the client"; }
wait "$pid" || fail "the client ended with $?"
[ -f "$out/data/vyr.ini" ] || fail "settings were not saved on close"

# The saved settings turned to full screen in the screen's own size (Xvfb
# cannot switch to another mode): the client starts as a full-screen window
# over the whole screen, and closes the same way.
screen=$(xdotool getdisplaygeometry)
{
    printf '\xff\xfe'
    iconv -f UTF-16 -t UTF-8 "$out/data/vyr.ini" |
        sed -e 's/^FullScreenOn=0/FullScreenOn=1/' -e "s/^FullX=.*/FullX=${screen% *}\r/" \
            -e "s/^FullY=.*/FullY=${screen#* }\r/" -e 's/^FullBPP=.*/FullBPP=32\r/' |
        iconv -f UTF-8 -t UTF-16LE
} > "$out/vyr.ini.full"
mv "$out/vyr.ini.full" "$out/data/vyr.ini"
rm -rf "$out/run"/*
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$vyr" -tarrow /path "$out/data" > "$out/client_full.out" 2>&1 &
pid=$!
window=$(vyr_client_window 180) || fail "no full-screen client window"
screen=$(tr ' ' x <<< "$screen")
# A window that goes while the client switches (its window made again) is
# looked up again.
geometry=""
full_screen_window() {
    if ! geometry=$(xdotool getwindowgeometry "$window" 2> /dev/null); then
        window=$(xdotool search --onlyvisible --name '^vyr$' 2> /dev/null | head -1) || true
        geometry=""
        return 1
    fi
    grep -q "Position: 0,0" <<< "$geometry" && grep -q "Geometry: $screen" <<< "$geometry"
}
vyr_wait_pause=1 vyr_wait_until 120 "the full-screen window over the screen" full_screen_window || true
echo "full screen: $geometry (screen $screen)"
grep -q "Position: 0,0" <<< "$geometry" || fail "the full-screen window is not at 0,0"
grep -q "Geometry: $screen" <<< "$geometry" || fail "the full-screen window does not cover the screen"
import -window root "$out/client_full_screen.png"
xdotool windowfocus --sync "$window" key --delay 50 alt+F4
vyr_wait_pause=0.1 vyr_wait_until 120 "the full-screen client to end" client_ended ||
    { kill -TERM "$pid"; fail "Alt+F4 did not close the full-screen client"; }
wait "$pid" || fail "the full-screen client ended with $?"
iconv -f UTF-16 -t UTF-8 "$out/data/vyr.ini" | grep -q "^FullScreenOn=1" || fail "full screen was not kept in the settings"

# Without a display the client runs on the headless backend until it is told to stop.
# It says so once its termination handler is in place; a signal sent before
# that would end it the default way. The bound is generous for the sanitizer
# build on a loaded machine. A start that the system kills before the client
# wrote anything (SIGKILL, as the kernel does when memory runs short under a
# heavy load) is tried once more; the client never ends that way itself.
# headless_said_or_ended  whether the headless client said it runs without a
#     window, or has ended (died=1).
headless_said_or_ended() {
    grep -q "no display reachable" "$out/headless.out" && return 0
    kill -0 "$pid" 2> /dev/null && return 1
    died=1
}
start_headless() {
    rm -rf "$out/run"/*
    env -u DISPLAY "$vyr" -tarrow /path "$out/data" > "$out/headless.out" 2>&1 &
    pid=$!
    died=0
    vyr_wait_pause=0.1 vyr_wait_until 120 "the headless client's word" headless_said_or_ended || true
    grep -q "no display reachable" "$out/headless.out" && return 0
    kill -KILL "$pid" 2> /dev/null || true
    status=0
    wait "$pid" || status=$?
    return 1
}
if ! start_headless; then
    [ "$died" = 1 ] && [ "$status" = 137 ] && [ ! -s "$out/headless.out" ] && start_headless ||
        fail "the headless client did not say it runs without a window (exit status $status): $(cat "$out/headless.out")"
fi
kill -0 "$pid" 2> /dev/null || fail "the headless client ended early: $(cat "$out/headless.out")"
kill -TERM "$pid"
wait "$pid" || fail "the headless client ended with $?"
echo "client window test passed; screenshot: $out/client_window.png"
