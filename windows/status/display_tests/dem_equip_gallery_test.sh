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
echo "DEM equipment gallery test passed; pictures in $gallery"
