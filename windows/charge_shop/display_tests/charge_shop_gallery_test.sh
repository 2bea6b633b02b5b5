#!/usr/bin/env bash
# The cash and point shops' gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm, which opens the cash
# shop after the scripted map change; the shop asks for its first category.
#   cash_shop.png   the festival looks with a coat and candy in the cart
#   gift.png        the gift window with the friend picker open under the name
#   point_shop.png  the point shop in gold (opened by the realm when the cash
#                   shop closes) with a ring in the cart
# Usage: charge_shop_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --cash-shop 4"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
realm_said 'game server: cash shop category 11' 200 || fail "the cash shop did not open"
# The party invitation the realm's social session sends is refused first (its BACK).
vyr_refuse_quest_invitation

# The shops, 600 x 432, centred on the 1024 x 768 client.
left=212
top=168
vyr_pointer_to $((left + 300)) $((top - 8))
vyr_click
# The coat's up button (row 0) and the candy's (row 3, 88 lower per row).
vyr_pointer_to $((left + 507)) $((top + 99))
vyr_click
vyr_pointer_to $((left + 507)) $((top + 99 + 3 * 88))
vyr_click
sleep 0.3
vyr_click
vyr_shoot cash_shop $((left - 4)) $((top - 20)) 608 456 "#FFFFFF"

# The gift button; the gift window (300 x 196) opens centred, its friend
# button opens the picker under the receiver's name.
vyr_pointer_to $((left + 106)) $((top + 412))
vyr_click
sleep 1
gl=362
gt=286
vyr_pointer_to $((gl + 283)) $((gt + 20))
vyr_click
sleep 1
vyr_shoot gift $((gl - 4)) $((gt - 20)) 308 300 "#CFC0C0"
# Ilse from the picker, then the gift window's and the shop's cancel.
vyr_pointer_to $((gl + 100)) $((gt + 28 + 20))
vyr_click
sleep 0.5
vyr_pointer_to $((gl + 210)) $((gt + 160))
vyr_click
sleep 0.5
vyr_pointer_to $((left + 170)) $((top + 412))
vyr_click
realm_said 'game server: point shop category 21' 200 || {
    vyr_screenshot "$CLIENT_WINDOW" "$out/no-point-shop.png"
    fail "the point shop did not open"
}
sleep 1
vyr_pointer_to $((left + 300)) $((top - 8))
vyr_click
vyr_pointer_to $((left + 507)) $((top + 99 + 88))
vyr_click
vyr_shoot point_shop $((left - 4)) $((top - 20)) 608 456 "#FFFFFF"
echo "cash shop gallery test passed; pictures in $gallery"
