#!/usr/bin/env bash
# The appearance windows' gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm, a click on the
# stylist beside the gatekeeper starts her talk, which opens the look shop
# (the item list of kind 4). The shop is saved on its hair tab and on its
# equipment tab with the first row tried on; each picture must show the
# window's brown value texts. Closing the shop must reach the realm. The
# realm runs with --look-shop 1, which sends the stylist's list unasked, and
# --iris-lottery 1, which opens the card lottery once the shop closed: its
# creature pack is chosen and drawn on, the result window deals and turns
# the realm's five cards, its OK closes it and the lottery comes back;
# closing the lottery must reach the realm. With --look-change 1 the
# stylist's kept looks open the look change window next: its hair tab, the
# second kept hair chosen; its extend button opens the place extensions,
# where hair (Down, Enter) hands over to the hair places (the stylist keeps a
# time-limited hair), whose cancel closes them; then OK and the confirmation
# send the change, whose answer closes the window.
#   free_shop.png           the hair tab, the preview of the own character
#   free_shop_equip.png     the equipment tab with the upper armour tried on
#   iris_gacha.png          the lottery: tickets, packs, the creature cards
#   iris_gacha_result.png   the five drawn cards face up
#   look_change.png         the hair tab with a kept hair chosen
#   look_change_extend.png  the three kinds with the places left
#   look_change_hair_extend.png  the hair places, the time-limited one chosen
# Usage: appearance_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --look-shop 1 --iris-lottery 1 --look-change 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
# The realm's field events change the map a few seconds after the entry;
# the stylist stands again beside the gatekeeper after the second entry.
vyr_second_map_entry
# The party invitation the realm's social session sends is refused first.
vyr_refuse_quest_invitation


# The realm opens the look shop a few seconds after the map change (the
# stylist's talk sends the same list when she is clicked).
vyr_screenshot "$CLIENT_WINDOW" "$out/field.png"
vyr_said_after 1 'game -> 1529 ' 300 || fail "the realm did not open the look shop"
sleep 2
# The shop is centred: 812 x 430 under its caption in the 1024 x 768 screen.
left=$(((1024 - 812) / 2))
top=$(((768 - 430) / 2))
vyr_shoot free_shop $((left - 4)) $((top - 24)) 820 458 "#86411F"
# The equipment tab (the second of four 50-wide tabs), its first row.
vyr_pointer_to $((left + 10 + 75)) $((top + 28 + 8))
vyr_click
sleep 0.8
vyr_pointer_to $((left + 60)) $((top + 96 + 22))
vyr_click
sleep 1
vyr_shoot free_shop_equip $((left - 4)) $((top - 24)) 820 458 "#86411F"
# The caption's close icon closes it; the realm hears the empty purchase.
start=$(wc -l < "$log")
vyr_pointer_to $((left + 800)) $((top - 2))
vyr_click
vyr_said_after "$start" 'game <- 1573 ' 60 || fail "closing the look shop did not reach the realm"

# The card lottery opens a few seconds later, centred: 628 x 516.
vyr_said_after "$start" 'game -> 7640 ' 200 || fail "the realm did not open the card lottery"
sleep 1.5
left=$(((1024 - 628) / 2))
top=$(((768 - 516) / 2))
# The second pack row (the creature pack) shows eight creature cards.
vyr_pointer_to $((left + 260)) $((top + 30 + 21))
vyr_click
sleep 1
vyr_shoot iris_gacha $((left - 4)) $((top - 24)) 636 544 "#5A280F"
# OK asks; Enter confirms; the realm reads the draw and deals five cards.
start=$(wc -l < "$log")
vyr_pointer_to $((left + 250 + 28)) $((top + 490 + 8))
vyr_click
sleep 1
# The confirmation is centred on the screen; its OK is the left button.
vyr_pointer_to 476 398
vyr_click
vyr_said_after "$start" 'game <- 7641 ' 60 || fail "the draw did not reach the realm"
vyr_said_after "$start" 'game -> 7642 ' 60 || fail "the realm did not deal the cards"
# The fifth card shows its face 1600 + 4 x 800 + 667 ms after the deal.
sleep 7
rleft=$(((1024 - 500) / 2))
rtop=$(((768 - 270) / 2))
vyr_shoot iris_gacha_result $((rleft - 4)) $((rtop - 24)) 508 298 "#5A280F"
# OK closes the result; the lottery comes back; its cancel closes it.
vyr_pointer_to $((rleft + 222 + 28)) $((rtop + 244 + 8))
vyr_click
sleep 1
start=$(wc -l < "$log")
vyr_pointer_to $((left + 320 + 28)) $((top + 490 + 8))
vyr_click
vyr_said_after "$start" 'game <- 7643 ' 60 || fail "closing the card lottery did not reach the realm"

# The look change window (560 x 360, centred) with the stylist's kept looks.
vyr_said_after "$start" 'game -> 691 ' 100 || fail "the realm did not send the kept looks"
sleep 1.5
left=$(((1024 - 560) / 2))
top=$(((768 - 360) / 2))
vyr_pointer_to $((left + 282)) $((top + 19))
vyr_click
sleep 0.8
vyr_pointer_to $((left + 260)) $((top + 70))
vyr_click
sleep 1
vyr_shoot look_change $((left - 4)) $((top - 24)) 568 388 "#86411F"
# The extend button (right of help) opens the extensions, 280 x 120, centred.
vyr_pointer_to $((left + 286 + 28)) $((top + 335))
vyr_click
sleep 1
eleft=$(((1024 - 280) / 2))
etop=$(((768 - 120) / 2))
vyr_shoot look_change_extend $((eleft - 4)) $((etop - 24)) 288 148 "#86411F"
# Hair, then Enter: the hair places (330 x 185, centred); the second row is
# the time-limited hair.
xdotool key --delay 150 Down Return
sleep 1
hleft=$(((1024 - 330) / 2))
htop=$(((768 - 185) / 2))
vyr_pointer_to $((hleft + 60)) $((htop + 11 + 14 + 7))
vyr_click
sleep 0.5
vyr_shoot look_change_hair_extend $((hleft - 4)) $((htop - 24)) 338 213 "#FFFF99"
# Its cancel closes it.
vyr_pointer_to $((hleft + 92 + 76 + 28)) $((htop + 138 + 8))
vyr_click
sleep 1
start=$(wc -l < "$log")
vyr_pointer_to $((left + 458)) $((top + 335))
vyr_click
sleep 1
vyr_screenshot "$CLIENT_WINDOW" "$out/look_change_confirm.png"
# The confirmation (three lines) is centred; its OK is left of the middle.
for y in 412 405 419 398; do
    vyr_pointer_to 476 "$y"
    vyr_click
    vyr_said_after "$start" 'game <- 692 ' 30 && break
done
vyr_said_after "$start" 'game <- 692 ' 60 || fail "the look change did not reach the realm"
vyr_said_after "$start" 'game -> 693 ' 60 || fail "the realm did not answer the look change"
echo "appearance gallery test passed; pictures in $gallery"
