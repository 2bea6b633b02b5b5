#!/usr/bin/env bash
# The abyss windows' gallery on the X display of the caller (the test runs it
# under Xvfb): into the game on the local realm with --abyss 1, which lists
# the abyss teams after the scripted map change.
#   abyss_team_list.png    the team list: three teams, one locked
#   abyss_team_detail.png  the first team's levels and accepted jobs
#   abyss_team_set.png     the team creation window (register button)
#   abyss_ranking.png      the ranking the lobby lists once the list closed
#   abyss_mission.png      the mission on floor 7 that comes with it
# Usage: abyss_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --abyss 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
vyr_second_map_entry

# The realm's party invitation comes after the map change; the invitation
# box's Cancel (547, 406) refuses it.
vyr_said_after 1 'game -> 8932 ' 300 || fail "the realm did not list the abyss teams"
vyr_refuse_invitation 1.5 0.8

# The team list: 656 x 416, centred.
left=$(((1024 - 656) / 2))
top=$(((768 - 416) / 2))
vyr_shoot abyss_team_list $((left - 4)) $((top - 24)) 664 444 "#86411F"

# The first row's detail button opens the detail window (220 x 150, centred).
vyr_pointer_to $((left + 427)) $((top + 59))
vyr_click
sleep 1
dleft=$(((1024 - 220) / 2))
dtop=$(((768 - 150) / 2))
vyr_shoot abyss_team_detail $((dleft - 4)) $((dtop - 24)) 228 178 "#86411F"
# Its caption's close icon.
vyr_pointer_to $((dleft + 200)) $((dtop - 2))
vyr_click
sleep 0.5

# The register button asks the realm, whose answer opens the creation window (300 x 212, centred).
start=$(wc -l < "$log")
vyr_pointer_to $((left + 40)) $((top + 396))
vyr_click
vyr_said_after "$start" 'game <- 8934 ' 60 || fail "the register button sent nothing"
vyr_said_after "$start" 'game -> 8935 ' 60 || fail "the realm did not open the creation window"
sleep 1
sleft=$(((1024 - 300) / 2))
stop=$(((768 - 212) / 2))
vyr_shoot abyss_team_set $((sleft - 4)) $((stop - 24)) 308 240 "#86411F"
start=$(wc -l < "$log")
vyr_pointer_to $((sleft + 280)) $((stop - 2))
vyr_click
vyr_said_after "$start" 'game <- 8936 ' 60 || fail "closing the creation window did not reach the realm"

# Closing the list brings the ranking (410 x 318, centred) and the mission (at 8, 120).
start=$(wc -l < "$log")
vyr_pointer_to $((left + 636)) $((top - 2))
vyr_click
vyr_said_after "$start" 'game <- 8933 ' 60 || fail "closing the list did not reach the realm"
vyr_said_after "$start" 'game -> 8952 ' 60 || fail "the realm started no mission"
sleep 1.5
rleft=$(((1024 - 410) / 2))
rtop=$(((768 - 318) / 2))
vyr_shoot abyss_ranking $((rleft - 4)) $((rtop - 24)) 418 346 "#86411F"
vyr_shoot abyss_mission 4 96 218 106 "#86411F"
echo "abyss gallery test passed; pictures in $gallery"
