#!/usr/bin/env bash
# The story field and recapture windows' gallery on the X display of the
# caller (the test runs it under Xvfb): into the game on the local realm with
# --recapture 1, which starts a recapture war after the scripted map change.
#   recapture_gauge_mini.png  the small gauge window: four maps with their
#                             gauges, the war timer in the caption
#   recapture_gauge.png       the large window after its caption icon 9
# Usage: story_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
out=$4
gallery=$5
export VYR_REALM_OPTIONS="--trace 1 --recapture 1"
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
realm_sent 7115 || fail "the realm started no recapture war"
sleep 1.5
vyr_pointer_to 547 406
vyr_click
sleep 1

# The small window: 186 x 78, centred (never moved yet); the map names are
# drawn in the own side's blue.
left=$(((1024 - 186) / 2))
top=$(((768 - 78) / 2))
vyr_shoot recapture_gauge_mini $((left - 4)) $((top - 4)) 194 86 "#0088FF"

# Its caption icon 9 (the first icon from the right) opens the large window
# where the small one stood.
vyr_pointer_to $((left + 186 - 14)) $((top + 8))
vyr_click
sleep 1
vyr_shoot recapture_gauge $((left - 4)) $((top - 4)) 385 168 "#0088FF"
echo "story gallery test passed; pictures in $gallery"
