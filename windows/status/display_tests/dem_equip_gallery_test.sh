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
#   part_try_on.png             the part try-on from the worn visor's details
# Usage: dem_equip_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --dem-equip 1"
out=$4
gallery=$5
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_client_on_realm "$1" "$2" "$3" "$out"
mkdir -p "$gallery"
vyr_enter_game
realm_said 'game -> 2516 ' 900 || fail "the realm sent no DEM parts"
# The realm's party invitation is answered "back" first, as a player would.
realm_said 'game -> 6505 ' 100 || true
sleep 3
vyr_pointer_to 546 406
vyr_click
sleep 1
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
# The worn visor's details (a right press on its machine-form icon) and
# their try-on button (230, 19 in the details at 718, 390): the part
# try-on with the visor.
vyr_pointer_to 878 484
xdotool mousedown 3
sleep 0.3
xdotool mouseup 3
sleep 1.5
import -window "$CLIENT_WINDOW" "$out/visor-info.png"
vyr_pointer_to 978 417
vyr_click
sleep 1.5
# The part try-on at the screen's top left (300 x 398, no caption): its
# parchment, its camera buttons' blue and the machine form in the visor.
vyr_pointer_to 500 740
vyr_shoot_window part_try_on 0 0 304 402 "#E8DEC6" "#353F64" "#738CBF"
echo "DEM equipment gallery test passed; pictures in $gallery"
