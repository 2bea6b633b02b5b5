#!/usr/bin/env bash
# The mission windows' and the speech balloon's gallery
# on the X display of the caller (the test runs it under Xvfb): into the game
# on the local realm, then each window is opened through its real opener and
# photographed into <gallery dir>/<window>.png. A window whose area shows
# nothing beyond its frame fails the test.
#   balloon.png       a line typed into the chat line: the balloon over the
#                     own character
#   text-input.png    the gatekeeper's "Write my name in the records": the
#                     text input window with a name typed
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

# --- A line typed into the chat line: the realm says it back, and its
# balloon stands over the own character in the middle.
xdotool windowfocus --sync "$CLIENT_WINDOW"
start=$(wc -l < "$log")
xdotool type --delay 80 "Hello meadow"
xdotool key --delay 80 Return
vyr_said_after "$start" 'game -> 1001 ' 60 || fail "the realm did not say the line back"
vyr_shoot balloon 412 290 200 60 "#FFFFFF"

# The realm's daily stamp card opens unasked after its map events and takes
# the keys and the activation; the talks wait until it stands (at the top
# left, its first stamp red).
realm_sent 8053 || fail "the realm sent no daily stamp card"
vyr_wait_colour 95 45 50 50 "#C03028" 0.5 "$out/stamp-card.png" || fail "the daily stamp card did not show"

# --- "Write my name in the records" (the first entry): the realm asks for a
# line of text; the input window stands in the middle (300 x 137 with its
# caption): its parchment, its caption strip, its black edit (140 x 20 at
# (368, 346)) with OK and BACK beside it. The name is typed once the window
# stands, shows in the edit (white) and goes back to the realm with Enter;
# then the keeper's closing page is turned.
vyr_talk_and_choose 0 name
vyr_said_after "$start" 'game -> 1524 ' 600 || fail "the realm asked for no text"
vyr_wait_colour 368 346 140 20 "#0D0D0B" 0.5 "$out/text-input-opened.png" || fail "the text input window did not open"
xdotool type --delay 80 "Wren"
# A loaded client draws the typed letters a few frames after the keys.
vyr_until_share "$out/text-input-typed.png" 370 348 135 16 '#FFFFFF' 6% 0.02 ||
    fail "text-input: the typed name does not show in the edit (see $out/text-input-typed.png)"
vyr_shoot_window text-input 362 307 300 137 "#DBD6BD" "#273633" "#0D0D0B"
start=$(wc -l < "$log")
xdotool key --delay 80 Return
vyr_said_after "$start" 'game <- 1525 .* 57 72 65 6e' 600 || fail "the typed name did not reach the realm"
vyr_npc_talk_to_end "$out/talk-name-end.png" || fail "the keeper's closing page did not go (see $out/talk-name-end.png)"

# --- "Ask for a mission" (the fifth entry): after the keeper's page the list
# opens in the middle; a click selects the first row.
vyr_talk_and_choose 4 mission
vyr_said_after "$start" 'game -> 6660 ' 600 || fail "the realm offered no mission"
vyr_npc_talk_to_end "$out/talk-mission-end.png" || fail "the keeper's page before the list did not go"
vyr_wait_colour 362 250 300 260 "#FFFFFF" 0.002 "$out/mission-list-opened.png" || fail "the mission list did not open"
vyr_pointer_to 450 297
vyr_click
vyr_shoot mission-list 362 250 300 260 "#FFFFFF"
# The detail button previews it in the mission window, OK takes it.
vyr_pointer_to 402 487
vyr_click
vyr_wait_colour 356 116 308 308 "#FF6600" 0.002 "$out/mission-preview.png" || fail "the detail button showed no mission"
start=$(wc -l < "$log")
vyr_pointer_to 558 487
vyr_click
vyr_said_after "$start" 'game <- 6661 ' 600 || fail "the list sent no choice"
vyr_said_after "$start" 'game -> 6663 ' 600 || fail "the realm did not start the mission"
vyr_shoot mission 356 116 308 308 "#FF6600"

echo "mission gallery test passed; pictures in $gallery"
