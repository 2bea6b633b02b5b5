#!/usr/bin/env bash
# The client with an input-method composition on the X display of the caller
# (the test runs it under Xvfb): the local realm on the sample data, then the
# test client, which waits for the login dialog, composes in its user-id edit
# and checks the screen (vyr_ime_display_test). Screenshots are kept in
# <out dir>.
# Usage: ime_composition_test.sh <vyr_ime_display_test> <vyr_sample_data> <vyr_realm> <out dir>
set -euo pipefail
client=$1
sample_data=$2
realm=$3
out=$4
mkdir -p "$out"
rm -rf "$out/data" "$out/run"
"$sample_data" "$out/data" > /dev/null
mkdir -p "$out/run" && chmod 700 "$out/run"
export XDG_RUNTIME_DIR=$out/run
. "$(dirname "$0")/../../scripts/local-realm.sh"
trap vyr_stop_realm EXIT
vyr_start_realm "$realm" "$out/data" "$out/realm.log" || { echo "FAIL: the realm did not start" >&2; exit 1; }
# Mesa's driver allocations cannot be told apart at exit (see client_window_test.sh).
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$client" "$out/data" "$out"
