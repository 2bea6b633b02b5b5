#!/usr/bin/env bash
# The knight war windows' gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm with --knight-war 1,
# which plays a knight war after the scripted map change, a step every six
# seconds; each window opens over the one before.
#   knight_registration.png  the group battle entries: counts, map and rule
#   knight_castle.png        the castle war entries: two counts and the minutes
#   knight_battle.png        the running battle: points, totals, gauge, rules
#   knight_result.png        the result's standing page
#   knight_result_prizes.png the result's first prize table
# Usage: knight_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
out=$4
gallery=$5
export VYR_REALM_OPTIONS="--trace 1 --knight-war 1"
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_client_on_realm "$1" "$2" "$3" "$out"
mkdir -p "$gallery"
vyr_enter_game
vyr_second_map_entry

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
vyr_said_after 1 'game -> 7025 ' 300 || fail "the realm sent no result"
sleep 1.5
vyr_shoot knight_result 560 0 464 182 "#C0C0C0"
# The first prize table's button (the second page button).
vyr_pointer_to $((1024 - 460 + 284 + 24 + 9)) $((23 + 9))
vyr_click
sleep 1
vyr_shoot knight_result_prizes 560 0 464 182 "#86411F"
echo "knight war gallery test passed; pictures in $gallery"
