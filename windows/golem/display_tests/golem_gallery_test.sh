#!/usr/bin/env bash
# The golem sell shop windows' gallery on the X display of the caller (the
# test runs it under Xvfb): into the game on the local realm with its golem
# scene, the own golem's sell shop set-up opens after the scripted map change
# (6111, 6121). The first bag item goes on sale by a double click and OK sends
# the set-up, which the realm must hear; the set-up's close opens Brandt's
# golem shop (6142, 6145), whose first good goes into the cart by a double
# click and is bought with OK. Each window is saved as <gallery dir>/<window>.png
# and must show its content (texts in the windows' body colour).
#   golem_shop_setup.png   the own bag, the goods on sale with their prices
#   golem_sell_shop.png    Brandt's goods with prices, the cart, gold and loads
# Usage: golem_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
out=$4
gallery=$5
export VYR_REALM_OPTIONS="--trace 1 --golem-scene 1"
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_client_on_realm "$1" "$2" "$3" "$out"
mkdir -p "$gallery"
vyr_enter_game
log=$out/realm.log

said() {  # $1 pattern, $2 tenths of a second
    for _ in $(seq "$2"); do
        grep -q -- "$1" "$log" && return 0
        sleep 0.1
    done
    return 1
}

# --- The set-up window at its layout's place (120, 90), 500 x 341.
said 'game -> 6121 ' 900 || fail "the realm's golem scene opened no set-up"
sleep 1.5
# The first bag item (grid at 20, 46) goes on sale by a double click.
vyr_pointer_to $((120 + 20 + 18)) $((90 + 46 + 18))
xdotool click --repeat 2 --delay 80 1
sleep 0.8
vyr_shoot golem_shop_setup 116 68 508 367 "#86411F"
# OK: 40 in, 26 above the bottom.
vyr_pointer_to $((120 + 40 + 28)) $((90 + 341 - 26 + 8))
vyr_click
said 'game server: golem shop set up with' 60 || fail "the set-up did not reach the realm"
said 'game -> 6142 ' 60 || fail "the set-up's close opened no golem shop"

# --- Brandt's golem shop at (140, 100), 500 x 345.
sleep 1.5
vyr_pointer_to $((140 + 236 + 18)) $((100 + 28 + 18))
xdotool click --repeat 2 --delay 80 1
sleep 0.8
vyr_shoot golem_sell_shop 136 78 508 371 "#86411F"
vyr_pointer_to $((140 + 40 + 28)) $((100 + 345 - 26 + 8))
vyr_click
said 'game server: golem shop purchase' 60 || fail "the purchase did not reach the realm"
echo "golem gallery test passed; pictures in $gallery"
