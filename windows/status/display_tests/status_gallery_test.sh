#!/usr/bin/env bash
# The character windows' gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm, then each window is
# opened through its real opener and photographed into <gallery dir>/<window>.png.
# A window whose area shows nothing beyond its frame fails the test.
#   battle-status.png       the battle status strip, opened by the realm's
#                           state words for the character after its entry
#   bonus-state.png         the bonus strip, opened by the realm's tonic bonus
#   chara-info.png          a rabbit's information plate (the middle button)
#   equipment.png           the tool bar's equipment button (compact style)
#   equipment-extended.png  the caption's style button: the preview, the
#                           element rows and the buttons beside the places
#   skills.png              the tool bar's skill button: the realm's skill
#                           table in the list layout
#   skill-info.png          a right click on Heal's icon in the skill window
#   skill-info-another.png  a right click on Slash's (its another-world row)
#   skills-grid.png         the skill window's layout button: the grid
#   element.png             the element window, from the summary's detail button
#   element-summary.png     the element summary in the bottom-right corner,
#                           opened as the game is entered
#   emotion.png             the chat line's emotion button: the palette
#   dual-job.png            the gatekeeper's "Ask about dual jobs"
#   titles.png              "/ui_title" typed into the chat line: the title
#                           book's battle list with the rarities
#   titles-compose.png      its mode tab's second tab: the three lists
#   title-notice.png        the title a confirmed job switch earns: its notice
#   title-search.png        the battle list's search button: the title search
#   title-sort.png          its sort button: the sort orders
#   job-switch.png          the realm's job switch offer (--job-switch 1):
#                           the current and new job, the skills to keep
#   job-switch-finish.png   its OK with two skills marked: the last
#                           confirmation, whose OK the realm reads (702)
#   status.png              the tool bar's status button: the statistics,
#                           the status points to spend, the derived values
#   possession-catalogue.png  the menu bar's MAP row, its last entry: the
#                           realm's offers of the right hand, page 1
#   possession-status.png   a double click on the second offer: its status
#   system-options.png      the tool bar's SY button: the display tab's rows,
#                           their labels and values inside the window
# Usage: status_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --job-switch 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
sleep 3
import -window "$CLIENT_WINDOW" "$out/ingame.png"
# The realm's party invitation is answered "back" first, as a player would.
vyr_pointer_to 546 406
vyr_click

. "$(dirname "$0")/gallery_shots.sh"
read -r client_w client_h < <(xdotool getwindowgeometry "$CLIENT_WINDOW" | awk '/Geometry/ { split($2, g, "x"); print g[1], g[2] }')

# The job switch: the realm offers it a few seconds after its scripted map
# change; the window stands at its layout's place (300, 120), 300 x 420,
# with the skills to keep in rows 20 pixels apart from 190.
said_after 0 'game -> 700 ' 300 || fail "the realm offered no job switch"
vyr_shoot job-switch 300 120 300 420 "#6C2C5C"  # the level labels' plum
start=$(wc -l < "$log")
# The realm's party invitation, when it came again, is answered "back" (a
# click there without it lands below the skill rows); the rows are clicked
# near their left end, clear of the invitation's box.
vyr_pointer_to 546 406
vyr_click
sleep 0.5
for row in 0 2; do
    vyr_pointer_to 325 "$((120 + 199 + 20 * row))"
    vyr_click
    sleep 0.3
done
# OK (bottom right, the second last button): the finish window, 270 wide and
# 155 + 20 per chosen skill high, in the middle of the screen.
vyr_pointer_to 486 518
vyr_click
finish_x=$(((client_w - 270) / 2))
finish_y=$(((client_h - 195) / 2))
vyr_shoot job-switch-finish "$finish_x" "$finish_y" 270 195 "#6C2C5C"
vyr_pointer_to "$((finish_x + 156))" "$((finish_y + 195 - 20))"
vyr_click
said_after "$start" 'game <- 702 ' 60 || fail "the job switch's confirmation did not reach the realm"
# The confirmed switch earns a title: its notice shows for three seconds,
# centred below the top (its layout's y 120, about 225 wide), the rarity's
# icon and "New title: Dragon Bane" in brown over its fading parchment. The
# box stops short of the inventory, whose labels share that brown.
shoot title-notice "$((client_w / 2 - 132))" 112 232 60 "#86411F" 12%

# The battle status strip (at the sample settings' place, 304, 52, clear of
# the shortcut window's macro button) shows the realm's states, the bonus
# strip (its layout's place right of it, clear of the new-mail and gift
# icons) the tonic's icon.
vyr_shoot battle-status 304 52 142 34 "#5A2A7A"  # the buff's and the raised value's purple tiles
vyr_shoot bonus-state 452 52 60 40 "#E8D8B0"    # the item icon's rim
# The element summary holds the bottom-right corner (214 and 250 pixels
# from it, left of the tool bar): the armour's strongest element, the earth's yellow.
vyr_shoot element-summary "$((client_w - 214))" "$((client_h - 250))" 140 110 "#D0B030"
# Its detail button (its top-left corner) opens the element window at its
# layout's place (380, 120), 310 x 110, the same marks above the two rows;
# the button again closes it.
vyr_pointer_to "$((client_w - 214 + 18))" "$((client_h - 250 + 18))"
vyr_click
vyr_shoot element 380 120 310 110 "#D0B030"
vyr_pointer_to "$((client_w - 214 + 18))" "$((client_h - 250 + 18))"
vyr_click

# The dual job window: the gatekeeper (right of the character) asked about
# dual jobs, the fourth entry of its question, opens it in the middle of
# the screen; the learn mode's list has its first job selected.
# The realm's party invitation, when it came again, is answered "back" (else
# the click walks the character a step).
mark=$(vyr_client_log_mark)
vyr_pointer_to 546 406
vyr_click
sleep 1
# The gatekeeper (object 10000001) is clicked where the client says it
# stands, taken again before each try from after the last click once the
# view has moved: the camera puts it in another place from run to run, at
# times outside any box a search by its colour could take.
start=$(wc -l < "$log")
for _ in $(seq 6); do
    npc=$(vyr_chara_place 10000001 "$mark" 30) || fail "no gatekeeper on the field to ask"
    read -r npc_x npc_y <<< "$npc"
    mark=$(vyr_client_log_mark)
    vyr_pointer_to "$npc_x" "$npc_y"
    vyr_click
    vyr_wait_quiet=1 said_after "$start" 'game -> 1015 ' 60 && break
done
# Its NEXT button turns each page of the talk until the talk window is
# gone and the question has come.
vyr_npc_talk_to_end "$out/talk.png" "$start" || fail "the gatekeeper's talk did not end (see $out/talk.png)"
vyr_npc_question_shown "$out/question.png" || fail "the gatekeeper's question did not come (see $out/question.png)"
xdotool windowfocus --sync "$CLIENT_WINDOW"
start=$(wc -l < "$log")
# The question may have lost the keyboard to a window that opened after it
# (the daily stamps): its caption is clicked first, then the fourth of its
# seven rows (16 px apart from 331) and OK.
vyr_pointer_to 430 302
vyr_click
sleep 0.5
vyr_pointer_to 430 379
vyr_click
sleep 0.5
vyr_pointer_to 551 449
vyr_click
said_after "$start" 'game -> 8910 ' 60 || {
    import -window "$CLIENT_WINDOW" "$out/dual-job-missing.png"
    fail "the gatekeeper opened no dual job window"
}
vyr_shoot dual-job "$(((client_w - 300) / 2))" "$(((client_h - 440) / 2))" 300 440 "#598AC6" 0.002 12%
# Its cancel button closes it and tells the realm.
vyr_pointer_to "$(((client_w - 300) / 2 + 254))" "$(((client_h - 440) / 2 + 421))"
vyr_click
said_after "$start" 'game <- 8911 ' 60 || fail "closing the dual job window told the realm nothing"

# A rabbit's information plate: the middle button on its body opens it at
# the plates' base point (8, 200). The realm's rabbits are objects 10001 and
# 10003; the client's log says where each can be clicked on the screen (a
# hovered character pulses from black to its colours, so its colour cannot
# be searched for).
rabbit=""
rabbit_seen() {
    rabbit=$(vyr_chara_place 10001 0 1 2> /dev/null || vyr_chara_place 10003 0 1 2> /dev/null || true)
    [ -n "$rabbit" ]
}
vyr_wait_pause=0.5 vyr_wait_until 20 "a rabbit on the screen" rabbit_seen || true
import -window "$CLIENT_WINDOW" "$out/field.png"
[ -n "$rabbit" ] || fail "no rabbit on the field to look at"
read -r cx cy <<< "$rabbit"
vyr_pointer_to "$cx" "$cy"
sleep 0.5
xdotool mousedown 2
sleep 0.1
xdotool mouseup 2
vyr_shoot chara-info 8 200 144 48 "#E0302C" 0.002 15%  # the HP gauge's red fill

# The equipment window: the menu bar's first row ("CHARA") opens its
# popup of the character windows, whose fourth entry is the equipment.
vyr_pointer_to 187 690
vyr_click
sleep 1
import -window "$CLIENT_WINDOW" "$out/menu.png"
vyr_pointer_to "${EQUIP_ENTRY_X:-200}" "${EQUIP_ENTRY_Y:-640}"
vyr_click
vyr_shoot equipment 804 "${EQUIP_TOP:-100}" 150 330 "#E8D8B0"  # the item icons' rims
# Its caption's style button widens it to the left by the preview.
vyr_pointer_to "${EQUIP_STYLE_X:-913}" "${EQUIP_STYLE_Y:-120}"
vyr_click
vyr_shoot equipment-extended 594 "${EQUIP_TOP:-100}" 360 410 "#E04020"  # the fire element's mark

# The skill window: the tool bar's skill button (SK) on the right edge. The
# window opens at (10, 248) in its list layout.
vyr_pointer_to 990 363
vyr_click
vyr_shoot skills 10 248 340 298 "#2C7A40"  # the learn button's green
# A right click on Heal's icon (the second row) shows its information at the click.
vyr_pointer_to 37 372
sleep 0.3
xdotool mousedown 3
sleep 0.1
xdotool mouseup 3
vyr_shoot skill-info 37 372 229 291 "#50C050"  # Heal's icon
# Slash (the first row) comes with two skills: the wider window takes the
# plain one's place.
vyr_pointer_to 37 336
sleep 0.3
xdotool mousedown 3
sleep 0.1
xdotool mouseup 3
vyr_shoot skill-info-another 37 372 411 291 "#B04080"  # the icon of Cleave, which comes with it
# A right click inside closes it; the caption's layout button shows the grid.
vyr_pointer_to 200 500
xdotool mousedown 3
sleep 0.1
xdotool mouseup 3
vyr_pointer_to "${SKILL_LAYOUT_X:-300}" "${SKILL_LAYOUT_Y:-256}"
vyr_click
vyr_shoot skills-grid "${SKILL_GRID_X:-150}" 248 200 190 "#3060D0"  # Slash's icon
# The emotion palette: the extended equipment window's emotion button
# (beside the element rows); the palette opens in its tab style at (225, 35)
# with the gestures' icons.
vyr_pointer_to "${EMOTION_X:-926}" "${EMOTION_Y:-412}"
vyr_click
vyr_shoot emotion 225 35 424 240 "#E0B040"  # the gestures tab's stripe
# The title book: "/ui_title" in the chat line; it opens centred in battle
# mode, Brave's purple rarity on the first row.
xdotool windowfocus --sync "$CLIENT_WINDOW"
xdotool type --delay 80 "/ui_title"
xdotool key --delay 80 Return
title_x=$(((client_w - 560) / 2))
title_y=$(((client_h - 506) / 2))
vyr_shoot titles "$title_x" "$title_y" 560 506 "#9A4CD0"
# Its second mode tab: the left parts, connectors and right parts.
vyr_pointer_to "$((title_x + 106))" "$((title_y + 36))"
vyr_click
shoot titles-compose "$title_x" "$title_y" 560 506 "#2C5A90"  # the composing set button
# Back to the battle list: its search button (bottom left) opens the title
# search, centred (360 x 100 with its caption); the sort button beside it
# the sort order, centred (240 x 270). Their parchment is the title book's,
# so each must also show its own caption strip (the light frame over the
# dark strip) where the book has none; the shot waits for that strip (10 s
# at most), as the book's colours alone stand there before the window opens.
caption_strip() {  # $1 name, $2 x, $3 y, $4 w: the 18 rows of the caption
    vyr_until_share "$out/$1-caption.png" "$2" "$3" "$4" 18 "#AEAAE0" 6% 0.05 ||
        fail "$1: no caption of its own at ($2, $3) (see $out/$1-caption.png)"
}
vyr_pointer_to "$((title_x + 40))" "$((title_y + 36))"
vyr_click
sleep 0.5
vyr_pointer_to "$((title_x + 22))" "$((title_y + 489))"
vyr_click
caption_strip title-search 334 337 356
shoot title-search 332 334 360 82 "#86411F"  # its title tag
vyr_pointer_to 676 350  # its close box
vyr_click
sleep 0.5
vyr_pointer_to "$((title_x + 52))" "$((title_y + 489))"
vyr_click
caption_strip title-sort 394 244 236
shoot title-sort 392 240 240 270 "#35417D"  # its list's scroll bar
vyr_pointer_to 616 258  # its close box
vyr_click
sleep 0.5
# The status sheet: the tool bar's first button (ST); it opens at (5, 154)
# with the statistics' plum labels and the realm's points to spend.
vyr_pointer_to 990 222
vyr_click
vyr_shoot status 5 136 400 298 "#6C2C5C"
# The possession catalogue: the menu bar's fourth row ("MAP") lists it last
# (its popup grows up from the bar, the last entry 46 pixels above the
# button). It opens 20 pixels from the screen's right edge at 140, 280 x 300,
# with the right hand's first five offers of the realm's characters.
start=$(wc -l < "$log")
vyr_pointer_to 382 690
vyr_click
sleep 1
import -window "$CLIENT_WINDOW" "$out/menu-map.png"
vyr_pointer_to 400 644
vyr_click
said_after "$start" 'game <- 6030 ' 60 || fail "the menu's possession catalogue asked the realm for no page"
catalogue_x=$((client_w - 20 - 280))
vyr_shoot possession-catalogue "$catalogue_x" 140 280 300 "#C04828" 0.002 4%  # the ember longsword's icon
# A double click on the second offer asks for its status (6033); the status
# window opens at its layout's place (420, 140) with the offer's values.
start=$(wc -l < "$log")
vyr_pointer_to "$((catalogue_x + 150))" "$((140 + 72 + 38 + 10))"
xdotool click --repeat 2 --delay 80 1
said_after "$start" 'game <- 6033 ' 60 || fail "the double click picked no offer"
vyr_shoot possession-status 420 140 240 330 "#2C6A5A"  # the update button
# The system options: the tool bar's SY button; the window opens at its
# layout's place (240, 120), 460 x 350, its caption above, with the rows'
# values in their frames in the values' brown (drawn where the window stands,
# not where the client's window stands on the screen).
vyr_pointer_to 990 597
vyr_click
vyr_shoot system-options 240 103 460 367 "#86411F"
echo "status gallery test passed; pictures in $gallery"
