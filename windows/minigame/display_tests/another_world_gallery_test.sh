#!/usr/bin/env bash
# The another-world talk, capture and order list windows' gallery on the X
# display of the caller (the test runs it under Xvfb): into the game on the
# local realm, which after its scripted map change starts the Seer's talk
# and then the Warden's (--another-talk 1).
#   another_talk.png       the talk window (420 wide, one row and its voice
#                          icons; centred, a quarter down the screen)
#   another_talk_rows.png  the same with three rows (caption icon 9 cycles
#                          1 -> 0 -> 3)
# Usage: another_world_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
out=$4
gallery=$5
export VYR_REALM_OPTIONS="--trace 1 --another-talk 1"
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_client_on_realm "$1" "$2" "$3" "$out"
mkdir -p "$gallery"
vyr_enter_game
vyr_second_map_entry
log=$out/realm.log

# The realm's party invitation comes after the map change; its box's Cancel
# (547, 406) refuses it.
realm_sent 6602 || fail "the realm sent no party invitation"
sleep 1.5
vyr_pointer_to 547 406
vyr_click
sleep 1

# The Seer speaks first (her side draws the picture frame in red).
vyr_said_after 1 'game -> 8116 ' 300 || fail "the realm started no talk"
sleep 2
# The window opens one row high (124) and grows by its voice icons (26);
# its caption sits above that.
width=420
height=150
left=$(((1024 - width) / 2))
top=$(((768 - 124) / 4 - 16))
vyr_shoot another_talk $((left - 4)) $((top - 4)) $((width + 8)) $((height + 24)) "#FF0000"

# Caption icon 9 (the rightmost of the caption's icons) takes the rows from
# one to none and then to three; the Warden's lines follow the Seer's.
vyr_pointer_to $((left + width - 16)) $((top + 10))
vyr_click
sleep 0.5
vyr_click
sleep 12
vyr_shoot another_talk_rows $((left - 4)) $((top - 4)) $((width + 8)) $((height + 224)) "#0000FF"
echo "another-world gallery test passed; pictures in $gallery"
