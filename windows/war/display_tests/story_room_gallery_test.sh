#!/usr/bin/env bash
# The story field room windows' gallery on the X display of the caller (the
# test runs it under Xvfb): into the game on the local realm with
# --story-room 1 and --story-field 1; the room list opens after the scripted
# map change, its create button opens the room form, whose OK opens a room
# that Brandt joins; the story field's unit window stands on the right.
#   story_room_edit.png     the form: the old mill chapter's two stories, the
#                           first one's place, time, description, map picture,
#                           cast faces and rewards; the suggested title
#   story_room.png          the player's room: the hard or normal mill story
#                           with its details, the player and Brandt below
#   story_room_change.png   the form again from the room's Edit button
#   story_room_compact.png  the room with its story folded away
#   story_unit.png          the unit window: two units with their members,
#                           gauges, leader marks and order buttons
#   story_unit_compact.png  the unit window in its compact style
#   story_unit_move.png     the move window of unit 1: the map picture
# Usage: story_room_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --story-room 1 --story-field 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
. "$(dirname "$0")/story_room_steps.sh"
story_room_list_up
# The room list (664 x 404, centred): its create button opens the form.
vyr_pointer_to $((left + 626)) $((top + 14))
vyr_click
sleep 1

# The form: 600 x 370, centred; the story's place and time in brown.
eleft=$(((1024 - 600) / 2))
etop=$(((768 - 370) / 2))
vyr_shoot story_room_edit $((eleft - 4)) $((etop - 24)) 608 398 "#86411F"

# OK (the suggested title stands) opens the room: the realm answers and
# Brandt comes in.
start=$(wc -l < "$log")
vyr_pointer_to $((eleft + 256)) $((etop + 352))
vyr_click
vyr_said_after "$start" 'story room for 8 opened' 60 || fail "the room was not asked for"
sleep 1.5

# The room: 440 x 474, centred.
rleft=$(((1024 - 440) / 2))
rtop=$(((768 - 474) / 2))
vyr_shoot story_room $((rleft - 4)) $((rtop - 24)) 448 502 "#86411F"

# Edit opens the form for the room; Cancel closes it again.
vyr_pointer_to $((rleft + 220)) $((rtop + 260))
vyr_click
sleep 1
vyr_shoot story_room_change $((eleft - 4)) $((etop - 24)) 608 398 "#86411F"
vyr_pointer_to $((eleft + 344)) $((etop + 352))
vyr_click
sleep 1

# The caption's compact icon (left of the close icon) folds the story away.
vyr_pointer_to $((rleft + 440 - 30)) $((rtop - 10))
vyr_click
sleep 1
vyr_shoot story_room_compact $((rleft - 4)) $((rtop - 24)) 448 302 "#86411F"

# The unit window (300 wide, two unit rows) on the right; its caption
# icon turns it compact.
realm_sent 7364 || fail "the realm sent no unit status"
vyr_shoot story_unit 716 416 304 232 "#5A280F"
vyr_pointer_to $((720 + 300 - 14)) $((440 - 10))
vyr_click
sleep 1
vyr_shoot story_unit_compact 716 416 304 232 "#FFE060"

# Unit 1's point button (compact style, beside its frames) opens the move
# window at the button, kept on the screen.
start=$(wc -l < "$log")
vyr_pointer_to $((720 + 142 + 12)) $((440 + 48 + 10))
vyr_click
vyr_said_after "$start" 'game <- 9154 ' 60 || fail "the point order was not sent"
sleep 1
vyr_shoot story_unit_move 740 440 284 328 "#000000"
echo "story room gallery test passed; pictures in $gallery"
