#!/usr/bin/env bash
# The DEM chip shop's gallery on the X display of the caller (the test runs
# it under Xvfb): into the game on the local realm, whose chip shop scene
# sends the shop's two chip types after the scripted map change; the shop
# opens a frame later and asks for the first type's chips. The up button of
# the first row puts two red chips into the basket.
#   chip_shop.png  the power chips on offer and two red chips in the basket
# Usage: chip_shop_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --chip-shop 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
realm_said 'game server: chip shop list of type 0' 200 || fail "the chip shop did not open"
# The party invitation the realm's social session sends is refused first (its BACK).
vyr_refuse_quest_invitation

# The shop, 640 x 444, centred on the 1024 x 768 client: its first row's up
# button at (568, 132) in the window.
left=192
top=162
vyr_pointer_to $((left + 300)) $((top - 8))
vyr_click
vyr_pointer_to $((left + 575)) $((top + 136))
vyr_click
sleep 0.5
vyr_click
vyr_shoot chip_shop $((left - 4)) $((top - 20)) 648 468 "#FFFFFF"
echo "chip shop gallery test passed; pictures in $gallery"
