#!/usr/bin/env bash
# The flying castle's own windows on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm with its castle scene,
# the character enters the own ring's castle in the sky a few seconds after
# the scripted map change (8200); there the camera is the castle's and the
# castle view's button stands at the top right. Its press turns to the view
# operation window; the marble floor the realm hands over, double-clicked in
# the bag, opens the castle equipment and is set (8250, answered 8253).
#   fcastle_view_trigger.png    the view button at the top right
#   fcastle_view_operation.png  the view operation window's buttons
#   fcastle_equip.png           the castle equipment with the floor set
# Usage: castle_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --castle-scene 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"

. "$(dirname "$0")/gallery_steps.sh"

# --- The castle entry, then the parts in the bag.
said 'game -> 8200 ' 900 || fail "the realm's castle scene sent no castle entry"
said "game server: map entered" 300 || true
vyr_map_entries 3 || fail "the character did not enter the castle"
sleep 3
decline_invitation
sleep 1
vyr_screenshot "$CLIENT_WINDOW" "$out/castle.png"
# The view button at the top right (its picture's sand and sky colours).
vyr_shoot fcastle_view_trigger 930 14 80 80 "#8A7A6A"
# Its press: the view operation window (226 x 182 under its caption) at the
# top right, its parchment, its title and its brown label; its close button
# (984, 56) turns the camera back.
vyr_pointer_to 968 50
vyr_click
sleep 1.5
vyr_pointer_to 500 740
vyr_shoot_window fcastle_view_operation 772 4 234 190 "#E8DEC6" "#F0F0F0" "#86411F"
vyr_pointer_to 984 56
vyr_click
sleep 1
# The marble floor, first in the inventory (at 615, 120; its first icon at
# 633, 179): a double click opens the castle equipment and sets it (8250).
start=$(wc -l < "$log")
vyr_pointer_to 648 197
xdotool click --repeat 2 --delay 80 1
vyr_said_after "$start" 'game <- 8250 ' 60 || fail "the marble floor was not set (see $out/castle.png)"
vyr_said_after "$start" 'game -> 8253 ' 60 || fail "the realm did not answer the castle part"
# The equipment (100 x 70, centred): its parchment, its title and the set
# floor in its slot.
sleep 1
vyr_pointer_to 500 740
vyr_shoot_window fcastle_equip 460 332 104 90 "#E8DEC6" "#F0F0F0" "#808080"

echo "castle gallery test passed; pictures in $gallery"
