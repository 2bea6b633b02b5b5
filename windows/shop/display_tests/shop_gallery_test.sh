#!/usr/bin/env bash
# The shop windows' gallery on the X display of the caller (the test runs it
# under Xvfb): into the game on the local realm, a click on the merchant
# beside the gatekeeper starts her talk; her choice opens the buy window
# ("Show me your goods") or the sell window ("I have things to sell"). Each
# window is saved as <gallery dir>/<window>.png and must show its rows (item
# names in the shop's text colour). On the buy window two potions are put
# into the cart with the row's up button and bought: the realm must hear the
# purchase; on the sell window the first item is sold by a double click.
#   shop_buy.png    the merchant's goods, the cart and the money lines
#   shop_sell.png   the bag's items with their sale prices
#   stall_set.png   the own stall's set-up: the bag's grid, the potions listed
#                   with their price entry (the menu bar's QUEST sub-menu opens it)
#   stall_sell.png  Marla's stall (a double click on her): her goods with their
#                   prices and try-on buttons, the purchase lines
# Usage: shop_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
# The realm's field events change the map a few seconds after the entry;
# the merchant stands again beside the gatekeeper after the second entry.
vyr_second_map_entry
# The party invitation the realm's social session sends is refused first.
vyr_refuse_quest_invitation

# Clicks the merchant (object 10000002, where the client says she stands on
# the screen) until her talk starts, walks through it and answers her choice
# with the entry given (0 buy, 1 sell), then waits for the record.
talk_to_merchant() {
    local entry=$1 record=$2 start
    vyr_start_talk 10000002 "the merchant"
    # Her page of talk, then her question (centred: its entries from y 363,
    # OK at y 417).
    vyr_npc_answer "$record" 363 "$entry" 417
    vyr_said_after "$start" 'game <- 1527 ' 60 || fail "the choice sent no answer"
    vyr_said_after "$start" "game -> $record " 60 || fail "the merchant sent no $record"
}

# --- The buy window at its layout's place (80, 110), 560 x 419 under its caption.
vyr_screenshot "$CLIENT_WINDOW" "$out/field.png"
talk_to_merchant 0 1537
vyr_shoot shop_buy 76 88 568 445 "#86411F"
# Two potions: the first row's up button (70 from the right edge, 22 down).
start=$(wc -l < "$log")
for _ in 1 2; do
    vyr_pointer_to $((80 + 560 - 70 + 7)) $((110 + 22 + 4))
    vyr_click
    sleep 0.4
done
vyr_screenshot "$CLIENT_WINDOW" "$out/cart.png"
convert "$out/cart.png" -crop 568x445+76+88 +repage "$gallery/shop_buy_cart.png"
# The buy button: 30 in, 26 above the bottom.
vyr_pointer_to $((80 + 30 + 28)) $((110 + 419 - 26 + 8))
vyr_click
vyr_said_after "$start" 'game server: shop purchase' 60 || fail "the purchase did not reach the realm"

# --- The sell window at the same place.
sleep 1
talk_to_merchant 1 1539
vyr_shoot shop_sell 76 88 568 445 "#86411F"
# The sell window closed (its back button).
vyr_pointer_to 581 510
vyr_click
sleep 1
# --- Marla's stall (object 2003 beside the character): a double click on
# her figure asks for it (6400) and her answer opens the stall sell window.
start=$(wc -l < "$log")
read -r mx my <<< "$(vyr_chara_place 2003)" || fail "Marla is not on the screen"
vyr_pointer_to "$mx" "$my"
sleep 0.3
vyr_screenshot "$CLIENT_WINDOW" "$out/marla.png"
xdotool click --repeat 2 --delay 80 1
vyr_said_after "$start" 'game <- 6400 ' 60 || fail "the double click on Marla asked for no stall (see $out/marla.png)"
vyr_said_after "$start" 'game -> 6420 ' 60 || fail "the realm did not open Marla's stall"
# Her stall at (90, 104), 560 x 416 under its caption: its parchment, the
# caption's title and the goods' names in the body's brown.
vyr_pointer_to 1000 20
vyr_shoot_window stall_sell 86 80 568 444 "#E8DEC6" "#F0F0F0" "#86411F"
# --- The stall set-up window: Marla's stall closed (its BACK button), the
# menu bar's QUEST button, its sub-menu's third entry, and that sub-menu's
# fourth entry (the stall) asks the realm, whose answer opens the window at
# its layout's place (90, 100), 560 x 420. The first grid icon goes into the
# stall by a double click; OK sends the stall.
vyr_pointer_to 247 501
vyr_click
sleep 1
start=$(wc -l < "$log")
# Each menu is waited for before its entry is clicked: the QUEST sub-menu's
# parchment at (245, 565), then the brown entries of its third entry's own
# sub-menu at (405, 530) (they show while the menu is still translucent);
# the set-up window's parchment before its grid is clicked.
vyr_pointer_to 317 690
vyr_click
vyr_wait_colour 245 565 160 95 "#D8D0B8" 0.5 "$out/quest-menu.png" ||
    fail "the QUEST button opened no sub-menu (see $out/quest-menu.png)"
vyr_pointer_to 300 643
vyr_click
vyr_wait_colour 405 530 120 120 "#86411F" 0.02 "$out/stall-menu.png" ||
    fail "the sub-menu's third entry opened no menu (see $out/stall-menu.png)"
vyr_pointer_to 465 636
vyr_click
vyr_said_after "$start" 'game -> 6411 ' 60 || fail "the stall entry of the menu opened no set-up (see $out/stall-menu.png)"
vyr_window_up stall_set "300x150+300+300"
vyr_pointer_to $((90 + 10 + 18)) $((100 + 28 + 18))
xdotool click --repeat 2 --delay 80 1
vyr_shoot stall_set 86 78 568 446 "#86411F"
vyr_pointer_to $((90 + 30 + 28)) $((100 + 420 - 26 + 8))
vyr_click
vyr_said_after "$start" 'game server: own stall opened with 1 entries' 60 || fail "the stall did not reach the realm"
echo "shop gallery test passed; pictures in $gallery"
