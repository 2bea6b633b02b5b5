#!/usr/bin/env bash
# The character windows' gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm, then each window is
# opened through its real opener and photographed into <gallery dir>/<window>.png.
# A window whose area shows nothing beyond its frame fails the test.
#   equipment.png           the tool bar's equipment button (compact style)
#   equipment-extended.png  the caption's style button: the preview, the
#                           element rows and the buttons beside the places
# Usage: status_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
out=$4
gallery=$5
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
vyr_client_on_realm "$1" "$2" "$3" "$out"
mkdir -p "$gallery"
vyr_enter_game
sleep 3
import -window "$CLIENT_WINDOW" "$out/ingame.png"
# The realm's party invitation is answered "back" first, as a player would.
vyr_pointer_to 546 406
vyr_click

# The share (0..1) of a box of a screenshot drawn in a colour (give or take
# a little): the pictures the sample data paints for a window's content (item
# icons' light rims, element marks) are colours the field and the frames
# never show.
share() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -fuzz 6% -fill white -opaque "$6" -fill black +opaque white \
        -colorspace Gray -format '%[fx:mean]' info:
}
# Waits until the window's box shows its content colour, then keeps the
# window's picture (the box) as the gallery's file.
shoot() {
    local name=$1 x=$2 y=$3 w=$4 h=$5 colour=$6 found=0
    for _ in $(seq 20); do
        sleep 0.5
        import -window "$CLIENT_WINDOW" "$out/$name-screen.png"
        awk -v s="$(share "$out/$name-screen.png" "$x" "$y" "$w" "$h" "$colour")" 'BEGIN { exit !(s > 0.002) }' && found=1 && break
    done
    convert "$out/$name-screen.png" -crop "${w}x${h}+$x+$y" +repage "$gallery/$name.png"
    [ "$found" = 1 ] || fail "$name: the window shows no content (no $colour in its box)"
}

# The equipment window: the menu bar's first row ("CHARA") opens its
# popup of the character windows, whose fourth entry is the equipment.
vyr_pointer_to 187 690
vyr_click
sleep 1
import -window "$CLIENT_WINDOW" "$out/menu.png"
vyr_pointer_to "${EQUIP_ENTRY_X:-200}" "${EQUIP_ENTRY_Y:-640}"
vyr_click
shoot equipment 804 "${EQUIP_TOP:-100}" 150 330 "#E8D8B0"  # the item icons' rims
# Its caption's style button widens it to the left by the preview.
vyr_pointer_to "${EQUIP_STYLE_X:-913}" "${EQUIP_STYLE_Y:-120}"
vyr_click
shoot equipment-extended 594 "${EQUIP_TOP:-100}" 360 410 "#E04020"  # the fire element's mark
echo "status gallery test passed; pictures in $gallery"
