#!/usr/bin/env bash
# A player's first road through the field on the X display of the caller (the
# test runs it under Xvfb), each step checked in the local realm's printout:
#   - the realm's party invitation is answered with a click on the box's OK:
#     the realm hears the acceptance and no move comes from that click;
#   - an instant click on the ground (press and release with no pause) and a
#     held one (300 ms) each walk the own player: the realm hears new moves;
#   - the tool bar shows its first button's tooltip when the pointer rests on it;
#   - a right drag over the field turns the camera (the picture changes);
#   - the X in the corner opens the quit window and its return button closes
#     it; Escape opens it again (its buttons drawn) and a click on its
#     leave button logs out: the realm hears the logout request and the end
#     of the countdown, and the client logs in to the world again and shows
#     the character selection;
#   - BACK in the selection goes to the login dialog's world list without
#     logging in again, and the X in the corner ends the client.
# Screenshots of every step are kept in <out dir>.
# Usage: play_road_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir>
set -euo pipefail
out=$4
# Without the realm's item scene, whose warehouse and trade windows would
# cover the ground clicked here.
export VYR_REALM_OPTIONS="--item-scene 0"
. "$(dirname "$0")/client_on_realm.sh"
vyr_client_on_realm "$@"
window=$CLIENT_WINDOW
vyr_enter_game
shot() { vyr_screenshot "$window" "$out/$1.png"; }
said() { grep -c "$1" "$VYR_OUT/realm.log" || true; }
# Waits up to $2 seconds until the realm has printed $1 more than $3 times.
realm_count_above() { vyr_realm_wait $(($2 * 10)) "\"$1\" more than $3 times" said_more_than "$1" "$3"; }
said_more_than() { [ "$(said "$1")" -gt "$2" ]; }
alive() { kill -0 "$CLIENT_PID" || fail "the client ended: $1"; }

# The realm's scripted map change and field events run in the first seconds
# after the entry; the party invitation comes 7.5 s after the first entry.
# Everything waits for the change's second map entry.
realm_count_above "game server: map entered" 60 1 || fail "the realm's map change did not end in a map entry"

# The party invitation's box: its OK button is the left one of the two
# buttons (blue wells) in the middle of the screen. The box closes itself
# (declining) 30 s after it came, so it is answered before anything else,
# even before the field has faded in: a loaded client can take longer than
# that to draw the field.
vyr_wait_quiet=1 realm_said "party invitation" 1 && fail "the invitation was answered before the box was clicked"
# buttons_in <shot> <x> <y> <w> <h>  takes the shot and sets buttons_at to
#     where the box's buttons are in it (vyr_buttons_at); fails when none.
buttons_in() {
    shot "$1"
    buttons_at=$(vyr_buttons_at "$out/$1.png" "$2" "$3" "$4" "$5")
    [ -n "$buttons_at" ]
}
vyr_wait_pause=0.5 vyr_wait_until 30 "the party invitation's buttons" buttons_in invitation 252 234 520 300 ||
    fail "no party invitation box"
ok_at=$buttons_at
moves=$(said "move reported")
read -r ok_x ok_y <<< "$ok_at"
vyr_pointer_to $((ok_x + 8)) $((ok_y + 6))
xdotool mousedown 1
sleep 0.12
xdotool mouseup 1
realm_said "party invitation accepted" 150 || fail "the box's OK did not accept the invitation"
sleep 1
shot invitation-answered
[ "$(said "move reported")" -eq "$moves" ] || fail "the click on the box walked the character"
alive "after the invitation"

# The clicks on the ground wait for the field to be drawn: a loaded client
# loads and fades in for seconds, and takes no click on the field meanwhile.
field_drawn() { shot field && awk -v g="$(vyr_grey "$out/field.png" 100 100 800 500)" 'BEGIN { exit !(g > 0.25) }'; }
vyr_wait_pause=0.5 vyr_wait_until 40 "the field drawn" field_drawn || true
sleep 1

# An instant click on the ground to the right of the figure, then a held one
# to its left. The party's members and the rabbits walk about the field, and
# a click on one of them is no walk: of each side's places the first that no
# character covers is clicked (by the places the client last logged), the
# next one when the click walked nobody all the same.
click_ground() {  # $1 the click's name, $2 instant or held, then x y of the places
    local what=$1 how=$2 moves
    shift 2
    while [ $# -ge 2 ]; do
        if vyr_ground_free "$1" "$2"; then
            moves=$(said "move reported")
            vyr_pointer_to "$1" "$2"
            if [ "$how" = instant ]; then xdotool mousedown 1 mouseup 1; else vyr_click; fi
            vyr_wait_quiet=1 realm_count_above "move reported" 10 "$moves" && return 0
        fi
        shift 2
    done
    fail "$what on the ground did not walk"
}
click_ground "an instant click" instant 700 420 760 460 640 460
sleep 1.5
shot instant-click
click_ground "a held click" held 330 420 280 460 380 460
sleep 1.5
shot held-click
alive "after the clicks on the ground"

# The tool bar's buttons carry their functions' pictures; resting on one
# shows its tooltip below the pointer. The bag opens over the bar's first two
# buttons, so the pointer rests on the first one clear of it (the equipment).
vyr_pointer_to 990 318
# The tip is the dark balloon panel with its text in white.
tool_bar_tip_shown() {
    shot tool-bar-tooltip
    tip=$(convert "$out/tool-bar-tooltip.png" -crop 60x20+958+346 +repage \
        -fx '(r < 0.3 && g < 0.3 && b < 0.35 && b >= r - 0.02) ? 1 : 0' -format '%[fx:mean]' info:)
    tip_text=$(convert "$out/tool-bar-tooltip.png" -crop 60x20+958+346 +repage -fx '(r > 0.85 && g > 0.85 && b > 0.85) ? 1 : 0' \
        -format '%[fx:mean]' info:)
    awk -v t="$tip" -v w="$tip_text" 'BEGIN { exit !(t > 0.5 && w > 0.01) }'
}
vyr_wait_pause=0.5 vyr_wait_until 20 "the tool bar's tooltip" tool_bar_tip_shown ||
    fail "no tooltip on the tool bar's first button ($tip dark, $tip_text white)"

# A right drag across the field turns the camera: the view changes far more
# than it does by itself (the weather moves) while the player stands still.
difference() { compare -metric AE -fuzz 10% "$out/$1.png" "$out/$2.png" null: 2>&1 || true; }
vyr_pointer_to 400 300
sleep 1
shot still-1
sleep 0.8
shot still-2
xdotool mousedown 3
for _ in $(seq 8); do
    xdotool mousemove_relative 20 0
    sleep 0.1
done
xdotool mouseup 3
sleep 0.2
shot after-drag
still=$(difference still-1 still-2)
turned=$(difference still-2 after-drag)
awk -v s="${still%% *}" -v t="${turned%% *}" 'BEGIN { exit !(t > 2 * s + 40000) }' ||
    fail "a right drag did not turn the camera ($turned pixels changed, $still without it)"

# The quit window sits in the middle of the screen (236 x 82): its buttons
# are drawn (return to the game at the top, leave below it).
quit_window_drawn() {
    local m
    m=$(convert "$out/$1.png" -crop 200x46+412+361 +repage -fx '(b > 0.35 && b > r + 0.1) ? 1 : 0' -format '%[fx:mean]' info:)
    awk -v m="$m" 'BEGIN { exit !(m > 0.4) }'
}
# quit_window_shown <shot> / quit_window_gone <shot>  take the shot and tell
#     whether the quit window stands in it / has gone from it.
quit_window_shown() { shot "$1" && quit_window_drawn "$1"; }
quit_window_gone() { shot "$1" && ! quit_window_drawn "$1"; }
# The X in the field's top-right corner opens it; its return button closes it.
vyr_pointer_to 1013 10
vyr_click
vyr_wait_until 20 "the quit window" quit_window_shown quit-window-x || fail "the X button did not open the quit window"
vyr_pointer_to 512 370
vyr_click
vyr_wait_until 20 "the quit window to close" quit_window_gone quit-window-returned ||
    fail "the quit window's return button did not close it"

# Escape opens it again; its leave button logs out.
xdotool windowfocus --sync "$window"
xdotool key --delay 60 Escape
vyr_wait_until 20 "the quit window" quit_window_shown quit-window ||
    fail "Escape did not open the quit window with its buttons"
logins=$(said "lobby server: login received")
accounts=$(said "account server: login received")
vyr_pointer_to 512 397
vyr_click
realm_said "logout requested (mode 0)" 50 || fail "Leave did not ask the realm for the logout"
sleep 2
shot countdown
realm_said "logout countdown ended" 150 || fail "the countdown did not end at the realm"
realm_count_above "lobby server: login received" 30 "$logins" || fail "the client did not log in to the world again"
[ "$(said "account server: login received")" -eq "$accounts" ] || fail "the client logged in to the account server again"
alive "after the logout"
# The selection dialog at the lower left: its four buttons (enter, back,
# create, delete) in a row.
vyr_wait_pause=1 vyr_wait_until 60 "the selection's buttons" buttons_in selection-again 0 600 320 168 ||
    fail "the character selection did not come back"
back_at=$buttons_at

# BACK: the login dialog with the world list; the X in the corner ends the
# client from there.
read -r enter_x enter_y <<< "$back_at"
lobby_logins=$(said "lobby server: login received")
vyr_pointer_to $((enter_x + 90)) $((enter_y + 6))
vyr_click
sleep 4
shot back-to-login
alive "after BACK"
[ "$(said "lobby server: login received")" -eq "$lobby_logins" ] || fail "BACK logged in to the world again by itself"
vyr_pointer_to 1013 10
vyr_click
vyr_wait_pause=0.1 vyr_wait_until 20 "the client to end" vyr_process_ended "$CLIENT_PID" ||
    fail "the client did not end from the login dialog"
status=0
wait "$CLIENT_PID" || status=$?
CLIENT_PID=""
[ "$status" -eq 0 ] || fail "the client ended with status $status"
echo "play road test passed; screenshots in $out"
