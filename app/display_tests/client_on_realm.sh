# Sourced by the display tests that run the client against the local realm:
#   vyr_client_on_realm <vyr> <vyr_sample_data> <vyr_realm> <out dir>
# writes the sample data into <out dir>/data, starts the realm (its log in
# <out dir>/realm.log) and the client on the X display of the caller, and
# waits for the client's window. Sets CLIENT_PID and CLIENT_WINDOW beside the
# realm's variables (scripts/local-realm.sh); an exit trap stops both.
# Defines fail (message, exit 1) and realm_said (line, tenths of a second).
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/local-realm.sh"

CLIENT_PID=""
vyr_stop_client_and_realm() {
    if [ -n "$CLIENT_PID" ] && kill -TERM "$CLIENT_PID" 2> /dev/null; then wait "$CLIENT_PID" 2> /dev/null || true; fi
    vyr_stop_realm
}

realm_said() {
    for _ in $(seq "$2"); do
        grep -q "$1" "$VYR_OUT/realm.log" && return 0
        sleep 0.1
    done
    return 1
}

vyr_client_on_realm() {
    local vyr=$1 sample_data=$2 realm=$3
    VYR_OUT=$4
    mkdir -p "$VYR_OUT"
    rm -rf "$VYR_OUT/data" "$VYR_OUT/run"
    "$sample_data" "$VYR_OUT/data" > /dev/null
    # A private place for the running-client search.
    mkdir -p "$VYR_OUT/run" && chmod 700 "$VYR_OUT/run"
    export XDG_RUNTIME_DIR=$VYR_OUT/run
    trap vyr_stop_client_and_realm EXIT
    vyr_start_realm "$realm" "$VYR_OUT/data" "$VYR_OUT/realm.log" || fail "the realm did not start"
    # Mesa's driver allocations cannot be told apart at exit: no leak check.
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$vyr" -tarrow /path "$VYR_OUT/data" > "$VYR_OUT/client.out" 2>&1 &
    CLIENT_PID=$!
    CLIENT_WINDOW=$(timeout 60 xdotool search --sync --onlyvisible --name '^vyr$' | head -1) || fail "no client window"
}
