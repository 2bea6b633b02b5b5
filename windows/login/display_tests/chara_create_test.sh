#!/usr/bin/env bash
# Character creation and deletion on the X display of the caller (the test
# runs it under Xvfb), against the local realm whose account starts with one
# character in slot 0. First client run: the selection moves to the empty
# slot 1 and opens creation; the preview figure is turned with the turn
# window's button; a name is typed and OK creates the character, which the
# client enters at once. Second client run on the same realm: the selection
# shows both characters; slot 1 is deleted with the account's key.
# Screenshots are kept in <out dir>.
# Usage: chara_create_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir>
set -euo pipefail
vyr=$1
out=$4
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
vyr_client_on_realm "$@"

box() { convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -format '%[fx:mean]' info:; }
# The mean difference of two screenshots over a box.
changed() {
    convert "$1" "$2" -compose difference -composite -crop "$5x$6+$3+$4" +repage -colorspace Gray \
        -format '%[fx:mean]' info:
}
# The selection dialog (lower left, 352 px above the bottom): its name line
# is lighter than the room beside it.
selection_shown() {
    awk -v a="$(box "$1" 110 450 120 8)" -v b="$(box "$1" 400 450 120 8)" 'BEGIN { exit !(a > b + 0.2) }'
}
wait_for_selection() {
    for _ in $(seq 90); do
        sleep 1
        kill -0 "$CLIENT_PID" || fail "the client ended before the selection"
        import -window "$CLIENT_WINDOW" "$1"
        [ -s "$1" ] && selection_shown "$1" && return 0
    done
    fail "the character selection did not show"
}
click() {
    xdotool mousemove --window "$CLIENT_WINDOW" "$1" "$2"
    sleep 0.3
    xdotool click 1
    sleep 0.5
}

vyr_type_login
realm_said "lobby server: login received" 600 || fail "the login did not reach the lobby server"
wait_for_selection "$out/select_one.png"

# The selection dialog sits at (20, 416): its next arrow at (60..76, 31..47)
# moves to the empty slot 1, its create button at (134..190, 306..322).
click 88 455
sleep 1
click 182 730
# The creation windows: the turn window centred 77 px above the bottom.
for _ in $(seq 60); do
    sleep 1
    kill -0 "$CLIENT_PID" || fail "the client ended on the way to creation"
    import -window "$CLIENT_WINDOW" "$out/create.png"
    awk -v d="$(changed "$out/select_one.png" "$out/create.png" 452 691 120 55)" 'BEGIN { exit !(d > 0.05) }' && break
done
sleep 2
import -window "$CLIENT_WINDOW" "$out/create.png"
# The turn button (23..39, 30..46 of the turn window) held turns the
# selected figure on the left of the three.
xdotool mousemove --window "$CLIENT_WINDOW" 483 729
xdotool mousedown 1
sleep 1.5
xdotool mouseup 1
sleep 0.5
import -window "$CLIENT_WINDOW" "$out/create_turned.png"
awk -v d="$(changed "$out/create.png" "$out/create_turned.png" 300 150 424 450)" 'BEGIN { exit !(d > 0.002) }' \
    || fail "the preview figure did not turn"

# The creation dialog at (22, 489): the name edit (56..252, 26..44), the
# male button (60..112, 80..132), OK (39..95, 230..246).
click 108 595
click 172 524
xdotool type --delay 80 "Brin"
sleep 0.5
import -window "$CLIENT_WINDOW" "$out/create_named.png"
click 89 727
realm_said "lobby server: characters by slot: Rowan, Brin" 600 || fail "the realm did not create the character"
realm_said "game server: own character sent (Brin)" 600 || fail "the new character was not entered"
realm_said "game server: map entered" 600 || fail "the new character did not reach its map"
sleep 2
import -window "$CLIENT_WINDOW" "$out/ingame_new.png"

# A second client on the same realm: both characters are in the slots.
kill -TERM "$CLIENT_PID" && wait "$CLIENT_PID" 2> /dev/null || true
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$vyr" -tarrow /path "$VYR_OUT/data" > "$out/client2.out" 2>&1 &
CLIENT_PID=$!
sleep 1
CLIENT_WINDOW=$(timeout 60 xdotool search --sync --onlyvisible --name '^vyr$' | head -1) || fail "no second client window"
vyr_type_login
wait_for_selection "$out/select_two.png"
# The created character stands on its slot node (right of the middle) where
# the first run had the empty slot's placeholder.
click 88 455
sleep 2
import -window "$CLIENT_WINDOW" "$out/select_two_slot1.png"
# Delete (196..252, 306..322), the account's key, Enter.
click 244 730
sleep 1
xdotool type --delay 80 "$REALM_PASSWORD"
xdotool key --delay 80 Return
realm_said "lobby server: characters by slot: Rowan$" 600 || fail "the character was not deleted"
wait_for_selection "$out/select_after_delete.png"
kill -0 "$CLIENT_PID" || fail "the client ended after the deletion"
echo "creation test passed; screenshots in $out"
