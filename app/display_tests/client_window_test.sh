#!/usr/bin/env bash
# Starts the client on the sample data on the X display of the caller (the
# test runs it under Xvfb), waits for its window, takes a screenshot of the
# screen into <out dir>/client_window.png (and of the window alone into
# client_window_only.png), checks that the desktop's caption icons are drawn,
# closes the client with Alt+F4 and
# expects a clean exit. Then starts it without a display, where it must run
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

# Mesa unloads its driver before the leak check runs, so the driver's
# allocations cannot be told apart by module: leak checking is off for the
# windowed run (it stays on for the headless one below).
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$vyr" -tarrow /path "$out/data" > "$out/client.out" 2>&1 &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^vyr$' | head -1) || fail "no client window"
sleep 5  # let the first frames pass (the sanitizer build starts slowly)
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry"
grep -q "Geometry: 1024x768" <<< "$geometry" || fail "window is not 1024x768 (the default WinX x WinY)"
import -window root "$out/client_window.png"
import -window "$window" "$out/client_window_only.png"
[ -s "$out/client_window.png" ] && [ -s "$out/client_window_only.png" ] || fail "no screenshot"
kill -0 "$pid" || fail "the client ended early"

# The desktop draws its caption icons (quit, minimise, system options) in the
# top-right corner of the window: 16 pixels apart from (right - 18, 3), each
# 14 x 14. Each must hold drawn (non-black) pixels.
for left in 1006 990 974; do
    bright=$(convert "$out/client_window_only.png" -crop "14x14+$left+3" +repage -colorspace Gray \
             -threshold 10% -format "%[fx:mean*w*h]" info:)
    [ "${bright%.*}" -ge 20 ] || fail "no caption icon drawn at x=$left (bright pixels: $bright)"
done

# Alt+F4 asks the window procedure to close; the client shuts down and saves its settings.
xdotool windowfocus --sync "$window" key --delay 50 alt+F4
for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2> /dev/null; then kill -TERM "$pid"; fail "Alt+F4 did not close the client"; fi
wait "$pid" || fail "the client ended with $?"
[ -f "$out/data/vyr.ini" ] || fail "settings were not saved on close"

# Without a display the client runs on the headless backend until it is told to stop.
rm -rf "$out/run"/*
env -u DISPLAY "$vyr" -tarrow /path "$out/data" > "$out/headless.out" 2>&1 &
pid=$!
sleep 3
kill -0 "$pid" 2> /dev/null || fail "the headless client ended early: $(cat "$out/headless.out")"
kill -TERM "$pid"
wait "$pid" || fail "the headless client ended with $?"
grep -q "no display reachable" "$out/headless.out" || fail "the headless client did not say it runs without a window"
echo "client window test passed; screenshot: $out/client_window.png"
