#!/usr/bin/env bash
# An area skill falling on the character, on the X display of the caller (the
# test runs it under Xvfb), against the local realm with --field-area-skill 1:
# once the realm's scripted map change has run, the realm places the ember
# rain on the character's cell (5025), hits the character with its area result
# (5040) and takes the effect away (5030). Shots in <out dir>: the placed
# bonfire before the hit, the hit (the flare, the ground glow and the damage
# number) and the field after the effect left.
# Usage: area_skill_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir>
set -euo pipefail
out=$4
export VYR_REALM_OPTIONS="--trace 1 --item-scene 0 --field-area-skill 1"
. "$(dirname "$0")/client_on_realm.sh"
vyr_client_on_realm "$@"
window=$CLIENT_WINDOW
shot() { vyr_screenshot "$window" "$out/$1.png"; }

# In the game once the scripted map change has ended in the second map entry.
vyr_enter_field

realm_sent 5025 || fail "the realm placed no ember rain"
sleep 0.5
shot area_skill_placed
realm_sent 5040 || fail "the ember rain's area result never came"
sleep 0.3
shot area_skill_hit
realm_sent 5030 || fail "the ember rain never left"
sleep 0.5
shot area_skill_left
echo "area skill shots in $out"
