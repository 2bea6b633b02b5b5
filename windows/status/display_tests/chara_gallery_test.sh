#!/usr/bin/env bash
# The character windows of the field on the X display of the caller (the
# test runs it under Xvfb): into the game on the local realm, whose
# --chara-boss 1 opens the story field with its boss after the map change.
#   boss-gauge.png       the boss gauge, opened by the field's cast record of
#                        the boss: seven of its ten segments lit
#   own-plate.png        the own information plate (the middle button on the
#                        own character): the hit points and the state row,
#                        widened so that the realm's five states show together
#   other-equipment.png  Brandt's right-click menu, its equipment entry: what
#                        the realm says he wears, read-only
# Usage: chara_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --chara-boss 1"
out=$4
gallery=$5
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
vyr_client_on_realm "$1" "$2" "$3" "$out"
mkdir -p "$gallery"
vyr_enter_game
. "$(dirname "$0")/gallery_shots.sh"
read -r client_w client_h < <(xdotool getwindowgeometry "$CLIENT_WINDOW" | awk '/Geometry/ { split($2, g, "x"); print g[1], g[2] }')
# The realm's party invitation is answered "back" first, as a player would.
sleep 2
vyr_pointer_to 546 406
vyr_click

# The boss gauge: 236 x 34, centred 100 pixels from the top, its segments red.
said_after 0 'game -> 9000 ' 300 || fail "the realm sent no boss"
shoot boss-gauge "$(((client_w - 236) / 2))" 100 236 34 "#C02818"
lit=$(share "$gallery/boss-gauge.png" 12 10 209 14 "#C02818" 0 0 2> /dev/null || true)
echo "boss gauge: share of lit segments $lit"
