#!/usr/bin/env bash
# The another-world book's gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm, whose character has
# the Ember tale equipped; "/ui_anotherbook" asks the realm for the page and
# the book opens with its three entries. Before that the realm's keeper
# tells of the book in adventure mode (--adventure 1).
#   adventure.png          the adventure window (900 x 276 at the bottom)
#   another_book.png       the book window (540 x 604, centred)
#   another_distribute.png the experience distribution (the book's experience
#                          button; 440 x 420, centred)
#   another_book_mini.png  the book's mini form (caption icon 9)
# Usage: another_book_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --adventure 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
vyr_second_map_entry

# The realm's party invitation (6602) comes after the map change, just
# before the keeper's tale in adventure mode (the event's window request
# 1542). The tale's window hides the desktop and the invitation's box with
# it, so the box is refused once the tale is over (its Cancel at 547, 406),
# unless it has declined itself by then. A click on the tale shows a page
# whole, the next click turns it.
realm_sent 6602 || fail "the realm sent no party invitation"
vyr_said_after 1 'game -> 1542 ' 300 || fail "the realm started no adventure"
# The tale is shown when its parchment stands opaque (an inactive tale is
# drawn translucent over the field).
adventure_shown() {
    vyr_screenshot "$CLIENT_WINDOW" "$out/adventure-turning.png"
    awk -v s="$(vyr_colour_share "$out/adventure-turning.png" 75 560 60 150 '#DBD6BD' 4%)" 'BEGIN { exit !(s > 0.5) }'
}
vyr_until_share "$out/adventure-turning.png" 75 560 60 150 '#DBD6BD' 4% 0.5 ||
    fail "the keeper's tale is not on the screen (see $out/adventure-turning.png)"
vyr_pointer_to 512 600
vyr_click
vyr_shoot adventure $(((1024 - 900) / 2)) $((768 - 286)) 900 276 "#86411F"
# The pages are clicked only while the window stands, each click given two
# seconds: a click after the tale's end walks the player, and on a loaded
# machine six clicks in a row walked the player through the gate to the next
# map before the command was typed.
for _ in $(seq 12); do
    adventure_shown || break
    vyr_click
    sleep 2
done
adventure_shown && fail "the keeper's tale did not end (see $out/adventure-turning.png)"
sleep 1.5
vyr_screenshot "$CLIENT_WINDOW" "$out/invitation.png"
if awk -v s="$(vyr_colour_share "$out/invitation.png" 527 401 40 10 '#3C4C78')" 'BEGIN { exit !(s > 0.5) }'; then
    vyr_pointer_to 547 406
    vyr_click
fi
sleep 1.5

start=$(wc -l < "$log")
vyr_pointer_to 300 750
vyr_click
xdotool type --delay 80 "/ui_anotherbook"
xdotool key --delay 80 Return
vyr_said_after "$start" 'game <- 9124 ' 60 || fail "the book asked for no page"
vyr_said_after "$start" 'game -> 9125 ' 60 || fail "the realm sent no page"
sleep 1.5
left=$(((1024 - 540) / 2))
top=$(((768 - 604) / 2))
vyr_shoot another_book $((left - 4)) $((top - 4)) 548 612 "#FFFFFF"

# The experience button (its part at 414, 134 of the book) opens the
# distribution over the equipped Ember tale's two skills.
vyr_pointer_to $((left + 442)) $((top + 143))
vyr_click
sleep 1.5
vyr_shoot another_distribute $(((1024 - 440) / 2)) $(((768 - 420) / 2)) 440 420 "#FFFFFF"

# Caption icon 9 switches to the mini form at the book's place.
vyr_pointer_to $((left + 502)) $((top + 6))
vyr_click
sleep 1.5
vyr_shoot another_book_mini $((left - 4)) $((top - 4)) 228 80 "#FFFFFF"
echo "another-world book gallery test passed; pictures in $gallery"
