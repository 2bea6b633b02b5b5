#!/usr/bin/env bash
# The repair windows the field's mender opens, on the X display of the
# caller (the test runs it under Xvfb): into the game on the local realm, a
# click on the mender (five cells right of the player, two ahead) starts her
# talk; her first entry hands over her pieces and lists them for a repair,
# her fourth lists the pets. Each window is saved as <gallery dir>/<window>.png
# and must show its rows; its OK must reach the realm as the request.
#   repair.png          the sword and the bow with their durability, the sword chosen
#   pet_repair.png      the three pets by state, the fox chosen
#   pet_repair_set.png  the fox's terms
# Usage: repair_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
out=$4
gallery=$5
export VYR_REALM_OPTIONS="--trace 1"
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
vyr_client_on_realm "$1" "$2" "$3" "$out"
mkdir -p "$gallery"
window=$CLIENT_WINDOW
. "$(dirname "$0")/npc_window_steps.sh"
npc_field_ready
talk_to_mender() {  # $1 the entry of her question (five entries)
    npc_choice "${MENDER_X:-622}" "${MENDER_Y:-255}" "game server: mender talk" "$1" "${CHOICE_Y:-347}" \
        "${CHOICE_OK_Y:-433}" "game server: mender asked"
}

# The repair window: 220 x 340 centred on the 1024 x 768 client; its rows
# 46 apart from 40 below its top.
talk_to_mender 0
realm_sent 5055 || fail "the mender listed nothing to repair"
sleep 1.5
wx=${REPAIR_X:-402}
wy=${REPAIR_Y:-214}
vyr_pointer_to $((wx + 100)) $((wy + 58))
vyr_click
sleep 0.5
shoot repair "220x340+${wx}+${wy}" "180x90+$((wx + 20))+$((wy + 36))"
start=$(wc -l < "$log")
vyr_pointer_to $((wx + 50)) $((wy + 324))
vyr_click
said_after "$start" "game server: repair 1270" 50 || fail "the repair's OK sent no request (see $gallery/repair.png)"
said_after "$start" "game server: repair ended" 50 || fail "the repair window's close did not end the dialogue"

# The pet repair window: 345 x 326 centred; rows 46 apart from 28.
sleep 1
import -window "$window" "$out/field-after-talk.png"
MENDER_X=${MENDER2_X:-650} MENDER_Y=${MENDER2_Y:-345} talk_to_mender 3
realm_sent 4810 || fail "the mender listed no pets"
sleep 1.5
px=${PET_X:-339}
py=${PET_Y:-221}
vyr_pointer_to $((px + 120)) $((py + 46))
vyr_click
sleep 0.5
shoot pet_repair "345x326+${px}+${py}" "300x140+$((px + 10))+$((py + 24))"
start=$(wc -l < "$log")
vyr_pointer_to $((px + 110)) $((py + 310))
vyr_click
said_after "$start" "game server: pet repair choice 1273" 50 ||
    fail "the pet repair's OK sent no choice (see $gallery/pet_repair.png)"
sleep 1.5
import -window "$window" "$shot"
cp "$shot" "$out/terms.png"
# The terms window is as large as its text: find it as the centred box.
shoot pet_repair_set "${TERMS_CROP:-260x110+382+329}" "${TERMS_BODY:-200x40+412+354}"
start=$(wc -l < "$log")
vyr_pointer_to ${TERMS_OK_X:-440} ${TERMS_OK_Y:-420}
vyr_click
said_after "$start" "game server: pet repair answer 1273 1" 50 ||
    fail "the terms' OK sent no answer (see $gallery/pet_repair_set.png)"

echo "repair gallery test passed; screenshots in $gallery"
