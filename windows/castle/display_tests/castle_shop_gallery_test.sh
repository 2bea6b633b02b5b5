#!/usr/bin/env bash
# The castle expansion shop and the elekitel laboratory card on the X display
# of the caller (the test runs it under Xvfb): into the game on the local
# realm with --castle-expansion 1 and --garden-labo 1, the castle's EX points
# and the expansion states (8222, 8340) open the shop after the scripted map
# change, and once it is closed (8341) the laboratory card opens (1546). Each
# window is saved as <gallery dir>/<window>.png and must show its content.
#   get_expansion.png   the first category's expansions in their colours, the
#                       EX points and the selected sky dock's description and cost
#   elekitel_labo.png   the card's picture with the text, the name and the numbers
# Usage: castle_shop_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --castle-expansion 1 --garden-labo 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
vyr_second_map_entry

# The realm's party invitation comes after the map change; the invitation
# box's Cancel (547, 406) refuses it.
vyr_said_after 1 'game -> 8340 ' 300 || fail "the realm did not open the expansion shop"
vyr_refuse_invitation

# --- The expansion shop at its default place (250, 180), 520 x 336 under its
# caption: a press on the list's second row selects the sky dock (cost 1200,
# its description on the right); the close icon (754, 179) then closes it.
vyr_pointer_to $((250 + 40)) $((180 + 100 + 14 + 5))
vyr_click
sleep 0.8
vyr_shoot get_expansion 246 158 528 362 "#86411F"
vyr_pointer_to 754 179
vyr_click
vyr_said_after 1 'castle expansion shop closed' 100 || fail "closing the expansion shop sent no 8341"

# --- The laboratory card, which the realm opens once the shop is closed: 364
# x 193 in the middle of the 1024 x 768 screen with its text, the name and the
# numbers in black; a right click on the active card closes it. The card is
# waited for by its own look, its blue band over a tenth of its box and its
# black lines: a client that reads the realm's record late opens it seconds
# after the realm sent it, and a few field pixels of the band's blue are no
# card (the click meant for the card walked the player instead). The shot is
# the look that showed the card whole after the click, not a screen taken a
# fixed pause after it with only the band waited for.
labo_card_shown() {
    local picture=$out/elekitel_labo-up.png
    vyr_screenshot "$CLIENT_WINDOW" "$picture"
    awk -v band="$(vyr_share "$picture" 330 287 364 193 "#6A9AC8")" \
        -v lines="$(vyr_share "$picture" $((330 + 70)) $((287 + 54)) 200 84 "#000000")" \
        'BEGIN { exit !(band > 0.1 && lines > 0.02) }'
}
labo_card_gone() {
    vyr_screenshot "$CLIENT_WINDOW" "$out/elekitel_labo-closed.png"
    awk -v band="$(vyr_share "$out/elekitel_labo-closed.png" 330 287 364 193 "#6A9AC8")" 'BEGIN { exit !(band <= 0.1) }'
}
vyr_said_after 1 'game -> 1546 ' 100 || fail "the realm did not open the laboratory card"
vyr_until labo_card_shown || fail "elekitel_labo: the card did not come with its lines (see $out/elekitel_labo-up.png)"
vyr_pointer_to 640 460
vyr_click
vyr_until labo_card_shown || fail "elekitel_labo: no lines on the card (see $out/elekitel_labo-up.png)"
vyr_crop "$out/elekitel_labo-up.png" 330 287 364 193 "$gallery/elekitel_labo.png"
xdotool mousedown 3
sleep 0.3
xdotool mouseup 3
vyr_wait_until 30 "the card to close" labo_card_gone ||
    fail "elekitel_labo: a right click on the card did not close it (see $out/elekitel_labo-closed.png)"

echo "castle shop gallery test passed; pictures in $gallery"
