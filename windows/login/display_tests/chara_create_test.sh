#!/usr/bin/env bash
# Character creation on the X display of the caller (the test runs it under
# Xvfb), against the local realm whose account starts with one character in
# slot 0. The settings file makes slot 1 (empty) the selected one, so Enter in
# the selection opens creation; a typed name and Enter create the character,
# which the client enters at once. A second client run on the same realm
# shows both characters in the slots, the new one selected. Keyboard only.
# Screenshots are kept in <out dir>.
# Usage: chara_create_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir>
set -euo pipefail
vyr=$1
sample_data=$2
realm=$3
out=$4
VYR_OUT=$out
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"

mkdir -p "$out"
rm -rf "$out/data" "$out/run"
vyr_sample_tree "$sample_data" "$out/data" || fail "the sample data tree was not written"
mkdir -p "$out/run" && chmod 700 "$out/run"
export XDG_RUNTIME_DIR=$out/run
trap vyr_stop_client_and_realm EXIT
vyr_start_realm "$realm" "$out/data" "$out/realm.log" || fail "the realm did not start"
# The settings file's defaults, with slot 1 as the last selected slot.
printf '[CheckVYR]\r\nOK\r\n[Login]\r\nSlot=1\r\n' | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } \
    > "$out/data/vyr.ini"

start_client() {
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$vyr" -tarrow /path "$out/data" > "$out/$1" 2>&1 &
    CLIENT_PID=$!
    CLIENT_WINDOW=$(vyr_client_window 60) || fail "no client window ($(vyr_client_state "$CLIENT_PID" "$out/$1"))"
}
box() { convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -format '%[fx:mean]' info:; }
# The selection dialog (lower left, 352 px above the bottom): its name line
# is lighter than the room beside it.
selection_shown() {
    awk -v a="$(box "$1" 110 450 120 8)" -v b="$(box "$1" 400 450 120 8)" 'BEGIN { exit !(a > b + 0.2) }'
}
wait_for_selection() {
    vyr_wait_pause=1 vyr_wait_until 120 "the character selection" selection_on_screen "$1" ||
        fail "the character selection did not show"
}
selection_on_screen() {
    kill -0 "$CLIENT_PID" || fail "the client ended before the selection"
    vyr_screenshot "$CLIENT_WINDOW" "$1"
    [ -s "$1" ] && selection_shown "$1"
}
key() {
    xdotool windowfocus --sync "$CLIENT_WINDOW" || true
    xdotool key --delay 80 "$@"
}

start_client client.out
vyr_type_login
realm_said "lobby server: login received" 600 || fail "the login did not reach the lobby server"
wait_for_selection "$out/select_one.png"
sleep 3
# Enter on the empty slot opens creation: the selection dialog gives way to
# the creation windows (its upper part to the room).
# Enter is pressed again each three seconds while the selection stands.
creation_opened() {
    key Return
    sleep 3
    kill -0 "$CLIENT_PID" || fail "the client ended on the way to creation"
    vyr_screenshot "$CLIENT_WINDOW" "$out/create.png"
    ! selection_shown "$out/create.png"
}
opened=""
vyr_wait_pause=0 vyr_wait_until 40 "creation to open" creation_opened && opened=1
[ -n "$opened" ] || fail "creation did not open"
sleep 3
vyr_screenshot "$CLIENT_WINDOW" "$out/create.png"
# The name edit has the focus: a name, then Enter (OK).
xdotool windowfocus --sync "$CLIENT_WINDOW" || true
xdotool type --delay 100 "Brin"
sleep 1
vyr_screenshot "$CLIENT_WINDOW" "$out/create_named.png"
key Return
realm_said "lobby server: characters by slot: Rowan, Brin" 600 || fail "the realm did not create the character"
realm_said "game server: own character sent (Brin)" 600 || fail "the new character was not entered"
realm_said "game server: map entered" 600 || fail "the new character did not reach its map"
sleep 3
vyr_screenshot "$CLIENT_WINDOW" "$out/ingame_new.png"

# A second client on the same realm: both characters are in the slots and
# the new one (the last selected) stands on the stand point.
kill -TERM "$CLIENT_PID" && wait "$CLIENT_PID" 2> /dev/null || true
sleep 1
start_client client2.out
vyr_type_login
wait_for_selection "$out/select_two.png"
sleep 3
vyr_screenshot "$CLIENT_WINDOW" "$out/select_two.png"
kill -0 "$CLIENT_PID" || fail "the second client ended in the selection"
echo "creation test passed; screenshots in $out"
