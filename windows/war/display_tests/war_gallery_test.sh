#!/usr/bin/env bash
# The war windows' gallery on the X display of the caller (the test runs it
# under Xvfb): into the game on the local realm with --ancient-arch 1, which
# offers the ancient arch captures after the scripted map change.
#   aarch_capture.png   the capture window with the first capture chosen
#   aarch_visitors.png  the visitor list (the own character, alone)
#   aarch_info.png      the information window on the arch map: the
#                       capture's time (ten minutes added) and the first
#                       stage's gimmicks
#   aarch_effects.png   the arch map round the character, the window dragged
#                       aside: the hall guards' two ground effects and their
#                       boss
# Usage: war_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --ancient-arch 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
# The windows' own colours: the parchment body and the caption's lilac rims.
body="#D8D0B8"
caption="#AEAAE0"
vyr_second_map_entry

# The realm's party invitation comes after the map change; the invitation
# box's Cancel (547, 406) refuses it.
vyr_said_after 1 'game -> 8102 ' 300 || fail "the realm did not offer the ancient arch"
vyr_refuse_invitation 1.5 0.8

# The capture window: 260 x 300, centred (the shots take its caption in); the first row is an open capture.
left=$(((1024 - 260) / 2))
top=$(((768 - 300) / 2))
vyr_pointer_to $((left + 60)) $((top + 68))
vyr_click
sleep 0.8
vyr_shoot_window aarch_capture $((left - 4)) $((top - 24)) 268 328 "$body" "$caption" "#86411F"

# OK hands over to the visitor list (260 x 250, centred).
vyr_pointer_to $((left + 94)) $((top + 274))
vyr_click
sleep 1
vleft=$(((1024 - 260) / 2))
vtop=$(((768 - 250) / 2))
vyr_shoot_window aarch_visitors $((vleft - 4)) $((vtop - 24)) 268 278 "$body" "$caption" "#86411F"

# Its OK sends the choice; the realm moves the character onto the arch map.
start=$(wc -l < "$log")
vyr_pointer_to $((vleft + 94)) $((vtop + 230))
vyr_click
vyr_said_after "$start" 'game <- 8106 ' 60 || fail "the capture choice was not sent"
vyr_said_after "$start" 'game -> 8113 ' 60 || fail "the realm did not start the capture"
vyr_map_entries 3 || true
sleep 2
# The information window: 300 wide, three open sections stacked (318 high).
ileft=$(((1024 - 300) / 2))
itop=$(((768 - 300) / 2))
vyr_said_after "$start" 'arch arrival sent' 100 || fail "the realm did not bring the arch's boss"
sleep 1
vyr_shoot_window aarch_info $((ileft - 4)) $((itop - 24)) 308 360 "$body" "$caption" "#86411F"
# The realm added ten minutes: 40:00 less the seconds since.
grep -q 'game -> 8112 ' "$log" || fail "the realm added no time"

# The window's caption drags it off the character: the hall guards' two
# glowing ground effects beside it and their boss, the training dummy, above.
vyr_pointer_to $((ileft + 60)) $((itop - 14))
xdotool mousedown 1
sleep 0.3
for _ in 1 2 3 4 5 6; do
    xdotool mousemove_relative 40 -25
    sleep 0.1
done
xdotool mouseup 1
sleep 1
vyr_shoot aarch_effects 312 300 400 260 "#FFF0A0"
echo "war gallery test passed; pictures in $gallery"
