#!/usr/bin/env bash
# The partner-protect windows' gallery on the X display of the caller (the
# test runs it under Xvfb): into the game on the local realm with
# --partner-protect 1, which offers the room list after the scripted map
# change. The player looks at the rooms, opens one of his own, gets it ready
# and plays its stage on the stage map as its master.
#   protect_list.png      the room list with the realm's two rooms
#   protect_search.png    the search window over the stage list
#   protect_member.png    the members of Rosa's room before joining
#   protect_password.png  the password prompt of Ivo's room
#   protect_create.png    the creation window with its suggested name
#   protect_menu.png      the menu in the own room: members and the stage information
#   protect_edit.png      the edit window of the own room
#   protect_camera.png    the camera strip on the stage map
#   protect_stage.png     the menu on the stage: the gate stone's gauge, points, wave, placed objects
#   protect_minimap.png   the stage's minimap: the stage's characters, no own arrow
#   protect_wave.png      the first wave's banner at the top of the screen
#   protect_respawn.png   the respawn window after the wait
#   protect_gate.png      the stage once the partner is back (the respawn
#                         window closed), the gate stone in its second look
#   protect_result.png    the stage's result
# Usage: protect_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --partner-protect 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
vyr_second_map_entry
# The party invitation after the map change: its Cancel (547, 406) refuses it.
vyr_refuse_invitation 1 0
# The room list (664 x 404 under its caption, centred) on the realm's page.
vyr_said_after 1 'game -> 9052 ' 300 || fail "the realm sent no room list"
sleep 1.5
left=$(((1024 - 664) / 2))
top=$(((768 - 404) / 2))
vyr_shoot protect_list $((left - 4)) $((top - 22)) 672 430 "#FFFFFF"

# The search window (520 x 236, centred) over the stage list; Cancel closes it.
vyr_pointer_to $((left + 428)) $((top + 14))
vyr_click
sleep 1.5
sl=$(((1024 - 520) / 2))
st=$(((768 - 236) / 2))
vyr_shoot protect_search $((sl - 4)) $((st - 22)) 528 262 "#FFFFFF"
vyr_pointer_to $((sl + 472)) $((st + 198))
vyr_click
sleep 1

# The first room's join button: Rosa's room, viewed first; Cancel goes back.
start=$(wc -l < "$log")
vyr_pointer_to $((left + 626)) $((top + 59))
vyr_click
vyr_said_after "$start" 'game -> 9062 ' 100 || fail "the room's members were not asked for"
sleep 1.5
ml=$(((1024 - 360) / 2))
mt=$(((768 - 296) / 2))
vyr_shoot protect_member $((ml - 4)) $((mt - 22)) 368 322 "#FFFFFF"
vyr_pointer_to $((ml + 306)) $((mt + 254))
vyr_click
sleep 1

# The second room has a password: its prompt (300 x 120, centred) takes one;
# Cancel leaves it.
vyr_pointer_to $((left + 626)) $((top + 79))
vyr_click
sleep 1.5
xdotool type --delay 80 "fox"
pl=$(((1024 - 300) / 2))
pt=$(((768 - 120) / 2))
vyr_shoot protect_password $((pl - 4)) $((pt - 22)) 308 146 "#FFFFFF"
vyr_pointer_to $((pl + 248)) $((pt + 33))
vyr_click
sleep 1

# A room of one's own: the creation window (520 x 312, centred) suggests a
# name; OK opens the room, the list closes and the menu opens.
start=$(wc -l < "$log")
vyr_pointer_to $((left + 626)) $((top + 14))
vyr_click
vyr_said_after "$start" 'game -> 9055 ' 100 || fail "the creation was not allowed"
sleep 1.5
cl=$(((1024 - 520) / 2))
ct=$(((768 - 312) / 2))
vyr_shoot protect_create $((cl - 4)) $((ct - 22)) 528 338 "#FFFFFF"
start=$(wc -l < "$log")
vyr_pointer_to $((cl + 408)) $((ct + 274))
vyr_click
vyr_said_after "$start" 'game <- 9057 ' 100 || fail "the room was not opened"
vyr_said_after "$start" 'game -> 9058 ' 100 || fail "the realm did not answer the opening"
sleep 1.5
# The entering notice's OK, in the middle of the screen.
vyr_pointer_to 512 398
vyr_click
sleep 1
vyr_shoot protect_menu 16 96 308 484 "#FFFFFF"

# The master's edit button (234, 428 in the menu at 20, 120): the edit
# window (the creation window's size), then its Cancel.
vyr_pointer_to $((20 + 262)) $((120 + 436))
vyr_click
sleep 1.5
vyr_shoot protect_edit $((cl - 4)) $((ct - 22)) 528 338 "#FFFFFF"
vyr_pointer_to $((cl + 472)) $((ct + 274))
vyr_click
sleep 1

# The menu's master button and the OK of the question it asks.
master_button_ok() {
    vyr_pointer_to $((20 + 262)) $((120 + 12))
    vyr_click
    sleep 1
    vyr_pointer_to 474 398
    vyr_click
}

# Ready: the master's button asks; its OK sends 9076 and the realm takes the
# room to the stage map.
start=$(wc -l < "$log")
master_button_ok
vyr_said_after "$start" 'game <- 9076 ' 100 || fail "the ready was not sent"
vyr_map_entries 3 || fail "the stage map was not entered"
sleep 2
# The camera strip: 400 x 20 at the top, 610 px left of the right edge.
vyr_shoot protect_camera $((1024 - 610 - 2)) 0 404 26 "#225282"

# On the stage the master's button starts it (a question, OK).
start=$(wc -l < "$log")
master_button_ok
vyr_said_after "$start" 'game <- 9078 ' 100 || fail "the stage was not started"
vyr_said_after "$start" 'game -> 9084 ' 100 || fail "the realm did not play the stage"
sleep 1
# The first wave's banner (256 x 48, gold frame) shows for four seconds at
# the top of the screen, 25 pixels down, centred.
vyr_shoot protect_wave $(((1024 - 256) / 2 - 4)) 21 264 56 "#D8A838"
vyr_shoot protect_respawn $(((1024 - 240) / 2 - 4)) $(((768 - 80) / 2 - 22)) 248 106 "#86411F"
vyr_shoot protect_stage 16 96 308 484 "#FFFFFF"
# The stage's minimap (138 x 149 at the right edge, 10 from it, top 30),
# its caption pressed to bring it in front of the inventory: the stage's
# picture with its characters' marks (the own partner green) and no own
# arrow.
vyr_pointer_to $((876 + 40)) $((30 + 4))
vyr_click
vyr_shoot protect_minimap 876 30 138 149 "#3C7A30"
# After the wait the respawn window's OK asks for the partner (9085); the
# realm revives it and the window closes; the last wave comes eight seconds
# later.
sleep 2
vyr_screenshot "$CLIENT_WINDOW" "$out/protect_respawn_before_ok-screen.png"
start=$(wc -l < "$log")
asked=0
for _ in 1 2 3 4 5; do
    vyr_pointer_to $(((1024 - 240) / 2 + 120)) $(((768 - 80) / 2 + 63))
    vyr_click
    vyr_wait_quiet=1 vyr_said_after "$start" 'game <- 9085 ' 20 && asked=1 && break
    sleep 1
done
[ "$asked" = 1 ] || fail "the respawn window's OK sent no 9085"
# The respawn window closes once the partner lives (its brown line leaves
# the middle of the screen; the last wave comes eight seconds later); the gate stone in its second look (700 of 1000
# HP: the lintel chipped) stands two cells from the character.
# Under a heavy load the result may come first and cover the place; then
# the shot is left out with a note.
respawn_closed() {  # whether the window has gone (closed=1) or the result has come
    vyr_screenshot "$CLIENT_WINDOW" "$out/protect_respawned-screen.png"
    grep -q "game -> 9082 " "$log" && return 0
    awk -v s="$(vyr_share "$out/protect_respawned-screen.png" 402 374 220 14 "#86411F")" \
        'BEGIN { exit !(s < 0.002) }' && closed=1
}
closed=0
vyr_wait_until 20 "the respawn window to close" respawn_closed || true
if [ "$closed" = 1 ]; then
    cp "$out/protect_respawned-screen.png" "$gallery/protect_gate.png"
else
    grep -q "game -> 9082 " "$log" || fail "the respawn window stayed after the partner came back"
    echo "note: the result came before the respawn window was seen closed; no protect_gate shot" >&2
fi
vyr_said_after 1 'game -> 9082 ' 300 || fail "the realm did not end the stage"
sleep 1.5
vyr_shoot protect_result $(((1024 - 300) / 2 - 4)) $(((768 - 240) / 2 - 22)) 308 266 "#FFFFFF"
start=$(wc -l < "$log")
vyr_pointer_to 512 $(((768 - 240) / 2 + 202))
vyr_click
vyr_said_after "$start" 'game <- 9075 ' 100 || fail "the result's OK was not sent"
# The realm brings the character back to the meadow.
vyr_map_entries 4 || fail "the character did not come back from the stage"
echo "partner protection gallery test passed; pictures in $gallery"
