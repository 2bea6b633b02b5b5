#!/usr/bin/env bash
# The motion preview's gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm, whose --motion-try 1
# offers the festival dance lesson a few seconds after the map change.
#   motion-try.png  the motion preview: the own character performing the
#                   lesson's first motion, its name between the step buttons
# Usage: motion_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --motion-try 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
. "$(dirname "$0")/gallery_shots.sh"
read -r client_w client_h < <(xdotool getwindowgeometry "$CLIENT_WINDOW" | awk '/Geometry/ { split($2, g, "x"); print g[1], g[2] }')
said_after 0 'game -> 7402 ' 300 || fail "the realm offered no motion lesson"
# The realm's party invitation is answered "back" first, as a player would.
vyr_pointer_to 546 406
vyr_click
sleep 2
vyr_pointer_to 546 406
vyr_click
# The window, 320 x 384, centred, with its caption above.
win_x=$(((client_w - 320) / 2))
win_y=$(((client_h - 384) / 2 - 14))
vyr_shoot motion-try "$win_x" "$win_y" 320 398 "${MOTION_TRY_COLOUR:-#D8C8A8}"
# The preview (its dark plate from (14, 68) of the box) shows the character.
vyr_preview_figure motion-try $((win_x + 20)) $((win_y + 75)) 280 200
echo "motion preview gallery test passed; pictures in $gallery"
