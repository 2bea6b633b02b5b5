#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb). The server chooses a free
# display number itself and reports it once it accepts connections, so runs
# started at the same time never meet on one display.
# Usage: with_xvfb.sh [Xvfb arguments...] -- command [arguments...]
set -euo pipefail
server_args=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do server_args+=("$1"); shift; done
[ "${1:-}" = "--" ] || { echo "usage: $0 [Xvfb arguments] -- command" >&2; exit 2; }
shift
dir=$(mktemp -d)
trap 'kill "$server" 2> /dev/null || true; wait "$server" 2> /dev/null || true; rm -rf "$dir"' EXIT
# An X server resets itself when its last client leaves, and refuses
# connections while it does: a short-lived xdotool or screenshot that closes
# before the client has opened its display would make the client's start
# meet a server in the middle of a reset (seen on a loaded machine: SDL's
# video start failed and the client ran without a window). -noreset keeps
# the server up as a desktop session does.
Xvfb -displayfd 3 -nolisten tcp -noreset "${server_args[@]}" 3> "$dir/display" 2> "$dir/server.log" &
server=$!
started=$SECONDS
# A loaded machine can take many seconds to start the server: a minute on
# the clock, not a count of looks.
until [ -s "$dir/display" ] || [ $((SECONDS - started)) -ge 60 ]; do
    kill -0 "$server" 2> /dev/null || { cat "$dir/server.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
[ -s "$dir/display" ] || { echo "Xvfb did not report its display" >&2; exit 1; }
export DISPLAY=:$(head -1 "$dir/display")
# Software GL draws on the client's own thread: a rasterizer thread per core
# costs the sanitizer build a third more CPU per frame (thread hand-offs and
# page-table flushes), and the display tests run side by side. ImageMagick's
# screenshot checks likewise stay on one thread.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
export MAGICK_THREAD_LIMIT=${MAGICK_THREAD_LIMIT:-1}
# The machines the tests run on have no JACK server, and OpenAL's probe of
# one takes a lock in JACK's shared database that a client killed during its
# start (a test's time limit) leaves held: every later client would wait for
# it forever before its first frame. The probe is left out (the trailing
# comma keeps the other outputs); the outputs tried after it are the same.
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:--jack,}
# A client rests 150 ms after each frame (its own frame cap never sleeps when
# software GL takes longer than the cap): about a quarter of a core in the
# field, where it held a whole one without a rest and half of one with 50 ms.
# Five frames a second still see every click and key of the tests (a held
# click lasts 0.4 s, and the window system queues every event between frames).
export VYR_FRAME_REST_MS=${VYR_FRAME_REST_MS:-150}
"$@"
