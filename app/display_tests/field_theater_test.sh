#!/usr/bin/env bash
# The living field's pictures on the X display of the caller (the test runs
# it under Xvfb), against the local realm with its record trace on: once the
# realm's scripted map change has run, the realm opens the sample movie on
# the meadow's theater screen (6800 command 20) and plays it (command 40); the
# client's log shows the screen loading and buffering it. The
# character belongs to the realm's ring, whose emblem (green, crossed in
# white) the lobby serves: the badge on the character's chest and back and
# its name plate show it. Screenshots in <out dir>.
# Usage: field_theater_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir>
set -euo pipefail
out=$4
export VYR_REALM_OPTIONS="--trace 1 --item-scene 0 --field-movie $out/data/movie/field_show.wmv"
. "$(dirname "$0")/client_on_realm.sh"
vyr_client_on_realm "$@"
window=$CLIENT_WINDOW
log=$out/realm.log

since() { tail -n "+$1" "$log" | grep -c -- "$2" || true; }
shot() { vyr_screenshot "$window" "$out/$1.png"; }

vyr_enter_field
vyr_realm_wait 300 "the movie opened and played (6800 twice)" vyr_realm_heard_twice 'game -> 6800 ' ||
    fail "the realm did not open and play the movie"

# The field's screen takes the movie and its events: the client's log shows
# the load and the buffering, and the screen standing west of the character,
# between the windows open at the top, shows the movie's four quarters.
movie_buffered() { vyr_client_log | grep -q 'Th: buffering ready'; }
vyr_wait_pause=1 vyr_wait_until 60 "the movie's buffering in the client's log" movie_buffered || true
vyr_client_log | grep -q 'Th: src\[' || fail "the field's theater screen did not open the movie"
vyr_client_log | grep -q 'Th: buffering ready' || fail "the movie did not finish buffering"
# Share (0..1) of the pixels near a colour in the box "x y w h" of a shot.
colour_share() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -alpha off -fuzz "$7" -fill white -opaque "$6" -fuzz 0 -fill black \
        +opaque white -colorspace Gray -format '%[fx:mean]' info:
}
# The movie's red quarter is the screen's top left, its blue quarter below it.
movie_shows() {
    local red blue
    red=$(colour_share "$out/theater.png" 375 170 90 45 '#E02020' 12%)
    blue=$(colour_share "$out/theater.png" 375 228 90 45 '#2020E0' 12%)
    echo "movie quarters on the screen: red $red, blue $blue"
    awk -v r="$red" -v b="$blue" 'BEGIN { exit !(r > 0.3 && b > 0.3) }'
}
movie_on_screen() { shot theater && movie_shows; }
vyr_wait_pause=1 vyr_wait_until 20 "the movie on the theater screen" movie_on_screen ||
    fail "the movie's picture does not show on the field's theater screen"

# The ring's emblem: the client asks the lobby for it (265) on seeing the
# ring's members and the lobby sends the picture (266); the shot shows it on
# the badges and left of the own name (the grass is too near its green for
# a colour search, so the shot is kept for a person).
realm_said 'lobby -> 266 ' 200 || true
[ "$(since 1 'lobby <- 265 ')" -ge 1 ] || fail "the client did not ask for the ring's emblem"
[ "$(since 1 'lobby -> 266 ')" -ge 1 ] || fail "the lobby did not send the ring's emblem"
sleep 3
shot emblem
