#!/usr/bin/env bash
# The event windows' gallery on the X display of the caller (the test runs it
# under Xvfb): into the game on the local realm, whose event desk runs the
# bingo event, sends the theater schedule and opens the status transfer list
# after the scripted map change.
#   hart_trans_list.png       the candidates from the lobby, friends marked
#   hart_trans_candidate.png  a row's double click: the values that candidate would give
#   hart_trans_icon.png       the transfer's HUD icon once the realm started it
#   hart_trans_status.png     the icon's menu, "show": the own transfer with its time left
#   theater_list.png          the schedule sorted by key, green for carried items
#   bingo.png                 the bingo card (the pulsing HUD icon's double click)
# Usage: event_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --bingo 1 --theater 1 --hart-trans 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
realm_sent 8880 || fail "the realm did not start the status transfer list"
realm_said 'lobby -> 551 ' 100 || realm_said '551' 100 || fail "the lobby sent no candidates"
realm_sent 6812 || fail "the realm sent no theater schedule"
realm_sent 9230 || fail "the realm sent no bingo card"
# The party invitation the realm's social session sends is refused first (its BACK).
vyr_refuse_quest_invitation

# The candidate list, 554 x 330, centred on the 1024 x 768 client; its job
# tabs in slate blue.
left=235
top=219
vyr_shoot hart_trans_list $((left - 4)) $((top - 20)) 562 354 "#3A4A6A"
# A double click on the first row opens that candidate's values (360 x 250,
# centred), their gains in blue; its OK asks the realm for the transfer.
vyr_pointer_to 400 321
xdotool click --repeat 2 --delay 80 1
vyr_shoot hart_trans_candidate 328 240 370 282 "#0099FF"
vyr_pointer_to 474 500
vyr_click
realm_said 'game <- 8882 ' 100 || fail "the candidate's OK did not reach the realm"
realm_sent 8883 || fail "the realm did not start the transfer"
# The start closes the list (8881) and uncovers the theater schedule (460 x
# 200, centred) under it; the transfer's icon stands at (332, 75).
realm_said 'game <- 8881 ' 100 || fail "the list's closing did not reach the realm"
sleep 1
vyr_shoot theater_list 278 264 468 224 "#00AA00"
vyr_shoot hart_trans_icon 324 67 48 48 "#3A5AA0"
# The icon's right-button menu; its first entry shows the own transfer.
vyr_pointer_to 348 91
xdotool mousedown 3
sleep 0.2
xdotool mouseup 3
sleep 1
vyr_pointer_to 405 98
vyr_click
vyr_shoot hart_trans_status 328 240 370 282 "#0099FF"
vyr_pointer_to 676 259
vyr_click
sleep 1
# The bingo icon (32 x 32 at (430, 75)): a double click opens the card (420 x 340, centred).
vyr_pointer_to 446 91
xdotool click --repeat 2 --delay 80 1
sleep 2
vyr_shoot bingo 298 194 428 364 "#D03020"
echo "event gallery test passed; pictures in $gallery"
