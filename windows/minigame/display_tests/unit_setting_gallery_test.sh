#!/usr/bin/env bash
# The unit setting and PVP ranking windows' gallery on the X display of the
# caller (the test runs it under Xvfb): into the game on the local realm,
# which after its scripted map change opens the main menu's PVP ranking
# (--pvp-ranking 1) and makes the character the leader of an another-world
# group (--another-group 1) with four partners in the bag (--unit-setting 1).
#   pvp_ranking.png         the PVP ranking (520 x 290 at 8, 40): ten rows,
#                           medals for the top ranks, the own row
#   unit_setting.png        the unit setting window (520 x 476, centred; the
#                           order list's unit button) on the rift's units
#   unit_setting_formed.png the same with two foxes in the first unit (two
#                           double clicks, answered by the realm) and their
#                           effect
# Usage: unit_setting_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --another-group 1 --unit-setting 1 --pvp-ranking 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
vyr_second_map_entry

# The ranking opens with the lobby's answer at the screen's top left (8, 40).
sleep 2
vyr_shoot pvp_ranking 4 16 528 318 "#86411F"

# The realm's party invitation comes after the map change; its box's Cancel
# (547, 406) refuses it.
vyr_refuse_invitation 1.5 0

# The order list opens; its unit button (part at 72, 74) opens the
# unit setting window.
vyr_said_after 1 'game -> 8102 ' 200 || fail "the realm opened no order list"
sleep 1.5
list_w=304
list_h=360
list_left=$(((1024 - list_w) / 2))
list_top=$(((768 - list_h) / 2))
vyr_pointer_to $((list_left + 96)) $((list_top + 82))
vyr_click
sleep 2.5
unit_w=520
unit_h=476
unit_left=$(((1024 - unit_w) / 2))
unit_top=$(((768 - unit_h) / 2))
vyr_shoot unit_setting $((unit_left - 4)) $((unit_top - 24)) $((unit_w + 8)) $((unit_h + 28)) "#0099FF"

# The first two candidates (parts at 314, 42, 36 apart) double-clicked go
# into the first unit's free slots; the realm answers each.
for column in 0 1; do
    start=$(wc -l < "$log")
    vyr_pointer_to $((unit_left + 330 + 36 * column)) $((unit_top + 58))
    xdotool click --repeat 2 --delay 90 1
    vyr_said_after "$start" "game server: unit 1 member $((column + 1)) set to" 100 ||
        fail "the unit setting window sent no slot request"
    sleep 1
done
sleep 1
vyr_shoot unit_setting_formed $((unit_left - 4)) $((unit_top - 24)) $((unit_w + 8)) $((unit_h + 28)) "#0099FF"
echo "unit setting gallery test passed; pictures in $gallery"
