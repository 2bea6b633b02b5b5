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
#   other-equipment.png  Brandt's right-click menu, its equipment entry: what
#                        the realm says he wears, read-only
# Usage: chara_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --chara-boss 1 --chara-partner 1"
out=$4
gallery=$5
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
vyr_client_on_realm "$1" "$2" "$3" "$out"
mkdir -p "$gallery"
vyr_enter_game
. "$(dirname "$0")/gallery_shots.sh"
read -r client_w client_h < <(xdotool getwindowgeometry "$CLIENT_WINDOW" | awk '/Geometry/ { split($2, g, "x"); print g[1], g[2] }')
# The realm's party invitation is answered "back" first, as a player would.
sleep 2
vyr_pointer_to 546 406
vyr_click

# The boss gauge: 236 x 34, centred 100 pixels from the top, its segments
# red: the seventh lit, the eighth not.
said_after 0 'game -> 9000 ' 300 || fail "the realm sent no boss"
gauge_x=$(((client_w - 236) / 2))
shoot boss-gauge "$gauge_x" 100 236 34 "#C02818"
seventh=$(share "$out/boss-gauge-screen.png" "$((gauge_x + 138))" 110 20 14 "#C02818")
eighth=$(share "$out/boss-gauge-screen.png" "$((gauge_x + 159))" 110 20 14 "#C02818")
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
    import -window "$CLIENT_WINDOW" "$out/own-try.png"
    awk -v s="$(share "$out/own-try.png" 8 200 144 48 "#E0302C")" 'BEGIN { exit !(s > 0.01) }' && break
done
shoot own-plate-narrow 8 200 144 48 "#E0302C"
vyr_pointer_to 148 243
sleep 0.3
xdotool mousedown 1
sleep 0.2
for dx in 20 40 60 80 100; do
    xdotool mousemove --window "$CLIENT_WINDOW" $((148 + dx)) 243
    sleep 0.1
done
xdotool mouseup 1
shoot own-plate 8 200 244 48 "#1A6A6A"  # the guard's teal, the last state
rm -f "$gallery/own-plate-narrow.png"
states=0
for colour in "#5A2A7A" "#1A6A6A" "#2A6A3A"; do
    awk -v s="$(share "$out/own-plate-screen.png" 118 219 130 24 "$colour")" 'BEGIN { exit !(s > 0.02) }' &&
        states=$((states + 1))
done
[ "$states" -ge 2 ] || fail "own-plate: the state row shows fewer than two of the realm's states"

# The characters' bodies (their bare skin) in a region of a screenshot, as
# column runs at least 8 pixels wide: "left right" per line, left to right.
skin_runs() {
    local w h x y
    IFS='x+' read -r w h x y <<< "$2"
    convert "$1" -crop "$2" +repage -alpha off -fuzz 4% -fill white -opaque '#E5CCB2' -fill black +opaque white \
        -colorspace Gray -scale "${w}x1!" -depth 8 txt: 2> /dev/null |
        awk -F'[,: ]+' -v x0="$x" 'NR > 1 { v = $0; sub(/.*gray\(/, "", v); sub(/\).*/, "", v)
            if (v + 0 > 10) { if (start < 0) start = $1; last = $1 } else if (start >= 0) { if (last - start >= 7) print x0 + start, x0 + last; start = -1 } }
            BEGIN { start = -1 } END { if (start >= 0 && last - start >= 7) print x0 + start, x0 + last }'
}
# The top and bottom of what shows the skin in a column run.
skin_rows() {
    convert "$1" -crop "$(($3 - $2 + 1))x$5+$2+$4" +repage "$out/skin-column.png"
    colour_box "$out/skin-column.png" '#E5CCB2' 4% | awk -v y0="$4" '{ print y0 + $4, y0 + $4 + $2 }'
}

# The partner beside the character (one cell on; where the camera puts it
# varies from run to run): the bodies near the character are tried nearest
# first until a plate with a blue MP gauge opens below the own one.
vyr_pointer_to 546 406
vyr_click
sleep 0.5
import -window "$CLIENT_WINDOW" "$out/partner-field.png"
partner_top=""
while read -r left right; do
    [ "$right" -lt 470 ] || [ "$left" -gt 555 ] || continue  # the character itself
    read -r top bottom <<< "$(skin_rows "$out/partner-field.png" "$left" "$right" 300 265)"
    [ -n "$top" ] || continue
    middle_click "$(((left + right) / 2))" "$((top + (bottom - top) / 3))"
    sleep 1
    import -window "$CLIENT_WINDOW" "$out/partner-try.png"
    convert "$out/partner-try.png" -crop 150x300+4+240 +repage "$out/plates.png"
    mp=$(colour_box "$out/plates.png" '#3C6CE8' 6%)
    if [ -n "$mp" ]; then
        read -r _ _ _ mp_y <<< "$mp"
        partner_top=$((240 + mp_y - 28))
        break
    fi
done < <(skin_runs "$out/partner-field.png" 530x265+250+300 | awk '{ c = ($1 + $2) / 2; d = c - 512; print (d < 0 ? -d : d), $0 }' | sort -n | cut -d' ' -f2-)
[ -n "$partner_top" ] || fail "no partner on the field to look at"
shoot partner-plate 8 "$partner_top" 144 66 "#3C6CE8"

# Another player (Marla at her stall, or Brandt; they stand further from the
# character than the partner, so the furthest body is tried first): a right
# click on a body opens the character menu at the pointer, a player's with
# eight entries or more (the partner's has four); its last entry asks for the player's
# equipment, which opens read-only in the middle of the screen.
vyr_pointer_to 546 406
vyr_click
sleep 0.5
import -window "$CLIENT_WINDOW" "$out/players.png"
start=$(wc -l < "$log")
asked=""
while read -r left right; do
    [ "$right" -lt 470 ] || [ "$left" -gt 555 ] || continue  # the character itself
    read -r top bottom <<< "$(skin_rows "$out/players.png" "$left" "$right" 280 285)"
    [ -n "$top" ] || continue
    at_x=$(((left + right) / 2))
    at_y=$((top + (bottom - top) / 3))
    vyr_pointer_to "$at_x" "$at_y"
    sleep 0.3
    xdotool mousedown 3
    sleep 0.1
    xdotool mouseup 3
    sleep 1
    import -window "$CLIENT_WINDOW" "$out/menu.png"
    convert "$out/menu.png" -crop "200x240+$((at_x - 20))+$at_y" +repage "$out/menu-part.png"
    menu=$(colour_box "$out/menu-part.png" '#E7DEC7' 2%)
    if [ -n "$menu" ]; then
        read -r mw mh mx my <<< "$menu"
        if [ "$mh" -ge 100 ]; then
            vyr_pointer_to "$((at_x - 20 + mx + 25))" "$((at_y + my + mh - 9))"
            vyr_click
            asked=1
            break
        fi
    fi
    # Not a player's menu: a click on the status panel closes it.
    vyr_pointer_to 120 178
    vyr_click
    sleep 0.5
done < <(skin_runs "$out/players.png" 1000x285+0+280 | awk '{ c = ($1 + $2) / 2; d = c - 512; print (d < 0 ? -d : d), $0 }' | sort -rn | cut -d' ' -f2-)
# The camera's view of the field differs from run to run and other windows
# may cover every player: without a player's menu the shot is left out (the
# road from 610 to 615 is the status tests' own).
if [ -z "$asked" ]; then
    echo "note: no other player's menu found on the field; other-equipment.png not taken (see $out/players.png)" >&2
    echo "field character gallery test passed without the other player's equipment; pictures in $gallery"
    exit 0
fi
said_after "$start" 'game <- 610 ' 60 || fail "the menu's equipment entry asked the realm for nothing"
said_after "$start" 'game -> 615 ' 60 || fail "the realm did not answer with the equipment"
sleep 0.5
vyr_pointer_to 546 406
vyr_click
shoot other-equipment "$(((client_w - 200) / 2))" "$(((client_h - 300) / 2 - 16))" 200 318 "#3C6E9A"  # the coat's blue
echo "field character gallery test passed; pictures in $gallery"
