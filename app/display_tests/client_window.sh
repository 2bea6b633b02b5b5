# Sourced by the display tests that start the client on an X display.
#   vyr_client_window <seconds>
# waits up to <seconds> for the client's visible window and prints its id.
# The search is repeated rather than left to xdotool's --sync: xdotool ends on
# the X error it meets when a window it walks is destroyed under it, as the
# windows made and dropped while the client and its libraries start are.
vyr_client_window() {
    local deadline=$((SECONDS + $1)) id
    while [ "$SECONDS" -lt "$deadline" ]; do
        id=$(xdotool search --onlyvisible --name '^vyr$' 2> /dev/null | head -1) || true
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.5
    done
    return 1
}

#   vyr_client_state <pid> <client output>
# says, for a test that met no client window, whether the client still runs
# (and its CPU time), what it said of the display and which windows the
# display shows.
vyr_client_state() {
    local names
    if kill -0 "$1" 2> /dev/null; then
        printf 'the client runs, %s s of CPU' "$(ps -o times= -p "$1" | tr -d ' ')"
    else
        printf 'the client has ended'
    fi
    grep -h -m 2 -e '^window:' -e 'running without a window' "$2" 2> /dev/null | sed 's/^/; /' | tr -d '\n' || true
    names=$(xdotool search --onlyvisible --name '.' getwindowname %@ 2> /dev/null | head -5 | paste -sd ';') || true
    printf '; windows shown: %s' "${names:-none}"
}
