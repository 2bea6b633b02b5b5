#!/usr/bin/env bash
# The way into the game on the X display of the caller (the test runs it
# under Xvfb): the local realm and the client on the sample data, the
# realm's account typed into the login dialog, Enter in the character
# selection, then the realm must send the own character (511) and hear that
# its map was entered (4606). Screenshots of the selection and of the field
# with the heads-up windows are kept in <out dir>; the field shows the
# sample map's sky and ground.
# Usage: game_entry_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir>
set -euo pipefail
out=$4
. "$(dirname "$0")/client_on_realm.sh"
vyr_client_on_realm "$@"
window=$CLIENT_WINDOW
vyr_enter_game
# Something is drawn over the field once the fade-in after the map change
# has run: the picture is no longer one flat colour.
flat() {
    local spread
    spread=$(convert "$out/ingame.png" -colorspace Gray -format '%[fx:standard_deviation]' info:)
    awk -v s="$spread" 'BEGIN { exit !(s <= 0.02) }'
}
# The own player stands at the camera's look-at point, which is half its
# height above its feet: the sample figure covers the middle of the 1024 x
# 768 client area, x 505..519 and y 329..440, in its light colour, clearly
# lighter than the ground beside it.
grey() { convert "$out/ingame.png" -crop "$3x$4+$1+$2" +repage -colorspace Gray -format '%[fx:mean]' info:; }
figure_drawn() {
    awk -v body="$(grey 508 345 8 80)" -v beside="$(grey 560 345 8 80)" 'BEGIN { exit !(body > 0.6 && body - beside > 0.15) }'
}
# The field of the sample map: its sky (blue over the horizon, in the top of
# the picture between the heads-up windows) and its lit ground (green round
# the figure's feet). Four seconds after the entry the realm's scripted
# events move the character to another place by a map change, where the view
# looks down more steeply: the sky then shows only beside the shortcut bar's
# right end, so either place counts (a slow machine takes its first good
# picture that late).
rgb() { convert "$out/ingame.png" -crop "$3x$4+$1+$2" +repage -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info:; }
blue() { awk '{ exit !($3 > 0.4 && $3 > $1 + 0.2 && $3 > $2 + 0.05) }'; }
sky_drawn() {
    rgb 420 80 200 60 | blue || rgb 780 10 120 40 | blue
}
ground_drawn() {
    rgb 260 420 120 60 | awk '{ exit !($2 > 0.2 && $2 > $1 + 0.1 && $2 > $3 + 0.1) }'
}
field_drawn() {
    vyr_screenshot "$window" "$out/ingame.png"
    [ -s "$out/ingame.png" ] && ! flat && figure_drawn && sky_drawn && ground_drawn
}
vyr_wait_pause=1 vyr_wait_until 60 "the field drawn round the figure" field_drawn || true
[ -s "$out/ingame.png" ] || fail "no screenshot"
flat && fail "the in-game screen is flat"
figure_drawn || fail "the own player's figure is not drawn in the middle of the field"
sky_drawn || fail "no sky over the field: $(rgb 420 80 200 60) / $(rgb 780 10 120 40)"
ground_drawn || fail "no lit ground round the figure: $(rgb 260 420 120 60)"
# The realm drops an apple beside the own player once its scripted map change
# has run (some seconds after the entry); it lies there until picked up. Its
# sample icon, a red square, shows on the ground at the figure's feet.
apple_shown() {
    convert "$out/apple.png" -crop 200x140+420+430 +repage -fx '(r > 0.7 && g < 0.35 && b < 0.3) ? 1 : 0' \
        -format '%[fx:mean]' info: | awk '{ exit !($1 > 0.02) }'
}
apple_on_screen() {
    vyr_screenshot "$window" "$out/apple.png"
    [ -s "$out/apple.png" ] && apple_shown
}
vyr_wait_pause=1 vyr_wait_until 60 "the apple on the ground" apple_on_screen || true
apple_shown || fail "no apple icon on the ground beside the own player"
kill -0 "$CLIENT_PID" || fail "the client ended in the game"
echo "game entry test passed; screenshots: $out/selection.png, $out/ingame.png, $out/apple.png"
