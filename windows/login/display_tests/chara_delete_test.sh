#!/usr/bin/env bash
# Character deletion on the X display of the caller (the test runs it under
# Xvfb), against the local realm whose account holds two characters, "Rowan"
# in slot 0 and "Wren" in slot 1. After the login the selection shows Rowan
# (slot 0, selected) standing in the room; a click on the selection dialog's
# Delete button opens the key window, the account's password and Enter
# confirm, the realm deletes Rowan and sends the list again, and the
# selection shows slot 0 empty: no figure on the stand point, the dialog back,
# Wren kept. Screenshots are kept in <out dir>.
# Usage: chara_delete_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir>
set -euo pipefail
out=$4
export VYR_REALM_OPTIONS="--second-character Wren"
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
vyr_client_on_realm "$@"

box() { vyr_grey "$1" "$2" "$3" "$4" "$5"; }
# The selection dialog (x 20, 352 px above the 768-pixel screen's bottom):
# its name line is lighter than the room beside it.
dialog_shown() {
    awk -v a="$(box "$1" 110 450 120 8)" -v b="$(box "$1" 400 450 120 8)" 'BEGIN { exit !(a > b + 0.2) }'
}
# The selected character's light torso on the stand point against the sky
# behind it; gone, the stand point is as dark as the sky.
figure_standing() {
    awk -v torso="$(box "$1" 490 220 40 60)" -v sky="$(box "$1" 700 220 40 60)" 'BEGIN { exit !(torso > 0.7 && sky < 0.5) }'
}
figure_gone() {
    awk -v torso="$(box "$1" 490 220 40 60)" -v sky="$(box "$1" 700 220 40 60)" 'BEGIN { exit !(torso < sky + 0.2) }'
}
# The Delete button (196..252 x 306..322 of the dialog's client area).
click_delete() {
    vyr_pointer_to 244 730
    vyr_click
}

# Screenshots into <shot> once a second, up to <seconds>, until <check>
# <shot> holds; fails with <message> otherwise.
wait_for_screen() {
    vyr_wait_pause=1 vyr_wait_until "$2" "the screen: $4" screen_holds "$@" || fail "$3"
}
screen_holds() {  # $1 shot, $2 seconds, $3 message, $4 check
    kill -0 "$CLIENT_PID" || fail "the client ended: $3"
    vyr_screenshot "$CLIENT_WINDOW" "$1"
    [ -s "$1" ] && "$4" "$1"
}
rowan_shown() { dialog_shown "$1" && figure_standing "$1"; }
slot_empty() { dialog_shown "$1" && figure_gone "$1"; }

vyr_type_login
realm_said "lobby server: login received" 600 || fail "the login did not reach the lobby server"
wait_for_screen "$out/select_before.png" 90 "the selection did not show Rowan" rowan_shown
sleep 2

# Delete opens the key window over the room (the dialog gives way to it).
# Delete is clicked again each two seconds while the dialog stands.
key_window_opened() {
    click_delete
    sleep 2
    kill -0 "$CLIENT_PID" || fail "the client ended on Delete"
    vyr_screenshot "$CLIENT_WINDOW" "$out/delete_key.png"
    ! dialog_shown "$out/delete_key.png"
}
opened=""
vyr_wait_pause=0 vyr_wait_until 20 "the key window" key_window_opened && opened=1
[ -n "$opened" ] || fail "Delete did not open the key window"
# The key edit has the focus: the account's password, then Enter (OK).
xdotool windowfocus --sync "$CLIENT_WINDOW" || true
xdotool type --delay 80 "$REALM_PASSWORD"
sleep 0.5
xdotool key --delay 80 Return
realm_said "lobby server: characters by slot: -, Wren$" 600 || fail "the realm did not delete the character"

# The list comes again: slot 0 is empty (no figure on the stand point) and
# the dialog is back.
wait_for_screen "$out/select_after.png" 60 "the selection did not come back with slot 0 empty" slot_empty
echo "deletion test passed; screenshots in $out"
