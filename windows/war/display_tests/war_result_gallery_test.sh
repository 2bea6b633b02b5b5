#!/usr/bin/env bash
# The war result windows' gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm with --war-result 1,
# which ends an offence war after the scripted map change.
#   war_result.png     the offence result: picture and gains
#   war_reception.png  the offer of the capture that follows, whose OK click
#                      must reach the realm (7112)
#   war_recovery.png   the recovery the realm announces after the yes
#   war_order_mini.png the war order form's small form, opened again
#   war_order.png      its large form, after caption icon 9
# Usage: war_result_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --war-result 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
vyr_second_map_entry

# The realm's party invitation comes after the map change; the invitation
# box's Cancel (547, 406) refuses it.
vyr_refuse_invitation 1.5 0.8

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

# The result's close box (its caption's right end, clear of the offer)
# closes it, so that it does not stand behind the war order form later.
vyr_pointer_to $((left + 244)) $((top - 1))
vyr_click
sleep 0.5

# The player's yes: a click on the offer's OK (the middle of the button at
# (62, 56), 56 x 16, in the window) reaches the realm as 7112.
line=$(wc -l < "$log")
vyr_pointer_to $((left + 62 + 28)) $((rtop + 56 + 8))
vyr_click
vyr_said_after "$line" "capture reception accepted" 100 || fail "the OK click did not reach the realm (no 7112)"

# The realm grants it: the fort's recovery (centred over the result), the
# war order form shown last (the small one) and the recapture gauge.
vtop=$(((768 - 96) / 2))
vyr_shoot war_recovery $((left - 4)) $((vtop - 24)) 268 124 "#86411F"
# The recovery's close box clears the middle; a click on its caption brings
# the order form forward.
vyr_pointer_to $((left + 244)) $((vtop - 1))
vyr_click
sleep 0.5
mleft=$(((1024 - 240) / 2))
mtop=$(((768 - 252) / 2))
vyr_pointer_to $((mleft + 80)) $((mtop - 1))
vyr_click
sleep 0.5
# A double click on the first order's row shows its detail below the list.
vyr_pointer_to $((mleft + 100)) $((mtop + 37))
xdotool click --repeat 2 --delay 90 1
sleep 0.8
# The new order's row is yellow.
vyr_shoot war_order_mini $((mleft - 4)) $((mtop - 18)) 248 274 "#FFFF00"
# Caption icon 9 (the right one; the left one is the pass-through switch)
# switches to the large form.
vyr_pointer_to $((mleft + 224)) $((mtop - 1))
vyr_click
sleep 1
vyr_shoot war_order $((mleft - 4)) $((mtop - 18)) 248 312 "#FFFF00"
echo "war result gallery test passed; pictures in $gallery"
