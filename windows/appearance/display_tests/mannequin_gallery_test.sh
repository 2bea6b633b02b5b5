#!/usr/bin/env bash
# The mannequin windows' gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm, whose
# --mannequins 1 fills the mannequin store and opens the manager a few
# seconds after the scripted map change. The manager is saved; the setting
# button of the first slot asks the realm for the dress-up window (7235),
# which opens on its answer (7236) and is saved; its option button opens the
# option window, which is saved and cancelled; the dress-up window's cancel
# asks, and the confirmation closes it, which must reach the realm (7237).
#   mannequin_mng.png   the five slots, two open, three closed behind masks
#   mannequin.png       the first slot: base tab, poses, worn blouse, the bag's clothes
#   mannequin_ex.png    the option window on its face tab with the face book
# Usage: mannequin_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --mannequins 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"


# The party invitation the realm's social session sends is refused first.
vyr_refuse_quest_invitation 3 0
vyr_said_after 1 'game -> 7233 ' 600 || fail "the realm did not open the mannequin manager"
sleep 2
# The manager is centred: 820 x 330 under its caption in the 1024 x 768 screen.
left=$(((1024 - 820) / 2))
top=$(((768 - 330) / 2))
vyr_shoot mannequin_mng $((left - 4)) $((top - 24)) 828 358 "#5A280F"
# The first slot's setting button asks for the dress-up window.
start=$(wc -l < "$log")
vyr_pointer_to $((left + 92 + 32)) $((top + 258 + 10))
vyr_click
vyr_said_after "$start" 'game <- 7235 ' 60 || fail "the setting button did not reach the realm"
vyr_said_after "$start" 'game -> 7236 ' 60 || fail "the realm did not open the dress-up window"
sleep 1.5
left=$(((1024 - 1020) / 2))
top=$(((768 - 476) / 2))
vyr_shoot mannequin $((left)) $((top - 24)) 1020 504 "#86411F"
# The option button opens the option window (780 x 330, centred).
vyr_pointer_to $((left + 690 + 32)) $((top + 380 + 10))
vyr_click
sleep 1.5
eleft=$(((1024 - 780) / 2))
etop=$(((768 - 330) / 2))
vyr_shoot mannequin_ex $((eleft - 4)) $((etop - 24)) 788 358 "#5A280F"
# Its cancel closes it; the dress-up window's cancel asks first.
vyr_pointer_to $((eleft + 630 + 28)) $((etop + 296 + 8))
vyr_click
sleep 1
start=$(wc -l < "$log")
vyr_pointer_to $((left + 920 + 28)) $((top + 440 + 8))
vyr_click
sleep 1
vyr_screenshot "$CLIENT_WINDOW" "$out/mannequin_cancel_confirm.png"
for y in 398 405 391; do
    vyr_pointer_to 476 "$y"
    vyr_click
    vyr_said_after "$start" 'game <- 7237 ' 30 && break
done
vyr_said_after "$start" 'game <- 7237 ' 60 || fail "closing the dress-up window did not reach the realm"
echo "mannequin gallery test passed; pictures in $gallery"
