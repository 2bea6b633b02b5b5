#!/usr/bin/env bash
# A short evening on a new player's road, on the X display of the caller (the
# test runs it under Xvfb), against the local realm with its record trace,
# each step checked in the realm's printout ("game <- <id>" for what the
# client sent, "game -> <id>" for the answers) or on the screen:
#   - the realm's party invitation is declined with its box's BACK;
#   - a right click on a tool-bar button opens its function menu (the client
#     lives on and draws it), a click elsewhere closes it;
#   - a potion double-clicked in the bag is used on the own character
#     (2500 with the own id): the realm heals (540) and the stack shrinks
#     (2511); dragged onto the shortcut bar, its key uses it the same way;
#   - the short sword double-clicked in the bag is worn (2535, answered);
#   - Slash, dragged from the skill window onto the shortcut bar, is aimed by
#     its key and used on a rabbit with a click (4999, answered with 5005);
#   - a trade asked of Brandt through his right-click menu is accepted, the
#     apple offered and locked, and the trade done by the completing button:
#     the window closes (2588, and on the screen) and the apple leaves the
#     bag (2511);
#   - the gatekeeper's talk of several pages is turned by its NEXT button;
#   - the system options open from the tool bar with their values inside the
#     window, a row is changed and OK closes them;
#   - after the skill the player goes on: a click on bare ground walks (4600,
#     a move, where a stuck skill sent a battle stance of 0 instead), a click
#     on the gatekeeper starts his talk (1015, his page on the screen) and the
#     potion's key uses it (2500 on the own character, 2511);
#   - leaving through the quit window brings the selection back, without the
#     gift icon over it.
# Before all of it a mistyped password is refused: the realm lists one account
# server, as scripts/run-client does, so the refusal's box shows why, the
# client lives under it until its OK and then ends, and a fresh client logs in.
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

shot() { vyr_screenshot "$window" "$out/$1.png"; }
alive() { kill -0 "$CLIENT_PID" || fail "the client ended: $1"; }
above() { awk -v v="$1" -v t="$2" 'BEGIN { exit !(v > t) }'; }
# A loaded machine draws a window seconds after what opened it: waits (up to
# 30 s) until a colour (give or take the fuzz) fills more than half of the
# w x h box at (x, y) of the screenshot <name>; wait_parchment waits so for
# the windows' parchment (#DBD6BD; a shade lighter where a window lets the
# field through).
wait_colour() {  # $1 name, $2 x, $3 y, $4 w, $5 h, $6 colour, $7 fuzz
    vyr_wait_pause=0.5 vyr_wait_until 30 "$1: $6 over half of ($2, $3) $4 x $5" colour_over "$@" 0.5
}
# colour_over <name> <x> <y> <w> <h> <colour> <fuzz> <least>  takes the
#     screenshot <name> and tells whether the colour fills more than <least>
#     of the box; colour_under likewise whether it fills less.
colour_over() { shot "$1" && above "$(vyr_colour_share "$out/$1.png" "$2" "$3" "$4" "$5" "$6" "$7")" "$8"; }
colour_under() { shot "$1" && above "$8" "$(vyr_colour_share "$out/$1.png" "$2" "$3" "$4" "$5" "$6" "$7")"; }
wait_parchment() { wait_colour "$@" '#DBD6BD' 4%; }  # $1 name, $2 x, $3 y, $4 w, $5 h

# --- A mistyped password first. The refusal's box stands in the middle of
# the screen over the login dialog (about 196 x 66 at (414, 351) for the
# sample text "The password is wrong."): a parchment strip above its text,
# the text in the windows' brown, its OK (a blue button) below at (512, 398).
# It must stand while the client lives: the client waits for its OK, which
# then ends it (the realm lists one account server), and nothing reached the
# lobby. A fresh client then logs in.
vyr_type_login "not-$REALM_PASSWORD"
realm_said "account server: login received" 600 || vyr_login_lost "the mistyped login did not reach the account server"
refusal_shown() {  # $1 screenshot
    above "$(vyr_colour_share "$out/$1.png" 420 355 180 8 '#DBD6BD' 4%)" 0.8 &&
        above "$(vyr_colour_share "$out/$1.png" 424 366 176 16 '#86411F')" 0.03 &&
        above "$(vyr_colour_share "$out/$1.png" 486 392 50 12 '#3C4C78')" 0.8
}
refusal_on_screen() {
    alive "at once with the mistyped password, without a box to read"
    shot refusal
    refusal_shown refusal
}
vyr_wait_pause=0.5 vyr_wait_until 30 "the refusal's box" refusal_on_screen ||
    fail "the mistyped password showed no box with its text and OK (see $out/refusal.png)"
sleep 3
alive "under the refusal's box, before its OK"
shot refusal-held
refusal_shown refusal-held || fail "the refusal's box went by itself (see $out/refusal-held.png)"
vyr_wait_quiet=1 realm_said "lobby server: login received" 1 && fail "the mistyped password reached the lobby"
vyr_pointer_to 512 398
vyr_click
vyr_wait_pause=0.5 vyr_wait_until 60 "the client to end" vyr_process_ended "$CLIENT_PID" ||
    fail "the refusal's OK did not end the client within a minute (one account server listed)"
wait "$CLIENT_PID" 2> /dev/null || true
vyr_start_client "$1"
window=$CLIENT_WINDOW

vyr_enter_field
sleep 2
shot field

# --- The realm's party invitation (a box in the middle of the screen, 7.5 s
# after the entry) is declined first with its BACK button: it would hold the
# keys, and it declines itself 30 s after it came, which the steps below
# outlast on a loaded machine.
# The click waits for the box's parchment in the strip left of its buttons.
realm_sent 6602 || fail "no party invitation came"
wait_parchment invitation 340 392 100 8 || fail "the party invitation's box did not show (see $out/invitation.png)"
start=$(realm_lines)
vyr_pointer_to 546 406
vyr_click
realm_said_since "$start" 'game <- 6607 ' 150 || fail "the invitation's BACK was not answered"

# --- A right click on the tool bar's skill button (SK): its function menu
# opens below it to the left (a parchment box of texts, at (848, 385)) and
# the client draws it; a left click on the field closes it again. The menu
# is told by its parchment: the field behind it changes its light on its own.
difference() {  # $1 $2 screenshots, box w h x y
    convert "$out/$1.png" -crop "$3x$4+$5+$6" +repage "$out/crop-a.png"
    convert "$out/$2.png" -crop "$3x$4+$5+$6" +repage "$out/crop-b.png"
    compare -metric AE -fuzz 10% "$out/crop-a.png" "$out/crop-b.png" null: 2>&1 || true
}
shot before-menu
vyr_pointer_to 990 362
xdotool mousedown 3 sleep 0.1 mouseup 3
wait_parchment tool-bar-menu 860 400 90 200 || fail "the right click on the tool bar showed no menu (see $out/tool-bar-menu.png)"
alive "after the right click on the tool bar"
vyr_pointer_to 600 600
vyr_click
closed=0
vyr_wait_pause=0.5 vyr_wait_until 30 "the tool bar's menu to close" \
    colour_under tool-bar-menu-closed 860 400 90 200 '#DBD6BD' 4% 0.05 && closed=1
alive "after the tool bar's menu"
[ "$closed" = 1 ] || fail "a click on the field did not close the tool bar's menu (see $out/tool-bar-menu-closed.png)"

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

# --- The potion dragged onto the shortcut bar's sixth slot (F6, at the top),
# then F6 uses it the same way.
vyr_pointer_to 647 197
xdotool mousedown 1
for _ in $(seq 6); do
    xdotool mousemove_relative -- -32 -30
    sleep 0.1
done
vyr_pointer_to 462 26
xdotool mouseup 1
sleep 1
shot potion-on-shortcut
# F6 uses a potion on the own character: the realm heals and the stack shrinks.
potion_by_key() {  # $1 when (for the messages), $2 screenshot
    local start
    start=$(realm_lines)
    xdotool windowfocus --sync "$window"
    xdotool key --delay 80 F6
    realm_said_since "$start" 'game server: item use 1001 on 1001' 50 || fail "$1 F6 did not use the potion on the own character"
    realm_said_since "$start" 'game -> 2511 ' 50 || fail "$1 the potion's stack did not shrink by its shortcut"
    sleep 1
    shot "$2"
    alive "$1 the potion's shortcut"
}
potion_by_key "after placing it," potion-by-shortcut

# --- The short sword, the bag's second icon: a double click wears it.
start=$(realm_lines)
vyr_pointer_to 683 197
xdotool click --repeat 2 --delay 80 1
realm_said_since "$start" 'game <- 2535 ' 50 || fail "the double click on the sword asked nothing (not wearable?)"
# The answer (2536) for the sword (serial 1002 = 00 00 03 ea): the right hand (08), granted (00).
realm_said_since "$start" 'game -> 2536 ItemEquipResult (12 bytes) 00 00 03 ea 08 00' 50 ||
    fail "the realm did not put the sword into the right hand"
sleep 1.5
shot sword-worn
alive "after wearing the sword"

# --- A trade with a field player: a right click on Brandt (2001) opens his
# menu, its third entry (Trade) asks him; he accepts and the trade window
# opens at the lower left. The bag's third icon (apples, now that the sword
# is worn) double-clicked offers one, OK locks the offer (the partner locks
# too) and the trade button beside it completes the trade: the window
# closes (2588) and the piece leaves the bag (2511).
read -r cx cy <<< "$(vyr_chara_place 2001 "$(vyr_client_log_mark)" 10)" || fail "Brandt was never seen on the screen"
# The mender stands just left of Brandt; the pick rays reach 12 pixels round
# the cursor, so the click keeps to Brandt's right half, or both are under it
# and the client asks which of the two is meant.
cx=$((cx + 12))
start=$(realm_lines)
vyr_pointer_to "$cx" "$cy"
xdotool mousedown 3 sleep 0.1 mouseup 3
wait_parchment brandt-menu $((cx + 10)) $((cy + 10)) 40 30 || fail "the right click on Brandt showed no menu (see $out/brandt-menu.png)"
vyr_pointer_to $((cx + 30)) $((cy + 36))
vyr_click
realm_said_since "$start" 'game server: trade request to 2001' 50 || fail "the menu's Trade asked no trade"
realm_said_since "$start" 'game -> 2575 ' 50 || fail "Brandt did not accept the trade"
wait_parchment trade-window 170 620 380 20 || fail "the trade window did not open (see $out/trade-window.png)"
vyr_pointer_to 719 197
xdotool click --repeat 2 --delay 80 1
# The offer (a red apple in the own side's first cell) is in before the lock.
wait_colour trade-offered 170 476 16 16 '#E03020' 6% || fail "the apple was not offered (see $out/trade-offered.png)"
vyr_pointer_to 286 662
vyr_click
realm_said_since "$start" 'game <- 2587 ' 50 || fail "the lock sent no offer"
realm_said_since "$start" 'game -> 2585 ' 50 || fail "the realm did not answer the lock"
# Locked, the OK (at 257..313 of the window's button row) greys and the
# completing button (TRADE, a blue dialog button between the OK and BACK,
# which starts at 419) is the row's left-most enabled one: it is found there
# by its look and clicked in its middle.
trade_button_shown() {
    shot trade-locked
    trade_at=$(vyr_buttons_at "$out/trade-locked.png" 250 658 300 8)
    [ -n "$trade_at" ] && [ "${trade_at%% *}" -gt 320 ] && [ "${trade_at%% *}" -lt 400 ] && return 0
    trade_at=""
    return 1
}
trade_at=""
vyr_wait_pause=0.5 vyr_wait_until 30 "the trade's completing button" trade_button_shown || true
[ -n "$trade_at" ] || fail "the locked trade showed no completing button beside its greyed OK (see $out/trade-locked.png)"
read -r trade_x _ <<< "$trade_at"
vyr_pointer_to $((trade_x + 28)) 662
vyr_click
realm_said_since "$start" 'game <- 2581 ' 50 || fail "the trade button did not decide the trade"
realm_said_since "$start" 'game -> 2588 ' 50 || fail "the trade did not end"
realm_said_since "$start" 'game -> 251[01] ' 20 || fail "the offered piece did not leave the bag"
# The window goes from the screen: its parchment leaves the strip it filled.
closed=0
vyr_wait_pause=0.5 vyr_wait_until 30 "the trade's window to go" colour_under trade-done 170 620 380 20 '#DBD6BD' 4% 0.2 &&
    closed=1
[ "$closed" = 1 ] || fail "the done trade's window stayed on the screen (see $out/trade-done.png)"
alive "after the trade"

# --- A multi-page talk: the gatekeeper (10000001, clicked where the client
# last drew him) speaks more than a page; his page's NEXT button (wherever
# the look in force puts it) turns to the second page, which shows other
# lines. The pages are read to their end and his question is cancelled.
# The bag is closed first by its close icon: it stands over the gatekeeper.
vyr_pointer_to 998 119
vyr_click
sleep 1
shot before-talk
start=$(realm_lines)
for _ in $(seq 6); do
    vyr_click_chara 10000001 "$(vyr_client_log_mark)" || fail "the gatekeeper was never seen on the screen"
    realm_said_since "$start" 'game -> 1015 ' 60 && break
done
realm_said_since "$start" 'game -> 1015 ' 10 || fail "the click on the gatekeeper started no talk (see $out/before-talk.png)"
vyr_npc_talk_page_shown "$out/talk-first-page.png" || fail "the gatekeeper's talk did not show (see $out/talk-first-page.png)"
read -r next_x next_y <<< "$VYR_NPC_TALK_NEXT"
vyr_pointer_to "$next_x" "$next_y"
vyr_click
# The second page is waited for (a loaded machine draws it seconds later).
page_turned() {
    vyr_npc_talk_page_shown "$out/talk-second-page.png" || fail "NEXT closed the talk after its first page"
    changed=$(difference talk-first-page talk-second-page 300 150 690 282)
    above "${changed%% *}" 300
}
vyr_wait_pause=0.5 vyr_wait_until 30 "the talk's second page" page_turned || true
above "${changed%% *}" 300 || fail "NEXT did not turn the page (see $out/talk-second-page.png)"
# The rest is read to its end: a page is turned once it shows other lines
# than the page turned before it (the page shown first, so far), or again
# when the click has not turned it in ten seconds; then the question (centred)
# is declined. The question may open behind the window that holds the keys: a
# click on its caption brings it to the front, its BACK declines it.
# <first page> is the screenshot of the page shown first.
# talk_read  (a look of finish_talk) turns the page shown when it is new or
#     has stood unturned for twenty looks; whether no page shows any more.
talk_read() {
    local changed
    shot talk-reading
    above "$(vyr_npc_talk_page_share "$out/talk-reading.png")" 0.2 || return 0
    changed=$(difference talk-turned talk-reading 300 150 690 282)
    if above "${changed%% *}" 300 || [ "$unturned" -ge 20 ]; then
        cp "$out/talk-reading.png" "$out/talk-turned.png"
        vyr_pointer_to "$next_x" "$next_y"
        vyr_click
        unturned=0
    fi
    unturned=$((unturned + 1))
    return 1
}
finish_talk() {  # $1 first page
    local unturned=0 start
    cp "$out/$1.png" "$out/talk-turned.png"
    vyr_wait_pause=0.5 vyr_wait_until 180 "the talk's pages read to the end" talk_read || true
    vyr_npc_question_shown "$out/talk-question.png" || fail "the talk's last page did not lead to the question"
    vyr_pointer_to 430 302
    vyr_click
    start=$(realm_lines)
    vyr_pointer_to 615 449
    vyr_click
    realm_said_since "$start" 'game <- 1527 ' 50 || fail "the question was not answered by its BACK"
}
finish_talk talk-first-page
sleep 1
alive "after the talk"

# --- The system options: the tool bar's SY button opens them (460 x 350 at
# (240, 120) under their caption): a parchment (#DBD6BD, more than half the
# box while open, almost none with the field behind) with their values in the
# values' brown inside the window. The brown alone is no proof: the field's
# stall stands in the box with browns of its own. The shadow row's right arrow
# (the third selector, row 5) changes its value, OK applies and closes the
# window.
options_parchment() { vyr_colour_share "$out/$1.png" 240 103 460 367 '#DBD6BD' 2%; }
vyr_pointer_to 990 597
vyr_click
options_shown() {
    shot system-options
    above "$(options_parchment system-options)" 0.3 &&
        above "$(vyr_colour_share "$out/system-options.png" 240 103 460 367 '#86411F')" 0.002
}
opened=0
vyr_wait_pause=0.5 vyr_wait_until 40 "the system options" options_shown && opened=1
[ "$opened" = 1 ] || fail "the SY button showed no options with their values inside the window (see $out/system-options.png)"
vyr_pointer_to $((240 + 423)) $((120 + 173))
vyr_click
options_changed() {
    shot system-options-changed
    difference=$(difference system-options system-options-changed 123 19 $((240 + 292)) $((120 + 166)))
    above "${difference%% *}" 20
}
changed=0
vyr_wait_pause=0.5 vyr_wait_until 20 "the shadow row's value to change" options_changed && changed=1
[ "$changed" = 1 ] || fail "the shadow row's arrow changed nothing (see $out/system-options-changed.png)"
vyr_pointer_to $((240 + 153)) $((120 + 332))
vyr_click
options_closed() { shot system-options-closed && above 0.05 "$(options_parchment system-options-closed)"; }
closed=0
vyr_wait_pause=0.5 vyr_wait_until 30 "the system options to close" options_closed && closed=1
[ "$closed" = 1 ] || fail "OK did not close the system options (see $out/system-options-closed.png)"
alive "after the system options"

# --- A skill from the shortcut bar on a monster: the skill button (SK)
# opens the skill window at the left, Slash (its first icon) goes onto the
# bar's seventh slot (F7); F7 aims it and a click on the field's rabbit
# (10001, where the client last drew it) uses it there: the realm hears the
# skill and answers its hit.
vyr_pointer_to 990 362
vyr_click
wait_parchment skill-window 24 520 320 12 || fail "the SK button showed no skill window (see $out/skill-window.png)"
vyr_pointer_to 37 336
xdotool mousedown 1
for _ in $(seq 6); do
    xdotool mousemove_relative -- 70 -50
    sleep 0.1
done
vyr_pointer_to 505 26
xdotool mouseup 1
sleep 1
shot slash-on-shortcut
start=$(realm_lines)
for _ in $(seq 6); do
    xdotool windowfocus --sync "$window"
    xdotool key --delay 80 F7
    read -r cx cy <<< "$(vyr_chara_place 10001 "$(vyr_client_log_mark)" 10)" || fail "the rabbit was never seen on the screen"
    vyr_pointer_to "$cx" "$cy"
    vyr_click
    realm_said_since "$start" 'game <- 4999 ' 60 && break
done
realm_said_since "$start" 'game <- 4999 ' 10 || fail "no click on the rabbit sent the skill"
realm_said_since "$start" 'game -> 5005 ' 80 || fail "the skill did not land on the rabbit"
sleep 1
shot skill-landed
alive "after the skill"

# --- The player goes on after the skill. A click on bare ground right of
# the figure walks: the realm hears a move (4600). A skill-use state left
# behind made the click send a battle stance of 0 (4005) and no move.
walked=0
for place in "700 420" "760 460" "640 460" "700 330" "620 300"; do
    read -r gx gy <<< "$place"
    vyr_ground_free "$gx" "$gy" || continue
    vyr_pointer_to "$gx" "$gy"
    start=$(realm_lines)
    vyr_click
    realm_said_since "$start" 'game <- 4600 ' 50 && { walked=1; break; }
done
shot walk-after-skill
if [ "$walked" = 0 ]; then
    realm_says_since "$start" 'game <- 4005 ' && fail "after the skill a click on the ground sent a battle stance, no move"
    fail "after the skill no click on the ground walked (see $out/walk-after-skill.png)"
fi
alive "after the walk"

# The gatekeeper talks again: his talk starts (1015) and his page shows.
start=$(realm_lines)
talked=0
for _ in $(seq 6); do
    vyr_click_chara 10000001 "$(vyr_client_log_mark)" || fail "the gatekeeper was never seen on the screen after the skill"
    realm_said_since "$start" 'game -> 1015 ' 60 && { talked=1; break; }
done
[ "$talked" = 1 ] || fail "after the skill a click on the gatekeeper started no talk (see $out/talk-after-skill.png)"
vyr_npc_talk_page_shown "$out/talk-after-skill.png" || fail "the gatekeeper's talk after the skill did not show (see $out/talk-after-skill.png)"
read -r next_x next_y <<< "$VYR_NPC_TALK_NEXT"
finish_talk talk-after-skill
alive "after the talk after the skill"

# The potion's key (F6) uses one on the own character.
potion_by_key "after the skill," potion-after-skill

# --- Leave through the quit window: the selection comes back without the
# gift icon.
xdotool windowfocus --sync "$window"
xdotool key --delay 60 Escape
wait_parchment quit-window 410 345 220 12 || fail "Escape showed no quit window (see $out/quit-window.png)"
vyr_pointer_to 512 397
vyr_click
realm_said "logout countdown ended" 300 || fail "the countdown did not end at the realm"
# The selection's dialog at the lower left (its row of blue buttons) is up.
vyr_wait_pause=1 vyr_wait_until 60 "the selection's buttons" colour_over selection-again 0 600 320 168 '#3C4C78' 4% 0.01 || true
alive "after leaving"
# Where the gift icon stood (264, 75) the selection shows its plain sky.
spread=$(convert "$out/selection-again.png" -crop 48x48+264+75 +repage -colorspace Gray -format '%[fx:standard_deviation]' info:)
above "$spread" 0.02 && fail "something stands where the gift icon was (spread $spread)"
echo "evening test passed; screenshots in $out"
