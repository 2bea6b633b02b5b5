#!/usr/bin/env bash
# The timed item's question and the repair windows on the X display of the
# caller (the test runs it under Xvfb): into the game on the local realm, a
# double click on the hour candle, which the realm gave a day of life, asks
# whether to use it now; a click on the mender (right of
# the player: the client's log says where she stands on the screen) starts
# her talk. Her first entry hands over her worn pieces and lists the bag for
# a repair; her fourth lists the pets for mending, and the fox chosen
# brings the terms of its mending. Each window is saved as
# <gallery dir>/<window>.png and must show itself: its body, its caption and
# its content.
#   item_use.png        the hour candle's time left and the question (--timed-item)
#   repair.png          the bag's worn pieces with their durability
#   pet_repair.png      the three pets, the fox ready for mending
#   pet_repair_set.png  the terms of the fox's mending
# Usage: repair_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --timed-item 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
vyr_second_map_entry
# The party invitation the realm's social session sends is refused first.
vyr_refuse_invitation 3 1
vyr_screenshot "$CLIENT_WINDOW" "$out/field.png"

# The hour candle (the bag's ninth piece, the grid's first row from
# (630, 180), icons 36 apart) has a day and an hour of life left: a double
# click asks first whether to use it now.
realm_said "game -> 2023 " 100 || fail "the realm gave the candle no life"
vyr_pointer_to $((630 + 36 * 8 + 18)) 198
xdotool click --repeat 2 --delay 80 1
# The question (captionless, centred: about 270 x 96): its parchment, the
# time line in brown and its OK and BACK buttons' blue. BACK (right of the
# middle) answers it.
vyr_shoot item_use 374 333 276 102 "#3C4C78"
vyr_body_shown item_use 380 340 264 50 "#DBD6BD"
vyr_pointer_to 566 411
vyr_click
sleep 0.5

# The chat window stands over the lower left of the field, where the mender
# may stand: a player drags it by its caption to the upper middle first.
vyr_pointer_to 200 495
xdotool mousedown 1
sleep 0.3
for _ in $(seq 8); do
    xdotool mousemove_relative -- 20 -40
    sleep 0.1
done
xdotool mouseup 1
sleep 1
vyr_screenshot "$CLIENT_WINDOW" "$out/field-chat-moved.png"

# Clicks the mender (object 10000061) until her talk starts, turns her pages
# and answers her question (five entries from y 347, OK at y 433) with the
# entry given.
talk_to_mender() {
    local entry=$1 start
    start=$(wc -l < "$log")
    for _ in $(seq 6); do
        vyr_click_chara 10000061 || fail "the mender is not on the screen (see $out/field-chat-moved.png)"
        vyr_wait_quiet=1 vyr_said_after "$start" "game server: mender talk" 30 && break
    done
    vyr_said_after "$start" "game server: mender talk" 10 ||
        fail "the click on the mender started no talk (see $out/field-chat-moved.png)"
    vyr_npc_answer "mender-$entry" 347 "$entry" 433
    vyr_said_after "$start" "game server: mender asked $((entry + 1))" 60 ||
        fail "the mender's question sent no answer (see $out/choice-mender-$entry.png)"
}

# The windows' parchment and their caption's light text and frame; each
# shot names a colour of its content.
body="#D8D0B8"
caption="#AEAAE0"

# The repair (220 x 340, centred; its caption 16 pixels above): the worn
# pieces with their durability. Its Close ends the repair at the realm.
talk_to_mender 0
realm_sent 5055 || fail "the mender opened no repair"
vyr_shoot_window repair 400 196 226 362 "$body" "$caption" "#A8B0C0"
start=$(wc -l < "$log")
vyr_pointer_to 549 537
vyr_click
vyr_said_after "$start" "game server: repair ended" 30 || fail "the repair's Close did not reach the realm"

# The pet repair (345 x 326, centred at (339, 221)): rows 46 apart from
# 28 inside; OK at (110, 310) inside. The fox is the pet ready for mending:
# its row chosen, OK asks the realm for the terms.
talk_to_mender 3
realm_sent 4810 || fail "the mender listed no pets"
vyr_shoot_window pet_repair 337 203 349 346 "$body" "$caption" "#E07020"  # the fox's icon
for row in 0 1 2; do
    start=$(wc -l < "$log")
    vyr_pointer_to 511 $((221 + 28 + 46 * row + 18))
    vyr_click
    sleep 0.4
    vyr_pointer_to 449 531
    vyr_click
    vyr_said_after "$start" "game server: pet repair choice 1273" 20 && break
done
vyr_said_after "$start" "game server: pet repair choice 1273" 10 ||
    fail "no row of the pet repair chose the fox (see $gallery/pet_repair.png)"

# The terms (centred, sized to their text: about 226 x 104 at (400, 325)):
# the fee, the durability restored and the question, in brown; its OK
# leaves the fox with the mender.
realm_sent 4815 || fail "the realm sent no terms"
vyr_shoot_window pet_repair_set 398 322 230 108 "$body" "$caption" "#86411F"
start=$(wc -l < "$log")
vyr_pointer_to 463 413
vyr_click
vyr_said_after "$start" "game server: pet repair answer 1273 1" 30 ||
    fail "the terms' OK did not reach the realm (see $gallery/pet_repair_set.png)"
echo "repair gallery test passed; pictures in $gallery"
