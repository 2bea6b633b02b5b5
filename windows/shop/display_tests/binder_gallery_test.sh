#!/usr/bin/env bash
# The binders' gallery on the X display of the caller (the test runs it
# under Xvfb): into the game on the local realm, the chat commands open the
# face binder and then the hair binder, each centred (642 x 266, the caption
# above) with the own character in its four slots.
#   face_binder.png  the four stored faces (the start-up face 0 in each slot),
#                    their wear buttons; the first slot turned by its held
#                    left button
#   hair_binder.png  the four hair slots, none in use: shaded, their keep
#                    buttons
# Usage: binder_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
# The party invitation the realm's social session sends is refused first (its BACK).
vyr_refuse_quest_invitation
left=191
top=251
xdotool windowfocus --sync "$CLIENT_WINDOW"
xdotool type --delay 80 "/ui_facebinder"
xdotool key --delay 80 Return
sleep 2
# The first slot's left turn button (2, 234 in the window), held a second.
vyr_pointer_to $((left + 10 + 2 + 20)) $((top + 234 + 12))
xdotool mousedown 1
sleep 1
xdotool mouseup 1
vyr_pointer_to 20 20
vyr_shoot face_binder $((left - 4)) $((top - 22)) 650 292 "#6A4A2A"

xdotool windowfocus --sync "$CLIENT_WINDOW"
xdotool type --delay 80 "/ui_hairbinder"
xdotool key --delay 80 Return
sleep 2
vyr_shoot hair_binder $((left - 4)) $((top - 22)) 650 292 "#6A4A2A"
echo "binder gallery test passed; pictures in $gallery"
