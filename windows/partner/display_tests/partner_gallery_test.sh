#!/usr/bin/env bash
# The partner windows' gallery on the X display of the caller (the test runs
# it under Xvfb): into the game on the local realm, whose character wears
# the ember fox. The realm runs with --bond-certificate 1, which hands the
# character the bond certificate after the scripted map change.
#   partner_proof.png   the bond certificate with the two names
#   partner_status.png  the partner status window ("/ui_partner"), after a
#                       guidance point was given and previewed by the realm
#   partner_ai.png      the partner AI custom setting window ("/ui_custom_ai")
#                       with the fox's rules, after the "Always" cube was
#                       dragged from the palette into the fourth rule
#   actcube_info.png    the action cube information from a right click on
#                       that palette cube
#   partner_simple_ai.png the simple AI window ("/ui_simple_ai") after the
#                       third type was pressed and taken by the realm, with
#                       the four descriptions folded out
#   partner_talk.png    the partner talk editor from the right-click menu of
#                       the fox beside the character (--chara-partner 1)
#   partner_talk_test.png the editor opened out with a typed line tried: the
#                       test balloon over the fox in the preview
# Usage: partner_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --bond-certificate 1 --chara-partner 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
vyr_second_map_entry

# The realm's daily stamp card and its party invitation come after the map
# change; the invitation box's Cancel (547, 406) refuses it.
realm_sent 8053 || fail "the realm sent no daily stamp card"
# The bond certificate: 320 x 460 in the middle of the 1024 x 768 screen,
# its parchment with the two names in black.
vyr_said_after 1 'game -> 1545 ' 300 || fail "the realm did not send the bond certificate"
vyr_refuse_invitation
# A click makes the certificate the active window again (an inactive one is
# drawn faded), and a right click on the active certificate closes it.
vyr_pointer_to 512 500
vyr_click
sleep 0.8
vyr_shoot partner_proof 352 154 320 460 "#F2E6C4"
# The two names stand in black on their lines.
awk -v s="$(vyr_share "$out/partner_proof-screen.png" $((352 + 32)) $((154 + 236)) 253 20 "#000000")" \
    'BEGIN { exit !(s > 0.02) }' || fail "partner_proof: no names on the certificate"
xdotool mousedown 3
sleep 0.3
xdotool mouseup 3
sleep 0.8

# The partner status window (560 x 520 under its caption, centred) from the
# chat line's slash command; a guidance point on the first row, previewed by
# the realm.
vyr_pointer_to 300 750
vyr_click
xdotool type --delay 80 "/ui_partner"
xdotool key --delay 80 Return
sleep 1.5
left=$(((1024 - 560) / 2))
top=$(((768 - 520) / 2))
start=$(wc -l < "$log")
vyr_pointer_to $((left + 446)) $((top + 197))
vyr_click
vyr_said_after "$start" 'game <- 8572 ' 60 || fail "the guidance point was not previewed"
vyr_said_after "$start" 'game -> 8573 ' 60 || fail "the realm did not preview the guidance"
sleep 1
vyr_shoot partner_status $((left - 4)) $((top - 4)) 568 528 "#86411F"

# The partner AI window (936 x 446, centred) asks the realm for the fox's
# rules (8578 -> 8579); "Always" (third palette cube) goes into rule 4.
vyr_pointer_to 300 750
vyr_click
xdotool type --delay 80 "/ui_partner"
xdotool key --delay 80 Return
sleep 1
start=$(wc -l < "$log")
vyr_pointer_to 300 750
vyr_click
xdotool type --delay 80 "/ui_custom_ai"
xdotool key --delay 80 Return
vyr_said_after "$start" 'game <- 8578 ' 60 || fail "the AI window did not ask for the partner's rules"
vyr_said_after "$start" 'game -> 8579 ' 60 || fail "the realm did not send the partner's rules"
sleep 1.5
left=$(((1024 - 936) / 2))
top=$(((768 - 446) / 2))
vyr_pointer_to $((left + 726)) $((top + 195))
xdotool mousedown 1
sleep 0.3
vyr_pointer_to $((left + 400)) $((top + 300))
sleep 0.2
vyr_pointer_to $((left + 67)) $((top + 271))
sleep 0.3
xdotool mouseup 1
sleep 1
vyr_shoot partner_ai $((left - 4)) $((top - 4)) 944 454 "#86411F"
# The action cube information (344 x 346 under its caption) from a right
# click on the same palette cube, placed at the click and kept inside the
# desktop: pulled in from the right edge, its caption at (672, 344) about
# the click's height.
vyr_pointer_to $((left + 726)) $((top + 195))
xdotool mousedown 3
sleep 0.3
xdotool mouseup 3
sleep 1
vyr_pointer_to 300 100
sleep 0.5
vyr_shoot actcube_info 668 $((top + 177)) 352 374 "#86411F"
vyr_caption_shown actcube_info 668 $((top + 183)) 352

# The simple AI window (271 x 84, centred) after the AI window was closed:
# the third type (ATK, GRD, AID...) goes to the realm (8576 -> 8577), then
# the fold button opens the descriptions (the window grows to 346 high).
vyr_pointer_to 300 750
vyr_click
xdotool type --delay 80 "/ui_custom_ai"
xdotool key --delay 80 Return
sleep 1
vyr_pointer_to 300 750
vyr_click
xdotool type --delay 80 "/ui_simple_ai"
xdotool key --delay 80 Return
sleep 1.5
left=$(((1024 - 271) / 2))
top=$(((768 - 84) / 2))
start=$(wc -l < "$log")
vyr_pointer_to $((left + 135)) $((top + 38))
vyr_click
vyr_said_after "$start" 'game <- 8576 ' 60 || fail "the simple AI window did not ask for the type"
vyr_said_after "$start" 'game -> 8577 ' 60 || fail "the realm did not answer the type"
sleep 1
vyr_pointer_to $((left + 263)) $((top + 71))
vyr_click
sleep 1
vyr_pointer_to 900 100
sleep 0.5
vyr_shoot partner_simple_ai $((left - 4)) $((top - 4)) 279 354 "#86411F"

# The talk editor: the simple AI window closed ("/ui_simple_ai" again), a
# right click on the fox beside the character (object 20901) opens its menu,
# whose fifth entry opens the editor.
vyr_pointer_to 300 750
vyr_click
xdotool type --delay 80 "/ui_simple_ai"
xdotool key --delay 80 Return
sleep 1
read -r fx fy <<< "$(vyr_chara_place 20901)" || fail "the partner is not on the screen"
vyr_pointer_to "$fx" "$fy"
sleep 0.3
xdotool mousedown 3
sleep 0.3
xdotool mouseup 3
sleep 1
vyr_screenshot "$CLIENT_WINDOW" "$out/partner-menu.png"
# The menu's rows, 14 high, start at the click: "Talk lines" is the fifth.
vyr_pointer_to $((fx + 40)) $((fy + 8 + 4 * 14))
vyr_click
sleep 1.5
# The editor (288 x 290 under its caption) stands at (368, 242): its
# parchment, its caption's title and its labels in the body's brown.
vyr_pointer_to 1000 20
vyr_shoot_window partner_talk 364 214 296 322 "#E8DEC6" "#F0F0F0" "#86411F"
# Opened out (its arrow at the bottom right), a line typed and tried: the
# preview on the right with the test balloon over the fox's head.
vyr_pointer_to 642 491
vyr_click
sleep 1
vyr_pointer_to 511 414
vyr_click
xdotool type --delay 80 "Lovely weather"
vyr_pointer_to 594 491
vyr_click
sleep 1
vyr_pointer_to 1000 20
vyr_shoot_window partner_talk_test 364 214 548 322 "#E8DEC6" "#F0F0F0" "#86411F"
echo "partner gallery test passed; pictures in $gallery"
