#!/usr/bin/env bash
# The golem sell shop windows' gallery on the X display of the caller (the
# test runs it under Xvfb): into the game on the local realm with its golem
# scene, the own golem's sell shop set-up opens after the scripted map change
# (6111, 6121). The first bag item goes on sale by a double click and OK sends
# the set-up, which the realm must hear; the set-up's close opens Brandt's
# golem shop (6142, 6145), whose first good goes into the cart by a double
# click and is bought with OK. The purchase opens Wren's golem purchase shop
# (6180, 6182): the potions are offered by a double click and sold; its close
# orders the own golem's purchase shop (6111 order 1, 6170), whose set-up
# (6171) registers the potions and is sent with OK. Each window is saved as
# <gallery dir>/<window>.png and must show its content (texts in the windows'
# body colour).
#   golem_shop_setup.png   the own bag, the goods on sale with their prices
#   golem_sell_shop.png    Brandt's goods with prices, the cart, gold and loads
#   golem_hock.png         Wren's wanted items with prices and counts, the bag and the offer
#   golem_hock_setup.png   the own bag's kinds, the registered row, limit and totals
# The set-up's close opens the golem search (6370 each, 6372), its close the
# own golem's warehouse (6111 order 2, 6130, 6131, 6134, 6135), whose potions are
# taken by a double click; the warehouse's close opens the harvest box (8511).
#   golem_search.png       the realm's golems by category with their comments
#   golem_warehouse.png    the golem's items, the taken potions, loads and the comment
#   harvest_box.png        the harvested crops and the fill count
# Usage: golem_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --golem-scene 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"


# --- The set-up window at its layout's place (120, 90), 500 x 341.
realm_said 'game -> 6121 ' 900 || fail "the realm's golem scene opened no set-up"
sleep 1.5
# The first bag item (grid at 20, 46) goes on sale by a double click.
vyr_pointer_to $((120 + 20 + 18)) $((90 + 46 + 18))
xdotool click --repeat 2 --delay 80 1
sleep 0.8
vyr_shoot golem_shop_setup 116 68 508 367 "#86411F"
# OK: 40 in, 26 above the bottom.
vyr_pointer_to $((120 + 40 + 28)) $((90 + 341 - 26 + 8))
vyr_click
realm_said 'game server: golem shop set up with' 60 || fail "the set-up did not reach the realm"
realm_said 'game -> 6142 ' 60 || fail "the set-up's close opened no golem shop"
# Brandt's party invitation (a box centred on the screen, sent while the
# set-up was open) is declined, so that it covers none of the shops.
realm_said 'game -> 6602 ' 100 || fail "the realm sent no party invitation"
sleep 1
vyr_pointer_to 546 406
vyr_click

# --- Brandt's golem shop at (140, 100), 500 x 345.
sleep 1.5
vyr_pointer_to $((140 + 236 + 18)) $((100 + 28 + 18))
xdotool click --repeat 2 --delay 80 1
sleep 0.8
vyr_shoot golem_sell_shop 136 78 508 371 "#86411F"
vyr_pointer_to $((140 + 40 + 28)) $((100 + 345 - 26 + 8))
vyr_click
realm_said 'game server: golem shop purchase' 60 || fail "the purchase did not reach the realm"
realm_said 'game -> 6182 ' 60 || fail "the purchase opened no golem purchase shop"

# --- Wren's golem purchase shop at (140, 100), 520 x 341: the potions offered.
sleep 1.5
vyr_pointer_to $((140 + 20 + 18)) $((100 + 46 + 18))
xdotool click --repeat 2 --delay 80 1
sleep 0.8
vyr_shoot golem_hock 136 78 528 367 "#86411F"
vyr_pointer_to $((140 + 40 + 28)) $((100 + 341 - 26 + 8))
vyr_click
realm_said 'game server: golem purchase shop sale of' 60 || fail "the sale did not reach the realm"
realm_said 'game -> 6171 ' 60 || fail "the purchase shop's close opened no purchase set-up"

# --- The own golem's purchase set-up at (120, 90), 520 x 341: the potions registered.
sleep 1.5
vyr_pointer_to $((120 + 20 + 18)) $((90 + 46 + 18))
xdotool click --repeat 2 --delay 80 1
sleep 0.8
vyr_shoot golem_hock_setup 116 68 528 367 "#86411F"
vyr_pointer_to $((120 + 40 + 28)) $((90 + 341 - 26 + 8))
vyr_click
realm_said 'game server: golem purchase shop set up with' 60 || fail "the registration did not reach the realm"
realm_said 'game -> 6372 ' 60 || fail "the purchase set-up's close opened no golem search"

# --- The golem search, centred (400 x 266 on the 1024 x 768 screen).
sleep 1.5
vyr_shoot golem_search 308 231 408 290 "#86411F"
vyr_pointer_to $((312 + 400 - 12)) $((251 + 8))
vyr_click
realm_said 'game server: golem search closed' 60 || fail "closing the golem search did not reach the realm"
realm_said 'game -> 6135 ' 60 || fail "the search's close opened no golem warehouse"

# --- The own golem's warehouse at (160, 110), 418 x 292: the potions taken.
sleep 1.5
vyr_pointer_to $((160 + 216 + 18)) $((110 + 26 + 18))
xdotool click --repeat 2 --delay 80 1
realm_said 'game server: golem warehouse take of' 60 || fail "the take did not reach the realm"
sleep 0.8
vyr_shoot golem_warehouse 156 90 426 316 "#86411F"
vyr_pointer_to $((160 + 80 + 28)) $((110 + 268 + 8))
vyr_click
realm_said 'game server: golem warehouse closed' 60 || fail "closing the warehouse did not reach the realm"
realm_said 'game -> 8511 ' 60 || fail "the warehouse's close opened no harvest box"

# --- The harvest box at (170, 120), 418 x 286.
sleep 1.5
vyr_shoot harvest_box 166 100 426 310 "#86411F"
echo "golem gallery test passed; pictures in $gallery"
