#!/usr/bin/env bash
# The castle farm windows' gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm with its farm scene,
# the character enters the own ring's castle after the scripted map change,
# the farm's beds are reported (8500) and the window menu's farm entry opens
# the crop information of farm group 0 (1511, 1542); five seconds later the
# ripe melons are harvested (8510, the crop list) and ten more the farm
# guide book opens (8515) and shows its first page (8518); once both are
# closed, a click on an empty bed opens the sow seed window. Each window is
# saved as <gallery dir>/<window>.png and must show its content (texts in
# the windows' body colour).
#   crop_info.png        the group's owner, gauges, command buttons in their frames
#   crop_list.png        the harvested melons and the closing line
#   farm_guide_book.png  the category, the crops with their counts and stars
#   sow_seed.png         the empty seed slot over OK and Cancel, once the
#                        player clicked an empty bed (the beds: low brown boxes)
# Usage: farm_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --farm-scene 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"

. "$(dirname "$0")/gallery_steps.sh"

# --- The crop information at the menu's place (360, 200), 300 x 300, once
# the realm's party invitation is declined (BACK).
realm_said 'game -> 1542 ' 1200 || fail "the realm's farm scene opened no crop information"
sleep 1.5
vyr_pointer_to 546 406
vyr_click
sleep 0.5
vyr_shoot crop_info 356 178 308 326 "#86411F"

# --- The crop list (240 x 100) centred on the 1024 x 768 client window.
realm_said 'game -> 8510 ' 150 || fail "the realm's farm scene harvested nothing"
sleep 1
decline_invitation
vyr_shoot crop_list 388 312 248 126 "#86411F"

# --- The farm guide book (480 x 268) centred, once its first page came.
realm_said 'game -> 8518 ' 200 || fail "the farm guide book got no page"
sleep 1.5
decline_invitation
vyr_shoot farm_guide_book 268 228 488 294 "#86411F"

# --- The sow seed window (180 x 108) centred, once the guide book is closed
# (its caption's close button) with the crop list (its OK) and the player
# clicked an empty bed on the screen (bed 3 or 5..9, objects 95003..) and
# walked up to it.
vyr_pointer_to 736 249
vyr_click
sleep 0.5
vyr_pointer_to 511 424
vyr_click
sleep 1
bed=""
for id in 95003 95005 95006 95007 95008 95009; do
    vyr_chara_place "$id" 0 10 > /dev/null 2>&1 && bed=$id && break
done
[ -n "$bed" ] || fail "no empty bed was seen on the screen"
vyr_click_chara "$bed"
vyr_shoot_window sow_seed 418 326 188 116 "#E8DEC6" "#F0F0F0" "#202830"

echo "farm gallery test passed; pictures in $gallery"
