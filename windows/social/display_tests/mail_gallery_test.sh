#!/usr/bin/env bash
# The mail, gift and notice board windows' gallery on the X display of the
# caller (the test runs it under Xvfb): into the game on the local realm,
# then each window through its real opener, one screenshot per window kept in
# <gallery dir>/<window>.png. A window whose box never shows its text colour
# fails the test.
#   mail-list.png    the new-mail icon's double click: the list with the
#                    realm's waiting mail from Brandt
#   mail-read.png    the row's double click: the mail with its two options
#   mail-write.png   the read window's reply: the send window addressed to
#                    Brandt, a line typed into the body
#   mail-gifts.png   the list's gift tab: Ilse's gift
#   gift.png         the gift row's double click: the gift with its items
#                    (the receive button then brings them into the bag)
#   board.png        the keeper's "Read the notice board": the board's posts
#   board-write.png  the board's write button: a notice typed (OK pins it)
# Usage: mail_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
text_colour="#86411F"
unread_colour="#00AA00"  # the rows of unread mail and unopened gifts

# The realm's field player invites the player to his party (a modal box in
# the middle) and the daily stamp card opens at the top left: the invitation
# is answered with BACK and the card closed, as a player would.
# The box is clicked once it stands there.
realm_said 'game -> 8053 ' 300 || true
vyr_refuse_invitation 2 1
vyr_pointer_to 338 20
vyr_click
sleep 1

# The new-mail icon (32 x 22 at (230, 75); the item state window covers its
# right part): its double click opens the list (606 x 256 at (100, 154)).
vyr_pointer_to 235 86
xdotool click --repeat 2 --delay 80 1
vyr_shoot mail-list 100 137 606 273 "$unread_colour"

# The first row's double click opens the mail (432 x 250 at (180, 200)).
start=$(wc -l < "$log")
vyr_pointer_to 200 238
xdotool click --repeat 2 --delay 80 1
vyr_shoot mail-read 180 183 432 267 "$text_colour"

# Reply: the send window (476 x 244 at (140, 180)) takes the keys in its
# subject; a click into the body and a line typed there.
vyr_pointer_to 547 433
vyr_click
sleep 1
vyr_pointer_to 360 360
vyr_click
xdotool key End
xdotool type --delay 60 " I will bring the bread."
vyr_shoot mail-write 140 163 476 261 "$text_colour"
vyr_said_after "$start" "lobby server: mail read" 50 || fail "closing the read mail sent no read notice"
# The send window's close box, then the list's gift tab.
vyr_pointer_to 600 179
vyr_click
sleep 0.5
vyr_pointer_to 310 191
vyr_click
vyr_shoot mail-gifts 100 137 606 273 "$unread_colour"

# The gift's row opens the gift (432 x 200 at (180, 200)) with its items;
# receiving asks the game server, whose answer brings them into the bag.
vyr_pointer_to 200 238
xdotool click --repeat 2 --delay 80 1
vyr_shoot gift 180 183 432 217 "$text_colour"
start=$(wc -l < "$log")
vyr_pointer_to 463 383
vyr_click
vyr_said_after "$start" "game <- 1680 " 50 || fail "the receive button sent nothing"
vyr_said_after "$start" "game -> 1681 " 50 || fail "the realm did not answer the gift"
vyr_pointer_to 595 199
vyr_click
sleep 0.5
vyr_pointer_to 690 153
vyr_click
sleep 0.5
# The inventory (its close box at (997, 119)) would stand over the keeper.
vyr_pointer_to 997 119
vyr_click
sleep 1

# The keeper (the gatekeeper, object 10000001, clicked where the client says
# he stands on the screen): his talk, its pages left with Enter, then "Read
# the notice board" (the seventh entry).
start=$(wc -l < "$log")
for _ in $(seq 6); do
    vyr_click_chara 10000001 || fail "the keeper is not on the screen"
    vyr_wait_quiet=1 vyr_said_after "$start" 'game -> 1526 ' 60 && break
done
vyr_said_after "$start" 'game -> 1526 ' 10 || fail "the click on the keeper started no talk"
vyr_npc_talk_by_keys "$start" "$out/talk-pages.png" || fail "the talk did not end in the question (see $out/talk-pages.png)"
vyr_npc_question_shown "$out/choice-question.png" || fail "the question did not come (see $out/choice-question.png)"
xdotool key --delay 200 Down Down Down Down Down Down Down Return
vyr_said_after "$start" 'game <- 1527 ' 60 || fail "the choice sent no answer"
# A page the keeper says after the choice is left with Enter too, until the
# board's first page has come.
board_page_came() {
    vyr_said_after "$start" 'game -> 6921 ' 1 && return 0
    vyr_screenshot "$CLIENT_WINDOW" "$out/talk-after-choice.png"
    awk -v s="$(vyr_npc_talk_page_share "$out/talk-after-choice.png")" 'BEGIN { exit !(s > 0.5) }' &&
        xdotool key --delay 200 Return
    return 1
}
vyr_wait_quiet=1 vyr_wait_pause=0.5 vyr_wait_until 30 "the board's first page" board_page_came ||
    vyr_said_after "$start" 'game -> 6921 ' 100 || fail "the board's first page did not come"
# The board (layout 49: 632 x 450 at (150, 100)).
vyr_shoot board 150 103 632 457 "$text_colour"

# Its write button opens the posting window (450 x 143 at (5, 154)).
vyr_pointer_to 191 153
vyr_click
sleep 1.5
xdotool type --delay 60 "Bread for sale"
xdotool key Tab
xdotool type --delay 60 "Fresh loaves at the inn every morning."
vyr_shoot board-write 5 137 450 160 "$text_colour"
start=$(wc -l < "$log")
vyr_pointer_to 197 276
vyr_click
vyr_said_after "$start" 'game <- 6910 ' 50 || fail "the notice was not sent"
vyr_said_after "$start" 'game -> 6921 ' 50 || fail "the board was not shown again after the notice"
rm -f "$out"/*-screen.png
echo "mail gallery test passed; pictures in $gallery"
