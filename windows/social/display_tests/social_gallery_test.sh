#!/usr/bin/env bash
# The social windows' gallery on the X display of the caller (the test runs
# it under Xvfb): into the game on the local realm, then each window through
# its real opener, one screenshot per window kept in <out dir>/<window>.png.
# - the chat line: a typed line goes out (the realm prints it) and comes back
#   into the chat log from the own player;
# - the chat log: the realm's field player's line and the own line;
# - a whisper window: opened with the chat line's whisper button, a partner
#   typed, a message sent (the realm prints what it heard) and answered;
# - the macro window: the slash command "/ui_macro", the character's set
#   (the defaults saved at the game's start);
# - the recruitment board: the chat line's chat room button, the realm's rooms;
# - the posting window: the board's post button, a room's title typed;
# - the chat room password prompt: the enter button of the realm's room with a
#   password, the password typed;
# - the chat room window: entered with the password, a line typed and answered;
# - the friend window on its friends, ring and party tabs, the register window,
#   the ring window with the ring's emblem, a row's menu, the ring rights
#   window and the party box;
# - the posting icon, its two notices and the posting window.
# A window whose box shows nothing beyond its frame fails the test.
# Usage: social_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir>
set -euo pipefail
out=$4
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
vyr_client_on_realm "$@"
window=$CLIENT_WINDOW
vyr_enter_game

# The sample layout on the 1024 x 768 client area: the chat line 550 x 20 at
# (8, 740), the chat log 430 x 170 at (8, 488), whisper windows 360 x 150 at
# (600, 380).
shot() { vyr_screenshot "$window" "$out/screen.png"; }
crop() { convert "$out/screen.png" -crop "$3x$4+$1+$2" +repage "$out/$5.png"; }
# Content beyond a frame: enough light pixels (text, icons) in the inner box.
content() {
    local lit
    lit=$(convert "$out/$1.png" -shave 6x6 -colorspace Gray -fx 'p > 0.6 ? 1 : 0' -format '%[fx:mean]' info:)
    awk -v lit="$lit" 'BEGIN { exit !(lit > 0.004) }'
}
# shows <x> <y> <w> <h> <name>  waits (twenty seconds at most) until the box
#     of the screen shows content, kept as <name>.png.
shows() { vyr_wait_pause=0.5 vyr_wait_until 20 "$5: content in ($1, $2) $3 x $4" shot_shows "$@"; }
shot_shows() { shot && crop "$@" && content "$5"; }

# The realm's field player speaks five seconds after the entry.
chat_log_shown() { shot && crop 8 488 430 170 chat-log && content chat-log; }
vyr_wait_pause=1 vyr_wait_until 60 "a line in the chat log" chat_log_shown || fail "the chat log shows no line"

# The realm's field player invites the player to his party two and a half
# seconds after his line: the box (centred, modal) is answered with OK once
# it stands there (its OK button's blue under the place; the box declines by
# itself half a minute after it came), and the realm forms the party with
# him. (A wait for his line in the chat files missed it on a loaded client,
# which had not drawn the field when he spoke, and the OK came after the box
# had declined.)
vyr_wait_pause=0.5 vyr_wait_until 60 "the party invitation's box" \
    vyr_share_over "$out/invitation.png" 454 401 40 10 '#3C4C78' 6% 0.5 || fail "no party invitation box came (see $out/invitation.png)"
vyr_pointer_to 474 406
vyr_click
sleep 1

# A typed line: the first character focuses the chat line, Enter sends it.
xdotool windowfocus --sync "$window"
xdotool type --delay 80 "Hello from the gallery"
sleep 0.5
shot
crop 8 740 550 20 chat-line
xdotool key --delay 80 Return
realm_said "game server: chat received 1000 Hello from the gallery" 100 || fail "the typed line did not reach the realm"
sleep 2
shows 8 488 430 170 chat-log || fail "the chat log is empty"
content chat-line || fail "the chat line shows no buttons"

# The whisper mode (the slash command "/chat_w"), then a whisper line "name
# message" goes out over the lobby and the realm's player answers.
xdotool type --delay 80 "/chat_w"
xdotool key --delay 80 Return
sleep 1
xdotool type --delay 80 "Brandt See you at the well"
xdotool key --delay 80 Return
realm_said "lobby server: whisper received for Brandt: See you at the well" 100 ||
    fail "the whisper did not reach the realm"
# The whisper mode button (the fourth, at x 8 + 78) opens a whisper window.
vyr_pointer_to 95 750
vyr_click
sleep 1
xdotool type --delay 80 "Brandt"
xdotool key --delay 80 Return
sleep 0.5
xdotool type --delay 80 "One more thing"
xdotool key --delay 80 Return
sleep 2
shot
crop 600 362 360 168 whisper
# The window itself: its black message edit and the own line in its blue.
awk -v edit="$(vyr_colour_share "$out/whisper.png" 10 63 320 10 '#010101')" \
    -v own="$(vyr_colour_share "$out/whisper.png" 6 85 200 30 '#7FAFFF')" 'BEGIN { exit !(edit > 0.5 && own > 0.01) }' ||
    fail "the whisper window did not open from its button (see $out/whisper.png)"
# The whisper window's close box (its top right corner) closes it, and the
# chat line's edit (its place 181..529 of the line) takes the keys back: the
# normal chat mode again, then the macro window
# (300 x 256, in the middle of the screen) with the slash command. The
# shortcut window's macro button lies under the own state icons once the
# realm has given the character its states. The macro window must change its
# box and show its rows' text.
vyr_pointer_to 945 378
vyr_click
sleep 0.5
vyr_pointer_to 300 750
vyr_click
xdotool type --delay 80 "/chat_o"
xdotool key --delay 80 Return
sleep 0.5
shot
crop 362 236 300 276 before-macro
xdotool type --delay 80 "/ui_macro"
xdotool key --delay 80 Return
sleep 1.5
macro_shown() {
    local rmse
    shot && crop 362 236 300 276 macro
    rmse=$(compare -metric RMSE "$out/before-macro.png" "$out/macro.png" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/' || true)
    awk -v d="$rmse" 'BEGIN { exit !(d > 0.1) }' && content macro
}
vyr_wait_pause=0.5 vyr_wait_until 20 "the macro window" macro_shown || fail "the macro window did not open (see $out/macro.png)"
vyr_pointer_to 300 750
vyr_click
xdotool type --delay 80 "/ui_macro"
xdotool key --delay 80 Return
sleep 1

# The friend window (554 x 330 at (230, 110)), opened by the tool bar's
# friends button (at (990, 410)) on the friends tab: the realm's friends (one
# on line, one off line). Its register button opens the register window
# (352 x 48 centred on the pointer), a name is typed and BACK closes it; the
# ring tab shows the realm's ring with its members, its information button the
# ring window (248 x 208 centred on the pointer); the party tab the party
# formed above. The window's close icon closes it.
friend_shot() { shows "$@" || fail "the $5 window shows nothing"; }
vyr_pointer_to 990 410
vyr_click
sleep 2
friend_shot 230 93 554 347 friend-list
vyr_pointer_to 726 162
vyr_click
sleep 1
xdotool type --delay 80 "Wren"
sleep 0.5
friend_shot 550 145 352 70 friend-register
vyr_pointer_to 859 193
vyr_click
sleep 0.5
vyr_pointer_to 321 141
vyr_click
sleep 1.5
friend_shot 230 93 554 347 friend-ring
vyr_pointer_to 692 162
vyr_click
sleep 1.5
# The ring window shows the ring's own emblem (the realm's green one with a
# white cross) at its top left once the lobby has handed it over.
ring_emblem_shown() {
    friend_shot 568 148 248 225 ring-info
    awk -v s="$(vyr_colour_share "$out/ring-info.png" 0 0 100 100 '#2E7D32')" 'BEGIN { exit !(s > 0.03) }'
}
emblem=0
vyr_wait_pause=0.5 vyr_wait_until 20 "the ring's emblem" ring_emblem_shown && emblem=1
[ "$emblem" = 1 ] || fail "the ring window does not show the ring's emblem (see $out/ring-info.png)"
vyr_pointer_to 800 161
vyr_click
sleep 0.5
# A right click on Brandt's row of the ring tab opens the ring master's menu
# at the pointer; its first entry (the rights) opens the ring rights window
# (90 x 120 at (400, 200) under its caption), whose OK closes it.
vyr_pointer_to 298 223
xdotool mousedown 3 sleep 0.1 mouseup 3
sleep 1
friend_shot 298 223 180 80 friend-menu
vyr_pointer_to 330 231
vyr_click
sleep 1.5
friend_shot 400 183 90 137 ring-rights
vyr_pointer_to 443 309
vyr_click
sleep 0.5
vyr_pointer_to 374 141
vyr_click
sleep 1.5
friend_shot 230 93 554 347 friend-party
grep -q "game server: party invitation accepted (inviter 2001)" "$out/realm.log" || fail "the party invitation was not accepted"
# The own row's menu (a member's: leave the party) asks with the party box
# in the middle of the screen; Escape declines it.
vyr_pointer_to 300 236
xdotool mousedown 3 sleep 0.1 mouseup 3
sleep 1
vyr_pointer_to 332 244
vyr_click
sleep 1.5
friend_shot 312 284 400 200 party-box
xdotool key --delay 80 Escape
sleep 0.5
vyr_pointer_to 768 109
vyr_click
sleep 1

# The chat room mode button (the fifth) outside a room opens the recruitment
# board on its chat room list (the realm's tavern); its row's enter button
# enters the room, whose window opens, and a line typed there comes back.
vyr_pointer_to 115 750
vyr_click
sleep 2
shows 200 103 620 427 recruit-board || fail "the recruitment board shows nothing"

# The board's post button (at (370, 4) of the board) opens the posting window
# (360 x 170 at (300, 200)) on the board's type: a new chat room, with its
# password box. A title is typed, then Cancel (at (290, 118)) closes it.
vyr_pointer_to 590 133
vyr_click
sleep 1.5
xdotool type --delay 80 "Open fire"
sleep 0.5
shows 300 183 360 187 recruit-set || fail "the posting window shows nothing"
vyr_pointer_to 618 326
vyr_click
sleep 1

# The second room (the garden) has a password: its enter button opens the
# prompt (300 x 120, centred), the password goes in and Enter enters.
vyr_pointer_to 782 190
vyr_click
sleep 1.5
xdotool type --delay 80 "rose"
sleep 0.5
shows 362 305 300 140 chatroom-pwd || fail "the password prompt shows nothing"
xdotool key --delay 80 Return
realm_said "lobby server: chat room entered: Moonlit garden" 50 ||
    fail "the password typed into the prompt did not enter the room"
sleep 1
xdotool type --delay 80 "Cheers, all"
xdotool key --delay 80 Return
sleep 2
shows 560 103 420 237 chat-room || fail "the chat room window shows nothing"

# The posting icon (32 x 32 at (364, 75)): its double click opens the
# information notice (300 x 184, centred), whose OK opens the warning notice,
# whose OK opens the posting window (274 x 274 in its small layout without a
# screenshot, centred) with the web warning box over it; Escape answers the
# box with Cancel, which closes the window.
shows 364 75 32 32 post-icon || fail "the posting icon shows nothing"
vyr_pointer_to 380 91
xdotool click --repeat 2 --delay 80 1
sleep 1.5
shows 362 292 300 184 post-info || fail "the posting information notice shows nothing"
vyr_pointer_to 512 460
vyr_click
sleep 1.5
shows 362 292 300 184 post-warning || fail "the posting warning notice shows nothing"
vyr_pointer_to 472 460
vyr_click
sleep 1.5
shows 375 247 274 274 post || fail "the posting window shows nothing"
xdotool key --delay 80 Escape
sleep 1
rm -f "$out/screen.png"
echo "social gallery test passed; screenshots in $out"
