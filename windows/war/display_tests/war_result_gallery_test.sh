#!/usr/bin/env bash
# The war result windows' gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm with --war-result 1,
# which ends an offence war after the scripted map change.
#   war_result.png     the offence result: picture and gains
#   war_reception.png  the offer of the capture that follows
# Usage: war_result_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
out=$4
gallery=$5
export VYR_REALM_OPTIONS="--trace 1 --war-result 1"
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
sleep 0.8

# The end of the war closes the war order form; the result and the offer
# are centred (the shots take the caption in).
vyr_said_after 1 'game -> 7110 ' 300 || fail "the realm sent no war result"
sleep 1.5
left=$(((1024 - 260) / 2))
top=$(((768 - 180) / 2))
vyr_shoot war_result $((left - 4)) $((top - 24)) 268 208 "#86411F"
vyr_said_after 1 'game -> 7111 ' 300 || fail "the realm offered no capture"
sleep 1.5
rtop=$(((768 - 84) / 2))
vyr_shoot war_reception $((left - 4)) $((rtop - 8)) 268 100 "#86411F"
echo "war result gallery test passed; pictures in $gallery"
