#!/usr/bin/env bash
# The knight war windows' gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm with --knight-war 1,
# which plays a knight war after the scripted map change, a step every six
# seconds; each window opens over the one before.
#   knight_registration.png  the group battle entries: counts, map and rule
#   knight_castle.png        the castle war entries: two counts and the minutes
#   knight_battle.png        the running battle: points, totals, gauge, rules
#   knight_military_gauge.png      the army standing: shares, points, bonuses
#   knight_military_gauge_open.png the same with both areas open
#   knight_world_gauge.png   the world standing
#   knight_result.png        the result's standing page
#   knight_result_prizes.png the result's first prize table
# Usage: knight_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --knight-war 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
vyr_second_map_entry

# The realm's party invitation comes after the map change; the invitation
# box's Cancel (547, 406) refuses it.
vyr_refuse_invitation 1.5 0.8

# The windows keep to the screen's top: the entries at (0, 0), the battle at
# (128, 0), the result at the right edge; each shot takes the caption in.
vyr_said_after 1 'game -> 7000 ' 300 || fail "the realm sent no knight war entries"
sleep 1.5
vyr_shoot knight_registration 0 0 320 146 "#86411F"
vyr_said_after 1 'game -> 4105 ' 300 || fail "the realm sent no castle war entries"
sleep 1.5
vyr_shoot knight_castle 0 0 146 146 "#86411F"
vyr_said_after 1 'game -> 7010 ' 300 || fail "the realm sent no battle"
sleep 1.5
vyr_shoot knight_battle 124 0 240 212 "#0099FF"
# The gauges are centred: the army standing (300 x 252, grown by nothing
# while its areas are folded), then the world standing (300 wide, 244 high
# once filled, placed for its base height of 120).
vyr_said_after 1 'game -> 7041 ' 300 || fail "the realm sent no army standing"
sleep 1.5
vyr_shoot knight_military_gauge $(((1024 - 300) / 2 - 4)) $(((768 - 252) / 2 - 24)) 308 282 "#86411F"
# Both areas fold open: the second bonus set with the army's mark, then the
# worlds (the caption takes the focus first).
vyr_pointer_to $(((1024 - 300) / 2 + 60)) $(((768 - 252) / 2 - 10))
vyr_click
vyr_pointer_to $(((1024 - 300) / 2 + 285)) $(((768 - 252) / 2 + 103))
vyr_click
sleep 0.5
vyr_pointer_to $(((1024 - 300) / 2 + 285)) $(((768 - 252) / 2 + 241))
vyr_click
sleep 1
vyr_shoot knight_military_gauge_open $(((1024 - 300) / 2 - 4)) $(((768 - 252) / 2 - 24)) 308 530 "#0099FF"
vyr_said_after 1 'game -> 7042 ' 300 || fail "the realm sent no world standing"
sleep 1.5
vyr_shoot knight_world_gauge $(((1024 - 300) / 2 - 4)) $(((768 - 120) / 2 - 24)) 308 272 "#86411F"
vyr_said_after 1 'game -> 7025 ' 300 || fail "the realm sent no result"
sleep 1.5
vyr_shoot knight_result 560 0 464 182 "#C0C0C0"
# The first prize table's button (the second page button).
vyr_pointer_to $((1024 - 460 + 284 + 24 + 9)) $((23 + 9))
vyr_click
sleep 1
vyr_shoot knight_result_prizes 560 0 464 182 "#86411F"
echo "knight war gallery test passed; pictures in $gallery"
