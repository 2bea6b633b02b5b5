#!/usr/bin/env bash
# The minigame lobby's gallery on the X display of the caller (the test runs
# it under Xvfb): into the game on the local realm, whose card lobby scene
# lists Brandt's card table and Marla's locked room and opens the room list
# after the scripted map change.
#   minigame_rooms.png     the room list: both rooms, the lock, the join buttons
#   minigame_room_set.png  the room set-up window (the list's create button)
#   minigame_password.png  the password prompt of the locked room (after its rules)
#   minigame_rules.png     the rule window of Brandt's table
#   minigame_currency.png  the minigame currency, shown with the series
#   minigame_table.png     the card table Brandt deals once the room is joined
#   minigame_table_dealt.png  after OK: the player's hand, Brandt's face-down hand
#   minigame_countdown.png the countdown of the player's move
#   minigame_table_play.png   a card played and Brandt's answer on the table
#   minigame_close_check.png  the table's close button asks before leaving
#   minigame_room_start.png   a room of the player's own: its window offers the start
# Usage: minigame_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --card-lobby 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
realm_sent 1542 || fail "the realm opened no room list"
realm_said 'lobby -> 391 ' 100 || realm_said '391' 100 || fail "the realm listed no rooms"
# The party invitation the realm's social session sends is refused first (its BACK).
vyr_refuse_quest_invitation

# The room list, 560 x 440, centred on the 1024 x 768 client; the column
# headers are drawn in slate blue.
left=232
top=164
vyr_shoot minigame_rooms $((left - 4)) $((top - 20)) 568 464 "#3C4C78"
# The create button (508, 412): the set-up window, 330 x 372, its rule
# pictures in steel blue; its CANCEL (174, 340) closes it.
vyr_pointer_to $((left + 528)) $((top + 421))
vyr_click
vyr_shoot minigame_room_set 343 178 338 396 "#2A6A9A"
vyr_pointer_to $((347 + 202)) $((198 + 348))
vyr_click
sleep 1
# Marla's locked room (row 2): its rules, then the password prompt (284 x 50,
# its light edit field).
vyr_pointer_to $((left + 528)) $((top + 103))
vyr_click
sleep 1
vyr_pointer_to $((362 + 150)) $((274 + 200))
vyr_click
vyr_shoot minigame_password 366 319 292 74 "#E8E2D0"
# Its BACK button (the prompt is centred on its layout box) cancels it.
vyr_pointer_to 612 356
vyr_click
sleep 1
# Brandt's table (row 1): the rule window (300 x 220) with the runs rule ticked.
vyr_pointer_to $((left + 528)) $((top + 81))
vyr_click
vyr_shoot minigame_rules 358 254 308 244 "#2A6A9A"
vyr_pointer_to $((362 + 150)) $((274 + 200))
vyr_click
realm_said 'lobby <- 385 ' 100 || realm_said '385' 100 || fail "the join did not reach the realm"
sleep 2
# Brandt deals: the table opens with the room's rules over it; their OK
# uncovers the currency window (160 x 52, centred).
vyr_pointer_to $((362 + 150)) $((274 + 200))
vyr_click
vyr_shoot minigame_currency 428 338 168 80 "#FFFFFF"
vyr_shoot minigame_table 188 144 648 488 "#3C6C48"
# The table's OK (ready): Brandt deals, the felt shows both hands and the
# realm times the player's lead.
vyr_pointer_to 482 482
vyr_click
realm_said 'lobby <- 412 ' 100 || fail "ready did not reach the realm"
vyr_shoot minigame_table_dealt 188 144 648 488 "#F4F0E6"
# The countdown stands above the table (centred on it, 4 pixels clear of
# its top), not over the cards played in its middle.
vyr_shoot minigame_countdown 428 112 168 32 "#86411F"
# The hand's first card, then OK: the play reaches the realm and Brandt answers.
vyr_pointer_to 360 545
vyr_click
vyr_pointer_to 482 482
vyr_click
realm_said 'lobby <- 430 ' 100 || fail "the play did not reach the realm"
sleep 3
vyr_shoot minigame_table_play 188 144 648 488 "#F4F0E6"
# The table's close button asks first; its OK leaves the room.
vyr_pointer_to 816 161
vyr_click
vyr_shoot minigame_close_check 398 322 228 108 "#86411F"
vyr_pointer_to 468 405
vyr_click
realm_said 'lobby <- 387 ' 100 || fail "leaving did not reach the realm"
sleep 2
# A room of the player's own from the list's create button: Brandt sits down
# and the owner's room window shows its start button (slate, right of the
# caption), which deals the series and goes.
vyr_pointer_to $((left + 528)) $((top + 421))
vyr_click
sleep 1
vyr_pointer_to 560 262
vyr_click
xdotool type --delay 60 Evening
vyr_pointer_to 474 545
vyr_click
realm_said 'lobby <- 380 ' 100 || fail "the new room did not reach the realm"
vyr_shoot minigame_room_start 556 100 428 244 "#3E444F"
start_share=$(vyr_share "$out/minigame_room_start-screen.png" 872 124 42 14 "#3E444F")
awk -v s="$start_share" 'BEGIN { exit !(s > 0.3) }' || fail "the owner's room window shows no start button"
vyr_pointer_to 893 130
vyr_click
realm_said 'lobby <- 410 ' 100 || fail "the start did not reach the realm"
echo "minigame gallery test passed; pictures in $gallery"
