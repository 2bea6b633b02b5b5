#!/usr/bin/env bash
# The partner catalogue's gallery on the X display of the caller (the test
# runs it under Xvfb): the client starts with "-partnercatalog", so the
# catalogue opens at the first map entry on the local realm, its data folder
# the sample tree's "partner_catalog" (the stored folder setting).
#   partner_catalog.png  the catalogue with the ember fox chosen, its cubes
#                        and base information, strength raised by three and
#                        the reliance colour changed, the parameters
#                        simulated from the folder's tables
# Usage: catalog_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1"
export VYR_CLIENT_OPTIONS="-partnercatalog"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
vyr_second_map_entry
# The realm's party invitation comes after its scripted map change; the
# box's Cancel (547, 406) refuses it.
vyr_refuse_invitation
# The catalogue: 800 x 560 in the middle of the 1024 x 768 screen.
left=$(((1024 - 800) / 2))
top=$(((768 - 560) / 2))
# Three clicks on the first status row's up button, then the reliance
# colour button and its fourth entry.
for _ in 1 2 3; do
    vyr_pointer_to $((left + 572)) $((top + 123))
    vyr_click
    sleep 0.3
done
vyr_pointer_to $((left + 690)) $((top + 58))
vyr_click
sleep 0.8
vyr_pointer_to $((left + 700)) $((top + 114))
vyr_click
sleep 1
# A click on the caption makes the catalogue the active window (an inactive
# one is drawn faded).
vyr_pointer_to $((left + 400)) $((top + 8))
vyr_click
sleep 1.5
vyr_shoot partner_catalog $((left - 4)) $((top - 4)) 808 568 "#86411F"
# The simulated parameters stand in brown beside their labels.
awk -v s="$(vyr_share "$out/partner_catalog-screen.png" $((left + 520)) $((top + 330)) 80 200 "#86411F")" \
    'BEGIN { exit !(s > 0.01) }' || fail "partner_catalog: no parameters"
echo "partner catalogue gallery test passed; pictures in $gallery"
