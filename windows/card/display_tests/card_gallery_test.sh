#!/usr/bin/env bash
# The card family's gallery on the X display of the caller (the test runs it
# under Xvfb): into the game on the local realm, whose chip panel scene opens
# the DEM chip panel after the scripted map change (page 0 with an engage
# chip and a chip beside it). The panel is saved, then its page is opened for
# editing (CHANGE, OK) and evaluated (ESTIMATE): the realm must hear both and
# its answer opens the estimate window, which is saved too.
#   demic_panel.png      the chip panel: the grid, the list, the statuses
#   demic_estimate.png   the server's fifteen values
# Usage: card_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --demic-scene 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
# The scene follows the realm's scripted map change, a few seconds after the entry.
realm_said 'game -> 7755 ' 900 || fail "the realm opened no chip panel"
# The party invitation the realm's social session sends is refused first (its BACK).
vyr_refuse_quest_invitation

# The panel, 630 x 450, centred on the 1024 x 768 client.
left=197
top=159
vyr_shoot demic_panel $left $top 630 450 "#FFFFFF"
# CHANGE (31..111, 400..420 in the window), then OK on its question.
start=$(wc -l < "$log")
vyr_pointer_to $((left + 60)) $((top + 410))
vyr_click
# The question is centred: its OK at (474, 398), clicked once it stands.
vyr_wait_colour 454 393 40 10 "#3C4C78" 0.5 "$out/change-question.png" ||
    fail "CHANGE asked no question (see $out/change-question.png)"
vyr_pointer_to 474 398
vyr_click
vyr_said_after "$start" 'game server: chip panel page 0 opened for editing' 100 ||
    fail "the edit start did not reach the realm"
vyr_screenshot "$CLIENT_WINDOW" "$out/editing.png"
# ESTIMATE (207..287, 400..420), clicked until the realm is asked (the panel
# takes it once the client has the realm's answer).
vyr_click_until_said $((left + 247)) $((top + 410)) 'game server: chip panel estimate asked' "the estimate did not reach the realm"
# The estimate window, 220 x 250, centred.
vyr_shoot demic_estimate 402 259 220 250 "#FFFFFF"
echo "card gallery test passed; pictures in $gallery"
