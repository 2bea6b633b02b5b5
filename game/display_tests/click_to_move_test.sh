#!/usr/bin/env bash
# Click-to-move on the X display of the caller (the test runs it under
# Xvfb): the client enters the sample map through the local realm, a left
# click on the field away from the own player walks it there, and the realm
# hears the walk's position reports. Screenshots before and after the walk
# are kept in <out dir>.
# Usage: click_to_move_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir>
set -euo pipefail
out=$4
. "$(dirname "$0")/../../app/display_tests/client_on_realm.sh"
vyr_client_on_realm "$@"
window=$CLIENT_WINDOW
vyr_enter_game

# The realm's scripted field session moves the own player to another cell
# four seconds after the entry (a second map entry); the click comes after
# it, so the walk is not cut short by the move.
for _ in $(seq 600); do
    [ "$(grep -c "game server: map entered" "$out/realm.log" || true)" -ge 2 ] && break
    sleep 0.1
done
[ "$(grep -c "game server: map entered" "$out/realm.log" || true)" -ge 2 ] ||
    fail "the realm's scripted map change did not arrive"

# The field has faded in once the middle of the picture (the own player)
# is lighter than its surroundings.
grey() { vyr_grey "$1" "$2" "$3" "$4" "$5"; }
for _ in $(seq 30); do
    sleep 1
    vyr_screenshot "$window" "$out/before.png"
    [ -s "$out/before.png" ] &&
        awk -v body="$(grey "$out/before.png" 508 345 8 80)" 'BEGIN { exit !(body > 0.6) }' && break
done
[ -s "$out/before.png" ] || fail "no screenshot before the click"
reports_before=$(grep -c "game server: move reported" "$out/realm.log" || true)

# Clicks on open ground below the figure (the 1024 x 768 client area's
# middle is the own player), below the realm's other characters, who stand
# beside and behind it.
# A click while the field still fades in after the scripted map change is
# not taken, and one on a realm character walking by is an approach, not a
# walk: the click is repeated on other open ground (at most three places)
# until the realm hears the walk. A loaded machine draws the sanitised
# client slowly, so each click waits up to 15 s for the first report. The
# pointer moves relative to where it is, in steps the client sees as mouse
# moves (vyr_pointer_to).
moved=""
for target in "620 560" "400 560" "620 650"; do
    vyr_pointer_to $target
    vyr_click
    for _ in $(seq 150); do
        sleep 0.1
        now=$(grep -c "game server: move reported" "$out/realm.log" || true)
        if [ "$now" -gt "$reports_before" ]; then moved=yes; break; fi
    done
    [ -n "$moved" ] && break
done
[ -n "$moved" ] || fail "the click did not walk the own player (no position report)"
sleep 3
kill -0 "$CLIENT_PID" || fail "the client ended after the click"
vyr_screenshot "$window" "$out/after.png"
[ -s "$out/after.png" ] || fail "no screenshot after the click"

# The walk reports more than one position, and the last differs from the first.
first=$(grep "game server: move reported" "$out/realm.log" | head -1 | cut -d' ' -f5-)
last=$(grep "game server: move reported" "$out/realm.log" | tail -1 | cut -d' ' -f5-)
[ "$first" != "$last" ] || fail "the reported position did not change ($first)"
# The view follows the own player over the field: the two pictures differ.
diff=$(compare -metric AE "$out/before.png" "$out/after.png" null: 2>&1 || true)
[ "${diff%% *}" -gt 0 ] 2> /dev/null || fail "the screen did not change after the walk ($diff)"
echo "click-to-move test passed: from $first to $last; screenshots: $out/before.png, $out/after.png"
