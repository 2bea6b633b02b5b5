#!/usr/bin/env bash
# The DEM chip warehouse's gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm, whose chip warehouse
# scene opens the warehouse after the scripted map change: the bag's chips
# on the left, the stored chips in the middle. A double click on the bag's
# red chips stores them; the realm hears the put and answers it, and the
# stack is full past 99, so the warning tells what stayed in the bag.
#   chip_warehouse.png          the bag's chips and the stored ones
#   chip_warehouse_warning.png  the warning over the warehouse after the put
# Usage: chip_warehouse_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --chip-warehouse 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
realm_sent 7822 || fail "the realm opened no chip warehouse"
# The party invitation the realm's social session sends is refused first (its BACK).
vyr_refuse_quest_invitation

# The warehouse, 560 x 330, at its layout's place (200, 150).
left=200
top=150
vyr_shoot chip_warehouse $((left - 4)) $((top - 20)) 568 354 "#FFFFFF"
# Its caption takes the focus, then a double click on the first bag icon
# (10, 44): thirty red chips onto a stack of eighty; 19 fit, 11 stay.
vyr_pointer_to $((left + 280)) $((top - 8))
vyr_click
vyr_pointer_to $((left + 28)) $((top + 62))
xdotool click --repeat 2 --delay 80 1
realm_said 'game server: chip warehouse put serial 1350 x19' 100 || fail "the put did not reach the realm"
vyr_shoot chip_warehouse_warning $((left - 4)) $((top - 20)) 568 354 "#FFFFFF"
echo "chip warehouse gallery test passed; pictures in $gallery"
