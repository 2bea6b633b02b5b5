#!/usr/bin/env bash
# The flying garden windows' gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm with its garden scene,
# the character enters its own flying garden after the scripted map change
# (7140), where its furniture stands (7171 each), the ring's castle is
# reported (8215..8231), the garden's warehouse opens (7200, 7206 each, 7207),
# the castle list shows its first page (8207) and the making window its
# conditions (7220). The furniture list's icon shows on the garden map; a
# double click on it opens the list. Each window is saved as <gallery dir>/<window>.png and must show its content
# (texts in the windows' body colour).
#   garden_warehouse.png   the stored items with their counts and the fill count
#   garden_making.png      the six conditions with their pictures and the stage count
#   castle_list.png        the first page of castles with the page and own castle
#   furniture_list.png     the garden's furniture with pictures and names, the count
# Usage: garden_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --garden-scene 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"


# --- The warehouse at its default place (120, 100), 215 x 120.
realm_said 'game -> 7207 ' 900 || fail "the realm's garden scene opened no warehouse"
sleep 1.5
vyr_shoot garden_warehouse 116 78 223 146 "#86411F"

# --- The making window (210 x 360) centred on the 1024 x 768 client window,
# below the realm's party invitation: BACK declines the invitation first;
# the window's close icon closes it after the shot.
vyr_pointer_to 546 406
vyr_click
sleep 0.5
vyr_shoot garden_making 403 184 216 386 "#86411F"
vyr_pointer_to 600 203
vyr_click
sleep 0.5

# --- The castle list at (190, 320), 640 x 432.
vyr_shoot castle_list 186 298 648 458 "#86411F"

# --- The furniture list: its icon at (396, 75), the list at (640, 120), 260 x 300.
vyr_pointer_to $((396 + 16)) $((75 + 16))
xdotool click --repeat 2 --delay 80 1
sleep 1.5
vyr_shoot furniture_list 636 98 268 326 "#86411F"

echo "garden gallery test passed; pictures in $gallery"
