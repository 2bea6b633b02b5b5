# Sourced by the display tests that start the client on an X display.
#   vyr_client_window <seconds>
# waits up to <seconds> for the client's visible window and prints its id.
#   vyr_screenshot <window id> <png>
# writes the window's picture;
#   vyr_crop <png> <x> <y> <w> <h> <out png>
# writes a box of a picture. Both look with the screen probe the tests' CMake
# names in VYR_SCREEN_PROBE (one small process a look), or with ImageMagick
# where it is not set (a script run by hand).
# The search is repeated rather than left to xdotool's --sync: xdotool ends on
# the X error it meets when a window it walks is destroyed under it, as the
# windows made and dropped while the client and its libraries start are.
. "$(dirname "${BASH_SOURCE[0]}")/waits.sh"
vyr_client_window() {
    vyr_client_window_id=""
    vyr_wait_pause=0.5 vyr_wait_until "$1" "the client's window" vyr_client_window_found || return 1
    echo "$vyr_client_window_id"
}
vyr_client_window_found() {
    vyr_client_window_id=$(xdotool search --onlyvisible --name '^vyr$' 2> /dev/null | head -1) || true
    [ -n "$vyr_client_window_id" ]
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

vyr_screenshot() {
    if [ -n "${VYR_SCREEN_PROBE:-}" ]; then
        "$VYR_SCREEN_PROBE" capture "$1" "$2"
    else
        import -window "$1" "$2"
    fi
}

vyr_crop() {  # $1 picture, $2 x, $3 y, $4 w, $5 h, $6 the box's picture
    if [ -n "${VYR_SCREEN_PROBE:-}" ]; then
        "$VYR_SCREEN_PROBE" crop "$1" "$2" "$3" "$4" "$5" "$6"
    else
        convert "$1" -crop "$4x$5+$2+$3" +repage "$6"
    fi
}
