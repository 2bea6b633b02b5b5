#!/usr/bin/env bash
# The loading screen on the X display of the caller (the test runs it under
# Xvfb): the local realm and the client on the sample data, the realm's
# account typed into the login dialog, Enter in the character selection; the
# game entry (and the realm's scripted map change a few seconds later) cover
# the screen with the loading picture while the map loads. The sample scene
# stands the gatekeeper, in his blue, right of the picture's middle in front
# of the red and green background. The screen is looked at as often as the
# probe can until a shot shows the background with the figure on it (kept as
# <gallery dir>/loading.png); the test fails when no loading picture came, or
# when every loading picture showed the background alone.
# Usage: loading_screen_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
out=$4
gallery=$5
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
vyr_client_on_realm "$1" "$2" "$3" "$out"
mkdir -p "$gallery"

share() { vyr_colour_share "$1" "$2" "$3" "$4" "$5" "$6" "$7"; }
# The background's top right: its red over a tenth of the box (the dark
# stripes and the window's corner icons take the rest).
background_shown() {
    awk -v s="$(share "$1" 620 40 240 120 "#E0183F" 12%)" 'BEGIN { exit !(s > 0.1) }'
}
# The gatekeeper's lit blue in the right half of the picture's middle, where
# the background has no blue beyond its own dark navy corner (top left).
figure_shown() {
    awk -v s="$(share "$1" 512 150 400 500 "#5A80D8" 14%)" 'BEGIN { exit !(s > 0.02) }'
}

vyr_type_login
realm_said "account server: login received" 600 || vyr_login_lost "the typed login did not reach the account server"
realm_said "lobby server: login received" 1800 || vyr_login_lost "the login did not reach the lobby server"
sleep 1
vyr_wait_pause=1 vyr_wait_until 120 "the character taken with Enter" vyr_select_with_enter selection ||
    realm_said "game server: own character sent" 300 || fail "the game server was not asked for the character"

# The first entry and the scripted map change, each a loading picture.
loading=0
n=0
loading_figure_shown() {
    n=$((n + 1))
    shot=$out/shot-$((n % 2)).png
    vyr_screenshot "$CLIENT_WINDOW" "$shot" || return 1
    background_shown "$shot" || return 1
    loading=$((loading + 1))
    cp "$shot" "$out/loading-seen.png"
    figure_shown "$shot"
}
if vyr_wait_pause=0 vyr_wait_until 60 "the loading picture with its figure" loading_figure_shown; then
    cp "$shot" "$gallery/loading.png"
    echo "the loading picture with its figure after $loading loading shots"
    exit 0
fi
[ "$loading" -gt 0 ] || fail "no loading picture was seen in $n shots"
fail "$loading shots of the loading picture showed the background without the figure (see $out/loading-seen.png)"
