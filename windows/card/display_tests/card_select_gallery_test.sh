#!/usr/bin/env bash
# The Iris card selection on the X display of the caller (the test runs it
# under Xvfb): into the game on the local realm, whose card selection scene
# asks after the scripted map change which of three owned items to offer
# (1529 of kind 0). The window lists them; a click on the first row and OK
# answer the question (1530), which the realm hears.
#   card_select.png  the question with its list of owned items
# Usage: card_select_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --card-select 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
realm_sent 1529 || fail "the realm asked no card selection"
# The party invitation the realm's social session sends is refused first (its BACK).
vyr_refuse_quest_invitation

# The selection, 330 x 220 centred on the 1024 x 768 client: the window's
# body and its list's rows.
left=347
top=274
vyr_shoot card_select $((left - 4)) $((top - 20)) 338 248 "#86411F"
vyr_caption_shown card_select $((left - 4)) $((top - 20)) 338
echo "card selection gallery test passed; pictures in $gallery"
