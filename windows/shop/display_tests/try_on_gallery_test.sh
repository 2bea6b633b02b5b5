#!/usr/bin/env bash
# The try-on windows' gallery on the X display of the caller (the test runs
# it under Xvfb): into the game on the local realm, which hands over two hair
# tickets and opens the hair try-on for them after the scripted map change;
# once it closed, the face change view for a wink lesson, and once that
# closed, the cash shop.
#   hair_try_on.png  the hair try-on (mode 0): the tickets in its list, the
#                    wave ticket's first style on the preview, its message
#   face_change.png  the face change view's emotion choice, which the realm
#                    opens with a wink lesson once the hair try-on closed
#   try_on.png       the equipment try-on beside the cash shop, opened by the
#                    lantern stand's view button (the furniture preview)
# Closing the hair try-on without a choice sends its cancel, which the realm
# must hear.
# Usage: try_on_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --cash-shop 1 --hair-try-on 1 --face-change 2"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
# The party invitation the realm's social session sends is refused first (its BACK).
vyr_refuse_quest_invitation 3 0
realm_said 'game -> 1558 ' 200 || fail "the hair try-on was not opened"
sleep 2

# The hair try-on: centred at its base size (300 x 470, the caption above),
# then widened to 460 x 510 for its list; the list's rows 14 high from (8, 8).
left=362
top=149
vyr_screenshot "$CLIENT_WINDOW" "$out/hair-opened.png"
vyr_pointer_to $((left + 40)) $((top + 8 + 14 + 7))
vyr_click
sleep 1
vyr_shoot hair_try_on $((left - 4)) $((top - 22)) 468 536 "#86411F"
# Its cancel button (160 + 184 in, 446 down): the cancel form goes out.
start=$(wc -l < "$out/realm.log")
vyr_pointer_to $((left + 160 + 184 + 28)) $((top + 446 + 8))
vyr_click
vyr_said_after "$start" 'game server: hair change cancelled' 60 || fail "closing the hair try-on sent no cancel"

# The face change view (300 x 520, centred) with the wink lesson's emotions;
# its cancel button (184, 495) closes it and tells the realm.
vyr_said_after "$start" 'game -> 7431 ' 80 || fail "the realm did not open the emotion choice"
sleep 1
fleft=362
ftop=124
vyr_shoot face_change $((fleft - 4)) $((ftop - 22)) 308 546 "#86411F"
start=$(wc -l < "$out/realm.log")
vyr_pointer_to $((fleft + 184 + 28)) $((ftop + 495 + 8))
vyr_click
vyr_said_after "$start" 'game server: emotion view closed' 60 || fail "closing the face change view sent no close"

# Then the cash shop (600 x 432, centred): the lantern stand's view button
# (row 3) opens the equipment try-on with the furniture at the shop's (12, 44).
vyr_said_after "$start" 'game -> 1600 ' 80 || fail "the cash shop did not open"
sleep 2
sleft=212
stop=168
vyr_pointer_to $((sleft + 300)) $((stop - 8))
vyr_click
vyr_pointer_to $((sleft + 526 + 20)) $((stop + 36 + 8 + 3 * 88))
vyr_click
sleep 2
# The window has no texts: its zoom buttons' blue shows it.
vyr_shoot try_on $((sleft + 12 - 4)) $((stop + 44 - 22)) 308 426 "#353F64"
echo "try-on gallery test passed; pictures in $gallery"
