#!/usr/bin/env bash
# The flying garden windows' gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm with its garden scene,
# the character enters its own flying garden after the scripted map change
# (7140), where its furniture stands (7171 each), the ring's castle is
# reported (8215..8231), the garden's warehouse opens (7200, 7206 each, 7207),
# the castle list shows its first page (8207) and the making window its
# conditions (7220). The furniture list's icon shows on the garden map; a
# double click on it opens the list, a right click on its first row the
# piece's menu, whose move entry starts the placement with the furniture set
# window. The friend window's ring tab opens the castle information. Each
# window is saved as <gallery dir>/<window>.png and must show its content
# (texts in the windows' body colour).
#   garden_warehouse.png   the stored items with their counts and the fill count
#   garden_making.png      the six conditions with their pictures and the stage count
#   castle_list.png        the first page of castles with the page and own castle
#   furniture_list.png     the garden's furniture with pictures and names, the count
#   furniture_set.png      the turn buttons and the help texts of the placement
#   castle_info.png        the ring's castle: name, level gauge, right, state, base
# Usage: garden_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
out=$4
gallery=$5
export VYR_REALM_OPTIONS="--trace 1 --garden-scene 1"
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_client_on_realm "$1" "$2" "$3" "$out"
mkdir -p "$gallery"
vyr_enter_game
log=$out/realm.log

said() {  # $1 pattern, $2 tenths of a second
    for _ in $(seq "$2"); do
        grep -q -- "$1" "$log" && return 0
        sleep 0.1
    done
    return 1
}

# --- The warehouse at its default place (120, 100), 215 x 120.
said 'game -> 7207 ' 900 || fail "the realm's garden scene opened no warehouse"
sleep 1.5
vyr_shoot garden_warehouse 116 78 223 146 "#86411F"

# --- The making window, 210 x 360 centred on the 1280 x 1024 screen; its
# Cancel button closes it.
vyr_shoot garden_making 531 310 218 386 "#86411F"
vyr_pointer_to $((535 + 148)) $((332 + 345))
vyr_click
sleep 0.5

# --- The castle list at (20, 580), 640 x 432.
vyr_shoot castle_list 16 558 648 458 "#86411F"

# --- The furniture list: its icon at (396, 75), the list at (640, 120), 260 x 300.
vyr_pointer_to $((396 + 16)) $((75 + 16))
xdotool click --repeat 2 --delay 80 1
sleep 1.5
vyr_shoot furniture_list 636 98 268 326 "#86411F"

# --- The furniture set window: a right click on the list's first row opens
# the piece's menu at the pointer; its entries are one line of font 2 each
# and the move entry is the first of the setting mode's entries after the
# seat's. The window (250 x 156) opens centred on the pointer.
vyr_pointer_to 700 160
xdotool click 3
sleep 1
import -window "$CLIENT_WINDOW" "$out/furniture-menu.png"
menu_row=${VYR_FURNITURE_MENU_ROW:-1}
vyr_pointer_to 720 $((160 + 3 + 15 * menu_row + 7))
vyr_click
sleep 1.5
eval "$(xdotool getmouselocation --shell)"
vyr_shoot furniture_set $((X - 125 - 4)) $((Y - 78 - 22)) 258 182 "#86411F"
# Cancel ends the placement and closes the window.
vyr_pointer_to $((X - 125 + 96 + 28)) $((Y - 78 + 132 + 8))
vyr_click
sleep 0.5

# --- The castle information: the tool bar's friends button (990, 410), the
# ring tab (321, 141), its castle button (662, 162); the window (300 x 300)
# is centred.
vyr_pointer_to 990 410
vyr_click
sleep 1.5
vyr_pointer_to 321 141
vyr_click
sleep 1
vyr_pointer_to 662 162
vyr_click
sleep 1.5
vyr_shoot castle_info 486 340 308 326 "#86411F"
echo "garden gallery test passed; pictures in $gallery"
