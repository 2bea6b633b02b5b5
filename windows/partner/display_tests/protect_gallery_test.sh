#!/usr/bin/env bash
# The partner-protect windows' gallery on the X display of the caller (the
# test runs it under Xvfb): into the game on the local realm with
# --partner-protect 1, which offers the room list after the scripted map
# change and, once the character joined a room, has the room's master start
# its stage.
#   protect_list.png     the room list with the realm's two rooms
#   protect_member.png   the members of Rosa's room before joining
#   protect_menu.png     the menu in the room: members and the stage information
#   protect_respawn.png  the respawn window counting down during the stage
#   protect_result.png   the stage's result
# Usage: protect_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
out=$4
gallery=$5
export VYR_REALM_OPTIONS="--trace 1 --partner-protect 1"
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_client_on_realm "$1" "$2" "$3" "$out"
mkdir -p "$gallery"
vyr_enter_game
vyr_second_map_entry
log=$out/realm.log

# The party invitation after the map change: its Cancel (547, 406) refuses it.
realm_sent 6602 || fail "the realm sent no party invitation"
sleep 1
vyr_pointer_to 547 406
vyr_click
# The room list (664 x 404 under its caption, centred) on the realm's page.
vyr_said_after 1 'game -> 9052 ' 300 || fail "the realm sent no room list"
sleep 1.5
left=$(((1024 - 664) / 2))
top=$(((768 - 404) / 2))
vyr_shoot protect_list $((left - 4)) $((top - 22)) 672 430 "#FFFFFF"
# The first room's join button: Rosa's room, viewed first.
start=$(wc -l < "$log")
vyr_pointer_to $((left + 626)) $((top + 59))
vyr_click
vyr_said_after "$start" 'game -> 9062 ' 100 || fail "the room's members were not asked for"
sleep 1.5
left=$(((1024 - 360) / 2))
top=$(((768 - 296) / 2))
vyr_shoot protect_member $((left - 4)) $((top - 22)) 368 322 "#FFFFFF"
# OK joins; the menu opens at its first place with the room's members.
start=$(wc -l < "$log")
vyr_pointer_to $((left + 242)) $((top + 254))
vyr_click
vyr_said_after "$start" 'game <- 9063 ' 100 || fail "the join was not sent"
vyr_said_after "$start" 'game -> 9064 ' 100 || fail "the realm did not answer the join"
sleep 1.5
vyr_shoot protect_menu 16 96 308 484 "#FFFFFF"
# The entering notice's OK, in the middle of the screen.
vyr_pointer_to 512 398
vyr_click
# The master starts the stage: the first wave and the respawn wait.
vyr_said_after "$start" 'game -> 9084 ' 300 || fail "the realm did not start the stage"
sleep 1
vyr_shoot protect_respawn $(((1024 - 240) / 2 - 4)) $(((768 - 80) / 2 - 22)) 248 106 "#86411F"
vyr_said_after "$start" 'game -> 9082 ' 300 || fail "the realm did not end the stage"
sleep 1.5
vyr_shoot protect_result $(((1024 - 300) / 2 - 4)) $(((768 - 240) / 2 - 22)) 308 266 "#FFFFFF"
start=$(wc -l < "$log")
vyr_pointer_to $((512 - 150 + 150)) $(((768 - 240) / 2 + 202))
vyr_click
vyr_said_after "$start" 'game <- 9075 ' 100 || fail "the result's OK was not sent"
echo "partner protection gallery test passed; pictures in $gallery"
