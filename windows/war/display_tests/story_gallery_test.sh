#!/usr/bin/env bash
# The story field and recapture windows' gallery on the X display of the
# caller (the test runs it under Xvfb): into the game on the local realm with
# --story-room 1, --daily-dungeon 1 and --recapture 1, which play one after
# the other: the story room list opens after the scripted map change; once it
# closed (a room joined) the daily dungeon offer comes; once a dungeon was
# chosen a recapture war starts.
#   story_room_list.png       the room list: three rooms, one with a password,
#                             one full and playing
#   story_room_password.png   the password prompt of Wren's room
#   daily_dungeon.png         the daily dungeon offer: two dungeons, the
#                             second one chosen with its rewards, and the
#                             admission time
#   daily_dungeon_admission.png  the five-second count after the start
#   recapture_gauge_mini.png  the small gauge window: four maps with their
#                             gauges, the war timer in the caption
#   recapture_gauge.png       the large window after its caption icon 9
# Usage: story_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --story-room 1 --daily-dungeon 1 --recapture 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
. "$(dirname "$0")/story_room_steps.sh"
story_room_list_up
# The room list: 664 x 404, centred; its rows' texts in dark brown.
vyr_shoot story_room_list $((left - 4)) $((top - 24)) 672 432 "#5A280F"

# Wren's room (row 1) asks for its password; Cancel closes the prompt.
vyr_pointer_to $((left + 626)) $((top + 79))
vyr_click
sleep 1
pleft=$(((1024 - 300) / 2))
ptop=$(((768 - 120) / 2))
vyr_shoot story_room_password $((pleft - 4)) $((ptop - 24)) 308 148 "#FFFFFF"
vyr_pointer_to $((pleft + 248)) $((ptop + 33))
vyr_click
sleep 0.5

# Brandt's open room (row 0) is joined at once: the list closes and the
# realm offers the daily dungeons.
start=$(wc -l < "$log")
vyr_pointer_to $((left + 626)) $((top + 59))
vyr_click
vyr_said_after "$start" 'game <- 9186 ' 60 || fail "the join was not sent"
vyr_said_after "$start" 'game -> 8055 ' 100 || fail "the realm offered no daily dungeon"
sleep 1.5

# The daily dungeon window: 300 x 398 (two dungeons), centred. A press on
# the second dungeon's row chooses it: its rewards show.
left=$(((1024 - 300) / 2))
top=$(((768 - 398) / 2))
vyr_pointer_to $((left + 30)) $((top + 50))
vyr_click
sleep 0.5
vyr_shoot_window daily_dungeon $((left - 4)) $((top - 24)) 308 426 "#D8D0B8" "#AEAAE0" "#86411F"

# Start (below the second category row) hands over to the admission count;
# after five seconds the choice goes out and the realm starts its war.
start=$(wc -l < "$log")
vyr_pointer_to $((left + 150)) $((top + 362))
vyr_click
sleep 0.5
aleft=$(((1024 - 260) / 2))
atop=$(((768 - 70) / 2))
vyr_shoot daily_dungeon_admission $((aleft - 4)) $((atop - 4)) 268 78 "#86411F"
vyr_said_after "$start" 'game <- 8056 ' 100 || fail "the daily dungeon choice was not sent"
vyr_said_after "$start" 'daily dungeon chosen 22' 50 || fail "the second dungeon was not the one chosen"
vyr_said_after "$start" 'game -> 7115 ' 100 || fail "the realm started no recapture war"
sleep 1.5
# The war's news also opens the war order form shown last (the small one,
# 240 x 260, centred over the gauge): its caption drags it down out of the way.
vyr_pointer_to $(((1024 - 240) / 2 + 60)) $(((768 - 260) / 2 + 8))
xdotool mousedown 1
sleep 0.3
for _ in 1 2 3 4 5 6 7; do
    xdotool mousemove_relative 0 40
    sleep 0.1
done
xdotool mouseup 1
sleep 0.5

# The small window: 186 x 78, centred (never moved yet); the map names are
# drawn in the own side's blue.
left=$(((1024 - 186) / 2))
top=$(((768 - 78) / 2))
vyr_shoot recapture_gauge_mini $((left - 4)) $((top - 24)) 194 106 "#0088FF"

# Its caption icon 9 (the first icon from the right) opens the large window
# where the small one stood.
vyr_pointer_to $((left + 186 - 14)) $((top - 10))
vyr_click
sleep 1
vyr_shoot recapture_gauge $((left - 4)) $((top - 24)) 385 188 "#0088FF"
echo "story gallery test passed; pictures in $gallery"
