#!/usr/bin/env bash
# The material windows' gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm, whose material
# scene opens the card slot extension after the scripted map change; each
# window's Cancel closes it and the realm opens the next one.
#   card_extension.png   the card slot extension: the sword and the helm, the slot stones
#   dem_reinforce.png    the DEM reinforcement: the sword and the helm, the crystals
#   card_assemble.png    the Iris card assembly: the Ember fox and Morning star cards
#   card_assemble_chosen.png  the fox chosen: its slot captions and the use and get lines
#   card_assemble_result.png  the assembly's result: the next card, once the
#                        fox was chosen and the assembly confirmed
# Usage: material_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --material-scene 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
realm_sent 5090 || fail "the realm opened no card slot extension"
# The party invitation the realm's social session sends is refused first (its BACK).
vyr_refuse_quest_invitation

# Each window is centred on the 1024 x 768 client; the shot takes the middle
# of the screen, where its rows show their names in the windows' brown.
vyr_pointer_to 512 100
vyr_click
vyr_shoot card_extension 130 120 764 528 "#86411F"
# Its Cancel button (bottom right; nothing is chosen, so it closes the window).
vyr_pointer_to 825 613
vyr_click
realm_said 'game server: card slot extension closed' 100 || fail "closing the extension did not reach the realm"
realm_sent 5070 || fail "the realm opened no DEM reinforcement"
sleep 1
vyr_shoot dem_reinforce 130 150 764 470 "#86411F"
vyr_pointer_to 825 558
vyr_click
realm_said 'game server: DEM reinforcement closed' 100 || fail "closing the reinforcement did not reach the realm"
realm_sent 5130 || fail "the realm opened no card assembly"
sleep 1
vyr_shoot card_assemble 200 120 624 528 "#86411F"

# The Ember fox chosen (a click on its row), OK, and the
# confirmation's OK: after the cast the realm assembles it (5131, 5132) and
# the result window (300 x 230, centred) shows the next card.
start=$(wc -l < "$log")
vyr_pointer_to 320 227
vyr_click
sleep 1
vyr_shoot card_assemble_chosen 200 120 624 528 "#86411F"
# The counts stand out in the chosen column: 10 copies in the caption and
# the get line's 1 (blue), the use line's 10 (red).
for colour in "#539BFF" "#FF3C64"; do
    awk -v s="$(vyr_colour_share "$out/card_assemble_chosen-screen.png" 551 206 250 254 "$colour" 8%)" \
        'BEGIN { exit !(s > 0.0001) }' || fail "card_assemble_chosen: no count drawn in $colour"
done
vyr_pointer_to 687 586
vyr_click
sleep 1
vyr_pointer_to 478 406
vyr_click
vyr_said_after "$start" 'game <- 5131 ' 100 || fail "the assembly was not asked for"
vyr_said_after "$start" 'game -> 5132 ' 100 || fail "the realm did not assemble the card"
sleep 1.5
vyr_shoot card_assemble_result 358 247 308 256 "#86411F"
vyr_body_shown card_assemble_result 362 270 298 226 "#DDD8C0"
echo "material gallery test passed; pictures in $gallery"
