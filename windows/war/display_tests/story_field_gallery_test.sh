#!/usr/bin/env bash
# The story field windows' gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm with
# --story-select 1: the player joins Brandt's party (the realm's invitation
# accepted); after the scripted map change the realm offers the story
# fields of kind 2; the player forms the mill's units with two partners,
# chooses the mill's bandits, the realm answers with the visitor list (the
# player and Brandt), whose OK enters: the realm moves the character onto
# the old mill's story field map and plays the field there.
#   story_field.png              the story field window: the category, its two
#                                fields (the second greyed), the old mill's
#                                conditions and cost, the units' slots
#   story_field_mill.png         the window on the old mill's category: the
#                                bandits' place, time, story, picture, faces,
#                                rewards and the three units' empty slots
#   story_field_units.png        the unit setting window opened by the unit
#                                button on the mill's three units, with the
#                                two partners the realm accepted
#   story_field_formed.png       the story field window back with the
#                                formation applied: the two partners shown
#   story_visitor.png            the visitor list: the player, and Brandt
#                                greyed (the field's conditions keep him out)
#   story_field_info.png         the information window on the story field
#                                map: the time, the field points, the rows
# Usage: story_field_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --story-select 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
vyr_second_map_entry

# The message boxes are centred; with two buttons OK sits left of the
# middle and Cancel right of it, 16 pixels above the box's lower edge.
box_ok() { # <box height>
    vyr_pointer_to 476 $((384 + $1 / 2 - 18))
    vyr_click
}

# The realm's party invitation comes after the map change; its box's OK
# (476, 406) joins Brandt's party.
realm_sent 6602 || fail "the realm sent no party invitation"
realm_sent 7352 || fail "the realm offered no story field"
sleep 1.5
vyr_pointer_to 476 406
vyr_click
realm_said "party invitation accepted" 50 || fail "the invitation was not accepted"
sleep 1

# The story field window: 620 x 460, centred; the conditions in brown.
left=$(((1024 - 620) / 2))
top=$(((768 - 460) / 2))
vyr_shoot story_field $((left - 4)) $((top - 24)) 628 488 "#86411F"

# The category button opens the menu of the kind's categories; the second
# entry (one line lower) is the old mill's.
vyr_pointer_to $((left + 182)) $((top + 38))
vyr_click
sleep 1
vyr_pointer_to $((left + 40)) $((top + 72))
vyr_click
sleep 1
vyr_shoot story_field_mill $((left - 4)) $((top - 24)) 628 488 "#FFFFFF"

# The unit button (part at 372, 390) opens the unit setting window (520 x
# 476, centred) on the mill's three units; the first two partners (parts at
# 314, 42, 36 apart) double-clicked go into the first unit.
vyr_pointer_to $((left + 396)) $((top + 398))
vyr_click
sleep 1.5
uleft=$(((1024 - 520) / 2))
utop=$(((768 - 476) / 2))
for column in 0 1; do
    start=$(wc -l < "$log")
    vyr_pointer_to $((uleft + 330 + 36 * column)) $((utop + 58))
    xdotool click --repeat 2 --delay 90 1
    vyr_said_after "$start" "game server: unit 1 member $((column + 1)) set to 17" 100 ||
        fail "the unit setting window sent no slot request"
    sleep 1
done
vyr_shoot story_field_units $((uleft - 4)) $((utop - 24)) 528 504 "#0099FF"

# Its OK (part at 232, 450) asks; the question's OK hands the formation back.
vyr_pointer_to $((uleft + 260)) $((utop + 458))
vyr_click
sleep 1
vyr_screenshot "$CLIENT_WINDOW" "$out/apply-box.png"
box_ok 64
sleep 1.5
vyr_shoot story_field_formed $((left - 4)) $((top - 24)) 628 488 "#FFFFFF"

# OK asks for the bandits at the mill; the realm answers with the visitors.
start=$(wc -l < "$log")
vyr_pointer_to $((left + 264)) $((top + 442))
vyr_click
vyr_said_after "$start" 'story field 7401 chosen' 60 || fail "the choice was not sent"
sleep 1.5
vleft=$(((1024 - 260) / 2))
vtop=$(((768 - 250) / 2))
vyr_shoot story_visitor $((vleft - 4)) $((vtop - 24)) 268 278 "#505050"

# Its OK asks first (Brandt is kept out); the question's OK enters: the
# realm moves the character onto the story field map.
start=$(wc -l < "$log")
vyr_pointer_to $((vleft + 94)) $((vtop + 222))
vyr_click
sleep 1
vyr_screenshot "$CLIENT_WINDOW" "$out/enter-box.png"
box_ok 64
vyr_said_after "$start" 'story field 7401 entered' 60 || fail "the entry was not sent"
vyr_said_after "$start" 'game -> 4605 ' 60 || fail "the realm did not move the character onto the story field map"
vyr_map_entries 3 || fail "the client never entered the story field map"

# On the story field map: the information window, 300 x 244 at (720, 110).
realm_sent 7362 || fail "the realm sent no gimmick row"
sleep 2
vyr_shoot story_field_info 716 86 308 272 "#0099FF"
echo "story field gallery test passed; pictures in $gallery"
