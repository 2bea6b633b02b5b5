#!/usr/bin/env bash
# The equipment window of a DEM character on the X display of the caller
# (the test runs it under Xvfb): the realm's character is a DEM
# (--dem-equip 1) whose parts arrive after the scripted map change;
# "/ui_equip" typed into the chat line opens the window.
#   dem-equipment.png           the taller window: the places, the six part
#                               icons (the worn visor, core, legs and striker,
#                               the striker's mirror), the ride indicators
#   dem-equipment-extended.png  the caption's style button: the preview and
#                               the form preview, the element rows below
#   part_try_on.png             the part try-on over the worn visor's details
# Usage: dem_equip_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --dem-equip 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
realm_said 'game -> 2516 ' 900 || fail "the realm sent no DEM parts"
# The realm's party invitation is answered "back" first, as a player would.
vyr_refuse_quest_invitation
xdotool windowfocus --sync "$CLIENT_WINDOW"
xdotool type --delay 80 "/ui_equip"
xdotool key --delay 80 Return
# The window keeps 70 pixels from the screen's right edge (804 on the
# 1024-wide client), 150 wide; a DEM's is 507 high below its caption.
vyr_shoot dem-equipment 800 100 158 532 "#4878D8"  # the visor's blue
# Its caption's style button widens it to the left by the previews.
vyr_pointer_to 913 120
vyr_click
vyr_shoot dem-equipment-extended 590 100 368 662 "#4878D8"  # the visor's blue
# The worn visor's details (a right press on its machine-form icon), moved
# by their caption from (718, 370) to (218, 110), and their try-on button
# (230, 19 in the details): the part try-on with the visor.
vyr_pointer_to 878 484
xdotool mousedown 3
sleep 0.3
xdotool mouseup 3
sleep 1.5
vyr_screenshot "$CLIENT_WINDOW" "$out/visor-info.png"
vyr_pointer_to 800 380
xdotool mousedown 1
for _ in $(seq 10); do
    xdotool mousemove_relative -- -50 -26
    sleep 0.1
done
xdotool mouseup 1
sleep 0.5
vyr_pointer_to 478 157
vyr_click
sleep 1.5
vyr_pointer_to 900 740
# The part try-on over the details, at (12, 44) inside them (300 x 398 below
# its caption): its parchment, its camera buttons' blue and the machine form
# in the visor.
vyr_shoot_window part_try_on 226 146 306 422 "#E8DEC6" "#353F64" "#738CBF"
echo "DEM equipment gallery test passed; pictures in $gallery"
