#!/usr/bin/env bash
# The iris card replacement window's gallery on the X display of the caller
# (the test runs it under Xvfb): into the game on the local realm, whose card
# slot scene gives the character a sword with two iris cards set and three
# carried cards. A right click on the sword in the inventory opens its
# details; their card button asks the realm to open the card slots.
#   card_replace.png     the card slots: the sword's cards, the carried cards, the values
#   card_multi_sys.png   the multi system panel beside it (simple mode: category and abilities)
# Usage: card_replace_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --material-scene 4"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
vyr_second_map_entry
# The party invitation's Cancel refuses it.
vyr_refuse_invitation 3

# The inventory (615 / 120 on the 1024 x 768 client, two rows of ten
# 36-pixel cells from 630 / 182) lists the plain items in their order of
# arrival, then the marked ones: the scene's sword, Gale hawk, Ember fox and
# Evening star follow the plain items of the bag, whose number the realm
# tells. A click on the inventory's caption gives it the wheel, and each turn
# down scrolls a row, so the sword's row is brought into the second row (or
# stays in the first). Its right click opens its details (300 wide, at the
# pointer, kept 8 pixels inside the screen); their card button, 262 / 57
# inside, asks for the card slots.
realm_said "card slot scene after" 300 || fail "the realm told no place of the card slot scene's sword"
before=$(grep -o "card slot scene after [0-9]*" "$log" | head -1 | awk '{ print $5 }')
sword_row=$((before / 10))
sword_x=$((630 + 36 * (before % 10) + 18))
sword_y=$((sword_row > 0 ? 232 : 196))
vyr_pointer_to 700 122
vyr_click
sleep 0.5
vyr_pointer_to "$sword_x" "$sword_y"
for _ in $(seq $((sword_row > 0 ? sword_row - 1 : 0))); do
    xdotool click 5
    sleep 0.5
done
sleep 0.5
xdotool mousedown 3
sleep 0.2
xdotool mouseup 3
sleep 1.5
vyr_screenshot "$CLIENT_WINDOW" "$out/details-screen.png"
line=$(wc -l < "$log")
details_x=$((sword_x < 716 ? sword_x : 716))
vyr_pointer_to $((details_x + 262)) $((sword_y + 57))
vyr_click
opened=0
vyr_said_after "$line" 'game server: card slots of 1133' 50 && opened=1
[ "$opened" = 1 ] || fail "the card button of the sword's details did not reach the realm"
sleep 1
# The replacement window (640 x 450) is centred on the client.
vyr_shoot card_replace 192 159 640 450 "#FFFFFF"

# The multi system button (510 / 136 inside) slides the simple panel out.
vyr_pointer_to $((192 + 522)) $((159 + 148))
vyr_click
sleep 2
vyr_shoot card_multi_sys 812 199 212 340 "#FFFFFF"
echo "card replace gallery test passed; pictures in $gallery"
