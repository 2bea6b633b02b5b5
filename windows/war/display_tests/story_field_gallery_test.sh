#!/usr/bin/env bash
# The story field windows' gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm with
# --story-select 1: after the scripted map change the realm offers the story
# fields of kind 2; OK asks for the old mill, the realm answers with the
# visitor list, whose OK enters: the realm moves the character onto the old
# mill's story field map and plays the field there.
#   story_field.png              the story field window: the category, its two
#                                fields (the second greyed), the old mill's
#                                conditions and cost, the units' slots
#   story_field_mill.png         the window on the old mill's category: the
#                                bandits' place, time, story, picture, faces
#                                and rewards
#   story_visitor.png            the visitor list: the player alone, clear
#   story_field_info.png         the information window on the story field
#                                map (when the client has entered it: the
#                                sample data's story field map does not load
#                                yet): the time, the field points, the rows
# Usage: story_field_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
out=$4
gallery=$5
export VYR_REALM_OPTIONS="--trace 1 --story-select 1"
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_client_on_realm "$1" "$2" "$3" "$out"
mkdir -p "$gallery"
vyr_enter_game
vyr_second_map_entry
log=$out/realm.log

# The realm's party invitation comes after the map change; the invitation
# box's Cancel (547, 406) refuses it.
realm_sent 6602 || fail "the realm sent no party invitation"
realm_sent 7352 || fail "the realm offered no story field"
sleep 1.5
vyr_pointer_to 547 406
vyr_click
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

# OK asks for the bandits at the mill; the realm answers with the visitors.
start=$(wc -l < "$log")
vyr_pointer_to $((left + 264)) $((top + 442))
vyr_click
vyr_said_after "$start" 'story field 7401 chosen' 60 || fail "the choice was not sent"
sleep 1.5
vleft=$(((1024 - 260) / 2))
vtop=$(((768 - 250) / 2))
vyr_shoot story_visitor $((vleft - 4)) $((vtop - 24)) 268 278 "#86411F"

# Its OK enters: the realm moves the character onto the story field map.
start=$(wc -l < "$log")
vyr_pointer_to $((vleft + 94)) $((vtop + 222))
vyr_click
vyr_said_after "$start" 'story field 7401 entered' 60 || fail "the entry was not sent"
vyr_said_after "$start" 'game -> 4605 ' 60 || fail "the realm did not move the character onto the story field map"
sleep 1
[ "$(grep -c "game server: map entered" "$log")" -lt 3 ] || {
    # On the story field map: the information window, 300 x 244 at (720, 110).
    realm_sent 7362 || fail "the realm sent no gimmick row"
    sleep 2
    vyr_shoot story_field_info 716 86 308 272 "#0099FF"
}
echo "story field gallery test passed; pictures in $gallery"
