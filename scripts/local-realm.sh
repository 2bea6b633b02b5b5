# Sourced by scripts/run-client and the login window test: starts the local
# test realm (vyr_realm) in the background on free ports with one account,
# "player" and a fresh random password, and points a data tree's "server.lst"
# at its account server.
#
#   vyr_start_realm <vyr_realm> <data dir> <log file>
#
# Further realm options come from VYR_REALM_OPTIONS (such as "--field-show 1").
# Sets REALM_PID, REALM_USER, REALM_PASSWORD and REALM_PORT; returns 1 (the
# log on stderr) when the realm does not come up within 30 seconds.
VYR_REALM_MARKER="# Written by run-client for the local test realm"

vyr_start_realm() {
    local realm=$1 data=$2 log=$3
    REALM_USER=player
    REALM_PASSWORD=$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')
    REALM_PORT=""
    # The log is emptied first: a log left by an earlier run names that
    # realm's port, which the wait below would read before the new realm
    # has opened (and emptied) its log.
    : > "$log"
    # shellcheck disable=SC2086
    "$realm" --user "$REALM_USER" --password "$REALM_PASSWORD" --account-port 0 --lobby-port 0 ${VYR_REALM_OPTIONS:-} > "$log" 2>&1 &
    REALM_PID=$!
    for _ in $(seq 300); do
        REALM_PORT=$(sed -n 's/^server.lst line: Realm,127\.0\.0\.1:\([0-9]*\)$/\1/p' "$log")
        [ -n "$REALM_PORT" ] && break
        kill -0 "$REALM_PID" 2> /dev/null || break
        sleep 0.1
    done
    if [ -z "$REALM_PORT" ]; then
        echo "the local realm did not start:" >&2
        cat "$log" >&2
        return 1
    fi
    printf '%s\r\n%s\r\n' "$VYR_REALM_MARKER" "Local realm,127.0.0.1:$REALM_PORT" > "$data/server.lst"
}

# Stops the realm started by vyr_start_realm, when it still runs.
vyr_stop_realm() {
    if [ -n "${REALM_PID:-}" ] && kill -0 "$REALM_PID" 2> /dev/null; then
        kill -TERM "$REALM_PID" 2> /dev/null || true
        wait "$REALM_PID" 2> /dev/null || true
    fi
}
