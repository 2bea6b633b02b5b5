#!/usr/bin/env bash
# The another-world talk, capture and order list windows' gallery on the X
# display of the caller (the test runs it under Xvfb): into the game on the
# local realm, which after its scripted map change makes the character the
# leader of an another-world group (--another-group 1) and starts the
# Seer's talk and then the Warden's (--another-talk 1).
#   another_talk.png       the talk window (420 wide, one row and its voice
#                          icons; centred, a quarter down the screen)
#   another_talk_rows.png  the same with three rows (caption icon 9 cycles
#                          1 -> 0 -> 3)
#   another_order_list.png the group's order list (304 x 360, centred)
#   another_capture.png    the capture window (560 x 432, centred; the order
#                          list's capture button)
#   another_order_list_ready.png  the order list once the chosen capture is
#                          the group's and both members are ready
# Usage: another_world_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --another-talk 1 --another-group 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
vyr_second_map_entry

# The realm's party invitation comes after the map change; its box's Cancel
# (547, 406) refuses it.
vyr_refuse_invitation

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

# Three more clicks on caption icon 9 fold the talk window to its caption
# (3 -> 2 -> 1 -> 0), uncovering the order list the realm opened.
for _ in 1 2 3; do
    vyr_click
    sleep 0.5
done
vyr_said_after 1 'game -> 8102 ' 100 || fail "the realm opened no order list"
sleep 1
list_w=304
list_h=360
list_left=$(((1024 - list_w) / 2))
list_top=$(((768 - list_h) / 2))
vyr_shoot another_order_list $((list_left - 4)) $((list_top - 24)) $((list_w + 8)) $((list_h + 28)) "#AF9687"

# The capture button (its part at 16, 28) opens the capture window.
vyr_pointer_to $((list_left + 40)) $((list_top + 36))
vyr_click
sleep 1.5
cap_w=560
cap_h=432
cap_left=$(((1024 - cap_w) / 2))
cap_top=$(((768 - cap_h) / 2))
vyr_shoot another_capture $((cap_left - 4)) $((cap_top - 24)) $((cap_w + 8)) $((cap_h + 28)) "#D08040"

# The group's capture (the Rift of embers) is preselected; the list's
# second row (the Mirror hall depths, its part at 16, 56 and rows of about
# 14) and OK (its part at 420, 406) make that the group's capture; the realm
# takes it and both members get ready.
start=$(wc -l < "$log")
vyr_pointer_to $((cap_left + 60)) $((cap_top + 56 + 21))
vyr_click
sleep 0.5
vyr_pointer_to $((cap_left + 448)) $((cap_top + 414))
vyr_click
vyr_said_after "$start" 'another-world capture 32 chosen' 100 || fail "the capture window chose no capture"
sleep 1.5
vyr_shoot another_order_list_ready $((list_left - 4)) $((list_top - 24)) $((list_w + 8)) $((list_h + 28)) "#60E060"
echo "another-world gallery test passed; pictures in $gallery"
