#!/usr/bin/env bash
# A new player's first minutes on the field, on the X display of the caller
# (the test runs it under Xvfb), against the local realm with its record
# trace on: into the game; once the realm's scripted
# map change has run, the field with its monsters, NPC, HP bars and weather;
# a rabbit is clicked until it dies and drops an item (and is attacked no
# more), the item is clicked
# and picked up, and Insert sits the character down. Each step is checked in
# the realm's printout ("game <- <id> <name>" for what the client sent,
# "game -> ..." for the answers); the screenshots are kept in <out dir>.
# Usage: field_play_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir>
set -euo pipefail
out=$4
# Without the item scene, whose warehouse and trade windows would cover
# the field.
export VYR_REALM_OPTIONS="--trace 1 --item-scene 0"
. "$(dirname "$0")/client_on_realm.sh"
vyr_client_on_realm "$@"
window=$CLIENT_WINDOW
log=$out/realm.log

shot() { vyr_screenshot "$window" "$out/$1.png"; }
# The box "w h x y" of a colour within the region (x, y, w, h) of a screenshot.
# The inventory, open by default at the top right, is painted out first: its
# icons carry the colours of the things looked for on the ground.
colour_box_in() {
    convert "$1" -fill black -draw "rectangle 612,100 1015,305" -crop "$6x$7+$4+$5" +repage "$out/region.png"
    colour_box "$out/region.png" "$2" "$3" | awk -v x="$4" -v y="$5" '{ print $1, $2, $3 + x, $4 + y }'
}

# The bounding box "w h x y" of the pixels near a colour in a screenshot, or
# nothing when there are none.
colour_box() {
    convert "$1" -alpha off -fuzz "$3" -fill '#01FE02' -opaque "$2" -fuzz 0 -fill black +opaque '#01FE02' -trim \
        -format '%w %h %X %Y' info: 2> /dev/null | awk '$1 > 1 && $2 > 1 { print $1, $2, $3 + 0, $4 + 0 }'
}

# --- Into the game with Enter, through the scripted map change (4605) four
# seconds after the entry, to the second map entry (4606).
vyr_enter_field
sleep 4
shot field

# --- A rabbit is attacked until it dies and drops an item. It is clicked
# where the client says it stands on the screen (vyr_chara_place): the field
# rabbit 10001, else 10003 (which leaves and comes back). A search by colour
# took the own character's red marks below it for part of the rabbit, and its
# clicks fell on the chat log.
# attacks_ended  whether the rabbit dropped its item or no attack was sent
#     since the last look (attacks: the count then).
attacks_ended() {
    local now
    [ "$(realm_since "$start" 'game -> 2005 ')" -gt 0 ] && return 0
    now=$(realm_since "$start" 'game <- 3999 ')
    [ "$now" = "$attacks" ] && return 0
    attacks=$now
    return 1
}
rabbit_place() {  # $1 mark: a place settled after it, else the last one
    vyr_chara_place 10001 "$1" 30 2> /dev/null || vyr_chara_place 10003 "$1" 30
}
place=$(rabbit_place 0) || fail "no rabbit on the screen"
read -r rabbit_x rabbit_y <<< "$place"
start=$(realm_lines)
dropped=0
mark=0
for _ in $(seq 16); do
    # The camera follows the character as it walks up: the rabbit's place is
    # taken again before each click, from after the last one once the view
    # has moved.
    place=$(rabbit_place "$mark") || fail "the rabbit left the screen"
    read -r rabbit_x rabbit_y <<< "$place"
    mark=$(vyr_client_log_mark)
    vyr_pointer_to "$rabbit_x" "$rabbit_y"
    vyr_click
    # A held target is attacked again by itself: no new click while the
    # attacks go on (a look every three seconds, two minutes at most).
    attacks=-1
    vyr_wait_pause=3 vyr_wait_until 120 "the attacks to stop or the rabbit's drop" attacks_ended || true
    if [ "$(realm_since "$start" 'game -> 2005 ')" -gt 0 ]; then dropped=1; break; fi
done
shot attack
[ "$(realm_since "$start" 'game <- 3999 AttackRequest')" -gt 0 ] || fail "the click on the rabbit sent no attack"
[ "$(realm_since "$start" 'game -> 4001 AttackResult')" -gt 0 ] || fail "the realm did not answer the attack"
[ "$(realm_since "$start" 'game -> 540 ')" -gt 0 ] || fail "the realm sent no hit points"
[ "$(realm_since "$start" 'game -> 5500 ')" -gt 0 ] || fail "the rabbit did not die"
[ "$dropped" = 1 ] || fail "the dead rabbit dropped nothing"
realm_said_since "$start" 'game -> 4645 ' 60 || fail "the body did not leave"
# The dead body is attacked no more: at most the request already under way
# when the death arrived follows it.
death=$(grep -n 'game -> 5500 ' "$log" | tail -1 | cut -d: -f1)
[ "$(realm_since "$death" 'game <- 3999 ')" -le 1 ] || fail "the client went on attacking the dead rabbit"
sleep 2
shot drop

# --- The dropped potion (its icon orange-red on the ground) is clicked and
# picked up. A party invitation of the realm's social session may stand over
# it: its BACK button answers it first.
row=$(colour_box_in "$out/drop.png" '#3C4C78' 4% 330 380 360 50)
if [ -n "$row" ]; then
    read -r bw bh bx by <<< "$row"
    vyr_pointer_to $((bx + bw - 28)) $((by + bh / 2))
    vyr_click
    sleep 2
    shot drop
fi
start=$(realm_lines)
for _ in $(seq 6); do
    # The whole field; colour_box_in paints out the inventory, whose first
    # icon has the potion's colour.
    potion=$(colour_box_in "$out/drop.png" '#E85818' 6% 240 60 700 600)
    if [ -n "$potion" ]; then
        read -r pw ph px py <<< "$potion"
        cx=$((px + pw / 2))
        cy=$((py + ph / 2))
        if [ "$cx" -lt 440 ] && [ "$cy" -gt 555 ]; then
            # Under the chat log, which keeps the click: walk halfway
            # towards it first (the camera follows) and look again.
            vyr_pointer_to $(((cx + 512) / 2)) $(((cy + 480) / 2))
            vyr_click
            sleep 3
            shot drop
            continue
        fi
        vyr_pointer_to "$cx" "$cy"
    else
        # Where the rabbit fell.
        vyr_pointer_to "$rabbit_x" $((rabbit_y + 15))
    fi
    vyr_click
    realm_said_since "$start" 'game -> 2021 ' 60 && break
    shot drop
done
[ "$(realm_since "$start" 'game <- 2020 PopUpAnswer')" -gt 0 ] || fail "the click on the item sent no pick-up"
realm_said_since "$start" 'game -> 2021 ' 40 || fail "the realm did not put the item into the inventory"
shot picked

# --- Insert sits down.
start=$(realm_lines)
xdotool windowfocus --sync "$window"
xdotool key --delay 80 Insert
realm_said_since "$start" 'game <- 5050 ' 50 || fail "Insert sent no sit"
realm_said_since "$start" 'game -> 4636 ' 50 || fail "the realm did not seat the character"
sleep 2
shot sit
kill -0 "$CLIENT_PID" || fail "the client ended in the game"
echo "field play test passed; screenshots in $out: selection creation field attack drop picked sit"
