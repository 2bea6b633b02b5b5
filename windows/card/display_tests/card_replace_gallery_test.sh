#!/usr/bin/env bash
# The iris card replacement window's gallery on the X display of the caller
# (the test runs it under Xvfb): into the game on the local realm, whose card
# slot scene gives the character a sword with two iris cards set and three
# carried cards. A right click on the sword in the inventory opens its
# details; their card button asks the realm to open the card slots.
#   card_replace.png     the card slots: the sword's cards, the carried cards, the values
#   card_multi_sys.png   the multi system panel of Ember fox: the combination Ember wings
# Usage: card_replace_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
out=$4
gallery=$5
export VYR_REALM_OPTIONS="--trace 1 --material-scene 4"
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_client_on_realm "$1" "$2" "$3" "$out"
mkdir -p "$gallery"
vyr_enter_game
log=$out/realm.log
vyr_second_map_entry
realm_sent 6602 || fail "the realm sent no party invitation"
sleep 3
# The party invitation's Cancel refuses it.
vyr_pointer_to 547 406
vyr_click
sleep 1

# The sword is the bag's item after the realm's own ones: the inventory
# (its layout's place, 615 / 120 on the 1024 x 768 client) shows it in the
# grid's second row.
read -r sx sy <<<"${VYR_SWORD_CELL:-630 216}"
vyr_pointer_to "$sx" "$sy"
xdotool mousedown 3
sleep 0.3
xdotool mouseup 3
sleep 1.5
import -window "$CLIENT_WINDOW" "$out/details-screen.png"
# The details open beside the pointer; their card button sits 254 / 49
# inside. The detail window's place is found from its frame in the picture.
read -r bx by <<<"${VYR_CARD_BUTTON:-$((sx + 20 + 262)) $((sy + 57))}"
vyr_pointer_to "$bx" "$by"
vyr_click
realm_said 'game server: card slots of 1133' 100 || fail "the card button did not reach the realm"
sleep 1
# The replacement window (640 x 450) is centred on the client.
vyr_shoot card_replace 192 159 640 450 "#FFFFFF"

# Ember fox's set button under the second slot opens the combination panel.
vyr_pointer_to $((192 + 134)) $((159 + 189))
vyr_click
sleep 2
vyr_shoot card_multi_sys 812 199 212 340 "#FFFFFF"
echo "card replace gallery test passed; pictures in $gallery"
