#!/usr/bin/env bash
# Starts the local test realm as scripts/run-client does, and the client on
# the sample data on the X display of the caller (the test runs it under
# Xvfb), waits through the opening, takes a screenshot of the login screen into <out dir>/login.png,
# types the realm's account into the login dialog, expects both logins to
# reach the realm (the account server's, then the lobby's of its one world)
# and the character selection to show (screenshot <out dir>/chara_select.png).
# Usage: login_window_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir>
set -euo pipefail
out=$4
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
vyr_client_on_realm "$@"
client=$CLIENT_PID
window=$CLIENT_WINDOW

# An edit with its framed background: a light rim along its top and a dark well inside.
# The sample layout puts the 320 x 300 dialog 8 px above the 768-pixel screen's bottom,
# centred, so the edits ("IDEDIT", "PSWEDIT" grown by 4) start at x 440, y 588 and 620.
edit_drawn() {
  awk -v rim="$(vyr_grey "$out/login.png" 452 "$1" 180 1)" -v well="$(vyr_grey "$out/login.png" 452 $(($1 + 6)) 180 12)" \
      'BEGIN { exit !(rim > 0.4 && well < 0.1) }'
}
# Waits for the id edit (screenshot login.png), then types the account:
# the id edit has the focus, Tab moves to the password, Enter logs in.
vyr_type_login
[ -s "$out/login.png" ] || fail "no screenshot"
edit_drawn 588 || fail "the id edit's background is not drawn"
edit_drawn 620 || fail "the password edit's background is not drawn"
realm_said "lobby server: login received" 300 || true
grep -q "account server: login received" "$out/realm.log" || fail "the typed login did not reach the account server"
grep -q "lobby server: login received" "$out/realm.log" || fail "the login did not go on to the lobby server"
sleep 2
vyr_screenshot "$window" "$out/after_login.png"

# The character selection: the lobby's list arrives, the login screen fades out
# and the selection dialog shows at the lower left (x 20, 352 px above the
# bottom, 261 x 332 inside its frame) with the account's character in its
# information lines, drawn over light strips.
shot=$out/chara_select.png
box() { convert "$shot" -crop "$3x$4+$1+$2" +repage -colorspace Gray -format '%[fx:mean]' info:; }
# The name line (x 82..231, y 30..48 of the client area, under the caption)
# against the room beside the dialog at the same height.
dialog_drawn() {
    local line beside
    line=$(box 110 450 120 8)
    beside=$(box 400 450 120 8)
    awk -v a="$line" -v b="$beside" 'BEGIN { exit !(a > b + 0.2) }'
}
# The back button (72..128 x 306..322 of the dialog) between ok and create:
# the light rim of its picture along its top and bottom rows.
back_drawn() {
    awk -v top="$(box 95 722 50 1)" -v bottom="$(box 95 737 50 1)" 'BEGIN { exit !(top > 0.6 && bottom > 0.6) }'
}
# The selected character stands upright on the stand point in the middle of
# the room: its light torso against the sky behind it.
figure_standing() {
    awk -v torso="$(box 490 220 40 60)" -v sky="$(box 700 220 40 60)" 'BEGIN { exit !(torso > 0.7 && sky < 0.5) }'
}
selection_drawn() {
    kill -0 "$client" || fail "the client ended in the character selection"
    vyr_screenshot "$window" "$shot"
    [ -s "$shot" ] && dialog_drawn && back_drawn && figure_standing
}
vyr_wait_pause=1 vyr_wait_until 90 "the selection with its dialog and figure" selection_drawn || true
dialog_drawn || fail "the selection dialog's information lines are not drawn"
back_drawn || fail "the selection dialog's back button is not drawn"
figure_standing || fail "the selected character does not stand in the middle of the room"
echo "login window test passed; screenshots: $out/login.png, $out/after_login.png, $out/chara_select.png"
