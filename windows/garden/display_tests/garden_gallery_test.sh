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
#   garden_equipment.png   the garden equipment with the red roof placed from the bag
#   furniture_set.png      the furniture placement of the lantern stand used from the bag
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

# --- The garden equipment and the furniture placement from the bag: the
# furniture list, the warehouse (a double click would store the item) and
# the castle list closed (their close icons; the list is made the active
# window first), the inventory (at 615, 120) shows the red
# roof and the lantern stand first (icons 36 apart from 633, 179). A double
# click on the roof places it (7160) in the equipment window; one on the
# lantern takes it into the hand with the furniture set window.
vyr_pointer_to 884 119
vyr_click
sleep 0.5
vyr_pointer_to 318 99
vyr_click
sleep 0.5
vyr_pointer_to 500 319
vyr_click
vyr_pointer_to 814 319
vyr_click
sleep 0.5
vyr_screenshot "$CLIENT_WINDOW" "$out/bag.png"
start=$(wc -l < "$log")
vyr_pointer_to 648 197
xdotool click --repeat 2 --delay 80 1
vyr_said_after "$start" 'game <- 7160 ' 60 || fail "the red roof was not placed (see $out/bag.png)"
vyr_said_after "$start" 'game -> 7161 ' 60 || fail "the realm did not place the red roof"
# The equipment (120 x 230 under its caption, centred): its parchment, its
# title and its part slots' frames.
vyr_pointer_to 500 740
vyr_shoot_window garden_equipment 446 256 132 242 "#E8DEC6" "#F0F0F0" "#4A4034"
# The placement window (248 x 148 under its caption) at (560, 128): its
# parchment, its title and its help lines in magenta.
vyr_pointer_to 684 197
xdotool click --repeat 2 --delay 80 1
sleep 1
vyr_pointer_to 500 740
vyr_shoot_window furniture_set 556 104 256 172 "#E8DEC6" "#F0F0F0" "#FF32FF"

echo "garden gallery test passed; pictures in $gallery"
