#!/usr/bin/env bash
# The minimap's war layers on the X display of the caller (the test runs it
# under Xvfb), in two runs of the client on the local realm:
#   minimap_war.png    --map-war-marks 1: on the meadow the knight war's four
#                      transport areas (squares in the sides' colours), the
#                      leader point and the boss and mob search points
#   minimap_abyss.png  --map-abyss 1: the abyss floor (map kind 16) with the
#                      team's target point, the floor's two gates and the two
#                      team members present on it
# A minimap whose box shows none of the marks fails the test.
# Usage: map_war_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
out=$4
gallery=$5
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
mkdir -p "$gallery"

# The share of a colour in the minimap's view (128 x 128 from (5, 16) in
# the window), white left out first: the own arrow and the caption are white.
view_share() {
    convert "$1" -crop "128x128+$((mm_x + 5))+$((mm_y + 16))" +repage -fuzz 6% -fill black -opaque white \
        -fill white -opaque "$2" -fill black +opaque white -colorspace Gray -format '%[fx:mean]' info:
}
# The colours of a screenshot's minimap view that do not show.
missing_colours() {
    local colour
    for colour in "${@:2}"; do
        awk -v s="$(view_share "$1" "$colour")" 'BEGIN { exit !(s > 0.001) }' || printf ' %s' "$colour"
    done
}
# Waits until the minimap's box shows every colour named (the marks of one
# batch of records can show a few frames apart), then keeps the box.
shoot_minimap() {
    local name=$1 missing
    shift
    vyr_wait_pause=0.5 vyr_wait_until 30 "$name: the marks $*" minimap_marks_shown "$name" "$@" || true
    convert "$out/$name-screen.png" -crop "138x149+$mm_x+$mm_y" +repage "$gallery/$name.png"
    [ -z "$missing" ] || fail "$name: the minimap shows no mark of$missing (see $gallery/$name.png)"
}
# The minimap: 138 x 149 at the right edge (10 from it), top 30; its caption
# pressed brings it in front of the windows that opened meanwhile.
mm_x=876
mm_y=30
minimap_marks_shown() {  # $1 name, then the colours
    local name=$1
    shift
    vyr_screenshot "$CLIENT_WINDOW" "$out/$name-screen.png"
    missing=$(missing_colours "$out/$name-screen.png" "$@")
    [ -z "$missing" ]
}
front_minimap() {
    vyr_pointer_to $((mm_x + 40)) $((mm_y + 4))
    vyr_click
}

# ---- the knight war's areas and the search points on the meadow ----
export VYR_REALM_OPTIONS="--trace 1 --map-war-marks 1"
vyr_client_on_realm "$1" "$2" "$3" "$out/war"
vyr_enter_game
realm_said "game server: map entered" 100 || fail "no map entry"
vyr_map_entries 2 || fail "the scripted map change was not entered"
# The realm's party invitation is answered "back" first, as a player would,
# once its box stands there (a click before it walks the player).
vyr_refuse_invitation 0 0
realm_sent 1690 || fail "the realm sent no war marks"
sleep 1
front_minimap
# The blue side's square and the boss point's violet.
shoot_minimap minimap_war "#4070E0" "#B040FF"
vyr_stop_client_and_realm
CLIENT_PID=""

# ---- the abyss floor ----
export VYR_REALM_OPTIONS="--trace 1 --map-abyss 1"
vyr_client_on_realm "$1" "$2" "$3" "$out/abyss"
vyr_enter_game
realm_said "game server: map entered" 100 || fail "no map entry"
# The field events' map change, then the abyss floor.
vyr_map_entries 3 || fail "the abyss floor was not entered"
realm_sent 3200 || fail "the realm sent no abyss gates"
vyr_refuse_invitation 0 1
front_minimap
# The special gate's pink and the two team members: colour 0 cyan, colour 1 blue.
shoot_minimap minimap_abyss "#FF60C0" "#40E0FF" "#40A0FF"
echo "map war gallery test passed; pictures in $gallery"
