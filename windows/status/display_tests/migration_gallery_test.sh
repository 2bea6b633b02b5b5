#!/usr/bin/env bash
# The transmigration windows' gallery on the X display of the caller (the
# test runs it under Xvfb): into the game on the local realm, whose
# --transmigration 1 opens the privilege view a few seconds after the map
# change; its raise button opens the add window.
#   transmigration.png      the privilege view: the preview of the own
#                           character and the privilege rows, centred
#   transmigration-add.png  the add window: the talewind experience and
#                           what the next level needs
# Usage: migration_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --transmigration 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
. "$(dirname "$0")/gallery_shots.sh"
read -r client_w client_h < <(xdotool getwindowgeometry "$CLIENT_WINDOW" | awk '/Geometry/ { split($2, g, "x"); print g[1], g[2] }')
said_after 0 'game -> 7901 ' 300 || fail "the realm opened no transmigration view"
# The realm's party invitation is answered "back" first, as a player would.
vyr_pointer_to 546 406
vyr_click
# The view, 420 x 370, centred: its raise button (the privilege button's
# purple) beside the item button.
view_x=$(((client_w - 420) / 2))
view_y=$(((client_h - 370) / 2))
# The invitation, when it came again, is answered "back" (without it the
# click lands on the view's labels).
sleep 2
vyr_pointer_to 546 406
vyr_click
vyr_shoot transmigration "$view_x" "$view_y" 420 370 "#5A2C7A"
# The preview (its dark plate from (10, 28) of the view) shows the character.
vyr_preview_figure transmigration $((view_x + 20)) $((view_y + 40)) 180 210
vyr_pointer_to "$((view_x + 314))" "$((view_y + 246))"
vyr_click
add_x=$(((client_w - 300) / 2))
add_y=$(((client_h - 300) / 2))
vyr_shoot transmigration-add "$add_x" "$add_y" 300 300 "#6A4A2A"  # the cancel button
echo "transmigration gallery test passed; pictures in $gallery"
