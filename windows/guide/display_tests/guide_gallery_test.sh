#!/usr/bin/env bash
# The NPC talk and quest windows' gallery on the X display of the caller
# (the test runs it under Xvfb): into the game on the local realm, then each
# window is opened through its real opener and photographed into
# <gallery dir>/<window>.png. A window whose area shows nothing beyond its
# frame fails the test.
#   quest.png       "/ui_quest" typed into the chat line: the running quest
#                   the realm gave at the entry, with its goal and rewards
#   talk.png        a click on the realm's talking NPC: its first page in
#                   the picture frame, with talk-portrait.png the keeper's
#                   portrait at the bottom of the screen
#   choice.png      after the pages: the NPC's question, with
#                   choice-portrait.png the keeper's portrait
#   quest-list.png  "Ask for work": the errands on offer, the first previewed
#   mob-search.png  talked to again, "Ask about the meadow's beasts": the
#                   monster search list of the meadow's beasts
#   monster-guide.png  the rabbit picked: the monster guide on it, its model
#                   turning in the 3D preview at the right
#   world-map-monsters.png  the guide's habitat button: the world map marks
#                   the places where the rabbit lives
# Usage: guide_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
# The realm's quest record follows the entry by some seconds; its party
# invitation is answered "back" first, as a player would.
vyr_refuse_quest_invitation 2 1 200


# --- The quest window: its kind plate (the subjugation's red) and the goal.
xdotool windowfocus --sync "$CLIENT_WINDOW"
xdotool type --delay 80 "/ui_quest"
xdotool key --delay 80 Return
vyr_shoot quest 0 90 340 470 "#6A2020"

# --- The talking NPC, the gatekeeper (object 10000001), clicked where the
# client says it stands on the screen.
# The realm's daily stamp card opens unasked after its map events, and a new
# window takes the keys; the talk waits until it stands.
keeper=10000001
realm_said 'game -> 8053 ' 300 || true
sleep 1
vyr_screenshot "$CLIENT_WINDOW" "$out/field.png"
vyr_start_talk "$keeper" "the gatekeeper"
# The talk window stands right of the middle in its picture frame (400 x 384
# with the name plate at its top): the frame's parchment, the plate and the
# text in the talk colour. The keeper's portrait (160 x 220, a figure in a
# green robe) stands at the bottom of the screen, centred at a quarter of
# its width.
vyr_shoot_window talk 614 192 400 384 "#F0E2C0" "#D9BC86" "#86411F"
portrait_shown() {  # $1 shot name
    convert "$out/$1-screen.png" -crop 160x220+176+548 +repage "$gallery/$1-portrait.png"
    awk -v s="$(vyr_share "$out/$1-screen.png" 176 548 160 220 "#2E6B3A")" 'BEGIN { exit !(s > 0.1) }' ||
        fail "$1: the keeper's portrait is not at the bottom of the screen (see $gallery/$1-portrait.png)"
}
portrait_shown talk
# Enter leaves each page (vyr_npc_talk_by_keys).
vyr_npc_talk_by_keys "$start" "$out/talk-pages.png" || fail "the talk did not end in the question (see $out/talk-pages.png)"
vyr_npc_question_shown "$out/choice-question.png" || fail "the question did not come (see $out/choice-question.png)"
vyr_shoot choice 312 250 400 220 "#FFFFFF"
# The question shows the keeper's portrait as the talk did.
portrait_shown choice
# "Ask for work" is the second entry (nothing is selected when the choice opens).
start=$(wc -l < "$log")
xdotool key --delay 200 Down Down Return
vyr_said_after "$start" 'game <- 1527 ' 60 || fail "the choice sent no answer"
vyr_said_after "$start" 'game -> 6500 ' 60 || fail "the realm offered no quest"
sleep 1
xdotool key --delay 300 Return
sleep 1
# The list is centred; its kind plate shows once a row is previewed.
xdotool key --delay 200 Down
vyr_shoot quest-list 352 124 320 520 "#6A2020"
start=$(wc -l < "$log")
xdotool key --delay 200 Return
vyr_said_after "$start" 'game <- 6501 ' 60 || fail "the list sent no choice"
vyr_said_after "$start" 'game -> 6506 ' 60 || fail "the realm did not give the quest"

# --- The keeper again: "Ask about the meadow's beasts" (the sixth entry)
# ends the talk with the monster search list, centred (236 x 206).
# The camera has followed the character since: the keeper's place is the
# client's latest.
sleep 1
vyr_start_talk "$keeper" "the gatekeeper"
# Enter leaves each page (the question comes with the pages).
vyr_npc_talk_by_keys "$start" "$out/talk2-pages.png" || fail "the second talk did not end (see $out/talk2-pages.png)"
vyr_npc_question_shown "$out/choice2-screen.png" || fail "the second question did not come (see $out/choice2-screen.png)"
xdotool key --delay 200 Down Down Down Down Down Down Return
vyr_said_after "$start" 'game <- 1527 ' 60 || fail "the second choice sent no answer"
vyr_said_after "$start" 'game -> 1686 ' 60 || fail "the realm offered no monster search list"
vyr_shoot mob-search 394 281 236 206 "#FFFFFF"
# A double click on the first row (the rabbit) picks it; the realm opens the
# guide on it, centred (720 x 568), its preview at (465, 64), 244 x 320.
start=$(wc -l < "$log")
vyr_pointer_to 430 316
xdotool click --repeat 2 --delay 80 1
vyr_said_after "$start" 'game <- 1687 ' 60 || fail "the search list sent no pick"
vyr_said_after "$start" 'game -> 8842 ' 60 || fail "the realm did not open the guide on the pick"
# The guide is known by its selected tab plate.
vyr_shoot monster-guide 152 100 720 568 "#6A5030"
# The preview is drawn opaque on its clear colour: a model adds colours to
# its left part (the camera buttons sit on its right). A loaded client loads
# the model seconds after the guide stands: it is waited for.
preview_model_shown() {
    vyr_screenshot "$CLIENT_WINDOW" "$out/monster-guide-screen.png"
    convert "$out/monster-guide-screen.png" -crop 720x568+152+100 +repage "$gallery/monster-guide.png"
    convert "$out/monster-guide-screen.png" -crop 160x300+617+164 +repage "$out/monster-guide-preview.png"
    colours=$(convert "$out/monster-guide-preview.png" -format '%k' info:)
    [ "$colours" -gt 1 ]
}
vyr_wait_pause=0.5 vyr_wait_until 30 "the guide's preview model" preview_model_shown ||
    fail "the guide's preview shows no model ($colours colours; see $gallery/monster-guide.png)"
# The guide's detail button (its top right, 640, 40 in the guide) opens the
# detail search, centred (320 x 330) over the guide: the box must change.
convert "$out/monster-guide-screen.png" -crop 320x330+352+219 +repage "$out/detail-search-before.png"
vyr_pointer_to 824 148
vyr_click
detail_search_shown() {
    local diff
    vyr_screenshot "$CLIENT_WINDOW" "$out/detail-search-screen.png"
    convert "$out/detail-search-screen.png" -crop 320x330+352+219 +repage "$gallery/detail-search.png"
    diff=$(compare -metric AE -fuzz 5% "$out/detail-search-before.png" "$gallery/detail-search.png" null: 2>&1 || true)
    [ "${diff%%.*}" -gt 5000 ] 2>/dev/null
}
changed=0
vyr_wait_pause=0.5 vyr_wait_until 20 "the detail search" detail_search_shown && changed=1
[ "$changed" = 1 ] || fail "the detail button opened no detail search (see $gallery/detail-search.png)"
# A click on the guide's left margin brings it in front of the detail search;
# its habitat button (244, 380 in the guide, 80 x 18) opens the world map
# (530 x 561 at its default place, 150, 64) with the rabbit's places marked:
# the meadow and the ford.
vyr_pointer_to $((152 + 8)) $((100 + 200))
vyr_click
sleep 1
vyr_pointer_to $((152 + 284)) $((100 + 389))
vyr_click
# The marks' colour is measured with the map's white names left out.
habitat_marked() {
    local share
    vyr_screenshot "$CLIENT_WINDOW" "$out/world-map-monsters-screen.png"
    share=$(convert "$out/world-map-monsters-screen.png" -crop 530x561+150+64 +repage -fuzz 6% -fill black -opaque white \
        -fill white -opaque "#FF6040" -fill black +opaque white -colorspace Gray -format '%[fx:mean]' info:)
    awk -v s="$share" 'BEGIN { exit !(s > 0.0001) }'
}
found=0
vyr_wait_pause=0.5 vyr_wait_until 20 "the habitat's marks on the world map" habitat_marked && found=1
convert "$out/world-map-monsters-screen.png" -crop 530x561+150+64 +repage "$gallery/world-map-monsters.png"
[ "$found" = 1 ] || fail "the habitat button marked no place on the world map (see $gallery/world-map-monsters.png)"
echo "guide gallery test passed; pictures in $gallery"
