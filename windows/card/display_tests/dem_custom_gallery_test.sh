#!/usr/bin/env bash
# The DEM part switch and cost windows' gallery on the X display of the
# caller (the test runs it under Xvfb): into the game on the local realm,
# whose DEM scene gives the character its parts and opens the part switch
# after the scripted map change. The remove button takes the worn head part
# off (the realm hears it); the caption's close icon closes the window and
# the realm then opens the cost window. Its raise button opens the EP
# dialog, whose OK sends the raise; the realm's answer raises the cost.
#   dem_part_switch.png          the head parts, the worn parts' values, the preview
#   dem_part_switch_removed.png  the same after the worn head part came off
#   dem_part_kind_menu.png       the kind menu open below the kind name
#   dem_cost.png                 the cost bar, the rows and the preview
#   dem_move_ep.png              the EP dialog
#   dem_cost_raised.png          the cost window after the raise
# Usage: dem_custom_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --dem-parts 1 --dem-cost 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
realm_said 'game -> 7810 ' 900 || fail "the realm opened no part switch"
# The party invitation the realm's social session sends is refused first (its BACK).
vyr_refuse_quest_invitation

# Both windows are 640 x 444, centred on the 1024 x 768 client.
left=192
top=162
vyr_shoot dem_part_switch $((left - 4)) $((top - 20)) 648 468 "#FFFFFF"
# The remove button (520..584, 90..108 in the window).
vyr_pointer_to $((left + 552)) $((top + 99))
vyr_click
realm_said 'game server: DEM part taken off' 100 || fail "the remove did not reach the realm"
sleep 1
vyr_shoot dem_part_switch_removed $((left - 4)) $((top - 20)) 648 468 "#FFFFFF"
# The kind menu (DROPLISTBTN, 524..542, 39..57): the six kind names below
# the kind name; a second press on the button closes it.
vyr_pointer_to $((left + 533)) $((top + 48))
vyr_click
sleep 1
vyr_shoot dem_part_kind_menu $((left + 300)) $((top + 40)) 340 180 "#86411F"
vyr_pointer_to $((left + 533)) $((top + 48))
vyr_click
sleep 1
# The caption's close icon.
vyr_pointer_to $((left + 620)) $((top - 2))
vyr_click
realm_said 'game server: DEM part switch closed' 100 || fail "closing the part switch did not reach the realm"
realm_said 'game -> 7770 ' 100 || fail "the realm opened no cost window"
sleep 1
vyr_shoot dem_cost $((left - 4)) $((top - 20)) 648 468 "#40A0E0"
# The raise button (485..615, 59..92): the EP dialog, 230 x 130, centred.
vyr_pointer_to $((left + 550)) $((top + 75))
vyr_click
sleep 1
vyr_shoot dem_move_ep 393 305 238 144 "#FFFFFF"
# Its OK button (25..105, 96..120 of the dialog).
vyr_pointer_to $((397 + 65)) $((319 + 108))
vyr_click
realm_said 'game server: DEM cost raise with 1 EP' 100 || fail "the raise did not reach the realm"
sleep 1
vyr_shoot dem_cost_raised $((left - 4)) $((top - 20)) 648 468 "#40A0E0"
echo "DEM customisation gallery test passed; pictures in $gallery"
