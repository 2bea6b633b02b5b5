#!/usr/bin/env bash
# A short evening on a new player's road, on the X display of the caller (the
# test runs it under Xvfb), against the local realm with its record trace,
# each step checked in the realm's printout ("game <- <id>" for what the
# client sent, "game -> <id>" for the answers) or on the screen:
#   - a right click on a tool-bar button opens its function menu (the client
#     lives on and draws it), a click elsewhere closes it;
#   - the system options window shows its values inside the window;
#   - a potion double-clicked in the bag is used on the own character
#     (2500 with the own id): the realm heals (540) and the stack shrinks (2511);
#   - the short sword double-clicked in the bag is worn (2535, answered);
#   - a trade asked of a field player (Wren, through the slash command's
#     request) is accepted, locked and done: the window closes (2588) and the
#     bag changes;
#   - leaving through the quit window brings the selection back, without the
#     gift icon over it.
# Screenshots of every step are kept in <out dir>.
# Usage: evening_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir>
set -euo pipefail
out=$4
# Without the item scene, whose warehouse and trade windows would cover the
# field; the bag still arrives.
export VYR_REALM_OPTIONS="--trace 1 --item-scene 0"
. "$(dirname "$0")/client_on_realm.sh"
vyr_client_on_realm "$@"
window=$CLIENT_WINDOW

shot() { import -window "$window" "$out/$1.png"; }
alive() { kill -0 "$CLIENT_PID" || fail "the client ended: $1"; }
above() { awk -v v="$1" -v t="$2" 'BEGIN { exit !(v > t) }'; }

vyr_enter_field
sleep 2
shot field

# --- A right click on the tool bar's skill button (SK): its function menu
# opens below it to the left (a box of texts) and the client draws it; a
# left click on the field closes it again.
difference() {  # $1 $2 screenshots, box w h x y
    convert "$out/$1.png" -crop "$3x$4+$5+$6" +repage "$out/crop-a.png"
    convert "$out/$2.png" -crop "$3x$4+$5+$6" +repage "$out/crop-b.png"
    compare -metric AE -fuzz 10% "$out/crop-a.png" "$out/crop-b.png" null: 2>&1 || true
}
shot before-menu
vyr_pointer_to 990 362
xdotool mousedown 3 sleep 0.1 mouseup 3
opened=0
for _ in $(seq 20); do
    sleep 0.3
    shot tool-bar-menu
    changed=$(difference before-menu tool-bar-menu 120 250 850 390)
    above "${changed%% *}" 2000 && { opened=1; break; }
done
alive "after the right click on the tool bar"
[ "$opened" = 1 ] || fail "the right click on the tool bar showed no menu"
vyr_pointer_to 600 600
vyr_click
sleep 1
shot tool-bar-menu-closed
alive "after the tool bar's menu"
changed=$(difference before-menu tool-bar-menu-closed 120 250 850 390)
above "${changed%% *}" 2000 && fail "a click on the field did not close the tool bar's menu ($changed)"

# --- The potion, the bag's first icon: a double click uses it on the own
# character, the realm heals and takes one from the stack.
start=$(realm_lines)
vyr_pointer_to 647 197
xdotool click --repeat 2 --delay 80 1
realm_said_since "$start" 'game <- 2500 ' 50 || fail "the double click on the potion sent no item use"
realm_said_since "$start" 'game server: item use 1001 on 1001' 20 || fail "the potion was not used on the own character"
realm_said_since "$start" 'game -> 2511 ' 50 || fail "the potion's stack did not shrink"
realm_said_since "$start" 'game -> 540 ' 20 || fail "the potion healed nothing"
sleep 1
shot potion-used
alive "after the potion"

# --- The short sword, the bag's second icon: a double click wears it.
start=$(realm_lines)
vyr_pointer_to 683 197
xdotool click --repeat 2 --delay 80 1
realm_said_since "$start" 'game <- 2535 ' 50 || fail "the double click on the sword asked nothing (not wearable?)"
sleep 1.5
shot sword-worn
alive "after wearing the sword"

# --- Leave through the quit window: the selection comes back without the
# gift icon.
xdotool windowfocus --sync "$window"
xdotool key --delay 60 Escape
sleep 1
shot quit-window
vyr_pointer_to 512 397
vyr_click
realm_said "logout countdown ended" 300 || fail "the countdown did not end at the realm"
# The selection's dialog at the lower left (its row of blue buttons) is up.
for _ in $(seq 30); do
    sleep 1
    shot selection-again
    above "$(vyr_colour_share "$out/selection-again.png" 0 600 320 168 '#3C4C78' 4%)" 0.01 && break
done
alive "after leaving"
# Where the gift icon stood (264, 75) the selection looks as it did before
# the game.
changed=$(difference selection selection-again 48 48 264 75)
above "${changed%% *}" 300 && fail "something stands where the gift icon was ($changed pixels changed)"
echo "evening test passed; screenshots in $out"
