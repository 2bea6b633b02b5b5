#!/usr/bin/env bash
# The Iris card windows' gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm, whose card holder
# scene opens Rowan's album after the scripted map change. A right click on
# a held card opens its details; the list view shows the page as rows; the
# caption's close icon closes the holder, the realm hears it and files three
# cards, whose results open the result window.
#   card_holder.png         the album's first page: held cards and the numbers of the others
#   card_info.png           the Morning star's details (the card's data)
#   card_holder_list.png    the same page as a list
#   card_holder_result.png  the cards filed into the holder
# Usage: card_holder_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --card-holder 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
realm_sent 7651 || fail "the realm opened no card holder"
# The party invitation the realm's social session sends is refused first (its BACK).
vyr_refuse_quest_invitation

# The holder, 530 x 436, centred on the 1024 x 768 client.
left=247
top=166
vyr_shoot card_holder $((left - 4)) $((top - 20)) 538 460 "#FFFFFF"
# A right click on the Morning star (slot 1, its cell at 108, 83) opens the
# details, 460 x 344, centred; the card's data shows its element in teal.
vyr_pointer_to $((left + 142)) $((top + 130))
xdotool mousedown 3
sleep 0.3
xdotool mouseup 3
vyr_shoot card_info 278 192 468 368 "#009999"
# A right click on the details closes them.
vyr_pointer_to 300 400
xdotool mousedown 3
sleep 0.3
xdotool mouseup 3
sleep 1
# The list view (its button at 428, 26): the column headers in purple.
vyr_pointer_to $((left + 463)) $((top + 36))
vyr_click
vyr_shoot card_holder_list $((left - 4)) $((top - 20)) 538 460 "#9900CC"
# The caption's close icon; the realm files the cards and reports them.
vyr_pointer_to $((left + 510)) $((top - 2))
vyr_click
realm_said 'game server: card holder closed' 100 || fail "closing the holder did not reach the realm"
realm_sent 7660 || fail "the realm reported no filed cards"
# The result window: three known cards, 326 x 88, centred; its OK button.
vyr_shoot card_holder_result 345 336 334 96 "#3C2C54"
echo "card holder gallery test passed; pictures in $gallery"
