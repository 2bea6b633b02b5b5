#!/usr/bin/env bash
# The story field information window's gallery on the X display of the
# caller (the test runs it under Xvfb): into the game on the local realm with
# --story-field 1 and --story-field-map 1: after the scripted map change the
# realm moves the character onto the old mill's story field map, where the
# information window opens, and plays the field there.
#   story_field_info.png         the information window: the time counting
#                                down, the field points, the bandits' row
#                                (count and time, its marker button) and the
#                                mill's row
#   story_field_info_folded.png  the window folded to its caption (icon 9)
# Usage: story_field_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
out=$4
gallery=$5
export VYR_REALM_OPTIONS="--trace 1 --story-field 1 --story-field-map 1"
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_client_on_realm "$1" "$2" "$3" "$out"
mkdir -p "$gallery"
vyr_enter_game
vyr_second_map_entry
log=$out/realm.log

# The realm's party invitation comes after the map change; the invitation
# box's Cancel (547, 406) refuses it.
realm_sent 6602 || fail "the realm sent no party invitation"
sleep 1.5
vyr_pointer_to 547 406
vyr_click
for _ in $(seq 120); do
    [ "$(grep -c "game server: map entered" "$log")" -ge 3 ] && break
    sleep 0.5
done
[ "$(grep -c "game server: map entered" "$log")" -ge 3 ] || fail "no entry onto the story field map"
realm_sent 7362 || fail "the realm sent no gimmick row"
sleep 2

# The information window: 300 x 244 at (720, 110); the rows' blue and the
# time's brown.
vyr_shoot story_field_info 716 86 308 272 "#0099FF"

# The caption's fold icon (left of the caption's right end) folds it.
vyr_pointer_to $((720 + 300 - 14)) $((110 - 10))
vyr_click
sleep 1
vyr_shoot story_field_info_folded 716 86 308 48 "#FFFFFF"
echo "story field gallery test passed; pictures in $gallery"
