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

# How many colours a box of a screenshot holds: a bare frame has a handful,
# a window with its icons, texts and pictures many.
colours() { convert "$1" -crop "$4x$5+$2+$3" +repage -format '%k' info:; }
# Waits until the box holds more than the given number of colours, then
# keeps the window's picture (the box) as the gallery's file.
shoot() {
    local name=$1 x=$2 y=$3 w=$4 h=$5 least=$6 n=0
    for _ in $(seq 20); do
        sleep 0.5
        import -window "$CLIENT_WINDOW" "$out/$name-screen.png"
        n=$(colours "$out/$name-screen.png" "$x" "$y" "$w" "$h")
        [ "$n" -gt "$least" ] && break
    done
    convert "$out/$name-screen.png" -crop "${w}x${h}+$x+$y" +repage "$gallery/$name.png"
    [ "$n" -gt "$least" ] || fail "$name: the window shows no content ($n colours)"
}

# The equipment window: the third button of the tool bar at the right edge
# (its functions 0, 2, 3 from the top) opens it at its layout place, 70
# pixels left of the screen's right edge, 150 wide.
vyr_pointer_to "${EQUIP_TOOL_X:-992}" "${EQUIP_TOOL_Y:-316}"
vyr_click
shoot equipment 804 "${EQUIP_TOP:-120}" 150 310 60
# Its caption's style button widens it to the left by the preview.
vyr_pointer_to "${EQUIP_STYLE_X:-918}" "${EQUIP_STYLE_Y:-128}"
vyr_click
shoot equipment-extended 594 "${EQUIP_TOP:-120}" 360 390 120
echo "status gallery test passed; pictures in $gallery"
