#!/usr/bin/env bash
# The character windows of the field on the X display of the caller (the
# test runs it under Xvfb): into the game on the local realm, whose
# --chara-boss 1 opens the story field with its boss after the map change
# and whose --chara-partner 1 brings the worn partner out beside the character.
#   boss-gauge.png       the boss gauge, opened by the field's cast record of
#                        the boss: seven of its ten segments lit
#   own-plate.png        the own information plate (the middle button on the
#                        own character): the hit points and the state row,
#                        widened so that the realm's five states show together
#   partner-plate.png    the partner's plate (the middle button on it): its
#                        HP, MP and SP and the minutes of heal time left
#   other-equipment.png  another player's right-click menu (Brandt's, or
#                        Marla's at her stall), its equipment entry: what the
#                        realm says the player wears, read-only
# Usage: chara_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --chara-boss 1 --chara-partner 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
. "$(dirname "$0")/gallery_shots.sh"
read -r client_w client_h < <(xdotool getwindowgeometry "$CLIENT_WINDOW" | awk '/Geometry/ { split($2, g, "x"); print g[1], g[2] }')
# The realm's party invitation (it comes some seconds after the second map
# entry) is answered "back" first, as a player would.
realm_sent 6602 || fail "the realm sent no party invitation"
sleep 1
vyr_pointer_to 546 406
vyr_click

# The boss gauge: 236 x 34, centred 100 pixels from the top, its segments
# red: the seventh lit, the eighth not.
said_after 0 'game -> 9000 ' 300 || fail "the realm sent no boss"
gauge_x=$(((client_w - 236) / 2))
vyr_shoot boss-gauge "$gauge_x" 100 236 34 "#C02818"
seventh=$(vyr_colour_share "$out/boss-gauge-screen.png" "$((gauge_x + 138))" 110 20 14 "#C02818")
eighth=$(vyr_colour_share "$out/boss-gauge-screen.png" "$((gauge_x + 159))" 110 20 14 "#C02818")
awk -v a="$seventh" -v b="$eighth" 'BEGIN { exit !(a > 0.5 && b < 0.1) }' ||
    fail "boss-gauge: not seven of ten segments lit ($seventh, $eighth)"

middle_click() {
    vyr_pointer_to "$1" "$2"
    sleep 0.3
    xdotool mousedown 2
    sleep 0.1
    xdotool mouseup 2
}
# The own plate: the middle button on the character (the camera keeps it in
# the middle of the screen) opens it at the plates' base point (8, 200),
# 144 x 48; its resize grip (bottom right) drags it 100 pixels wider, room
# for five state pictures beside the gauge.
# (A walk started by a click on the field moves the camera for a while: the
# button is tried again.)
for _ in 1 2 3 4; do
    middle_click 512 420
    sleep 1.5
    vyr_screenshot "$CLIENT_WINDOW" "$out/own-try.png"
    awk -v s="$(vyr_colour_share "$out/own-try.png" 8 200 144 48 "#E0302C")" 'BEGIN { exit !(s > 0.01) }' && break
done
vyr_shoot own-plate-narrow 8 200 144 48 "#E0302C"
vyr_pointer_to 148 243
sleep 0.3
xdotool mousedown 1
sleep 0.2
for dx in 20 40 60 80 100; do
    xdotool mousemove --window "$CLIENT_WINDOW" $((148 + dx)) 243
    sleep 0.1
done
xdotool mouseup 1
vyr_shoot own-plate 8 200 244 48 "#1A6A6A"  # the guard's teal, the last state
rm -f "$gallery/own-plate-narrow.png"
states=0
for colour in "#5A2A7A" "#1A6A6A" "#2A6A3A"; do
    awk -v s="$(vyr_colour_share "$out/own-plate-screen.png" 118 219 130 24 "$colour")" 'BEGIN { exit !(s > 0.02) }' &&
        states=$((states + 1))
done
[ "$states" -ge 2 ] || fail "own-plate: the state row shows fewer than two of the realm's states"

# The partner beside the character (object 20901, one cell on), clicked
# with the middle button where the client says it stands on the screen,
# until a plate with a blue MP gauge opens below the own one.
# (A click on the field may walk the character and turn the view: the places
# are taken from the client's log after it once the view has settled.)
mark=$(vyr_client_log_mark)
vyr_pointer_to 546 406
vyr_click
sleep 0.5
vyr_screenshot "$CLIENT_WINDOW" "$out/partner-field.png"
partner_top=""
place=$(vyr_chara_place 20901 "$mark" 30) || fail "the partner is not on the screen (see $out/partner-field.png)"
for _ in 1 2 3 4; do
    middle_click $place
    sleep 1
    vyr_screenshot "$CLIENT_WINDOW" "$out/partner-try.png"
    convert "$out/partner-try.png" -crop 150x300+4+240 +repage "$out/plates.png"
    mp=$(colour_box "$out/plates.png" '#3C6CE8' 6%)
    if [ -n "$mp" ]; then
        read -r _ _ _ mp_y <<< "$mp"
        partner_top=$((240 + mp_y - 28))
        break
    fi
done
[ -n "$partner_top" ] || fail "the partner's plate did not open"
vyr_shoot partner-plate 8 "$partner_top" 144 66 "#3C6CE8"
# The middle button on the own partner also opens its status window (560 x
# 520, centred, its parameter band in #646183 across (300, 196)), which
# would stand over the players: "/ui_partner" closes it again.
partner_window_open() {
    vyr_screenshot "$CLIENT_WINDOW" "$out/partner-window.png" &&
        awk -v s="$(vyr_colour_share "$out/partner-window.png" 300 196 200 10 "#646183" 3%)" 'BEGIN { exit !(s > 0.5) }'
}
if partner_window_open; then
    vyr_pointer_to 300 750
    vyr_click
    xdotool type --delay 80 "/ui_partner"
    xdotool key --delay 80 Return
    vyr_wait_until 20 "the partner window to close" eval '! partner_window_open' ||
        fail "the partner window stayed open (see $out/partner-window.png)"
fi

# Another player, Brandt (object 2001; Marla at her stall, 2003, when he
# cannot be seen): a right click on him opens the character menu at the
# pointer, a player's with eight entries or more; its last entry asks for
# the player's equipment, which opens read-only in the middle of the screen.
mark=$(vyr_client_log_mark)
vyr_pointer_to 546 406
vyr_click
sleep 0.5
vyr_screenshot "$CLIENT_WINDOW" "$out/players.png"
start=$(wc -l < "$log")
asked=""
for player in 2001 2003 2001 2003; do
    place=$(vyr_chara_place "$player" "$mark" 30) || continue
    read -r at_x at_y <<< "$place"
    vyr_pointer_to "$at_x" "$at_y"
    sleep 0.3
    xdotool mousedown 3
    sleep 0.1
    xdotool mouseup 3
    sleep 1
    vyr_screenshot "$CLIENT_WINDOW" "$out/menu.png"
    convert "$out/menu.png" -crop "200x240+$((at_x - 20))+$at_y" +repage "$out/menu-part.png"
    menu=$(colour_box "$out/menu-part.png" '#E7DEC7' 2%)
    if [ -n "$menu" ]; then
        read -r mw mh mx my <<< "$menu"
        if [ "$mh" -ge 100 ]; then
            # The menu's body is see-through, so where it lies over a darker
            # window its lower rows no longer match the body's colour; its
            # entries' text is opaque: the last entry is the lowest line of it.
            convert "$out/menu.png" -crop "${mw}x$((mh + 24))+$((at_x - 20 + mx))+$((at_y + my))" +repage \
                "$out/menu-text.png"
            text=$(colour_box "$out/menu-text.png" '#86411F' 4%)
            [ -n "$text" ] || fail "the menu shows no entry text (see $out/menu-text.png)"
            read -r _ th _ ty <<< "$text"
            vyr_pointer_to "$((at_x - 20 + mx + 25))" "$((at_y + my + ty + th - 6))"
            vyr_click
            asked=1
            break
        fi
    fi
    # Not a player's menu: a click on the status panel closes it.
    vyr_pointer_to 120 178
    vyr_click
    sleep 0.5
done
[ -n "$asked" ] || fail "no other player's menu opened (see $out/players.png and $out/menu.png)"
said_after "$start" 'game <- 610 ' 60 || fail "the menu's equipment entry asked the realm for nothing"
said_after "$start" 'game -> 615 ' 60 || fail "the realm did not answer with the equipment"
sleep 0.5
vyr_pointer_to 546 406
vyr_click
vyr_shoot other-equipment "$(((client_w - 200) / 2))" "$(((client_h - 300) / 2 - 16))" 200 318 "#3C6E9A"  # the coat's blue
echo "field character gallery test passed; pictures in $gallery"
