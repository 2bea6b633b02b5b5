#!/usr/bin/env bash
# The mission windows' and the speech balloon's gallery
# on the X display of the caller (the test runs it under Xvfb): into the game
# on the local realm, then each window is opened through its real opener and
# photographed into <gallery dir>/<window>.png. A window whose area shows
# nothing beyond its frame fails the test.
#   balloon.png       a line typed into the chat line: the balloon over the
#                     own character
#   mission-list.png  the gatekeeper's "Ask for a mission": the two missions,
#                     the first selected
#   mission.png       the list's detail button previews the mission, OK takes
#                     it: its first step
# Usage: mission_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
# The realm's party invitation is answered "back" first, as a player would.
vyr_refuse_quest_invitation 2 1 200

# Talks to the gatekeeper (object 10000001, clicked where the client says it
# stands on the screen) and takes the choice's entry of that row (0 first:
# the first Down selects the first row).
talk_and_choose() {
    local rows=$1 start
    start=$(wc -l < "$log")
    for _ in $(seq 6); do
        vyr_click_chara 10000001 || fail "the gatekeeper is not on the screen"
        vyr_said_after "$start" 'game -> 1015 ' 60 && break
    done
    vyr_said_after "$start" 'game -> 1015 ' 10 || fail "the click on the NPC started no talk"
    # Its NEXT button turns each page until the talk window is gone and the
    # question has come.
    for _ in $(seq 10); do
        sleep 0.6
        import -window "$CLIENT_WINDOW" "$out/talk-$rows.png"
        if tail -n "+$start" "$log" | grep -q 'game -> 1526 ' &&
            awk -v s="$(vyr_npc_talk_page_share "$out/talk-$rows.png")" 'BEGIN { exit !(s < 0.2) }'; then
            break
        fi
        vyr_npc_talk_turn "$out/talk-$rows.png"
    done
    vyr_npc_question_shown "$out/choice-$rows.png" || fail "the keeper's question did not come (see $out/choice-$rows.png)"
    # The entry is clicked, then OK (the question may not hold the keyboard);
    # a click on its caption first makes it the active window. The keeper's
    # seven entries stand 16 px apart from 331, centred on the client.
    start=$(wc -l < "$log")
    vyr_pointer_to 430 302
    vyr_click
    sleep 0.5
    vyr_pointer_to 430 $((331 + 16 * rows))
    vyr_click
    sleep 0.5
    vyr_pointer_to 551 449
    vyr_click
    vyr_said_after "$start" 'game <- 1527 ' 60 || fail "the choice sent no answer"
}

# --- A line typed into the chat line: the realm says it back, and its
# balloon stands over the own character in the middle.
xdotool windowfocus --sync "$CLIENT_WINDOW"
start=$(wc -l < "$log")
xdotool type --delay 80 "Hello meadow"
xdotool key --delay 80 Return
vyr_said_after "$start" 'game -> 1001 ' 60 || fail "the realm did not say the line back"
vyr_shoot balloon 412 290 200 60 "#FFFFFF"

# --- "Ask for a mission" (the fifth of the six entries): the list is
# centred; a click selects the first. The realm's daily stamp card opens
# unasked after its map events and takes the keys and the activation; the
# talk waits until it stands.
realm_sent 8053 || fail "the realm sent no daily stamp card"
sleep 1
talk_and_choose 4
vyr_said_after "$start" 'game -> 6660 ' 60 || fail "the realm offered no mission"
sleep 1
xdotool key --delay 300 Return
sleep 1
vyr_pointer_to 450 297
vyr_click
vyr_shoot mission-list 362 250 300 260 "#FFFFFF"
# The detail button previews it in the mission window, OK takes it.
vyr_pointer_to 402 487
vyr_click
sleep 1
start=$(wc -l < "$log")
vyr_pointer_to 558 487
vyr_click
vyr_said_after "$start" 'game <- 6661 ' 60 || fail "the list sent no choice"
vyr_said_after "$start" 'game -> 6663 ' 60 || fail "the realm did not start the mission"
vyr_shoot mission 356 116 308 308 "#FF6600"

echo "mission gallery test passed; pictures in $gallery"
